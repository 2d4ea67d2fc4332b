#pragma once
// The tolerance pair of the geometry library: how far apart two points, and how different two
// vectors, may be and still count as equal.
#include "TyHostExport.h"

class TYHOST_EXPORT TyGeTol {
public:
    TyGeTol() = default;

    double equalPoint() const { return mEqualPoint; }
    double equalVector() const { return mEqualVector; }
    void setEqualPoint(double tolerance) { mEqualPoint = tolerance; }
    void setEqualVector(double tolerance) { mEqualVector = tolerance; }

    static constexpr double kDefault = 1e-10;

private:
    double mEqualPoint = kDefault;
    double mEqualVector = kDefault;
};
