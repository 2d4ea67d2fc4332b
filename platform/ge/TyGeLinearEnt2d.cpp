/*
 * Evaluates straight curves in the plane as a start plus a multiple of a vector. The line keeps a
 * point and a direction of any length; the segment keeps its two ends, so its parameter runs from
 * 0 to 1. Each isKindOf tests its own kind and then asks its base class. Transforms change the
 * object in place, so take a copy first to keep the original.
 */
#include "ge/TyGeLinearEnt2d.h"

#include "ge/TyGeMatrix2d.h"

bool TyGeLinearEnt2d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kLinearEnt2d || TyGeCurve2d::isKindOf(kind);
}

TyGeLine2d::TyGeLine2d() : mDirection(TyGeVector2d::kXAxis) {}

TyGeLine2d::TyGeLine2d(const TyGePoint2d& point, const TyGeVector2d& direction)
    : mPoint(point), mDirection(direction)
{
}

bool TyGeLine2d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kLine2d || TyGeLinearEnt2d::isKindOf(kind);
}

TyGeEntity2d* TyGeLine2d::copy() const
{
    // Comes from new as a raw pointer, so whoever receives it has to delete it.
    return new TyGeLine2d(*this);
}

TyGeEntity2d& TyGeLine2d::transformBy(const TyGeMatrix2d& m)
{
    mPoint.transformBy(m);
    // The direction is not normalised again afterwards, so a scaling also changes the distance
    // covered per unit of parameter.
    mDirection.transformBy(m);
    return *this;
}

void TyGeLine2d::getInterval(TyGeInterval& interval) const
{
    interval = TyGeInterval();
}

TyGePoint2d TyGeLine2d::evalPoint(double param) const
{
    // With point (1, 2) and direction (3, 0), param 2 gives (7, 2). The parameter equals a
    // distance only when the direction has unit length.
    return mPoint + mDirection * param;
}

bool TyGeLine2d::isClosed(const TyGeTol&) const
{
    return false;
}

TyGeLine2d& TyGeLine2d::set(const TyGePoint2d& point, const TyGeVector2d& direction)
{
    mPoint = point;
    mDirection = direction;
    return *this;
}

TyGeLineSeg2d::TyGeLineSeg2d() : mEnd(1.0, 0.0) {}

TyGeLineSeg2d::TyGeLineSeg2d(const TyGePoint2d& start, const TyGePoint2d& end) : mStart(start), mEnd(end) {}

bool TyGeLineSeg2d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kLineSeg2d || TyGeLinearEnt2d::isKindOf(kind);
}

TyGeEntity2d* TyGeLineSeg2d::copy() const
{
    return new TyGeLineSeg2d(*this);
}

TyGeEntity2d& TyGeLineSeg2d::transformBy(const TyGeMatrix2d& m)
{
    mStart.transformBy(m);
    mEnd.transformBy(m);
    return *this;
}

void TyGeLineSeg2d::getInterval(TyGeInterval& interval) const
{
    interval.set(0.0, 1.0);
}

TyGePoint2d TyGeLineSeg2d::evalPoint(double param) const
{
    // Params outside 0 to 1 are not clamped: 1.5 gives a point half a length past the end.
    return mStart + (mEnd - mStart) * param;
}

TyGeLineSeg2d& TyGeLineSeg2d::set(const TyGePoint2d& start, const TyGePoint2d& end)
{
    mStart = start;
    mEnd = end;
    return *this;
}
