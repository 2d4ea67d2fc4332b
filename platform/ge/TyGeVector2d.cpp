// 2D vector operations that need more than a line.
#include "ge/TyGeVector2d.h"

#include "ge/TyGeMatrix2d.h"

#include <numbers>

const TyGeVector2d TyGeVector2d::kIdentity(0.0, 0.0);
const TyGeVector2d TyGeVector2d::kXAxis(1.0, 0.0);
const TyGeVector2d TyGeVector2d::kYAxis(0.0, 1.0);

TyGeVector2d TyGeVector2d::normal(const TyGeTol& tol) const
{
    TyGeVector2d result = *this;
    return result.normalize(tol);
}

TyGeVector2d& TyGeVector2d::normalize(const TyGeTol& tol)
{
    // A vector too short to have a reliable direction stays as it is, so the result of normal is
    // not of unit length then.
    if (isZeroLength(tol))
        return *this;
    return *this /= length();
}

double TyGeVector2d::angle() const
{
    double a = std::atan2(y, x);
    // atan2 is negative for the lower half plane; a full turn is added there, so (0,-1) gives 3/2
    // pi instead of -1/2 pi.
    return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

double TyGeVector2d::angleTo(const TyGeVector2d& v) const
{
    // Cross and dot product carry the same factor, the product of both lengths, so neither vector
    // needs normalizing. The sign is dropped, giving 0 to pi.
    return std::fabs(std::atan2(crossProduct(v), dotProduct(v)));
}

TyGeVector2d& TyGeVector2d::rotateBy(double angle)
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    // Both sums are worked out before set stores either, so the new x does not leak into y.
    return set(c * x - s * y, s * x + c * y);
}

TyGeVector2d& TyGeVector2d::transformBy(const TyGeMatrix2d& m)
{
    // The translation column is left out: a direction does not move with the origin.
    return set(m.entry[0][0] * x + m.entry[0][1] * y, m.entry[1][0] * x + m.entry[1][1] * y);
}

bool TyGeVector2d::isParallelTo(const TyGeVector2d& v, const TyGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // The cross product of unit vectors is the sine of their angle, so opposite vectors such as
    // (1,0) and (-3,0) also count as parallel.
    return std::fabs(normal(tol).crossProduct(v.normal(tol))) <= tol.equalVector();
}

bool TyGeVector2d::isCodirectionalTo(const TyGeVector2d& v, const TyGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // Distance between the tips of the unit vectors: 0 for the same direction, 2 for opposite
    // ones.
    return (normal(tol) - v.normal(tol)).length() <= tol.equalVector();
}

bool TyGeVector2d::isPerpendicularTo(const TyGeVector2d& v, const TyGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

bool TyGeVector2d::isEqualTo(const TyGeVector2d& v, const TyGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}
