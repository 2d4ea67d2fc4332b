// The curve entities draw their own geometry through the context's primitives, with the traits
// the context set from their properties; the recording context sees what they drew.
#include "TyDbTestFixture.h"

#include "db/TyDb3dPolyline.h"
#include "db/TyDbArc.h"
#include "db/TyDbCircle.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbLine.h"
#include "db/TyDbRecordingDraw.h"
#include "db/TyDbSpline.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

constexpr double kTolerance = 1e-9;
using Primitive = TyDbRecordingDraw::Primitive;

::testing::AssertionResult isNear(const TyGePoint3d& actual, const TyGePoint3d& expected)
{
    if (actual.distanceTo(expected) < kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Where a recorded primitive starts and ends, computed from what it was handed.
TyGePoint3d startOf(const Primitive& primitive)
{
    // Every recorded primitive must hold at least one point, since front() on an empty array is
    // not valid. For a polyline this point is the first vertex rather than a centre, which is why
    // the default branch can return it as the start.
    const TyGePoint3d& center = primitive.points.front();
    switch (primitive.kind) {
    case Primitive::kCircle:
    case Primitive::kCircularArc:
        // A circle has no start vector to go by, so its start is taken along the perpendicular
        // vector of its normal. The direction is made a unit vector before the radius scales it,
        // so the recorded vector's length has no effect.
        return center + (primitive.kind == Primitive::kCircle ? primitive.normal.perpVector() : primitive.startVector)
                                .normal()
            * primitive.radius;
    case Primitive::kEllipticalArc:
        // The start vector keeps its length here, because that length is the major radius. For the
        // test's ellipse, centre (5, 0, 0) and major axis (4, 0, 0), angle 0 gives (9, 0, 0) and
        // angle pi gives (1, 0, 0).
        return center + primitive.startVector * std::cos(primitive.startAngle)
            + primitive.minorAxis * std::sin(primitive.startAngle);
    default:
        return center;
    }
}

TyGePoint3d endOf(const Primitive& primitive)
{
    const TyGePoint3d& center = primitive.points.front();
    switch (primitive.kind) {
    case Primitive::kCircle:
        return startOf(primitive);
    case Primitive::kCircularArc:
        // Turns a copy of the start vector by the sweep about the normal, leaving the recorded
        // primitive as it was. In the arc case the normal is -Z and the sweep pi / 2, so (0, -2,
        // 0) turns to (-2, 0, 0).
        return center
            + TyGeVector3d(primitive.startVector).rotateBy(primitive.sweepAngle, primitive.normal).normal()
            * primitive.radius;
    case Primitive::kEllipticalArc:
        return center + primitive.startVector * std::cos(primitive.endAngle)
            + primitive.minorAxis * std::sin(primitive.endAngle);
    default:
        return primitive.points.back();
    }
}

class CurveDrawTest : public DbTest {};

TEST_F(CurveDrawTest, EachCurveDrawsItsGeometryAsThePrimitiveOfItsKind)
{
    constexpr double kPi = std::numbers::pi;
    struct Case {
        const char* what;
        std::function<TyDbCurve*()> make;
        Primitive::Kind kind;
        // Points the primitive holds: the ends of a line, every vertex of a polyline, samples
        // along a spline; one (the centre) for the others.
        size_t points;
    };
    const Case cases[] = {
        {"line", [] { return new TyDbLine(TyGePoint3d(1, 2, 3), TyGePoint3d(4, 6, 3)); }, Primitive::kPolyline, 2},
        {"circle", [] { return new TyDbCircle(TyGePoint3d(1, 2, 0), TyGeVector3d::kZAxis, 3); }, Primitive::kCircle, 1},
        {"arc", [] { return new TyDbArc(TyGePoint3d(0, 0, 0), TyGeVector3d(0, 0, -1), 2, kPi / 2, kPi); },
         Primitive::kCircularArc, 1},
        {"ellipse",
         [] {
             auto* pEllipse = new TyDbEllipse;
             // EXPECT is used because an ASSERT macro returns without a value, which a lambda
             // returning a pointer can't do.
             EXPECT_EQ(pEllipse->set(TyGePoint3d(5, 0, 0), TyGeVector3d::kZAxis, TyGeVector3d(4, 0, 0), 0.5, 0.0, kPi),
                       Tyrn::eOk);
             return pEllipse;
         },
         Primitive::kEllipticalArc, 1},
        {"3D polyline",
         [] {
             return new TyDb3dPolyline(TyDb::k3dSimplePoly, TyGePoint3dArray{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}});
         },
         Primitive::kPolyline, 3},
        {"spline",
         [] {
             return new TyDbSpline(2, false, false, false, TyGePoint3dArray{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}},
                                   TyGeDoubleArray{0, 0, 0, 1, 1, 1}, TyGeDoubleArray());
         },
         Primitive::kPolyline, 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TyDbCurve> pCurve(c.make());
        // The colour has to differ from kColorWhite, or the last check of the loop could not tell
        // restored traits from leaked ones.
        ASSERT_EQ(pCurve->setColorIndex(3), Tyrn::eOk);
        TyDbRecordingDraw draw;
        draw.drawEntity(pCurve.get());
        // Guards the index below: with nothing recorded there is no element 0 to read. More than
        // one primitive fails too, so a curve may not be drawn in pieces.
        ASSERT_EQ(draw.primitives().size(), 1u);
        const Primitive& primitive = draw.primitives()[0];
        EXPECT_EQ(primitive.kind, c.kind);
        EXPECT_EQ(primitive.points.size(), c.points);
        EXPECT_EQ(primitive.traits.color, 3);
        TyGePoint3d start;
        TyGePoint3d end;
        ASSERT_EQ(pCurve->getStartPoint(start), Tyrn::eOk);
        ASSERT_EQ(pCurve->getEndPoint(end), Tyrn::eOk);
        // The ends come by two routes, the entity's own answer and the recorded primitive's data,
        // so a wrong normal, sweep or axis shows up even when kind and point count are right.
        EXPECT_TRUE(isNear(startOf(primitive), start));
        EXPECT_TRUE(isNear(endOf(primitive), end));
        // The context's traits are its own again once the entity has drawn.
        EXPECT_EQ(draw.traits().color, TyDb::kColorWhite);
    }
}

TEST_F(CurveDrawTest, ACurveWithoutGeometryDrawsNothing)
{
    TyDbSpline empty;
    TyDbRecordingDraw draw;
    // Having nothing to draw still counts as success: the call answers true and leaves the
    // recording empty.
    EXPECT_TRUE(empty.worldDraw(&draw));
    EXPECT_TRUE(draw.primitives().empty());
}

}
