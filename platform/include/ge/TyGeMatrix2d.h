#pragma once
// A 3x3 transformation matrix of the plane. Points and vectors are columns: the matrix maps
// p to M * (p, 1) and v to M * (v, 0); entry[row][col], the translation in column 2.
#include "TyHostExport.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGeVector2d.h"

class TYHOST_EXPORT TyGeMatrix2d {
public:
    TyGeMatrix2d();   // the identity

    static const TyGeMatrix2d kIdentity;

    TyGeMatrix2d& setToIdentity();
    bool isIdentity(const TyGeTol& tol = TyGeContext::gTol) const { return isEqualTo(kIdentity, tol); }

    // Products: (a * b) applies b first, then a.
    TyGeMatrix2d operator*(const TyGeMatrix2d& m) const;
    TyGeMatrix2d& operator*=(const TyGeMatrix2d& m) { return postMultBy(m); }
    TyGeMatrix2d& setToProduct(const TyGeMatrix2d& a, const TyGeMatrix2d& b);
    TyGeMatrix2d& preMultBy(const TyGeMatrix2d& left);    // this = left * this
    TyGeMatrix2d& postMultBy(const TyGeMatrix2d& right);  // this = this * right

    double det() const;
    TyGeMatrix2d transpose() const;
    // Singularity and failed inversion as for the 4x4 matrix: nothing changes on failure.
    bool isSingular(const TyGeTol& tol = TyGeContext::gTol) const;
    bool inverse(TyGeMatrix2d& result, double tolerance) const;
    TyGeMatrix2d inverse() const;
    TyGeMatrix2d& invert();

    TyGeMatrix2d& setToTranslation(const TyGeVector2d& offset);
    TyGeMatrix2d& setToScaling(double factor, const TyGePoint2d& center = TyGePoint2d::kOrigin);
    // Rotation by `angle` about `center`, counterclockwise.
    TyGeMatrix2d& setToRotation(double angle, const TyGePoint2d& center = TyGePoint2d::kOrigin);
    static TyGeMatrix2d translation(const TyGeVector2d& offset);
    static TyGeMatrix2d scaling(double factor, const TyGePoint2d& center = TyGePoint2d::kOrigin);
    static TyGeMatrix2d rotation(double angle, const TyGePoint2d& center = TyGePoint2d::kOrigin);

    // The matrix that maps coordinates in the system (origin; x, y axes) to world coordinates.
    TyGeMatrix2d& setCoordSystem(const TyGePoint2d& origin, const TyGeVector2d& xAxis, const TyGeVector2d& yAxis);
    void getCoordSystem(TyGePoint2d& origin, TyGeVector2d& xAxis, TyGeVector2d& yAxis) const;
    TyGeVector2d translation() const { return {entry[0][2], entry[1][2]}; }

    // Equal when every translation entry differs by at most the point tolerance and every
    // other entry by at most the vector tolerance.
    bool isEqualTo(const TyGeMatrix2d& m, const TyGeTol& tol = TyGeContext::gTol) const;
    bool operator==(const TyGeMatrix2d& m) const { return isEqualTo(m); }
    bool operator!=(const TyGeMatrix2d& m) const { return !isEqualTo(m); }

    double operator()(int row, int col) const { return entry[row][col]; }
    double& operator()(int row, int col) { return entry[row][col]; }

    double entry[3][3];
};
