// Points, scale factors and planes.
#include "TyGeTestSupport.h"

// Checks point arithmetic, point equality, scale factors and the distances a plane measures. The
// numbers are chosen so that results come out whole or as a plain root, and planes are given
// normals that are not of unit length to show that distances do not depend on it.
class PointPlaneTest : public GeTest {};

TEST_F(PointPlaneTest, PointsMoveByVectorsAndMeasureDistances)
{
    const TyGePoint3d p(1, 2, 3);
    EXPECT_EQ(p + TyGeVector3d(1, 1, 1), TyGePoint3d(2, 3, 4));
    EXPECT_EQ(p - TyGeVector3d(1, 1, 1), TyGePoint3d(0, 1, 2));
    // The difference (3, 4, 12) has length 13, the distance expected on the next line.
    EXPECT_EQ(TyGePoint3d(4, 6, 15) - p, TyGeVector3d(3, 4, 12));
    EXPECT_DOUBLE_EQ(p.distanceTo({4, 6, 15}), 13.0);
    EXPECT_EQ(TyGePoint3d::kOrigin + p.asVector(), p);
    EXPECT_DOUBLE_EQ(TyGePoint2d(1, 1).distanceTo({4, 5}), 5.0);
    EXPECT_EQ(TyGePoint2d(1, 1) + TyGeVector2d(1, -1), TyGePoint2d(2, 0));
}

TEST_F(PointPlaneTest, PointEqualityHonoursThePointTolerance)
{
    const TyGePoint3d p(1, 2, 3);
    EXPECT_TRUE(p.isEqualTo({1, 2, 3 + 5e-11}));
    EXPECT_FALSE(p.isEqualTo({1, 2, 3 + 1e-9}));
    TyGeTol loose;
    loose.setEqualPoint(1e-3);
    // With a vector tolerance of zero, the near match below can pass only by the point tolerance.
    loose.setEqualVector(0);
    EXPECT_TRUE(p.isEqualTo({1.0005, 2, 3}, loose));
    EXPECT_FALSE(TyGePoint2d(0, 0).isEqualTo({0.002, 0}, loose));
}

TEST_F(PointPlaneTest, ScaleFactors)
{
    EXPECT_EQ(TyGeScale3d(), TyGeScale3d::kIdentity);
    EXPECT_TRUE(TyGeScale3d(2).isProportional());
    EXPECT_FALSE(TyGeScale3d(2, 2, 3).isProportional());
    EXPECT_EQ(TyGeScale3d(2, 3, 4) * TyGeScale3d(0.5, 2, 1), TyGeScale3d(1, 6, 4));
}

TEST_F(PointPlaneTest, PlaneMeasuresSignedDistances)
{
    // The normal has length 2 and must be made a unit vector: used as given, it would double the
    // distances, 6 instead of 3 for the point at z = 8.
    const TyGePlane plane({0, 0, 5}, {0, 0, 2});
    EXPECT_TRUE(plane.isValid());
    EXPECT_EQ(plane.normal(), TyGeVector3d::kZAxis);
    EXPECT_DOUBLE_EQ(plane.signedDistanceTo({3, 4, 8}), 3.0);
    EXPECT_DOUBLE_EQ(plane.signedDistanceTo({3, 4, 1}), -4.0);
    EXPECT_DOUBLE_EQ(plane.distanceTo({3, 4, 1}), 4.0);
    EXPECT_EQ(plane.closestPointTo({3, 4, 1}), TyGePoint3d(3, 4, 5));
    EXPECT_TRUE(plane.isOn({-7, 1, 5}));
    EXPECT_FALSE(plane.isOn({-7, 1, 5.1}));

    // The unit normal is (1, 1, 0) / sqrt(2) and the offset from the plane's point is (1, 1, 9),
    // so the distance is 2 / sqrt(2) = sqrt(2); the 9 runs along the plane and adds nothing.
    const TyGePlane tilted({1, 0, 0}, {1, 1, 0});
    EXPECT_NEAR(tilted.signedDistanceTo({2, 1, 9}), std::sqrt(2.0), 1e-12);

    const TyGePlane xy;
    EXPECT_EQ(xy.pointOnPlane(), TyGePoint3d::kOrigin);
    EXPECT_EQ(xy.normal(), TyGeVector3d::kZAxis);
}

TEST_F(PointPlaneTest, ZeroNormalMakesAnInvalidPlane)
{
    // An invalid plane still answers: the distance is zero and the closest point is the point
    // asked about.
    const TyGePlane plane({1, 2, 3}, TyGeVector3d::kIdentity);
    EXPECT_FALSE(plane.isValid());
    EXPECT_EQ(plane.signedDistanceTo({9, 9, 9}), 0.0);
    EXPECT_EQ(plane.closestPointTo({9, 9, 9}), TyGePoint3d(9, 9, 9));
}
