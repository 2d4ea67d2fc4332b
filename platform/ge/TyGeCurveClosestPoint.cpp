// The nearest point of a curve to a given point, optionally as seen along a direction.
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeVector3d.h"

#include <cmath>

namespace {

// Distances are measured across the direction: its component is taken out of every difference.
class Measure {
public:
    explicit Measure(const TyGeVector3d* pDirection)
    {
        // Without a usable direction the axis stays the zero vector, across returns its argument
        // unchanged, and plain 3D distance is measured.
        if (pDirection && !pDirection->isZeroLength())
            mAxis = pDirection->normal();
    }

    // With axis (0, 0, 1), the vector (3, 4, 5) becomes (3, 4, 0), so the squared distance is 25
    // whatever the depth. The axis has to be a unit vector for this.
    TyGeVector3d across(const TyGeVector3d& v) const { return v - mAxis * mAxis.dotProduct(v); }
    double distanceSqrd(const TyGePoint3d& a, const TyGePoint3d& b) const { return across(a - b).lengthSqrd(); }

private:
    TyGeVector3d mAxis;
};

// The parameter of the linear entity's point nearest `point`; a segment keeps it in [0, 1].
double linearParam(const TyGeLinearEnt3d& line, const TyGePoint3d& point, const Measure& measure, bool bounded)
{
    const TyGeVector3d direction = measure.across(line.direction());
    const double lengthSqrd = direction.lengthSqrd();
    // A line seen end-on looks like a single point: each parameter is equally near, and dividing
    // would fail.
    if (lengthSqrd == 0.0)
        return 0.0;
    const double t = measure.across(point - line.pointOnLine()).dotProduct(direction) / lengthSqrd;
    if (!bounded)
        return t;
    return std::fmin(1.0, std::fmax(0.0, t));
}

// Golden-section search of the distance over [a, b], which holds one minimum.
double refine(const TyGeCurve3d& curve, const TyGePoint3d& point, const Measure& measure, double a, double b)
{
    // This ratio r satisfies r * r = 1 - r, so the probe that survives a step is already in place
    // for the next one and only one new point is evaluated. On [0, 1] the probes are 0.382 and
    // 0.618; after cutting to [0, 0.618] the old 0.382 is the new upper probe.
    constexpr double kRatio = 0.6180339887498949;
    // Eighty cuts shrink the bracket to about 2e-17 of its first width, beyond what a double
    // resolves.
    constexpr int kSteps = 80;
    double c = b - kRatio * (b - a);
    double d = a + kRatio * (b - a);
    double fc = measure.distanceSqrd(curve.evalPoint(c), point);
    double fd = measure.distanceSqrd(curve.evalPoint(d), point);
    for (int i = 0; i < kSteps && b - a > 0.0; ++i) {
        if (fc <= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kRatio * (b - a);
            fc = measure.distanceSqrd(curve.evalPoint(c), point);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kRatio * (b - a);
            fd = measure.distanceSqrd(curve.evalPoint(d), point);
        }
    }
    return 0.5 * (a + b);
}

}

double TyGeCurve3d::paramOfClosestPoint(const TyGePoint3d& point, const TyGeVector3d* pDirection) const
{
    const Measure measure(pDirection);
    // Lines and segments have a direct formula, and an unbounded line could not be sampled below.
    if (type() == TyGe::kLineSeg3d || type() == TyGe::kLine3d)
        return linearParam(static_cast<const TyGeLinearEnt3d&>(*this), point, measure, type() == TyGe::kLineSeg3d);
    TyGeInterval interval;
    getInterval(interval);
    if (!interval.isBounded())
        return interval.isBoundedBelow() ? interval.lowerBound() : 0.0;
    // Every local minimum among the samples is refined between its neighbours; the nearest wins.
    constexpr int kSamples = 64;
    const double lo = interval.lowerBound();
    const double step = interval.length() / kSamples;
    double distances[kSamples + 1];
    for (int i = 0; i <= kSamples; ++i)
        distances[i] = measure.distanceSqrd(evalPoint(i == kSamples ? interval.upperBound() : lo + step * i), point);
    double bestParam = lo;
    double best = distances[0];
    for (int i = 0; i <= kSamples; ++i) {
        // Equal neighbours count as lower, so a flat minimum is not missed; an end sample is
        // compared with its one neighbour.
        const bool lowerThanLeft = i == 0 || distances[i] <= distances[i - 1];
        const bool lowerThanRight = i == kSamples || distances[i] <= distances[i + 1];
        if (!lowerThanLeft || !lowerThanRight)
            continue;
        // The sample itself competes before refinement, because the search returns the middle of a
        // bracket and may stop just short of a minimum at an end.
        if (distances[i] < best) {
            best = distances[i];
            bestParam = i == kSamples ? interval.upperBound() : lo + step * i;
        }
        const double a = i == 0 ? lo : lo + step * (i - 1);
        const double b = i == kSamples ? interval.upperBound() : lo + step * (i + 1);
        const double t = refine(*this, point, measure, a, std::fmin(b, interval.upperBound()));
        const double d = measure.distanceSqrd(evalPoint(t), point);
        // A strict comparison keeps the earlier candidate on an exact tie.
        if (d < best) {
            best = d;
            bestParam = t;
        }
    }
    return bestParam;
}
