// The geometry projector of a drawing view and the projection utilities built on it: the
// projector's camera, its curves and points, the view's provider extension, the model-to-paper
// and inner-block matrices, and the answers for entities that are no view curves.
#include "TyHvHost.h"
#include "TyHvPlateSheet.h"

#include "border/TyDbViewRepGeometryProjector.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbExtents.h"
#include "db/TyDbGeometryProjector.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePlane.h"
#include "ge/TyGePoint2d.h"
#include "output/TyDbViewRepBlockReference.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyDbViewRepUtilOrthoProjection.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TyGeTol tolOf(double value)
{
    TyGeTol tol;
    tol.setEqualPoint(value);
    tol.setEqualVector(value);
    return tol;
}

// Copies row by row, with the row index first. The translation sits in the fourth column, as the
// expected matrices below are written.
TyGeMatrix3d matrixOf(const double (&rows)[4][4])
{
    TyGeMatrix3d m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            m.entry[r][c] = rows[r][c];
    }
    return m;
}

// Builds the base view of a plate sheet for each test and keeps its id. Tests change the stored
// camera or the measurement first and then attach a fresh projector to the view, so no projector
// carries values over from an earlier setting.
class ViewCurveProjection : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        ASSERT_EQ(TyHvPlateSheet::prepare(*mpDatabase, mSheet), Tyrn::eOk);
        // The record must outlive the call below, which gets the address of its info.
        TyHvPlateSheet::Record record(mSheet, TyHvPlateSheet::kBase, TyDbObjectId());
        ASSERT_EQ(TyDbViewRepHelper::createViewRep(&record.info(), mViewId), Tyrn::eOk);
    }

    void TearDown() override
    {
        // As the view and its projector live in the database, it goes before the host is stopped.
        mpDatabase.reset();
        TyHvHost::stop();
    }

    // The camera the view keeps, in engine centimetres.
    void storedCamera(TyGePoint3d& eye, TyGePoint3d& target, TyGeVector3d& up)
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForRead);
        ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
        ASSERT_EQ(TyDbImpViewRep::of(pView)->camera(eye, target, up), Tyrn::eOk);
    }

    // The values are in centimetres, while the projector answers in drawing units: in a metric
    // drawing a target at z = 1 puts the projection plane at z = 10.
    void setStoredCamera(const TyGePoint3d& eye, const TyGePoint3d& target, const TyGeVector3d& up)
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForWrite);
        ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
        TyDbImpViewRep::of(pView)->setCamera(eye, target, up);
    }

    TyDbObjectId viewportOfView()
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForRead);
        return TyDbImpViewRep::of(pView)->viewportId();
    }

    // The viewport is set up completely before it is appended, then closed, so that callers can
    // open it by id. It is tied to no view.
    TyDbObjectId addViewport(const TyGePoint3d& target, const TyGeVector3d& direction, double twist, double scale,
                             const TyGePoint2d& viewCenter, const TyGePoint3d& center)
    {
        auto* pViewport = new TyDbViewport;
        pViewport->setViewTarget(target);
        pViewport->setViewDirection(direction);
        pViewport->setTwistAngle(twist);
        pViewport->setCustomScale(scale);
        pViewport->setViewCenter(viewCenter);
        pViewport->setCenterPoint(center);
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->modelSpaceId(),
                                                       TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pSpace->appendTyDbEntity(id, pViewport), Tyrn::eOk);
        pViewport->close();
        return id;
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyHvPlateSheet::Sheet mSheet;
    // The base view made in SetUp; its id stays valid as long as mpDatabase.
    TyDbObjectId mViewId;
};

}

TEST_F(ViewCurveProjection, TheCameraIsInDrawingUnitsOfTheDrawingsMeasurement)
{
    TyGePoint3d eye;
    TyGePoint3d target;
    TyGeVector3d up;
    storedCamera(eye, target, up);
    struct Case {
        const char* what;
        TyDb::MeasurementValue measurement;
        double factor;
    };
    // The stored length is in centimetres, so the factors are 10 and 1 / 2.54. An eye 5 cm away is
    // at 50 in a metric drawing and at about 1.9685 in an imperial one.
    const Case cases[] = {
        {"metric: millimetres", TyDb::kMetric, 10.0},
        {"imperial: inches", TyDb::kEnglish, 0.39370078740157477},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(mpDatabase->setMeasurement(c.measurement), Tyrn::eOk);
        // A new projector for each measurement, made after the measurement is set.
        TyDbViewRepGeometryProjector projector;
        projector.setViewRepId(mViewId);
        TyGiViewport* pViewport = projector.viewport();
        TyGePoint3d location;
        TyGePoint3d cameraTarget;
        TyGeVector3d cameraUp;
        pViewport->getCameraLocation(location);
        pViewport->getCameraTarget(cameraTarget);
        pViewport->getCameraUpVector(cameraUp);
        EXPECT_TRUE(location.isEqualTo(TyGePoint3d::kOrigin + eye.asVector() * c.factor, tolOf(1e-9)));
        EXPECT_TRUE(cameraTarget.isEqualTo(TyGePoint3d::kOrigin + target.asVector() * c.factor, tolOf(1e-9)));
        EXPECT_TRUE(cameraUp.isEqualTo(up)) << "the up vector is not scaled";
        // The view direction runs from the target to the eye and has unit length, so the unit
        // factor cancels out and the stored points can be compared unscaled.
        EXPECT_TRUE(pViewport->viewDir().isEqualTo((eye - target).normal(), tolOf(1e-12)));
    }
}

TEST_F(ViewCurveProjection, AProjectorOfNoViewLeavesTheCameraAsItWasAndLooksNowhere)
{
    TyDbViewRepGeometryProjector projector;
    // Starts with a recognisable value, so the check shows that the call did not write to it.
    TyGePoint3d location(1, 2, 3);
    projector.viewport()->getCameraLocation(location);
    EXPECT_EQ(location, TyGePoint3d(1, 2, 3));
    EXPECT_TRUE(projector.viewport()->viewDir().isZeroLength());
    const TyGeLineSeg3d seg(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    TyGeCurve3d* pProjected = nullptr;
    // Without a view there is no direction to project along. The test asks only for a failure, not
    // for a particular status.
    EXPECT_NE(projector.projectCurve(&seg, true, pProjected), Tyrn::eOk);
    EXPECT_EQ(pProjected, nullptr);
}

TEST_F(ViewCurveProjection, CurvesAreProjectedOntoThePlaneThroughTheTargetAndNurbsFittedFirst)
{
    mpDatabase->setMeasurement(TyDb::kMetric);
    setStoredCamera(TyGePoint3d(0, 0, 10), TyGePoint3d(0, 0, 1), TyGeVector3d::kYAxis);
    TyDbViewRepGeometryProjector projector;
    projector.setViewRepId(mViewId);

    // The target at z = 1 cm puts the plane at z = 10, so the end (4, 0, 30) drops to (4, 0, 10),
    // and a plane through the origin would give z = 0 instead.
    const TyGeLineSeg3d straight(TyGePoint3d(0, 0, 0), TyGePoint3d(4, 0, 30));
    TyGeCurve3d* pProjected = nullptr;
    ASSERT_EQ(projector.projectCurve(&straight, true, pProjected), Tyrn::eOk);
    // The projected curve belongs to the caller; each result is put into a unique_ptr.
    std::unique_ptr<TyGeCurve3d> pLine(pProjected);
    // The type is asserted before the static_cast below, which does not check it.
    ASSERT_EQ(pLine->type(), TyGe::kLineSeg3d);
    EXPECT_TRUE(static_cast<TyGeLineSeg3d&>(*pLine).endPoint().isEqualTo(TyGePoint3d(4, 0, 10)))
        << "the target lies at z 1 cm, 10 mm";

    // Six clamped knots for three points of degree 2, which makes a single Bézier span. Both
    // curves below share them.
    TyArray<double> knots;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        knots.append(k);
    // The points are unevenly spaced but all lie on y = x, so the curve is a straight piece in
    // spite of its degree and comes back as a line segment.
    TyGePoint3dArray straightPoints;
    straightPoints.append(TyGePoint3d(0, 0, 0));
    straightPoints.append(TyGePoint3d(1, 1, 0));
    straightPoints.append(TyGePoint3d(3, 3, 0));
    const TyGeNurbCurve3d straightNurbs(2, TyGeKnotVector(knots), straightPoints);
    ASSERT_EQ(projector.projectCurve(&straightNurbs, true, pProjected), Tyrn::eOk);
    // The temporary owner frees the curve at the end of this statement, after its type has been
    // read.
    EXPECT_EQ(std::unique_ptr<TyGeCurve3d>(pProjected)->type(), TyGe::kLineSeg3d);

    TyGePoint3dArray arcPoints;
    // The corner points of a quarter circle about the origin. With the middle weight cos 45° =
    // √0.5 the rational curve is an exact arc of radius 2; with equal weights it would be a
    // parabola and no arc could be fitted exactly.
    arcPoints.append(TyGePoint3d(2, 0, 0));
    arcPoints.append(TyGePoint3d(2, 2, 0));
    arcPoints.append(TyGePoint3d(0, 2, 0));
    TyGeDoubleArray weights;
    weights.append(1.0);
    weights.append(std::sqrt(0.5));
    weights.append(1.0);
    const TyGeNurbCurve3d quarter(2, TyGeKnotVector(knots), arcPoints, weights);
    ASSERT_EQ(projector.projectCurve(&quarter, true, pProjected), Tyrn::eOk);
    std::unique_ptr<TyGeCurve3d> pArc(pProjected);
    ASSERT_EQ(pArc->type(), TyGe::kCircArc3d);
    EXPECT_NEAR(static_cast<TyGeCircArc3d&>(*pArc).radius(), 2.0, 1e-9);

    // Its ends differ only in z, the view direction, so both project to (1, 1, 10).
    const TyGeLineSeg3d alongView(TyGePoint3d(1, 1, 0), TyGePoint3d(1, 1, 5));
    struct Case {
        const char* what;
        const TyGeCurve3d* pCurve;
        bool project;
        Tyrn::ErrorStatus expected;
    };
    const Case refusals[] = {
        {"no curve", nullptr, true, Tyrn::eNoGeometry},
        {"only a test asked", &straight, false, Tyrn::eInvalidInput},
        {"seen as a point", &alongView, true, Tyrn::ErrorStatus(153)},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.what);
        // The pointer still holds the address of the arc that pArc owns, or of nothing after a
        // refusal. Clearing it makes the null check below meaningful.
        pProjected = nullptr;
        EXPECT_EQ(projector.projectCurve(c.pCurve, c.project, pProjected), c.expected);
        EXPECT_EQ(pProjected, nullptr);
    }
}

TEST_F(ViewCurveProjection, PointsAreProjectedOntoTheViewPlane)
{
    mpDatabase->setMeasurement(TyDb::kMetric);
    // The view looks along x, and the target at x = 2 cm gives the plane x = 20. The point itself
    // is already in drawing units, so 50 becomes 20 while 7 and 8 stay.
    setStoredCamera(TyGePoint3d(10, 0, 0), TyGePoint3d(2, 0, 0), TyGeVector3d::kZAxis);
    TyDbViewRepGeometryProjector projector;
    projector.setViewRepId(mViewId);
    TyGePoint3d projected;
    ASSERT_EQ(projector.projectPoint(TyGePoint3d(50, 7, 8), true, projected), Tyrn::eOk);
    EXPECT_TRUE(projected.isEqualTo(TyGePoint3d(20, 7, 8)));
    EXPECT_TRUE(projector.isPlanar());
    EXPECT_TRUE(projector.isParameterPreserving());
}

TEST_F(ViewCurveProjection, ACameraOnItsTargetProjectsNoPointAsItProjectsNoCurve)
{
    // Eye and target coincide, so the view direction has no length and there is no plane to
    // project onto.
    setStoredCamera(TyGePoint3d(3, 3, 3), TyGePoint3d(3, 3, 3), TyGeVector3d::kYAxis);
    TyDbViewRepGeometryProjector projector;
    projector.setViewRepId(mViewId);
    // Nonzero on purpose: a refused call must leave the caller's point as it was.
    TyGePoint3d projected(-1, -1, -1);
    EXPECT_EQ(projector.projectPoint(TyGePoint3d(50, 7, 8), true, projected), Tyrn::eInvalidInput);
    EXPECT_EQ(projected, TyGePoint3d(-1, -1, -1));
    const TyGeLineSeg3d seg(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    TyGeCurve3d* pCurve = nullptr;
    EXPECT_EQ(projector.projectCurve(&seg, true, pCurve), Tyrn::eInvalidInput);
    EXPECT_EQ(pCurve, nullptr);
}

TEST_F(ViewCurveProjection, AViewHandsOutItsOwnProjectorThroughItsProviderExtension)
{
    TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForRead);
    ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
    auto* pProvider = TyDbGeometryProjectorProviderPE::cast(pView->queryX(TyDbGeometryProjectorProviderPE::desc()));
    ASSERT_NE(pProvider, nullptr);
    TyDbGeometryProjector* pProjector = pProvider->getGeometryProjector(pView);
    // Compared by address: the extension hands out the projector that the view itself keeps, not a
    // copy, so the caller must not delete it.
    EXPECT_EQ(pProjector, TyDbImpViewRep::of(pView)->projector());
    EXPECT_EQ(static_cast<TyDbViewRepGeometryProjector*>(pProjector)->viewRepId(), mViewId);
    const TyDbLine line(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
    // A provider asked for something other than a view answers null, so callers have to test the
    // result.
    EXPECT_EQ(pProvider->getGeometryProjector(&line), nullptr);
    EXPECT_EQ(pProvider->getGeometryProjector(nullptr), nullptr);

    // An object made through the class belongs to the caller. It starts attached to no view and
    // needs setViewRepId before it can project.
    std::unique_ptr<TyRxObject> pMade(TyDbViewRepGeometryProjector::desc()->create());
    auto* pCreated = TyDbViewRepGeometryProjector::cast(pMade.get());
    ASSERT_NE(pCreated, nullptr) << "the projector's class makes projectors";
    EXPECT_TRUE(pCreated->viewRepId().isNull());
}

// The order of the steps matters: subtract the target, turn by the twist, subtract the view
// centre, scale, then add the paper centre. In the first case the target (10, 20) becomes (0, 0),
// then (-3, -4), then (-1.5, -2) and lands at (98.5, 48), which the expected matrix also gives.
TEST_F(ViewCurveProjection, ModelToPaperGoesIntoTheViewPlaneTurnsScalesAndMovesToTheCentre)
{
    struct Case {
        const char* what;
        TyGePoint3d target;
        TyGeVector3d direction;
        double twist;
        double scale;
        TyGePoint2d viewCenter;
        TyGePoint3d center;
        double expected[4][4];
    };
    const Case cases[] = {
        // x' = 108.5 - y / 2, y' = x / 2 + 43, z' = z / 2.
        {"from above, a quarter turn, half size",
         {10, 20, 0}, TyGeVector3d::kZAxis, 0.5 * kPi, 0.5, {3, 4}, {100, 50, 0},
         {{0, -0.5, 0, 108.5}, {0.5, 0, 0, 43}, {0, 0, 0.5, 0}, {0, 0, 0, 1}}},
        // Seen from +x: y runs across, z up.
        {"from the right, full size", {0, 0, 0}, TyGeVector3d::kXAxis, 0.0, 1.0, {0, 0}, {0, 0, 0},
         {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyDbObjectId viewportId = addViewport(c.target, c.direction, c.twist, c.scale, c.viewCenter, c.center);
        EXPECT_TRUE(TyDbViewRepUtil::modelToPaperSpaceTransform(viewportId).isEqualTo(matrixOf(c.expected),
                                                                                       tolOf(1e-12)));
    }
    // Without a viewport the answer is the identity, so a caller gets no error and sees the points
    // unchanged.
    EXPECT_TRUE(TyDbViewRepUtil::modelToPaperSpaceTransform(TyDbObjectId()).isIdentity());
    // Scale 2 and centre (5, 5) would give a matrix other than the identity, so the check below
    // shows that an erased viewport is not read.
    const TyDbObjectId erased = addViewport({}, TyGeVector3d::kZAxis, 0.0, 2.0, {}, {5, 5, 0});
    {
        TyDbObjectPointer<TyDbViewport> pViewport(erased, TyDb::kForWrite);
        ASSERT_EQ(pViewport->erase(), Tyrn::eOk);
    }
    EXPECT_TRUE(TyDbViewRepUtil::modelToPaperSpaceTransform(erased).isIdentity());
}

TEST_F(ViewCurveProjection, TheInnerBlockMapsTheViewsGeometryOntoItsPlaceOnTheSheet)
{
    const TyDbObjectId viewportId = viewportOfView();
    TyDbObjectId blockId;
    TyGeMatrix3d transform;
    // The call answers twice: with the block that holds the view's geometry and with the matrix
    // from that block to the sheet.
    ASSERT_EQ(TyDbViewRepUtil::getTransformFromInnerBtrToLayout(viewportId, blockId, transform), Tyrn::eOk);
    TyDbObjectId viewBlockReferenceId;
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForRead);
        viewBlockReferenceId = TyDbImpViewRep::of(pView)->blockReference();
    }
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(viewBlockReferenceId, TyDb::kForRead);
    EXPECT_EQ(blockId, pReference->blockTableRecord());

    // The middle of the view's curves lands where the plate sheet puts the base view.
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    ASSERT_EQ(pBlock.openStatus(), Tyrn::eOk);
    // Collects the box around the block's entities. Those that do not open or have no extents are
    // left out, so they cannot spoil the middle.
    TyDbExtents extents;
    for (const TyDbObjectId& entityId : pBlock->entityIds()) {
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        TyDbExtents one;
        if (pEntity.openStatus() == Tyrn::eOk && pEntity->getGeomExtents(one) == Tyrn::eOk)
            extents.addExt(one);
    }
    const TyGePoint3d middle = TyGePoint3d::kOrigin
        + (extents.minPoint().asVector() + extents.maxPoint().asVector()) * 0.5;
    // A copy, because transformBy changes the point in place.
    TyGePoint3d onSheet = middle;
    onSheet.transformBy(transform);
    const TyGePoint3d expected = TyHvPlateSheet::facts(TyHvPlateSheet::kBase).sheetCenter;
    // Only the place on the sheet is compared; z is left open.
    EXPECT_NEAR(onSheet.x, expected.x, 1e-6);
    EXPECT_NEAR(onSheet.y, expected.y, 1e-6);
}

TEST_F(ViewCurveProjection, AViewportThatShowsNoViewGivesNoBlockAndTheIdentity)
{
    const TyDbObjectId viewportId = addViewport({}, TyGeVector3d::kZAxis, 0.0, 1.0, {}, {});
    // Both outputs start with values that are not the expected ones, a valid id and a translation,
    // so the checks show that a failing call resets them.
    TyDbObjectId blockId = mViewId;
    TyGeMatrix3d transform = TyGeMatrix3d::translation(TyGeVector3d(1, 2, 3));
    EXPECT_NE(TyDbViewRepUtil::getTransformFromInnerBtrToLayout(viewportId, blockId, transform), Tyrn::eOk);
    EXPECT_TRUE(blockId.isNull());
    EXPECT_TRUE(transform.isIdentity());
}

TEST_F(ViewCurveProjection, EntitiesThatAreNoViewCurvesAreNotProjected)
{
    auto* pLine = new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(5, 0, 0));
    TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->modelSpaceId(),
                                                   TyDb::kForWrite);
    TyDbObjectId lineId;
    ASSERT_EQ(pSpace->appendTyDbEntity(lineId, pLine), Tyrn::eOk);
    // This line is in no database, while pLine is in model space but has no view-edge data.
    // Neither leads to an edge.
    const TyDbLine outside(TyGePoint3d(0, 0, 0), TyGePoint3d(5, 0, 0));
    const TyDbEntity* entities[] = {nullptr, pLine, &outside};
    for (const TyDbEntity* pEntity : entities) {
        // A deliberately wrong, non-null start value that is never dereferenced. It shows that a
        // refused call sets the output to null and does not just leave it alone.
        TyDbCurve* pCurve = reinterpret_cast<TyDbCurve*>(pLine);
        EXPECT_EQ(TyDbViewRepUtil::getOrthoProjectedCurve(pEntity, pCurve), Tyrn::eInvalidInput);
        EXPECT_EQ(pCurve, nullptr);
    }
    TyGeCurve3d* pSegment = nullptr;
    EXPECT_NE(TyDbViewRepUtil::getOrthoProjectedCurveSegment(pLine, pSegment), Tyrn::eOk);
    EXPECT_EQ(pSegment, nullptr);
    // The line stays open for writing up to here because the loop uses its pointer directly.
    pLine->close();
}

// True is the answer whenever there is nothing to compare, so a caller may read false as a proven
// piece of an edge but not true as a proven match.
TEST_F(ViewCurveProjection, TheFullEdgeTestAnswersTrueWhereItCannotShowAPieceOfAnOpenEdge)
{
    const TyDbCircle circle(TyGePoint3d(0, 0, 0), TyGeVector3d::kZAxis, 3.0);
    const TyDbLine line(TyGePoint3d(0, 0, 0), TyGePoint3d(5, 0, 0));
    // At 0.01 long and a tolerance of 0.1 its ends count as one point, so it is treated as closed.
    // The line of length 5 is open at 0.001 and passes for another reason: it has no edge.
    const TyDbLine shortLine(TyGePoint3d(0, 0, 0), TyGePoint3d(0.01, 0, 0));
    EXPECT_TRUE(TyDbViewRepUtil::isEqualToFullEdgeCurve(nullptr, 1e-3));
    EXPECT_TRUE(TyDbViewRepUtil::isEqualToFullEdgeCurve(&circle, 1e-3)) << "closed";
    EXPECT_TRUE(TyDbViewRepUtil::isEqualToFullEdgeCurve(&shortLine, 0.1)) << "its ends meet within the tolerance";
    EXPECT_TRUE(TyDbViewRepUtil::isEqualToFullEdgeCurve(&line, 1e-3)) << "no edge to compare with";
}
