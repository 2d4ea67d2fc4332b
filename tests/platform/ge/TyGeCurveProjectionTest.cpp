// Orthogonal projection of curves onto a plane, their nearest points and their intersections.
// The projection is checked against its definition: every sampled point of the curve, projected
// onto the plane, lies on the result, and the result's ends are the projected ends.
#include "TyGeTestSupport.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCurveCurveInt3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePolyline3d.h"

#include <cmath>
#include <memory>

namespace {

using EntityPtr = std::unique_ptr<TyGeEntity3d>;

// One value serves for both points and vectors, so a check states its tolerance as a single
// number.
TyGeTol tolOf(double value)
{
    TyGeTol tol;
    tol.setEqualPoint(value);
    tol.setEqualVector(value);
    return tol;
}

// The cast is unchecked: the entity must be non-null and a curve, so callers assert the pointer
// first. The reference is good only while pEntity holds the entity.
const TyGeCurve3d& asCurve(const EntityPtr& pEntity)
{
    return static_cast<const TyGeCurve3d&>(*pEntity);
}

// Every one of 50 points of `curve`, projected onto the plane, lies on `projected`.
void expectProjectionOf(const TyGeCurve3d& curve, const TyGePlane& plane, const TyGeCurve3d& projected)
{
    // The plane's closest point to a sample is its orthogonal projection, which should have
    // distance 0 to the result. This works in one direction only: a result that runs on too far
    // would pass, and for open curves expectEndsProjected closes that gap.
    TyGePoint3dArray samples;
    curve.getSamplePoints(50, samples);
    for (const TyGePoint3d& sample : samples) {
        const TyGePoint3d onPlane = plane.closestPointTo(sample);
        EXPECT_NEAR(projected.closestPointTo(onPlane).distanceTo(onPlane), 0.0, 1e-7) << "sample " << sample.x
                                                                                          << ", " << sample.y << ", "
                                                                                          << sample.z;
    }
}

// Start is compared with start and end with end, so a result running the other way fails. Both
// curves must have ends; a failed ASSERT leaves this helper, not the test that called it.
void expectEndsProjected(const TyGeCurve3d& curve, const TyGePlane& plane, const TyGeCurve3d& projected)
{
    TyGePoint3d start;
    TyGePoint3d end;
    TyGePoint3d projectedStart;
    TyGePoint3d projectedEnd;
    ASSERT_TRUE(curve.hasStartPoint(start) && curve.hasEndPoint(end));
    ASSERT_TRUE(projected.hasStartPoint(projectedStart) && projected.hasEndPoint(projectedEnd));
    EXPECT_TRUE(projectedStart.isEqualTo(plane.closestPointTo(start), tolOf(1e-9)));
    EXPECT_TRUE(projectedEnd.isEqualTo(plane.closestPointTo(end), tolOf(1e-9)));
}

// The normal is (0, 0.866, 0.5), at 60 degrees to the z axis. A circle of radius 4 in a horizontal
// plane keeps 4 along x and shrinks to 4 * cos 60 = 2 across it. The plane's height has no effect
// on the shape.
const TyGePlane kTilted60(TyGePoint3d(0, 0, 5), TyGeVector3d(0, std::sin(kPi / 3), std::cos(kPi / 3)));
const TyGePlane kTopPlane(TyGePoint3d(0, 0, -2), TyGeVector3d::kZAxis);
const TyGePlane kSidePlane(TyGePoint3d(0, 3, 0), TyGeVector3d::kYAxis);

// A rational quadratic with three points needs 3 + 2 + 1 = 6 knots. The middle weight, the cosine
// of 45 degrees, makes it an exact arc: halfway, x and y are both (0.25 + 0.354) / (0.5 + 0.354) =
// 0.707 times the radius.
TyGeNurbCurve3d quarterCircleNurbs(double radius)
{
    const double knots[] = {0, 0, 0, 1, 1, 1};
    TyGePoint3dArray points;
    points.append(TyGePoint3d(radius, 0, 0));
    points.append(TyGePoint3d(radius, radius, 0));
    points.append(TyGePoint3d(0, radius, 0));
    TyGeDoubleArray weights;
    weights.append(1.0);
    weights.append(std::sqrt(0.5));
    weights.append(1.0);
    return TyGeNurbCurve3d(2, TyGeKnotVector(6, knots), points, weights);
}

}

TEST(CurveProjection, ArcsBecomeCirclesEllipsesOrSegmentsAsThePlaneSeesThem)
{
    struct Case {
        const char* what;
        TyGeCircArc3d arc;
        // Held by reference, which works because the rows name planes at file scope that outlive
        // the table.
        const TyGePlane& plane;
        TyGe::EntityId kind;
        double majorRadius;
        double minorRadius;
    };
    const TyGeCircArc3d fullCircle(TyGePoint3d(1, 2, 3), TyGeVector3d::kZAxis, 4.0);
    const TyGeCircArc3d openArc(TyGePoint3d(1, 2, 3), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 4.0, 0.3, 2.5);
    // Seen face-on the radius stays 4; at 60 degrees the minor radius is half the major one. Each
    // view is tried with a closed and an open curve, since only the open one has ends to compare.
    const Case cases[] = {
        {"circle seen face-on", fullCircle, kTopPlane, TyGe::kCircArc3d, 4.0, 4.0},
        {"arc seen face-on", openArc, kTopPlane, TyGe::kCircArc3d, 4.0, 4.0},
        {"circle seen at 60 degrees", fullCircle, kTilted60, TyGe::kEllipArc3d, 4.0, 2.0},
        {"arc seen at 60 degrees", openArc, kTilted60, TyGe::kEllipArc3d, 4.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EntityPtr pResult(c.arc.orthoProject(c.plane));
        ASSERT_NE(pResult, nullptr);
        // Must be an ASSERT: the static_casts below rely on the kind being the expected one.
        ASSERT_EQ(pResult->type(), c.kind);
        expectProjectionOf(c.arc, c.plane, asCurve(pResult));
        if (!c.arc.isClosed())
            expectEndsProjected(c.arc, c.plane, asCurve(pResult));
        if (c.kind == TyGe::kEllipArc3d) {
            const auto& ellipse = static_cast<const TyGeEllipArc3d&>(*pResult);
            EXPECT_NEAR(ellipse.majorRadius(), c.majorRadius, 1e-12);
            EXPECT_NEAR(ellipse.minorRadius(), c.minorRadius, 1e-12);
        } else {
            // A circle has a single radius, so only majorRadius of the row is compared.
            EXPECT_NEAR(static_cast<const TyGeCircArc3d&>(*pResult).radius(), c.majorRadius, 1e-12);
        }
    }
}

TEST(CurveProjection, AnArcSeenEdgeOnIsTheSegmentBetweenItsExtremes)
{
    struct Case {
        const char* what;
        double startAngle;
        double endAngle;
        double fromX;
        double toX;
    };
    // With the centre at the origin, x is 4 times the cosine of the angle, so the extremes may lie
    // inside the arc and not at its ends. The last row runs from 270 to 405 degrees: x starts at
    // 0, reaches 4 at 360 and falls back to 2.83, and the segment must still reach 4.
    const Case cases[] = {
        {"full circle", 0.0, 2 * kPi, -4.0, 4.0},
        {"upper half", 0.0, kPi, -4.0, 4.0},
        {"first quarter", 0.0, 0.5 * kPi, 0.0, 4.0},
        {"second quarter", 0.5 * kPi, kPi, -4.0, 0.0},
        {"past a full turn's start", 1.5 * kPi, 2.25 * kPi, 0.0, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyGeCircArc3d arc(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 4.0, c.startAngle,
                                c.endAngle);
        const EntityPtr pResult(arc.orthoProject(kSidePlane));
        ASSERT_NE(pResult, nullptr);
        ASSERT_EQ(pResult->type(), TyGe::kLineSeg3d);
        const auto& seg = static_cast<const TyGeLineSeg3d&>(*pResult);
        // The direction of the segment is left open, so its ends are sorted first: along the first
        // quarter x falls from 4 to 0.
        const double lo = std::min(seg.startPoint().x, seg.endPoint().x);
        const double hi = std::max(seg.startPoint().x, seg.endPoint().x);
        EXPECT_NEAR(lo, c.fromX, 1e-12);
        EXPECT_NEAR(hi, c.toX, 1e-12);
        // The side plane lies at y = 3 and the arc at y = 0, so this shows that the result was
        // moved onto the plane.
        EXPECT_NEAR(seg.startPoint().y, 3.0, 1e-12);
    }
}

TEST(CurveProjection, StraightNurbsAndPolylineCurvesKeepTheirKindAndCurvesSeenAsAPointGiveNothing)
{
    // Both ends fall on the same point, (1, 1, -2), so no segment is left and the answer is null.
    const TyGeLineSeg3d alongNormal(TyGePoint3d(1, 1, 0), TyGePoint3d(1, 1, 9));
    EXPECT_EQ(EntityPtr(alongNormal.orthoProject(kTopPlane)), nullptr);
    const TyGeLine3d lineAlongNormal(TyGePoint3d(1, 1, 0), TyGeVector3d::kZAxis);
    EXPECT_EQ(EntityPtr(lineAlongNormal.orthoProject(kTopPlane)), nullptr);
    // The EntityPtr around the call releases an entity that is returned against expectation.
    EXPECT_EQ(EntityPtr(alongNormal.orthoProject(TyGePlane(TyGePoint3d::kOrigin, TyGeVector3d()))), nullptr)
        << "an invalid plane projects nothing";

    const TyGeLineSeg3d slanted(TyGePoint3d(1, 1, 0), TyGePoint3d(4, 5, 9));
    const TyGeNurbCurve3d nurbs = quarterCircleNurbs(3.0);
    TyGePoint3dArray points;
    points.append(TyGePoint3d(0, 0, 0));
    points.append(TyGePoint3d(1, 2, 3));
    points.append(TyGePoint3d(4, 0, -1));
    const TyGePolyline3d polyline(points);
    // The major axis leans out of the horizontal plane and is perpendicular to the minor axis, the
    // y axis. The angles 0.2 to 4.0 leave the ellipse open, so it has ends to compare.
    const TyGeEllipArc3d ellipse(TyGePoint3d(2, 0, 1), TyGeVector3d(1, 0, 1).normal(), TyGeVector3d::kYAxis, 5.0,
                                 2.0, 0.2, 4.0);
    // The two arrays run in step: a curve added here needs its kind at the same index below and a
    // higher bound in the loop.
    const TyGeCurve3d* curves[] = {&slanted, &nurbs, &polyline, &ellipse};
    const TyGe::EntityId kinds[] = {TyGe::kLineSeg3d, TyGe::kNurbCurve3d, TyGe::kPolyline3d, TyGe::kEllipArc3d};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const EntityPtr pResult(curves[i]->orthoProject(kTilted60));
        ASSERT_NE(pResult, nullptr);
        EXPECT_EQ(pResult->type(), kinds[i]);
        expectProjectionOf(*curves[i], kTilted60, asCurve(pResult));
        expectEndsProjected(*curves[i], kTilted60, asCurve(pResult));
    }
}

TEST(CurveProjection, WorldToPlaneMapsThePlanesSystemOntoTheAxes)
{
    // The plane's origin must land on the world origin, and with z as normal no turn is needed, so
    // a shift by (-1, -2, -3) is the whole answer.
    const TyGeMatrix3d topShift = TyGeMatrix3d::worldToPlane(TyGePlane(TyGePoint3d(1, 2, 3), TyGeVector3d::kZAxis));
    EXPECT_EQ(topShift, TyGeMatrix3d::translation(TyGeVector3d(-1, -2, -3)));
    // A plane of normal x has the y axis as its u axis and z as its v axis.
    const TyGeMatrix3d side = TyGeMatrix3d::worldToPlane(TyGePlane(TyGePoint3d::kOrigin, TyGeVector3d::kXAxis));
    // The rows are the plane's u axis, v axis and normal, so the point (7, 8, 9) goes to (8, 9,
    // 7).
    const double rows[4][4] = {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(side, matrix3dOf(rows));
    // A plane without a usable normal gives the identity, with not even the shift to its origin
    // (4, 4, 4).
    EXPECT_TRUE(TyGeMatrix3d::worldToPlane(TyGePlane(TyGePoint3d(4, 4, 4), TyGeVector3d())).isIdentity());
}

TEST(CurveNearestPoint, IsFoundOnTheCurveAndAlongAViewDirection)
{
    const TyGeCircArc3d circle(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, 2.0);
    EXPECT_TRUE(circle.closestPointTo(TyGePoint3d(10, 0, 0)).isEqualTo(TyGePoint3d(2, 0, 0), tolOf(1e-8)));
    // The point is off the circle's plane: it drops to (0, -7, 0) and then moves in along the
    // radius to (0, -2, 0).
    EXPECT_TRUE(circle.closestPointTo(TyGePoint3d(0, -7, 3)).isEqualTo(TyGePoint3d(0, -2, 0), tolOf(1e-8)));

    const TyGeLineSeg3d seg(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0));
    // The nearest point of the endless line would be (-5, 0, 0), so the answer has to stop at the
    // segment's start.
    EXPECT_TRUE(seg.closestPointTo(TyGePoint3d(-5, 3, 0)).isEqualTo(TyGePoint3d(0, 0, 0)));
    EXPECT_TRUE(seg.closestPointTo(TyGePoint3d(4, 3, 0)).isEqualTo(TyGePoint3d(4, 0, 0)));
    // Seen along (1, 0, 1), the point (5, 0, 5) lies over the segment's point (0, 0, 0).
    const TyGeVector3d view(1, 0, 1);
    // Without the direction the nearest point would be (5, 0, 0), so a call that ignored the view
    // would fail here.
    EXPECT_NEAR(seg.paramOfClosestPoint(TyGePoint3d(5, 0, 5), &view), 0.0, 1e-12);
}

TEST(CurveIntersection, FindsWhereCurvesMeet)
{
    struct Case {
        const char* what;
        std::unique_ptr<TyGeCurve3d> first;
        std::unique_ptr<TyGeCurve3d> second;
        std::vector<TyGePoint3d> expected;
    };
    // Where the numbers come from: the segments that miss would meet at (2, 2) only past the end
    // of the first; the skew ones cross there seen from above but lie 1 apart in z; the line at y
    // = 1 cuts radius 2 at x = ±√(4 - 1); the circles, 8 apart, meet at x = 4 with y = ±√(25 - 16)
    // = ±3; the diagonal meets the quarter circle in its middle.
    Case cases[] = {
        {"crossing segments", std::make_unique<TyGeLineSeg3d>(TyGePoint3d(0, 0, 0), TyGePoint3d(4, 4, 0)),
         std::make_unique<TyGeLineSeg3d>(TyGePoint3d(0, 4, 0), TyGePoint3d(4, 0, 0)), {TyGePoint3d(2, 2, 0)}},
        {"segments that miss", std::make_unique<TyGeLineSeg3d>(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 0)),
         std::make_unique<TyGeLineSeg3d>(TyGePoint3d(0, 4, 0), TyGePoint3d(4, 0, 0)), {}},
        {"skew segments", std::make_unique<TyGeLineSeg3d>(TyGePoint3d(0, 0, 0), TyGePoint3d(4, 4, 0)),
         std::make_unique<TyGeLineSeg3d>(TyGePoint3d(0, 4, 1), TyGePoint3d(4, 0, 1)), {}},
        {"line through a circle", std::make_unique<TyGeLine3d>(TyGePoint3d(0, 1, 0), TyGeVector3d::kXAxis),
         std::make_unique<TyGeCircArc3d>(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, 2.0),
         {TyGePoint3d(std::sqrt(3.0), 1, 0), TyGePoint3d(-std::sqrt(3.0), 1, 0)}},
        {"two circles", std::make_unique<TyGeCircArc3d>(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, 5.0),
         std::make_unique<TyGeCircArc3d>(TyGePoint3d(8, 0, 0), TyGeVector3d::kZAxis, 5.0),
         {TyGePoint3d(4, 3, 0), TyGePoint3d(4, -3, 0)}},
        {"arc and segment", std::make_unique<TyGeNurbCurve3d>(quarterCircleNurbs(3.0)),
         std::make_unique<TyGeLineSeg3d>(TyGePoint3d(0, 0, 0), TyGePoint3d(3, 3, 0)),
         {TyGePoint3d(3 * std::sqrt(0.5), 3 * std::sqrt(0.5), 0)}},
        {"crossing lines", std::make_unique<TyGeLine3d>(TyGePoint3d(0, 0, 0), TyGeVector3d::kXAxis),
         std::make_unique<TyGeLine3d>(TyGePoint3d(5, 5, 0), TyGeVector3d::kYAxis), {TyGePoint3d(5, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyGeCurveCurveInt3d hits(*c.first, *c.second);
        // The count is checked first. As the expected points of a row differ, equal counts
        // together with every point found leave no room for an extra hit.
        ASSERT_EQ(hits.numIntPoints(), int(c.expected.size()));
        for (const TyGePoint3d& expected : c.expected) {
            // The order of the hits is not fixed, so each expected point is looked for among all
            // of them.
            bool found = false;
            for (int i = 0; i < hits.numIntPoints(); ++i)
                found = found || hits.intPoint(i).isEqualTo(expected, tolOf(1e-8));
            EXPECT_TRUE(found) << expected.x << ", " << expected.y;
        }
    }
}
