/*
 * Holds a list of knots with one tolerance and checks them on request. Building and appending take
 * any values in any order, so order has to be tested with isNonDecreasing before it is relied on.
 */
#include "ge/TyGeKnotVector.h"

#include <cmath>

TyGeKnotVector::TyGeKnotVector(int size, const double* knots, double tolerance) : mTolerance(tolerance)
{
    mKnots.setPhysicalLength(size);
    for (int i = 0; i < size; ++i)
        mKnots.append(knots[i]);
}

TyGeKnotVector::TyGeKnotVector(const TyArray<double>& knots, double tolerance) : mKnots(knots), mTolerance(tolerance)
{
}

TyGeKnotVector& TyGeKnotVector::append(double knot)
{
    mKnots.append(knot);
    return *this;
}

TyGeKnotVector& TyGeKnotVector::setLogicalLength(int n)
{
    mKnots.setLogicalLength(n);
    return *this;
}

bool TyGeKnotVector::isNonDecreasing() const
{
    // The finite test comes first because a NaN compares false with everything and would pass the
    // order test. Equal neighbours pass, as does an empty list.
    for (int i = 0; i < mKnots.length(); ++i) {
        if (!std::isfinite(mKnots[i]))
            return false;
        if (i > 0 && mKnots[i] < mKnots[i - 1])
            return false;
    }
    return true;
}

int TyGeKnotVector::multiplicityAt(int index) const
{
    if (index < 0 || index >= mKnots.length())
        return 0;
    int count = 0;
    // Compares with the knot at index, not with neighbours. With tolerance 0.01, knots 0, 0,
    // 0.005, 1 give 3 at index 0.
    for (double knot : mKnots)
        if (std::fabs(knot - mKnots[index]) <= mTolerance)
            ++count;
    return count;
}
