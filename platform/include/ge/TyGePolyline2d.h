#pragma once
// A polyline in the plane through its fit points; parameter i is fit point i, straight in
// between, so the interval runs from 0 to numFitPoints - 1.
#include "TyHostExport.h"
#include "ge/TyGeCurve2d.h"

class TYHOST_EXPORT TyGePolyline2d : public TyGeCurve2d {
public:
    TyGePolyline2d() = default;   // no points: every point the origin, interval [0, 0]
    explicit TyGePolyline2d(const TyGePoint2dArray& points);

    TyGe::EntityId type() const override { return TyGe::kPolyline2d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity2d* copy() const override;
    TyGeEntity2d& transformBy(const TyGeMatrix2d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint2d evalPoint(double param) const override;

    int numFitPoints() const { return mPoints.length(); }
    const TyGePoint2d& fitPointAt(int index) const { return mPoints[index]; }
    const TyGePoint2dArray& fitPoints() const { return mPoints; }
    TyGePolyline2d& setFitPoints(const TyGePoint2dArray& points);

private:
    TyGePoint2dArray mPoints;
};
