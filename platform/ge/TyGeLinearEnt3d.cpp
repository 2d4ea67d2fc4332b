/*
 * Evaluates and measures straight curves in space: an endless line from a point and a direction,
 * and a segment from its two ends. Length, distance and position all rest on the same parameter,
 * which counts in direction lengths for the line and in fractions of the whole for the segment.
 * Distances first find the parameter of the nearest point and then go through evalPoint. Vectors
 * are used at the length they have, so zero lengths are handled separately before a division.
 */
#include "ge/TyGeLinearEnt3d.h"

#include "TyGePointMath.h"
#include "ge/TyGeMatrix3d.h"

#include <algorithm>
#include <cmath>

bool TyGeLinearEnt3d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kLinearEnt3d || TyGeCurve3d::isKindOf(kind);
}

TyGeLine3d::TyGeLine3d() : mDirection(TyGeVector3d::kXAxis) {}

TyGeLine3d::TyGeLine3d(const TyGePoint3d& point, const TyGeVector3d& direction)
    : mPoint(point), mDirection(direction)
{
}

bool TyGeLine3d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kLine3d || TyGeLinearEnt3d::isKindOf(kind);
}

TyGeEntity3d* TyGeLine3d::copy() const
{
    return new TyGeLine3d(*this);
}

TyGeEntity3d& TyGeLine3d::transformBy(const TyGeMatrix3d& m)
{
    TyGePointMath::movePoint(m, mPoint);
    // The direction keeps the length the transform gives it, and evalPoint and length both scale
    // with that.
    TyGePointMath::moveVector(m, mDirection);
    return *this;
}

void TyGeLine3d::getInterval(TyGeInterval& interval) const
{
    interval = TyGeInterval();
}

TyGePoint3d TyGeLine3d::evalPoint(double param) const
{
    return mPoint + mDirection * param;
}

bool TyGeLine3d::isClosed(const TyGeTol&) const
{
    return false;
}

double TyGeLine3d::length(double fromParam, double toParam, double) const
{
    // Direction (0, 3, 4) from param 1 to 3 gives 5 * 2 = 10. The absolute value makes the order
    // of the params irrelevant, and the tolerance is not needed for an exact result.
    return mDirection.length() * std::fabs(toParam - fromParam);
}

TyGeBoundBlock3d TyGeLine3d::orthoBoundBlock() const
{
    // The block spans the full range on each axis, even for a line parallel to one axis, whose
    // tight box would be thin.
    constexpr double kAll = TyGeInterval::kUnbounded;
    return TyGeBoundBlock3d(TyGePoint3d(-kAll, -kAll, -kAll), TyGePoint3d(kAll, kAll, kAll));
}

double TyGeLine3d::distanceTo(const TyGePoint3d& point) const
{
    double lengthSqrd = mDirection.lengthSqrd();
    // A zero direction reduces the line to its base point and would divide by zero below.
    if (lengthSqrd == 0.0)
        return point.distanceTo(mPoint);
    // Dividing by the squared length gives the foot of the perpendicular without normalising. For
    // base (0, 0, 0), direction (2, 0, 0) and point (3, 4, 0), t = 6 / 4 = 1.5, the foot is (3, 0,
    // 0) and the distance is 4.
    double t = (point - mPoint).dotProduct(mDirection) / lengthSqrd;
    return point.distanceTo(evalPoint(t));
}

TyGeLine3d& TyGeLine3d::set(const TyGePoint3d& point, const TyGeVector3d& direction)
{
    mPoint = point;
    mDirection = direction;
    return *this;
}

TyGeLineSeg3d::TyGeLineSeg3d() : mEnd(1.0, 0.0, 0.0) {}

TyGeLineSeg3d::TyGeLineSeg3d(const TyGePoint3d& start, const TyGePoint3d& end) : mStart(start), mEnd(end) {}

bool TyGeLineSeg3d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kLineSeg3d || TyGeLinearEnt3d::isKindOf(kind);
}

TyGeEntity3d* TyGeLineSeg3d::copy() const
{
    return new TyGeLineSeg3d(*this);
}

TyGeEntity3d& TyGeLineSeg3d::transformBy(const TyGeMatrix3d& m)
{
    TyGePointMath::movePoints(m, mStart, mEnd);
    return *this;
}

void TyGeLineSeg3d::getInterval(TyGeInterval& interval) const
{
    interval.set(0.0, 1.0);
}

TyGePoint3d TyGeLineSeg3d::evalPoint(double param) const
{
    return mStart + (mEnd - mStart) * param;
}

double TyGeLineSeg3d::length(double fromParam, double toParam, double) const
{
    // The params are not limited to 0 to 1, so a range reaching past an end also counts the
    // extension.
    return mStart.distanceTo(mEnd) * std::fabs(toParam - fromParam);
}

TyGeBoundBlock3d TyGeLineSeg3d::orthoBoundBlock() const
{
    return TyGeBoundBlock3d(mStart, mEnd);
}

double TyGeLineSeg3d::distanceTo(const TyGePoint3d& point) const
{
    TyGeVector3d d = mEnd - mStart;
    double lengthSqrd = d.lengthSqrd();
    // Clamping keeps the nearest point between the ends. For a segment from (0, 0, 0) to (2, 0, 0)
    // and point (5, 4, 0), 10 / 4 = 2.5 becomes 1, so the distance is measured to (2, 0, 0) and is
    // 5. A segment of zero length uses its start.
    double t = lengthSqrd == 0.0 ? 0.0 : std::clamp((point - mStart).dotProduct(d) / lengthSqrd, 0.0, 1.0);
    return point.distanceTo(evalPoint(t));
}

bool TyGeLineSeg3d::isOn(const TyGePoint3d& point, const TyGeTol& tol) const
{
    // Because distanceTo clamps, a point in line with the segment but beyond an end by more than
    // the tolerance is not on it.
    return distanceTo(point) <= tol.equalPoint();
}

TyGeLineSeg3d& TyGeLineSeg3d::set(const TyGePoint3d& start, const TyGePoint3d& end)
{
    mStart = start;
    mEnd = end;
    return *this;
}

TyGePoint3d TyGeLineSeg3d::midPoint() const
{
    return evalPoint(0.5);
}
