/*
 * Evaluates a planar polyline whose parameter i is vertex i, with straight interpolation between
 * neighbours. Parameters outside 0 to n - 1 give the nearest end point, and an empty polyline
 * gives the origin.
 */
#include "ge/TyGePolyline2d.h"

#include "ge/TyGeMatrix2d.h"

#include <algorithm>

TyGePolyline2d::TyGePolyline2d(const TyGePoint2dArray& points) : mPoints(points) {}

bool TyGePolyline2d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kPolyline2d || TyGeCurve2d::isKindOf(kind);
}

TyGeEntity2d* TyGePolyline2d::copy() const
{
    return new TyGePolyline2d(*this);
}

TyGeEntity2d& TyGePolyline2d::transformBy(const TyGeMatrix2d& m)
{
    for (TyGePoint2d& p : mPoints)
        p.transformBy(m);
    return *this;
}

void TyGePolyline2d::getInterval(TyGeInterval& interval) const
{
    interval.set(0.0, std::max(mPoints.length() - 1, 0));
}

TyGePoint2d TyGePolyline2d::evalPoint(double param) const
{
    int n = mPoints.length();
    if (n == 0)
        return TyGePoint2d::kOrigin;
    // Written as a negation so that NaN also ends here and never reaches the conversion to int.
    if (!(param > 0.0))
        return mPoints.first();
    if (param >= n - 1)
        return mPoints.last();
    // Parameter 2.25 gives vertex 2 plus a quarter of the way to vertex 3.
    int i = int(param);
    return mPoints[i] + (mPoints[i + 1] - mPoints[i]) * (param - i);
}

TyGePolyline2d& TyGePolyline2d::setFitPoints(const TyGePoint2dArray& points)
{
    mPoints = points;
    return *this;
}
