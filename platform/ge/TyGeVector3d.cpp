// 3D vector operations that need more than a line.
#include "ge/TyGeVector3d.h"

#include "TyGePointMath.h"
#include "ge/TyGeMatrix3d.h"

#include <numbers>

const TyGeVector3d TyGeVector3d::kIdentity(0.0, 0.0, 0.0);
const TyGeVector3d TyGeVector3d::kXAxis(1.0, 0.0, 0.0);
const TyGeVector3d TyGeVector3d::kYAxis(0.0, 1.0, 0.0);
const TyGeVector3d TyGeVector3d::kZAxis(0.0, 0.0, 1.0);

TyGeVector3d TyGeVector3d::normal(const TyGeTol& tol) const
{
    TyGeVector3d result = *this;
    return result.normalize(tol);
}

TyGeVector3d& TyGeVector3d::normalize(const TyGeTol& tol)
{
    const double len = length();
    // A vector no longer than the tolerance is left unchanged, so callers cannot count on unit
    // length for such input.
    if (len <= tol.equalVector())
        return *this;
    return *this /= len;
}

double TyGeVector3d::angleTo(const TyGeVector3d& v) const
{
    // Stays accurate near 0 and pi, where an arc cosine of the dot product would lose digits. The
    // result lies between 0 and pi.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double TyGeVector3d::angleTo(const TyGeVector3d& v, const TyGeVector3d& reference) const
{
    double unsignedAngle = angleTo(v);
    // The cross product shows which way the turn goes as seen along reference: from X to Y the
    // angle is 1/2 pi about Z and 3/2 pi about -Z. A cross product of zero, as for opposite
    // vectors, keeps the unsigned angle.
    if (crossProduct(v).dotProduct(reference) >= 0.0 || unsignedAngle == 0.0)
        return unsignedAngle;
    return 2.0 * std::numbers::pi - unsignedAngle;
}

TyGeVector3d& TyGeVector3d::rotateBy(double angle, const TyGeVector3d& axis)
{
    double axisLength = axis.length();
    // An axis without a direction defines no rotation, and dividing by its length would give NaN.
    if (axisLength == 0.0)
        return *this;
    TyGeVector3d k = axis / axisLength;
    double c = std::cos(angle);
    double s = std::sin(angle);
    // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos).
    *this = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
    return *this;
}

TyGeVector3d TyGeVector3d::perpVector() const
{
    double len = length();
    if (len == 0.0)
        return kIdentity;
    TyGeVector3d unit = *this / len;
    double ax = std::fabs(unit.x);
    double ay = std::fabs(unit.y);
    double az = std::fabs(unit.z);
    TyGeVector3d axis = kZAxis;
    // The world axis with the smallest component is furthest from parallel to this vector, so the
    // subtraction below cannot cancel to almost nothing. For (0,0,5) the tie between x and y goes
    // to X, and the result is (1,0,0).
    if (ax <= ay && ax <= az)
        axis = kXAxis;
    else if (ay <= az)
        axis = kYAxis;
    // Removes the part along unit. The rest is perpendicular but not always of unit length:
    // (1,1,1) gives a length of about 0.816, which is why TyGePlane::set normalizes it.
    return axis - unit * unit.dotProduct(axis);
}

TyGeVector3d& TyGeVector3d::transformBy(const TyGeMatrix3d& m)
{
    TyGePointMath::moveVector(m, *this);
    return *this;
}

bool TyGeVector3d::isParallelTo(const TyGeVector3d& v, const TyGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // The length of this cross product is the sine of the angle, so opposite directions pass here
    // but fail isCodirectionalTo.
    return normal(tol).crossProduct(v.normal(tol)).length() <= tol.equalVector();
}

bool TyGeVector3d::isCodirectionalTo(const TyGeVector3d& v, const TyGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return (normal(tol) - v.normal(tol)).length() <= tol.equalVector();
}

bool TyGeVector3d::isPerpendicularTo(const TyGeVector3d& v, const TyGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // The dot product of unit vectors is the cosine of their angle, near 0 at a right angle.
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

bool TyGeVector3d::isEqualTo(const TyGeVector3d& v, const TyGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}
