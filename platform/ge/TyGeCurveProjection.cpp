// Orthogonal projection of the library's 3D curves onto a plane. The projection is an affine
// map, so straight curves stay straight, NURBS curves and polylines only move their points
// (weights and knots stay), and a circular or elliptical arc, written as centre + a cos t +
// b sin t, keeps that form with a and b projected: an ellipse given by two conjugate
// semi-diameters, turned here into its principal axes.
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCompositeCurve3d.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePlane.h"
#include "ge/TyGePolyline3d.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

TyGeVector3d projectVector(const TyGePlane& plane, const TyGeVector3d& v)
{
    const TyGeVector3d n = plane.normal();
    return v - n * n.dotProduct(v);
}

bool allWithin(const TyGePoint3dArray& points, const TyGeTol& tol)
{
    for (const TyGePoint3d& p : points) {
        if (!p.isEqualTo(points.first(), tol))
            return false;
    }
    return true;
}

TyGePoint3dArray projectPoints(const TyGePlane& plane, const TyGePoint3dArray& points)
{
    TyGePoint3dArray projected;
    projected.setPhysicalLength(points.length());
    for (const TyGePoint3d& p : points)
        projected.append(plane.closestPointTo(p));
    return projected;
}

TyGeEntity3d* projectLineSeg(const TyGeLineSeg3d& seg, const TyGePlane& plane, const TyGeTol& tol)
{
    const TyGePoint3d start = plane.closestPointTo(seg.startPoint());
    const TyGePoint3d end = plane.closestPointTo(seg.endPoint());
    if (start.isEqualTo(end, tol))
        return nullptr;
    return new TyGeLineSeg3d(start, end);
}

TyGeEntity3d* projectLine(const TyGeLine3d& line, const TyGePlane& plane, const TyGeTol& tol)
{
    const TyGeVector3d direction = projectVector(plane, line.direction());
    if (direction.isZeroLength(tol))
        return nullptr;
    return new TyGeLine3d(plane.closestPointTo(line.pointOnLine()), direction);
}

// The projected arc centre + a cos t + b sin t over [start, end], a and b already projected.
// The principal axes are a and b turned by t0 with tan 2 t0 = 2 a.b / (a.a - b.b); the parameter
// then runs from start - t0 (a quarter turn more when the turned b is the longer axis).
TyGeEntity3d* projectConjugateArc(const TyGePoint3d& center, const TyGeVector3d& a, const TyGeVector3d& b,
                                  double start, double end, const TyGeTol& tol)
{
    const double t0 = 0.5 * std::atan2(2.0 * a.dotProduct(b), a.lengthSqrd() - b.lengthSqrd());
    TyGeVector3d major = a * std::cos(t0) + b * std::sin(t0);
    TyGeVector3d minor = b * std::cos(t0) - a * std::sin(t0);
    double offset = t0;
    if (minor.length() > major.length()) {
        const TyGeVector3d turned = minor;
        minor = -major;
        major = turned;
        offset += 0.5 * std::numbers::pi;
    }
    const double majorRadius = major.length();
    const double minorRadius = minor.length();
    if (majorRadius <= tol.equalPoint())
        return nullptr;
    const double s0 = start - offset;
    const double s1 = end - offset;
    if (minorRadius <= tol.equalPoint()) {
        // Seen edge-on: the points centre + major cos s, between the extremes of cos over [s0, s1].
        double lo = std::min(std::cos(s0), std::cos(s1));
        double hi = std::max(std::cos(s0), std::cos(s1));
        const double twoPi = 2.0 * std::numbers::pi;
        if (std::ceil(s0 / twoPi) * twoPi <= s1)
            hi = 1.0;
        if (std::ceil((s0 - std::numbers::pi) / twoPi) * twoPi + std::numbers::pi <= s1)
            lo = -1.0;
        const TyGePoint3d from = center + major * lo;
        const TyGePoint3d to = center + major * hi;
        if (from.isEqualTo(to, tol))
            return nullptr;
        return new TyGeLineSeg3d(from, to);
    }
    if (std::fabs(majorRadius - minorRadius) <= tol.equalPoint()) {
        const TyGeVector3d normal = major.crossProduct(minor).normal();
        return new TyGeCircArc3d(center, normal, major, majorRadius, s0, s1);
    }
    return new TyGeEllipArc3d(center, major, minor, majorRadius, minorRadius, s0, s1);
}

TyGeEntity3d* projectCircArc(const TyGeCircArc3d& arc, const TyGePlane& plane, const TyGeTol& tol)
{
    const TyGeVector3d a = projectVector(plane, arc.refVec() * arc.radius());
    const TyGeVector3d b = projectVector(plane, arc.normal().crossProduct(arc.refVec()) * arc.radius());
    return projectConjugateArc(plane.closestPointTo(arc.center()), a, b, arc.startAng(), arc.endAng(), tol);
}

TyGeEntity3d* projectEllipArc(const TyGeEllipArc3d& arc, const TyGePlane& plane, const TyGeTol& tol)
{
    const TyGeVector3d a = projectVector(plane, arc.majorAxis() * arc.majorRadius());
    const TyGeVector3d b = projectVector(plane, arc.minorAxis() * arc.minorRadius());
    return projectConjugateArc(plane.closestPointTo(arc.center()), a, b, arc.startAng(), arc.endAng(), tol);
}

TyGeEntity3d* projectNurb(const TyGeNurbCurve3d& nurb, const TyGePlane& plane, const TyGeTol& tol)
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    TyGeKnotVector knots;
    TyGePoint3dArray controlPoints;
    TyGeDoubleArray weights;
    nurb.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
    const TyGePoint3dArray projected = projectPoints(plane, controlPoints);
    if (projected.isEmpty() || allWithin(projected, tol))
        return nullptr;
    return new TyGeNurbCurve3d(degree, knots, projected, weights, periodic);
}

TyGeEntity3d* projectPolyline(const TyGePolyline3d& polyline, const TyGePlane& plane, const TyGeTol& tol)
{
    const TyGePoint3dArray projected = projectPoints(plane, polyline.fitPoints());
    if (projected.isEmpty() || allWithin(projected, tol))
        return nullptr;
    return new TyGePolyline3d(projected);
}

// The chain's curves projected one by one; those that shrink to a point drop out.
TyGeEntity3d* projectComposite(const TyGeCompositeCurve3d& composite, const TyGePlane& plane, const TyGeTol& tol)
{
    TyArray<TyGeCurve3d*> projected;
    for (const TyGeCurve3d* pCurve : composite.curveList()) {
        std::unique_ptr<TyGeEntity3d> pPart(pCurve->orthoProject(plane, tol));
        if (pPart && pPart->isKindOf(TyGe::kCurve3d))
            projected.append(static_cast<TyGeCurve3d*>(pPart.release()));
    }
    if (projected.isEmpty())
        return nullptr;
    if (projected.length() == 1)
        return projected.first();
    auto* pChain = new TyGeCompositeCurve3d;
    if (pChain->adoptCurveList(projected))
        return pChain;
    delete pChain;
    for (TyGeCurve3d* pPart : projected)
        delete pPart;
    return nullptr;
}

}

TyGeEntity3d* TyGeCurve3d::orthoProject(const TyGePlane& projectionPlane, const TyGeTol& tol) const
{
    if (!projectionPlane.isValid())
        return nullptr;
    switch (type()) {
    case TyGe::kLineSeg3d:
        return projectLineSeg(static_cast<const TyGeLineSeg3d&>(*this), projectionPlane, tol);
    case TyGe::kLine3d:
        return projectLine(static_cast<const TyGeLine3d&>(*this), projectionPlane, tol);
    case TyGe::kCircArc3d:
        return projectCircArc(static_cast<const TyGeCircArc3d&>(*this), projectionPlane, tol);
    case TyGe::kEllipArc3d:
        return projectEllipArc(static_cast<const TyGeEllipArc3d&>(*this), projectionPlane, tol);
    case TyGe::kNurbCurve3d:
        return projectNurb(static_cast<const TyGeNurbCurve3d&>(*this), projectionPlane, tol);
    case TyGe::kPolyline3d:
        return projectPolyline(static_cast<const TyGePolyline3d&>(*this), projectionPlane, tol);
    case TyGe::kCompositeCrv3d:
        return projectComposite(static_cast<const TyGeCompositeCurve3d&>(*this), projectionPlane, tol);
    default:
        return nullptr;
    }
}
