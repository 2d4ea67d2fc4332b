#pragma once
// The knot sequence of a NURBS curve: non-decreasing parameters, with the tolerance within
// which two knots count as one.
#include "TyHostExport.h"
#include "pal/TyArray.h"

class TYHOST_EXPORT TyGeKnotVector {
public:
    static constexpr double kDefaultTolerance = 1e-9;

    TyGeKnotVector() = default;
    TyGeKnotVector(int size, const double* knots, double tolerance = kDefaultTolerance);
    explicit TyGeKnotVector(const TyArray<double>& knots, double tolerance = kDefaultTolerance);

    int length() const { return mKnots.length(); }
    bool isEmpty() const { return mKnots.isEmpty(); }
    double operator[](int i) const { return mKnots[i]; }
    double& operator[](int i) { return mKnots[i]; }
    const double* asArrayPtr() const { return mKnots.asArrayPtr(); }
    const TyArray<double>& knots() const { return mKnots; }
    double startParam() const { return mKnots.isEmpty() ? 0.0 : mKnots.first(); }
    double endParam() const { return mKnots.isEmpty() ? 0.0 : mKnots.last(); }
    double tolerance() const { return mTolerance; }
    void setTolerance(double tolerance) { mTolerance = tolerance; }

    TyGeKnotVector& append(double knot);
    TyGeKnotVector& setLogicalLength(int n);
    // True when every knot is finite and none is smaller than the one before.
    bool isNonDecreasing() const;
    // How often the knot at `index` occurs, counting neighbours within the tolerance.
    int multiplicityAt(int index) const;

    bool operator==(const TyGeKnotVector& other) const { return mKnots == other.mKnots; }

private:
    TyArray<double> mKnots;
    double mTolerance = kDefaultTolerance;
};
