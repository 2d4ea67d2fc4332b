/*
 * Derives the end points and closedness of a 2D curve from getInterval and evalPoint alone. An end
 * exists only where the interval is bounded; otherwise the output point is left untouched and the
 * curve does not count as closed.
 */
#include "ge/TyGeCurve2d.h"

TyGeCurve2d::~TyGeCurve2d() = default;

bool TyGeCurve2d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kCurve2d || TyGeEntity2d::isKindOf(kind);
}

bool TyGeCurve2d::hasStartPoint(TyGePoint2d& point) const
{
    TyGeInterval interval;
    getInterval(interval);
    if (!interval.isBoundedBelow())
        return false;
    point = evalPoint(interval.lowerBound());
    return true;
}

bool TyGeCurve2d::hasEndPoint(TyGePoint2d& point) const
{
    TyGeInterval interval;
    getInterval(interval);
    if (!interval.isBoundedAbove())
        return false;
    point = evalPoint(interval.upperBound());
    return true;
}

bool TyGeCurve2d::isClosed(const TyGeTol& tol) const
{
    TyGePoint2d start;
    TyGePoint2d end;
    return hasStartPoint(start) && hasEndPoint(end) && start.isEqualTo(end, tol);
}
