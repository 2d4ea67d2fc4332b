// Vector operations, their edge cases and the tolerances they honour.
#include "TyGeTestSupport.h"

#include <cmath>

// Checks 3D and 2D vectors: normalising, direction tests, angles, rotation, perpendiculars,
// arithmetic and equality. Much of it concerns vectors too short to have a direction, which must
// give a defined result and not a division by zero. Comparisons without a tolerance argument use
// the global one, which the last case changes on purpose and the base fixture resets afterwards.
class VectorTest : public GeTest {};

TEST_F(VectorTest, ZeroVectorIsLeftAsItIsByNormalising)
{
    TyGeVector3d zero;
    EXPECT_EQ(zero.normalize().length(), 0.0);
    EXPECT_EQ(TyGeVector3d::kIdentity.normal().length(), 0.0);
    // Shorter than the default vector tolerance, it counts as zero, so normal() returns it
    // unchanged instead of stretching it to length 1.
    TyGeVector3d belowTolerance(1e-11, 0, 0);
    EXPECT_TRUE(belowTolerance.isZeroLength());
    EXPECT_EQ(belowTolerance.normal().x, 1e-11);

    // A tiny tolerance normalises what the default one would leave alone.
    TyGeTol tiny;
    tiny.setEqualVector(1e-99);
    EXPECT_DOUBLE_EQ(belowTolerance.normal(tiny).x, 1.0);
    // The length is sqrt(9 + 16 + 144) = 13.
    EXPECT_TRUE(TyGeVector3d(3, 4, 12).normal().isEqualTo({3.0 / 13, 4.0 / 13, 12.0 / 13}));
    EXPECT_TRUE(TyGeVector3d(3, 4, 12).normal().isUnitLength());
    EXPECT_EQ(TyGeVector2d().normal().length(), 0.0);
    EXPECT_TRUE(TyGeVector2d(3, 4).normal().isEqualTo({0.6, 0.8}));
}

TEST_F(VectorTest, DirectionTestsCompareUnitVectors)
{
    // Length 2 on purpose: the tests must compare directions after scaling to unit length, not the
    // raw components.
    const TyGeVector3d x(2, 0, 0);
    struct Case { const char* what; TyGeVector3d other; bool parallel; bool codirectional; bool perpendicular; };
    // The tolerance applies to unit vectors: {1, 1e-8, 0} is off by about 1e-8, too much for the
    // default but within the 1e-6 used at the end. The last two rows have no direction, so they
    // are neither parallel, codirectional nor perpendicular to x.
    const Case cases[] = {
        {"same direction, other length", {5, 0, 0}, true, true, false},
        {"opposite direction", {-0.5, 0, 0}, true, false, false},
        {"within the tolerance", {1, 1e-11, 0}, true, true, false},
        {"just outside the tolerance", {1, 1e-8, 0}, false, false, false},
        {"perpendicular", {0, 0, 7}, false, false, true},
        {"nearly perpendicular", {1e-11, 3, 0}, false, false, true},
        {"oblique", {1, 1, 0}, false, false, false},
        {"zero vector", {0, 0, 0}, false, false, false},
        {"below the tolerance", {1e-12, 0, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(x.isParallelTo(c.other), c.parallel);
        // Parallelism must not depend on which vector is asked, also when one of them is zero.
        EXPECT_EQ(c.other.isParallelTo(x), c.parallel);
        EXPECT_EQ(x.isCodirectionalTo(c.other), c.codirectional);
        EXPECT_EQ(x.isPerpendicularTo(c.other), c.perpendicular);
    }
    TyGeTol loose;
    loose.setEqualVector(1e-6);
    EXPECT_TRUE(x.isCodirectionalTo({1, 1e-8, 0}, loose));
}

TEST_F(VectorTest, PlaneDirectionTests)
{
    const TyGeVector2d x(1, 0);
    EXPECT_TRUE(x.isParallelTo({-3, 0}));
    EXPECT_FALSE(x.isCodirectionalTo({-3, 0}));
    EXPECT_TRUE(x.isCodirectionalTo({3, 1e-12}));
    EXPECT_TRUE(x.isPerpendicularTo({0, -2}));
    // A zero vector would pass a bare cross or dot product test, both products being zero, so it
    // has to be ruled out first.
    EXPECT_FALSE(x.isParallelTo({0, 0}));
    EXPECT_FALSE(x.isPerpendicularTo({0, 0}));
}

TEST_F(VectorTest, AnglesBetweenVectors)
{
    const TyGeVector3d x = TyGeVector3d::kXAxis;
    const TyGeVector3d y = TyGeVector3d::kYAxis;
    const TyGeVector3d z = TyGeVector3d::kZAxis;
    struct Case { const char* what; double got; double expected; };
    // Without a reference the angle lies between 0 and pi, whatever the order. With one it is
    // counted right-handed about the reference, up to 2 pi: y cross x is -z, against z, so y to x
    // gives 2 pi - pi / 2 = 3 pi / 2. A reference in the plane of both vectors is square to their
    // cross product and picks no side, so the plain angle stays.
    const Case cases[] = {
        {"x to y", x.angleTo(y), kPi / 2},
        {"y to x", y.angleTo(x), kPi / 2},
        {"x to -x", x.angleTo(-x), kPi},
        {"x to x", x.angleTo(x * 3), 0.0},
        {"x to the zero vector", x.angleTo(TyGeVector3d::kIdentity), 0.0},
        {"x to y about z", x.angleTo(y, z), kPi / 2},
        {"y to x about z", y.angleTo(x, z), 3 * kPi / 2},
        {"x to y about -z", x.angleTo(y, -z), 3 * kPi / 2},
        {"x to x about z", x.angleTo(x, z), 0.0},
        {"x to -x about z", x.angleTo(-x, z), kPi},
        {"x to (1, -1, 0) about z", x.angleTo({1, -1, 0}, z), 7 * kPi / 4},
        {"x to y about a reference in their plane", x.angleTo(y, x), kPi / 2},
        {"2D x to y", TyGeVector2d(1, 0).angleTo({0, 1}), kPi / 2},
        {"2D y to x", TyGeVector2d(0, 1).angleTo({1, 0}), kPi / 2},
        {"2D angle below the x axis", TyGeVector2d(0, -1).angle(), 3 * kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.got, c.expected, 1e-12);
    }
}

TEST_F(VectorTest, RotationFollowsTheRightHandRule)
{
    EXPECT_TRUE(TyGeVector3d(TyGeVector3d::kXAxis).rotateBy(kPi / 2, TyGeVector3d::kZAxis).isEqualTo(TyGeVector3d::kYAxis, looseTol()));
    // The axis has length 3, yet the result keeps length 2: only the direction of the axis counts.
    EXPECT_TRUE(TyGeVector3d(0, 0, 2).rotateBy(kPi / 2, {3, 0, 0}).isEqualTo({0, -2, 0}, looseTol()));
    EXPECT_TRUE(TyGeVector3d(1, 2, 3).rotateBy(kPi / 2, {1, 2, 3}).isEqualTo({1, 2, 3}, looseTol()));
    // A zero axis gives no direction to turn about, so the vector stays as it was.
    EXPECT_EQ(TyGeVector3d(1, 2, 3).rotateBy(1.0, TyGeVector3d::kIdentity), TyGeVector3d(1, 2, 3));
    EXPECT_TRUE(TyGeVector2d(1, 0).rotateBy(kPi / 2).isEqualTo({0, 1}, looseTol()));
}

TEST_F(VectorTest, PerpendicularVectorFollowsItsFixedRule)
{
    struct Case { const char* what; TyGeVector3d v; TyGeVector3d expected; };
    // In the tilted row, the y axis loses its part along v: the dot product is 0.1 and the squared
    // length 1 + 0.01 + 1 = 2.01, hence the factor 0.1 / 2.01. The result is not scaled to unit
    // length. For v along y that would leave nothing, and the x axis is expected instead.
    const Case cases[] = {
        {"z axis", TyGeVector3d::kZAxis, TyGeVector3d::kXAxis},
        {"-z axis", {0, 0, -4}, TyGeVector3d::kXAxis},
        {"x axis", TyGeVector3d::kXAxis, TyGeVector3d::kYAxis},
        {"y axis", TyGeVector3d::kYAxis, TyGeVector3d::kXAxis},
        {"tilted away from y", {1, 0.1, 1}, TyGeVector3d(0, 1, 0) - TyGeVector3d(1, 0.1, 1) * (0.1 / 2.01)},
        {"zero vector", TyGeVector3d::kIdentity, TyGeVector3d::kIdentity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyGeVector3d perp = c.v.perpVector();
        EXPECT_TRUE(perp.isEqualTo(c.expected, looseTol()));
        // The zero vector is its own result here and fails isPerpendicularTo, so these checks
        // apply only to vectors with a direction.
        if (!c.v.isZeroLength()) {
            EXPECT_TRUE(perp.isPerpendicularTo(c.v));
            EXPECT_GT(perp.length(), 0.8);
        }
    }
    // In 2D the perpendicular is a quarter turn anticlockwise, (x, y) to (-y, x), with the length
    // kept.
    EXPECT_TRUE(TyGeVector2d(2, 1).perpVector().isEqualTo({-1, 2}));
}

TEST_F(VectorTest, ArithmeticAndCrossProduct)
{
    const TyGeVector3d a(1, 2, 3);
    const TyGeVector3d b(4, 5, 6);
    // By components: 2 * 6 - 3 * 5 = -3, 3 * 4 - 1 * 6 = 6 and 1 * 5 - 2 * 4 = -3.
    EXPECT_EQ(a.crossProduct(b), TyGeVector3d(-3, 6, -3));
    EXPECT_EQ(TyGeVector3d::kXAxis.crossProduct(TyGeVector3d::kYAxis), TyGeVector3d::kZAxis);
    EXPECT_DOUBLE_EQ(a.dotProduct(b), 32.0);
    EXPECT_DOUBLE_EQ(TyGeVector3d(2, 3, 6).length(), 7.0);
    EXPECT_EQ(a + b, TyGeVector3d(5, 7, 9));
    EXPECT_EQ(b - a, TyGeVector3d(3, 3, 3));
    EXPECT_EQ(2.0 * a, TyGeVector3d(2, 4, 6));
    EXPECT_EQ(TyGeVector3d(a).negate(), TyGeVector3d(-1, -2, -3));
    // The 2D cross product is a signed number, 1 * 4 - 2 * 3 = -2; negative means the second
    // vector lies clockwise from the first.
    EXPECT_DOUBLE_EQ(TyGeVector2d(1, 2).crossProduct({3, 4}), -2.0);
    EXPECT_DOUBLE_EQ(a[2], 3.0);
}

TEST_F(VectorTest, EqualityHonoursTheVectorTolerance)
{
    const TyGeVector3d a(1, 2, 3);
    EXPECT_TRUE(a.isEqualTo({1, 2, 3 + 1e-11}));
    EXPECT_FALSE(a.isEqualTo({1, 2, 3 + 1e-9}));
    TyGeTol loose;
    loose.setEqualVector(1e-6);
    EXPECT_TRUE(a.isEqualTo({1, 2, 3 + 1e-7}, loose));
    // Comparisons with NaN are false, so equality has to require a difference within the
    // tolerance; rejecting only differences above it would let NaN through.
    EXPECT_FALSE(a.isEqualTo({1, 2, std::nan("")}, loose));
    // From here on the global tolerance is looser, and both == and isZeroLength without an
    // argument must follow it: a difference or length of 1e-7 now counts as none.
    TyGeContext::gTol.setEqualVector(1e-6);
    EXPECT_EQ(a, TyGeVector3d(1, 2, 3 + 1e-7));
    EXPECT_TRUE(TyGeVector3d(1e-7, 0, 0).isZeroLength());
}
