#pragma once
// A 3D vector of the geometry library: direction and length in space.
#include "TyHostExport.h"
#include "ge/TyGeContext.h"

#include <cmath>

class TyGeMatrix3d;

class TYHOST_EXPORT TyGeVector3d {
public:
    constexpr TyGeVector3d() = default;
    constexpr TyGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const TyGeVector3d kIdentity;   // the zero vector
    static const TyGeVector3d kXAxis;
    static const TyGeVector3d kYAxis;
    static const TyGeVector3d kZAxis;

    TyGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }

    double length() const { return std::sqrt(lengthSqrd()); }
    double lengthSqrd() const { return x * x + y * y + z * z; }
    bool isZeroLength(const TyGeTol& tol = TyGeContext::gTol) const { return length() <= tol.equalVector(); }
    bool isUnitLength(const TyGeTol& tol = TyGeContext::gTol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }
    // A vector whose length lies within the tolerance is left as it is.
    TyGeVector3d normal(const TyGeTol& tol = TyGeContext::gTol) const;
    TyGeVector3d& normalize(const TyGeTol& tol = TyGeContext::gTol);

    double dotProduct(const TyGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    TyGeVector3d crossProduct(const TyGeVector3d& v) const
    {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    // Unsigned angle between the two vectors, in [0, pi]; 0 when either is the zero vector.
    double angleTo(const TyGeVector3d& v) const;
    // Angle of the turn from this vector to v about `reference` by the right-hand rule, in
    // [0, 2*pi): the unsigned angle when this x v points to the side of `reference` (or is
    // perpendicular to it), else 2*pi minus it.
    double angleTo(const TyGeVector3d& v, const TyGeVector3d& reference) const;

    TyGeVector3d& negate() { x = -x; y = -y; z = -z; return *this; }
    // Rotation by `angle` about `axis` through the origin, counterclockwise by the right-hand
    // rule; a zero axis leaves the vector as it is.
    TyGeVector3d& rotateBy(double angle, const TyGeVector3d& axis);
    // A vector perpendicular to this one, by a fixed rule: of the three coordinate axes take
    // the one least aligned with this vector (the smallest absolute coordinate; ties go to x,
    // then y), and answer its part perpendicular to this vector. So perpVector of the z axis
    // is the x axis, of the x axis the y axis, of the y axis the x axis. The result is not of
    // unit length in general; the zero vector answers the zero vector.
    TyGeVector3d perpVector() const;
    TyGeVector3d& transformBy(const TyGeMatrix3d& m);

    // Directions are compared as unit vectors: parallel when the sine of the angle between
    // them, codirectional when the distance between the unit vectors, perpendicular when the
    // cosine, is within the vector tolerance. A zero-length vector is never parallel,
    // perpendicular or codirectional to anything.
    bool isParallelTo(const TyGeVector3d& v, const TyGeTol& tol = TyGeContext::gTol) const;
    bool isCodirectionalTo(const TyGeVector3d& v, const TyGeTol& tol = TyGeContext::gTol) const;
    bool isPerpendicularTo(const TyGeVector3d& v, const TyGeTol& tol = TyGeContext::gTol) const;
    // Equal when the difference vector is no longer than the vector tolerance.
    bool isEqualTo(const TyGeVector3d& v, const TyGeTol& tol = TyGeContext::gTol) const;

    TyGeVector3d operator-() const { return {-x, -y, -z}; }
    TyGeVector3d operator+(const TyGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    TyGeVector3d operator-(const TyGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    TyGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    TyGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    TyGeVector3d& operator+=(const TyGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    TyGeVector3d& operator-=(const TyGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    TyGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    TyGeVector3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }
    friend TyGeVector3d operator*(double s, const TyGeVector3d& v) { return v * s; }
    // Equality within the global tolerance.
    bool operator==(const TyGeVector3d& v) const { return isEqualTo(v); }
    bool operator!=(const TyGeVector3d& v) const { return !isEqualTo(v); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
