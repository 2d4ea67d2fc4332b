#pragma once
// An elliptical arc in space: centre, major and minor axis directions (unit, perpendicular),
// their radii and the start and end angles. The point of angle t is
// centre + majorRadius * cos t * majorAxis + minorRadius * sin t * minorAxis.
#include "TyHostExport.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyGeEllipArc3d : public TyGeCurve3d {
public:
    TyGeEllipArc3d();   // the unit circle about the origin in the xy plane
    TyGeEllipArc3d(const TyGePoint3d& center, const TyGeVector3d& majorAxis, const TyGeVector3d& minorAxis,
                   double majorRadius, double minorRadius, double startAngle, double endAngle);

    TyGe::EntityId type() const override { return TyGe::kEllipArc3d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity3d* copy() const override;
    // Exact for transformations that keep the axes perpendicular (rigid motions, mirrors,
    // uniform scalings); the radii follow the scaling of each axis.
    TyGeEntity3d& transformBy(const TyGeMatrix3d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint3d evalPoint(double param) const override;
    TyGeBoundBlock3d orthoBoundBlock() const override;

    // The axes are kept of unit length.
    TyGeEllipArc3d& set(const TyGePoint3d& center, const TyGeVector3d& majorAxis, const TyGeVector3d& minorAxis,
                        double majorRadius, double minorRadius, double startAngle, double endAngle);

    const TyGePoint3d& center() const { return mCenter; }
    const TyGeVector3d& majorAxis() const { return mMajorAxis; }
    const TyGeVector3d& minorAxis() const { return mMinorAxis; }
    TyGeVector3d normal() const { return mMajorAxis.crossProduct(mMinorAxis); }
    double majorRadius() const { return mMajorRadius; }
    double minorRadius() const { return mMinorRadius; }
    double startAng() const { return mStartAngle; }
    double endAng() const { return mEndAngle; }
    TyGePoint3d startPoint() const { return evalPoint(mStartAngle); }
    TyGePoint3d endPoint() const { return evalPoint(mEndAngle); }

private:
    TyGePoint3d mCenter;
    TyGeVector3d mMajorAxis;
    TyGeVector3d mMinorAxis;
    double mMajorRadius = 1.0;
    double mMinorRadius = 1.0;
    double mStartAngle = 0.0;
    double mEndAngle = 0.0;
};
