#pragma once
// Shared arithmetic of the library's arcs: folding an angle pair into one turn at most, and the
// exact box of a trigonometric arc, in two steps: the points at which it is reached, relative to
// the centre, then the box of those points about the centre.
#include "ge/TyGeBoundBlock3d.h"
#include "ge/TyGeContext.h"
#include "ge/TyGeMovedCurveBoxes.h"
#include "ge/TyGeVector3d.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

namespace TyGeArcMath {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The vector made of unit length; one that is so already (as every axis read back from a stream
// is) is taken as it stands, which spares the square root.
inline TyGeVector3d unit(const TyGeVector3d& v)
{
    constexpr double kUnitLengthSqrdTolerance = 1e-15;
    if (std::fabs(v.lengthSqrd() - 1.0) <= kUnitLengthSqrdTolerance)
        return v;
    return v.normal();
}

// The vector of the given length made of unit length, as TyGeVector3d::normal makes it: one
// no longer than the tolerance is taken as it stands. Where the length is known already, this
// spares working it out again.
inline TyGeVector3d unitOfLength(const TyGeVector3d& v, double length)
{
    if (length <= TyGeContext::gTol.equalVector())
        return v;
    return v / length;
}

// Moves `endAngle` by whole turns so that it lies above `startAngle` by at most one turn; an
// equal pair stays a point, not a full turn. A pair whole turns apart within the tolerance is a
// full turn: start + 2 pi rounds to an end a hair beyond one turn for many starts, and folding
// that hair away would leave a point of what was a whole circle.
inline void foldAngles(double startAngle, double& endAngle)
{
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle))
        return;
    double sweep = endAngle - startAngle;
    if (sweep >= 0.0 && sweep <= kTwoPi)
        return;
    sweep = std::fmod(sweep, kTwoPi);
    if (sweep < 0.0)
        sweep += kTwoPi;
    if (sweep <= TyGeContext::gTol.equalVector())
        sweep = kTwoPi;
    endAngle = startAngle + sweep;
}

// The remainder of fmod(x, 2 pi), bit for bit, without the call for an x within a turn of
// zero: fmod gives such an x as it stands, and it is exact, as is the one subtraction of a turn
// from a y between one and two turns (the two lie within a factor of two of each other).
inline double remainderOfTurns(double x)
{
    if (std::fabs(x) < kTwoPi)
        return x;
    if (x >= kTwoPi && x < 2.0 * kTwoPi)
        return x - kTwoPi;
    return std::fmod(x, kTwoPi);
}

// The scaled in-plane axes of a circle: the point of angle t is center + cos t * u + sin t * v.
inline void circleAxes(const TyGeVector3d& normal, const TyGeVector3d& refVec, double radius, TyGeVector3d& u,
                       TyGeVector3d& v)
{
    const TyGeVector3d side = normal.crossProduct(refVec);
    u = refVec * radius;
    v = side * radius;
}

// The points at which the box of center + cos t * u + sin t * v for t over a sweep is reached,
// as their offsets from the center along u and along v: the two ends, then per coordinate the
// two angles where that coordinate turns, when they lie in the sweep. An angle met before, bit
// for bit, is not taken again: it gives the very same point.
inline TyGeArcBoxPoints trigArcPoints(const TyGeVector3d& u, const TyGeVector3d& v, double startAngle,
                                      double endAngle)
{
    TyGeArcBoxPoints points;
    double angles[8];
    auto take = [&](double t) {
        for (int i = 0; i < points.count; ++i)
            if (std::bit_cast<uint64_t>(angles[i]) == std::bit_cast<uint64_t>(t))
                return;
        angles[points.count] = t;
        points.alongU[points.count] = u * std::cos(t);
        points.alongV[points.count] = v * std::sin(t);
        ++points.count;
    };
    take(startAngle);
    take(endAngle);
    for (int k = 0; k < 3; ++k) {
        double turn = std::atan2(v[k], u[k]);
        for (double extreme : {turn, turn + std::numbers::pi}) {
            double t = startAngle + remainderOfTurns(remainderOfTurns(extreme - startAngle) + kTwoPi);
            if (t <= endAngle)
                take(t);
        }
    }
    return points;
}

inline TyGePoint3d arcPoint(const TyGePoint3d& center, const TyGeArcBoxPoints& points, int i)
{
    return center + points.alongU[i] + points.alongV[i];
}

// The corners of the box of the points about `center`, worked out in place as a bound block grows
// point by point: the same minima and maxima in the same order, without a bound block to make.
inline void cornersOfPoints(const TyGePoint3d& center, const TyGeArcBoxPoints& points, TyGePoint3d& minPoint,
                            TyGePoint3d& maxPoint)
{
    const TyGePoint3d first = arcPoint(center, points, 0);
    const TyGePoint3d second = points.count > 1 ? arcPoint(center, points, 1) : first;
    minPoint.set(std::min(first.x, second.x), std::min(first.y, second.y), std::min(first.z, second.z));
    maxPoint.set(std::max(first.x, second.x), std::max(first.y, second.y), std::max(first.z, second.z));
    for (int i = 2; i < points.count; ++i) {
        const TyGePoint3d p = arcPoint(center, points, i);
        minPoint.set(std::min(minPoint.x, p.x), std::min(minPoint.y, p.y), std::min(minPoint.z, p.z));
        maxPoint.set(std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y), std::max(maxPoint.z, p.z));
    }
}

// The box of the points about `center`.
inline TyGeBoundBlock3d boxOfPoints(const TyGePoint3d& center, const TyGeArcBoxPoints& points)
{
    TyGePoint3d minPoint;
    TyGePoint3d maxPoint;
    cornersOfPoints(center, points, minPoint, maxPoint);
    return TyGeBoundBlock3d(minPoint, maxPoint);
}

// The box of center + cos t * u + sin t * v for t from `startAngle` to `endAngle`.
inline TyGeBoundBlock3d trigArcBox(const TyGePoint3d& center, const TyGeVector3d& u, const TyGeVector3d& v,
                                   double startAngle, double endAngle)
{
    return boxOfPoints(center, trigArcPoints(u, v, startAngle, endAngle));
}

}
