/*
 * Evaluates, measures and bounds a polyline in space whose parameter i is vertex i. length relies
 * on evalPoint for the partial segments at its two ends and on the stored vertices between them.
 */
#include "ge/TyGePolyline3d.h"

#include "ge/TyGeMatrix3d.h"

#include <algorithm>
#include <cmath>

TyGePolyline3d::TyGePolyline3d(const TyGePoint3dArray& points) : mPoints(points) {}

bool TyGePolyline3d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kPolyline3d || TyGeCurve3d::isKindOf(kind);
}

TyGeEntity3d* TyGePolyline3d::copy() const
{
    return new TyGePolyline3d(*this);
}

TyGeEntity3d& TyGePolyline3d::transformBy(const TyGeMatrix3d& m)
{
    for (TyGePoint3d& p : mPoints)
        p.transformBy(m);
    return *this;
}

void TyGePolyline3d::getInterval(TyGeInterval& interval) const
{
    interval.set(0.0, std::max(mPoints.length() - 1, 0));
}

TyGePoint3d TyGePolyline3d::evalPoint(double param) const
{
    int n = mPoints.length();
    if (n == 0)
        return TyGePoint3d::kOrigin;
    // The negation also catches NaN. With the test below it leaves 0 < param < n - 1, so both i
    // and i + 1 are valid indices.
    if (!(param > 0.0))
        return mPoints.first();
    if (param >= n - 1)
        return mPoints.last();
    int i = int(param);
    return mPoints[i] + (mPoints[i + 1] - mPoints[i]) * (param - i);
}

double TyGePolyline3d::length(double fromParam, double toParam, double) const
{
    int n = mPoints.length();
    // Ordering and clamping make the result independent of the argument order. An empty or
    // single-point polyline clamps both to 0 and has length 0.
    double a = std::clamp(std::min(fromParam, toParam), 0.0, double(std::max(n - 1, 0)));
    double b = std::clamp(std::max(fromParam, toParam), 0.0, double(std::max(n - 1, 0)));
    if (!(b > a))
        return 0.0;
    double total = 0.0;
    TyGePoint3d previous = evalPoint(a);
    // Visits the vertices strictly between a and b: from 0.5 to 2.25 the sum runs over point 0.5,
    // vertex 1, vertex 2 and point 2.25.
    for (int i = int(std::floor(a)) + 1; i < b; ++i) {
        total += previous.distanceTo(mPoints[i]);
        previous = mPoints[i];
    }
    return total + previous.distanceTo(evalPoint(b));
}

TyGeBoundBlock3d TyGePolyline3d::orthoBoundBlock() const
{
    if (mPoints.isEmpty())
        return TyGeBoundBlock3d();
    TyGeBoundBlock3d box(mPoints.first(), mPoints.first());
    // A segment never leaves the box of its two ends, so the vertices alone give the exact bounds.
    for (const TyGePoint3d& p : mPoints)
        box.extend(p);
    return box;
}

TyGePolyline3d& TyGePolyline3d::setFitPoints(const TyGePoint3dArray& points)
{
    mPoints = points;
    return *this;
}
