/*
 * Models a 3D circular arc as a centre, a radius, an angle range and two perpendicular unit
 * vectors, the normal and the in-plane reference. The second in-plane axis is not stored:
 * evalPoint, isOn and transformBy rebuild it as normal x reference, so angles grow from the
 * reference towards it. The constructors with arguments go through set, which makes the vectors
 * perpendicular and passes the angles to setAngles.
 */
#include "ge/TyGeCircArc3d.h"

#include "TyGeArcMath.h"
#include "TyGePointMath.h"
#include "ge/TyGeMatrix3d.h"

#include <cmath>

TyGeCircArc3d::TyGeCircArc3d()
    : mNormal(TyGeVector3d::kZAxis), mRefVec(TyGeVector3d::kXAxis), mEndAngle(TyGeArcMath::kTwoPi)
{
}

TyGeCircArc3d::TyGeCircArc3d(const TyGePoint3d& center, const TyGeVector3d& normal, double radius)
{
    set(center, normal, radius);
}

TyGeCircArc3d::TyGeCircArc3d(const TyGePoint3d& center, const TyGeVector3d& normal, const TyGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
{
    set(center, normal, refVec, radius, startAngle, endAngle);
}

bool TyGeCircArc3d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kCircArc3d || TyGeCurve3d::isKindOf(kind);
}

TyGeEntity3d* TyGeCircArc3d::copy() const
{
    return new TyGeCircArc3d(*this);
}

TyGeEntity3d& TyGeCircArc3d::transformBy(const TyGeMatrix3d& m)
{
    // The images of the two in-plane axes keep the angle parameter: a mirror turns the normal
    // over instead of reversing the arc.
    TyGeVector3d ref = mRefVec;
    // Built while mNormal and mRefVec still hold the old frame; the new normal comes from the
    // images of both axes.
    TyGeVector3d side = mNormal.crossProduct(mRefVec);
    TyGePointMath::moveVectors(m, ref, side);
    TyGePointMath::movePoint(m, mCenter);
    const double refLength = ref.length();
    // The stretch of the unit reference vector is the scale factor: an image of length 3 triples
    // the radius.
    mRadius *= refLength;
    mRefVec = TyGeArcMath::unitOfLength(ref, refLength);
    const TyGeVector3d normal = ref.crossProduct(side);
    mNormal = TyGeArcMath::unitOfLength(normal, normal.length());
    return *this;
}

void TyGeCircArc3d::getInterval(TyGeInterval& interval) const
{
    interval.set(mStartAngle, mEndAngle);
}

TyGePoint3d TyGeCircArc3d::evalPoint(double param) const
{
    TyGeVector3d side = mNormal.crossProduct(mRefVec);
    return mCenter + (mRefVec * std::cos(param) + side * std::sin(param)) * mRadius;
}

bool TyGeCircArc3d::isOn(const TyGePoint3d& point, const TyGeTol& tol) const
{
    const TyGeVector3d offset = point - mCenter;
    // Two checks place the point on the full circle, first its height above the plane and then its
    // distance from the centre; only after that does the angle matter.
    if (std::fabs(offset.dotProduct(mNormal)) > tol.equalPoint())
        return false;
    if (std::fabs(offset.length() - mRadius) > tol.equalPoint())
        return false;
    if (mEndAngle - mStartAngle >= 2.0 * M_PI)
        return true;
    const TyGeVector3d side = mNormal.crossProduct(mRefVec);
    // atan2 answers within -pi to pi, so whole turns are added until the angle falls in the turn
    // that begins at mStartAngle. For an arc from 1.5 pi to 2.5 pi, a point at angle 0 becomes 2
    // pi and lies on the arc.
    double angle = std::atan2(offset.dotProduct(side), offset.dotProduct(mRefVec));
    while (angle < mStartAngle)
        angle += 2.0 * M_PI;
    while (angle > mStartAngle + 2.0 * M_PI)
        angle -= 2.0 * M_PI;
    // Near an end the distance to the end point decides, so that the tolerance is one of length.
    return angle <= mEndAngle || point.distanceTo(evalPoint(mStartAngle)) <= tol.equalPoint() ||
           point.distanceTo(evalPoint(mEndAngle)) <= tol.equalPoint();
}

double TyGeCircArc3d::length(double fromParam, double toParam, double) const
{
    // Exact, so the tolerance argument goes unused; the order of the parameters does not matter.
    // Radius 2 from 0 to pi/2 gives pi.
    return mRadius * std::fabs(toParam - fromParam);
}

TyGeBoundBlock3d TyGeCircArc3d::orthoBoundBlock() const
{
    TyGeVector3d u;
    TyGeVector3d v;
    TyGeArcMath::circleAxes(mNormal, mRefVec, mRadius, u, v);
    return TyGeArcMath::trigArcBox(mCenter, u, v, mStartAngle, mEndAngle);
}

TyGeCircArc3d& TyGeCircArc3d::set(const TyGePoint3d& center, const TyGeVector3d& normal, double radius)
{
    // With no reference given, a perpendicular of the normal marks angle 0, and the range is a
    // full turn.
    return set(center, normal, normal.perpVector(), radius, 0.0, TyGeArcMath::kTwoPi);
}

TyGeCircArc3d& TyGeCircArc3d::set(const TyGePoint3d& center, const TyGeVector3d& normal, const TyGeVector3d& refVec,
                                  double radius, double startAngle, double endAngle)
{
    mCenter = center;
    mNormal = TyGeArcMath::unit(normal);
    // Removes the part of refVec along the normal, which must already be a unit vector here.
    // Normal (0, 0, 1) with refVec (3, 0, 4) leaves (3, 0, 0), stored as (1, 0, 0).
    TyGeVector3d inPlane = refVec - mNormal * refVec.dotProduct(mNormal);
    // Nothing is left when refVec is zero or parallel to the normal; a perpendicular of the normal
    // then serves.
    mRefVec = inPlane.isZeroLength() ? mNormal.perpVector().normal() : TyGeArcMath::unit(inPlane);
    mRadius = radius;
    return setAngles(startAngle, endAngle);
}

TyGeCircArc3d& TyGeCircArc3d::setAngles(double startAngle, double endAngle)
{
    TyGeArcMath::foldAngles(startAngle, endAngle);
    mStartAngle = startAngle;
    mEndAngle = endAngle;
    return *this;
}
