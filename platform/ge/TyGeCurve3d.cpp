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

bool TyGeCurve3d::isDegenerate(const TyGeTol& tol) const
{
    constexpr int kSamples = 9;
    TyGePoint3dArray points;
    getSamplePoints(kSamples, points);
    if (points.isEmpty())
        return false;
    for (const TyGePoint3d& point : points) {
        if (point.distanceTo(points.first()) > tol.equalPoint())
            return false;
    }
    return true;
}

namespace {

// Adaptive Romberg on chord lengths: the chord sum of a smooth curve errs by the square of the
// step, so sums over one, two and four chords of a piece extrapolate twice; a piece whose two
// extrapolations agree within the tolerance is done, others are halved. `pm` is the point at
// the middle of [a, b]. Rounding noise of extreme data can keep pieces from ever agreeing, so
// the halving also stops when the budget of pieces for the whole length is spent.
double rombergChordLength(const TyGeCurve3d& curve, double a, double b, const TyGePoint3d& pa,
                          const TyGePoint3d& pm, const TyGePoint3d& pb, double tolerance, int depth, int& budget)
{
    --budget;
    double m = 0.5 * (a + b);
    TyGePoint3d pq1 = curve.evalPoint(0.5 * (a + m));
    TyGePoint3d pq3 = curve.evalPoint(0.5 * (m + b));
    double one = pa.distanceTo(pb);
    double two = pa.distanceTo(pm) + pm.distanceTo(pb);
    double four = pa.distanceTo(pq1) + pq1.distanceTo(pm) + pm.distanceTo(pq3) + pq3.distanceTo(pb);
    double coarse = two + (two - one) / 3.0;
    double fine = four + (four - two) / 3.0;
    if (depth == 0 || budget <= 0 || std::fabs(fine - coarse) <= tolerance * fine)
        return fine + (fine - coarse) / 15.0;
    return rombergChordLength(curve, a, m, pa, pq1, pm, tolerance, depth - 1, budget)
        + rombergChordLength(curve, m, b, pm, pq3, pb, tolerance, depth - 1, budget);
}

}

double TyGeCurve3d::length(double fromParam, double toParam, double tolerance) const
{
    constexpr int kPieces = 8;
    constexpr int kMaxDepth = 20;
    int budget = 1 << 15;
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
        TyGePoint3d middle = evalPoint(t - 0.5 * step);
        total += rombergChordLength(*this, t - step, t, previous, middle, current, std::max(tolerance, 1e-15),
                                    kMaxDepth, budget);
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

bool TyGeCurve3d::isOn(const TyGePoint3d&, const TyGeTol&) const
{
    return false;
}
