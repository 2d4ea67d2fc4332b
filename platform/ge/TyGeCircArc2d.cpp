/*
 * Models a 2D circular arc whose parameter is the angle from a unit reference vector, counted
 * counterclockwise or, with the flag set, clockwise. evalPoint applies the radius itself, so set
 * and transformBy both normalise the reference vector before storing it.
 */
#include "ge/TyGeCircArc2d.h"

#include "TyGeArcMath.h"
#include "ge/TyGeMatrix2d.h"

#include <cmath>

TyGeCircArc2d::TyGeCircArc2d() : mEndAngle(TyGeArcMath::kTwoPi), mRefVec(TyGeVector2d::kXAxis) {}

TyGeCircArc2d::TyGeCircArc2d(const TyGePoint2d& center, double radius, double startAngle, double endAngle,
                             const TyGeVector2d& refVec, bool isClockWise)
{
    set(center, radius, startAngle, endAngle, refVec, isClockWise);
}

bool TyGeCircArc2d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kCircArc2d || TyGeCurve2d::isKindOf(kind);
}

TyGeEntity2d* TyGeCircArc2d::copy() const
{
    return new TyGeCircArc2d(*this);
}

TyGeEntity2d& TyGeCircArc2d::transformBy(const TyGeMatrix2d& m)
{
    TyGeVector2d ref = mRefVec;
    // The second axis is moved along with the first because its image shows a mirror: flipping y
    // takes (0, 1) to (0, -1), the cross product with (1, 0) becomes -1, and the arc turns
    // clockwise.
    TyGeVector2d side = mClockWise ? -mRefVec.perpVector() : mRefVec.perpVector();
    ref.transformBy(m);
    side.transformBy(m);
    mCenter.transformBy(m);
    mRadius *= ref.length();
    mRefVec = ref.normal();
    mClockWise = ref.crossProduct(side) < 0.0;
    return *this;
}

void TyGeCircArc2d::getInterval(TyGeInterval& interval) const
{
    interval.set(mStartAngle, mEndAngle);
}

TyGePoint2d TyGeCircArc2d::evalPoint(double param) const
{
    TyGeVector2d side = mClockWise ? -mRefVec.perpVector() : mRefVec.perpVector();
    return mCenter + (mRefVec * std::cos(param) + side * std::sin(param)) * mRadius;
}

TyGeCircArc2d& TyGeCircArc2d::set(const TyGePoint2d& center, double radius, double startAngle, double endAngle,
                                  const TyGeVector2d& refVec, bool isClockWise)
{
    TyGeArcMath::foldAngles(startAngle, endAngle);
    mCenter = center;
    mRadius = radius;
    mStartAngle = startAngle;
    mEndAngle = endAngle;
    // A zero vector has no direction to normalise, so the X axis replaces it.
    mRefVec = refVec.isZeroLength() ? TyGeVector2d::kXAxis : refVec.normal();
    mClockWise = isClockWise;
    return *this;
}
