/*
 * An elliptical arc in the plane, held as a center, two axis directions, a radius along each and a
 * range of angles. The full constructor goes through set, so an arc built or reset with values has
 * its angles folded and its axes made unit length. A transform rewrites center, axes and radii in
 * place and leaves the angles as they are.
 */
#include "ge/TyGeEllipArc2d.h"

#include "TyGeArcMath.h"
#include "ge/TyGeMatrix2d.h"

#include <cmath>

TyGeEllipArc2d::TyGeEllipArc2d()
    : mMajorAxis(TyGeVector2d::kXAxis), mMinorAxis(TyGeVector2d::kYAxis), mEndAngle(TyGeArcMath::kTwoPi)
{
}

TyGeEllipArc2d::TyGeEllipArc2d(const TyGePoint2d& center, const TyGeVector2d& majorAxis,
                               const TyGeVector2d& minorAxis, double majorRadius, double minorRadius,
                               double startAngle, double endAngle)
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

bool TyGeEllipArc2d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kEllipArc2d || TyGeCurve2d::isKindOf(kind);
}

TyGeEntity2d* TyGeEllipArc2d::copy() const
{
    return new TyGeEllipArc2d(*this);
}

TyGeEntity2d& TyGeEllipArc2d::transformBy(const TyGeMatrix2d& m)
{
    // The matrix acts on axis times radius, so one result gives both new values: its length is the
    // radius, its direction the axis. Axis (1, 0) with radius 2, scaled by 3, becomes (6, 0):
    // radius 6, axis (1, 0).
    TyGeVector2d major = mMajorAxis * mMajorRadius;
    TyGeVector2d minor = mMinorAxis * mMinorRadius;
    major.transformBy(m);
    minor.transformBy(m);
    mCenter.transformBy(m);
    mMajorRadius = major.length();
    mMinorRadius = minor.length();
    mMajorAxis = major.normal();
    mMinorAxis = minor.normal();
    return *this;
}

void TyGeEllipArc2d::getInterval(TyGeInterval& interval) const
{
    interval.set(mStartAngle, mEndAngle);
}

TyGePoint2d TyGeEllipArc2d::evalPoint(double param) const
{
    return mCenter + mMajorAxis * (mMajorRadius * std::cos(param)) + mMinorAxis * (mMinorRadius * std::sin(param));
}

TyGeEllipArc2d& TyGeEllipArc2d::set(const TyGePoint2d& center, const TyGeVector2d& majorAxis,
                                    const TyGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                    double startAngle, double endAngle)
{
    // Folded before they are stored below, so the members hold the folded range.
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
