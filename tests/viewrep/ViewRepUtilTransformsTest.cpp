// TyDbViewRepUtil's transforms between engine, view, view model, model and paper space, the unit
// factor, and the point just outside a view.
#include "ViewTransformsSupport.h"

#include "db/TyDbHostApplicationServices.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2.0;
// Compared with EXPECT_EQ below, so it must be the very double that the tested function returns.
// Its inverse is about 2.54.
constexpr double kImperialFactor = 0.39370078740157477;

std::unique_ptr<TyDbDatabase> drawingOf(TyDb::MeasurementValue measurement)
{
    auto pDatabase = std::make_unique<TyDbDatabase>();
    pDatabase->setMeasurement(measurement);
    return pDatabase;
}

TyGeTol tightTolerance()
{
    TyGeTol tol;
    tol.setEqualPoint(1e-12);
    return tol;
}

TyGePoint3d transformed(TyGePoint3d point, const TyGeMatrix3d& xform)
{
    return point.transformBy(xform);
}

}

TEST_F(ViewTransformsTest, UnitFactorFollowsTheMeasurementOfTheDrawingOrOfTheWorkingDrawing)
{
    const auto pMetric = drawingOf(TyDb::kMetric);
    const auto pImperial = drawingOf(TyDb::kEnglish);
    struct Case {
        const char* what;
        const TyDbDatabase* pDatabase;
        TyDbDatabase* pWorking;
        double expected;
    };
    // The first two rows give the host a working drawing of the opposite measurement, so they pass
    // only if the drawing handed in decides. Without one the working drawing decides, and with
    // neither the factor is the imperial one.
    const Case cases[] = {
        {"metric drawing", pMetric.get(), pImperial.get(), 10.0},
        {"imperial drawing", pImperial.get(), pMetric.get(), kImperialFactor},
        {"none, metric working drawing", nullptr, pMetric.get(), 10.0},
        {"none, imperial working drawing", nullptr, pImperial.get(), kImperialFactor},
        {"none, no working drawing", nullptr, nullptr, kImperialFactor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The working drawing is kept by the host and not by the test, so each row sets it anew.
        // The last row leaves it null before the two local drawings are freed.
        tydbHostApplicationServices()->setWorkingDatabase(c.pWorking);
        EXPECT_EQ(TyDbViewRepUtil::getUnitConversionFactor(c.pDatabase), c.expected);
    }
}

TEST_F(ViewTransformsTest, DrawingToEngineUnitsScalesByTheInverseFactor)
{
    const auto pMetric = drawingOf(TyDb::kMetric);
    const TyGeMatrix3d toEngine = TyDbViewRepUtil::tyrnToBrnUnitConversionXfrom(pMetric.get());
    EXPECT_TRUE(isSameMatrix(toEngine, TyGeMatrix3d::scaling(0.1)));

    const auto pImperial = drawingOf(TyDb::kEnglish);
    tydbHostApplicationServices()->setWorkingDatabase(pImperial.get());
    const TyGePoint3d inEngine = transformed({2.54, 5.08, -2.54}, TyDbViewRepUtil::tyrnToBrnUnitConversionXfrom(nullptr));
    // No drawing is given, so the imperial working drawing decides: 2.54 / 0.3937... = 6.4516 and
    // 5.08 / 0.3937... = 12.9032.
    EXPECT_NEAR(inEngine.x, 6.4516, 1e-12);
    EXPECT_NEAR(inEngine.y, 12.9032, 1e-12);
    EXPECT_NEAR(inEngine.z, -6.4516, 1e-12);
}

// The camera frame: origin at the target, z towards the eye, x the up vector turned a quarter
// turn clockwise about z, y the part of the up vector across the viewing direction.
TEST_F(ViewTransformsTest, CameraFrameIsBuiltFromEyeTargetAndUpVector)
{
    struct Case {
        const char* what;
        TyGePoint3d eye;
        TyGePoint3d target;
        TyGeVector3d up;
        double rows[3][4];
    };
    // Third row traced: eye minus target is (0, -7, 0), shortened to z = (0, -1, 0); y is the up
    // vector (0, 0, 1); x is y cross z = (1, 0, 0). These are the first three columns, and the
    // target is the fourth. In the last row the up vector (0, 3, 3) loses its part along z and is
    // shortened to (0, 1, 0).
    const Case cases[] = {
        {"from +z, up y", {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}},
        {"far eye", {0, 0, 25}, {0, 0, 0}, {0, 1, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}},
        {"front, at a target", {1, -5, 3}, {1, 2, 3}, {0, 0, 1}, {{1, 0, 0, 1}, {0, 0, -1, 2}, {0, 1, 0, 3}}},
        {"up along x", {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}}},
        {"up leaning towards the eye", {0, 0, 2}, {0, 0, 0}, {0, 3, 3}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyGeMatrix3d toViewModel = TyDbViewRepUtil::viewSpaceToViewModelSpaceXform(c.eye, c.target, c.up);
        EXPECT_TRUE(isSameMatrix(toViewModel, matrixOfRows(c.rows)));
        const TyGeMatrix3d toView = TyDbViewRepUtil::viewModelSpaceToViewSpaceXform(c.eye, c.target, c.up);
        EXPECT_TRUE(isSameMatrix(toView * toViewModel, TyGeMatrix3d::kIdentity));
        const TyGePoint3d eyeInView = transformed(c.eye, toView);
        // The eye lies on the frame's own z axis at its distance from the target, 7 in the third
        // row. That distance does not enter the matrix, which is why the far eye has the same rows
        // as the near one.
        EXPECT_TRUE(eyeInView.isEqualTo({0.0, 0.0, (c.eye - c.target).length()}));
    }
}

TEST_F(ViewTransformsTest, ViewCameraIsTakenFromEngineUnitsByTheFactorOfTheViewsDrawing)
{
    mpDatabase->setMeasurement(TyDb::kMetric);
    setCamera({1.0, 2.0, 4.0}, {1.0, 2.0, 3.0}, {0.0, 1.0, 0.0});
    // The utility gets only the id, so the view, held open for write until now, is closed first.
    // With the eye straight above the target and up along y the axes stay unturned, and only the
    // target times 10 remains.
    closeView();
    EXPECT_TRUE(isSameMatrix(TyDbViewRepUtil::viewSpaceToViewModelSpaceXform(mViewId),
                             TyGeMatrix3d::translation({10.0, 20.0, 30.0})));
    EXPECT_TRUE(isSameMatrix(TyDbViewRepUtil::viewModelSpaceToViewSpaceXform(mViewId),
                             TyGeMatrix3d::translation({-10.0, -20.0, -30.0})));

    freshlyOpened(mViewId);
    // The camera is not set again; only the drawing's measurement changes. The translation follows
    // it, so the factor is applied when the transform is asked for and is not stored with the
    // camera.
    mpDatabase->setMeasurement(TyDb::kEnglish);
    closeView();
    EXPECT_TRUE(isSameMatrix(TyDbViewRepUtil::viewSpaceToViewModelSpaceXform(mViewId),
                             TyGeMatrix3d::translation({kImperialFactor, 2.0 * kImperialFactor, 3.0 * kImperialFactor})));
}

TEST_F(ViewTransformsTest, ViewWithoutCameraOrThatCannotBeOpenedIsSeenFromAboveTheOrigin)
{
    const TyDbObjectId otherObject = addViewport({});
    closeView();
    // The view has no camera yet, the null id names nothing and the viewport is not a view.
    // Identity is the frame of an eye on the z axis that looks down at the origin with up along y.
    for (const TyDbObjectId& id : {mViewId, TyDbObjectId(), otherObject}) {
        EXPECT_TRUE(isSameMatrix(TyDbViewRepUtil::viewSpaceToViewModelSpaceXform(id), TyGeMatrix3d::kIdentity));
        EXPECT_TRUE(isSameMatrix(TyDbViewRepUtil::viewModelSpaceToViewSpaceXform(id), TyGeMatrix3d::kIdentity));
    }
}

TEST_F(ViewTransformsTest, ViewSpaceToPaperSpaceRotatesThenScalesThenMoves)
{
    const TyGeMatrix3d xform = TyDbViewRepUtil::viewSpaceToPaperSpaceXform({100.0, 50.0, 0.0}, kQuarterTurn, 2.0);
    // (x, y) is turned into (-y, x), scaled to (-2y, 2x) and moved to (100 - 2y, 50 + 2x). Moving
    // before scaling would put 200 and 100 in the last column.
    EXPECT_TRUE(isSameMatrix(xform, matrixOfRows({{0, -2, 0, 100}, {2, 0, 0, 50}, {0, 0, 2, 0}})));
}

TEST_F(ViewTransformsTest, ModelSpaceToPaperSpaceGoesThroughTheViewportsCoordinateSystem)
{
    struct Case {
        const char* what;
        ViewportSetting setting;
        double rows[3][4];
    };
    ViewportSetting translated;
    translated.center = {200.0, 100.0, 0.0};
    // The system turned a quarter turn about z, measured from the world x axis (the geometry
    // library's perpendicular of z) as three quarter turns; the twist adds one more.
    ViewportSetting turned;
    turned.center = {100.0, 50.0, 0.0};
    turned.viewCenter = {1.0, 1.0};
    turned.scale = 2.0;
    turned.twist = kQuarterTurn;
    turned.ucsOrigin = {5.0, 0.0, 0.0};
    turned.ucsXAxis = TyGeVector3d::kYAxis;
    turned.ucsYAxis = -TyGeVector3d::kXAxis;
    ViewportSetting twisted = translated;
    twisted.twist = kQuarterTurn;
    // In the last row the view centre (1, 1) at scale 2 shifts the picture by (-2, -2), so the
    // system's origin has to land at (98, 48). That origin is the model point (5, 0, 0), and 2 * 5
    // + 38 = 48 accounts for the 38.
    const Case cases[] = {
        {"world system, view centre 0, scale 1", translated, {{1, 0, 0, 200}, {0, 1, 0, 100}, {0, 0, 1, 0}}},
        {"world system, twisted", twisted, {{0, -1, 0, 200}, {1, 0, 0, 100}, {0, 0, 1, 0}}},
        {"turned system, twist, scale, view centre", turned, {{0, -2, 0, 98}, {2, 0, 0, 38}, {0, 0, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyDbObjectId viewportId = addViewport(c.setting);
        const TyGeMatrix3d toPaper = TyDbViewRepUtil::modelSpaceToPaperSpaceXform(viewportId);
        EXPECT_TRUE(isSameMatrix(toPaper, matrixOfRows(c.rows)));
        EXPECT_TRUE(isSameMatrix(TyDbViewRepUtil::paperSpaceToModelSpaceXform(viewportId) * toPaper,
                                 TyGeMatrix3d::kIdentity));
    }
}

// A system x axis a hair above the world x axis measures almost a full turn to it: that counts
// as no turn at all, so the hair stays in the matrix instead of being turned back out.
TEST_F(ViewTransformsTest, AngleWithinAHairOfAFullTurnCountsAsNoTurn)
{
    const double hair = 1e-7;
    ViewportSetting setting;
    setting.center = {10.0, 20.0, 0.0};
    setting.ucsXAxis = {std::cos(hair), std::sin(hair), 0.0};
    setting.ucsYAxis = {-std::sin(hair), std::cos(hair), 0.0};
    const TyGeMatrix3d toPaper = TyDbViewRepUtil::modelSpaceToPaperSpaceXform(addViewport(setting));
    // One unit along the system's x axis has to land one unit right of the centre, at (11, 20). If
    // the hair were turned back out, y would be off by about 1e-7, far beyond the 1e-12 allowed,
    // while x would hardly change; the check on y is the one that decides.
    const TyGePoint3d xTip = transformed(TyGePoint3d::kOrigin + setting.ucsXAxis, toPaper);
    EXPECT_NEAR(xTip.x, 11.0, 1e-12);
    EXPECT_NEAR(xTip.y, 20.0, 1e-12);
}

TEST_F(ViewTransformsTest, ViewportThatCannotBeOpenedGivesIdentity)
{
    const TyDbObjectId erased = addViewport({{5.0, 5.0, 0.0}});
    erase(erased);
    for (const TyDbObjectId& id : {TyDbObjectId(), erased, addBlockReference({1.0, 1.0, 0.0})}) {
        EXPECT_TRUE(isSameMatrix(TyDbViewRepUtil::modelSpaceToPaperSpaceXform(id), TyGeMatrix3d::kIdentity));
        EXPECT_TRUE(isSameMatrix(TyDbViewRepUtil::paperSpaceToModelSpaceXform(id), TyGeMatrix3d::kIdentity));
    }
}

// The view's chain needs its sketch block reference, which a view without sketch manager lacks.
TEST_F(ViewTransformsTest, ViewChainsThatCannotBeBuiltGiveIdentity)
{
    // With a view block reference in place, only the missing sketch block reference can stop the
    // chains. It stands off the origin, so its own transform could not pass for identity.
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), addBlockReference({3.0, 4.0, 0.0}));
    closeView();
    using Chain = TyGeMatrix3d (*)(const TyDbObjectId&);
    const Chain chains[] = {
        TyDbViewRepUtil::viewModelSpaceToModelSpaceXform,
        TyDbViewRepUtil::modelSpaceToViewModelSpaceXform,
        TyDbViewRepUtil::viewModelSpaceToPaperSpaceXform,
        TyDbViewRepUtil::paperSpaceToViewModelSpaceXform,
    };
    for (const Chain chain : chains) {
        for (const TyDbObjectId& id : {mViewId, TyDbObjectId()})
            EXPECT_TRUE(isSameMatrix(chain(id), TyGeMatrix3d::kIdentity));
    }
}

// The causes share one status, and the caller's point is kept as it was, unlike the transforms,
// which overwrite their output with identity when they fail.
TEST_F(ViewTransformsTest, PointOutOfViewNeedsTheViewAndItsBorder)
{
    const TyDbObjectId viewportId = addViewport({});
    closeView();
    const TyGePoint3d untouched(1.0, 2.0, 3.0);
    struct Case {
        const char* what;
        TyDbObjectId viewId;
    };
    const Case cases[] = {
        {"null id", TyDbObjectId()},
        {"not a view", viewportId},
        {"view without border", mViewId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyGePoint3d point = untouched;
        EXPECT_EQ(TyDbViewRepUtil::getPointOutofView(c.viewId, point), Tyrn::eNotApplicable);
        EXPECT_TRUE(point.isEqualTo(untouched));
    }
}

// A border whose frame is not a rectangle starts from the paper-space origin, taken into the
// camera plane in engine units: the unit factor cancels and the target's offset remains.
TEST_F(ViewTransformsTest, PointOutOfViewLiesBeyondTheBordersCornerInTheCameraPlane)
{
    struct Case {
        const char* what;
        TyDb::MeasurementValue measurement;
        bool withCamera;
        TyGePoint3d expected;
    };
    // Seen from the camera, the paper-space origin lies at minus the target, so the target (1, 2,
    // 3) takes 1 and 2 off the default answer: (5 - 1, 5 - 2, 0) = (4, 3, 0).
    const Case cases[] = {
        {"default camera", TyDb::kMetric, false, {5.0, 5.0, 0.0}},
        {"camera at a target, metric", TyDb::kMetric, true, {4.0, 3.0, 0.0}},
        {"camera at a target, imperial", TyDb::kEnglish, true, {4.0, 3.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshlyOpened(mViewId);
        mpDatabase->setMeasurement(c.measurement);
        TyDbImpViewRepTestPeer::setViewBorderId(imp(), addBorder());
        // Drops the orientation, so that a camera set by an earlier row does not carry over into
        // this one.
        imp().setOrientationId(TyDbObjectId());
        if (c.withCamera)
            setCamera({1.0, 2.0, 4.0}, {1.0, 2.0, 3.0}, {0.0, 1.0, 0.0});
        closeView();
        TyGePoint3d point;
        EXPECT_EQ(TyDbViewRepUtil::getPointOutofView(mViewId, point), Tyrn::eOk);
        EXPECT_TRUE(point.isEqualTo(c.expected, tightTolerance()))
            << point.x << ", " << point.y << ", " << point.z;
    }
}
