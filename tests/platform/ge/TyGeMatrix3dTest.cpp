// The 4x4 matrix against hand-computed values.
#include "TyGeTestSupport.h"

// Pins down the conventions of the space matrix: column vectors, the right factor applied first,
// translation in the last column, and division by w for points. Expected entries are worked out by
// hand, while composite cases are checked by undoing them. The == behind EXPECT_EQ on matrices is
// not bitwise but reads the global tolerance, so changing that tolerance changes what these
// comparisons accept.
class Matrix3dTest : public GeTest {};

TEST_F(Matrix3dTest, ProductMatchesTheHandComputedEntries)
{
    const TyGeMatrix3d a = matrix3dOf({{1, 2, 0, 1}, {0, 1, 3, 0}, {4, 0, 1, 2}, {0, 0, 0, 1}});
    const TyGeMatrix3d b = matrix3dOf({{2, 0, 1, 0}, {1, 1, 0, 3}, {0, 2, 1, 1}, {0, 0, 0, 1}});
    // Top right entry of a * b: row (1, 2, 0, 1) times column (0, 3, 1, 1) gives 0 + 6 + 0 + 1 =
    // 7. In the other order it is 2 * 1 + 1 * 2 = 4, so swapped factors cannot pass.
    const TyGeMatrix3d ab = matrix3dOf({{4, 2, 1, 7}, {1, 7, 3, 6}, {8, 2, 5, 3}, {0, 0, 0, 1}});
    const TyGeMatrix3d ba = matrix3dOf({{6, 4, 1, 4}, {1, 3, 3, 4}, {4, 2, 7, 3}, {0, 0, 0, 1}});
    EXPECT_EQ(a * b, ab);
    EXPECT_EQ(b * a, ba);
    EXPECT_EQ(TyGeMatrix3d().setToProduct(a, b), ab);
    EXPECT_EQ(TyGeMatrix3d(a).postMultBy(b), ab);
    EXPECT_EQ(TyGeMatrix3d(a).preMultBy(b), ba);
    // Both operands and the target are one object here. A product written straight into its target
    // would read entries it had already overwritten.
    TyGeMatrix3d self = a;
    self *= self;
    EXPECT_EQ(self, a * a);
}

TEST_F(Matrix3dTest, ProductAppliesTheRightFactorFirst)
{
    const TyGeMatrix3d move = TyGeMatrix3d::translation({1, 2, 3});
    const TyGeMatrix3d turn = TyGeMatrix3d::rotation(kPi / 2, TyGeVector3d::kZAxis);
    // The turn takes (1, 0, 0) to (0, 1, 0), then the move gives (1, 3, 3). With the factors
    // exchanged, the move gives (2, 2, 3) first and the turn then makes it (-2, 2, 3).
    EXPECT_TRUE(TyGePoint3d(1, 0, 0).transformBy(move * turn).isEqualTo({1, 3, 3}, looseTol()));
    EXPECT_TRUE(TyGePoint3d(1, 0, 0).transformBy(turn * move).isEqualTo({-2, 2, 3}, looseTol()));
}

TEST_F(Matrix3dTest, InverseMatchesTheHandComputedEntries)
{
    const TyGeMatrix3d m = matrix3dOf({{2, 0, 0, 1}, {0, 4, 0, 2}, {0, 0, 8, 3}, {0, 0, 0, 1}});
    // The first row solves x' = 2x + 1 for x, which is 0.5x' - 0.5. The third gives 1/8 and -3/8
    // in the same way.
    const TyGeMatrix3d expected = matrix3dOf({{0.5, 0, 0, -0.5}, {0, 0.25, 0, -0.5}, {0, 0, 0.125, -0.375}, {0, 0, 0, 1}});
    EXPECT_EQ(m.inverse(), expected);

    // A zero on the diagonal needs row exchanges.
    const TyGeMatrix3d swap = matrix3dOf({{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}});
    EXPECT_EQ(swap.inverse(), swap.transpose());

    // The last row is not (0, 0, 0, 1), so an inverse that assumed an affine matrix would fail
    // here. The determinant is 16, which makes that of the inverse 0.0625.
    const TyGeMatrix3d general = matrix3dOf({{1, 2, 0, 1}, {0, 1, 3, 0}, {4, 0, 1, 2}, {1, 0, 2, 1}});
    EXPECT_TRUE((general * general.inverse()).isIdentity(looseTol()));
    EXPECT_TRUE((general.inverse() * general).isIdentity(looseTol()));
    EXPECT_NEAR(general.inverse().det(), 1.0 / general.det(), 1e-12);
}

TEST_F(Matrix3dTest, InverseUndoesACompositeTransformation)
{
    // Read from right to left: the uneven scaling about (4, 0, -1) comes first, then the turn
    // about an axis through (1, 1, 1), then the move. The scaling makes the linear part
    // non-orthogonal, so a transpose could not serve as its inverse.
    const TyGeMatrix3d m = TyGeMatrix3d::translation({5, -2, 7}) * TyGeMatrix3d::rotation(0.7, {1, 2, 3}, {1, 1, 1})
        * TyGeMatrix3d::scaling(TyGeScale3d(2, 3, 0.5), {4, 0, -1});
    const TyGePoint3d p(0.3, -8, 12);
    TyGePoint3d back = TyGePoint3d(p).transformBy(m).transformBy(m.inverse());
    EXPECT_TRUE(back.isEqualTo(p, looseTol()));
    TyGeMatrix3d inverted = m;
    inverted.invert();
    EXPECT_TRUE((inverted * m).isIdentity(looseTol()));
}

TEST_F(Matrix3dTest, SingularMatrixIsNotInvertedAndStaysAsItWas)
{
    // The second row is twice the first, which makes the determinant exactly zero.
    const TyGeMatrix3d flat = matrix3dOf({{1, 2, 3, 0}, {2, 4, 6, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    EXPECT_TRUE(flat.isSingular());
    EXPECT_DOUBLE_EQ(flat.det(), 0.0);
    TyGeMatrix3d result = TyGeMatrix3d::translation({9, 9, 9});
    EXPECT_FALSE(flat.inverse(result, 1e-10));
    EXPECT_EQ(result, TyGeMatrix3d::translation({9, 9, 9}));
    // Without an output parameter there is no success flag: a singular matrix comes back
    // unchanged, so a caller has to ask isSingular() to tell the difference.
    EXPECT_EQ(flat.inverse(), flat);
    TyGeMatrix3d kept = flat;
    kept.invert();
    EXPECT_EQ(kept, flat);

    // With every entry zero, a singularity check that measures against the largest entry has
    // nothing but zero to measure against.
    TyGeMatrix3d zero = flat;
    for (auto& row : zero.entry)
        for (double& value : row)
            value = 0.0;
    EXPECT_TRUE(zero.isSingular());
    EXPECT_FALSE(TyGeMatrix3d::kIdentity.isSingular());
    // The determinant here is 1e-18, yet the matrix inverts well. Comparing the bare determinant
    // with a limit such as 1e-10 would wrongly reject small uniform scalings.
    EXPECT_FALSE(TyGeMatrix3d::scaling(1e-6).isSingular());
}

TEST_F(Matrix3dTest, RotationAboutAnAxisThroughAPoint)
{
    const TyGeMatrix3d quarter = TyGeMatrix3d::rotation(kPi / 2, TyGeVector3d::kZAxis, {1, 1, 0});
    const TyGeMatrix3d expected = matrix3dOf({{0, -1, 0, 2}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    EXPECT_TRUE(quarter.isEqualTo(expected, looseTol()));
    EXPECT_TRUE(TyGePoint3d(2, 1, 0).transformBy(quarter).isEqualTo({1, 2, 0}, looseTol()));
    // The point lies on the axis, so the turn must leave it alone, its height of 5 included.
    EXPECT_TRUE(TyGePoint3d(1, 1, 5).transformBy(quarter).isEqualTo({1, 1, 5}, looseTol()));

    // A third of a turn about the space diagonal cycles the axes: x to y, y to z, z to x.
    const TyGeMatrix3d third = TyGeMatrix3d::rotation(2 * kPi / 3, {1, 1, 1});
    EXPECT_TRUE(third.isEqualTo(matrix3dOf({{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}), looseTol()));

    // Right-hand rule about the x axis: y goes to z.
    TyGeVector3d y = TyGeVector3d::kYAxis;
    EXPECT_TRUE(y.transformBy(TyGeMatrix3d::rotation(kPi / 2, TyGeVector3d::kXAxis)).isEqualTo(TyGeVector3d::kZAxis, looseTol()));

    // For this axis value the result is the identity, so neither the angle of 1.0 nor the center
    // leaves a trace.
    EXPECT_EQ(TyGeMatrix3d::rotation(1.0, TyGeVector3d::kIdentity, {3, 4, 5}), TyGeMatrix3d::kIdentity);
}

TEST_F(Matrix3dTest, ScalingKeepsItsCenterInPlace)
{
    const TyGeMatrix3d m = TyGeMatrix3d::scaling(2.0, {1, 1, 1});
    // A scaling by s about c has the translation c * (1 - s), here 1 * (1 - 2) = -1 on each axis.
    EXPECT_EQ(m, matrix3dOf({{2, 0, 0, -1}, {0, 2, 0, -1}, {0, 0, 2, -1}, {0, 0, 0, 1}}));
    EXPECT_EQ(TyGePoint3d(2, 2, 2).transformBy(m), TyGePoint3d(3, 3, 3));
    EXPECT_EQ(TyGePoint3d(1, 1, 1).transformBy(m), TyGePoint3d(1, 1, 1));
    // Only x has a center away from zero: 2 * 2 - 1 = 3, while y and z are simply multiplied by 3
    // and 4.
    const TyGeMatrix3d axes = TyGeMatrix3d::scaling(TyGeScale3d(2, 3, 4), {1, 0, 0});
    EXPECT_EQ(TyGePoint3d(2, 1, 1).transformBy(axes), TyGePoint3d(3, 3, 4));
}

TEST_F(Matrix3dTest, PointsMoveAndVectorsIgnoreTheTranslation)
{
    const TyGeMatrix3d m = TyGeMatrix3d::translation({10, 20, 30});
    EXPECT_EQ(TyGePoint3d(1, 2, 3).transformBy(m), TyGePoint3d(11, 22, 33));
    EXPECT_EQ(TyGeVector3d(1, 2, 3).transformBy(m), TyGeVector3d(1, 2, 3));
    EXPECT_EQ(m.translation(), TyGeVector3d(10, 20, 30));

    TyGeMatrix3d perspective;
    perspective.entry[3][2] = 1.0;   // w = z + 1
    // At z = 1 the divisor w is 2, which halves (2, 4, 1).
    EXPECT_EQ(TyGePoint3d(2, 4, 1).transformBy(perspective), TyGePoint3d(1, 2, 0.5));
}

TEST_F(Matrix3dTest, CoordinateSystemRoundTrip)
{
    const TyGePoint3d origin(1, 2, 3);
    const TyGeVector3d x(0, 1, 0);
    const TyGeVector3d y(-1, 0, 0);
    const TyGeVector3d z(0, 0, 1);
    TyGeMatrix3d m;
    m.setCoordSystem(origin, x, y, z);
    // The axes are the first three columns and the origin is the fourth, so a point's coordinates
    // count steps along the axes: (0, 2, 0) becomes (1, 2, 3) + 2 * (-1, 0, 0) = (-1, 2, 3).
    EXPECT_EQ(m, matrix3dOf({{0, -1, 0, 1}, {1, 0, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}}));
    EXPECT_EQ(TyGePoint3d(1, 0, 0).transformBy(m), origin + x);
    EXPECT_EQ(TyGePoint3d(0, 2, 0).transformBy(m), origin + 2 * y);

    TyGePoint3d gotOrigin;
    TyGeVector3d gotX, gotY, gotZ;
    m.getCoordSystem(gotOrigin, gotX, gotY, gotZ);
    EXPECT_EQ(gotOrigin, origin);
    EXPECT_EQ(gotX, x);
    EXPECT_EQ(gotY, y);
    EXPECT_EQ(gotZ, z);
    EXPECT_EQ(TyGePoint3d(origin + x).transformBy(m.inverse()), TyGePoint3d(1, 0, 0));
}

TEST_F(Matrix3dTest, EqualityHonoursTheTolerances)
{
    TyGeMatrix3d nearly;
    nearly.entry[0][0] += 1e-11;
    EXPECT_TRUE(nearly.isEqualTo(TyGeMatrix3d::kIdentity));
    nearly.entry[0][0] += 1e-6;
    EXPECT_FALSE(nearly.isEqualTo(TyGeMatrix3d::kIdentity));

    // Translation entries are held to the point tolerance, the others to the vector tolerance.
    TyGeTol pointsLoose;
    pointsLoose.setEqualPoint(1e-3);
    TyGeMatrix3d moved = TyGeMatrix3d::translation({5e-4, 0, 0});
    EXPECT_TRUE(moved.isEqualTo(TyGeMatrix3d::kIdentity, pointsLoose));
    TyGeMatrix3d skewed;
    // The same 5e-4 that passed as a translation now sits in the linear part, where the loosened
    // point tolerance must not help it.
    skewed.entry[0][1] = 5e-4;
    EXPECT_FALSE(skewed.isEqualTo(TyGeMatrix3d::kIdentity, pointsLoose));

    TyGeMatrix3d notANumber;
    // A comparison with NaN is false, so a check of the form "differs by more than the tolerance"
    // would let it through as equal.
    notANumber.entry[2][2] = std::nan("");
    EXPECT_FALSE(notANumber.isEqualTo(TyGeMatrix3d::kIdentity));
}

TEST_F(Matrix3dTest, GlobalToleranceDecidesTheDefaultComparisons)
{
    TyGeMatrix3d off;
    off.entry[1][1] += 1e-7;
    EXPECT_NE(off, TyGeMatrix3d::kIdentity);
    // The difference of 1e-7 is above the default and below 1e-6, so only the tolerance decides.
    TyGeContext::gTol.setEqualVector(1e-6);
    EXPECT_EQ(off, TyGeMatrix3d::kIdentity);
    // The matrix itself is untouched; being unequal again shows that the tolerance is read at the
    // time of the comparison.
    TyGeContext::resetTolerance();
    EXPECT_NE(off, TyGeMatrix3d::kIdentity);
}

TEST(TyGeMatrix3dShape, OnlyMovesTurnsMirrorsAndUniformScalingsAreUniformlyScaledAndOrthogonal)
{
    TyGeMatrix3d sheared;
    sheared(0, 1) = 0.5;
    TyGeMatrix3d projective;
    projective(3, 0) = 0.1;
    const TyGeMatrix3d mirror = TyGeMatrix3d::scaling(TyGeScale3d(-1, 1, 1));
    struct Case {
        const char* name;
        TyGeMatrix3d matrix;
        bool uniScaledOrtho;
        // In these cases the expected value is the length of the longest column of the linear
        // part. The shear has the column (0.5, 1, 0), of length sqrt(1.25), and the mirror gives 1
        // rather than -1.
        double scale;
    };
    const Case cases[] = {
        {"identity", TyGeMatrix3d(), true, 1.0},
        {"move", TyGeMatrix3d::translation({3, -4, 5}), true, 1.0},
        {"turn and scale 3", TyGeMatrix3d::rotation(0.7, {1, 2, 3}) * TyGeMatrix3d::scaling(3.0), true, 3.0},
        {"mirror", mirror, true, 1.0},
        {"stretch along x", TyGeMatrix3d::scaling(TyGeScale3d(2, 1, 1)), false, 2.0},
        {"shear", sheared, false, std::sqrt(1.25)},
        {"projective row", projective, false, 1.0},
        {"collapse", TyGeMatrix3d::scaling(0.0), false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.matrix.isUniScaledOrtho(), c.uniScaledOrtho);
        EXPECT_NEAR(c.matrix.scale(), c.scale, 1e-12);
    }
}
