/*
 * Evaluates, samples and bounds a NURBS curve in space. set validates a definition before storing
 * it, and the other methods rely on the array lengths and the non-empty knot range this
 * guarantees. sampleParams chooses ascending parameters for both toPolyline and orthoBoundBlock,
 * which turn them into points through evalPoint. An empty control point array stands for a curve
 * without a definition, and each of these methods tests for it or passes it on as an empty result.
 */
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
    // The knots before index mDegree and after index n lie outside the curve. Degree 3 with 4
    // points and knots 0 0 0 0 1 1 1 1 runs from mKnots[3] = 0 to mKnots[4] = 1.
    interval.set(mKnots[mDegree], mKnots[mControlPoints.length()]);
}

TyGePoint3d TyGeNurbCurve3d::evalPoint(double param) const
{
    return TyGeNurbsEval::evaluate<TyGePoint3d, 3, kMaxDegree>(mDegree, mKnots, mControlPoints, mWeights, param);
}

TyGeBoundBlock3d TyGeNurbCurve3d::orthoBoundBlock() const
{
    // Samples find where each coordinate peaks; a ternary search between the neighbouring
    // samples then finds the peak itself, which a chord between samples would cut off.
    constexpr int kStepsPerSpanAndDegree = 8;
    // Each step keeps two thirds of the bracket, so 60 steps shrink it to about 3e-11 of its first
    // width.
    constexpr int kSearchSteps = 60;
    TyGeDoubleArray params;
    sampleParams(params, kStepsPerSpanAndDegree, 4096);
    if (params.isEmpty())
        return TyGeBoundBlock3d();
    TyGePoint3dArray points;
    points.setPhysicalLength(params.length());
    for (double t : params)
        points.append(evalPoint(t));
    TyGeBoundBlock3d box(points.first(), points.first());
    for (const TyGePoint3d& p : points)
        box.extend(p);
    int last = params.length() - 1;
    for (int k = 0; k < 3; ++k) {
        // A sign of -1 turns the search for a minimum into one for a maximum, so one loop finds
        // both ends of each axis.
        for (double sign : {1.0, -1.0}) {
            int best = 0;
            for (int i = 1; i <= last; ++i)
                if (sign * points[i][k] > sign * points[best][k])
                    best = i;
            // When the best sample is the first or last one, the bracket is one-sided and stays
            // inside the curve's interval.
            double lo = params[std::max(best - 1, 0)];
            double hi = params[std::min(best + 1, last)];
            for (int step = 0; step < kSearchSteps; ++step) {
                double t1 = lo + (hi - lo) / 3.0;
                double t2 = hi - (hi - lo) / 3.0;
                // With a single peak in the bracket, a lower value at t1 means the peak cannot lie
                // left of t1, so that third is dropped.
                if (sign * evalPoint(t1)[k] < sign * evalPoint(t2)[k])
                    lo = t1;
                else
                    hi = t2;
            }
            // extend comes on top of the sampled points, so a search that ends beside the peak
            // still leaves the samples covered.
            box.extend(evalPoint(0.5 * (lo + hi)));
        }
    }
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

void TyGeNurbCurve3d::sampleParams(TyGeDoubleArray& params, int precision, int maxPoints) const
{
    params.removeAll();
    int n = mControlPoints.length();
    if (n == 0)
        return;
    // Repeated knots make spans of zero length; counting them would reserve room for parameters
    // that the loop below skips.
    int spans = 0;
    for (int k = mDegree; k < n; ++k)
        if (mKnots[k + 1] > mKnots[k])
            ++spans;
    int stepsPerSpan = std::max(precision, 1) * mDegree;
    // A valid definition has at least one non-empty span, so the division is defined. Two spans of
    // degree 3 at precision 8 want 2 * 24 + 1 = 49 parameters; with maxPoints 40 each span gets 39
    // / 2 = 19 steps, 39 parameters in all. One step per span is kept even where that exceeds
    // maxPoints.
    if (spans * stepsPerSpan + 1 > maxPoints)
        stepsPerSpan = std::max((maxPoints - 1) / spans, 1);
    params.setPhysicalLength(spans * stepsPerSpan + 1);
    params.append(mKnots[mDegree]);
    for (int k = mDegree; k < n; ++k) {
        double a = mKnots[k];
        double b = mKnots[k + 1];
        if (!(b > a))
            continue;
        // Starts at 1 because a is already there as the end of the span before, or as the first
        // parameter. The last step takes b itself, so rounding cannot miss the knot.
        for (int s = 1; s <= stepsPerSpan; ++s)
            params.append(s == stepsPerSpan ? b : a + (b - a) * s / stepsPerSpan);
    }
}

bool TyGeNurbCurve3d::toPolyline(TyGePoint3dArray& points, int precision, int maxPoints) const
{
    points.removeAll();
    TyGeDoubleArray params;
    sampleParams(params, precision, maxPoints);
    if (params.isEmpty())
        return false;
    points.setPhysicalLength(params.length());
    for (double t : params)
        points.append(evalPoint(t));
    return true;
}

bool TyGeNurbCurve3d::isDegenerate(const TyGeTol& tol) const
{
    if (mControlPoints.isEmpty())
        return false;
    // With positive weights the curve stays within the convex hull of its control points, so
    // points gathered around the first one keep the curve there too.
    for (const TyGePoint3d& point : mControlPoints) {
        if (point.distanceTo(mControlPoints.first()) > tol.equalPoint())
            return false;
    }
    return true;
}
