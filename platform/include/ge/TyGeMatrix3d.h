#pragma once
// A 4x4 transformation matrix of the geometry library. Points and vectors are columns: the
// matrix maps p to M * (p, 1) and v to M * (v, 0); entry[row][col], the translation in column 3.
#include "TyHostExport.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeScale3d.h"
#include "ge/TyGeVector3d.h"

class TyGePlane;

class TYHOST_EXPORT TyGeMatrix3d {
public:
    TyGeMatrix3d();   // the identity

    static const TyGeMatrix3d kIdentity;

    TyGeMatrix3d& setToIdentity();
    bool isIdentity(const TyGeTol& tol = TyGeContext::gTol) const { return isEqualTo(kIdentity, tol); }

    // Products: (a * b) applies b first, then a.
    TyGeMatrix3d operator*(const TyGeMatrix3d& m) const;
    TyGeMatrix3d& operator*=(const TyGeMatrix3d& m) { return postMultBy(m); }
    TyGeMatrix3d& setToProduct(const TyGeMatrix3d& a, const TyGeMatrix3d& b);
    TyGeMatrix3d& preMultBy(const TyGeMatrix3d& left);    // this = left * this
    TyGeMatrix3d& postMultBy(const TyGeMatrix3d& right);  // this = this * right

    double det() const;
    TyGeMatrix3d transpose() const;
    TyGeMatrix3d& transposeIt();
    // A matrix is singular when elimination meets a pivot no larger than the vector tolerance
    // times its largest entry. Inverting a singular matrix fails and changes nothing: the
    // tolerance form answers false, inverse() answers the matrix itself, invert() leaves it.
    bool isSingular(const TyGeTol& tol = TyGeContext::gTol) const;
    bool inverse(TyGeMatrix3d& result, double tolerance) const;
    TyGeMatrix3d inverse() const;
    TyGeMatrix3d& invert();

    TyGeMatrix3d& setToTranslation(const TyGeVector3d& offset);
    TyGeMatrix3d& setToScaling(double factor, const TyGePoint3d& center = TyGePoint3d::kOrigin);
    TyGeMatrix3d& setToScaling(const TyGeScale3d& factors, const TyGePoint3d& center = TyGePoint3d::kOrigin);
    // Rotation by `angle` about the line through `center` along `axis`, counterclockwise by
    // the right-hand rule; a zero axis gives the identity.
    TyGeMatrix3d& setToRotation(double angle, const TyGeVector3d& axis,
                                const TyGePoint3d& center = TyGePoint3d::kOrigin);
    static TyGeMatrix3d translation(const TyGeVector3d& offset);
    static TyGeMatrix3d scaling(double factor, const TyGePoint3d& center = TyGePoint3d::kOrigin);
    static TyGeMatrix3d scaling(const TyGeScale3d& factors, const TyGePoint3d& center = TyGePoint3d::kOrigin);
    static TyGeMatrix3d rotation(double angle, const TyGeVector3d& axis,
                                 const TyGePoint3d& center = TyGePoint3d::kOrigin);

    // The matrix that maps coordinates in the system (origin; x, y, z axes) to world
    // coordinates: the axes are its first three columns, the origin its translation.
    TyGeMatrix3d& setCoordSystem(const TyGePoint3d& origin, const TyGeVector3d& xAxis,
                                 const TyGeVector3d& yAxis, const TyGeVector3d& zAxis);
    void getCoordSystem(TyGePoint3d& origin, TyGeVector3d& xAxis, TyGeVector3d& yAxis,
                        TyGeVector3d& zAxis) const;
    // World coordinates to the plane's own system (its point the origin, its u and v axes x and
    // y, its normal z): the inverse of the plane's coordinate system. The identity for an
    // invalid plane.
    static TyGeMatrix3d worldToPlane(const TyGePlane& plane);
    TyGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
    TyGeMatrix3d& setTranslation(const TyGeVector3d& offset);

    // Equal when every translation entry differs by at most the point tolerance and every
    // other entry by at most the vector tolerance.
    bool isEqualTo(const TyGeMatrix3d& m, const TyGeTol& tol = TyGeContext::gTol) const;
    bool operator==(const TyGeMatrix3d& m) const { return isEqualTo(m); }
    bool operator!=(const TyGeMatrix3d& m) const { return !isEqualTo(m); }

    // Shape of the linear part, for entities that accept only moves, rotations, mirrors and
    // uniform scalings. Uniformly scaled and orthogonal: the last row is (0, 0, 0, 1) and the
    // three axis columns are pairwise perpendicular, none zero, and of equal length (lengths and
    // dot products compared relative to the longest axis, within the vector tolerance).
    bool isUniScaledOrtho(const TyGeTol& tol = TyGeContext::gTol) const;
    // The length of the longest axis column: the scale factor of a uniformly scaled matrix.
    double scale() const;

    double operator()(int row, int col) const { return entry[row][col]; }
    double& operator()(int row, int col) { return entry[row][col]; }

    double entry[4][4];
};
