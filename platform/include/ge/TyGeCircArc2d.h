#pragma once
// A circular arc in the plane: centre, radius, reference direction of angle 0, start and end
// angles and its sense. The point of angle t is centre + radius * (cos t * ref + sin t * side),
// where side is ref turned a quarter counterclockwise, or clockwise for a clockwise arc.
#include "TyHostExport.h"
#include "ge/TyGeCurve2d.h"
#include "ge/TyGeVector2d.h"

class TYHOST_EXPORT TyGeCircArc2d : public TyGeCurve2d {
public:
    TyGeCircArc2d();   // the unit circle about the origin, counterclockwise
    TyGeCircArc2d(const TyGePoint2d& center, double radius, double startAngle, double endAngle,
                  const TyGeVector2d& refVec = TyGeVector2d::kXAxis, bool isClockWise = false);

    TyGe::EntityId type() const override { return TyGe::kCircArc2d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity2d* copy() const override;
    // Exact for rigid motions, mirrors (which flip the sense) and uniform scalings.
    TyGeEntity2d& transformBy(const TyGeMatrix2d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint2d evalPoint(double param) const override;

    // The reference direction is kept of unit length.
    TyGeCircArc2d& set(const TyGePoint2d& center, double radius, double startAngle, double endAngle,
                       const TyGeVector2d& refVec = TyGeVector2d::kXAxis, bool isClockWise = false);

    const TyGePoint2d& center() const { return mCenter; }
    double radius() const { return mRadius; }
    double startAng() const { return mStartAngle; }
    double endAng() const { return mEndAngle; }
    const TyGeVector2d& refVec() const { return mRefVec; }
    bool isClockWise() const { return mClockWise; }

private:
    TyGePoint2d mCenter;
    double mRadius = 1.0;
    double mStartAngle = 0.0;
    double mEndAngle = 0.0;
    TyGeVector2d mRefVec;
    bool mClockWise = false;
};
