#pragma once
// A NURBS curve in the plane: degree, knots, control points and, for a rational curve, one
// positive weight per control point; defined and evaluated as TyGeNurbCurve3d.
#include "TyHostExport.h"
#include "ge/TyGeCurve2d.h"
#include "ge/TyGeKnotVector.h"

class TYHOST_EXPORT TyGeNurbCurve2d : public TyGeCurve2d {
public:
    static constexpr int kMaxDegree = 25;

    TyGeNurbCurve2d() = default;   // an empty curve: no control points, every point the origin
    TyGeNurbCurve2d(int degree, const TyGeKnotVector& knots, const TyGePoint2dArray& controlPoints,
                    const TyGeDoubleArray& weights = TyGeDoubleArray(), bool isPeriodic = false);

    TyGe::EntityId type() const override { return TyGe::kNurbCurve2d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity2d* copy() const override;
    TyGeEntity2d& transformBy(const TyGeMatrix2d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint2d evalPoint(double param) const override;

    // The rules of TyGeNurbCurve3d::set.
    bool set(int degree, const TyGeKnotVector& knots, const TyGePoint2dArray& controlPoints,
             const TyGeDoubleArray& weights = TyGeDoubleArray(), bool isPeriodic = false);

    int degree() const { return mDegree; }
    bool isRational() const { return !mWeights.isEmpty(); }
    bool isPeriodic() const { return mPeriodic; }
    const TyGeKnotVector& knots() const { return mKnots; }
    int numControlPoints() const { return mControlPoints.length(); }
    const TyGePoint2d& controlPointAt(int index) const { return mControlPoints[index]; }
    double weightAt(int index) const { return mWeights.isEmpty() ? 1.0 : mWeights[index]; }

private:
    int mDegree = 0;
    bool mPeriodic = false;
    TyGeKnotVector mKnots;
    TyGePoint2dArray mControlPoints;
    TyGeDoubleArray mWeights;
};
