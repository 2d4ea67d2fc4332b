#pragma once
// A 2D vector of the geometry library: direction and length in a plane.
#include "TyHostExport.h"
#include "ge/TyGeContext.h"

#include <cmath>

class TyGeMatrix2d;

class TYHOST_EXPORT TyGeVector2d {
public:
    constexpr TyGeVector2d() = default;
    constexpr TyGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    static const TyGeVector2d kIdentity;   // the zero vector
    static const TyGeVector2d kXAxis;
    static const TyGeVector2d kYAxis;

    TyGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }

    double length() const { return std::hypot(x, y); }
    double lengthSqrd() const { return x * x + y * y; }
    bool isZeroLength(const TyGeTol& tol = TyGeContext::gTol) const { return length() <= tol.equalVector(); }
    // A vector whose length lies within the tolerance is left as it is.
    TyGeVector2d normal(const TyGeTol& tol = TyGeContext::gTol) const;
    TyGeVector2d& normalize(const TyGeTol& tol = TyGeContext::gTol);

    double dotProduct(const TyGeVector2d& v) const { return x * v.x + y * v.y; }
    // The z component of the 3D cross product: positive when v lies counterclockwise.
    double crossProduct(const TyGeVector2d& v) const { return x * v.y - y * v.x; }
    // Angle from the x axis, counterclockwise, in [0, 2*pi).
    double angle() const;
    // Unsigned angle between the two vectors, in [0, pi]; 0 when either is the zero vector.
    double angleTo(const TyGeVector2d& v) const;

    TyGeVector2d& negate() { x = -x; y = -y; return *this; }
    TyGeVector2d& rotateBy(double angle);
    // The vector turned a quarter turn counterclockwise: (-y, x).
    TyGeVector2d perpVector() const { return {-y, x}; }
    TyGeVector2d& transformBy(const TyGeMatrix2d& m);

    // Directions are compared as unit vectors; a zero-length vector is never parallel,
    // perpendicular or codirectional to anything.
    bool isParallelTo(const TyGeVector2d& v, const TyGeTol& tol = TyGeContext::gTol) const;
    bool isCodirectionalTo(const TyGeVector2d& v, const TyGeTol& tol = TyGeContext::gTol) const;
    bool isPerpendicularTo(const TyGeVector2d& v, const TyGeTol& tol = TyGeContext::gTol) const;
    bool isEqualTo(const TyGeVector2d& v, const TyGeTol& tol = TyGeContext::gTol) const;

    TyGeVector2d operator-() const { return {-x, -y}; }
    TyGeVector2d operator+(const TyGeVector2d& v) const { return {x + v.x, y + v.y}; }
    TyGeVector2d operator-(const TyGeVector2d& v) const { return {x - v.x, y - v.y}; }
    TyGeVector2d operator*(double s) const { return {x * s, y * s}; }
    TyGeVector2d operator/(double s) const { return {x / s, y / s}; }
    TyGeVector2d& operator+=(const TyGeVector2d& v) { x += v.x; y += v.y; return *this; }
    TyGeVector2d& operator-=(const TyGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
    TyGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
    TyGeVector2d& operator/=(double s) { x /= s; y /= s; return *this; }
    friend TyGeVector2d operator*(double s, const TyGeVector2d& v) { return v * s; }
    // Equality within the global tolerance.
    bool operator==(const TyGeVector2d& v) const { return isEqualTo(v); }
    bool operator!=(const TyGeVector2d& v) const { return !isEqualTo(v); }
    double operator[](int i) const { return i == 0 ? x : y; }
    double& operator[](int i) { return i == 0 ? x : y; }

    double x = 0.0;
    double y = 0.0;
};
