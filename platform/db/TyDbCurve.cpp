#include "db/TyDbCurve.h"

#include "db/TyDbExtents.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeInterval.h"
#include "rx/TyRxClass.h"

#include <memory>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbCurve, TyDbEntity);

namespace {

using CurvePointer = std::unique_ptr<TyGeCurve3d>;

CurvePointer geCurveOf(const TyDbCurve& curve)
{
    TyGeCurve3d* pCurve = nullptr;
    curve.getGeCurve(pCurve);
    return CurvePointer(pCurve);
}

TyGeInterval intervalOf(const TyGeCurve3d& curve)
{
    TyGeInterval interval;
    curve.getInterval(interval);
    return interval;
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
    const TyGeBoundBlock3d box = pCurve->orthoBoundBlock();
    extents = TyDbExtents(box.minPoint(), box.maxPoint());
    return Tyrn::eOk;
}
