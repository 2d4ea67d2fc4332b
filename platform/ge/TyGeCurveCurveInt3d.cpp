/*
 * Finds the points where two 3D curves meet, with all the work done in the constructor. Two
 * unbounded lines are solved directly. Otherwise an unbounded line is first cut to a segment, both
 * curves are split into chords, and the closest points of each chord pair become a starting guess
 * if they are near enough. refinePair improves the guess on the real curves, and points not yet in
 * mPoints are stored there for getIntParams to read.
 */
#include "ge/TyGeCurveCurveInt3d.h"

#include "ge/TyGeBoundBlock3d.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGePolyline3d.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Two general curves give 128 x 128 = 16384 chord pairs, so doubling this number makes four times
// as many.
constexpr int kChords = 128;
constexpr int kNewtonSteps = 40;

TyGeTol pointTol(double accept)
{
    TyGeTol tol;
    tol.setEqualPoint(accept);
    return tol;
}

// Parameters at which a bounded curve is cut into chords: a polyline at its fit points, a
// segment at its ends, other curves at equal steps.
std::vector<double> chordParams(const TyGeCurve3d& curve)
{
    TyGeInterval interval;
    curve.getInterval(interval);
    std::vector<double> params;
    int pieces = kChords;
    if (curve.type() == TyGe::kLineSeg3d)
        pieces = 1;
    // The fit points are hit only if they are evenly spaced in the polyline's parameter. At least
    // one piece is kept, since the division below needs it.
    if (curve.type() == TyGe::kPolyline3d)
        pieces = std::max(1, static_cast<const TyGePolyline3d&>(curve).numFitPoints() - 1);
    // The last parameter is the upper bound itself, so rounding cannot push it outside the
    // interval.
    for (int i = 0; i <= pieces; ++i)
        params.push_back(i == pieces ? interval.upperBound()
                                     : interval.lowerBound() + interval.length() * i / pieces);
    return params;
}

// The closest points of segments [p0, p1] and [q0, q1] as fractions s and t of each.
void closestOnSegments(const TyGePoint3d& p0, const TyGePoint3d& p1, const TyGePoint3d& q0, const TyGePoint3d& q1,
                       double& s, double& t)
{
    const TyGeVector3d d1 = p1 - p0;
    const TyGeVector3d d2 = q1 - q0;
    const TyGeVector3d r = p0 - q0;
    const double a = d1.lengthSqrd();
    const double e = d2.lengthSqrd();
    const double f = d2.dotProduct(r);
    s = 0.0;
    t = 0.0;
    // Segments of zero length are handled first, because the formulas below divide by both squared
    // lengths.
    if (a == 0.0 && e == 0.0)
        return;
    if (a == 0.0) {
        t = std::clamp(f / e, 0.0, 1.0);
        return;
    }
    const double c = d1.dotProduct(r);
    if (e == 0.0) {
        s = std::clamp(-c / a, 0.0, 1.0);
        return;
    }
    const double b = d1.dotProduct(d2);
    const double denom = a * e - b * b;
    // Parallel segments have no single closest pair, so the start of the first is taken and t
    // follows from it.
    s = denom > 0.0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
    t = (b * s + f) / e;
    // When t leaves the segment it is fixed at that end and s is solved again for the end point.
    // For (0, 0, 0)-(2, 0, 0) and (1, 1, 0)-(1, 3, 0), s is 0.5 and t is -0.5; t becomes 0 and s
    // stays 2 / 4 = 0.5.
    if (t < 0.0) {
        t = 0.0;
        s = std::clamp(-c / a, 0.0, 1.0);
    } else if (t > 1.0) {
        t = 1.0;
        s = std::clamp((b - c) / a, 0.0, 1.0);
    }
}

TyGeVector3d derivative(const TyGeCurve3d& curve, const TyGeInterval& interval, double t)
{
    // A difference quotient over a small step on each side. At an end of the interval one side is
    // cut off, and dividing by the real b - a keeps the slope right.
    const double h = 1e-7 * std::max(1.0, interval.length());
    const double a = std::max(interval.lowerBound(), t - h);
    const double b = std::min(interval.upperBound(), t + h);
    // An interval with no width gives a zero vector, which refinePair meets as a zero determinant.
    if (b <= a)
        return TyGeVector3d();
    return (curve.evalPoint(b) - curve.evalPoint(a)) / (b - a);
}

// Gauss-Newton on C1(u) - C2(v) = 0, kept inside both intervals. False when it stalls.
bool refinePair(const TyGeCurve3d& c1, const TyGeInterval& i1, const TyGeCurve3d& c2, const TyGeInterval& i2,
                double& u, double& v, double accept)
{
    for (int step = 0; step < kNewtonSteps; ++step) {
        const TyGeVector3d r = c1.evalPoint(u) - c2.evalPoint(v);
        // Aims a thousand times closer than required; the plain limit applies only when the
        // iteration cannot go on or runs out of steps.
        if (r.length() <= accept * 1e-3)
            return true;
        const TyGeVector3d du = derivative(c1, i1, u);
        // Negative because the residual is C1 - C2, which falls as C2 advances.
        const TyGeVector3d dv = -derivative(c2, i2, v);
        const double a = du.dotProduct(du);
        const double b = du.dotProduct(dv);
        const double d = dv.dotProduct(dv);
        const double det = a * d - b * b;
        // Parallel tangents, or a zero one, make the equations singular, so the pair is judged
        // where it stands. Writing the test as a negation also sends NaN this way.
        if (!(std::fabs(det) > 1e-30 * std::max(1.0, a * d)))
            return r.length() <= accept;
        const double gu = -du.dotProduct(r);
        const double gv = -dv.dotProduct(r);
        // Solves the 2 x 2 normal equations by Cramer's rule. Clamping keeps both parameters on
        // their curves, so a meeting point beyond an end is not reached.
        u = std::clamp(u + (d * gu - b * gv) / det, i1.lowerBound(), i1.upperBound());
        v = std::clamp(v + (a * gv - b * gu) / det, i2.lowerBound(), i2.upperBound());
    }
    return (c1.evalPoint(u) - c2.evalPoint(v)).length() <= accept;
}

// An unbounded line as the segment of it that faces the box of the other curve.
std::unique_ptr<TyGeCurve3d> boundedPart(const TyGeCurve3d& curve, const TyGeCurve3d& other)
{
    TyGeInterval interval;
    curve.getInterval(interval);
    // Null tells the caller to keep the original curve.
    if (interval.isBounded() || curve.type() != TyGe::kLine3d)
        return nullptr;
    const auto& line = static_cast<const TyGeLine3d&>(curve);
    const TyGeBoundBlock3d box = other.orthoBoundBlock();
    const TyGePoint3d lo = box.minPoint();
    const TyGePoint3d hi = box.maxPoint();
    const double lengthSqrd = line.direction().lengthSqrd();
    if (lengthSqrd == 0.0)
        return nullptr;
    double tMin = 0.0;
    double tMax = 0.0;
    bool first = true;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the corner number choose low or high for x, y and z: corner 5, binary 101,
        // is (hi.x, lo.y, hi.z). A box lies between its corners, so their projections onto the
        // line span the whole box.
        const TyGePoint3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        const double t = (p - line.pointOnLine()).dotProduct(line.direction()) / lengthSqrd;
        tMin = first ? t : std::min(tMin, t);
        tMax = first ? t : std::max(tMax, t);
        first = false;
    }
    // The added 1 gives the segment some length even if the box projects to a single parameter. A
    // span from 2 to 12 has a margin of 1.1 and yields 0.9 to 13.1.
    const double margin = 0.01 * (tMax - tMin) + 1.0;
    return std::make_unique<TyGeLineSeg3d>(line.evalPoint(tMin - margin), line.evalPoint(tMax + margin));
}

double sizeOf(const TyGeCurve3d& curve)
{
    const TyGeBoundBlock3d box = curve.orthoBoundBlock();
    return (box.maxPoint() - box.minPoint()).length();
}

bool crossLines(const TyGeLine3d& l1, const TyGeLine3d& l2, double accept, TyGeCurveCurveInt3d::Intersection& hit)
{
    const TyGeVector3d d1 = l1.direction();
    const TyGeVector3d d2 = l2.direction();
    const TyGeVector3d r = l1.pointOnLine() - l2.pointOnLine();
    const double a = d1.lengthSqrd();
    const double b = d1.dotProduct(d2);
    const double e = d2.lengthSqrd();
    const double denom = a * e - b * b;
    // denom equals a * e times the squared sine of the angle between the lines, so sines up to
    // about 1e-12 count as parallel. A zero direction fails here too.
    if (!(denom > 1e-24 * a * e))
        return false;
    const double c = d1.dotProduct(r);
    const double f = d2.dotProduct(r);
    // These are the closest points of the two lines, unclamped because neither line ends. The x
    // axis and a line through (3, -2, 0) along (0, 1, 0) give 3 and 2.
    hit.param1 = (b * f - c * e) / denom;
    hit.param2 = (a * f - b * c) / denom;
    hit.point = l1.evalPoint(hit.param1);
    // Skew lines also have closest points, so the two must coincide within the tolerance to count
    // as a meeting.
    return hit.point.isEqualTo(l2.evalPoint(hit.param2), pointTol(accept));
}

}

TyGeCurveCurveInt3d::TyGeCurveCurveInt3d(const TyGeCurve3d& curve1, const TyGeCurve3d& curve2, const TyGeTol& tol)
{
    // Must come before boundedPart, which needs the box of the other curve to limit a line.
    if (curve1.type() == TyGe::kLine3d && curve2.type() == TyGe::kLine3d) {
        Intersection hit;
        if (crossLines(static_cast<const TyGeLine3d&>(curve1), static_cast<const TyGeLine3d&>(curve2),
                       tol.equalPoint(), hit))
            mPoints.push_back(hit);
        return;
    }
    // These pointers own the substitute segments and have to outlive c1 and c2, which may refer to
    // them.
    const std::unique_ptr<TyGeCurve3d> pBounded1 = boundedPart(curve1, curve2);
    const std::unique_ptr<TyGeCurve3d> pBounded2 = boundedPart(curve2, curve1);
    const TyGeCurve3d& c1 = pBounded1 ? *pBounded1 : curve1;
    const TyGeCurve3d& c2 = pBounded2 ? *pBounded2 : curve2;
    TyGeInterval i1;
    TyGeInterval i2;
    c1.getInterval(i1);
    c2.getInterval(i2);
    if (!i1.isBounded() || !i2.isBounded())
        return;
    // The curves' own rounding sets how close "meeting" can be asked to be.
    const double accept = std::max(tol.equalPoint(), 1e-9 * std::max(1.0, sizeOf(c1) + sizeOf(c2)));
    const std::vector<double> params1 = chordParams(c1);
    const std::vector<double> params2 = chordParams(c2);
    std::vector<TyGePoint3d> points2;
    // Evaluated once here, as the inner loop reuses them for each chord of the first curve.
    for (double t : params2)
        points2.push_back(c2.evalPoint(t));
    for (size_t i = 0; i + 1 < params1.size(); ++i) {
        const TyGePoint3d p0 = c1.evalPoint(params1[i]);
        const TyGePoint3d p1 = c1.evalPoint(params1[i + 1]);
        const double reach1 = p0.distanceTo(p1);
        for (size_t j = 0; j + 1 < params2.size(); ++j) {
            const TyGePoint3d& q0 = points2[j];
            const TyGePoint3d& q1 = points2[j + 1];
            double s = 0.0;
            double t = 0.0;
            closestOnSegments(p0, p1, q0, q1, s, t);
            const TyGePoint3d near1 = p0 + (p1 - p0) * s;
            const TyGePoint3d near2 = q0 + (q1 - q0) * t;
            // A chord strays from its arc by a fraction of its length: guesses within that reach.
            if (near1.distanceTo(near2) > 0.5 * (reach1 + q0.distanceTo(q1)) + accept)
                continue;
            // Carries the fraction along the chord over to the parameter, which is only a starting
            // guess on a bent curve.
            double u = params1[i] + (params1[i + 1] - params1[i]) * s;
            double v = params2[j] + (params2[j + 1] - params2[j]) * t;
            if (!refinePair(c1, i1, c2, i2, u, v, accept))
                continue;
            const TyGePoint3d point = c1.evalPoint(u);
            // Neighbouring chord pairs often converge to the same meeting point. The wider limit
            // of ten times accept absorbs the spread of their results, and it also means that a
            // point passed twice is stored once.
            const bool known = std::any_of(mPoints.begin(), mPoints.end(), [&](const Intersection& hit) {
                return hit.point.isEqualTo(point, pointTol(accept * 10.0));
            });
            if (!known)
                mPoints.push_back({point, u, v});
        }
    }
}

void TyGeCurveCurveInt3d::getIntParams(int index, double& param1, double& param2) const
{
    // The index is not checked; it must lie from 0 to one less than the number of stored points.
    param1 = mPoints[index].param1;
    param2 = mPoints[index].param2;
}
