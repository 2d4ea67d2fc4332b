// The curve entities and the point: their geometry, parameters and extents, the arc's frame,
// the ellipse's and spline's refusals, transforms, exact run-time classes and the spline's
// polyline approximation.
#include "TyDbTestFixture.h"

#include "db/TyDb3dPolyline.h"
#include "db/TyDbArc.h"
#include "db/TyDbCircle.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbExtents.h"
#include "db/TyDbLine.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSpline.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxObject.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTolerance = 1e-9;

// Compares coordinate by coordinate, so a failure names the axis that is off. The checks are of
// the EXPECT kind, and a test goes on after one fails.
void expectNear(const TyGePoint3d& actual, const TyGePoint3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TyDbEllipse* newEllipse(const TyGePoint3d& center, const TyGeVector3d& normal, const TyGeVector3d& majorAxis,
                        double ratio, double startAngle, double endAngle)
{
    // The caller owns the ellipse. It is returned even when set refuses the definition; the failed
    // EXPECT then reports the refusal.
    auto* pEllipse = new TyDbEllipse;
    EXPECT_EQ(pEllipse->set(center, normal, majorAxis, ratio, startAngle, endAngle), Tyrn::eOk);
    return pEllipse;
}

// A quadratic B-spline through (0,0,0), (1,2,0), (2,0,0) as control points, clamped.
TyDbSpline* newQuadraticSpline()
{
    // Three control points of degree 2 need 3 + 2 + 1 = 6 knots. The curve is x = 2t, y = 4t(1 -
    // t): it starts and ends on the outer control points but peaks at (1, 1, 0), half as high as
    // the middle one.
    const TyGePoint3dArray points{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    const TyGeDoubleArray knots{0, 0, 0, 1, 1, 1};
    return new TyDbSpline(2, false, false, false, points, knots, TyGeDoubleArray());
}

struct CurveCase {
    const char* mName;
    // Makes a new curve on each call, which the caller must own; the table itself holds no
    // entities.
    std::function<TyDbCurve*()> mMake;
    TyGePoint3d mStart;
    TyGePoint3d mEnd;
    double mStartParam;
    double mEndParam;
    bool mClosed;
    TyGePoint3d mMin;
    TyGePoint3d mMax;
};

// The boxes belong to the curve, not to its defining data: the spline reaches y = 1 although a
// control point has y = 2, and the quarter arc fills only 0 to 1. The closed polyline of three
// vertices ends at parameter 3, because the closing segment counts as well, and its end is its
// first vertex again.
const CurveCase kCurveCases[] = {
    {"line", [] { return new TyDbLine({1, 2, 3}, {4, -2, 3}); }, {1, 2, 3}, {4, -2, 3}, 0.0, 1.0, false,
     {1, -2, 3}, {4, 2, 3}},
    {"circle", [] { return new TyDbCircle({1, 1, 0}, TyGeVector3d::kZAxis, 2.0); }, {3, 1, 0}, {3, 1, 0}, 0.0,
     2 * kPi, true, {-1, -1, 0}, {3, 3, 0}},
    {"arc", [] { return new TyDbArc({0, 0, 0}, TyGeVector3d::kZAxis, 1.0, 0.0, kPi / 2); }, {1, 0, 0},
     {0, 1, 0}, 0.0, kPi / 2, false, {0, 0, 0}, {1, 1, 0}},
    {"ellipse", [] { return newEllipse({0, 0, 0}, TyGeVector3d::kZAxis, {2, 0, 0}, 0.5, 0.0, 2 * kPi); },
     {2, 0, 0}, {2, 0, 0}, 0.0, 2 * kPi, true, {-2, -1, 0}, {2, 1, 0}},
    {"spline", newQuadraticSpline, {0, 0, 0}, {2, 0, 0}, 0.0, 1.0, false, {0, 0, 0}, {2, 1, 0}},
    {"polyline",
     [] {
         return new TyDb3dPolyline(TyDb::k3dSimplePoly, TyGePoint3dArray{{0, 0, 0}, {1, 0, 0}, {1, 1, 5}}, true);
     },
     {0, 0, 0}, {0, 0, 0}, 0.0, 3.0, true, {0, 0, 0}, {1, 1, 5}},
};

}

// A class derived from the line, as a module might make one.
class TyDbTestDerivedLine : public TyDbLine {
public:
    TYRX_DECLARE_MEMBERS(TyDbTestDerivedLine);
};

TYRX_CONS_DEFINE_MEMBERS(TyDbTestDerivedLine, TyDbLine);

class CurveEntityTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The derived class has to be initialised before the hierarchy is built, and both before a
        // test asks for its descriptor. The fixture's own set-up comes first.
        TyDbTestDerivedLine::rxInit();
        tyrxBuildClassHierarchy();
    }
};

TEST_F(CurveEntityTest, EachCurveAnswersItsEndsParametersClosureAndExtents)
{
    for (const CurveCase& c : kCurveCases) {
        SCOPED_TRACE(c.mName);
        std::unique_ptr<TyDbCurve> pCurve(c.mMake());
        TyGePoint3d start;
        TyGePoint3d end;
        // Both start at a value that no case expects, so a call that answers eOk without writing
        // its result is caught.
        double startParam = -1.0;
        double endParam = -1.0;
        ASSERT_EQ(pCurve->getStartPoint(start), Tyrn::eOk);
        ASSERT_EQ(pCurve->getEndPoint(end), Tyrn::eOk);
        ASSERT_EQ(pCurve->getStartParam(startParam), Tyrn::eOk);
        ASSERT_EQ(pCurve->getEndParam(endParam), Tyrn::eOk);
        expectNear(start, c.mStart);
        expectNear(end, c.mEnd);
        EXPECT_NEAR(startParam, c.mStartParam, kTolerance);
        EXPECT_NEAR(endParam, c.mEndParam, kTolerance);
        EXPECT_EQ(pCurve->isClosed(), c.mClosed);
        TyDbExtents extents;
        ASSERT_EQ(pCurve->getGeomExtents(extents), Tyrn::eOk);
        expectNear(extents.minPoint(), c.mMin);
        expectNear(extents.maxPoint(), c.mMax);
    }
}

TEST_F(CurveEntityTest, APointAtAParameterOutsideTheCurveIsRefused)
{
    TyDbLine line({0, 0, 0}, {2, 0, 0});
    TyGePoint3d point;
    ASSERT_EQ(line.getPointAtParam(0.5, point), Tyrn::eOk);
    expectNear(point, {1, 0, 0});
    // The line's parameters run from 0 to 1, so 1.5 lies beyond its end and is not extrapolated.
    // The refused call must leave the point of the previous call, (1, 0, 0), in place.
    EXPECT_EQ(line.getPointAtParam(1.5, point), Tyrn::eInvalidInput);
    expectNear(point, {1, 0, 0});
}

TEST_F(CurveEntityTest, CurvesWithoutGeometryAnswerNotApplicableAndNoExtents)
{
    TyDbSpline spline;
    TyDb3dPolyline polyline;
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (TyDbCurve* pCurve : {static_cast<TyDbCurve*>(&spline), static_cast<TyDbCurve*>(&polyline)}) {
        // An arbitrary value that must survive the refused call, showing that the output is not
        // written on failure.
        double param = 7.0;
        EXPECT_EQ(pCurve->getStartParam(param), Tyrn::eNotApplicable);
        EXPECT_EQ(param, 7.0);
        TyDbExtents extents;
        // Missing geometry is reported differently here than for parameters: the extents have an
        // error of their own, and the box stays empty instead of shrinking to the origin.
        EXPECT_EQ(pCurve->getGeomExtents(extents), Tyrn::eInvalidExtents);
        EXPECT_TRUE(extents.isEmpty());
    }
}

TEST_F(CurveEntityTest, APointsExtentsAreItsPosition)
{
    TyDbPoint point({1, -2, 3});
    TyDbExtents extents;
    ASSERT_EQ(point.getGeomExtents(extents), Tyrn::eOk);
    expectNear(extents.minPoint(), {1, -2, 3});
    expectNear(extents.maxPoint(), {1, -2, 3});
}

// The frame of a normal: x the unit part of its perpendicular vector, y = normal x x. For the
// x axis that is x = Y, y = Z; for -Z it is x = X, y = -Y; for Y it is x = X, y = -Z; for
// (1, 1, 1) the perpendicular vector is X less its part along the normal, (2, -1, -1) / 3, so
// x = (2, -1, -1) / sqrt 6 and y = (0, 1, -1) / sqrt 2.
TEST_F(CurveEntityTest, ArcAnglesAreMeasuredInTheFrameOfTheNormalsPerpendicularVector)
{
    struct Case {
        TyGeVector3d mNormal;
        TyGePoint3d mStart;
        TyGePoint3d mEnd;
    } const cases[] = {
        {TyGeVector3d::kXAxis, {0, 2, 0}, {0, 0, 2}},
        {-TyGeVector3d::kZAxis, {2, 0, 0}, {0, -2, 0}},
        {TyGeVector3d::kYAxis, {2, 0, 0}, {0, 0, -2}},
        {{1, 1, 1},
         {4 / std::sqrt(6.0), -2 / std::sqrt(6.0), -2 / std::sqrt(6.0)},
         {0, std::sqrt(2.0), -std::sqrt(2.0)}},
    };
    for (const Case& c : cases) {
        TyDbArc arc({0, 0, 0}, c.mNormal, 2.0, 0.0, kPi / 2);
        TyGePoint3d start;
        TyGePoint3d end;
        ASSERT_EQ(arc.getStartPoint(start), Tyrn::eOk);
        ASSERT_EQ(arc.getEndPoint(end), Tyrn::eOk);
        expectNear(start, c.mStart);
        expectNear(end, c.mEnd);
    }
}

TEST_F(CurveEntityTest, AnArcWhoseEndAngleIsBelowItsStartRunsCounterclockwiseThroughZero)
{
    // The parameters must rise from start to end, so the end parameter is pi / 2 + 2 pi = 5 pi /
    // 2. Parameter 2 pi then lies inside the range and gives the point at angle 0, while
    // endAngle() still answers pi / 2 as given.
    TyDbArc arc({0, 0, 0}, TyGeVector3d::kZAxis, 1.0, 3 * kPi / 2, kPi / 2);
    double endParam = 0.0;
    ASSERT_EQ(arc.getEndParam(endParam), Tyrn::eOk);
    EXPECT_NEAR(endParam, 5 * kPi / 2, kTolerance);
    TyGePoint3d middle;
    ASSERT_EQ(arc.getPointAtParam(2 * kPi, middle), Tyrn::eOk);
    expectNear(middle, {1, 0, 0});
    EXPECT_DOUBLE_EQ(arc.endAngle(), kPi / 2);
}

TEST_F(CurveEntityTest, EllipseSetRefusesBadDefinitionsAndKeepsItsState)
{
    struct Case {
        const char* mName;
        TyGeVector3d mNormal;
        TyGeVector3d mMajorAxis;
        double mRatio;
    } const cases[] = {
        {"zero major axis", TyGeVector3d::kZAxis, {0, 0, 0}, 0.5},
        {"normal along the major axis", TyGeVector3d::kXAxis, {3, 0, 0}, 0.5},
        {"normal not perpendicular", {0, 1, 1}, {3, 0.5, 0}, 0.5},
        {"zero normal", {0, 0, 0}, {3, 0, 0}, 0.5},
        {"ratio zero", TyGeVector3d::kZAxis, {3, 0, 0}, 0.0},
        {"ratio above one", TyGeVector3d::kZAxis, {3, 0, 0}, 1.5},
        {"ratio negative", TyGeVector3d::kZAxis, {3, 0, 0}, -0.5},
        {"ratio not a number", TyGeVector3d::kZAxis, {3, 0, 0}, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        TyDbEllipse ellipse;
        // A valid definition is set first, different from the refused one in centre, axis and
        // ratio, so that a set which stores part of its arguments before refusing is noticed.
        ASSERT_EQ(ellipse.set({1, 1, 1}, TyGeVector3d::kYAxis, {0, 0, 4}, 0.25, 0.0, kPi), Tyrn::eOk);
        EXPECT_EQ(ellipse.set({9, 9, 9}, c.mNormal, c.mMajorAxis, c.mRatio, 0.0, kPi), Tyrn::eInvalidInput);
        expectNear(ellipse.center(), {1, 1, 1});
        EXPECT_EQ(ellipse.majorAxis(), TyGeVector3d(0, 0, 4));
        EXPECT_DOUBLE_EQ(ellipse.radiusRatio(), 0.25);
    }
}

// The angles are geometric: the point of angle pi/4 on an ellipse of radii 2 and 1 lies on the
// diagonal, at (2/sqrt(5), 2/sqrt(5)).
TEST_F(CurveEntityTest, EllipseAnglesAreGeometricAnglesFromTheMajorAxis)
{
    std::unique_ptr<TyDbEllipse> pEllipse(newEllipse({0, 0, 0}, TyGeVector3d::kZAxis, {2, 0, 0}, 0.5, kPi / 4,
                                                     kPi / 2));
    TyGePoint3d start;
    TyGePoint3d end;
    ASSERT_EQ(pEllipse->getStartPoint(start), Tyrn::eOk);
    ASSERT_EQ(pEllipse->getEndPoint(end), Tyrn::eOk);
    // On the diagonal x = y, so x * x / 4 + x * x = 1 gives x = 2 / sqrt 5, about 0.894. Had pi /
    // 4 been used as the ellipse parameter, the start would be about (1.414, 0.707). At pi / 2
    // both readings agree on (0, 1, 0).
    const double diagonal = 2.0 / std::sqrt(5.0);
    expectNear(start, {diagonal, diagonal, 0});
    expectNear(end, {0, 1, 0});
    EXPECT_FALSE(pEllipse->isClosed());
    // The minor axis is as long as the minor radius, 2 * 0.5 = 1, and points along the normal
    // crossed with the major axis.
    EXPECT_EQ(pEllipse->minorAxis(), TyGeVector3d(0, 1, 0));
}

TEST_F(CurveEntityTest, SplineDataRoundTripsAndBadDataIsRefused)
{
    // Four control points of degree 3 take 4 + 3 + 1 = 8 knots and, when rational, one weight for
    // each point.
    const TyGePoint3dArray points{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    const TyGeDoubleArray knots{0, 0, 0, 0, 1, 1, 1, 1};
    const TyGeDoubleArray weights{1, 2, 2, 1};
    TyDbSpline spline;
    ASSERT_EQ(spline.setNurbsData(3, true, false, false, points, knots, weights, 1e-6, 1e-8), Tyrn::eOk);
    // The outputs start at values other than those expected, the flags included, so an output that
    // is never written fails its check.
    int degree = 0;
    bool rational = false;
    bool closed = true;
    bool periodic = true;
    TyGePoint3dArray readPoints;
    TyGeDoubleArray readKnots;
    TyGeDoubleArray readWeights;
    double controlPointTol = 0.0;
    double knotTol = 0.0;
    ASSERT_EQ(spline.getNurbsData(degree, rational, closed, periodic, readPoints, readKnots, readWeights,
                                  controlPointTol, knotTol),
              Tyrn::eOk);
    EXPECT_EQ(degree, 3);
    EXPECT_TRUE(rational);
    EXPECT_TRUE(spline.isRational());
    EXPECT_FALSE(closed);
    EXPECT_FALSE(periodic);
    EXPECT_EQ(readPoints, points);
    EXPECT_EQ(readKnots, knots);
    EXPECT_EQ(readWeights, weights);
    EXPECT_DOUBLE_EQ(controlPointTol, 1e-6);
    EXPECT_DOUBLE_EQ(knotTol, 1e-8);

    // The refusals in turn: 4 knots where 8 are needed, 2 weights for 4 points, a negative weight,
    // a degree of 5 that 4 points can't carry, and knots that fall from 1 to 0.5.
    EXPECT_EQ(spline.setNurbsData(3, false, false, false, points, TyGeDoubleArray{0, 0, 1, 1}, {}),
              Tyrn::eInvalidInput);
    EXPECT_EQ(spline.setNurbsData(3, true, false, false, points, knots, TyGeDoubleArray{1, 1}),
              Tyrn::eInvalidInput);
    EXPECT_EQ(spline.setNurbsData(3, true, false, false, points, knots, TyGeDoubleArray{1, -1, 1, 1}),
              Tyrn::eInvalidInput);
    EXPECT_EQ(spline.setNurbsData(5, false, false, false, points, knots, {}), Tyrn::eInvalidInput);
    EXPECT_EQ(spline.setNurbsData(3, false, false, false, points, TyGeDoubleArray{0, 0, 0, 0, 1, 0.5, 1, 1}, {}),
              Tyrn::eInvalidInput);
    // After all the refusals the spline must still hold the first data. Some refused calls asked
    // for a non-rational curve, so the rational flag would show a partial overwrite.
    EXPECT_EQ(spline.numControlPoints(), 4);
    EXPECT_TRUE(spline.isRational());
}

TEST_F(CurveEntityTest, SplineToPolylineGivesANewPolylineThroughTheCurve)
{
    std::unique_ptr<TyDbSpline> pSpline(newQuadraticSpline());
    TyDbCurve* pCurve = nullptr;
    ASSERT_EQ(pSpline->toPolyline(pCurve, 5, false, 10000), Tyrn::eOk);
    // The polyline is a new object that the caller must delete. The cast below only looks at it
    // through another type and takes no ownership.
    std::unique_ptr<TyDbCurve> pOwned(pCurve);
    TyDb3dPolyline* pPolyline = TyDb3dPolyline::cast(pCurve);
    ASSERT_NE(pPolyline, nullptr);
    const TyGePoint3dArray positions = pPolyline->vertexPositions();
    // Two vertices would be just the chord between the ends, so at least one more is needed for
    // the curve to show.
    ASSERT_GE(positions.length(), 3);
    expectNear(positions.first(), {0, 0, 0});
    expectNear(positions.last(), {2, 0, 0});
    TyGeCurve3d* pGe = nullptr;
    ASSERT_EQ(pSpline->getGeCurve(pGe), Tyrn::eOk);
    // The geometry curve is also handed over to the caller, so it is held here to be freed.
    std::unique_ptr<TyGeCurve3d> pNurbs(pGe);
    // Every vertex must lie on the curve itself, not merely near it. With t = x / 2, y = 4t(1 - t)
    // becomes 2x(1 - x / 2), which is 1 at x = 1.
    for (const TyGePoint3d& position : positions)
        EXPECT_NEAR(position.y, 2.0 * position.x * (1.0 - position.x / 2.0), 1e-9);

    TyDbExtents extents;
    ASSERT_EQ(pPolyline->getGeomExtents(extents), Tyrn::eOk);
    // The tolerance is much wider here because no vertex need fall exactly on the peak at x = 1;
    // the polyline may stay slightly below the curve's height of 1.
    EXPECT_NEAR(extents.maxPoint().y, 1.0, 1e-3);
}

TEST_F(CurveEntityTest, ToPolylineRefusesAnEmptySplineAndBadLimits)
{
    TyDbSpline empty;
    // Starts non-null on purpose, so that the null found afterwards proves the refused call
    // cleared it. It is never used as a curve or deleted.
    TyDbCurve* pCurve = reinterpret_cast<TyDbCurve*>(&empty);
    EXPECT_EQ(empty.toPolyline(pCurve), Tyrn::eNotApplicable);
    EXPECT_EQ(pCurve, nullptr);
    std::unique_ptr<TyDbSpline> pSpline(newQuadraticSpline());
    // A zero in either numeric limit is refused, and the result pointer stays null, so there is
    // nothing to free.
    EXPECT_EQ(pSpline->toPolyline(pCurve, 0), Tyrn::eInvalidInput);
    EXPECT_EQ(pSpline->toPolyline(pCurve, 5, false, 0), Tyrn::eInvalidInput);
    EXPECT_EQ(pCurve, nullptr);
}

TEST_F(CurveEntityTest, EachClassHasItsOwnExactRunTimeClass)
{
    // Both arrays must keep the same order, because the loop pairs an entity with its descriptor
    // by index.
    const TyRxClass* classes[] = {TyDbLine::desc(),   TyDbCircle::desc(), TyDbArc::desc(),
                                  TyDbEllipse::desc(), TyDbSpline::desc(), TyDb3dPolyline::desc()};
    std::unique_ptr<TyDbEntity> entities[] = {
        std::make_unique<TyDbLine>(),    std::make_unique<TyDbCircle>(), std::make_unique<TyDbArc>(),
        std::make_unique<TyDbEllipse>(), std::make_unique<TyDbSpline>(), std::make_unique<TyDb3dPolyline>()};
    for (size_t i = 0; i < std::size(entities); ++i) {
        // isA answers the exact class while isKindOf also accepts base classes, so the inner loop
        // uses isA to show that no entity passes for one of its sibling classes.
        EXPECT_EQ(entities[i]->isA(), classes[i]);
        EXPECT_TRUE(entities[i]->isKindOf(TyDbCurve::desc()));
        for (size_t j = 0; j < std::size(classes); ++j) {
            if (j != i) {
                EXPECT_NE(entities[i]->isA(), classes[j]);
            }
        }
    }
    TyDbPoint point;
    EXPECT_EQ(point.isA(), TyDbPoint::desc());
    EXPECT_FALSE(point.isKindOf(TyDbCurve::desc()));
}

TEST_F(CurveEntityTest, ADerivedLineIsALineButNotOfTheExactLineClass)
{
    TyDbTestDerivedLine derived;
    EXPECT_TRUE(derived.isKindOf(TyDbLine::desc()));
    EXPECT_NE(derived.isA(), TyDbLine::desc());
}

TEST_F(CurveEntityTest, RigidAndUniformTransformsMoveCirclesArcsAndEllipses)
{
    // Combines a shift, a quarter turn about the x axis and a doubling. The turn takes the curves
    // out of their plane, so their normals have to change along with their centres and radii.
    const TyGeMatrix3d move = TyGeMatrix3d::translation({10, 0, 0})
        * TyGeMatrix3d::rotation(kPi / 2, TyGeVector3d::kXAxis) * TyGeMatrix3d::scaling(2.0);
    TyDbArc arc({1, 0, 0}, TyGeVector3d::kZAxis, 1.0, 0.0, kPi / 2);
    std::unique_ptr<TyDbEllipse> pEllipse(newEllipse({0, 0, 0}, TyGeVector3d::kZAxis, {2, 0, 0}, 0.5, 0.0, kPi));
    TyDbCircle circle({0, 0, 0}, TyGeVector3d::kZAxis, 1.0);
    for (TyDbCurve* pCurve : {static_cast<TyDbCurve*>(&arc), static_cast<TyDbCurve*>(pEllipse.get()),
                              static_cast<TyDbCurve*>(&circle)}) {
        TyGePoint3d start;
        TyGePoint3d end;
        // The ends are read before the transform, since transformBy changes the entity in place.
        // Moving these points with the same matrix then gives the expected ends.
        pCurve->getStartPoint(start);
        pCurve->getEndPoint(end);
        ASSERT_EQ(pCurve->transformBy(move), Tyrn::eOk);
        TyGePoint3d movedStart;
        TyGePoint3d movedEnd;
        pCurve->getStartPoint(movedStart);
        pCurve->getEndPoint(movedEnd);
        expectNear(movedStart, start.transformBy(move));
        expectNear(movedEnd, end.transformBy(move));
    }
    // Both radii were 1, and only the scaling by 2 can change a radius.
    EXPECT_DOUBLE_EQ(arc.radius(), 2.0);
    EXPECT_DOUBLE_EQ(circle.radius(), 2.0);
}

TEST_F(CurveEntityTest, AMirrorKeepsTheArcsPoints)
{
    const TyGeMatrix3d mirror = TyGeMatrix3d::scaling(TyGeScale3d(-1, 1, 1));
    TyDbArc arc({0, 0, 0}, TyGeVector3d::kZAxis, 1.0, 0.0, kPi / 2);
    ASSERT_EQ(arc.transformBy(mirror), Tyrn::eOk);
    TyGePoint3d start;
    TyGePoint3d end;
    arc.getStartPoint(start);
    arc.getEndPoint(end);
    // The mirror takes the start from (1, 0, 0) to (-1, 0, 0) and leaves the end at (0, 1, 0).
    // Seen from +Z the arc now runs clockwise, so start and end may not be swapped to make it run
    // the other way.
    expectNear(start, {-1, 0, 0});
    expectNear(end, {0, 1, 0});
    TyGePoint3d middle;
    double startParam = 0.0;
    arc.getStartParam(startParam);
    // Correct ends don't settle which way round the arc goes: the quarter and the remaining three
    // quarters share them. The point pi / 4 on from the start lies on the quarter only. The start
    // parameter is read back because it need not be 0 after the mirror.
    arc.getPointAtParam(startParam + kPi / 4, middle);
    expectNear(middle, {-std::sqrt(0.5), std::sqrt(0.5), 0});
}

TEST_F(CurveEntityTest, ANonUniformScalingIsRefusedByCirclesAndLeavesThemUnchanged)
{
    // Doubling x alone would turn a circle into an ellipse, which a circle can't hold. A line
    // stays a line, so its end simply moves from (2, 2, 0) to (4, 2, 0).
    const TyGeMatrix3d squash = TyGeMatrix3d::scaling(TyGeScale3d(2, 1, 1));
    TyDbCircle circle({1, 0, 0}, TyGeVector3d::kZAxis, 1.0);
    EXPECT_EQ(circle.transformBy(squash), Tyrn::eInvalidInput);
    expectNear(circle.center(), {1, 0, 0});
    EXPECT_DOUBLE_EQ(circle.radius(), 1.0);
    TyDbLine line({1, 1, 0}, {2, 2, 0});
    ASSERT_EQ(line.transformBy(squash), Tyrn::eOk);
    expectNear(line.endPoint(), {4, 2, 0});
}

namespace {

// An entity whose end angle lies a full turn from its start, and what that turn must give.
struct FullTurnCase {
    const char* mName;
    // Takes the start angle so that one case can be run for many starts; the maker adds the full
    // turn itself, and the caller owns the result.
    std::function<TyDbCurve*(double startAngle)> mMake;
    double mLength;
    TyGePoint3d mMin;
    TyGePoint3d mMax;
};

// Checks the curve of the entity for the properties of a full turn; false with the first that
// fails named in `failure`.
bool isFullTurn(const FullTurnCase& c, const TyDbCurve& curve, std::string& failure)
{
    // With both at zero, parameters that are never written give a sweep of 0 and fail the first
    // check.
    double startParam = 0.0;
    double endParam = 0.0;
    curve.getStartParam(startParam);
    curve.getEndParam(endParam);
    if (std::fabs(endParam - startParam - 2 * kPi) > kTolerance)
        failure = "a parameter sweep of " + std::to_string(endParam - startParam);
    else if (!curve.isClosed())
        failure = "not closed";
    TyGeCurve3d* pRaw = nullptr;
    // A later check runs only while no failure is recorded, so the text names the first one and
    // isn't overwritten.
    if (failure.empty() && curve.getGeCurve(pRaw) == Tyrn::eOk) {
        const std::unique_ptr<TyGeCurve3d> pGeCurve(pRaw);
        TyGeInterval interval;
        pGeCurve->getInterval(interval);
        const double length = pGeCurve->length(interval.lowerBound(), interval.upperBound());
        // The tolerance is relative because the lengths differ widely in size: about 15.7 for the
        // arc and about 975 for the ellipse.
        if (std::fabs(length - c.mLength) > 1e-6 * c.mLength)
            failure = "a length of " + std::to_string(length);
    }
    TyDbExtents extents;
    if (failure.empty() && curve.getGeomExtents(extents) == Tyrn::eOk) {
        const TyGeTol tol;
        if (!extents.minPoint().isEqualTo(c.mMin, tol) || !extents.maxPoint().isEqualTo(c.mMax, tol))
            failure = "extents short of the whole curve";
    }
    return failure.empty();
}

}

// Rounding puts start + 2 pi a hair above one turn from the start for many start angles; the
// entity must still give the whole circle or ellipse, never an arc of no length.
TEST_F(CurveEntityTest, AnArcOrEllipseOfAFullTurnNeverReadsBackAsAPoint)
{
    const double majorRadius = 182.109262046107;
    const double ratio = 0.68959319346765757;
    const double minorRadius = majorRadius * ratio;
    // An ellipse's perimeter has no elementary closed formula, so the expected length uses
    // Ramanujan's approximation, for which h is the squared ratio of the difference to the sum of
    // the radii, here about 0.034.
    const double h = (majorRadius - minorRadius) * (majorRadius - minorRadius) /
                     ((majorRadius + minorRadius) * (majorRadius + minorRadius));
    // The arc's figures follow from radius 2.5 about (1, 2, 3): a length of 2 pi * 2.5 = 5 pi and
    // a box from 1 - 2.5 = -1.5 to 3.5 in x and -0.5 to 4.5 in y. The ellipse's maker captures the
    // radius and ratio by reference, so the table must not outlive them.
    const FullTurnCase cases[] = {
        {"arc",
         [](double start) { return new TyDbArc({1, 2, 3}, TyGeVector3d::kZAxis, 2.5, start, start + 2 * kPi); },
         5 * kPi, {-1.5, -0.5, 3}, {3.5, 4.5, 3}},
        {"ellipse",
         [&](double start) {
             return newEllipse({0, 0, 0}, TyGeVector3d::kZAxis, {majorRadius, 0, 0}, ratio, start, start + 2 * kPi);
         },
         kPi * (majorRadius + minorRadius) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h))),
         {-majorRadius, -minorRadius, 0}, {majorRadius, minorRadius, 0}},
    };
    std::vector<double> starts = {1.7927946915007384};
    // Adds 2000 starts spaced 0.01731 apart, from -17.31 to about 17.29, so negative angles, zero
    // and angles beyond one turn are all covered.
    for (int i = 0; i < 2000; ++i)
        starts.push_back((i - 1000) * 0.01731);
    for (const FullTurnCase& c : cases) {
        SCOPED_TRACE(c.mName);
        // Failures are counted and only the first is described, so a fault that hits many starts
        // gives one message for each kind of curve instead of thousands.
        int failed = 0;
        std::string firstFailure;
        for (double start : starts) {
            const std::unique_ptr<TyDbCurve> pCurve(c.mMake(start));
            std::string failure;
            if (isFullTurn(c, *pCurve, failure))
                continue;
            if (failed++ == 0)
                firstFailure = "start " + testing::PrintToString(start) + ": " + failure;
        }
        EXPECT_EQ(failed, 0) << firstFailure;
    }
}
