// The drawing view's viewport: its creation in a layout, the camera's frames, the target for a
// base point, and its placement after a regeneration (UCS, direction, twist, size, target, centre
// and the hidden, locked frame), with the scales it refuses.
#include "ViewRepFilingSupport.h"
#include "ViewTransformsSupport.h"

#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHandle.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "output/TyDbViewRepBlockReference.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyDbViewRepUtilViewState.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// What a viewport shows, read back whole.
struct ViewportState {
    // Centre of the frame on the sheet; viewCenter is the point of the view shown at that spot, so
    // a placement has to move the two together.
    TyGePoint3d center;
    TyGePoint2d viewCenter;
    double width = 0;
    double height = 0;
    // Height of what is shown, in the view's own units: the sheet height divided by the scale. A
    // frame 80 + offset high at scale 2 shows (80 + offset) / 2.
    double viewHeight = 0;
    double twist = 0;
    TyGePoint3d target;
    TyGeVector3d direction;
    TyGePoint3d ucsOrigin;
    TyGeVector3d ucsXAxis;
    TyGeVector3d ucsYAxis;
    // This default and the three below are the opposite of what a placed viewport must have, so a
    // value that state() failed to read could not pass the placement test.
    TyDb::Visibility visibility = TyDb::kVisible;
    bool locked = false;
    bool ucsIcon = true;
    bool grid = true;
};

// Gives the view a viewport on the sheet and ties the two through a view block reference. The
// tests act on the view through imp() and read the outcome back from the drawing with state(),
// borderCorners() and bordersInPaperSpace(), so they check what was stored and not only the
// returned status.
class ViewRepViewportTest : public ViewTransformsTest {
protected:
    void SetUp() override
    {
        ViewTransformsTest::SetUp();
        // The cloud source's class is registered before the class hierarchy is built, because
        // setCloudSource() later creates an object of it.
        TyHvTestLumbraSource::rxInit();
        tyrxBuildClassHierarchy();
        ViewportSetting setting;
        setting.center = TyGePoint3d(100, 80, 0);
        // Neither centre is the origin, so a placement that leaves them alone can be told from one
        // that resets them to zero.
        setting.viewCenter = TyGePoint2d(3, 4);
        mViewportId = addViewport(setting);
        // The viewport has to exist first, as the block reference stores its id. The view is given
        // the reference and finds its viewport from there.
        TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), addViewBlockReference(mViewportId));
    }

public:

    // Makes an empty block and, in model space, a reference to it that names the given viewport as
    // its owner viewport. The block goes into the table first because the reference is constructed
    // from its id.
    TyDbObjectId addViewBlockReference(const TyDbObjectId& viewportId)
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(mpDatabase->blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"*U");
        TyDbObjectId blockId;
        // EXPECT is used where a helper returns a value: the ASSERT macros contain a plain return
        // and compile only in functions returning void.
        EXPECT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
        pBlock->close();
        auto* pReference = new TyDbViewRepBlockReference(TyGePoint3d::kOrigin, blockId);
        pReference->setOwnerViewportId(viewportId);
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pSpace->appendTyDbEntity(id, pReference), Tyrn::eOk);
        pReference->close();
        return id;
    }

    // Public, like the other helpers, because the placement cases call it through a
    // ViewRepViewportTest reference, and protected access from the class TEST_F derives would not
    // allow that.
    void setCloudSource()
    {
        auto* pSource = new TyHvTestLumbraSource;
        TyDbObjectId id;
        ASSERT_EQ(mpDatabase->addTyDbObject(id, pSource), Tyrn::eOk);
        pSource->close();
        imp().setSourceId(id);
    }

    // Copies the values out and closes the viewport on return, so the view can open it for writing
    // afterwards and a state taken earlier stays as it was.
    ViewportState state()
    {
        TyDbObjectPointer<TyDbViewport> pViewport(mViewportId, TyDb::kForRead);
        EXPECT_EQ(pViewport.openStatus(), Tyrn::eOk);
        ViewportState s;
        s.center = pViewport->centerPoint();
        s.viewCenter = pViewport->viewCenter();
        s.width = pViewport->width();
        s.height = pViewport->height();
        s.viewHeight = pViewport->viewHeight();
        s.twist = pViewport->twistAngle();
        s.target = pViewport->viewTarget();
        s.direction = pViewport->viewDirection();
        pViewport->getUcs(s.ucsOrigin, s.ucsXAxis, s.ucsYAxis);
        s.visibility = pViewport->visibility();
        s.locked = pViewport->isLocked();
        s.ucsIcon = pViewport->isUcsIconVisible();
        s.grid = pViewport->isGridOn();
        return s;
    }

    void setTwist(double twist)
    {
        TyDbObjectPointer<TyDbViewport> pViewport(mViewportId, TyDb::kForWrite);
        ASSERT_EQ(pViewport->setTwistAngle(twist), Tyrn::eOk);
    }

    // Expected targets are built from this factor instead of a fixed number, so the tests hold for
    // whatever units the drawing is set to.
    double unitFactor() { return TyDbViewRepUtil::getUnitConversionFactor(mpDatabase.get()); }

    // Sizes the viewport on the sheet: 80 wide and 40 high about (100, 80).
    void sizeViewport()
    {
        TyDbObjectPointer<TyDbViewport> pViewport(mViewportId, TyDb::kForWrite);
        ASSERT_EQ(pViewport->setWidth(80), Tyrn::eOk);
        ASSERT_EQ(pViewport->setHeight(40), Tyrn::eOk);
    }

    // Answers false when the border cannot be opened, as for a view without one, or when its size
    // cannot be read. The corners are to be used only after true.
    bool borderCorners(TyGePoint3d& corner1, TyGePoint3d& corner2)
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(imp().viewBorderId(), TyDb::kForRead);
        return pBorder.openStatus() == Tyrn::eOk && pBorder->getSize(corner1, corner2) == Tyrn::eOk;
    }

    int bordersInPaperSpace()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->paperSpaceId(), TyDb::kForRead);
        int borders = 0;
        // Erased entries are passed over and the class must match exactly, so a second border left
        // beside the first would be counted as 2.
        for (const TyDbObjectId& id : pSpace->entityIds())
            borders += !id.isErased() && id.objectClass() == TyDbViewBorder::desc() ? 1 : 0;
        return borders;
    }

    TyDbObjectId mViewportId;
};

// A camera from +z whose up vector points along -x: the view's x axis is the world's y axis.
TyGeTol loose()
{
    // For corners that come out of a scaling: the view may round its sums in another order than
    // the expected values do.
    TyGeTol tol;
    tol.setEqualPoint(1e-9);
    return tol;
}

// With the eye 10 above the target, the view's z axis is +z and its y axis the up vector; x = y
// cross z = (-1, 0, 0) x (0, 0, 1) = (0, 1, 0). The turn makes swapped or negated axes visible,
// which an unturned camera would hide.
void setTurnedCamera(ViewTransformsTest& test)
{
    test.setCamera(TyGePoint3d(1, 2, 10), TyGePoint3d(1, 2, 0), TyGeVector3d(-1, 0, 0));
}

}

TEST_F(ViewRepViewportTest, CameraFramesAndTargetFollowTheOrientationObject)
{
    setTurnedCamera(*this);
    TyGeMatrix3d orient;
    EXPECT_EQ(imp().computeViewOrientTransform(orient), Tyrn::eOk);
    // The columns are the view's axes in world coordinates, (0, 1, 0), (-1, 0, 0) and (0, 0, 1),
    // followed by the camera's target (1, 2, 0) as the origin, not its eye.
    EXPECT_TRUE(isSameMatrix(orient, matrixOfRows({{0, -1, 0, 1}, {1, 0, 0, 2}, {0, 0, 1, 0}})));
    TyGeMatrix3d view;
    EXPECT_EQ(imp().computeViewTransform(view), Tyrn::eOk);
    // From view model space into the frame whose origin is the eye.
    EXPECT_TRUE(isSameMatrix(view * TyGeMatrix3d().setCoordSystem(TyGePoint3d(1, 2, 10), TyGeVector3d::kYAxis,
                                                                  -TyGeVector3d::kXAxis, TyGeVector3d::kZAxis),
                             TyGeMatrix3d::kIdentity));

    // The sheet offset of 10000 in x and y is taken off the base point, and the camera's target,
    // converted by the factor, is added: 10050 - 10000 + 1 * factor in x, 10020 - 10000 + 2 *
    // factor in y. The height 5 passes through.
    const double factor = unitFactor();
    EXPECT_TRUE(imp().getTargetPoint(TyGePoint3d(10050, 10020, 5))
                    .isEqualTo(TyGePoint3d(factor + 50, 2 * factor + 20, 5)));
}

TEST_F(ViewRepViewportTest, AViewWithoutCameraLooksDownFromPlusZ)
{
    // No camera is set in this test, so the frame falls back to the world axes about the origin,
    // and a base point of (10000, 10000, 0) leaves nothing after the offset is taken off.
    TyGeMatrix3d orient;
    EXPECT_EQ(imp().computeViewOrientTransform(orient), Tyrn::eOk);
    EXPECT_TRUE(isSameMatrix(orient, TyGeMatrix3d::kIdentity));
    EXPECT_TRUE(imp().getTargetPoint(TyGePoint3d(10000, 10000, 0)).isEqualTo(TyGePoint3d::kOrigin));
}

TEST_F(ViewRepViewportTest, PlacingTheViewportLooksAlongTheCameraAtTheViewsScale)
{
    setTurnedCamera(*this);
    imp().setScale(2.0);
    const TyGePoint3d basePoint(10100, 10080, 0);
    // The box runs from (-20, -10) to (20, 30): 40 by 40 about (0, 10), in the view's units and
    // relative to the base point.
    EXPECT_EQ(imp().updateViewport(basePoint, TyGePoint3d(-20, -10, 0), TyGePoint3d(20, 30, 0)), Tyrn::eOk);

    const ViewportState s = state();
    const double factor = unitFactor();
    const TyGePoint3d target(factor + 100, 2 * factor + 80, 0);
    // The border offset is a sheet length. It is added once, after the scaling, and is not
    // multiplied by the scale.
    const double offset = TyDbViewRepUtil::getViewBorderOffset(imp().layoutId());
    EXPECT_TRUE(s.target.isEqualTo(target));
    EXPECT_TRUE(s.ucsOrigin.isEqualTo(target));
    EXPECT_TRUE(s.ucsXAxis.isEqualTo(TyGeVector3d::kYAxis));
    EXPECT_TRUE(s.ucsYAxis.isEqualTo(-TyGeVector3d::kXAxis));
    EXPECT_TRUE(s.direction.isEqualTo(TyGeVector3d::kZAxis));
    // The view's x axis stands a quarter turn from the world's; the twist is that turn taken
    // backwards, -pi / 2, brought into the range from 0 to 2 pi.
    EXPECT_NEAR(s.twist, 1.5 * kPi, 1e-12);
    EXPECT_EQ(s.height, 40 * 2 + offset);
    EXPECT_EQ(s.width, 40 * 2 + offset);
    EXPECT_EQ(s.viewHeight, (40 * 2 + offset) / 2);
    // The middle of the box is kept unscaled here, while on the sheet it is scaled and added to
    // the base point: 10100 + 2 * 0 and 10080 + 2 * 10, both 10100.
    EXPECT_TRUE(s.viewCenter.isEqualTo(TyGePoint2d(0, 10)));
    EXPECT_TRUE(s.center.isEqualTo(TyGePoint3d(10100, 10100, 0)));
    EXPECT_EQ(s.visibility, TyDb::kInvisible);
    EXPECT_TRUE(s.locked);
    EXPECT_FALSE(s.ucsIcon);
    EXPECT_FALSE(s.grid);
}

// What a second placement changes of a viewport prepared by the case.
struct PlacementCase {
    const char* name;
    // Runs after the camera is set and before the first state is read, so what it changes is
    // already part of "before".
    std::function<void(ViewRepViewportTest&)> prepare;
    TyGePoint3d minPoint;
    TyGePoint3d maxPoint;
    std::function<void(const ViewportState& before, const ViewportState& after)> check;
};

TEST_F(ViewRepViewportTest, PlacementKeepsWhatAlreadyHoldsAndMovesAnEmptyViewOnlyForCloudSources)
{
    const TyGePoint3d basePoint(10100, 10080, 0);
    // The cases share one viewport and run in this order. The third starts from the view centre
    // (0, 10) left by the second, so keeping the centre cannot be mistaken for moving to (5, 5).
    const PlacementCase cases[] = {
        {"twist t + 2 pi is kept", [](ViewRepViewportTest& t) { t.setTwist(1.5 * kPi + 2 * kPi); },
         TyGePoint3d(-20, -10, 0), TyGePoint3d(20, 30, 0),
         [](const ViewportState&, const ViewportState& after) { EXPECT_NEAR(after.twist, 3.5 * kPi, 1e-12); }},
        {"another twist is set", [](ViewRepViewportTest& t) { t.setTwist(0.5); }, TyGePoint3d(-20, -10, 0),
         TyGePoint3d(20, 30, 0),
         [](const ViewportState&, const ViewportState& after) { EXPECT_NEAR(after.twist, 1.5 * kPi, 1e-12); }},
        {"an empty view of no source keeps its centre", [](ViewRepViewportTest&) {}, TyGePoint3d(5, 5, 0),
         TyGePoint3d(5, 5, 0),
         [](const ViewportState& before, const ViewportState& after) {
             EXPECT_TRUE(after.viewCenter.isEqualTo(before.viewCenter));
             EXPECT_TRUE(after.center.isEqualTo(before.center));
         }},
        {"an empty view of a cloud source moves to the point", [](ViewRepViewportTest& t) { t.setCloudSource(); },
         TyGePoint3d(5, 5, 0), TyGePoint3d(5, 5, 0),
         [&](const ViewportState&, const ViewportState& after) {
             EXPECT_TRUE(after.viewCenter.isEqualTo(TyGePoint2d(5, 5)));
             // The empty box's point is added to the base point: 10100 + 5 and 10080 + 5.
             EXPECT_TRUE(after.center.isEqualTo(TyGePoint3d(10105, 10085, 0)));
         }},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        setTurnedCamera(*this);
        c.prepare(*this);
        const ViewportState before = state();
        EXPECT_EQ(imp().updateViewport(basePoint, c.minPoint, c.maxPoint), Tyrn::eOk);
        c.check(before, state());
        // Takes the source away again, so a case that follows starts as a view without one.
        imp().setSourceId(TyDbObjectId());
    }
}

TEST_F(ViewRepViewportTest, AScaleThatCannotDivideIsRefusedAndChangesNothing)
{
    setTurnedCamera(*this);
    // The view height is a quotient by the scale, so zero and infinity give no usable frame. NaN
    // needs its own case, because every ordered comparison with it is false and a plain range test
    // can let it through.
    for (const double scale : {0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(scale);
        imp().setScale(scale);
        const ViewportState before = state();
        EXPECT_EQ(imp().updateViewport(TyGePoint3d(10100, 10080, 0), TyGePoint3d(-20, -10, 0), TyGePoint3d(20, 30, 0)),
                  Tyrn::eInvalidInput);
        const ViewportState after = state();
        EXPECT_TRUE(after.target.isEqualTo(before.target));
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
        EXPECT_EQ(after.viewHeight, before.viewHeight);
        EXPECT_EQ(after.twist, before.twist);
        // No placement succeeds in this test, and a successful one would have hidden the viewport.
        EXPECT_EQ(after.visibility, TyDb::kVisible);
    }
}

TEST_F(ViewRepViewportTest, AViewportIsMadeInTheLayoutsBlock)
{
    TyDbObjectId layoutId;
    {
        // The inner scope closes the block record before generateViewport has to add a viewport to
        // that same block.
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->paperSpaceId(), TyDb::kForRead);
        layoutId = pSpace->getLayoutId();
    }
    TyDbObjectId viewportId;
    // A null layout is refused, and the output id stays null.
    EXPECT_EQ(imp().generateViewport(TyDbObjectId(), viewportId), Tyrn::eInvalidInput);
    EXPECT_TRUE(viewportId.isNull());

    EXPECT_EQ(imp().generateViewport(layoutId, viewportId), Tyrn::eOk);
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
    ASSERT_EQ(pViewport.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pViewport->ownerId(), mpDatabase->paperSpaceId());
}

TEST_F(ViewRepViewportTest, MovingSketchConstraintsNeedsTheViewportAndASketchManager)
{
    // Without a sketch manager the answer is eNoGeometry. Once the manager exists the call
    // succeeds, and taking away the block reference, the way to the viewport, makes it fail again.
    EXPECT_EQ(imp().updateSketchConstraintGroups(), Tyrn::eNoGeometry);
    TyDbImpViewRepTestPeer::sketchManager(imp());
    EXPECT_EQ(imp().updateSketchConstraintGroups(), Tyrn::eOk);
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), TyDbObjectId());
    EXPECT_NE(imp().updateSketchConstraintGroups(), Tyrn::eOk);
}

struct BorderSizeCase {
    const char* name;
    bool emptyTree;
    TyDb::MeasurementValue measurement;
    double width;
    double height;
};

TEST_F(ViewRepViewportTest, TheBorderIsMadeOnceAroundTheViewportAndSizedForAViewWithoutGeometry)
{
    // A view without a tree takes the viewport's own 80 by 40. An empty tree gives a square of 50,
    // or the same length in inches for an imperial drawing: 50 / 25.4 = 1.9685.
    const BorderSizeCase cases[] = {
        {"view without a tree", false, TyDb::kMetric, 80, 40},
        {"empty tree, metric", true, TyDb::kMetric, 50, 50},
        {"empty tree, imperial", true, TyDb::kEnglish, 1.968503937007874, 1.968503937007874},
    };
    sizeViewport();
    TyDbObjectId firstBorderId;
    for (const BorderSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(mpDatabase->setMeasurement(c.measurement), Tyrn::eOk);
        // logical() makes sure the view has a tree, here one without bodies.
        if (c.emptyTree)
            TyDbImpViewRepTestPeer::logical(imp());
        else
            TyDbImpViewRepTestPeer::deleteLogical(imp());
        EXPECT_EQ(imp().updateViewBorder(), Tyrn::eOk);
        if (firstBorderId.isNull())
            firstBorderId = imp().viewBorderId();
        // Later updates must resize the border made by the first case, not put a new one in its
        // place.
        EXPECT_EQ(imp().viewBorderId(), firstBorderId);
        TyGePoint3d corner1;
        TyGePoint3d corner2;
        ASSERT_TRUE(borderCorners(corner1, corner2));
        // Centred on the viewport: the metric square runs from (75, 55) to (125, 105).
        EXPECT_TRUE(corner1.isEqualTo(TyGePoint3d(100 - c.width / 2, 80 - c.height / 2, 0)));
        EXPECT_TRUE(corner2.isEqualTo(TyGePoint3d(100 + c.width / 2, 80 + c.height / 2, 0)));
        EXPECT_EQ(bordersInPaperSpace(), 1);
    }
    TyDbObjectPointer<TyDbViewBorder> pBorder(firstBorderId, TyDb::kForRead);
    EXPECT_EQ(pBorder->viewportId(), mViewportId);
    EXPECT_EQ(pBorder->layerId(), mpDatabase->clayer());
}

TEST_F(ViewRepViewportTest, ANewBorderTheLayoutRefusesIsAnsweredAndTheViewStaysWithoutOne)
{
    sizeViewport();
    // The drawing has no handle left to give: every new object is refused.
    TyDbObjectId lastId;
    // Done last before the call under test, since SetUp's objects needed handles of their own.
    ASSERT_EQ(mpDatabase->getTyDbObjectId(lastId, true, TyDbHandle(UINT64_MAX - 1)), Tyrn::eOk);
    EXPECT_EQ(imp().updateViewBorder(), Tyrn::eOutOfMemory);
    EXPECT_TRUE(imp().viewBorderId().isNull());
    EXPECT_EQ(bordersInPaperSpace(), 0);
}

TEST_F(ViewRepViewportTest, DoublingTheScaleScalesTheBorderAboutTheViewportCentre)
{
    sizeViewport();
    imp().setScale(1.0);
    ASSERT_EQ(imp().updateViewBorder(), Tyrn::eOk);
    // The border scales the frame within its offset from the view's geometry.
    const double offset = TyDbViewRepUtil::getViewBorderOffset(imp().layoutId());
    // Only the part inside the offset grows. With an offset of 4, say, a width of 80 becomes 2 *
    // 76 + 4 = 156, not 160.
    const double width = 2 * (80 - offset) + offset;
    const double height = 2 * (40 - offset) + offset;
    imp().setScale(2.0);
    // The argument is the previous scale; the new one is read from the view, so setScale(2.0) has
    // to come first.
    EXPECT_EQ(imp().updateViewportScale(1.0), Tyrn::eOk);
    TyGePoint3d corner1;
    TyGePoint3d corner2;
    ASSERT_TRUE(borderCorners(corner1, corner2));
    EXPECT_TRUE(corner1.isEqualTo(TyGePoint3d(100 - width / 2, 80 - height / 2, 0), loose()));
    EXPECT_TRUE(corner2.isEqualTo(TyGePoint3d(100 + width / 2, 80 + height / 2, 0), loose()));
    EXPECT_EQ(imp().scale(false), 2.0);
}

TEST_F(ViewRepViewportTest, AScaleChangeFromOrToAScaleThatCannotDivideIsRefusedAndChangesNothing)
{
    sizeViewport();
    ASSERT_EQ(imp().updateViewBorder(), Tyrn::eOk);
    const double unusable[] = {0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (const double scale : unusable) {
        SCOPED_TRACE(scale);
        for (const bool previous : {true, false}) {
            // Each unusable value is tried in both places: as the previous scale with the view at
            // 2.0, then as the view's scale with 1.0 before it.
            imp().setScale(previous ? 2.0 : scale);
            EXPECT_EQ(imp().updateViewportScale(previous ? scale : 1.0), Tyrn::eInvalidInput);
            TyGePoint3d corner1;
            TyGePoint3d corner2;
            ASSERT_TRUE(borderCorners(corner1, corner2));
            // Still the frame around the 80 by 40 viewport: 100 - 40 and 80 - 20 here, 100 + 40
            // and 80 + 20 at the other corner.
            EXPECT_TRUE(corner1.isEqualTo(TyGePoint3d(60, 60, 0)));
            EXPECT_TRUE(corner2.isEqualTo(TyGePoint3d(140, 100, 0)));
        }
    }
}
