#pragma once
// A parameter interval of a curve: bounded, bounded on one side, or the whole real line.
#include <cmath>
#include <limits>

class TyGeInterval {
public:
    static constexpr double kUnbounded = std::numeric_limits<double>::infinity();

    constexpr TyGeInterval() = default;   // the whole real line
    constexpr TyGeInterval(double lower, double upper) : mLower(lower), mUpper(upper) {}

    constexpr void set(double lower, double upper) { mLower = lower; mUpper = upper; }
    constexpr double lowerBound() const { return mLower; }
    constexpr double upperBound() const { return mUpper; }
    bool isBoundedBelow() const { return std::isfinite(mLower); }
    bool isBoundedAbove() const { return std::isfinite(mUpper); }
    bool isBounded() const { return isBoundedBelow() && isBoundedAbove(); }
    constexpr double length() const { return mUpper - mLower; }
    constexpr bool contains(double param) const { return param >= mLower && param <= mUpper; }

private:
    double mLower = -kUnbounded;
    double mUpper = kUnbounded;
};
