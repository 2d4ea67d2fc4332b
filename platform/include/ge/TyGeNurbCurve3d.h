#pragma once
// A NURBS curve in space: degree, knots, control points and, for a rational curve, one positive
// weight per control point. Its interval runs from knot[degree] to knot[numControlPoints]; it is
// evaluated by de Boor's algorithm on homogeneous points.
#include "TyHostExport.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeKnotVector.h"

class TYHOST_EXPORT TyGeNurbCurve3d : public TyGeCurve3d {
public:
    // The library's bound on the degree: deeper recursion buys nothing a drawing can show.
    static constexpr int kMaxDegree = 25;

    TyGeNurbCurve3d() = default;   // an empty curve: no control points, every point the origin
    // An empty `weights` gives a polynomial (non-rational) curve. Data that does not make a
    // curve (see set) gives the empty curve.
    TyGeNurbCurve3d(int degree, const TyGeKnotVector& knots, const TyGePoint3dArray& controlPoints,
                    const TyGeDoubleArray& weights = TyGeDoubleArray(), bool isPeriodic = false);

    TyGe::EntityId type() const override { return TyGe::kNurbCurve3d; }
    bool isKindOf(TyGe::EntityId kind) const override;
    TyGeEntity3d* copy() const override;
    TyGeEntity3d& transformBy(const TyGeMatrix3d& m) override;

    void getInterval(TyGeInterval& interval) const override;
    TyGePoint3d evalPoint(double param) const override;
    // The box of the curve, its extremes found by search between tessellation points.
    TyGeBoundBlock3d orthoBoundBlock() const override;

    // Replaces the definition when it makes a curve: degree 1 to kMaxDegree, at least degree + 1
    // control points, numControlPoints + degree + 1 non-decreasing finite knots spanning a
    // non-empty interval, and either no weights or one positive finite weight per control point.
    // Otherwise answers false and keeps the curve as it was.
    bool set(int degree, const TyGeKnotVector& knots, const TyGePoint3dArray& controlPoints,
             const TyGeDoubleArray& weights = TyGeDoubleArray(), bool isPeriodic = false);
    void getDefinitionData(int& degree, bool& rational, bool& periodic, TyGeKnotVector& knots,
                           TyGePoint3dArray& controlPoints, TyGeDoubleArray& weights) const;

    int degree() const { return mDegree; }
    int order() const { return mDegree + 1; }
    bool isRational() const { return !mWeights.isEmpty(); }
    bool isPeriodic() const { return mPeriodic; }
    const TyGeKnotVector& knots() const { return mKnots; }
    // Every control point within the point tolerance of the first: the curve, inside the hull
    // of its control points, is then a point.
    bool isDegenerate(const TyGeTol& tol = TyGeContext::gTol) const override;
    int numControlPoints() const { return mControlPoints.length(); }
    const TyGePoint3d& controlPointAt(int index) const { return mControlPoints[index]; }
    // 1.0 for every control point of a polynomial curve.
    double weightAt(int index) const { return mWeights.isEmpty() ? 1.0 : mWeights[index]; }

    // The curve as a polyline: each non-empty knot span is cut into precision * degree equal
    // parameter steps, fewer when the whole would pass `maxPoints` points (at least one step
    // per span while the limit allows). Answers false, and no points, for an empty curve.
    bool toPolyline(TyGePoint3dArray& points, int precision = 5, int maxPoints = 10000) const;

private:
    // The parameters of toPolyline's points.
    void sampleParams(TyGeDoubleArray& params, int precision, int maxPoints) const;

    int mDegree = 0;
    bool mPeriodic = false;
    TyGeKnotVector mKnots;
    TyGePoint3dArray mControlPoints;
    TyGeDoubleArray mWeights;
};
