// Extents: the empty box, growing by points and boxes, setting refused when inverted, and the
// box of a transformed box.
#include "db/TyDbExtents.h"
#include "ge/TyGeMatrix3d.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Checks a box kept as a minimum and a maximum corner as it grows, is set and is transformed.
// expectPoint compares corners by coordinate within 1e-12, which absorbs the rounding of a
// rotation by pi / 2. At 1e20 neighbouring doubles lie thousands apart, so there the same
// tolerance demands the exact value.
void expectPoint(const TyGePoint3d& actual, const TyGePoint3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

}

TEST(ExtentsTest, TheEmptyBoxTakesTheFirstPointAsBothCorners)
{
    TyDbExtents extents;
    EXPECT_TRUE(extents.isEmpty());
    // An empty box is inverted, its minimum far above its maximum, so the smaller and the larger
    // of corner and first point are both that point.
    expectPoint(extents.minPoint(), {1e20, 1e20, 1e20});
    expectPoint(extents.maxPoint(), {-1e20, -1e20, -1e20});
    extents.addPoint({1, -2, 3});
    EXPECT_FALSE(extents.isEmpty());
    expectPoint(extents.minPoint(), {1, -2, 3});
    expectPoint(extents.maxPoint(), {1, -2, 3});
    extents.addPoint({-1, 5, 3});
    expectPoint(extents.minPoint(), {-1, -2, 3});
    expectPoint(extents.maxPoint(), {1, 5, 3});
}

TEST(ExtentsTest, AddingBoxesGrowsToHoldBothAndAnEmptyBoxChangesNothing)
{
    TyDbExtents extents({0, 0, 0}, {1, 1, 1});
    extents.addExt(TyDbExtents());
    expectPoint(extents.minPoint(), {0, 0, 0});
    expectPoint(extents.maxPoint(), {1, 1, 1});
    // In x the added box runs from 3 down to 2, yet the grown box reaches 3: the larger value
    // counts whichever corner holds it.
    extents.addExt(TyDbExtents({3, -1, 0.5}, {2, 0.5, 4}));
    expectPoint(extents.minPoint(), {0, -1, 0});
    expectPoint(extents.maxPoint(), {3, 1, 4});
}

TEST(ExtentsTest, SetRefusesAMinimumAboveTheMaximumAndKeepsTheBox)
{
    TyDbExtents extents({0, 0, 0}, {1, 1, 1});
    // Only y is inverted, 2 above 1, and one such axis is enough for a refusal.
    EXPECT_EQ(extents.set({0, 2, 0}, {1, 1, 1}), Tyrn::eInvalidExtents);
    expectPoint(extents.minPoint(), {0, 0, 0});
    expectPoint(extents.maxPoint(), {1, 1, 1});
    // Equal values pass: x is -1 in both corners, which gives a flat box.
    EXPECT_EQ(extents.set({-1, -1, -1}, {-1, 0, 2}), Tyrn::eOk);
    expectPoint(extents.minPoint(), {-1, -1, -1});
    expectPoint(extents.maxPoint(), {-1, 0, 2});
}

TEST(ExtentsTest, TransformingTakesTheBoxOfTheMovedCornersAndKeepsAnEmptyBoxEmpty)
{
    TyDbExtents extents({0, 0, 0}, {2, 1, 0});
    // The rotation applies first, then the move: corner (2, 1, 0) turns to (-1, 2, 0) and lands on
    // (0, 3, 1), while the origin lands on (1, 1, 1).
    extents.transformBy(TyGeMatrix3d::translation({1, 1, 1})
                        * TyGeMatrix3d::rotation(std::numbers::pi / 2, TyGeVector3d::kZAxis));
    expectPoint(extents.minPoint(), {0, 1, 1});
    expectPoint(extents.maxPoint(), {1, 3, 1});
    TyDbExtents empty;
    empty.transformBy(TyGeMatrix3d::translation({1, 1, 1}));
    EXPECT_TRUE(empty.isEmpty());
    expectPoint(empty.minPoint(), {1e20, 1e20, 1e20});
}
