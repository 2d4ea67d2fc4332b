/*
 * Keeps positions apart from displacements: a point minus a point is a vector, and a point plus or
 * minus a vector is another point. Distance is the length of that difference, and the equality
 * tests compare it with the point tolerance. Coordinates are public and stored unchecked.
 */
#pragma once
// A 2D point of the geometry library: a position in a plane.
#include "TyHostExport.h"
#include "ge/TyGeVector2d.h"

class TyGeMatrix2d;

class TYHOST_EXPORT TyGePoint2d {
public:
    constexpr TyGePoint2d() = default;
    constexpr TyGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    static const TyGePoint2d kOrigin;

    TyGePoint2d& set(double xx, double yy) { x = xx; y = yy; return *this; }

    double distanceTo(const TyGePoint2d& p) const { return (*this - p).length(); }
    // Measures straight-line distance, not each coordinate: at tolerance 1e-10, offsets of 0.8e-10
    // in both x and y lie about 1.13e-10 apart and are unequal.
    bool isEqualTo(const TyGePoint2d& p, const TyGeTol& tol = TyGeContext::gTol) const
    {
        return distanceTo(p) <= tol.equalPoint();
    }
    TyGePoint2d& transformBy(const TyGeMatrix2d& m);
    TyGeVector2d asVector() const { return {x, y}; }

    TyGePoint2d operator+(const TyGeVector2d& v) const { return {x + v.x, y + v.y}; }
    TyGePoint2d operator-(const TyGeVector2d& v) const { return {x - v.x, y - v.y}; }
    TyGeVector2d operator-(const TyGePoint2d& p) const { return {x - p.x, y - p.y}; }
    TyGePoint2d& operator+=(const TyGeVector2d& v) { x += v.x; y += v.y; return *this; }
    TyGePoint2d& operator-=(const TyGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
    // Equality within the global tolerance.
    bool operator==(const TyGePoint2d& p) const { return isEqualTo(p); }
    bool operator!=(const TyGePoint2d& p) const { return !isEqualTo(p); }
    // Index 0 is x; any other value, negative included, selects y.
    double operator[](int i) const { return i == 0 ? x : y; }
    double& operator[](int i) { return i == 0 ? x : y; }

    double x = 0.0;
    double y = 0.0;
};
