// View curves as views of their model edges: the orthographic projection through the edge rep,
// the full-edge test, and the query, snap and geometry overrules, on a layout whose curves carry
// edge paths. The view looks down from +z onto the plane z = 0, so a model edge's projection is
// the edge with z dropped; each test gives the edges the full curves it needs.
#include "TyHvCurveLayout.h"
#include "TyHvHost.h"

#include "border/TyDbViewCurveOverrules.h"
#include "db/TyDbArc.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSpline.h"
#include "db/TyDbUndoController.h"
#include "db/TyResbuf.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "output/TyDbEdgeRep.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepLogical.h"
#include "output/TyDbViewRepOutput.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"
#include "viewutil/TyDbViewRepUtilOrthoProjection.h"
#include "viewutil/TyDbViewRepUtilSwitches.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// The tests reach view curves 0, 1 and 2 by index, so fewer than three would run past the layout's
// curve list.
constexpr int kCurves = 3;

// Sets the point and the vector tolerance to the same value, so one number governs both kinds of
// comparison.
TyGeTol tolOf(double value)
{
    TyGeTol tol;
    tol.setEqualPoint(value);
    tol.setEqualVector(value);
    return tol;
}

// A zigzag across the x axis from x = 0 to x = 100, through `count` control points.
std::unique_ptr<TyGeNurbCurve3d> zigzag(int count)
{
    // Clamped quadratic knots: three equal at either end and count - 3 single ones between, which
    // makes count + 3, the number that degree 2 needs. For 40 points that is 37 inner knots and 43
    // in total. A count below 3 gives no valid curve.
    TyArray<double> knots;
    for (int i = 0; i < 3; ++i)
        knots.append(0.0);
    for (int i = 1; i < count - 2; ++i)
        knots.append(double(i));
    for (int i = 0; i < 3; ++i)
        knots.append(double(count - 2));
    TyGePoint3dArray points;
    // The height 7 keeps the curve off the view plane, so it meets a line at z = 0 only after
    // projection. The y values alternate between -3 and 3, so the curve crosses y = 0 once for
    // each leg between neighbouring points.
    for (int i = 0; i < count; ++i)
        points.append(TyGePoint3d(100.0 * i / (count - 1), (i % 2 == 0) ? -3.0 : 3.0, 7.0));
    return std::make_unique<TyGeNurbCurve3d>(2, TyGeKnotVector(knots), points);
}

// Keeps one layout with one view per test. The helpers hand out object ids rather than open
// pointers and close what they opened before they return, so a test can open the same object again
// in another mode.
class ViewCurveOverrules : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        ASSERT_EQ(TyHvCurveLayout::make(*mpDatabase, 1, kCurves, mLayout), Tyrn::eOk);
        // The measurement is fixed so that drawing units do not depend on the database's default.
        ASSERT_EQ(mpDatabase->setMeasurement(TyDb::kMetric), Tyrn::eOk);
        TyDbObjectPointer<TyDbViewRep> pView(view().viewId, TyDb::kForWrite);
        ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
        // With the target at the origin the projection plane is z = 0 whatever the drawing unit,
        // because scaling the origin leaves it in place. The expected points in the tests rely on
        // this.
        TyDbImpViewRep::of(pView)->setCamera(TyGePoint3d(0, 0, 10), TyGePoint3d(0, 0, 0), TyGeVector3d::kYAxis);
    }

    void TearDown() override
    {
        // The database is destroyed while the host still runs, the reverse of the order in SetUp.
        mpDatabase.reset();
        TyHvHost::stop();
    }

    const TyHvCurveLayout::LayoutView& view() const { return mLayout.views.front(); }
    TyDbObjectId curve(int index) const { return view().curveIds[index]; }

    // Gives the edge that view curve `index` shows a full curve of its own.
    void setFullEdge(int index, std::unique_ptr<TyGeCurve3d> pCurve)
    {
        // The edge is found from the curve's own edge path, so this works only while that curve's
        // data is intact. A failed assertion leaves this helper but not the calling test.
        TyDbObjectPointer<TyDbEntity> pEntity(curve(index), TyDb::kForRead);
        TyDbViewEdgePath path;
        ASSERT_EQ(TyDbViewRepUtil::getEdgePathFromObject(pEntity, path), Tyrn::eOk);
        TyDbObjectPointer<TyDbViewRep> pView(view().viewId, TyDb::kForWrite);
        TyDbEdgeRep* pEdge = TyDbImpViewRep::of(pView)->logical()->getEdgeRep(path);
        ASSERT_NE(pEdge, nullptr);
        // Ownership passes to the edge rep here, after the last assertion; an earlier return still
        // frees the curve through the unique_ptr. Calling this again for the same index gives the
        // edge another curve.
        pEdge->setFullEdgeCurve(pCurve.release());
    }

    // A new entity in the view's geometry block that shows the same edge as view curve `index`.
    TyDbObjectId addViewCurve(TyDbEntity* pEntity, int index)
    {
        // Takes over the entity at once, so the caller passes a new, unappended object and must
        // not delete it.
        std::unique_ptr<TyDbEntity> pOwned(pEntity);
        resbuf* pData = nullptr;
        {
            // The edge data is read as a separate chain and the source closed again before the
            // block is opened for writing.
            TyDbObjectPointer<TyDbEntity> pSource(curve(index), TyDb::kForRead);
            pData = pSource->xData(kTyViewEdgeIdAppName);
        }
        // The chain stays owned here: setXData gets a plain pointer, and tyutRelRb frees the list
        // when the function ends.
        std::unique_ptr<resbuf, int (*)(resbuf*)> pChain(pData, tyutRelRb);
        TyDbObjectId blockId;
        {
            TyDbObjectPointer<TyDbViewRepBlockReference> pReference(view().viewBlockReferenceId, TyDb::kForRead);
            blockId = pReference->blockTableRecord();
        }
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pBlock->appendTyDbEntity(id, pOwned.get()), Tyrn::eOk);
        EXPECT_EQ(pOwned->setXData(pChain.get()), Tyrn::eOk);
        // Once appended, the entity belongs to the database, so it is released and closed, not
        // deleted.
        pOwned.release()->close();
        return id;
    }

    // A line of the same block without view-edge data.
    TyDbObjectId addPlainLine()
    {
        TyDbObjectId blockId;
        {
            TyDbObjectPointer<TyDbViewRepBlockReference> pReference(view().viewBlockReferenceId, TyDb::kForRead);
            blockId = pReference->blockTableRecord();
        }
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        // It runs along the x axis through the origin, so it geometrically crosses a zigzag edge
        // that starts at x = 0. The last intersection check makes use of that.
        auto* pLine = new TyDbLine(TyGePoint3d(-10, 0, 0), TyGePoint3d(10, 0, 0));
        TyDbObjectId id;
        EXPECT_EQ(pBlock->appendTyDbEntity(id, pLine), Tyrn::eOk);
        pLine->close();
        return id;
    }

    // Checks the status against the expected one and wraps the result, so the caller owns the new
    // curve. On an expected failure the returned pointer should be null.
    std::unique_ptr<TyDbCurve> projectedCurveOf(const TyDbObjectId& curveId, Tyrn::ErrorStatus expected = Tyrn::eOk)
    {
        TyDbObjectPointer<TyDbEntity> pEntity(curveId, TyDb::kForRead);
        TyDbCurve* pCurve = nullptr;
        EXPECT_EQ(TyDbViewRepUtil::getOrthoProjectedCurve(pEntity, pCurve), expected);
        return std::unique_ptr<TyDbCurve>(pCurve);
    }

    bool isFullEdge(const TyDbObjectId& curveId, double tolerance)
    {
        TyDbObjectPointer<TyDbCurve> pCurve(curveId, TyDb::kForRead);
        return TyDbViewRepUtil::isEqualToFullEdgeCurve(pCurve, tolerance);
    }

    // Opens both curves for reading, which also allows the same id to be passed twice. The call
    // goes to the first curve, so its overrule is the one that answers. Neither curve is extended
    // to reach the other.
    Tyrn::ErrorStatus intersect(const TyDbObjectId& first, const TyDbObjectId& second, TyGePoint3dArray& points)
    {
        TyDbObjectPointer<TyDbEntity> pFirst(first, TyDb::kForRead);
        TyDbObjectPointer<TyDbEntity> pSecond(second, TyDb::kForRead);
        return pFirst->intersectWith(pSecond, TyDb::kOnBothOperands, points);
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    // Holds ids of objects in mpDatabase, so they mean something only while that database lives.
    TyHvCurveLayout::Layout mLayout;
};

}

TEST_F(ViewCurveOverrules, AViewCurveIsProjectedFromItsFullModelEdgeWhetherUndoIsRecordedOrNot)
{
    setFullEdge(0, std::make_unique<TyGeLineSeg3d>(TyGePoint3d(1, 2, 5), TyGePoint3d(4, 6, -3)));
    for (bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "undo recorded" : "no undo recorded");
        // The group lasts for one pass of the loop; a null pointer stands for the pass without
        // recording.
        std::unique_ptr<TyDbUndoGroup> pGroup(recording ? new TyDbUndoGroup(mpDatabase.get()) : nullptr);
        const std::unique_ptr<TyDbCurve> pCurve = projectedCurveOf(curve(0));
        const TyDbLine* pLine = TyDbLine::cast(pCurve.get());
        ASSERT_NE(pLine, nullptr);
        // The ends (1, 2, 5) and (4, 6, -3) lie on either side of the plane and both land on z =
        // 0, with start and end kept in order.
        EXPECT_TRUE(pLine->startPoint().isEqualTo(TyGePoint3d(1, 2, 0)));
        EXPECT_TRUE(pLine->endPoint().isEqualTo(TyGePoint3d(4, 6, 0)));
        EXPECT_EQ(pLine->database(), nullptr) << "a new curve the caller owns";
    }
}

TEST_F(ViewCurveOverrules, ACircleSeenAtAnAngleIsProjectedAsAnEllipse)
{
    // The circle's normal is at 45 degrees to the view direction, so the radius 2 stays 2 along x
    // and shrinks to 2 cos 45°, about 1.414, along y.
    setFullEdge(0, std::make_unique<TyGeCircArc3d>(TyGePoint3d(0, 0, 4), TyGeVector3d(0, 1, 1).normal(), 2.0));
    const std::unique_ptr<TyDbCurve> pCurve = projectedCurveOf(curve(0));
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->isA(), TyDbEllipse::desc());
}

TEST_F(ViewCurveOverrules, ACurveWhoseEdgeTheViewDoesNotHoldIsNotProjected)
{
    // A well-formed path whose edge number, 99, the view does not have. The 64-bit body id goes in
    // as two 32-bit integers, high half first; the cast through uint32_t picks the low half.
    resbuf* pData = tyutBuildList(TyDb::kDxfRegAppName, kTyViewEdgeIdAppName, TyDb::kDxfXdInteger32, int32_t(99),
                                  TyDb::kDxfXdInteger32, int32_t(TyHvCurveLayout::kFeatureId), TyDb::kDxfXdInteger32,
                                  int32_t(TyHvCurveLayout::bodyIdOf(0) >> 32), TyDb::kDxfXdInteger32,
                                  int32_t(uint32_t(TyHvCurveLayout::bodyIdOf(0))), 0);
    std::unique_ptr<resbuf, int (*)(resbuf*)> pChain(pData, tyutRelRb);
    {
        TyDbObjectPointer<TyDbEntity> pEntity(curve(1), TyDb::kForWrite);
        ASSERT_EQ(pEntity->setXData(pChain.get()), Tyrn::eOk);
    }
    // The path reads but leads to no edge, hence eNoGeometry. An entity without a path gets
    // eInvalidInput instead.
    EXPECT_EQ(projectedCurveOf(curve(1), Tyrn::eNoGeometry), nullptr);
}

TEST_F(ViewCurveOverrules, TheFullEdgeTestComparesEndsInTheEdgesDirection)
{
    // Edge 0: an open quarter arc from (5, 0) to (0, 5); edge 1: a whole circle.
    setFullEdge(0, std::make_unique<TyGeCircArc3d>(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis,
                                                   5.0, 0.0, 0.5 * kPi));
    setFullEdge(1, std::make_unique<TyGeCircArc3d>(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, 5.0));
    // The spline's ends lie 0.004 from the arc's, but its middle, (3.251, 2.751), is about 4.26
    // from the centre instead of 5. The answer true therefore rests on the ends, not on the shape
    // between them.
    TyGePoint3dArray splinePoints;
    splinePoints.append(TyGePoint3d(5.004, 0, 0));
    splinePoints.append(TyGePoint3d(4, 3, 0));
    splinePoints.append(TyGePoint3d(0, 5.004, 0));
    TyGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        knots.append(k);
    auto* pSpline = new TyDbSpline;
    ASSERT_EQ(pSpline->setNurbsData(2, false, false, false, splinePoints, knots, TyGeDoubleArray(), 0.0, 0.0),
              Tyrn::eOk);
    // The entity is a raw pointer because addViewCurve takes it over; `shows` is the view curve
    // whose edge data it gets.
    struct Case {
        const char* what;
        TyDbEntity* pEntity;
        int shows;
        bool expected;
    };
    // The quarter piece starts right at (5, 0) but stops near (3.54, 3.54), not at (0, 5). The
    // half circle also starts right, but ends at (-5, 0), where the whole circle returns to (5,
    // 0). The small circle lies far from its edge and still passes, since a closed curve is not
    // compared.
    const Case cases[] = {
        {"the arc as the edge runs", new TyDbArc(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, 5.0, 0.0, 0.5 * kPi), 0,
         true},
        {"the arc run from the edge's end to its start",
         new TyDbArc(TyGePoint3d::kOrigin, -TyGeVector3d::kZAxis, 5.0, 1.5 * kPi, 2.0 * kPi), 0, false},
        {"a piece of the arc", new TyDbArc(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, 5.0, 0.0, 0.25 * kPi), 0,
         false},
        {"a closed curve, without looking at the edge", new TyDbCircle(TyGePoint3d(50, 50, 0), TyGeVector3d::kZAxis, 1),
         0, true},
        {"an arc cut from a whole circle", new TyDbArc(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, 5.0, 0.0, kPi), 1,
         false},
        {"a spline ends 0.004 off: within ten times 0.001", pSpline, 0, true},
        {"a line ends 0.004 off: not within 0.001", new TyDbLine(TyGePoint3d(5.004, 0, 0), TyGePoint3d(0, 5.004, 0)),
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isFullEdge(addViewCurve(c.pEntity, c.shows), 1e-3), c.expected);
    }
}

TEST_F(ViewCurveOverrules, OnlyViewCurvesWithAReadableEdgePathAreOverruled)
{
    const TyDbObjectId plain = addPlainLine();
    const TyDbObjectId damaged = curve(2);
    {
        // Two integers where a complete path has four, so the application name is present but the
        // path cannot be read.
        resbuf* pData = tyutBuildList(TyDb::kDxfRegAppName, kTyViewEdgeIdAppName, TyDb::kDxfXdInteger32, int32_t(2),
                                      TyDb::kDxfXdInteger32, int32_t(3), 0);
        std::unique_ptr<resbuf, int (*)(resbuf*)> pChain(pData, tyutRelRb);
        TyDbObjectPointer<TyDbEntity> pEntity(damaged, TyDb::kForWrite);
        ASSERT_EQ(pEntity->setXData(pChain.get()), Tyrn::eOk);
    }
    struct Case {
        const char* what;
        TyDbObjectId id;
        bool undoRecorded;
        bool query;
        bool snaps;
        bool geometry;
    };
    // The two refused entities are tried with undo recorded, so a false answer for the query
    // overrule comes from their data and not from the missing recording.
    const Case cases[] = {
        {"a view curve", curve(0), false, false, true, true},
        {"a view curve while undo is recorded", curve(0), true, true, true, true},
        {"a line without view-edge data", plain, true, false, false, false},
        {"a view curve whose edge path does not read", damaged, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The query overrule's answer depends on the recording, so the group must stay open until
        // the checks below have run.
        std::unique_ptr<TyDbUndoGroup> pGroup(c.undoRecorded ? new TyDbUndoGroup(mpDatabase.get()) : nullptr);
        TyDbObjectPointer<TyDbEntity> pEntity(c.id, TyDb::kForRead);
        EXPECT_EQ(TyDbViewCurveQueryXOverrule::instance().isApplicable(pEntity), c.query);
        EXPECT_EQ(TyDbViewCurveOsnapOverrule::instance().isApplicable(pEntity), c.snaps);
        EXPECT_EQ(TyDbViewCurveGeometryOverrule::instance().isApplicable(pEntity), c.geometry);
    }
    EXPECT_FALSE(isProjectedViewCurve(nullptr, true));
}

TEST_F(ViewCurveOverrules, SnapsOfAViewCurveAreThoseOfItsProjectedModelEdge)
{
    // The view curve is a short line; the edge behind it is a circle about (30, 40) above the plane.
    setFullEdge(0, std::make_unique<TyGeCircArc3d>(TyGePoint3d(30, 40, 9), TyGeVector3d::kZAxis, 5.0));
    TyDbObjectPointer<TyDbEntity> pCurve(curve(0), TyDb::kForRead);
    TyGePoint3dArray points;
    TyArray<int> geomIds;
    ASSERT_EQ(pCurve->getOsnapPoints(3, 0, TyGePoint3d(), TyGePoint3d(), TyGeMatrix3d(), points, geomIds), Tyrn::eOk);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points.first().isEqualTo(TyGePoint3d(30, 40, 0)));
    // Emptied so that the count of one speaks for the second call alone.
    points.removeAll();
    ASSERT_EQ(pCurve->getOsnapPoints(10, 0, TyGePoint3d(50, 40, 0), TyGePoint3d(), TyGeMatrix3d(), points, geomIds),
              Tyrn::eOk);
    ASSERT_EQ(points.length(), 1);
    // The pick point (50, 40) lies to the right of the centre, so the nearest point of the circle
    // is at x = 30 + 5.
    EXPECT_TRUE(points.first().isEqualTo(TyGePoint3d(35, 40, 0), tolOf(1e-7)));
    EXPECT_TRUE(TyDbViewRepUtil::getCurrentEntity().isNull()) << "the current entity is put back";
}

TEST_F(ViewCurveOverrules, IntersectionsUseTheProjectedEdgesAndSkipHeavySplines)
{
    struct Case {
        const char* what;
        std::unique_ptr<TyGeCurve3d> first;
        std::unique_ptr<TyGeCurve3d> second;
        int expected;
    };
    // The array is not const because the loop moves the curves out. The two lines cross at (5, 5)
    // but 11 apart in z, so they meet only as projections. The 40-point zigzag has 39 legs, hence
    // 39 crossings. The heavy cases expect no points although the curves do meet.
    Case cases[] = {
        {"two crossing edges meet once",
         std::make_unique<TyGeLineSeg3d>(TyGePoint3d(0, 0, 3), TyGePoint3d(10, 10, 3)),
         std::make_unique<TyGeLineSeg3d>(TyGePoint3d(0, 10, -8), TyGePoint3d(10, 0, -8)), 1},
        {"a light spline crosses the axis at each zigzag", zigzag(40),
         std::make_unique<TyGeLineSeg3d>(TyGePoint3d(-1, 0, 0), TyGePoint3d(101, 0, 0)), 39},
        {"one spline of 600 control points", zigzag(600),
         std::make_unique<TyGeLineSeg3d>(TyGePoint3d(-1, 0, 0), TyGePoint3d(101, 0, 0)), 0},
        {"two splines of 60 control points together", zigzag(60), zigzag(60), 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        setFullEdge(0, std::move(c.first));
        setFullEdge(1, std::move(c.second));
        TyGePoint3dArray points;
        // Skipping heavy splines still reports eOk, so a caller cannot tell it from curves that do
        // not meet.
        EXPECT_EQ(intersect(curve(0), curve(1), points), Tyrn::eOk);
        EXPECT_EQ(points.length(), c.expected);
    }
    TyGePoint3dArray points;
    EXPECT_EQ(intersect(curve(0), curve(0), points), Tyrn::eOk);
    EXPECT_EQ(points.length(), 0) << "a curve with itself";
    // Edge 0 still has the 60-point zigzag of the last case, which the plain line does cross, so
    // the refusal comes from the missing edge data and not from the geometry.
    EXPECT_EQ(intersect(curve(0), addPlainLine(), points), Tyrn::eInvalidInput)
        << "the other curve must itself be a view curve";
    EXPECT_EQ(points.length(), 0);
}
