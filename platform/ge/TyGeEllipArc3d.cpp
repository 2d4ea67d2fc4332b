/*
 * The elliptical arc in space, built like the one in the plane: center, two axis directions, two
 * radii and a range of angles, with the full constructor going through set. The points it
 * evaluates and the box it reports rest on the same form, center + u cos t + v sin t, where u and
 * v are the axes times their radii.
 */
#include "ge/TyGeEllipArc3d.h"

#include "TyGeArcMath.h"
#include "ge/TyGeMatrix3d.h"

#include <cmath>

TyGeEllipArc3d::TyGeEllipArc3d()
    : mMajorAxis(TyGeVector3d::kXAxis), mMinorAxis(TyGeVector3d::kYAxis), mEndAngle(TyGeArcMath::kTwoPi)
{
}

TyGeEllipArc3d::TyGeEllipArc3d(const TyGePoint3d& center, const TyGeVector3d& majorAxis,
                               const TyGeVector3d& minorAxis, double majorRadius, double minorRadius,
                               double startAngle, double endAngle)
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

bool TyGeEllipArc3d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kEllipArc3d || TyGeCurve3d::isKindOf(kind);
}

TyGeEntity3d* TyGeEllipArc3d::copy() const
{
    return new TyGeEllipArc3d(*this);
}

TyGeEntity3d& TyGeEllipArc3d::transformBy(const TyGeMatrix3d& m)
{
    // The angles need no change: they are parameters of the ellipse, and the new semi-axes carry
    // the whole effect of the matrix.
    TyGeVector3d major = mMajorAxis * mMajorRadius;
    TyGeVector3d minor = mMinorAxis * mMinorRadius;
    major.transformBy(m);
    minor.transformBy(m);
    mCenter.transformBy(m);
    mMajorRadius = major.length();
    mMinorRadius = minor.length();
    mMajorAxis = major.normal();
    mMinorAxis = minor.normal();
    return *this;
}

void TyGeEllipArc3d::getInterval(TyGeInterval& interval) const
{
    interval.set(mStartAngle, mEndAngle);
}

TyGePoint3d TyGeEllipArc3d::evalPoint(double param) const
{
    // The parameter is no polar angle unless the radii are equal: radii 2 and 1 at pi/4 give about
    // (1.41, 0.71) along the axes, which lies at 26.6 degrees.
    return mCenter + mMajorAxis * (mMajorRadius * std::cos(param)) + mMinorAxis * (mMinorRadius * std::sin(param));
}

TyGeBoundBlock3d TyGeEllipArc3d::orthoBoundBlock() const
{
    return TyGeArcMath::trigArcBox(mCenter, mMajorAxis * mMajorRadius, mMinorAxis * mMinorRadius, mStartAngle,
                                   mEndAngle);
}

TyGeEllipArc3d& TyGeEllipArc3d::set(const TyGePoint3d& center, const TyGeVector3d& majorAxis,
                                    const TyGeVector3d& minorAxis, double majorRadius, double minorRadius,
                                    double startAngle, double endAngle)
{
    TyGeArcMath::foldAngles(startAngle, endAngle);
    mCenter = center;
    mMajorAxis = majorAxis.normal();
    mMinorAxis = minorAxis.normal();
    mMajorRadius = majorRadius;
    mMinorRadius = minorRadius;
    mStartAngle = startAngle;
    mEndAngle = endAngle;
    return *this;
}
