// The orthogonal projection of a curve entity onto a plane. The projection is an affine map, so
// lines, polylines and splines (through their control points) are mapped point by point; a
// circle, arc or ellipse seen at an angle becomes an ellipse through the images of two
// conjugate semi-diameters, whose principal axes are found from them.
#include "db/TyDbCurve.h"

#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePlane.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// p - ((p - o) . n) n as a matrix.
TyGeMatrix3d projectionOnto(const TyGePlane& plane)
{
    const TyGeVector3d n = plane.normal().normal();
    const TyGePoint3d o = plane.pointOnPlane();
    const double offset = n.x * o.x + n.y * o.y + n.z * o.z;
    const double unit[3] = {n.x, n.y, n.z};
    TyGeMatrix3d m;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            m(row, col) = (row == col ? 1.0 : 0.0) - unit[row] * unit[col];
        m(row, 3) = offset * unit[row];
    }
    return m;
}

TyGeVector3d projectVector(const TyGeVector3d& v, const TyGeVector3d& unitNormal)
{
    return v - unitNormal * v.dotProduct(unitNormal);
}

// The conic c + a cos(t) + b sin(t) for t in [start, end], written with its principal axes:
// c + major cos(s) + minor sin(s) with s = t - shift. Null when it collapses to a segment.
std::unique_ptr<TyGeCurve3d> conicThrough(const TyGePoint3d& center, const TyGeVector3d& a, const TyGeVector3d& b,
                                          double start, double end)
{
    const double shift0 = 0.5 * std::atan2(2.0 * a.dotProduct(b), a.dotProduct(a) - b.dotProduct(b));
    TyGeVector3d major = a * std::cos(shift0) + b * std::sin(shift0);
    TyGeVector3d minor = b * std::cos(shift0) - a * std::sin(shift0);
    double shift = shift0;
    if (minor.length() > major.length()) {
        const TyGeVector3d formerMajor = major;
        major = minor;
        minor = -formerMajor;
        shift += std::numbers::pi / 2.0;
    }
    const double majorRadius = major.length();
    const double minorRadius = minor.length();
    const TyGeTol& tol = TyGeContext::gTol;
    if (majorRadius <= tol.equalPoint() || minorRadius <= tol.equalPoint())
        return nullptr;
    if (std::fabs(majorRadius - minorRadius) <= tol.equalPoint()) {
        const TyGeVector3d normal = major.crossProduct(minor).normal();
        return std::make_unique<TyGeCircArc3d>(center, normal, major.normal(), majorRadius, start - shift,
                                               end - shift);
    }
    return std::make_unique<TyGeEllipArc3d>(center, major.normal(), minor.normal(), majorRadius, minorRadius,
                                            start - shift, end - shift);
}

std::unique_ptr<TyGeCurve3d> projectGeCurve(const TyGeCurve3d& curve, const TyGePlane& plane)
{
    const TyGeVector3d n = plane.normal().normal();
    if (curve.type() == TyGe::kCircArc3d) {
        const auto& arc = static_cast<const TyGeCircArc3d&>(curve);
        const TyGeVector3d a = arc.refVec().normal() * arc.radius();
        const TyGeVector3d b = arc.normal().crossProduct(arc.refVec()).normal() * arc.radius();
        return conicThrough(plane.closestPointTo(arc.center()), projectVector(a, n), projectVector(b, n),
                            arc.startAng(), arc.endAng());
    }
    if (curve.type() == TyGe::kEllipArc3d) {
        const auto& arc = static_cast<const TyGeEllipArc3d&>(curve);
        return conicThrough(plane.closestPointTo(arc.center()), projectVector(arc.majorAxis() * arc.majorRadius(), n),
                            projectVector(arc.minorAxis() * arc.minorRadius(), n), arc.startAng(), arc.endAng());
    }
    std::unique_ptr<TyGeCurve3d> pCopy(static_cast<TyGeCurve3d*>(curve.copy()));
    pCopy->transformBy(projectionOnto(plane));
    return pCopy;
}

}

Tyrn::ErrorStatus TyDbCurve::getOrthoProjectedCurve(const TyGePlane& plane, TyDbCurve*& pProjected) const
{
    pProjected = nullptr;
    if (plane.normal().length() <= TyGeContext::gTol.equalVector())
        return Tyrn::eInvalidInput;
    TyGeCurve3d* pGeCurve = nullptr;
    if (const Tyrn::ErrorStatus es = getGeCurve(pGeCurve); es != Tyrn::eOk)
        return es;
    const std::unique_ptr<TyGeCurve3d> pOwned(pGeCurve);
    const std::unique_ptr<TyGeCurve3d> pFlat = projectGeCurve(*pOwned, plane);
    if (!pFlat)
        return Tyrn::eNotApplicable;
    const TyGeVector3d normal = plane.normal().normal();
    return tydbConvertGelibCurveToTyDbCurve(*pFlat, pProjected, &normal);
}
