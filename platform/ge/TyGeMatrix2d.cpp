// The 3x3 transformation matrix of the plane: products, inversion and the standard
// transformations.
#include "ge/TyGeMatrix2d.h"

#include "TyGeSquareMatrix.h"

using namespace TyGeSquareMatrix;

// Filled by the default constructor during static initialisation, so initialisers of statics in
// other source files should not count on it being ready.
const TyGeMatrix2d TyGeMatrix2d::kIdentity;

TyGeMatrix2d::TyGeMatrix2d()
{
    setIdentity<3>(entry);
}

TyGeMatrix2d& TyGeMatrix2d::setToIdentity()
{
    setIdentity<3>(entry);
    return *this;
}

// Translations sit in the last column, so points act as columns and the right factor of a product
// applies first: here m, then this matrix.
TyGeMatrix2d TyGeMatrix2d::operator*(const TyGeMatrix2d& m) const
{
    TyGeMatrix2d result;
    multiply<3>(entry, m.entry, result.entry);
    return result;
}

TyGeMatrix2d& TyGeMatrix2d::setToProduct(const TyGeMatrix2d& a, const TyGeMatrix2d& b)
{
    multiply<3>(a.entry, b.entry, entry);
    return *this;
}

TyGeMatrix2d& TyGeMatrix2d::preMultBy(const TyGeMatrix2d& left)
{
    // The entries are operand and destination at once, so multiply has to allow its output to
    // overlap an input. The same holds for postMultBy.
    multiply<3>(left.entry, entry, entry);
    return *this;
}

TyGeMatrix2d& TyGeMatrix2d::postMultBy(const TyGeMatrix2d& right)
{
    multiply<3>(entry, right.entry, entry);
    return *this;
}

double TyGeMatrix2d::det() const
{
    return determinant<3>(entry);
}

TyGeMatrix2d TyGeMatrix2d::transpose() const
{
    TyGeMatrix2d result;
    TyGeSquareMatrix::transpose<3>(entry, result.entry);
    return result;
}

bool TyGeMatrix2d::isSingular(const TyGeTol& tol) const
{
    // Singular here means that inversion fails under the vector tolerance; the inverse itself is
    // thrown away.
    TyGeMatrix2d unused;
    return !inverse(unused, tol.equalVector());
}

bool TyGeMatrix2d::inverse(TyGeMatrix2d& result, double tolerance) const
{
    return TyGeSquareMatrix::invert<3>(entry, tolerance, result.entry);
}

TyGeMatrix2d TyGeMatrix2d::inverse() const
{
    TyGeMatrix2d result = *this;
    // The success flag is dropped here, so a caller who must know whether an inverse exists should
    // use the overload that returns bool.
    inverse(result, TyGeContext::gTol.equalVector());
    return result;
}

TyGeMatrix2d& TyGeMatrix2d::invert()
{
    // Source and result are the same matrix, so the inversion must work in place.
    inverse(*this, TyGeContext::gTol.equalVector());
    return *this;
}

TyGeMatrix2d& TyGeMatrix2d::setToTranslation(const TyGeVector2d& offset)
{
    setToIdentity();
    entry[0][2] = offset.x;
    entry[1][2] = offset.y;
    return *this;
}

TyGeMatrix2d& TyGeMatrix2d::setToScaling(double factor, const TyGePoint2d& center)
{
    setToIdentity();
    entry[0][0] = factor;
    entry[1][1] = factor;
    // The offset cancels the shift that scaling gives the center. With factor 3 and center.x 2 it
    // is 2 * (1 - 3) = -4, and 2 maps to 3 * 2 - 4 = 2.
    entry[0][2] = center.x * (1.0 - factor);
    entry[1][2] = center.y * (1.0 - factor);
    return *this;
}

TyGeMatrix2d& TyGeMatrix2d::setToRotation(double angle, const TyGePoint2d& center)
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    setToIdentity();
    // The angle is in radians, and a positive one turns the x axis towards the y axis, since the
    // first column is (c, s).
    entry[0][0] = c;
    entry[0][1] = -s;
    entry[1][0] = s;
    entry[1][1] = c;
    // The center stays where it is: t = c - R c.
    entry[0][2] = center.x - (c * center.x - s * center.y);
    // For a quarter turn about (1, 0), c = 0 and s = 1, so the offset is (1, -1). The point (1, 0)
    // rotates to (0, 1), and the offset brings it back to (1, 0).
    entry[1][2] = center.y - (s * center.x + c * center.y);
    return *this;
}

TyGeMatrix2d TyGeMatrix2d::translation(const TyGeVector2d& offset)
{
    return TyGeMatrix2d().setToTranslation(offset);
}

TyGeMatrix2d TyGeMatrix2d::scaling(double factor, const TyGePoint2d& center)
{
    return TyGeMatrix2d().setToScaling(factor, center);
}

TyGeMatrix2d TyGeMatrix2d::rotation(double angle, const TyGePoint2d& center)
{
    return TyGeMatrix2d().setToRotation(angle, center);
}

TyGeMatrix2d& TyGeMatrix2d::setCoordSystem(const TyGePoint2d& origin, const TyGeVector2d& xAxis,
                                           const TyGeVector2d& yAxis)
{
    // Restores the bottom row to 0, 0, 1, which the writes below do not touch.
    setToIdentity();
    // The axes become columns exactly as given, neither normalised nor tested for being
    // perpendicular, so skewed or scaled systems are accepted.
    entry[0][0] = xAxis.x;
    entry[1][0] = xAxis.y;
    entry[0][1] = yAxis.x;
    entry[1][1] = yAxis.y;
    entry[0][2] = origin.x;
    entry[1][2] = origin.y;
    return *this;
}

void TyGeMatrix2d::getCoordSystem(TyGePoint2d& origin, TyGeVector2d& xAxis, TyGeVector2d& yAxis) const
{
    // Reads back the columns that setCoordSystem writes. The bottom row is not reported, so a
    // matrix with other values there cannot be rebuilt from the results.
    origin.set(entry[0][2], entry[1][2]);
    xAxis.set(entry[0][0], entry[1][0]);
    yAxis.set(entry[0][1], entry[1][1]);
}

bool TyGeMatrix2d::isEqualTo(const TyGeMatrix2d& m, const TyGeTol& tol) const
{
    return isEqual<3>(entry, m.entry, tol.equalPoint(), tol.equalVector());
}
