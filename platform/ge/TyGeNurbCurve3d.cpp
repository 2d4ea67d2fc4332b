#include "ge/TyGeNurbCurve3d.h"

#include "TyGeNurbsEval.h"
#include "ge/TyGeMatrix3d.h"

#include <algorithm>

TyGeNurbCurve3d::TyGeNurbCurve3d(int degree, const TyGeKnotVector& knots, const TyGePoint3dArray& controlPoints,
                                 const TyGeDoubleArray& weights, bool isPeriodic)
{
    set(degree, knots, controlPoints, weights, isPeriodic);
}

bool TyGeNurbCurve3d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kNurbCurve3d || TyGeCurve3d::isKindOf(kind);
}

TyGeEntity3d* TyGeNurbCurve3d::copy() const
{
    return new TyGeNurbCurve3d(*this);
}

TyGeEntity3d& TyGeNurbCurve3d::transformBy(const TyGeMatrix3d& m)
{
    for (TyGePoint3d& p : mControlPoints)
        p.transformBy(m);
    return *this;
}

void TyGeNurbCurve3d::getInterval(TyGeInterval& interval) const
{
    if (mControlPoints.isEmpty()) {
        interval.set(0.0, 0.0);
        return;
    }
    interval.set(mKnots[mDegree], mKnots[mControlPoints.length()]);
}

TyGePoint3d TyGeNurbCurve3d::evalPoint(double param) const
{
    return TyGeNurbsEval::evaluate<TyGePoint3d, 3, kMaxDegree>(mDegree, mKnots, mControlPoints, mWeights, param);
}

TyGeBoundBlock3d TyGeNurbCurve3d::orthoBoundBlock() const
{
    TyGePoint3dArray points;
    if (!toPolyline(points, 16, 4096))
        return TyGeBoundBlock3d();
    TyGeBoundBlock3d box(points.first(), points.first());
    for (const TyGePoint3d& p : points)
        box.extend(p);
    return box;
}

bool TyGeNurbCurve3d::set(int degree, const TyGeKnotVector& knots, const TyGePoint3dArray& controlPoints,
                          const TyGeDoubleArray& weights, bool isPeriodic)
{
    if (!TyGeNurbsEval::isValidDefinition<TyGePoint3d, 3>(degree, kMaxDegree, knots, controlPoints, weights))
        return false;
    mDegree = degree;
    mKnots = knots;
    mControlPoints = controlPoints;
    mWeights = weights;
    mPeriodic = isPeriodic;
    return true;
}

void TyGeNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic, TyGeKnotVector& knots,
                                        TyGePoint3dArray& controlPoints, TyGeDoubleArray& weights) const
{
    degree = mDegree;
    rational = isRational();
    periodic = mPeriodic;
    knots = mKnots;
    controlPoints = mControlPoints;
    weights = mWeights;
}

bool TyGeNurbCurve3d::toPolyline(TyGePoint3dArray& points, int precision, int maxPoints) const
{
    points.removeAll();
    int n = mControlPoints.length();
    if (n == 0)
        return false;
    int spans = 0;
    for (int k = mDegree; k < n; ++k)
        if (mKnots[k + 1] > mKnots[k])
            ++spans;
    int stepsPerSpan = std::max(precision, 1) * mDegree;
    if (spans > 0 && spans * stepsPerSpan + 1 > maxPoints)
        stepsPerSpan = std::max((maxPoints - 1) / spans, 1);
    points.setPhysicalLength(spans * stepsPerSpan + 1);
    points.append(evalPoint(mKnots[mDegree]));
    for (int k = mDegree; k < n; ++k) {
        double a = mKnots[k];
        double b = mKnots[k + 1];
        if (!(b > a))
            continue;
        for (int s = 1; s <= stepsPerSpan; ++s)
            points.append(evalPoint(s == stepsPerSpan ? b : a + (b - a) * s / stepsPerSpan));
    }
    return true;
}
