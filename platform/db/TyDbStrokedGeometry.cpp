/*
 * Turns drawn primitives into lists of points for addStroke: polylines point for point, circles
 * and arcs sampled by arcPoints, ellipses sampled by the geometry library.
 */
#include "db/TyDbStrokedGeometry.h"

#include "ge/TyGeArrays.h"
#include "ge/TyGeEllipArc3d.h"

#include <cmath>
#include <numbers>

namespace {

// Points of an arc about the centre in the plane of u and w (unit, perpendicular), from angle 0
// (along u) through the sweep.
std::vector<TyGePoint3d> arcPoints(const TyGePoint3d& center, double radius, const TyGeVector3d& u,
                                   const TyGeVector3d& w, double sweep)
{
    constexpr int kSamples = TyDbStrokedGeometry::kCurveSamples;
    std::vector<TyGePoint3d> points;
    points.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // Dividing by kSamples - 1 puts the last point at the full sweep: 5 samples over pi would
        // fall at 0, pi/4, pi/2, 3pi/4 and pi. A circle thus ends where it began.
        const double t = sweep * i / (kSamples - 1);
        points.push_back(center + u * (radius * std::cos(t)) + w * (radius * std::sin(t)));
    }
    return points;
}

}

bool TyDbStrokedGeometry::polyline(uint32_t pointCount, const TyGePoint3d* pPoints, const TyGeVector3d*, TyGsMarker)
{
    // A single point or a null array adds no stroke.
    if (pointCount >= 2 && pPoints)
        addStroke(std::vector<TyGePoint3d>(pPoints, pPoints + pointCount));
    return false;
}

bool TyDbStrokedGeometry::circle(const TyGePoint3d& center, double radius, const TyGeVector3d& normal)
{
    const TyGeVector3d zAxis = normal.normal();
    const TyGeVector3d u = zAxis.perpVector().normal();
    addStroke(arcPoints(center, radius, u, zAxis.crossProduct(u), 2 * std::numbers::pi));
    return false;
}

bool TyDbStrokedGeometry::circularArc(const TyGePoint3d& center, double radius, const TyGeVector3d& normal,
                                      const TyGeVector3d& startVector, double sweepAngle)
{
    const TyGeVector3d zAxis = normal.normal();
    // Removes the part of the start vector along the normal, so that u lies in the arc's plane:
    // (1, 0, 1) with normal Z gives (1, 0, 0).
    const TyGeVector3d u = (startVector - zAxis * startVector.dotProduct(zAxis)).normal();
    addStroke(arcPoints(center, radius, u, zAxis.crossProduct(u), sweepAngle));
    return false;
}

bool TyDbStrokedGeometry::ellipticalArc(const TyGeEllipArc3d& arc)
{
    TyGePoint3dArray samples;
    arc.getSamplePoints(kCurveSamples, samples);
    addStroke(std::vector<TyGePoint3d>(samples.asArrayPtr(), samples.asArrayPtr() + samples.length()));
    return false;
}
