/*
 * Answers the general questions about a curve entity (ends, closure, points, extents, drawing)
 * from the geometric curve that getGeCurve supplies. Each query asks for a new curve, uses it and
 * deletes it, so nothing is cached and an edit to the entity shows in the next call. The base
 * getGeCurve supplies none; a class that leaves it so gets eNotApplicable from the point and
 * parameter queries, has no extents and draws nothing.
 */
#include "db/TyDbCurve.h"

#include "db/TyDbExtents.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeInterval.h"
#include "ge/TyGePolyline3d.h"
#include "gi/TyGiWorldDraw.h"
#include "rx/TyRxClass.h"

#include <memory>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbCurve, TyDbEntity);

namespace {

using CurvePointer = std::unique_ptr<TyGeCurve3d>;

CurvePointer geCurveOf(const TyDbCurve& curve)
{
    TyGeCurve3d* pCurve = nullptr;
    // The status is dropped and a null pointer alone signals failure, so an override must leave
    // the pointer null when it fails. A curve it does hand out is owned, and deleted, by the
    // caller of this helper.
    curve.getGeCurve(pCurve);
    return CurvePointer(pCurve);
}

TyGeInterval intervalOf(const TyGeCurve3d& curve)
{
    TyGeInterval interval;
    curve.getInterval(interval);
    return interval;
}

// Enough points along a spline that its bends read smoothly on a sheet.
constexpr int kSplineSamples = 129;

bool drawCircularArc(const TyGeCircArc3d& arc, TyGiGeometry& geometry)
{
    // A closed arc is drawn as a full circle, which needs no start direction or sweep.
    if (arc.isClosed())
        return geometry.circle(arc.center(), arc.radius(), arc.normal());
    // A copy of the reference vector is turned to the start angle. With reference (1,0,0), normal
    // (0,0,1) and angles from 90 to 180 degrees, the arc starts towards (0,1,0) and sweeps 90
    // degrees.
    const TyGeVector3d startVector = TyGeVector3d(arc.refVec()).rotateBy(arc.startAng(), arc.normal());
    return geometry.circularArc(arc.center(), arc.radius(), arc.normal(), startVector,
                                arc.endAng() - arc.startAng());
}

bool drawPoints(const TyGePoint3dArray& points, TyGiGeometry& geometry)
{
    return geometry.polyline(uint32_t(points.length()), points.asArrayPtr());
}

bool drawGeCurve(const TyGeCurve3d& curve, TyGiGeometry& geometry)
{
    // The type tag decides the casts below, so it has to match the curve's real class.
    switch (curve.type()) {
    case TyGe::kLineSeg3d: {
        // The ends are evaluated at the interval's own bounds, as a segment's parameters need not
        // run from 0 to 1.
        const TyGePoint3d ends[2] = {curve.evalPoint(intervalOf(curve).lowerBound()),
                                     curve.evalPoint(intervalOf(curve).upperBound())};
        return geometry.polyline(2, ends);
    }
    case TyGe::kPolyline3d:
        // The polyline's own points are used instead of samples, which could cut its corners.
        return drawPoints(static_cast<const TyGePolyline3d&>(curve).fitPoints(), geometry);
    case TyGe::kCircArc3d:
        return drawCircularArc(static_cast<const TyGeCircArc3d&>(curve), geometry);
    case TyGe::kEllipArc3d:
        return geometry.ellipticalArc(static_cast<const TyGeEllipArc3d&>(curve));
    default: {
        TyGePoint3dArray points;
        // Any other kind of curve is approximated by straight pieces: 129 points make 128 chords.
        curve.getSamplePoints(kSplineSamples, points);
        return drawPoints(points, geometry);
    }
    }
}

}

TyDbCurve::TyDbCurve() = default;

TyDbCurve::~TyDbCurve() = default;

bool TyDbCurve::isClosed() const
{
    const CurvePointer pCurve = geCurveOf(*this);
    return pCurve && pCurve->isClosed();
}

Tyrn::ErrorStatus TyDbCurve::getStartParam(double& param) const
{
    const CurvePointer pCurve = geCurveOf(*this);
    if (!pCurve)
        return Tyrn::eNotApplicable;
    // The output is assigned only on success; without a curve the caller's variable keeps its
    // value.
    param = intervalOf(*pCurve).lowerBound();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCurve::getEndParam(double& param) const
{
    const CurvePointer pCurve = geCurveOf(*this);
    if (!pCurve)
        return Tyrn::eNotApplicable;
    param = intervalOf(*pCurve).upperBound();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCurve::getStartPoint(TyGePoint3d& point) const
{
    const CurvePointer pCurve = geCurveOf(*this);
    if (!pCurve)
        return Tyrn::eNotApplicable;
    point = pCurve->evalPoint(intervalOf(*pCurve).lowerBound());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCurve::getEndPoint(TyGePoint3d& point) const
{
    const CurvePointer pCurve = geCurveOf(*this);
    if (!pCurve)
        return Tyrn::eNotApplicable;
    point = pCurve->evalPoint(intervalOf(*pCurve).upperBound());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCurve::getPointAtParam(double param, TyGePoint3d& point) const
{
    const CurvePointer pCurve = geCurveOf(*this);
    if (!pCurve)
        return Tyrn::eNotApplicable;
    const TyGeInterval interval = intervalOf(*pCurve);
    const double tolerance = TyGeContext::gTol.equalPoint();
    // The tolerance lets a parameter that rounding pushed just past an end still count. For an
    // interval from 0 to 10, 10 plus half the tolerance passes and 10 plus twice it is refused. A
    // passing value is evaluated as given, not clamped to the interval.
    if (param < interval.lowerBound() - tolerance || param > interval.upperBound() + tolerance)
        return Tyrn::eInvalidInput;
    point = pCurve->evalPoint(param);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCurve::getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol&) const
{
    pCurve = nullptr;
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbCurve::subGetGeomExtents(TyDbExtents& extents) const
{
    const CurvePointer pCurve = geCurveOf(*this);
    if (!pCurve)
        return Tyrn::eInvalidExtents;
    // The box has its sides along the world axes, so its two corners can serve directly as the
    // extents. They replace what the caller passed in and are not merged with it.
    const TyGeBoundBlock3d box = pCurve->orthoBoundBlock();
    extents = TyDbExtents(box.minPoint(), box.maxPoint());
    return Tyrn::eOk;
}

bool TyDbCurve::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    const CurvePointer pCurve = geCurveOf(*this);
    if (pCurve)
        drawGeCurve(*pCurve, pWorldDraw->geometry());
    // The answer is true even when there was no curve or the geometry call returned false.
    return true;
}
