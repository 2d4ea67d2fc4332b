#pragma once
// An elliptical arc in the plane: centre, major and minor axis directions (unit), their radii
// and the start and end angles. The point of angle t is
// centre + majorRadius * cos t * majorAxis + minorRadius * sin t * minorAxis; the minor axis
// turned clockwise from the major axis makes a clockwise arc.
#include "TyHostExport.h"
#include "ge/TyGeCurve2d.h"
#include "ge/TyGeVector2d.h"

class TYHOST_EXPORT TyGeEllipArc2d : public TyGeCurve2d {
public:
    TyGeEllipArc2d();   // the unit circle about the origin, counterclockwise
    TyGeEllipArc2d(const TyGePoint2d& center, const TyGeVector2d& majorAxis, const TyGeVector2d& minorAxis,
                   double majorRadius, double minorRadius, double startAngle, double endAngle);

    TyGe::EntityId type() const override { return TyGe::kEllipArc2d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity2d* copy() const override;
    TyGeEntity2d& transformBy(const TyGeMatrix2d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint2d evalPoint(double param) const override;

    // The axes are kept of unit length.
    TyGeEllipArc2d& set(const TyGePoint2d& center, const TyGeVector2d& majorAxis, const TyGeVector2d& minorAxis,
                        double majorRadius, double minorRadius, double startAngle, double endAngle);

    const TyGePoint2d& center() const { return mCenter; }
    const TyGeVector2d& majorAxis() const { return mMajorAxis; }
    const TyGeVector2d& minorAxis() const { return mMinorAxis; }
    double majorRadius() const { return mMajorRadius; }
    double minorRadius() const { return mMinorRadius; }
    double startAng() const { return mStartAngle; }
    double endAng() const { return mEndAngle; }
    bool isClockWise() const { return mMajorAxis.crossProduct(mMinorAxis) < 0.0; }

private:
    TyGePoint2d mCenter;
    TyGeVector2d mMajorAxis;
    TyGeVector2d mMinorAxis;
    double mMajorRadius = 1.0;
    double mMinorRadius = 1.0;
    double mStartAngle = 0.0;
    double mEndAngle = 0.0;
};
