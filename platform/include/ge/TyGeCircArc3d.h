#pragma once
// A circular arc in space: centre, plane normal, reference direction of angle 0, radius and the
// start and end angles. The parameter is the angle, counterclockwise about the normal from the
// reference direction: the point of angle t is centre + radius * (cos t * ref + sin t * (normal x ref)).
#include "TyHostExport.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyGeCircArc3d : public TyGeCurve3d {
public:
    TyGeCircArc3d();   // the unit circle about the origin in the xy plane
    // A full circle; its reference direction is the normal's perpVector.
    TyGeCircArc3d(const TyGePoint3d& center, const TyGeVector3d& normal, double radius);
    TyGeCircArc3d(const TyGePoint3d& center, const TyGeVector3d& normal, const TyGeVector3d& refVec,
                  double radius, double startAngle, double endAngle);

    TyGe::EntityId type() const override { return TyGe::kCircArc3d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity3d* copy() const override;
    // Exact for rigid motions, mirrors and uniform scalings; the radius follows the scaling of
    // the reference direction.
    TyGeEntity3d& transformBy(const TyGeMatrix3d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint3d evalPoint(double param) const override;
    double length(double fromParam, double toParam, double tolerance = 1e-12) const override;
    TyGeBoundBlock3d orthoBoundBlock() const override;
    // On the circle's plane, at the radius from the centre, and within the angles.
    bool isOn(const TyGePoint3d& point, const TyGeTol& tol = TyGeContext::gTol) const override;

    // The normal and the reference direction are kept of unit length, the reference direction
    // made perpendicular to the normal.
    TyGeCircArc3d& set(const TyGePoint3d& center, const TyGeVector3d& normal, double radius);
    TyGeCircArc3d& set(const TyGePoint3d& center, const TyGeVector3d& normal, const TyGeVector3d& refVec,
                       double radius, double startAngle, double endAngle);
    TyGeCircArc3d& setAngles(double startAngle, double endAngle);

    const TyGePoint3d& center() const { return mCenter; }
    const TyGeVector3d& normal() const { return mNormal; }
    const TyGeVector3d& refVec() const { return mRefVec; }
    double radius() const { return mRadius; }
    double startAng() const { return mStartAngle; }
    double endAng() const { return mEndAngle; }
    TyGePoint3d startPoint() const { return evalPoint(mStartAngle); }
    TyGePoint3d endPoint() const { return evalPoint(mEndAngle); }

private:
    TyGePoint3d mCenter;
    TyGeVector3d mNormal;
    TyGeVector3d mRefVec;
    double mRadius = 1.0;
    double mStartAngle = 0.0;
    double mEndAngle = 0.0;
};
