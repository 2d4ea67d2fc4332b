/*
 * Builds a new database entity from a geometry-library curve and, the other way round, asks an
 * entity for its geometry curve. The first path switches on the curve's type and hands it to one
 * builder; a builder that cannot use its input returns null, which the caller sees as
 * eInvalidInput. The entity returned belongs to the caller. The optional normal affects circles
 * and arcs only, since ellipses take theirs from their axes.
 */
#include "db/TyDb3dPolyline.h"
#include "db/TyDbArc.h"
#include "db/TyDbCircle.h"
#include "db/TyDbCurve.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbLine.h"
#include "db/TyDbSpline.h"

#include "TyDbCurveFrame.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeKnotVector.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePolyline3d.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

namespace {

// The normal to use: the given one when it is parallel to the curve's (an opposite one turns
// the curve over), else the curve's.
TyGeVector3d chosenNormal(const TyGeVector3d& curveNormal, const TyGeVector3d* pNormal, const TyGeTol& tol)
{
    // The null test has to come first, as the others dereference the pointer. An accepted normal
    // is returned at unit length, so the caller may pass one of another length.
    if (!pNormal || pNormal->isZeroLength(tol) || !pNormal->isParallelTo(curveNormal, tol))
        return curveNormal;
    return pNormal->normal(tol);
}

TyDbCurve* lineOf(const TyGeLineSeg3d& segment)
{
    return new TyDbLine(segment.startPoint(), segment.endPoint());
}

TyDbCurve* circularOf(const TyGeCircArc3d& arc, const TyGeVector3d* pNormal, const TyGeTol& tol)
{
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(arc.radius() > 0.0))
        return nullptr;
    const TyGeVector3d normal = chosenNormal(arc.normal(), pNormal, tol);
    if (arc.isClosed(tol))
        return new TyDbCircle(arc.center(), normal, arc.radius());
    // For a quarter arc from (1,0,0) to (0,1,0) about +Z and a given normal of -Z, the swap below
    // stores the arc from (0,1,0) to (1,0,0), which covers the same points.
    TyGePoint3d start = arc.startPoint();
    TyGePoint3d end = arc.endPoint();
    // A normal turned over reverses the direction of travel: the arc then runs from the end.
    if (normal.dotProduct(arc.normal()) < 0.0)
        std::swap(start, end);
    // The entity's angles are measured from an x axis derived from the normal, not from the
    // geometry arc's own reference, so they are worked out again from the end points.
    return new TyDbArc(arc.center(), normal, arc.radius(), tydbFrameAngle(arc.center(), normal, start),
                       tydbFrameAngle(arc.center(), normal, end));
}

// The geometric angle, from the major axis, of the point of parameter t.
double angleOfParam(double param, double ratio)
{
    // With ratio 0.5 and parameter pi/4 the result is atan(0.5), about 0.464 rather than 0.785.
    // Whole turns in the parameter are lost, as atan2 answers within one turn around zero.
    return std::atan2(ratio * std::sin(param), std::cos(param));
}

TyDbCurve* ellipseOf(const TyGeEllipArc3d& arc, const TyGeTol& tol)
{
    if (!(arc.majorRadius() > 0.0) || !(arc.minorRadius() > 0.0))
        return nullptr;
    // Scaled by the radii, the axis vectors carry the size, so the ratio below is simply a
    // quotient of lengths.
    TyGeVector3d majorAxis = arc.majorAxis() * arc.majorRadius();
    TyGeVector3d minorAxis = arc.minorAxis() * arc.minorRadius();
    double startParam = arc.startAng();
    double endParam = arc.endAng();
    // The entity's major axis is the longer one: a wider minor axis swaps roles, a quarter turn
    // later in parameter.
    if (arc.minorRadius() > arc.majorRadius()) {
        std::swap(majorAxis, minorAxis);
        // The negation keeps both the normal and the points: with a and b the old axes, b x (-a)
        // equals a x b, and b cos(t - pi/2) - a sin(t - pi/2) equals a cos t + b sin t.
        minorAxis = -minorAxis;
        startParam -= std::numbers::pi / 2.0;
        endParam -= std::numbers::pi / 2.0;
    }
    const double ratio = minorAxis.length() / majorAxis.length();
    const TyGeVector3d normal = majorAxis.crossProduct(minorAxis).normal(tol);
    double startAngle = angleOfParam(startParam, ratio);
    double endAngle = angleOfParam(endParam, ratio);
    // Parameters 0 and 2 pi both come out of angleOfParam as about 0, so a closed ellipse needs
    // its end set a full turn on or it would have no sweep.
    if (arc.isClosed(tol))
        endAngle = startAngle + 2.0 * std::numbers::pi;
    auto pEllipse = std::make_unique<TyDbEllipse>();
    if (pEllipse->set(arc.center(), normal, majorAxis, ratio, startAngle, endAngle) != Tyrn::eOk)
        return nullptr;
    return pEllipse.release();
}

TyDbCurve* splineOf(const TyGeNurbCurve3d& nurbs, const TyGeTol& tol)
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    TyGeKnotVector knots;
    TyGePoint3dArray controlPoints;
    TyGeDoubleArray weights;
    nurbs.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
    auto pSpline = std::make_unique<TyDbSpline>();
    // The point tolerance is the caller's, while the knot tolerance is the knot vector's own. If
    // the data is refused, the unique_ptr frees the half-built spline.
    if (pSpline->setNurbsData(degree, rational, nurbs.isClosed(tol), periodic, controlPoints, knots.knots(), weights,
                              tol.equalPoint(), knots.tolerance())
        != Tyrn::eOk)
        return nullptr;
    return pSpline.release();
}

TyDbCurve* polylineOf(const TyGePolyline3d& polyline, const TyGeTol& tol)
{
    if (polyline.numFitPoints() == 0)
        return nullptr;
    return new TyDb3dPolyline(TyDb::k3dSimplePoly, polyline.fitPoints(), polyline.isClosed(tol));
}

TyDbCurve* entityOf(const TyGeCurve3d& geCurve, const TyGeVector3d* pNormal, const TyGeTol& tol)
{
    // Each static_cast relies on type() naming the curve's actual class, so a new case must pair
    // the two correctly.
    switch (geCurve.type()) {
    case TyGe::kLineSeg3d:
        return lineOf(static_cast<const TyGeLineSeg3d&>(geCurve));
    case TyGe::kCircArc3d:
        return circularOf(static_cast<const TyGeCircArc3d&>(geCurve), pNormal, tol);
    case TyGe::kEllipArc3d:
        return ellipseOf(static_cast<const TyGeEllipArc3d&>(geCurve), tol);
    case TyGe::kNurbCurve3d:
        return splineOf(static_cast<const TyGeNurbCurve3d&>(geCurve), tol);
    case TyGe::kPolyline3d:
        return polylineOf(static_cast<const TyGePolyline3d&>(geCurve), tol);
    default:
        return nullptr;
    }
}

}

Tyrn::ErrorStatus tydbConvertGelibCurveToTyDbCurve(const TyGeCurve3d& geCurve, TyDbCurve*& pDbCurve,
                                                   const TyGeVector3d* pNormal, const TyGeTol& tol)
{
    // The pointer is overwritten on failure too, with null; an entity it held before is not freed.
    pDbCurve = entityOf(geCurve, pNormal, tol);
    return pDbCurve ? Tyrn::eOk : Tyrn::eInvalidInput;
}

Tyrn::ErrorStatus tydbConvertTyDbCurveToGelibCurve(const TyDbCurve* pDbCurve, TyGeCurve3d*& pGeCurve,
                                                   const TyGeTol& tol)
{
    pGeCurve = nullptr;
    if (!pDbCurve)
        return Tyrn::eNullEntityPointer;
    return pDbCurve->getGeCurve(pGeCurve, tol);
}
