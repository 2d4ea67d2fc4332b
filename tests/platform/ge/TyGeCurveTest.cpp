// The 2D and 3D curves: kinds, evaluation, ends and closure, lengths, boxes and transformation.
#include "TyGeCurveSamples.h"
#include "TyGeTestSupport.h"

#include "ge/TyGeBoundBlock3d.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks 3D and 2D curves against values worked out by hand or from closed formulas, and against
// shared lists of sample curves that are made afresh where needed. The tests over samples read a
// curve's parameter interval, pick parameters from it and compare points, so they also demand that
// copying, moving and reading the box leave the parameter's meaning alone. The arc tests towards
// the end run many start angles and gather the failing ones in FailedStarts, so that one message
// stands for a whole sweep of starts. The length test takes the composite as the last 3D sample,
// so the order of that list matters.
class GeCurveTest : public GeTest {};

// The tolerance applies to each coordinate by itself, so the distance between the points may reach
// about 1.7 times it. The checks do not stop the test, which lets a failure show which coordinates
// are off.
void expectPointNear(const TyGePoint3d& actual, const TyGePoint3d& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(GeCurveTest, KindsFollowTheClassTree)
{
    // The entity is held by unique_ptr, so a Case cannot be copied. That is why the cases sit in a
    // plain array: a vector filled from a braced list would have to copy them.
    struct Case {
        const char* what;
        std::unique_ptr<TyGeEntity3d> pEntity;
        TyGe::EntityId type;
        std::vector<TyGe::EntityId> kinds;
        std::vector<TyGe::EntityId> notKinds;
    };
    // The kinds to refuse are mostly close relatives: a segment and a line are both linear but
    // neither is a kind of the other, and a NURBS is no polyline. The bound block is an entity but
    // not a curve, which is why the table holds base entity pointers.
    Case cases[] = {
        {"line segment", std::make_unique<TyGeLineSeg3d>(), TyGe::kLineSeg3d,
         {TyGe::kEntity3d, TyGe::kCurve3d, TyGe::kLinearEnt3d}, {TyGe::kLine3d, TyGe::kCircArc3d, TyGe::kCurve2d}},
        {"line", std::make_unique<TyGeLine3d>(), TyGe::kLine3d,
         {TyGe::kEntity3d, TyGe::kCurve3d, TyGe::kLinearEnt3d}, {TyGe::kLineSeg3d}},
        {"circular arc", std::make_unique<TyGeCircArc3d>(), TyGe::kCircArc3d,
         {TyGe::kEntity3d, TyGe::kCurve3d}, {TyGe::kEllipArc3d, TyGe::kLinearEnt3d}},
        {"elliptical arc", std::make_unique<TyGeEllipArc3d>(), TyGe::kEllipArc3d,
         {TyGe::kEntity3d, TyGe::kCurve3d}, {TyGe::kCircArc3d}},
        {"NURBS", std::make_unique<TyGeNurbCurve3d>(), TyGe::kNurbCurve3d, {TyGe::kCurve3d}, {TyGe::kPolyline3d}},
        {"polyline", std::make_unique<TyGePolyline3d>(), TyGe::kPolyline3d, {TyGe::kCurve3d}, {TyGe::kNurbCurve3d}},
        {"composite", std::make_unique<TyGeCompositeCurve3d>(), TyGe::kCompositeCrv3d, {TyGe::kCurve3d}, {TyGe::kLine3d}},
        {"bound block", std::make_unique<TyGeBoundBlock3d>(), TyGe::kBoundBlock3d, {TyGe::kEntity3d}, {TyGe::kCurve3d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.pEntity->type(), c.type);
        EXPECT_TRUE(c.pEntity->isKindOf(c.type));
        for (TyGe::EntityId kind : c.kinds)
            EXPECT_TRUE(c.pEntity->isKindOf(kind)) << kind;
        for (TyGe::EntityId kind : c.notKinds)
            EXPECT_FALSE(c.pEntity->isKindOf(kind)) << kind;
        // The caller owns what copy() returns. The type is asked through the base pointer, so a
        // copy that had lost its derived class would show here.
        std::unique_ptr<TyGeEntity3d> pCopy(c.pEntity->copy());
        EXPECT_EQ(pCopy->type(), c.type);
    }
}

TEST_F(GeCurveTest, CopiesAreDeepAndEqualPointForPoint)
{
    for (const Curve3dSample& sample : boundedCurve3dSamples()) {
        SCOPED_TRACE(sample.name);
        std::unique_ptr<TyGeCurve3d> pCurve = sample.make();
        // The copy comes back as an entity pointer. The cast down is valid because a copy has the
        // type of its source, here a curve.
        std::unique_ptr<TyGeCurve3d> pCopy(static_cast<TyGeCurve3d*>(pCurve->copy()));
        TyGeInterval interval;
        pCurve->getInterval(interval);
        std::vector<double> params = sampleParams(interval);
        // The reference points are taken from the copy before the original changes, so a later
        // difference can come only from state that the two share.
        std::vector<TyGePoint3d> before;
        for (double t : params)
            before.push_back(pCopy->evalPoint(t));
        // Both steps are needed. The move would shift shared points by 5 in each coordinate, far
        // above the 1e-12 allowed, and the reset frees whatever storage the copy might still
        // borrow from the original.
        pCurve->transformBy(TyGeMatrix3d::translation(TyGeVector3d(5, 5, 5)));
        pCurve.reset();
        for (size_t i = 0; i < params.size(); ++i)
            expectPointNear(pCopy->evalPoint(params[i]), before[i]);
    }
}

TEST_F(GeCurveTest, EvaluatesTheDefiningFormulas)
{
    // A segment runs from parameter 0 to 1. At 0.25 the point is (1, 1, 1) plus a quarter of (2,
    // 4, -2), which gives (1.5, 2, 0.5).
    TyGeLineSeg3d seg(TyGePoint3d(1, 1, 1), TyGePoint3d(3, 5, -1));
    expectPointNear(seg.evalPoint(0.25), TyGePoint3d(1.5, 2, 0.5));
    expectPointNear(seg.midPoint(), TyGePoint3d(2, 3, 0));

    // Angles count from the reference vector about the normal, here from x towards y. With radius
    // 2 around (1, 0, 0), a quarter turn gives (1, 2, 0) and the half turn at the end gives (-1,
    // 0, 0).
    TyGeCircArc3d arc(TyGePoint3d(1, 0, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 0.0, kPi);
    expectPointNear(arc.evalPoint(kPi / 2), TyGePoint3d(1, 2, 0));
    expectPointNear(arc.endPoint(), TyGePoint3d(-1, 0, 0));

    // Parameter 0 lies on the major axis and a quarter turn later the point lies on the minor
    // axis. With y as major and z as minor axis, swapped axes or radii would show at once.
    TyGeEllipArc3d ellipse(TyGePoint3d::kOrigin, TyGeVector3d::kYAxis, TyGeVector3d::kZAxis, 3.0, 1.0, 0.0, kPi);
    expectPointNear(ellipse.evalPoint(0.0), TyGePoint3d(0, 3, 0));
    expectPointNear(ellipse.evalPoint(kPi / 2), TyGePoint3d(0, 0, 1));

    // Every point of the rational quarter circle lies on the unit circle.
    TyGeNurbCurve3d quarter = quarterCircleNurbs();
    for (double t : {0.0, 0.1, 0.37, 0.5, 0.81, 1.0})
        EXPECT_NEAR(quarter.evalPoint(t).asVector().length(), 1.0, 1e-14) << t;
    // By symmetry the middle parameter lands at 45 degrees. The check on the radius alone would
    // accept a point that had slid along the circle.
    expectPointNear(quarter.evalPoint(0.5), TyGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-14);

    // A cubic without inner knots is its Bezier curve.
    const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots, which is the length of the array
    // above.
    TyGePoint3dArray points = {TyGePoint3d(0, 0, 0), TyGePoint3d(1, 3, 0), TyGePoint3d(3, 3, 1), TyGePoint3d(4, 0, 2)};
    TyGeNurbCurve3d bezier(3, TyGeKnotVector(8, knots), points);
    for (double t : {0.0, 0.2, 0.5, 0.9, 1.0}) {
        // These are the cubic Bernstein weights, which add up to 1. At t = 0.5 they are 0.125,
        // 0.375, 0.375 and 0.125, giving the point (2, 2.25, 0.625). The sum below relies on a
        // default point being the origin.
        double b[4] = {std::pow(1 - t, 3), 3 * t * std::pow(1 - t, 2), 3 * t * t * (1 - t), t * t * t};
        TyGePoint3d expected;
        for (int i = 0; i < 4; ++i)
            expected += points[i].asVector() * b[i];
        expectPointNear(bezier.evalPoint(t), expected, 1e-13);
    }

    TyGePoint3dArray corners = {TyGePoint3d(0, 0, 0), TyGePoint3d(2, 0, 0), TyGePoint3d(2, 2, 0)};
    TyGePolyline3d polyline(corners);
    // A polyline spends one unit of parameter on each segment, so 1.5 is the middle of the second
    // one. The last parameter is 2, and 7.0 beyond it is held at the last corner instead of
    // running on along the segment.
    expectPointNear(polyline.evalPoint(1.5), TyGePoint3d(2, 1, 0));
    expectPointNear(polyline.evalPoint(7.0), TyGePoint3d(2, 2, 0));
}

TEST_F(GeCurveTest, EndsAndClosure)
{
    TyGePoint3d start;
    TyGePoint3d end;
    // An unbounded line has no ends to report, so both queries answer false and it does not count
    // as closed.
    TyGeLine3d line(TyGePoint3d(1, 2, 3), TyGeVector3d::kXAxis);
    EXPECT_FALSE(line.hasStartPoint(start));
    EXPECT_FALSE(line.hasEndPoint(end));
    EXPECT_FALSE(line.isClosed());

    TyGeLineSeg3d seg(TyGePoint3d(1, 2, 3), TyGePoint3d(4, 5, 6));
    // The ends are compared only if the calls filled them in, so a false answer stops the test
    // here rather than comparing stale points.
    ASSERT_TRUE(seg.hasStartPoint(start));
    ASSERT_TRUE(seg.hasEndPoint(end));
    EXPECT_EQ(start, TyGePoint3d(1, 2, 3));
    EXPECT_EQ(end, TyGePoint3d(4, 5, 6));
    EXPECT_FALSE(seg.isClosed());

    // Built without angles, the arc is a full circle. Its two ends are computed from different
    // angles and agree only up to rounding, hence the looser tolerance. The half circle on the
    // next line has its ends 2 apart.
    EXPECT_TRUE(TyGeCircArc3d(TyGePoint3d::kOrigin, TyGeVector3d(0, 1, 1), 3.0).isClosed(looseTol()));
    EXPECT_FALSE(TyGeCircArc3d(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 1.0, 0.0, kPi).isClosed());

    // The last corner misses the first by 1e-6 in z. The default point tolerance treats that as a
    // gap, while the 1e-5 set below closes it, so isClosed must use the tolerance it is given.
    TyGePoint3dArray ring = {TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0), TyGePoint3d(1, 1, 0), TyGePoint3d(0, 0, 1e-6)};
    TyGePolyline3d nearlyClosed(ring);
    EXPECT_FALSE(nearlyClosed.isClosed());
    TyGeTol coarse;
    coarse.setEqualPoint(1e-5);
    EXPECT_TRUE(nearlyClosed.isClosed(coarse));

    // The end knots are repeated three times for degree 2, so the curve starts and ends on its
    // first and last control points. These coincide, which closes it. The count fits too: 4 points
    // + 2 + 1 = 7 knots.
    const double knots[] = {0, 0, 0, 1, 2, 2, 2};
    TyGePoint3dArray loop = {TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0), TyGePoint3d(1, 1, 0), TyGePoint3d(0, 0, 0)};
    EXPECT_TRUE(TyGeNurbCurve3d(2, TyGeKnotVector(7, knots), loop).isClosed());
}

TEST_F(GeCurveTest, ACurveIsDegenerateWhenAllOfItLiesWithinThePointTolerance)
{
    TyGeTol tol;
    tol.setEqualPoint(1e-7);
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const TyGePoint3d p(1, 2, 3);
    // In the first case the second and third control points lie 5e-8 and 9e-8 from the first but
    // about 1.03e-7 from each other, so not every pair need be within the 1e-7 tolerance. In the
    // second case the two ends are equal and a middle point 2e-7 away must still keep the curve
    // from being degenerate.
    const struct {
        const char* what;
        std::shared_ptr<TyGeCurve3d> pCurve;
        bool degenerate;
    } cases[] = {
        {"NURBS on one point", std::make_shared<TyGeNurbCurve3d>(
                                   2, TyGeKnotVector(6, knots),
                                   TyGePoint3dArray{p, p + TyGeVector3d(5e-8, 0, 0), p + TyGeVector3d(0, 0, 9e-8)}),
         true},
        {"NURBS with one control point off", std::make_shared<TyGeNurbCurve3d>(
                                                 2, TyGeKnotVector(6, knots),
                                                 TyGePoint3dArray{p, p + TyGeVector3d(2e-7, 0, 0), p}),
         false},
        {"zero-length segment", std::make_shared<TyGeLineSeg3d>(p, p), true},
        {"segment", std::make_shared<TyGeLineSeg3d>(p, p + TyGeVector3d(1, 0, 0)), false},
        {"unbounded line", std::make_shared<TyGeLine3d>(p, TyGeVector3d::kXAxis), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pCurve->isDegenerate(tol), c.degenerate) << c.what;
}

TEST_F(GeCurveTest, LengthsBetweenParameters)
{
    TyGeLineSeg3d seg(TyGePoint3d(0, 0, 0), TyGePoint3d(3, 4, 0));
    EXPECT_DOUBLE_EQ(seg.length(0.0, 1.0), 5.0);
    // The parameters may come in falling order: the length from 1.0 back to 0.5 is 2.5, not -2.5.
    EXPECT_DOUBLE_EQ(seg.length(1.0, 0.5), 2.5);

    TyGeCircArc3d arc(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, 2.0);
    EXPECT_DOUBLE_EQ(arc.length(0.0, kPi), 2.0 * kPi);

    // An ellipse of equal radii is a circle, so the elliptical arc's length can be checked against
    // 2 pi times 2 without an approximate formula.
    TyGeEllipArc3d circle(TyGePoint3d::kOrigin, TyGeVector3d::kXAxis, TyGeVector3d::kYAxis, 2.0, 2.0, 0.0, 2 * kPi);
    EXPECT_NEAR(circle.length(0.0, 2 * kPi), 4.0 * kPi, 1e-9);
    // The perimeter of an ellipse with radii 2 and 1 (Ramanujan's second formula is exact to
    // far below this tolerance for so mild an ellipse).
    TyGeEllipArc3d ellipse(TyGePoint3d::kOrigin, TyGeVector3d::kXAxis, TyGeVector3d::kYAxis, 2.0, 1.0, 0.0, 2 * kPi);
    // This is ((a - b) / (a + b)) squared for radii 2 and 1, that is (1 / 3) squared. The formula
    // then gives a perimeter of about 9.68845.
    double h = 1.0 / 9.0;
    double ramanujan = kPi * 3.0 * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
    EXPECT_NEAR(ellipse.length(0.0, 2 * kPi), ramanujan, 1e-6);

    // A quarter of the unit circle is pi / 2 long. Length must follow the curve itself here, since
    // the parameter runs from 0 to 1 and is not the angle.
    EXPECT_NEAR(quarterCircleNurbs().length(0.0, 1.0), kPi / 2, 1e-9);

    TyGePoint3dArray corners = {TyGePoint3d(0, 0, 0), TyGePoint3d(2, 0, 0), TyGePoint3d(2, 2, 0)};
    TyGePolyline3d polyline(corners);
    EXPECT_DOUBLE_EQ(polyline.length(0.0, 2.0), 4.0);
    // From 0.5 to 1.5 the path takes the second half of one segment and the first half of the
    // next, 1 + 1. A straight distance between the two points would be about 1.41.
    EXPECT_DOUBLE_EQ(polyline.length(0.5, 1.5), 2.0);

    // This counts on the composite being the last 3D sample. Its pieces are a stretch of length 2,
    // one of length pi and the cubic NURBS, in that order.
    std::unique_ptr<TyGeCurve3d> pComposite = boundedCurve3dSamples().back().make();
    TyGeNurbCurve3d nurbs = cubicNurbs();
    EXPECT_NEAR(pComposite->length(0.0, 3.0), 2.0 + kPi + nurbs.length(0.0, 1.0), 1e-9);
    // Each piece of a composite takes one unit of parameter whatever its own interval. Half of the
    // first piece is 1 and half of the second is pi / 2, so the composite must map its parameter
    // into that of the piece.
    EXPECT_NEAR(pComposite->length(0.5, 1.5), 1.0 + kPi / 2, 1e-9);
}

// A curve whose points carry rounding noise far above any tolerance: halving its pieces never
// makes two estimates agree.
class NoisyCurve : public TyGeLineSeg3d {
public:
    // Returns the point of the segment pushed along y by 0 to 999 millionths, with a new push on
    // each call, so even the same parameter gives different points. The generator's product
    // overflows on purpose: unsigned 32-bit arithmetic wraps and is well defined.
    TyGePoint3d evalPoint(double param) const override
    {
        ++mEvaluations;
        mNoise = mNoise * 1103515245u + 12345u;
        return TyGeLineSeg3d::evalPoint(param) + TyGeVector3d(0, double(mNoise % 1000) * 1e-6, 0);
    }
    // Passes over the segment's own length and calls the general one of TyGeCurve3d, which is the
    // code this test is about.
    double length(double fromParam, double toParam, double tolerance) const override
    {
        return TyGeCurve3d::length(fromParam, toParam, tolerance);
    }
    // Both members change inside evalPoint, which is const, so they have to be mutable. The fixed
    // seed of 1 makes each run draw the same noise.
    mutable long mEvaluations = 0;
    mutable uint32_t mNoise = 1;
};

TEST_F(GeCurveTest, LengthOfACurveThatNeverConvergesDoesNotRunAway)
{
    NoisyCurve curve;
    // The asked tolerance of 1e-12 is far below noise of up to about 1e-3, so refining cannot
    // settle by agreement and has to end by some limit. Noise can lengthen the measured path,
    // which is why the length has only a lower bound. The count of evaluations is what shows that
    // the work stayed bounded.
    double length = curve.length(0.0, 1.0, 1e-12);
    EXPECT_GT(length, 0.99);
    EXPECT_LT(curve.mEvaluations, 200000);
}

TEST_F(GeCurveTest, BoundBlocksHoldTheCurveAndNoMore)
{
    // The arc runs from (3, 1, 1) to (1, 3, 1), so its box reaches from 1 to 3 in x and y. A box
    // of the full circle would start at -1.
    TyGeCircArc3d quarter(TyGePoint3d(1, 1, 1), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 0.0, kPi / 2);
    TyGeBoundBlock3d box = quarter.orthoBoundBlock();
    expectPointNear(box.minPoint(), TyGePoint3d(1, 1, 1));
    expectPointNear(box.maxPoint(), TyGePoint3d(3, 3, 1));

    // Across the turn at angle pi the arc reaches x = -2 although neither end does.
    TyGeCircArc3d over(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 3.0, 3.5);
    // The ends lie at 2 cos 3 = -1.980 and 2 cos 3.5 = -1.873. A box made from them alone would
    // miss the true extreme by about 0.02.
    EXPECT_NEAR(over.orthoBoundBlock().minPoint().x, -2.0, 1e-12);

    TyGeEllipArc3d ellipse(TyGePoint3d::kOrigin, TyGeVector3d(1, 1, 0), TyGeVector3d(-1, 1, 0), std::sqrt(2.0),
                           std::sqrt(2.0) / 2, 0.0, 2 * kPi);
    TyGeBoundBlock3d ellipseBox = ellipse.orthoBoundBlock();
    // The radii and the diagonal axes make the half axes (1, 1) and (-0.5, 0.5). So x = cos t -
    // 0.5 sin t, whose maximum is sqrt(1 + 0.25), about 1.118. By symmetry y reaches the same
    // value, and neither extreme lies at an end of an axis.
    double reach = std::sqrt(1.0 + 0.25);
    expectPointNear(ellipseBox.maxPoint(), TyGePoint3d(reach, reach, 0));

    TyGeBoundBlock3d quarterNurbsBox = quarterCircleNurbs().orthoBoundBlock();
    expectPointNear(quarterNurbsBox.minPoint(), TyGePoint3d(0, 0, 0), 1e-12);
    expectPointNear(quarterNurbsBox.maxPoint(), TyGePoint3d(1, 1, 0), 1e-12);

    // An unbounded line has an infinite box. The infinities are compared for equality because a
    // difference of two of them is NaN.
    TyGeBoundBlock3d all = TyGeLine3d().orthoBoundBlock();
    EXPECT_EQ(all.minPoint().x, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(all.maxPoint().z, std::numeric_limits<double>::infinity());

    for (const Curve3dSample& sample : boundedCurve3dSamples()) {
        SCOPED_TRACE(sample.name);
        std::unique_ptr<TyGeCurve3d> pCurve = sample.make();
        TyGeBoundBlock3d sampleBox = pCurve->orthoBoundBlock();
        TyGeInterval interval;
        pCurve->getInterval(interval);
        // The box is widened by 1e-9 so that a sample on its face does not fail by rounding. This
        // loop finds boxes that are too small; ones that are too large are caught by the exact
        // corners above.
        TyGeBoundBlock3d grown(sampleBox.minPoint() - TyGeVector3d(1e-9, 1e-9, 1e-9),
                               sampleBox.maxPoint() + TyGeVector3d(1e-9, 1e-9, 1e-9));
        for (double t : sampleParams(interval, 101))
            EXPECT_TRUE(grown.contains(pCurve->evalPoint(t))) << t;
    }
}

TEST_F(GeCurveTest, TransformingMovesEveryPointByTheMatrix)
{
    // A rigid motion, an even scaling and a mirroring. The mirror matters for curves with a sense
    // of turning, which must still reach the mirrored point at the same parameter.
    const TyGeMatrix3d matrices[] = {
        TyGeMatrix3d::rotation(0.7, TyGeVector3d(1, 2, 3), TyGePoint3d(1, 0, -1)) * TyGeMatrix3d::translation(TyGeVector3d(4, -2, 1)),
        TyGeMatrix3d::scaling(2.5, TyGePoint3d(1, 1, 1)),
        TyGeMatrix3d::scaling(TyGeScale3d(-1, 1, 1)),
    };
    for (const Curve3dSample& sample : boundedCurve3dSamples()) {
        for (const TyGeMatrix3d& m : matrices) {
            SCOPED_TRACE(sample.name);
            std::unique_ptr<TyGeCurve3d> pCurve = sample.make();
            // A second curve from the same maker stands for the moved one, so the first stays in
            // place as the reference. Comparing at equal t means that a transformation may not
            // stretch or shift the parameter, not even when it scales by 2.5.
            std::unique_ptr<TyGeCurve3d> pMoved = sample.make();
            pMoved->transformBy(m);
            TyGeInterval interval;
            pCurve->getInterval(interval);
            for (double t : sampleParams(interval))
                expectPointNear(pMoved->evalPoint(t), pCurve->evalPoint(t).transformBy(m), 1e-11);
        }
    }
    // A quarter turn about z takes (x, y) to (-y, x), so x from 0 to 1 and y from 0 to 2 become y
    // from 0 to 1 and x from -2 to 0. The lower and upper corners have to be sorted out anew after
    // the turn.
    TyGeBoundBlock3d box(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 3));
    box.transformBy(TyGeMatrix3d::rotation(kPi / 2, TyGeVector3d::kZAxis));
    expectPointNear(box.minPoint(), TyGePoint3d(-2, 0, 0));
    expectPointNear(box.maxPoint(), TyGePoint3d(0, 1, 3));
}

TEST_F(GeCurveTest, TwoDimensionalCurvesEvaluateAndTransform)
{
    // The two arcs differ only in their sense. At a quarter turn one is at (0, 1) and the other at
    // (0, -1), so the angle itself stays positive and the side changes.
    TyGeCircArc2d counter(TyGePoint2d(0, 0), 1.0, 0.0, kPi / 2);
    TyGeCircArc2d clockwise(TyGePoint2d(0, 0), 1.0, 0.0, kPi / 2, TyGeVector2d::kXAxis, true);
    EXPECT_NEAR(counter.evalPoint(kPi / 2).y, 1.0, 1e-15);
    EXPECT_NEAR(clockwise.evalPoint(kPi / 2).y, -1.0, 1e-15);

    // Flipping the y axis reverses the sense of rotation, so a counterclockwise arc has to become
    // a clockwise one to keep passing its points in the same order.
    TyGeCircArc2d mirrored = counter;
    mirrored.transformBy(TyGeMatrix2d().setCoordSystem(TyGePoint2d::kOrigin, TyGeVector2d(1, 0), TyGeVector2d(0, -1)));
    EXPECT_TRUE(mirrored.isClockWise());

    // The last matrix swaps x and y and adds (1, 1), taking (x, y) to (1 + y, 1 + x). This is a
    // mirroring too, so the samples are also tested with their sense reversed.
    const TyGeMatrix2d matrices[] = {
        TyGeMatrix2d::rotation(0.7, TyGePoint2d(1, 2)) * TyGeMatrix2d::translation(TyGeVector2d(3, -1)),
        TyGeMatrix2d::scaling(0.5, TyGePoint2d(-1, 1)),
        TyGeMatrix2d().setCoordSystem(TyGePoint2d(1, 1), TyGeVector2d(0, 1), TyGeVector2d(1, 0)),
    };
    for (const Curve2dSample& sample : boundedCurve2dSamples()) {
        for (const TyGeMatrix2d& m : matrices) {
            SCOPED_TRACE(sample.name);
            std::unique_ptr<TyGeCurve2d> pCurve = sample.make();
            std::unique_ptr<TyGeCurve2d> pMoved(static_cast<TyGeCurve2d*>(pCurve->copy()));
            pMoved->transformBy(m);
            TyGeInterval interval;
            pCurve->getInterval(interval);
            for (double t : sampleParams(interval)) {
                TyGePoint2d expected = pCurve->evalPoint(t).transformBy(m);
                EXPECT_NEAR(pMoved->evalPoint(t).x, expected.x, 1e-12);
                EXPECT_NEAR(pMoved->evalPoint(t).y, expected.y, 1e-12);
            }
        }
    }
}

TEST_F(GeCurveTest, NurbsDefinitionsThatMakeNoCurveAreRefused)
{
    // A valid definition for degree 2: three control points need 3 + 2 + 1 = 6 knots, and these
    // run without falling over the interval from 0 to 1.
    const double good[] = {0, 0, 0, 1, 1, 1};
    TyGePoint3dArray three = {TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 0), TyGePoint3d(2, 0, 0)};
    struct Case {
        const char* what;
        int degree;
        std::vector<double> knots;
        TyGePoint3dArray points;
        TyGeDoubleArray weights;
    };
    // A comparison with NaN is false, so a check that only asks whether a knot is smaller than the
    // one before would let this value through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Apart from the case of the wrong knot count, the cases keep to points + degree + 1 knots:
    // degree 0 has 4, degree 26 has 30 and degree 3 has 7. They must therefore be refused for
    // something other than the count.
    const Case cases[] = {
        {"degree 0", 0, {0, 0, 1, 1}, three, {}},
        {"degree above the bound", 26, std::vector<double>(30, 0.0), three, {}},
        {"too few control points", 3, {0, 0, 0, 0, 1, 1, 1}, three, {}},
        {"knot count off by one", 2, {0, 0, 0, 1, 1}, three, {}},
        {"decreasing knots", 2, {0, 0, 1, 0.5, 1, 1}, three, {}},
        {"empty interval", 2, {0, 0, 0, 0, 0, 0}, three, {}},
        {"NaN knot", 2, {0, 0, 0, nan, 1, 1}, three, {}},
        {"weight count off", 2, {0, 0, 0, 1, 1, 1}, three, {1.0, 1.0}},
        {"zero weight", 2, {0, 0, 0, 1, 1, 1}, three, {1.0, 0.0, 1.0}},
        {"infinite control point", 2, {0, 0, 0, 1, 1, 1},
         {TyGePoint3d(0, 0, 0), TyGePoint3d(std::numeric_limits<double>::infinity(), 0, 0), TyGePoint3d(2, 0, 0)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a valid curve, so that a refused set can be shown to leave the old
        // degree, knots and shape in place.
        TyGeNurbCurve3d curve(2, TyGeKnotVector(6, good), three);
        ASSERT_EQ(curve.numControlPoints(), 3);
        EXPECT_FALSE(curve.set(c.degree, TyGeKnotVector(int(c.knots.size()), c.knots.data()), c.points, c.weights));
        EXPECT_EQ(curve.degree(), 2);
        EXPECT_EQ(curve.knots().length(), 6);
        // Exact equality is fair here, since the same definition goes through the same arithmetic
        // as in the fresh curve.
        EXPECT_EQ(curve.evalPoint(0.5), TyGeNurbCurve3d(2, TyGeKnotVector(6, good), three).evalPoint(0.5));
    }
    // A default NURBS has no definition. Evaluating it gives the origin, and tessellating it
    // reports failure.
    TyGeNurbCurve3d empty;
    EXPECT_EQ(empty.evalPoint(0.5), TyGePoint3d::kOrigin);
    TyGePoint3dArray points;
    EXPECT_FALSE(empty.toPolyline(points));
}

TEST_F(GeCurveTest, TessellationFollowsKnotSpansWithinItsLimit)
{
    TyGeNurbCurve3d cubic = cubicNurbs();   // two non-empty spans
    TyGePoint3dArray points;
    ASSERT_TRUE(cubic.toPolyline(points, 5, 10000));
    // Each of the two spans is cut into 5 times the degree, 15 steps, and one closing point is
    // added: 31 in all. Point 15 is therefore the inner knot at 0.5, which must be hit exactly and
    // not stepped over.
    EXPECT_EQ(points.length(), 2 * 5 * 3 + 1);
    EXPECT_EQ(points.first(), cubic.evalPoint(0.0));
    EXPECT_EQ(points[15], cubic.evalPoint(0.5));
    EXPECT_EQ(points.last(), cubic.evalPoint(1.0));

    // The limit of 11 lies below the 31 points asked for, so the steps have to become coarser. The
    // list must still end on the curve's end and not simply break off.
    ASSERT_TRUE(cubic.toPolyline(points, 5, 11));
    EXPECT_LE(points.length(), 11);
    EXPECT_EQ(points.last(), cubic.evalPoint(1.0));
}

TEST_F(GeCurveTest, CompositeChainsBoundedCurvesOnly)
{
    TyGeLineSeg3d first(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    TyGeLineSeg3d second(TyGePoint3d(1, 0, 0), TyGePoint3d(1, 4, 0));
    TyGeLine3d unbounded;
    TyGeCompositeCurve3d composite;
    ASSERT_TRUE(composite.setCurveList({&first, &second}));
    // An unbounded line has no end to chain the next curve to, and a null entry is no curve. Both
    // lists are refused as a whole, and the count below shows that the earlier two curves are
    // still there.
    EXPECT_FALSE(composite.setCurveList({&first, &unbounded}));
    EXPECT_FALSE(composite.setCurveList({&first, nullptr}));
    ASSERT_EQ(composite.numCurves(), 2);

    TyGeInterval interval;
    composite.getInterval(interval);
    EXPECT_EQ(interval.upperBound(), 2.0);
    // Each curve takes one unit, so 1.25 is a quarter of the way along the second segment: 0.25
    // times 4 gives y = 1.
    EXPECT_EQ(composite.evalPoint(1.25), TyGePoint3d(1, 1, 0));
    EXPECT_EQ(composite.evalPoint(2.0), TyGePoint3d(1, 4, 0));

    TyGeCompositeCurve3d assigned;
    // The assigned composite must own its own pieces. If it shared them, moving the first by 9 in
    // z would move this one as well.
    assigned = composite;
    composite.transformBy(TyGeMatrix3d::translation(TyGeVector3d(0, 0, 9)));
    EXPECT_EQ(assigned.evalPoint(2.0), TyGePoint3d(1, 4, 0));
}


// Start angles on both sides of zero and of every size up to a few turns: start + 2 pi rounds to
// an end a hair above or below one turn from the start for many of them.
std::vector<double> manyStartAngles()
{
    std::vector<double> angles;
    // The angles run from -17.31 to about 17.29 in steps of 0.01731, and i = 1000 gives exactly 0.
    for (int i = 0; i < 2000; ++i)
        angles.push_back((i - 1000) * 0.01731);
    return angles;
}

// The start angles of the arcs that failed a check, for the failure message.
class FailedStarts {
public:
    // Records the start instead of failing on the spot, so that a fault shared by hundreds of
    // starts gives one message.
    void check(bool ok, double start)
    {
        if (!ok)
            mStarts.push_back(start);
    }
    ::testing::AssertionResult none() const
    {
        if (mStarts.empty())
            return ::testing::AssertionSuccess();
        // The first failing start is printed in full, which is enough to repeat the case by
        // itself.
        return ::testing::AssertionFailure() << mStarts.size() << " start angles, first "
                                             << testing::PrintToString(mStarts.front());
    }

private:
    std::vector<double> mStarts;
};

TEST_F(GeCurveTest, AnArcOfAFullTurnInSpaceIsNeverFoldedToAPoint)
{
    const TyGePoint3d center(1, 2, 3);
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TyGeCurve3d>(double, double)> make;
        double length;
        TyGePoint3d min;
        TyGePoint3d max;
    };
    // For radii 3 and 1.5 this is (1.5 / 4.5) squared, 1 / 9 again. The perimeter in the table
    // comes to about 14.533.
    const double h = (3.0 - 1.5) * (3.0 - 1.5) / ((3.0 + 1.5) * (3.0 + 1.5));
    // The boxes are the centre plus and minus the radii: 1 ± 2 and 2 ± 2 for the circle, 1 ± 3 and
    // 2 ± 1.5 for the ellipse. The makers hold the centre by reference, so they must not outlive
    // this test.
    const Case cases[] = {
        {"circular arc",
         [&](double start, double end) {
             return std::make_unique<TyGeCircArc3d>(center, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, start,
                                                    end);
         },
         4.0 * kPi, TyGePoint3d(-1, 0, 3), TyGePoint3d(3, 4, 3)},
        {"elliptical arc",
         [&](double start, double end) {
             return std::make_unique<TyGeEllipArc3d>(center, TyGeVector3d::kXAxis, TyGeVector3d::kYAxis, 3.0, 1.5,
                                                     start, end);
         },
         kPi * 4.5 * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h))), TyGePoint3d(-2, 0.5, 3), TyGePoint3d(4, 3.5, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailedStarts shortArcs;
        FailedStarts openArcs;
        FailedStarts smallBoxes;
        for (double start : manyStartAngles()) {
            // The end is a rounded sum, so the sweep may come out slightly above or below 2 pi.
            // Folding it blindly into one turn could leave a sweep near zero, and the length,
            // closure and box below look at that from three sides.
            const std::unique_ptr<TyGeCurve3d> pArc = c.make(start, start + 2.0 * kPi);
            TyGeInterval interval;
            pArc->getInterval(interval);
            // The length is taken over the interval the arc reports and not over the angles passed
            // in, since the arc may have adjusted its end.
            const double length = pArc->length(interval.lowerBound(), interval.upperBound());
            shortArcs.check(std::fabs(length - c.length) <= 1e-6, start);
            openArcs.check(pArc->isClosed(), start);
            const TyGeBoundBlock3d box = pArc->orthoBoundBlock();
            smallBoxes.check(box.minPoint().isEqualTo(c.min, looseTol()) && box.maxPoint().isEqualTo(c.max, looseTol()),
                             start);
        }
        EXPECT_TRUE(shortArcs.none()) << "length short of a full turn";
        EXPECT_TRUE(openArcs.none()) << "not closed";
        EXPECT_TRUE(smallBoxes.none()) << "box short of the whole curve";
    }
}

// An arc's box is the box of its points, whatever its start and sweep and however its plane
// lies: nothing of the arc outside it, and no more room than the points take up.
TEST_F(GeCurveTest, AnArcsBoxIsTheBoxOfItsPointsForAnyStartAndSweep)
{
    const TyGePoint3d center(1, -2, 3);
    // No component of the normal is zero, so the plane is tilted against x, y and z, and the
    // extremes generally fall at angles that are not multiples of a quarter turn.
    const TyGeVector3d normal = TyGeVector3d(1, 2, 3).normal();
    const TyGeVector3d major = normal.perpVector().normal();
    const TyGeVector3d minor = normal.crossProduct(major);
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TyGeCurve3d>(double, double)> make;
    };
    const Case cases[] = {
        {"circular arc in a tilted plane",
         [&](double start, double end) {
             return std::make_unique<TyGeCircArc3d>(center, normal, major, 2.0, start, end);
         }},
        {"elliptical arc in a tilted plane",
         [&](double start, double end) {
             return std::make_unique<TyGeEllipArc3d>(center, major, minor, 3.0, 1.5, start, end);
         }},
    };
    // The 720 steps are at most half a degree. Between two samples a curve of radius 3 bulges by
    // about 3 * 0.00436 * 0.00436 / 2 = 2.9e-5, which fits within the 1e-4 below. Fewer samples or
    // larger radii need a larger allowance.
    constexpr int kSamples = 721;
    // The most a point between two samples lies beyond them on these radii.
    constexpr double kBetweenSamples = 1e-4;
    const TyGeVector3d between(kBetweenSamples, kBetweenSamples, kBetweenSamples);
    const TyGeVector3d rounding(1e-9, 1e-9, 1e-9);
    const std::vector<double> starts = manyStartAngles();
    for (const Case& c : cases) {
        // The last sweep stops 0.001 short of a full turn and must stay an open arc with its own
        // box.
        for (double sweep : {0.3, 1.0, kPi / 2, 3.0, 5.5, 2 * kPi - 1e-3}) {
            SCOPED_TRACE(std::string(c.what) + ", sweep " + testing::PrintToString(sweep));
            FailedStarts outside;
            FailedStarts loose;
            // Taking each tenth start leaves 200 of them. With six sweeps, two kinds and 721
            // samples that is still about 1.7 million evaluations.
            for (size_t i = 0; i < starts.size(); i += 10) {
                const double start = starts[i];
                const std::unique_ptr<TyGeCurve3d> pArc = c.make(start, start + sweep);
                // The box starts as the single point at the start angle, which is why the loop
                // begins at k = 1. At k = 720 it reaches start + sweep, so both ends are included.
                TyGeBoundBlock3d sampled(pArc->evalPoint(start), pArc->evalPoint(start));
                for (int k = 1; k < kSamples; ++k)
                    sampled.extend(pArc->evalPoint(start + sweep * k / (kSamples - 1)));
                const TyGeBoundBlock3d box = pArc->orthoBoundBlock();
                const TyGeBoundBlock3d grown(box.minPoint() - rounding, box.maxPoint() + rounding);
                // With boxes along the axes, holding both corners of the sampled box means holding
                // all of it. This direction finds arc boxes that are too small, and the check
                // after it, with the roles swapped, those that are too large.
                outside.check(grown.contains(sampled.minPoint()) && grown.contains(sampled.maxPoint()), start);
                const TyGeBoundBlock3d roomy(sampled.minPoint() - between, sampled.maxPoint() + between);
                loose.check(roomy.contains(box.minPoint()) && roomy.contains(box.maxPoint()), start);
            }
            EXPECT_TRUE(outside.none()) << "points of the arc outside its box";
            EXPECT_TRUE(loose.none()) << "box larger than the arc";
        }
    }
}

// The plane's arcs have no length or box of their own: the turn shows in the sweep of the
// interval and in the point half-way along it, which lies across the centre from the start.
TEST_F(GeCurveTest, AnArcOfAFullTurnInThePlaneIsNeverFoldedToAPoint)
{
    const TyGePoint2d center(1, 2);
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TyGeCurve2d>(double, double)> make;
    };
    const Case cases[] = {
        {"circular arc",
         [&](double start, double end) {
             return std::make_unique<TyGeCircArc2d>(center, 2.0, start, end, TyGeVector2d::kXAxis, false);
         }},
        {"elliptical arc",
         [&](double start, double end) {
             return std::make_unique<TyGeEllipArc2d>(center, TyGeVector2d::kXAxis, TyGeVector2d::kYAxis, 3.0, 1.5,
                                                     start, end);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailedStarts shortSweeps;
        FailedStarts openArcs;
        FailedStarts halfWayPoints;
        for (double start : manyStartAngles()) {
            const std::unique_ptr<TyGeCurve2d> pArc = c.make(start, start + 2.0 * kPi);
            TyGeInterval interval;
            pArc->getInterval(interval);
            // The allowance of 1e-12 leaves room for rounding in the sum and the difference of
            // angles up to about 24, yet tells a full turn clearly from a folded one.
            shortSweeps.check(std::fabs(interval.upperBound() - interval.lowerBound() - 2.0 * kPi) <= 1e-12, start);
            openArcs.check(pArc->isClosed(), start);
            const TyGePoint2d first = pArc->evalPoint(interval.lowerBound());
            const TyGePoint2d halfWay = pArc->evalPoint(0.5 * (interval.lowerBound() + interval.upperBound()));
            // Half a turn changes the sign of both cosine and sine, so the point is mirrored in
            // the centre, for the ellipse too. For the circle with start 0 it goes from (3, 2) to
            // (-1, 2). An arc folded to a point would give its start again.
            halfWayPoints.check(halfWay.isEqualTo(center + (center - first), looseTol()), start);
        }
        EXPECT_TRUE(shortSweeps.none()) << "sweep short of a full turn";
        EXPECT_TRUE(openArcs.none()) << "not closed";
        EXPECT_TRUE(halfWayPoints.none()) << "half-way point not across the centre";
    }
}

// Only a sweep within the tolerance of whole turns becomes a full turn; others fold as before.
TEST_F(GeCurveTest, AnglesFoldIntoOneTurnAndWholeTurnsStayAFullTurn)
{
    struct Case {
        const char* what;
        double start;
        double end;
        double sweep;
    };
    // The end moves by whole turns until it lies within one turn above the start: 2.5 pi becomes
    // 0.5 pi and -pi / 2 becomes 1.5 pi. Sweeps close to a non-zero number of turns become 2 pi,
    // but an equal pair stays at 0. The cases place the tolerance between 1e-12 and 1e-6.
    const Case cases[] = {
        {"an equal pair stays a point", 1.0, 1.0, 0.0},
        {"a quarter stays", 1.0, 1.0 + kPi / 2, kPi / 2},
        {"a turn and a quarter folds to a quarter", 0.0, 2.5 * kPi, 0.5 * kPi},
        {"a quarter below the start folds to three quarters", 0.0, -kPi / 2, 1.5 * kPi},
        {"a hair above a turn is a turn", 0.5, 0.5 + 2.0 * kPi + 1e-12, 2.0 * kPi},
        {"two turns are a turn", 0.5, 0.5 + 4.0 * kPi, 2.0 * kPi},
        {"a turn backwards is a turn", 0.5, 0.5 - 2.0 * kPi, 2.0 * kPi},
        {"a turn and a little more than the tolerance folds", 0.0, 2.0 * kPi + 1e-6, 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyGeCircArc3d arc(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 1.0, c.start, c.end);
        // The start must come back unchanged to the last bit, so any folding has to move the end
        // alone. The 1e-9 allowed for the sweep still separates 1e-6 from 0.
        EXPECT_EQ(arc.startAng(), c.start);
        EXPECT_NEAR(arc.endAng() - arc.startAng(), c.sweep, 1e-9);
    }
}

}
