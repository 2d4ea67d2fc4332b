/*
 * Holds a planar NURBS curve as degree, knots, control points and weights, and evaluates or moves
 * it. New data enters through set, which stores it only after TyGeNurbsEval::isValidDefinition
 * accepts it; getInterval and evalPoint index the arrays on the strength of that check. A curve
 * without control points counts as empty and gets the interval 0 to 0.
 */
#include "ge/TyGeNurbCurve2d.h"

#include "TyGeNurbsEval.h"
#include "ge/TyGeMatrix2d.h"

TyGeNurbCurve2d::TyGeNurbCurve2d(int degree, const TyGeKnotVector& knots, const TyGePoint2dArray& controlPoints,
                                 const TyGeDoubleArray& weights, bool isPeriodic)
{
    set(degree, knots, controlPoints, weights, isPeriodic);
}

bool TyGeNurbCurve2d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kNurbCurve2d || TyGeCurve2d::isKindOf(kind);
}

TyGeEntity2d* TyGeNurbCurve2d::copy() const
{
    return new TyGeNurbCurve2d(*this);
}

TyGeEntity2d& TyGeNurbCurve2d::transformBy(const TyGeMatrix2d& m)
{
    // NURBS curves are affinely invariant: moving the control points moves the whole curve, while
    // knots and weights stay.
    for (TyGePoint2d& p : mControlPoints)
        p.transformBy(m);
    return *this;
}

void TyGeNurbCurve2d::getInterval(TyGeInterval& interval) const
{
    if (mControlPoints.isEmpty()) {
        interval.set(0.0, 0.0);
        return;
    }
    interval.set(mKnots[mDegree], mKnots[mControlPoints.length()]);
}

TyGePoint2d TyGeNurbCurve2d::evalPoint(double param) const
{
    return TyGeNurbsEval::evaluate<TyGePoint2d, 2, kMaxDegree>(mDegree, mKnots, mControlPoints, mWeights, param);
}

bool TyGeNurbCurve2d::set(int degree, const TyGeKnotVector& knots, const TyGePoint2dArray& controlPoints,
                          const TyGeDoubleArray& weights, bool isPeriodic)
{
    // Checked before the first assignment, so refused data leaves the previous curve whole.
    if (!TyGeNurbsEval::isValidDefinition<TyGePoint2d, 2>(degree, kMaxDegree, knots, controlPoints, weights))
        return false;
    mDegree = degree;
    mKnots = knots;
    mControlPoints = controlPoints;
    mWeights = weights;
    mPeriodic = isPeriodic;
    return true;
}
