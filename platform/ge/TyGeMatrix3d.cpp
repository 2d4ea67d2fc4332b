// The 4x4 transformation matrix: products, inversion and the standard transformations.
#include "ge/TyGeMatrix3d.h"

#include "TyGeSquareMatrix.h"
#include "ge/TyGePlane.h"

#include <algorithm>
#include <cmath>

using namespace TyGeSquareMatrix;

const TyGeMatrix3d TyGeMatrix3d::kIdentity;

TyGeMatrix3d::TyGeMatrix3d()
{
    setIdentity<4>(entry);
}

TyGeMatrix3d& TyGeMatrix3d::setToIdentity()
{
    setIdentity<4>(entry);
    return *this;
}

TyGeMatrix3d TyGeMatrix3d::operator*(const TyGeMatrix3d& m) const
{
    TyGeMatrix3d result;
    multiply<4>(entry, m.entry, result.entry);
    return result;
}

TyGeMatrix3d& TyGeMatrix3d::setToProduct(const TyGeMatrix3d& a, const TyGeMatrix3d& b)
{
    multiply<4>(a.entry, b.entry, entry);
    return *this;
}

TyGeMatrix3d& TyGeMatrix3d::preMultBy(const TyGeMatrix3d& left)
{
    // The entries are both read and overwritten, so multiply must allow that overlap, here and in
    // postMultBy.
    multiply<4>(left.entry, entry, entry);
    return *this;
}

TyGeMatrix3d& TyGeMatrix3d::postMultBy(const TyGeMatrix3d& right)
{
    multiply<4>(entry, right.entry, entry);
    return *this;
}

double TyGeMatrix3d::det() const
{
    return determinant<4>(entry);
}

TyGeMatrix3d TyGeMatrix3d::transpose() const
{
    TyGeMatrix3d result;
    TyGeSquareMatrix::transpose<4>(entry, result.entry);
    return result;
}

TyGeMatrix3d& TyGeMatrix3d::transposeIt()
{
    // Source and destination are one array, so the helper must not read an entry after overwriting
    // it without having saved it.
    TyGeSquareMatrix::transpose<4>(entry, entry);
    return *this;
}

bool TyGeMatrix3d::isSingular(const TyGeTol& tol) const
{
    TyGeMatrix3d unused;
    // Runs a full inversion just for its success flag, so this test and inverse agree when given
    // the same tolerance.
    return !inverse(unused, tol.equalVector());
}

bool TyGeMatrix3d::inverse(TyGeMatrix3d& result, double tolerance) const
{
    return TyGeSquareMatrix::invert<4>(entry, tolerance, result.entry);
}

TyGeMatrix3d TyGeMatrix3d::inverse() const
{
    TyGeMatrix3d result = *this;
    // Uses the global vector tolerance and drops the success flag; the overload returning bool
    // reports failure.
    inverse(result, TyGeContext::gTol.equalVector());
    return result;
}

TyGeMatrix3d& TyGeMatrix3d::invert()
{
    inverse(*this, TyGeContext::gTol.equalVector());
    return *this;
}

TyGeMatrix3d& TyGeMatrix3d::setToTranslation(const TyGeVector3d& offset)
{
    // setTranslation writes three entries of the last column and nothing else, so the identity has
    // to come first to clear an old linear part and bottom row.
    setToIdentity();
    return setTranslation(offset);
}

TyGeMatrix3d& TyGeMatrix3d::setToScaling(double factor, const TyGePoint3d& center)
{
    // Wrapping the factor lets the uniform case share the code of the per-axis one.
    return setToScaling(TyGeScale3d(factor), center);
}

TyGeMatrix3d& TyGeMatrix3d::setToScaling(const TyGeScale3d& factors, const TyGePoint3d& center)
{
    setToIdentity();
    // With factors (2, 1, 1) and center (3, 0, 0), the x offset below is 3 * (1 - 2) = -3, so x =
    // 3 maps to 6 - 3 = 3.
    entry[0][0] = factors.sx;
    entry[1][1] = factors.sy;
    entry[2][2] = factors.sz;
    // The center stays where it is: t = c - S c.
    return setTranslation({center.x * (1.0 - factors.sx), center.y * (1.0 - factors.sy),
                           center.z * (1.0 - factors.sz)});
}

TyGeMatrix3d& TyGeMatrix3d::setToRotation(double angle, const TyGeVector3d& axis, const TyGePoint3d& center)
{
    // Done before the axis test, so that a zero axis gives the identity and not the old contents.
    // It also leaves the translation at zero while the center is rotated further down.
    setToIdentity();
    double axisLength = axis.length();
    if (axisLength == 0.0)
        return *this;
    // The formulas below hold for a unit axis; a longer one would mix scaling into the rotation.
    TyGeVector3d k = axis / axisLength;
    double c = std::cos(angle);
    double s = std::sin(angle);
    double t = 1.0 - c;
    // Rodrigues' formula, right-handed about k. For k = (0, 0, 1) and a quarter turn, c = 0, s = 1
    // and t = 1, which gives entry[0][1] = -1, entry[1][0] = 1 and entry[2][2] = 1, so the x axis
    // turns to the y axis.
    entry[0][0] = t * k.x * k.x + c;
    entry[0][1] = t * k.x * k.y - s * k.z;
    entry[0][2] = t * k.x * k.z + s * k.y;
    entry[1][0] = t * k.x * k.y + s * k.z;
    entry[1][1] = t * k.y * k.y + c;
    entry[1][2] = t * k.y * k.z - s * k.x;
    entry[2][0] = t * k.x * k.z - s * k.y;
    entry[2][1] = t * k.y * k.z + s * k.x;
    entry[2][2] = t * k.z * k.z + c;
    // The axis passes through the center: t = c - R c.
    TyGeVector3d rotatedCenter = center.asVector().transformBy(*this);
    // Has to be the last step: the rotated center is taken with the finished linear part and no
    // translation yet.
    return setTranslation(center.asVector() - rotatedCenter);
}

TyGeMatrix3d TyGeMatrix3d::translation(const TyGeVector3d& offset)
{
    return TyGeMatrix3d().setToTranslation(offset);
}

TyGeMatrix3d TyGeMatrix3d::scaling(double factor, const TyGePoint3d& center)
{
    return TyGeMatrix3d().setToScaling(factor, center);
}

TyGeMatrix3d TyGeMatrix3d::scaling(const TyGeScale3d& factors, const TyGePoint3d& center)
{
    return TyGeMatrix3d().setToScaling(factors, center);
}

TyGeMatrix3d TyGeMatrix3d::rotation(double angle, const TyGeVector3d& axis, const TyGePoint3d& center)
{
    return TyGeMatrix3d().setToRotation(angle, axis, center);
}

TyGeMatrix3d& TyGeMatrix3d::setCoordSystem(const TyGePoint3d& origin, const TyGeVector3d& xAxis,
                                           const TyGeVector3d& yAxis, const TyGeVector3d& zAxis)
{
    setToIdentity();
    // The order of this array fixes the columns: x, y, z go to 0, 1, 2. The vectors are stored
    // unchanged, so their lengths act as scales.
    const TyGeVector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
    for (int c = 0; c < 3; ++c) {
        entry[0][c] = axes[c]->x;
        entry[1][c] = axes[c]->y;
        entry[2][c] = axes[c]->z;
    }
    return setTranslation(origin.asVector());
}

void TyGeMatrix3d::getCoordSystem(TyGePoint3d& origin, TyGeVector3d& xAxis, TyGeVector3d& yAxis,
                                  TyGeVector3d& zAxis) const
{
    // The origin is the last column and the axes are the first three, matching setCoordSystem. The
    // bottom row is left out.
    origin.set(entry[0][3], entry[1][3], entry[2][3]);
    xAxis.set(entry[0][0], entry[1][0], entry[2][0]);
    yAxis.set(entry[0][1], entry[1][1], entry[2][1]);
    zAxis.set(entry[0][2], entry[1][2], entry[2][2]);
}

TyGeMatrix3d TyGeMatrix3d::worldToPlane(const TyGePlane& plane)
{
    TyGeMatrix3d m;
    // An invalid plane yields the identity, so a caller who must tell that case apart has to test
    // the plane first.
    if (!plane.isValid())
        return m;
    TyGePoint3d origin;
    TyGeVector3d axes[3];
    plane.getCoordSystem(origin, axes[0], axes[1]);
    // With the normal as third axis, the z of a transformed point is its signed distance from the
    // plane.
    axes[2] = plane.normal();
    // The axes are orthonormal, so the inverse's linear part is their transpose.
    const TyGeVector3d offset = origin.asVector();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            m.entry[row][col] = axes[row][col];
        // Inverting p = R q + o gives q = R^T p - R^T o, hence minus the axis dotted with the
        // origin. For a plane through (0, 0, 5) with normal (0, 0, 1), the third row gets -5, and
        // a point at z = 7 comes out at z = 2.
        m.entry[row][3] = -axes[row].dotProduct(offset);
    }
    return m;
}

TyGeMatrix3d& TyGeMatrix3d::setTranslation(const TyGeVector3d& offset)
{
    entry[0][3] = offset.x;
    entry[1][3] = offset.y;
    entry[2][3] = offset.z;
    return *this;
}

bool TyGeMatrix3d::isEqualTo(const TyGeMatrix3d& m, const TyGeTol& tol) const
{
    return isEqual<4>(entry, m.entry, tol.equalPoint(), tol.equalVector());
}

namespace {

// Column 0, 1 or 2 is the image of that unit axis under the linear part, so its length is the
// stretch along the axis.
TyGeVector3d axisColumn(const TyGeMatrix3d& m, int column)
{
    return {m.entry[0][column], m.entry[1][column], m.entry[2][column]};
}

}

bool TyGeMatrix3d::isUniScaledOrtho(const TyGeTol& tol) const
{
    // The bottom row is compared exactly, without tolerance, so perspective terms and a corner
    // other than 1 are refused.
    if (entry[3][0] != 0.0 || entry[3][1] != 0.0 || entry[3][2] != 0.0 || entry[3][3] != 1.0)
        return false;
    const TyGeVector3d axes[3] = {axisColumn(*this, 0), axisColumn(*this, 1), axisColumn(*this, 2)};
    const double longest = scale();
    // Refuses a linear part that collapses to almost nothing, where the relative tests below would
    // compare against limits near zero.
    if (longest <= tol.equalVector())
        return false;
    for (int i = 0; i < 3; ++i) {
        // Limits grow with the longest column, and with its square for dot products, so the
        // overall size does not sway the result. With tolerance 0.001, lengths 1000, 1000 and
        // 999.5 pass because the gap 0.5 is below 1.
        if (std::fabs(axes[i].length() - longest) > tol.equalVector() * longest)
            return false;
        // The wrap pairs columns 0 and 1, 1 and 2, then 2 and 0, so each pair is tested for a
        // right angle once.
        const TyGeVector3d& next = axes[(i + 1) % 3];
        if (std::fabs(axes[i].dotProduct(next)) > tol.equalVector() * longest * longest)
            return false;
    }
    // Handedness is not tested, so a mirroring with equal scales passes too.
    return true;
}

double TyGeMatrix3d::scale() const
{
    // Takes the longest column, so scaling by (2, 3, 1) gives 3. A length has no sign, so a
    // mirroring does not show here.
    return std::max({axisColumn(*this, 0).length(), axisColumn(*this, 1).length(), axisColumn(*this, 2).length()});
}
