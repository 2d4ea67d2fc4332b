// A plane's coordinate system, its moves and parallels, and points on segments and arcs.
#include "TyGeTestSupport.h"

#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"

#include <cmath>
#include <numbers>

// Checks the axes a plane derives from what it is built from, how they follow a transform, and
// which points count as lying on a curve. Expected values are exact axes and round numbers,
// compared under the default tolerance that the fixture's base restores before each case.
class PlaneSystemTest : public GeTest {};

TEST_F(PlaneSystemTest, APlaneKeepsUnitAxesWhoseCrossProductIsItsNormal)
{
    struct Case {
        const char* what;
        TyGePlane plane;
        TyGeVector3d u, v, normal;
    };
    // The second case gives v as (1, 0, 3): taking away its part along u leaves (0, 0, 3), whose
    // unit vector is z, and x cross z is -y. The third turns the normal (0, 0, 2) into z and takes
    // x as its perpendicular, so v is z cross x, which is y.
    const Case cases[] = {
        {"the xy plane", TyGePlane(), TyGeVector3d::kXAxis, TyGeVector3d::kYAxis, TyGeVector3d::kZAxis},
        {"axes given, v made square to u", TyGePlane({1, 2, 3}, {2, 0, 0}, {1, 0, 3}), TyGeVector3d::kXAxis,
         TyGeVector3d::kZAxis, -TyGeVector3d::kYAxis},
        {"a normal given: u from its perpendicular", TyGePlane({0, 0, 5}, {0, 0, 2}), TyGeVector3d::kXAxis,
         TyGeVector3d::kYAxis, TyGeVector3d::kZAxis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyGePoint3d origin;
        TyGeVector3d u, v;
        c.plane.getCoordSystem(origin, u, v);
        EXPECT_EQ(origin, c.plane.pointOnPlane());
        EXPECT_EQ(u, c.u);
        EXPECT_EQ(v, c.v);
        EXPECT_EQ(c.plane.normal(), c.normal);
    }
    // Two axes along one line have a zero cross product, so there is no normal and no plane.
    EXPECT_FALSE(TyGePlane({0, 0, 0}, {1, 0, 0}, {2, 0, 0}).isValid());
}

TEST_F(PlaneSystemTest, AMovedPlaneCarriesItsAxesAndStaysParallelToItsCopies)
{
    TyGePlane plane({0, 0, 0}, TyGeVector3d::kXAxis, TyGeVector3d::kYAxis);
    const TyGePlane before = plane;
    plane.transformBy(TyGeMatrix3d::translation({0, 0, 4}));
    EXPECT_TRUE(plane.isParallelTo(before));
    EXPECT_DOUBLE_EQ(before.signedDistanceTo(plane.pointOnPlane()), 4.0);
    // A right angle about x leaves u alone and takes v from y to z; the normal goes from z to -y,
    // so the planes are no longer parallel.
    plane.transformBy(TyGeMatrix3d::rotation(std::numbers::pi / 2, TyGeVector3d::kXAxis));
    TyGePoint3d origin;
    TyGeVector3d u, v;
    plane.getCoordSystem(origin, u, v);
    EXPECT_EQ(u, TyGeVector3d::kXAxis);
    EXPECT_EQ(v, TyGeVector3d::kZAxis);
    EXPECT_FALSE(plane.isParallelTo(before));
}

TEST_F(PlaneSystemTest, PointsAreOnSegmentsAndArcsWithinThePointTolerance)
{
    const TyGeLineSeg3d segment({0, 0, 0}, {10, 0, 0});
    // Angles run from the reference direction x about +z: (0, 5, 0) is at pi / 2, inside the
    // range, and (0, -5, 0) at 3 pi / 2, outside it.
    const TyGeCircArc3d half({0, 0, 0}, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 5, 0, std::numbers::pi);
    const TyGeCircArc3d full({0, 0, 0}, TyGeVector3d::kZAxis, 5);
    struct Case {
        const char* what;
        const TyGeCurve3d* pCurve;
        TyGePoint3d point;
        bool expected;
    };
    // A curve is its line, not the area within: (1, 1, 0) lies inside the circle but about 1.41
    // from the centre, not 5.
    const Case cases[] = {
        {"segment, inside", &segment, {4, 0, 0}, true},
        {"segment, at its end", &segment, {10, 0, 0}, true},
        {"segment, beyond its end", &segment, {10.1, 0, 0}, false},
        {"segment, beside it", &segment, {4, 1e-3, 0}, false},
        {"half circle, top", &half, {0, 5, 0}, true},
        {"half circle, bottom", &half, {0, -5, 0}, false},
        {"half circle, its end", &half, {-5, 0, 0}, true},
        {"half circle, off the plane", &half, {0, 5, 1}, false},
        {"circle, anywhere round", &full, {0, -5, 0}, true},
        {"circle, inside", &full, {1, 1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.pCurve->isOn(c.point), c.expected);
    }
}
