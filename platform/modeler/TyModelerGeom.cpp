/*
 * Recognises NURBS curves that are straight segments or circular arcs within a tolerance. The line
 * fit tests the control points against the chord, while the circle fit builds a circle through
 * three curve points and checks samples from every non-empty knot span against it. Both scale
 * their tolerance to the size of the shape, and write the output entity only when the fit
 * succeeds.
 */
#include "modeler/TyModelerGeom.h"

#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The tolerance never falls below a billionth of the size, since rounding grows with the
// coordinates: a size of 1e6 gives at least 1e-3.
double fitTolerance(const TyGeTol& tol, double size)
{
    constexpr double kRelative = 1e-9;
    return std::max(tol.equalPoint(), kRelative * size);
}

// The parameters of `precision` points per non-empty knot span of the curve's interval, the
// interval's end included.
std::vector<double> spanSamples(const TyGeNurbCurve3d& curve, int precision)
{
    TyGeInterval interval;
    curve.getInterval(interval);
    const int steps = std::max(precision, 2);
    std::vector<double> params;
    const TyGeKnotVector& knots = curve.knots();
    double spanStart = interval.lowerBound();
    for (int k = 0; k < knots.length(); ++k) {
        const double knot = std::min(knots[k], interval.upperBound());
        // Repeated knots and knots before the interval add no span, and knots beyond it are
        // clamped to its end. Interval 0 to 1 with knots 0 0 0.5 1 1 and 4 steps gives 0, 0.125
        // and so on up to 0.875, then the final 1.
        if (knot <= spanStart)
            continue;
        for (int i = 0; i < steps; ++i)
            params.push_back(spanStart + (knot - spanStart) * i / steps);
        spanStart = knot;
    }
    params.push_back(interval.upperBound());
    return params;
}

struct Circle {
    TyGePoint3d center;
    TyGeVector3d normal;
    double radius = 0.0;
};

// The circle through three points, its normal turning from the first through the second to
// the third; false when they lie on one line.
bool circleThrough(const TyGePoint3d& p0, const TyGePoint3d& p1, const TyGePoint3d& p2, Circle& circle)
{
    const TyGeVector3d a = p1 - p0;
    const TyGeVector3d b = p2 - p0;
    const TyGeVector3d n = a.crossProduct(b);
    const double nn = n.lengthSqrd();
    // The squared cross product is compared with the squared lengths, so the test depends on the
    // angle (a sine of about 1e-12) and not on scale. The negated form also rejects coincident
    // points and NaN.
    if (!(nn > 1e-24 * a.lengthSqrd() * b.lengthSqrd()))
        return false;
    // Circumcentre formula relative to p0. For (0,0), (1,0) and (0,1), nn is 1 and the sum is
    // (1,1), which halves to the centre (0.5,0.5).
    circle.center = p0 + (b.crossProduct(n) * a.lengthSqrd() + n.crossProduct(a) * b.lengthSqrd()) / (2.0 * nn);
    circle.normal = n.normal();
    circle.radius = circle.center.distanceTo(p0);
    return true;
}

}

bool TyModeler::Geom::fitLine(const TyGeNurbCurve3d& curve, TyGeLineSeg3d& line, const TyGeTol& tol)
{
    if (curve.numControlPoints() < 2)
        return false;
    TyGeInterval interval;
    curve.getInterval(interval);
    const TyGePoint3d start = curve.evalPoint(interval.lowerBound());
    const TyGePoint3d end = curve.evalPoint(interval.upperBound());
    const TyGeVector3d along = end - start;
    const double length = along.length();
    const double tolerance = fitTolerance(tol, length);
    // A closed or tiny curve has no usable direction, and the division below needs a non-zero
    // length.
    if (length <= tolerance)
        return false;
    const TyGeVector3d unit = along / length;
    double previous = -tolerance;
    for (int i = 0; i < curve.numControlPoints(); ++i) {
        const TyGeVector3d offset = curve.controlPointAt(i) - start;
        const double position = offset.dotProduct(unit);
        if ((offset - unit * position).length() > tolerance || position < previous - tolerance
            || position > length + tolerance)
            return false;
        // Keeping the furthest position reached stops small backward steps, each within tolerance,
        // from adding up to a real reversal.
        previous = std::max(previous, position);
    }
    line.set(start, end);
    return true;
}

bool TyModeler::Geom::fitCircleOrArc(const TyGeNurbCurve3d& curve, TyGeCircArc3d& arc, int precision, bool makeArc,
                                     const TyGeTol& tol)
{
    if (curve.numControlPoints() < 3)
        return false;
    TyGeInterval interval;
    curve.getInterval(interval);
    const double lo = interval.lowerBound();
    const double span = interval.length();
    // On a closed curve the end repeats the start, so the three points are taken at 0, 1/3 and 2/3
    // of the span instead of at the start, middle and end.
    const bool closed = curve.isClosed(tol);
    const TyGePoint3d p0 = curve.evalPoint(lo);
    const TyGePoint3d p1 = curve.evalPoint(lo + span * (closed ? 1.0 / 3.0 : 0.5));
    const TyGePoint3d p2 = curve.evalPoint(closed ? lo + span * 2.0 / 3.0 : interval.upperBound());
    Circle circle;
    if (!circleThrough(p0, p1, p2, circle))
        return false;
    const double tolerance = fitTolerance(tol, circle.radius);
    for (double t : spanSamples(curve, precision)) {
        const TyGeVector3d offset = curve.evalPoint(t) - circle.center;
        if (std::fabs(offset.length() - circle.radius) > tolerance
            || std::fabs(offset.dotProduct(circle.normal)) > tolerance)
            return false;
    }
    // Without makeArc the result is the full circle, even when the curve covers only part of it.
    if (!makeArc) {
        arc.set(circle.center, circle.normal, circle.radius);
        return true;
    }
    const TyGeVector3d ref = p0 - circle.center;
    // The normal turns from p0 through p1 to p2, so the angle about it follows the curve's
    // direction. On a closed curve p2 lies only two thirds of the way along, hence the fixed full
    // turn.
    const double sweep = closed ? 2.0 * std::numbers::pi : ref.angleTo(p2 - circle.center, circle.normal);
    arc.set(circle.center, circle.normal, ref, circle.radius, 0.0, sweep);
    return true;
}
