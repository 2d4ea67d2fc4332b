// The sheet plotter: model space through a viewport lands where the viewport's transform puts
// it and is clipped to the viewport's frame; block references draw their block through their
// transform; an entity that leaves its drawing to each viewport is drawn in the viewports it
// chooses; invisible entities and entities on hidden layers are left out; the SVG shows it all.
#include "PlotTestEntities.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbExclusiveViewportPE.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbMText.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "pal/TyPal.h"
#include "plot/TyPlotSheet.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

namespace {

// Bound on each coordinate's error, in sheet units. A quarter turn built from pi leaves cosines
// near 6e-17 rather than 0, so exact comparison would fail on points that are right.
constexpr double kTolerance = 1e-9;

// Filled by position in the braces of the cases, so the order of the fields matters. The centre
// and size are on the sheet and viewCenter is in the plane of the view: seen from +z without
// twist, a point p lands at center + scale * (p - viewCenter).
struct ViewportSetting {
    TyGePoint3d center;
    double width;
    double height;
    double scale;
    TyGePoint2d viewCenter;
    TyGeVector3d direction;
    double twist;
};

// Gives each test a freshly reset runtime and host and one empty drawing. The helpers add objects
// to that drawing and close them, then plot() lays out its paper space; what a test wants to
// change later it reopens by the id a helper returned.
class PlotTest : public ::testing::Test {
protected:
    // The entity classes of the tests register after the runtime is reset and before the class
    // hierarchy is built, so the hierarchy includes them. The database comes last, once the
    // classes and the host it is made under are ready.
    void SetUp() override
    {
        tyrxInitRuntime();
        tyrxResetRuntimeForTests();
        tydbInitHost();
        tydbResetHostForTests();
        OneViewportReference::rxInit();
        RasterEntity::rxInit();
        TextEntity::rxInit();
        tyrxBuildClassHierarchy();
        mpDatabase = std::make_unique<TyDbDatabase>();
    }

    // Undoes SetUp backwards: the database goes while the host and the class registry it was made
    // under are still in place.
    void TearDown() override
    {
        mpDatabase.reset();
        tydbResetHostForTests();
        tyrxResetRuntimeForTests();
    }

    TyDbDatabase& db() { return *mpDatabase; }
    // A new, empty drawing in place of the test's one, for the next case of a table.
    void freshDrawing() { mpDatabase = std::make_unique<TyDbDatabase>(); }

    // Adds a new entity to a block and closes it, so the pointer must not be used afterwards and
    // properties are set before the call or through the returned id. The check is EXPECT_EQ
    // because gtest's ASSERT macros return without a value, which does not compile in a function
    // that returns one.
    TyDbObjectId append(const TyDbObjectId& blockId, TyDbEntity* pEntity)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
        pEntity->close();
        return id;
    }

    // The plotter numbers viewports from 1 in the order they are added here, so the first call in
    // a drawing gives the curves with viewport 1 and the second those with viewport 2.
    TyDbObjectId addViewport(const ViewportSetting& setting)
    {
        auto* pViewport = new TyDbViewport;
        EXPECT_EQ(pViewport->setCenterPoint(setting.center), Tyrn::eOk);
        EXPECT_EQ(pViewport->setWidth(setting.width), Tyrn::eOk);
        EXPECT_EQ(pViewport->setHeight(setting.height), Tyrn::eOk);
        EXPECT_EQ(pViewport->setCustomScale(setting.scale), Tyrn::eOk);
        EXPECT_EQ(pViewport->setViewCenter(setting.viewCenter), Tyrn::eOk);
        EXPECT_EQ(pViewport->setViewDirection(setting.direction), Tyrn::eOk);
        EXPECT_EQ(pViewport->setTwistAngle(setting.twist), Tyrn::eOk);
        pViewport->setOn();
        return append(db().paperSpaceId(), pViewport);
    }

    // A 100 x 100 viewport centred at (100, 100) on the sheet, showing model space around the
    // origin at scale 1.
    TyDbObjectId addPlainViewport() { return addViewport({{100, 100, 0}, 100, 100, 1.0, {0, 0}, {0, 0, 1}, 0.0}); }

    TyDbObjectId addLayer(const char16_t* name, bool off, bool frozen)
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(db().layerTableId(), TyDb::kForWrite);
        auto* pLayer = new TyDbLayerTableRecord;
        pLayer->setName(name);
        pLayer->setIsOff(off);
        EXPECT_EQ(pLayer->setIsFrozen(frozen), Tyrn::eOk);
        TyDbObjectId id;
        EXPECT_EQ(pLayers->add(id, pLayer), Tyrn::eOk);
        pLayer->close();
        return id;
    }

    TyPlotSheet plot()
    {
        TyPlotSheet sheet;
        EXPECT_EQ(typlotLayout(db().paperSpaceId(), sheet), Tyrn::eOk);
        return sheet;
    }

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
};

// Picks the curves of one viewport in drawing order, leaving out the frames; 0 stands for what
// lies on the sheet itself. The pointers lead into sheet.paths, so they hold only while that sheet
// lives and its paths are not changed.
std::vector<const TyPlotPath*> curvesOf(const TyPlotSheet& sheet, int viewport)
{
    std::vector<const TyPlotPath*> curves;
    for (const TyPlotPath& path : sheet.paths) {
        if (path.kind == TyPlotPath::kCurve && path.viewport == viewport)
            curves.push_back(&path);
    }
    return curves;
}

::testing::AssertionResult isNear(const TyGePoint2d& actual, const TyGePoint2d& expected)
{
    if (std::abs(actual.x - expected.x) < kTolerance && std::abs(actual.y - expected.y) < kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

TEST_F(PlotTest, AModelSpaceLineLandsWhereTheViewportTransformPutsIt)
{
    constexpr double kQuarterTurn = std::numbers::pi / 2;
    struct Case {
        const char* what;
        ViewportSetting viewport;
        TyGePoint3d start;
        TyGePoint3d end;
        TyGePoint2d paperStart;
        TyGePoint2d paperEnd;
    };
    // In the twist case (10, 0) is doubled to (20, 0), turned a quarter to (0, 20) and moved by
    // the centre to (100, 70). In the first case the end's offset of 40 from the view centre
    // becomes 20, and its z of 7 is lost because the view looks along z.
    const Case cases[] = {
        {"scale and view centre", {{100, 50, 0}, 80, 60, 0.5, {10, 20}, {0, 0, 1}, 0.0}, {10, 20, 0}, {50, 20, 7},
         {100, 50}, {120, 50}},
        {"twist", {{100, 50, 0}, 80, 60, 2.0, {0, 0}, {0, 0, 1}, kQuarterTurn}, {0, 0, 0}, {10, 0, 0}, {100, 50},
         {100, 70}},
        // Seen from +x, model y runs right and model z up on the sheet.
        {"direction", {{100, 50, 0}, 80, 60, 1.0, {0, 0}, {1, 0, 0}, 0.0}, {5, 0, 0}, {-5, 10, 20}, {100, 50},
         {110, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDrawing();
        addViewport(c.viewport);
        append(db().modelSpaceId(), new TyDbLine(c.start, c.end));
        const TyPlotSheet sheet = plot();
        const std::vector<const TyPlotPath*> curves = curvesOf(sheet, 1);
        ASSERT_EQ(curves.size(), 1u);
        ASSERT_EQ(curves[0]->points.size(), 2u);
        EXPECT_TRUE(isNear(curves[0]->points[0], c.paperStart));
        EXPECT_TRUE(isNear(curves[0]->points[1], c.paperEnd));
    }
}

TEST_F(PlotTest, AViewportClipsWhatLiesOutsideItsFrame)
{
    // The frame covers 50 to 150 both ways on the sheet, and model coordinates land 100 further
    // along each axis: uncut, the first line would run from (20, 110) to (180, 110).
    addPlainViewport();
    // Crosses the left and right edges of the frame at x = 50 and 150 on the sheet.
    append(db().modelSpaceId(), new TyDbLine(TyGePoint3d(-80, 10, 0), TyGePoint3d(80, 10, 0)));
    // Wholly outside.
    append(db().modelSpaceId(), new TyDbLine(TyGePoint3d(60, 60, 0), TyGePoint3d(90, 90, 0)));
    // A circle about the frame's corner: a quarter of it lies inside.
    append(db().modelSpaceId(), new TyDbCircle(TyGePoint3d(50, 50, 0), TyGeVector3d::kZAxis, 20));

    const TyPlotSheet sheet = plot();
    const std::vector<const TyPlotPath*> curves = curvesOf(sheet, 1);
    // Two curves for three entities: the line that is wholly outside leaves no path, not an empty
    // one.
    ASSERT_EQ(curves.size(), 2u);
    ASSERT_EQ(curves[0]->points.size(), 2u);
    EXPECT_TRUE(isNear(curves[0]->points[0], TyGePoint2d(50, 110)));
    EXPECT_TRUE(isNear(curves[0]->points[1], TyGePoint2d(150, 110)));
    const TyPlotPath& arc = *curves[1];
    // The circle's centre lands on the corner (150, 150), so the frame cuts it 20 below and 20 to
    // the left. Either end may come first, because the test does not fix the direction in which
    // the arc is walked.
    EXPECT_TRUE(isNear(arc.points.front(), TyGePoint2d(150, 130)) || isNear(arc.points.front(), TyGePoint2d(130, 150)));
    for (const TyGePoint2d& point : arc.points) {
        EXPECT_LE(point.x, 150 + kTolerance);
        EXPECT_LE(point.y, 150 + kTolerance);
        // The arc comes as a run of points joined by straight pieces, and a cut on such a piece
        // would lie slightly inside the circle, hence 0.1 instead of the fine tolerance.
        EXPECT_NEAR(std::hypot(point.x - 150, point.y - 150), 20, 0.1);
    }
}

TEST_F(PlotTest, ABlockReferenceDrawsItsBlockThroughItsTransform)
{
    TyDbObjectId blockId;
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db().blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"PLOTTED");
        ASSERT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
        pBlock->close();
    }
    append(blockId, new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0)));
    // On the sheet itself: moved to (200, 100) and turned a quarter.
    auto* pOnSheet = new TyDbBlockReference(TyGePoint3d(200, 100, 0), blockId);
    // The block's line end (10, 0) is turned to (0, 10) first and then moved, which gives (200,
    // 110); moved first and then turned about the origin, it would land elsewhere.
    pOnSheet->setRotation(std::numbers::pi / 2);
    append(db().paperSpaceId(), pOnSheet);

    const TyPlotSheet sheet = plot();
    const std::vector<const TyPlotPath*> curves = curvesOf(sheet, 0);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_TRUE(isNear(curves[0]->points[0], TyGePoint2d(200, 100)));
    EXPECT_TRUE(isNear(curves[0]->points[1], TyGePoint2d(200, 110)));
}

TEST_F(PlotTest, AnEntityThatLeavesItsDrawingToEachViewportIsDrawnInTheOnesItChooses)
{
    TyDbObjectId blockId;
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db().blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"ONE_VIEWPORT");
        ASSERT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
        pBlock->close();
    }
    append(blockId, new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0)));
    addPlainViewport();
    // The second viewport added, hence number 2 below; it shows the same model space 200 further
    // to the right, so the block's origin lands at (300, 100).
    const TyDbObjectId chosen = addViewport({{300, 100, 0}, 100, 100, 1.0, {0, 0}, {0, 0, 1}, 0.0});
    auto* pReference = new OneViewportReference;
    pReference->setBlockTableRecord(blockId);
    pReference->mViewportId = chosen;
    append(db().modelSpaceId(), pReference);

    const TyPlotSheet sheet = plot();
    EXPECT_TRUE(curvesOf(sheet, 1).empty());
    const std::vector<const TyPlotPath*> curves = curvesOf(sheet, 2);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_TRUE(isNear(curves[0]->points[0], TyGePoint2d(300, 100)));
}

TEST_F(PlotTest, WhatIsHiddenIsLeftOut)
{
    struct Case {
        const char* what;
        bool invisible;
        bool layerOff;
        bool layerFrozen;
        bool frozenInViewport;
        bool viewportOff;
        size_t curves;
    };
    const Case cases[] = {
        {"shown", false, false, false, false, false, 1},
        {"invisible entity", true, false, false, false, false, 0},
        {"layer off", false, true, false, false, false, 0},
        {"layer frozen", false, false, true, false, false, 0},
        {"layer frozen in the viewport", false, false, false, true, false, 0},
        {"viewport off", false, false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDrawing();
        const TyDbObjectId layerId = addLayer(u"PLOTTED", c.layerOff, c.layerFrozen);
        const TyDbObjectId viewportId = addPlainViewport();
        {
            TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
            TyDbObjectIdArray layers;
            layers.append(layerId);
            if (c.frozenInViewport) {
                EXPECT_EQ(pViewport->freezeLayersInViewport(layers), Tyrn::eOk);
            }
            if (c.viewportOff)
                pViewport->setOff();
        }
        auto* pLine = new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0));
        EXPECT_EQ(pLine->setLayer(layerId), Tyrn::eOk);
        if (c.invisible)
            pLine->setVisibility(TyDb::kInvisible);
        append(db().modelSpaceId(), pLine);

        const TyPlotSheet sheet = plot();
        EXPECT_EQ(curvesOf(sheet, 1).size(), c.curves);
        // The frame is drawn whether the viewport shows anything or not.
        ASSERT_FALSE(sheet.paths.empty());
        EXPECT_EQ(sheet.paths.front().kind, TyPlotPath::kViewportFrame);
    }
}

TEST_F(PlotTest, AModelSpaceEntityExclusiveToAnotherViewportIsLeftOut)
{
    enum Owner { kNone, kFirst, kSecond };
    struct Case {
        const char* what;
        Owner owner;
        bool firstExclusive;
        size_t inFirst;
        size_t inSecond;
    };
    // Two separate rules cross here. A line with an owner shows only in that viewport; a viewport
    // made exclusive shows only lines it owns. The second rule binds that viewport alone: in the
    // fourth case the ownerless line is gone from the first but still in the other.
    const Case cases[] = {
        {"shown everywhere", kNone, false, 1, 1},
        {"exclusive to the second", kSecond, false, 0, 1},
        {"exclusive to the first", kFirst, false, 1, 0},
        {"the first shows only its own", kNone, true, 0, 1},
        {"exclusive to the first, which shows only its own", kFirst, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDrawing();
        // Ownership set in one case must not reach the next, so it is cleared along with the
        // drawing, before the new viewports and the line exist.
        tydbResetExclusiveViewportsForTests();
        const TyDbObjectId first = addPlainViewport();
        const TyDbObjectId second = addViewport({{300, 100, 0}, 100, 100, 1.0, {0, 0}, {0, 0, 1}, 0.0});
        const TyDbObjectId lineId = append(db().modelSpaceId(), new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0)));
        if (c.owner != kNone) {
            TyDbObjectPointer<TyDbEntity> pLine(lineId, TyDb::kForWrite);
            auto* pExtension =
                TyDbEntityExclusiveViewportPE::cast(pLine->queryX(TyDbEntityExclusiveViewportPE::desc()));
            ASSERT_NE(pExtension, nullptr);
            EXPECT_EQ(pExtension->setOwnerViewport(pLine.object(), c.owner == kFirst ? first : second), Tyrn::eOk);
        }
        if (c.firstExclusive) {
            TyDbObjectPointer<TyDbViewport> pViewport(first, TyDb::kForWrite);
            auto* pExtension =
                TyDbViewportExclusiveViewportPE::cast(pViewport->queryX(TyDbViewportExclusiveViewportPE::desc()));
            ASSERT_NE(pExtension, nullptr);
            EXPECT_EQ(pExtension->makeExclusive(pViewport.object()), Tyrn::eOk);
        }
        const TyPlotSheet sheet = plot();
        EXPECT_EQ(curvesOf(sheet, 1).size(), c.inFirst);
        EXPECT_EQ(curvesOf(sheet, 2).size(), c.inSecond);
    }
}

// The entities of a block shown through a reference exclusive to a viewport made exclusive are
// the reference's to show: they are not asked for an owner of their own.
TEST_F(PlotTest, TheBlockOfAReferenceExclusiveToAnExclusiveViewportIsDrawnThere)
{
    TyDbObjectId blockId;
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db().blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"VIEW_GEOMETRY");
        ASSERT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
        pBlock->close();
    }
    append(blockId, new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0)));
    const TyDbObjectId viewportId = addPlainViewport();
    const TyDbObjectId referenceId = append(db().modelSpaceId(), new TyDbBlockReference(TyGePoint3d(0, 0, 0), blockId));
    {
        // Both steps are needed for the case: the viewport accepts only what it owns, and the
        // reference is given to it. The line inside the block gets no owner, so it would vanish if
        // the rule were applied to it as well.
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
        auto* pViewportExtension =
            TyDbViewportExclusiveViewportPE::cast(pViewport->queryX(TyDbViewportExclusiveViewportPE::desc()));
        ASSERT_EQ(pViewportExtension->makeExclusive(pViewport.object()), Tyrn::eOk);
        TyDbObjectPointer<TyDbEntity> pReference(referenceId, TyDb::kForWrite);
        auto* pExtension =
            TyDbEntityExclusiveViewportPE::cast(pReference->queryX(TyDbEntityExclusiveViewportPE::desc()));
        ASSERT_EQ(pExtension->setOwnerViewport(pReference.object(), viewportId), Tyrn::eOk);
    }
    // The sheet from plot() is a temporary that ends with this statement, which suits a mere
    // count; the pointers could not be kept.
    EXPECT_EQ(curvesOf(plot(), 1).size(), 1u);
}

// A viewport keeps a coordinate system of its own; when it faces the view (its z axis along the
// view direction) the view's plane is that system's, turned by the twist less the angle from its
// x axis to the direction's perpendicular vector (the world x axis for a view from +z).
TEST_F(PlotTest, AViewportsCoordinateSystemThatFacesTheViewPlacesModelSpace)
{
    constexpr double kQuarterTurn = std::numbers::pi / 2;
    struct Case {
        const char* what;
        double twist;
        TyGePoint3d ucsOrigin;
        TyGeVector3d ucsX;
        TyGeVector3d ucsY;
        TyGePoint3d point;
        TyGePoint2d onPaper;
    };
    // In the first case the point (10, 0, 0) has the system coordinates (0, -10), which half a
    // turn takes to (0, 10), the same place a quarter twist alone gives. In the last, the z axis
    // of the system is (0, 1, 0) x (0, 0, 1) = (1, 0, 0), across the view from +z, so the system
    // is passed over and (10, 5) is simply added to the centre.
    const Case cases[] = {
        // Origin at the target: the same as without the system.
        {"turned, origin at the target", kQuarterTurn, {0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {10, 0, 0}, {100, 60}},
        // The origin lands on the viewport's centre; the system's x axis stands a quarter turn
        // past the perpendicular, so the plane turns by the twist less that: half a turn.
        {"turned and moved", kQuarterTurn, {10, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {10, 5, 0}, {95, 50}},
        // Facing away from the view: the view's own plane through the target.
        {"not facing the view", 0.0, {10, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 5, 0}, {110, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDrawing();
        const TyDbObjectId viewportId = addViewport({{100, 50, 0}, 80, 60, 1.0, {0, 0}, {0, 0, 1}, c.twist});
        {
            TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
            ASSERT_EQ(pViewport->setUcs(c.ucsOrigin, c.ucsX, c.ucsY), Tyrn::eOk);
        }
        // The line runs from the system's origin to the point. In the second case that is 5 along
        // the system's x axis, which half a turn makes (-5, 0), hence (95, 50) on the sheet.
        append(db().modelSpaceId(), new TyDbLine(c.ucsOrigin, c.point));
        const TyPlotSheet sheet = plot();
        const std::vector<const TyPlotPath*> curves = curvesOf(sheet, 1);
        ASSERT_EQ(curves.size(), 1u);
        EXPECT_TRUE(isNear(curves[0]->points[1], c.onPaper));
    }
}

TEST_F(PlotTest, ThePenFollowsTheEntityItsLayerAndTheBlockReferenceThatDrawsIt)
{
    TyDbObjectId dashedId;
    {
        TyDbObjectPointer<TyDbLinetypeTable> pLinetypes(db().linetypeTableId(), TyDb::kForWrite);
        auto* pLinetype = new TyDbLinetypeTableRecord;
        pLinetype->setName(u"DASHDOT");
        // A dash, a gap, a dot and a gap: the gaps around the dot stay apart.
        ASSERT_EQ(pLinetype->setNumDashes(4), Tyrn::eOk);
        // A positive length is a dash, a negative one a gap and zero a dot.
        ASSERT_EQ(pLinetype->setDashLengthAt(0, 4.0), Tyrn::eOk);
        ASSERT_EQ(pLinetype->setDashLengthAt(1, -1.0), Tyrn::eOk);
        ASSERT_EQ(pLinetype->setDashLengthAt(2, 0.0), Tyrn::eOk);
        ASSERT_EQ(pLinetype->setDashLengthAt(3, -1.5), Tyrn::eOk);
        ASSERT_EQ(pLinetypes->add(dashedId, pLinetype), Tyrn::eOk);
        pLinetype->close();
    }
    const TyDbObjectId layerId = addLayer(u"EDGES", false, false);
    {
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForWrite);
        ASSERT_EQ(pLayer->setColorIndex(1), Tyrn::eOk);
        ASSERT_EQ(pLayer->setLineWeight(TyDb::kLnWt050), Tyrn::eOk);
        pLayer->setLinetypeObjectId(dashedId);
    }
    TyDbObjectId blockId;
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db().blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"BY_BLOCK");
        ASSERT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
        pBlock->close();
    }
    auto* pByBlock = new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0));
    // The defaults go in first so that the by-block values set after them stand. The line is not
    // put on the EDGES layer, so the pen expected of it in the end can come only through the
    // reference.
    pByBlock->setDatabaseDefaults(&db());
    ASSERT_EQ(pByBlock->setColorIndex(TyDb::kColorByBlock), Tyrn::eOk);
    ASSERT_EQ(pByBlock->setLinetype(db().byBlockLinetype()), Tyrn::eOk);
    ASSERT_EQ(pByBlock->setLineWeight(TyDb::kLnWtByBlock), Tyrn::eOk);
    append(blockId, pByBlock);

    // By layer on the sheet: the layer's colour, lineweight and dashes, scaled by the entity.
    auto* pByLayer = new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0));
    // No colour, lineweight or linetype is set here: the defaults leave all three by layer, which
    // is what the expectations below rest on.
    pByLayer->setDatabaseDefaults(&db());
    ASSERT_EQ(pByLayer->setLayer(layerId), Tyrn::eOk);
    ASSERT_EQ(pByLayer->setLinetypeScale(2.0), Tyrn::eOk);
    append(db().paperSpaceId(), pByLayer);
    // Its own colour and lineweight, continuous.
    auto* pOwn = new TyDbLine(TyGePoint3d(0, 10, 0), TyGePoint3d(10, 10, 0));
    pOwn->setDatabaseDefaults(&db());
    // On the dashed layer too, so the entity's own values have to win over the layer's.
    ASSERT_EQ(pOwn->setLayer(layerId), Tyrn::eOk);
    ASSERT_EQ(pOwn->setColorIndex(5), Tyrn::eOk);
    ASSERT_EQ(pOwn->setLineWeight(TyDb::kLnWt035), Tyrn::eOk);
    ASSERT_EQ(pOwn->setLinetype(db().continuousLinetype()), Tyrn::eOk);
    append(db().paperSpaceId(), pOwn);
    // A by-block line drawn through a reference that is by layer takes the layer's pen.
    auto* pReference = new TyDbBlockReference(TyGePoint3d(0, 20, 0), blockId);
    pReference->setDatabaseDefaults(&db());
    ASSERT_EQ(pReference->setLayer(layerId), Tyrn::eOk);
    append(db().paperSpaceId(), pReference);

    const TyPlotSheet sheet = plot();
    const std::vector<const TyPlotPath*> curves = curvesOf(sheet, 0);
    ASSERT_EQ(curves.size(), 3u);
    // The layer's 4, 1, 0, 1.5 doubled by the entity's linetype scale. The signs are gone: dashes
    // and gaps take turns by position, and the dot stays as a dash of length 0.
    const std::vector<double> layerDashes = {8.0, 2.0, 0.0, 3.0};
    EXPECT_EQ(curves[0]->colorIndex, 1);
    EXPECT_DOUBLE_EQ(curves[0]->lineWeight, 0.5);
    EXPECT_EQ(curves[0]->dashes, layerDashes);
    EXPECT_EQ(curves[1]->colorIndex, 5);
    EXPECT_DOUBLE_EQ(curves[1]->lineWeight, 0.35);
    EXPECT_TRUE(curves[1]->dashes.empty());
    EXPECT_EQ(curves[2]->colorIndex, 1);
    EXPECT_DOUBLE_EQ(curves[2]->lineWeight, 0.5);
    EXPECT_EQ(curves[2]->dashes, std::vector<double>({4.0, 1.0, 0.0, 1.5}));
}

TEST_F(PlotTest, WhatIsDrawnToBePickedOnlyOrWhollyTransparentIsNotPlotted)
{
    struct Case {
        const char* what;
        bool selectionOnly;
        uint8_t alpha;
        size_t drawn;
        uint8_t strokeAlpha;
    };
    // The entity draws a raster and a line under the same traits, so one count, drawn, serves for
    // both. With alpha 0 or as selection geometry neither leaves anything on the sheet;
    // strokeAlpha is compared only where something was drawn.
    const Case cases[] = {
        {"opaque", false, 255, 1, 255},
        {"half transparent", false, 128, 1, 128},
        {"wholly transparent", false, 0, 0, 0},
        {"selection geometry", true, 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDrawing();
        auto* pEntity = new RasterEntity;
        pEntity->mSelectionOnly = c.selectionOnly;
        pEntity->mTransparency = TyCmTransparency(c.alpha);
        append(db().paperSpaceId(), pEntity);
        const TyPlotSheet sheet = plot();
        ASSERT_EQ(curvesOf(sheet, 0).size(), c.drawn);
        EXPECT_EQ(sheet.rasters.size(), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(curvesOf(sheet, 0)[0]->alpha, c.strokeAlpha);
        }
    }
}

TEST_F(PlotTest, ARasterLandsWhereTheViewportPutsItsCornersWithItsTransparencyMode)
{
    struct Case {
        const char* what;
        TyGiGeometry::TransparencyMode mode;
        uint8_t rightAlpha;
    };
    // The raster's right pixel has alpha 128 and its left one 255. Only the 8-bit mode keeps the
    // partial value; in the other two the pixel comes out opaque.
    const Case cases[] = {
        {"8-bit", TyGiGeometry::kTransparency8Bit, 128},
        {"1-bit", TyGiGeometry::kTransparency1Bit, 255},
        {"off", TyGiGeometry::kTransparencyOff, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDrawing();
        // Scale and twist act on the raster's edges as they do on points: (20, 0) becomes (40, 0)
        // and then (0, 40), and (0, 10) becomes (0, 20) and then (-20, 0).
        addViewport({{100, 50, 0}, 80, 60, 2.0, {0, 0}, {0, 0, 1}, std::numbers::pi / 2});
        auto* pEntity = new RasterEntity;
        pEntity->mMode = c.mode;
        append(db().modelSpaceId(), pEntity);
        const TyPlotSheet sheet = plot();
        ASSERT_EQ(sheet.rasters.size(), 1u);
        const TyPlotRaster& raster = sheet.rasters[0];
        EXPECT_EQ(raster.viewport, 1);
        EXPECT_TRUE(isNear(raster.origin, TyGePoint2d(100, 50)));
        // Turned a quarter and doubled: the rows run up the sheet, the columns to the left.
        EXPECT_TRUE(isNear(TyGePoint2d(raster.u.x, raster.u.y), TyGePoint2d(0, 40)));
        EXPECT_TRUE(isNear(TyGePoint2d(raster.v.x, raster.v.y), TyGePoint2d(-20, 0)));
        // The entity gives its pixels as blue, green, red, alpha and the sheet holds them as red,
        // green, blue, alpha, so the first and third byte of each pixel change places.
        EXPECT_EQ(raster.rgba, std::vector<uint8_t>({255, 0, 0, 255, 0, 0, 255, c.rightAlpha}));
        // The raster reaches up to y = 90, past the frame's top at 80. Unlike a line it is not
        // cut: it keeps its whole edges and carries the frame as a rectangle, 80 by 60 about (100,
        // 50), to clip by.
        ASSERT_TRUE(raster.clipped);
        EXPECT_TRUE(isNear(raster.clipMin, TyGePoint2d(60, 20)));
        EXPECT_TRUE(isNear(raster.clipMax, TyGePoint2d(140, 80)));
    }
}

TEST_F(PlotTest, AnInvisibleViewportHidesItsFrameButNotWhatItShows)
{
    const TyDbObjectId viewportId = addPlainViewport();
    {
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
        // Invisible is not off: setOff() keeps the frame and drops the contents, while this drops
        // the frame and keeps the contents.
        ASSERT_EQ(pViewport->setVisibility(TyDb::kInvisible), Tyrn::eOk);
    }
    append(db().modelSpaceId(), new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0)));
    const TyPlotSheet sheet = plot();
    ASSERT_EQ(sheet.paths.size(), 1u);
    EXPECT_EQ(sheet.paths[0].kind, TyPlotPath::kCurve);
    EXPECT_EQ(sheet.paths[0].viewport, 1);
}

size_t countOf(const std::string& text, const std::regex& pattern)
{
    // A default-constructed iterator marks the end, so the distance is the number of matches that
    // do not overlap. The iterator keeps only a pointer to the pattern, which therefore has to be
    // a named object, not a temporary built in this expression.
    return size_t(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

TEST_F(PlotTest, TheSvgGroupsTheStrokesOfEachViewportWithYUp)
{
    addPlainViewport();
    append(db().modelSpaceId(), new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 20, 0)));
    append(db().paperSpaceId(), new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(0, 5, 0)));
    const std::string svg = typlotSvg(plot());

    // Searching backwards from position 0 can match only there, so this asks whether the text
    // starts with the declaration.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(countOf(svg, std::regex("<g id=\"paper\"")), 1u);
    EXPECT_EQ(countOf(svg, std::regex("<g id=\"viewport-1\"")), 1u);
    EXPECT_EQ(countOf(svg, std::regex("class=\"frame\"")), 1u);
    EXPECT_EQ(countOf(svg, std::regex("class=\"curve\"")), 2u);
    // Up on the sheet is up in the picture: SVG's y runs down, so the picture is turned over
    // once around everything and the points stand as on the sheet.
    EXPECT_EQ(countOf(svg, std::regex("<g transform=\"scale\\(1,-1\\)\">")), 1u);
    EXPECT_NE(svg.find("points=\"100.000,100.000 110.000,120.000\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("points=\"0.000,0.000 0.000,5.000\""), std::string::npos) << svg;
}

TEST_F(PlotTest, TextLandsWhereTheViewportPutsItAndStandsUprightInTheSvg)
{
    addViewport({{100, 100, 0}, 100, 100, 2.0, {0, 0}, {0, 0, 1}, 0.0});
    // The entity keeps the bare pointer, which is read only when the sheet is laid out. The string
    // literals passed here last for the whole run.
    auto addText = [&](const TyGePoint3d& position, const TyGeVector3d& direction, const char16_t* pText) {
        auto* pEntity = new TextEntity;
        pEntity->mPosition = position;
        pEntity->mDirection = direction;
        pEntity->mpText = pText;
        append(db().modelSpaceId(), pEntity);
    };
    // Doubled and moved by the centre, (10, 5) lands at (120, 110). The direction's length of 3
    // must not show: the sheet holds the unit vector (0, 1).
    addText({10, 5, 0}, {0, 3, 0}, u"A<B");
    // Its corner lands at (160, 100), outside the viewport's frame: the text is left out whole.
    addText({30, 0, 0}, {1, 0, 0}, u"out");
    addText({0, 0, 0}, {1, 0, 0}, u"");
    const TyPlotSheet sheet = plot();

    ASSERT_EQ(sheet.texts.size(), 1u);
    const TyPlotText& text = sheet.texts[0];
    EXPECT_EQ(text.viewport, 1);
    EXPECT_EQ(text.text, "A<B");
    EXPECT_TRUE(isNear(text.position, {120, 110}));
    EXPECT_TRUE(isNear(TyGePoint2d(text.direction.x, text.direction.y), {0, 1}));
    EXPECT_NEAR(text.height, 8.0, kTolerance);
    // Running up the sheet, its glyphs' y points along +x on the sheet; the baseline starts one
    // height to the right of the corner.
    const std::string svg = typlotSvg(sheet);
    // The matrix gives the direction of the line (0, 1), that of the glyphs' y (1, 0) and the
    // start (128, 110), that is 120 plus the height of 8. These axes mirror the text once, and the
    // outer group's scale(1,-1) mirrors it back, so it reads the right way round.
    EXPECT_NE(svg.find("<text class=\"text\" fill=\"#000000\" stroke=\"none\" font-size=\"8.000\" "
                       "font-family=\"sans-serif\" transform=\"matrix(0.000 1.000 1.000 0.000 128.000 110.000)\">"
                       "A&lt;B</text>"),
              std::string::npos)
        << svg;
}

TEST_F(PlotTest, WritingTheSvgWhereNoFileCanBeMadeAnswersFileAccessError)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "typlottest-no-such-folder";
    // Removes what may be left from before, so the parent folder is absent and the file cannot be
    // opened.
    std::filesystem::remove_all(folder);
    const TyString path = tyFromPosixPath((folder / "sheet.svg").string());
    EXPECT_EQ(typlotWriteSvg(plot(), path), Tyrn::eFileAccessErr);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(PlotTest, AParagraphTextLandsLineByLineOnTheSheetAndInThePicture)
{
    auto* pText = new TyDbMText;
    // The escape is one backslash and a P in the string, MText's mark for a new paragraph; it
    // splits the contents into the two texts expected below and appears in neither.
    pText->setContents(u"SECTION A-A\\PSCALE 1 < 2");
    pText->setTextHeight(3.0);
    pText->setLocation(TyGePoint3d(20, 30, 0));
    const TyDbObjectId textId = append(db().paperSpaceId(), pText);
    {
        TyDbObjectPointer<TyDbMText> pAppended(textId, TyDb::kForWrite);
        pAppended->setColorIndex(1);
    }
    const TyPlotSheet sheet = plot();
    ASSERT_EQ(sheet.texts.size(), 2u);
    EXPECT_EQ(sheet.texts[0].text, "SECTION A-A");
    EXPECT_EQ(sheet.texts[1].text, "SCALE 1 < 2");
    EXPECT_TRUE(isNear(sheet.texts[0].position, TyGePoint2d(20, 30)));
    // The second line stands 5 lower, 5/3 of the text height of 3.
    EXPECT_TRUE(isNear(sheet.texts[1].position, TyGePoint2d(20, 25)));
    EXPECT_NEAR(sheet.texts[0].height, 3.0, kTolerance);
    EXPECT_EQ(sheet.texts[0].colorIndex, 1);
    EXPECT_EQ(sheet.texts[0].viewport, 0);
    const std::string svg = typlotSvg(sheet);
    EXPECT_NE(svg.find(">SECTION A-A</text>"), std::string::npos);
    EXPECT_NE(svg.find(">SCALE 1 &lt; 2</text>"), std::string::npos);
}

}
