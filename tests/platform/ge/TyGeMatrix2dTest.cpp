// The 3x3 matrix of the plane against hand-computed values.
#include "TyGeTestSupport.h"

// Checks products, inverses, determinants, rotations, scalings and axis systems of the plane
// matrix against small cases worked out by hand. Matrices act on column vectors, so the two axes
// and the origin of a system form the columns.
class Matrix2dTest : public GeTest {};

TEST_F(Matrix2dTest, ProductAndInverseMatchTheHandComputedEntries)
{
    const TyGeMatrix2d a = matrix2dOf({{1, 2, 3}, {0, 1, 4}, {0, 0, 1}});
    const TyGeMatrix2d b = matrix2dOf({{2, 0, 1}, {1, 3, 0}, {0, 0, 1}});
    EXPECT_EQ(a * b, matrix2dOf({{4, 6, 4}, {1, 3, 4}, {0, 0, 1}}));
    EXPECT_EQ(a.inverse(), matrix2dOf({{1, -2, 5}, {0, 1, -4}, {0, 0, 1}}));
    EXPECT_TRUE((b * b.inverse()).isIdentity(looseTol()));
    EXPECT_DOUBLE_EQ(b.det(), 6.0);
}

TEST_F(Matrix2dTest, SingularMatrixIsNotInverted)
{
    const TyGeMatrix2d flat = matrix2dOf({{1, 2, 0}, {2, 4, 0}, {0, 0, 1}});
    EXPECT_TRUE(flat.isSingular());
    // Filled with a translation beforehand, so an inversion that fails but still writes to its
    // output would show in the comparison below.
    TyGeMatrix2d result = TyGeMatrix2d::translation({1, 1});
    EXPECT_FALSE(flat.inverse(result, 1e-10));
    EXPECT_EQ(result, TyGeMatrix2d::translation({1, 1}));
    EXPECT_EQ(TyGeMatrix2d(flat).invert(), flat);
}

TEST_F(Matrix2dTest, RotationScalingAndCoordinateSystem)
{
    // About (1, 1) a quarter turn gives x' = 1 - (y - 1) = 2 - y and y' = 1 + (x - 1) = x, hence
    // (2, 1) lands on (1, 2).
    const TyGeMatrix2d turn = TyGeMatrix2d::rotation(kPi / 2, {1, 1});
    EXPECT_TRUE(turn.isEqualTo(matrix2dOf({{0, -1, 2}, {1, 0, 0}, {0, 0, 1}}), looseTol()));
    EXPECT_TRUE(TyGePoint2d(2, 1).transformBy(turn).isEqualTo({1, 2}, looseTol()));
    EXPECT_EQ(TyGePoint2d(3, 3).transformBy(TyGeMatrix2d::scaling(2, {1, 1})), TyGePoint2d(5, 5));
    EXPECT_EQ(TyGeVector2d(1, 1).transformBy(TyGeMatrix2d::translation({5, 5})), TyGeVector2d(1, 1));

    TyGeMatrix2d system;
    system.setCoordSystem({1, 2}, {0, 1}, {-1, 0});
    EXPECT_EQ(TyGePoint2d(1, 0).transformBy(system), TyGePoint2d(1, 3));
    TyGePoint2d origin;
    TyGeVector2d x, y;
    system.getCoordSystem(origin, x, y);
    EXPECT_EQ(origin, TyGePoint2d(1, 2));
    EXPECT_EQ(x, TyGeVector2d(0, 1));
    EXPECT_EQ(y, TyGeVector2d(-1, 0));
}
