/*
 * Moves positions in space by vectors and subtracts them to give vectors. Distance is built on
 * that subtraction, and equality on distance. Because equality carries a tolerance it is not
 * transitive: a may equal b and b equal c while a differs from c.
 */
#pragma once
// A 3D point of the geometry library: a position in space.
#include "TyHostExport.h"
#include "ge/TyGeVector3d.h"

class TyGeMatrix3d;

class TYHOST_EXPORT TyGePoint3d {
public:
    constexpr TyGePoint3d() = default;
    constexpr TyGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const TyGePoint3d kOrigin;

    TyGePoint3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }

    // The vector length squares the differences, so a gap of 1e155 along one axis overflows to an
    // infinite distance.
    double distanceTo(const TyGePoint3d& p) const { return (*this - p).length(); }
    bool isEqualTo(const TyGePoint3d& p, const TyGeTol& tol = TyGeContext::gTol) const
    {
        return distanceTo(p) <= tol.equalPoint();
    }
    TyGePoint3d& transformBy(const TyGeMatrix3d& m);
    TyGeVector3d asVector() const { return {x, y, z}; }

    TyGePoint3d operator+(const TyGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    TyGePoint3d operator-(const TyGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    TyGeVector3d operator-(const TyGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    TyGePoint3d& operator+=(const TyGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    TyGePoint3d& operator-=(const TyGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    // Equality within the global tolerance.
    bool operator==(const TyGePoint3d& p) const { return isEqualTo(p); }
    // A NaN coordinate fails the tolerance test, so such a point differs even from itself.
    bool operator!=(const TyGePoint3d& p) const { return !isEqualTo(p); }
    // An index other than 0 or 1 selects z.
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
