// Line segments and circular arcs moved by a matrix: end points, centre, radius, normal and a
// point along the curve against values worked out by hand for each kind of matrix, and the
// moved curve's points the very bits of its defining points moved one by one.
#include "TyGeTestSupport.h"

#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class GeMovedCurvesTest : public GeTest {};

void expectPointNear(const TyGePoint3d& actual, const TyGePoint3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

void expectVectorNear(const TyGeVector3d& actual, const TyGeVector3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

bool sameBits(const TyGePoint3d& a, const TyGePoint3d& b)
{
    return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x)
        && std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y)
        && std::bit_cast<uint64_t>(a.z) == std::bit_cast<uint64_t>(b.z);
}

TyGePoint3d moved(TyGePoint3d p, const TyGeMatrix3d& m)
{
    return p.transformBy(m);
}

// The segment from (1, 2, 3) to (-4, 0.5, 2) and the quarter arc about (1, 2, 3) in the plane
// z = 3 of radius 2 from the x direction, its point at a quarter of a right angle sampled.
const TyGePoint3d kStart(1, 2, 3);
const TyGePoint3d kEnd(-4, 0.5, 2);
const TyGePoint3d kCenter(1, 2, 3);
constexpr double kRadius = 2.0;
constexpr double kSampleAngle = kPi / 8;

struct MoveCase {
    const char* what;
    TyGeMatrix3d m;
    TyGePoint3d start;
    TyGePoint3d end;
    TyGePoint3d center;
    double radius;
    TyGeVector3d normal;
    TyGeVector3d refVec;
    // The moved arc's point at the sample angle.
    TyGePoint3d sample;
};

std::vector<MoveCase> moveCases()
{
    const double c = std::cos(kSampleAngle);
    const double s = std::sin(kSampleAngle);
    TyGeMatrix3d perspective;
    perspective.entry[3][2] = 0.5;   // w = 1 + z / 2
    TyGeMatrix3d noWeight = TyGeMatrix3d::translation(TyGeVector3d(1, 1, 1));
    noWeight.entry[3][3] = 0.0;   // w = 0: the unprojected image is kept
    const TyGeVector3d kX = TyGeVector3d::kXAxis;
    const TyGeVector3d kY = TyGeVector3d::kYAxis;
    const TyGeVector3d kZ = TyGeVector3d::kZAxis;
    return {
        {"identity", TyGeMatrix3d(), kStart, kEnd, kCenter, 2.0, kZ, kX, {1 + 2 * c, 2 + 2 * s, 3}},
        {"translation", TyGeMatrix3d::translation(TyGeVector3d(10, -20, 0.5)), {11, -18, 3.5}, {6, -19.5, 2.5},
         {11, -18, 3.5}, 2.0, kZ, kX, {11 + 2 * c, -18 + 2 * s, 3.5}},
        // A right angle about z: (x, y, z) goes to (-y, x, z).
        {"rotation", TyGeMatrix3d::rotation(kPi / 2, kZ), {-2, 1, 3}, {-0.5, -4, 2}, {-2, 1, 3}, 2.0, kZ, kY,
         {-2 - 2 * s, 1 + 2 * c, 3}},
        {"uniform scale about a point", TyGeMatrix3d::scaling(3.0, TyGePoint3d(1, 1, 1)), {1, 4, 7}, {-14, -0.5, 4},
         {1, 4, 7}, 6.0, kZ, kX, {1 + 6 * c, 4 + 6 * s, 7}},
        // The radius follows the scaling of the reference direction; the arc stays a circle.
        {"non-uniform scale", TyGeMatrix3d::scaling(TyGeScale3d(2, 3, 4)), {2, 6, 12}, {-8, 1.5, 8}, {2, 6, 12}, 4.0,
         kZ, kX, {2 + 4 * c, 6 + 4 * s, 12}},
        // A mirror turns the normal over: the arc keeps its angles and runs the mirrored way.
        {"mirror in x", TyGeMatrix3d::scaling(TyGeScale3d(-1, 1, 1)), {-1, 2, 3}, {4, 0.5, 2}, {-1, 2, 3}, 2.0, -kZ,
         -kX, {-1 - 2 * c, 2 + 2 * s, 3}},
        {"mirror in y", TyGeMatrix3d::scaling(TyGeScale3d(1, -1, 1)), {1, -2, 3}, {-4, -0.5, 2}, {1, -2, 3}, 2.0, -kZ,
         kX, {1 + 2 * c, -2 - 2 * s, 3}},
        // Mirrored across its own plane's direction the arc keeps its in-plane axes and normal.
        {"mirror in z", TyGeMatrix3d::scaling(TyGeScale3d(1, 1, -1)), {1, 2, -3}, {-4, 0.5, -2}, {1, 2, -3}, 2.0, kZ,
         kX, {1 + 2 * c, 2 + 2 * s, -3}},
        // Points are divided by their weight; vectors take the linear part alone.
        {"perspective", perspective, {0.4, 0.8, 1.2}, {-2, 0.25, 1}, {0.4, 0.8, 1.2}, 2.0, kZ, kX,
         {0.4 + 2 * c, 0.8 + 2 * s, 1.2}},
        {"weight zero", noWeight, {2, 3, 4}, {-3, 1.5, 3}, {2, 3, 4}, 2.0, kZ, kX, {2 + 2 * c, 3 + 2 * s, 4}},
        // Flattened along z the arc keeps its plane; flattened along y it has no plane left, and
        // its normal stays the zero vector.
        {"singular along z", TyGeMatrix3d::scaling(TyGeScale3d(1, 1, 0)), {1, 2, 0}, {-4, 0.5, 0}, {1, 2, 0}, 2.0, kZ,
         kX, {1 + 2 * c, 2 + 2 * s, 0}},
        {"singular along y", TyGeMatrix3d::scaling(TyGeScale3d(1, 0, 1)), {1, 0, 3}, {-4, 0, 2}, {1, 0, 3}, 2.0,
         TyGeVector3d::kIdentity, kX, {1 + 2 * c, 0, 3}},
    };
}

TyGeCircArc3d quarterArc()
{
    return TyGeCircArc3d(kCenter, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, kRadius, 0.0, kPi / 2);
}

}

TEST_F(GeMovedCurvesTest, AMovedSegmentEndsAtTheImagesOfItsEnds)
{
    for (const MoveCase& c : moveCases()) {
        SCOPED_TRACE(c.what);
        TyGeLineSeg3d segment(kStart, kEnd);
        segment.transformBy(c.m);
        expectPointNear(segment.startPoint(), c.start);
        expectPointNear(segment.endPoint(), c.end);
        expectPointNear(segment.midPoint(), TyGePoint3d((c.start.x + c.end.x) / 2, (c.start.y + c.end.y) / 2,
                                                        (c.start.z + c.end.z) / 2));
        // Both ends move together as each moves alone, to the bit.
        EXPECT_TRUE(sameBits(segment.startPoint(), moved(kStart, c.m)));
        EXPECT_TRUE(sameBits(segment.endPoint(), moved(kEnd, c.m)));
    }
}

TEST_F(GeMovedCurvesTest, AMovedLineKeepsItsPointAndTurnsItsDirection)
{
    for (const MoveCase& c : moveCases()) {
        SCOPED_TRACE(c.what);
        TyGeLine3d line(kStart, kEnd - kStart);
        line.transformBy(c.m);
        EXPECT_TRUE(sameBits(line.pointOnLine(), moved(kStart, c.m)));
        TyGeVector3d direction = kEnd - kStart;
        EXPECT_TRUE(sameBits(TyGePoint3d::kOrigin + line.direction(),
                             TyGePoint3d::kOrigin + direction.transformBy(c.m)));
    }
}

TEST_F(GeMovedCurvesTest, AMovedArcHasTheImageCentreRadiusNormalAndPoints)
{
    for (const MoveCase& c : moveCases()) {
        SCOPED_TRACE(c.what);
        TyGeCircArc3d arc = quarterArc();
        arc.transformBy(c.m);
        expectPointNear(arc.center(), c.center);
        EXPECT_NEAR(arc.radius(), c.radius, 1e-12);
        expectVectorNear(arc.normal(), c.normal);
        expectVectorNear(arc.refVec(), c.refVec);
        EXPECT_EQ(arc.startAng(), 0.0);
        EXPECT_EQ(arc.endAng(), kPi / 2);
        expectPointNear(arc.evalPoint(kSampleAngle), c.sample);
        EXPECT_TRUE(sameBits(arc.center(), moved(kCenter, c.m)));
    }
}

// Under a rigid motion, a mirror or a uniform scaling every point of the arc lands where the
// matrix takes it, for arcs in general position too.
TEST_F(GeMovedCurvesTest, AnArcMovedByASimilarityRunsThroughTheImagesOfItsPoints)
{
    const TyGeCircArc3d arc(TyGePoint3d(-3, 4, 0.5), TyGeVector3d(1, -2, 2), TyGeVector3d(2, 1, 0), 1.5, 0.3, 4.0);
    const TyGeMatrix3d similarities[] = {
        TyGeMatrix3d::rotation(1.1, TyGeVector3d(1, 1, -1), TyGePoint3d(2, 0, 1)),
        TyGeMatrix3d::scaling(TyGeScale3d(1, -1, 1)) * TyGeMatrix3d::translation(TyGeVector3d(0, 5, 0)),
        TyGeMatrix3d::scaling(0.25, TyGePoint3d(1, 2, 3)) * TyGeMatrix3d::rotation(-2.0, TyGeVector3d(0, 1, 3)),
    };
    for (const TyGeMatrix3d& m : similarities) {
        SCOPED_TRACE(::testing::PrintToString(m));
        TyGeCircArc3d image(arc);
        image.transformBy(m);
        EXPECT_NEAR(image.normal().length(), 1.0, 1e-12);
        EXPECT_NEAR(image.refVec().length(), 1.0, 1e-12);
        EXPECT_NEAR(image.normal().dotProduct(image.refVec()), 0.0, 1e-12);
        for (double t : {0.3, 1.0, 2.5, 4.0})
            expectPointNear(image.evalPoint(t), moved(arc.evalPoint(t), m));
    }
}
