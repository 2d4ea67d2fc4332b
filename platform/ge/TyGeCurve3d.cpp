#include "ge/TyGeCurve3d.h"

#include <algorithm>
#include <cmath>

TyGeCurve3d::~TyGeCurve3d() = default;

bool TyGeCurve3d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kCurve3d || TyGeEntity3d::isKindOf(kind);
}

bool TyGeCurve3d::hasStartPoint(TyGePoint3d& point) const
{
    TyGeInterval interval;
    getInterval(interval);
    if (!interval.isBoundedBelow())
        return false;
    point = evalPoint(interval.lowerBound());
    return true;
}

bool TyGeCurve3d::hasEndPoint(TyGePoint3d& point) const
{
    TyGeInterval interval;
    getInterval(interval);
    if (!interval.isBoundedAbove())
        return false;
    point = evalPoint(interval.upperBound());
    return true;
}

bool TyGeCurve3d::isClosed(const TyGeTol& tol) const
{
    TyGePoint3d start;
    TyGePoint3d end;
    return hasStartPoint(start) && hasEndPoint(end) && start.isEqualTo(end, tol);
}

namespace {

// Chord lengths of ever finer halves, each piece refined until halving changes its length by
// no more than the tolerance; the two last estimates are extrapolated, since the chord error
// of a smooth curve falls with the square of the step.
double refinedChordLength(const TyGeCurve3d& curve, double a, double b, const TyGePoint3d& pa,
                          const TyGePoint3d& pb, double tolerance, int depth)
{
    double m = 0.5 * (a + b);
    TyGePoint3d pm = curve.evalPoint(m);
    double whole = pa.distanceTo(pb);
    double halves = pa.distanceTo(pm) + pm.distanceTo(pb);
    if (depth == 0 || halves - whole <= tolerance * halves)
        return halves + (halves - whole) / 3.0;
    return refinedChordLength(curve, a, m, pa, pm, tolerance, depth - 1)
        + refinedChordLength(curve, m, b, pm, pb, tolerance, depth - 1);
}

}

double TyGeCurve3d::length(double fromParam, double toParam, double tolerance) const
{
    constexpr int kPieces = 8;
    constexpr int kMaxDepth = 16;
    double a = std::min(fromParam, toParam);
    double b = std::max(fromParam, toParam);
    if (!(b > a) || !std::isfinite(b - a))
        return 0.0;
    double total = 0.0;
    double step = (b - a) / kPieces;
    TyGePoint3d previous = evalPoint(a);
    for (int i = 1; i <= kPieces; ++i) {
        double t = i == kPieces ? b : a + step * i;
        TyGePoint3d current = evalPoint(t);
        total += refinedChordLength(*this, t - step, t, previous, current, std::max(tolerance, 1e-15), kMaxDepth);
        previous = current;
    }
    return total;
}

TyGeBoundBlock3d TyGeCurve3d::orthoBoundBlock() const
{
    constexpr int kSamples = 129;
    TyGePoint3dArray points;
    getSamplePoints(kSamples, points);
    if (points.isEmpty()) {
        constexpr double kAll = TyGeInterval::kUnbounded;
        return TyGeBoundBlock3d(TyGePoint3d(-kAll, -kAll, -kAll), TyGePoint3d(kAll, kAll, kAll));
    }
    TyGeBoundBlock3d box(points.first(), points.first());
    for (const TyGePoint3d& p : points)
        box.extend(p);
    return box;
}

void TyGeCurve3d::getSamplePoints(int numSample, TyGePoint3dArray& points) const
{
    points.removeAll();
    TyGeInterval interval;
    getInterval(interval);
    if (!interval.isBounded())
        return;
    int n = std::max(numSample, 2);
    points.setPhysicalLength(n);
    for (int i = 0; i < n; ++i) {
        double t = i == n - 1 ? interval.upperBound() : interval.lowerBound() + interval.length() * i / (n - 1);
        points.append(evalPoint(t));
    }
}
