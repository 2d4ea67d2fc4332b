// The snap points and intersections of the curve entities, answered from their geometry-library
// curves.
#include "db/TyDb.h"
#include "db/TyDbCurve.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCurveCurveInt3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePlane.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// These values are compared with the plain int that subGetOsnapPoints receives, so they have to
// match the numbers its callers pass.
enum SnapMode : int {
    kSnapEnd = 1,
    kSnapMid = 2,
    kSnapCenter = 3,
    kSnapQuadrant = 5,
    kSnapPerpendicular = 8,
    kSnapNearest = 10,
};

// Takes ownership of the curve that getGeCurve hands out. Every failure status becomes null, so
// callers cannot tell one cause from another.
std::unique_ptr<TyGeCurve3d> geCurveOf(const TyDbCurve* pCurve)
{
    TyGeCurve3d* pGeCurve = nullptr;
    if (pCurve->getGeCurve(pGeCurve) != Tyrn::eOk)
        return nullptr;
    return std::unique_ptr<TyGeCurve3d>(pGeCurve);
}

// The parameter halfway along the curve's length, by bisection.
double midLengthParam(const TyGeCurve3d& curve, const TyGeInterval& interval)
{
    // Equal steps of parameter need not cover equal lengths, on an ellipse for example, so halving
    // the interval would miss the middle. Bisection works because the length from the lower bound
    // never shrinks as the parameter grows.
    const double half = 0.5 * curve.length(interval.lowerBound(), interval.upperBound());
    double lo = interval.lowerBound();
    double hi = interval.upperBound();
    // Sixty halvings narrow the interval by a factor of about 1e18, finer than a double resolves
    // over ordinary ranges, and the fixed count ends the loop whatever the lengths are.
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (curve.length(interval.lowerBound(), mid) < half)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

// The points at the quarter turns that lie within [start, end]; a full turn gives each once.
void appendQuadrants(double start, double end, const TyGeCurve3d& curve, TyGePoint3dArray& points)
{
    constexpr double kAngleTolerance = 1e-12;
    const double quarter = 0.5 * std::numbers::pi;
    // From 0 to 2 pi the last angle allowed is 3 pi/2, which gives four points and leaves out 2
    // pi, the same point as 0. A shorter arc may include its own end.
    const double last = end - start >= 4.0 * quarter - kAngleTolerance ? end - quarter + kAngleTolerance
                                                                        : end + kAngleTolerance;
    // Rounding up finds the first quarter turn at or after the start, and the tolerance keeps a
    // start that lies a hair past one. From 0.1 to 3.2 the loop gives pi/2 and pi. The angle is
    // used directly as the curve's parameter.
    for (double angle = std::ceil(start / quarter - kAngleTolerance) * quarter; angle <= last; angle += quarter)
        points.append(curve.evalPoint(angle));
}

// Curves other than circular and elliptical arcs add nothing, so asking a line for its centre is
// not an error.
void appendArcSnaps(const TyGeCurve3d& curve, int osnapMode, TyGePoint3dArray& points)
{
    if (curve.type() == TyGe::kCircArc3d) {
        const auto& arc = static_cast<const TyGeCircArc3d&>(curve);
        if (osnapMode == kSnapCenter)
            points.append(arc.center());
        if (osnapMode == kSnapQuadrant)
            appendQuadrants(arc.startAng(), arc.endAng(), curve, points);
    }
    if (curve.type() == TyGe::kEllipArc3d) {
        const auto& arc = static_cast<const TyGeEllipArc3d&>(curve);
        if (osnapMode == kSnapCenter)
            points.append(arc.center());
        if (osnapMode == kSnapQuadrant)
            appendQuadrants(arc.startAng(), arc.endAng(), curve, points);
    }
}

// The operand as the intersection takes it: a segment as its whole line, an arc as its whole
// circle or ellipse.
std::unique_ptr<TyGeCurve3d> extended(std::unique_ptr<TyGeCurve3d> pCurve)
{
    switch (pCurve->type()) {
    case TyGe::kLineSeg3d: {
        const auto& seg = static_cast<const TyGeLineSeg3d&>(*pCurve);
        // The new line replaces the segment, whose object is freed with pCurve.
        return std::make_unique<TyGeLine3d>(seg.startPoint(), seg.direction());
    }
    case TyGe::kCircArc3d: {
        auto& arc = static_cast<TyGeCircArc3d&>(*pCurve);
        // Changing the arc in place does not touch the entity, since this geometry object is owned
        // here.
        arc.setAngles(0.0, 2.0 * std::numbers::pi);
        return pCurve;
    }
    case TyGe::kEllipArc3d: {
        auto& arc = static_cast<TyGeEllipArc3d&>(*pCurve);
        arc.set(arc.center(), arc.majorAxis(), arc.minorAxis(), arc.majorRadius(), arc.minorRadius(), 0.0,
                2.0 * std::numbers::pi);
        return pCurve;
    }
    // Splines and polylines come back as they are, so for them an extending intersection type
    // gives the same result as a plain one.
    default:
        return pCurve;
    }
}

std::unique_ptr<TyGeCurve3d> projected(std::unique_ptr<TyGeCurve3d> pCurve, const TyGePlane& plane)
{
    // The projection is a new object owned here. If it is not a curve it is freed and null is
    // returned; otherwise ownership passes on under the curve type.
    std::unique_ptr<TyGeEntity3d> pEntity(pCurve->orthoProject(plane));
    if (!pEntity || !pEntity->isKindOf(TyGe::kCurve3d))
        return nullptr;
    return std::unique_ptr<TyGeCurve3d>(static_cast<TyGeCurve3d*>(pEntity.release()));
}

// Both operands' curves, extended as asked and, with a plane, projected onto it.
Tyrn::ErrorStatus intersect(const TyDbCurve* pThis, const TyDbEntity* pEntity, TyDb::Intersect intType,
                            const TyGePlane* pPlane, TyGePoint3dArray& points)
{
    if (!pEntity)
        return Tyrn::eInvalidInput;
    const TyDbCurve* pOther = TyDbCurve::cast(pEntity);
    if (!pOther)
        return Tyrn::eNotApplicable;
    std::unique_ptr<TyGeCurve3d> pFirst = geCurveOf(pThis);
    std::unique_ptr<TyGeCurve3d> pSecond = geCurveOf(pOther);
    if (!pFirst || !pSecond)
        return Tyrn::eNotApplicable;
    // Extension comes before projection, so that the whole line or circle is projected. Afterwards
    // the type may differ: a circle seen at a slant projects to an ellipse.
    if (intType == TyDb::kExtendThis || intType == TyDb::kExtendBoth)
        pFirst = extended(std::move(pFirst));
    if (intType == TyDb::kExtendArg || intType == TyDb::kExtendBoth)
        pSecond = extended(std::move(pSecond));
    if (pPlane) {
        pFirst = projected(std::move(pFirst), *pPlane);
        pSecond = projected(std::move(pSecond), *pPlane);
        // An operand with no curve as its projection counts as having no intersections, hence eOk
        // with nothing added, unlike an operand without a geometry curve, which is eNotApplicable.
        if (!pFirst || !pSecond)
            return Tyrn::eOk;
    }
    const TyGeCurveCurveInt3d hits(*pFirst, *pSecond);
    // Points are added after those already in the array. With a plane they lie on the projected
    // curves, not necessarily on the entities.
    for (int i = 0; i < hits.numIntPoints(); ++i)
        points.append(hits.intPoint(i));
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbCurve::subGetOsnapPoints(int osnapMode, TyGsMarker, const TyGePoint3d& pickPoint,
                                               const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                               TyGePoint3dArray& snapPoints, TyArray<int>&) const
{
    const std::unique_ptr<TyGeCurve3d> pCurve = geCurveOf(this);
    // An entity without a geometry curve offers no snap points and still answers eOk, as does an
    // unknown mode.
    if (!pCurve)
        return Tyrn::eOk;
    TyGeInterval interval;
    pCurve->getInterval(interval);
    switch (osnapMode) {
    case kSnapEnd:
        // A closed curve has no ends, and for the same reason no middle in the next case.
        if (!pCurve->isClosed()) {
            snapPoints.append(pCurve->evalPoint(interval.lowerBound()));
            snapPoints.append(pCurve->evalPoint(interval.upperBound()));
        }
        break;
    case kSnapMid:
        if (!pCurve->isClosed())
            snapPoints.append(pCurve->evalPoint(midLengthParam(*pCurve, interval)));
        break;
    case kSnapCenter:
    case kSnapQuadrant:
        appendArcSnaps(*pCurve, osnapMode, snapPoints);
        break;
    case kSnapPerpendicular:
        // Inside a smooth curve the nearest point is also the foot of a perpendicular; when the
        // nearest point is an end, the angle need not be right.
        snapPoints.append(pCurve->closestPointTo(lastPoint));
        break;
    case kSnapNearest: {
        // For a rotation from world to view, the third row is the view's z axis in world
        // coordinates, so nearness is judged along the line of sight.
        const TyGeVector3d viewDirection(viewTransform(2, 0), viewTransform(2, 1), viewTransform(2, 2));
        snapPoints.append(pCurve->evalPoint(pCurve->paramOfClosestPoint(pickPoint, &viewDirection)));
        break;
    }
    default:
        break;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCurve::subIntersectWith(const TyDbEntity* pEntity, TyDb::Intersect intType,
                                              TyGePoint3dArray& points, TyGsMarker, TyGsMarker) const
{
    return intersect(this, pEntity, intType, nullptr, points);
}

Tyrn::ErrorStatus TyDbCurve::subIntersectWith(const TyDbEntity* pEntity, TyDb::Intersect intType,
                                              const TyGePlane& projPlane, TyGePoint3dArray& points, TyGsMarker,
                                              TyGsMarker) const
{
    // Passing the plane is the only difference from the overload above, which intersects the
    // curves in space.
    return intersect(this, pEntity, intType, &projPlane, points);
}
