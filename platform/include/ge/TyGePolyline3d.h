#pragma once
// A polyline in space through its fit points; parameter i is fit point i, straight in between,
// so the interval runs from 0 to numFitPoints - 1.
#include "TyHostExport.h"
#include "ge/TyGeCurve3d.h"

class TYHOST_EXPORT TyGePolyline3d : public TyGeCurve3d {
public:
    TyGePolyline3d() = default;   // no points: every point the origin, interval [0, 0]
    explicit TyGePolyline3d(const TyGePoint3dArray& points);

    TyGe::EntityId type() const override { return TyGe::kPolyline3d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity3d* copy() const override;
    TyGeEntity3d& transformBy(const TyGeMatrix3d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint3d evalPoint(double param) const override;
    double length(double fromParam, double toParam, double tolerance = 1e-12) const override;
    TyGeBoundBlock3d orthoBoundBlock() const override;

    int numFitPoints() const { return mPoints.length(); }
    const TyGePoint3d& fitPointAt(int index) const { return mPoints[index]; }
    const TyGePoint3dArray& fitPoints() const { return mPoints; }
    TyGePolyline3d& setFitPoints(const TyGePoint3dArray& points);

private:
    TyGePoint3dArray mPoints;
};
