// The module's reactors to drawing-level events: layer-table reactors for every drawing, the
// export-layout flow, the one-time migration after a drawing is read, and the object reactors
// of the stand-in leaving their objects when destroyed.
#include "TyHvCaseFolder.h"
#include "TyHvEditingModuleStandIn.h"
#include "TyHvHost.h"
#include "TyHvViewGraph.h"

#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocStatus.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"

#include "db/TyDbAnnotationScale.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDimension.h"
#include "db/TyDbDocumentManager.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectContextManager.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbObjectReactor.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbViewport.h"
#include "db/TyDbViewportTable.h"
#include "ge/TyGeMatrix3d.h"
#include "output/TyDbViewRepBlockReference.h"
#include "pal/TyPal.h"
#include "rx/TyRxEvent.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxService.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHalvornRxEventReactor.h"
#include "viewutil/TyHvExportLayout.h"
#include "viewutil/TyHvMigration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The host program's interface, whose document collection is the host's document manager.
class HostProgram final : public TyDbInternalApplicationInterface {};

class DrawingEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        tydbHostApplicationServices()->setInternalApplicationInterface(&mHostProgram);
        // The drawing is made only after the host's interface is set, because the reactor
        // registers nothing for a drawing made without it; the first test shows this with its last
        // drawing.
        mpDatabase = std::make_unique<TyDbDatabase>();
        tyapDocManager()->addDocument(mpDatabase.get());
    }

    void TearDown() override
    {
        // The document leaves the manager before its drawing is destroyed, so the manager keeps no
        // pointer to a dead drawing. The interface is cleared afterwards because it points at
        // mHostProgram, which dies with the fixture.
        tyapDocManager()->removeDocument(mpDatabase.get());
        mpDatabase.reset();
        tydbHostApplicationServices()->setInternalApplicationInterface(nullptr);
        TyHvHost::stop();
    }

    static TyHalvornRxEventReactor& events() { return *TyHalvornRxEventReactor::instance(); }

    // The editing module's stand-in loaded, answering `command` as the current command.
    void loadEditingModule(const char16_t* command)
    {
        // The module's file goes into the case's own folder, and that folder joins the search
        // path, before the service is registered and the module loaded by its bare file name.
        mFolder.copySibling("TyDezirOzoOE.emod");
        TyModuleSearchPath::addFolder(mFolder.path().string());
        ASSERT_NE(tyrxRegisterService(u"TyDezirOzoOE"), nullptr);
        ASSERT_TRUE(tyrxLoadModule(TyHvEditingModuleStandIn::kFileName, false));
        ASSERT_TRUE(TyHvEditingModuleStandIn::setCurrentDocumentCommand(command));
    }

    // Sets off the layer-table reactors without changing any layer: assertWriteEnabled declares a
    // modification, and the pointer closes the table on return. The table is therefore free again
    // after each call, and the next call notifies the reactors anew.
    void openLayerTableForWrite(TyDbDatabase* pDb) const
    {
        TyDbObjectPointer<TyDbLayerTable> pTable(pDb->layerTableId(), TyDb::kForWrite);
        ASSERT_EQ(pTable.openStatus(), Tyrn::eOk);
        pTable->assertWriteEnabled();
    }

    TyHvCaseFolder mFolder;
    // Declared before the drawing and so destroyed after it, since members are destroyed in
    // reverse order.
    HostProgram mHostProgram;
    std::unique_ptr<TyDbDatabase> mpDatabase;
};

TEST_F(DrawingEventsTest, EveryDrawingMadeGetsOneLayerTableReactorAndLosesItWhenDestroyed)
{
    ASSERT_NE(TyHalvornRxEventReactor::instance(), nullptr);
    EXPECT_NE(events().layerTableReactor(mpDatabase.get()), nullptr);
    // Registering a second time answers eOk but adds no entry, which is why the list still holds
    // one drawing afterwards.
    EXPECT_EQ(TyHalvornEventReactorMgr::initDatabase(mpDatabase.get()), Tyrn::eOk) << "registered already";
    EXPECT_EQ(events().registeredDatabases().length(), 1);
    EXPECT_EQ(TyHalvornEventReactorMgr::initDatabase(nullptr), Tyrn::eInvalidInput);

    // Nothing here unregisters the drawing by hand: destroying it has to empty the list. Taking it
    // out of the document manager alone is not what is checked.
    TyDbDatabase* pFormer = mpDatabase.get();
    tyapDocManager()->removeDocument(pFormer);
    mpDatabase.reset();
    EXPECT_TRUE(events().registeredDatabases().isEmpty());

    tydbHostApplicationServices()->setInternalApplicationInterface(nullptr);
    TyDbDatabase unregistered;
    EXPECT_EQ(events().layerTableReactor(&unregistered), nullptr) << "without the host's interface nothing is registered";
    // Unregistering a drawing that was never registered is allowed and leaves the list empty.
    events().unregisterDatabase(&unregistered);
    EXPECT_TRUE(events().registeredDatabases().isEmpty());
}

// What must not happen: a layer-table reactor deleted while its table could not be opened stays
// in the table's reactors, and the next change of the table calls the deleted reactor.
TEST_F(DrawingEventsTest, AReactorThatCouldNotBeTakenOffItsTableLeavesItWhenDeleted)
{
    {
        TyDbObjectPointer<TyDbLayerTable> pTable(mpDatabase->layerTableId(), TyDb::kForWrite);
        ASSERT_EQ(pTable.openStatus(), Tyrn::eOk);
        // The table is still held open for write by this scope, so unregistering cannot open it to
        // take the reactor off. The scope must end before the table is opened again below.
        events().unregisterDatabase(mpDatabase.get());
    }
    EXPECT_EQ(events().layerTableReactor(mpDatabase.get()), nullptr);
    // A reactor left behind in the table's list would be called here, after its deletion.
    openLayerTableForWrite(mpDatabase.get());

    // Repeats the check with a plain object reactor, so that the rule is shown to hold for the
    // base class and not only for the module's own reactor.
    struct Counting : TyDbObjectReactor {
        int* pCount;
        void openedForModify(const TyDbObject*) override { ++*pCount; }
    };
    int count = 0;
    auto pReactor = std::make_unique<Counting>();
    pReactor->pCount = &count;
    {
        TyDbObjectPointer<TyDbLayerTable> pTable(mpDatabase->layerTableId(), TyDb::kForRead);
        pTable->addReactor(pReactor.get());
    }
    // No removeReactor call comes first: the destructor alone has to take the reactor off the
    // table. If it did not, the next opening would call a freed object.
    pReactor.reset();
    openLayerTableForWrite(mpDatabase.get());
    EXPECT_EQ(count, 0);
}

// One current command and whether it arms the export flow.
struct ArmingCase {
    const char16_t* command;
    bool arms;
};

class ArmingTest : public DrawingEventsTest, public ::testing::WithParamInterface<ArmingCase> {};

TEST_P(ArmingTest, TheExportLayoutCommandArmsTheFlowWhenTheLayerTableIsOpenedForModification)
{
    loadEditingModule(GetParam().command);
    openLayerTableForWrite(mpDatabase.get());
    EXPECT_EQ(events().isArmed(), GetParam().arms);
    EXPECT_FALSE(events().isScalePending()) << "a layout without views gives no scale";
    EXPECT_EQ(events().scale(), 1.0);
}

// The comparison is exact and case-sensitive, and of the prefixes tried only a leading dot is
// accepted. An underscore, lower case or a shortened name leaves the flow unarmed, so a search for
// the name inside the command would not do.
const ArmingCase kArmingCases[] = {
    {u"EXPORTLAYOUT", true},
    {u".EXPORTLAYOUT", true},
    {u"_EXPORTLAYOUT", false},
    {u"exportlayout", false},
    {u"EXPORT", false},
    {u"E", false},
};

INSTANTIATE_TEST_SUITE_P(Commands, ArmingTest, ::testing::ValuesIn(kArmingCases));

// Walks the flow through its states: armed by the command, first drawing seen, second drawing
// taken as the target, then ended by the target's save. The later parts arm it again to show the
// two other ways out, a third drawing and a one-character command.
TEST_F(DrawingEventsTest, TheSecondDrawingMadeAfterArmingIsExportedAndItsSaveEndsTheFlow)
{
    loadEditingModule(u"EXPORTLAYOUT");
    openLayerTableForWrite(mpDatabase.get());
    ASSERT_TRUE(events().isArmed());

    // Only drawings made after arming count. The fixture's drawing already existed, so this one is
    // the first: it is noted but not taken as the target.
    TyDbDatabase working;
    EXPECT_TRUE(events().isFirstDatabaseSeen());
    EXPECT_EQ(events().targetDatabase(), nullptr);
    auto pExported = std::make_unique<TyDbDatabase>();
    EXPECT_EQ(events().targetDatabase(), pExported.get());

    events().beginSave(&working, u"other.dwg");
    EXPECT_TRUE(events().isArmed()) << "the save of another drawing changes nothing";
    events().beginSave(pExported.get(), u"exported.dwg");
    EXPECT_FALSE(events().isArmed());
    EXPECT_EQ(events().targetDatabase(), nullptr);

    // Arming again starts the count afresh. The drawings of the first round are still alive, yet
    // two new ones are needed before there is a target.
    openLayerTableForWrite(mpDatabase.get());
    TyDbDatabase first;
    TyDbDatabase second;
    ASSERT_EQ(events().targetDatabase(), &second);
    TyDbDatabase third;
    EXPECT_FALSE(events().isArmed()) << "a third drawing means the flow lost its command";
    EXPECT_EQ(events().targetDatabase(), nullptr);

    openLayerTableForWrite(mpDatabase.get());
    ASSERT_TRUE(events().isArmed());
    ASSERT_TRUE(TyHvEditingModuleStandIn::setCurrentDocumentCommand(u"L"));
    openLayerTableForWrite(mpDatabase.get());
    EXPECT_FALSE(events().isArmed()) << "a one-character command resets the flow";
}

TEST_F(DrawingEventsTest, ALayerTableReactorWithoutADocumentSwitchesItselfOffForGood)
{
    loadEditingModule(u"EXPORTLAYOUT");
    // The drawing stays alive and keeps its layer-table reactor; only its document is gone. The
    // reactor therefore runs, finds no document and disables itself instead of arming the flow.
    tyapDocManager()->removeDocument(mpDatabase.get());
    openLayerTableForWrite(mpDatabase.get());
    EXPECT_FALSE(events().isArmed());
    EXPECT_FALSE(events().layerTableReactor(mpDatabase.get())->isEnabled());

    // Giving the drawing a document again does not enable the reactor, although the command would
    // arm a reactor that is still enabled.
    tyapDocManager()->addDocument(mpDatabase.get());
    openLayerTableForWrite(mpDatabase.get());
    EXPECT_FALSE(events().isArmed());
}

// The map holds format versions by drawing. Finishing a text input looks up the drawing's version,
// migrates with it, marks the drawing as migrated and removes only that drawing's entry, so the
// note for the other drawing survives the first call.
TEST_F(DrawingEventsTest, TextInputTakesItsVersionFromTheMapAndForgetsTheDrawing)
{
    TyDbDatabase other;
    events().setTextInputVersion(&other, 29);
    events().dxfInComplete(mpDatabase.get());
    EXPECT_TRUE(events().isMigrated(mpDatabase.get())) << "254 for a drawing the map does not hold";
    EXPECT_EQ(events().textInputVersions().count(&other), 1u);

    // A second note for the same drawing replaces the first: one completed input is enough to
    // leave the map empty.
    events().setTextInputVersion(&other, 27);
    events().dxfInComplete(&other);
    EXPECT_TRUE(events().textInputVersions().empty());
    EXPECT_TRUE(events().isMigrated(&other));
}

// The search is case-sensitive and differs from the standard strings for an empty pattern: in a
// text of 12 characters it answers 12, the end, not 0. An empty text answers -1 whatever the
// pattern, even an empty one.
TEST(FindInTyString, AnswersTheFirstOccurrence)
{
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        int32_t index;
    };
    const Case cases[] = {
        {u"EXPORTLAYOUT", u"LAYOUT", 6},
        {u"EXPORTLAYOUT", u"layout", -1},
        {u"EXPORTLAYOUT", u"", 12},
        {u"", u"X", -1},
        {u"", u"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findInTyString(c.text, c.pattern), c.index);
}

}

// ----- Flattening for the export: a view block holding a circle seen at an angle and a line,
// shown in a viewport looking down z; a custom-object block at elevation 5.

namespace {

// Adds a newly allocated entity to a block and closes it, so callers keep only the id and reopen
// the entity through it. The block is closed on return, which lets the next call open it for write
// again.
TyDbObjectId appendTo(const TyDbObjectId& blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

TyDbObjectId addBlock(TyDbDatabase& db, const char16_t* name)
{
    TyDbObjectPointer<TyDbBlockTable> pTable(db.blockTableId(), TyDb::kForWrite);
    auto* pBlock = new TyDbBlockTableRecord;
    pBlock->setName(name);
    TyDbObjectId id;
    EXPECT_EQ(pTable->add(id, pBlock), Tyrn::eOk);
    pBlock->close();
    return id;
}

// Adding a layer opens the layer table for write, so the table must not be open elsewhere when
// this is called. A locked layer serves the migration test for viewports that must be left alone.
TyDbObjectId addLayer(TyDbDatabase& db, const char16_t* name, bool locked = false)
{
    TyDbObjectPointer<TyDbLayerTable> pTable(db.layerTableId(), TyDb::kForWrite);
    auto* pLayer = new TyDbLayerTableRecord;
    pLayer->setName(name);
    pLayer->setIsLocked(locked);
    TyDbObjectId id;
    EXPECT_EQ(pTable->add(id, pLayer), Tyrn::eOk);
    pLayer->close();
    return id;
}

// Returns the curve it was given, so that making, styling and appending it fit into one
// expression.
template <class T>
T* curve(T* pCurve, const TyDbObjectId& layerId, int16_t colour)
{
    pCurve->setLayer(layerId);
    pCurve->setColorIndex(colour);
    return pCurve;
}

class FlatteningTest : public DrawingEventsTest {
protected:
    void SetUp() override
    {
        DrawingEventsTest::SetUp();
        TyDbDatabase& db = *mpDatabase;
        mEdgeLayerId = addLayer(db, u"Edges");
        auto* pViewport = new TyDbViewport;
        pViewport->setViewTarget(TyGePoint3d(0, 0, 0));
        pViewport->setViewDirection(TyGeVector3d(0, 0, 1));
        mViewportId = appendTo(db.paperSpaceId(), pViewport);
        const TyDbObjectId blockId = addBlock(db, u"*U");
        // The normal leans 45 degrees from the viewing direction. Seen along z, the circle of
        // radius 2 keeps its full radius along y and shrinks to 2 * cos(45) = 1.414 along x.
        const TyGeVector3d tilted = TyGeVector3d(1, 0, 1).normal();
        mCircleId = appendTo(blockId, curve(new TyDbCircle(TyGePoint3d(10, 0, 4), tilted, 2.0), mEdgeLayerId, 3));
        mLineId = appendTo(blockId, curve(new TyDbLine(TyGePoint3d(0, 0, 3), TyGePoint3d(5, 5, 7)), mEdgeLayerId, 5));
        auto* pReference = new TyDbViewRepBlockReference(TyGePoint3d(0, 0, 0), blockId);
        // Ties the reference in model space to the viewport in paper space; flattening starts from
        // the reference and also hides that viewport.
        pReference->setOwnerViewportId(mViewportId);
        mReferenceId = appendTo(db.modelSpaceId(), pReference);
    }

    TyDbObjectId mEdgeLayerId;
    TyDbObjectId mViewportId;
    TyDbObjectId mCircleId;
    TyDbObjectId mLineId;
    TyDbObjectId mReferenceId;
};

TEST_F(FlatteningTest, ACircleSeenAtAnAngleBecomesAnEllipseKeepingItsIdLayerAndColour)
{
    ASSERT_EQ(tyhviFlattenViewRep(mReferenceId), Tyrn::eOk);

    TyDbObjectPointer<TyDbEllipse> pEllipse(mCircleId, TyDb::kForRead);
    ASSERT_EQ(pEllipse.openStatus(), Tyrn::eOk) << "the ellipse took over the circle's id";
    EXPECT_EQ(pEllipse->layerId(), mEdgeLayerId);
    EXPECT_EQ(pEllipse->colorIndex(), 3);
    // Only the height goes: the circle's centre (10, 0, 4) lands on (10, 0, 0).
    EXPECT_TRUE(pEllipse->center().isEqualTo(TyGePoint3d(10, 0, 0)));
    // The major axis keeps the radius of 2. The ratio is the cosine of the 45 degree tilt,
    // sqrt(0.5) = 0.707.
    EXPECT_NEAR(pEllipse->majorAxis().length(), 2.0, 1e-9);
    EXPECT_NEAR(pEllipse->radiusRatio(), std::sqrt(0.5), 1e-9);

    TyDbObjectPointer<TyDbLine> pLine(mLineId, TyDb::kForRead);
    ASSERT_EQ(pLine.openStatus(), Tyrn::eOk) << "a line stays a line under its id";
    EXPECT_TRUE(pLine->startPoint().isEqualTo(TyGePoint3d(0, 0, 0)));
    EXPECT_TRUE(pLine->endPoint().isEqualTo(TyGePoint3d(5, 5, 0)));
    EXPECT_EQ(pLine->colorIndex(), 5);

    // The viewport that showed the view is made invisible, since the flattened curves now stand in
    // for it.
    TyDbObjectPointer<TyDbViewport> pViewport(mViewportId, TyDb::kForRead);
    EXPECT_EQ(pViewport->visibility(), TyDb::kInvisible);
    EXPECT_EQ(tyhviFlattenViewRep(TyDbObjectId()), Tyrn::eInvalidInput);
}

TEST_F(FlatteningTest, UndoBringsTheCircleBackUnderItsId)
{
    {
        // The group ends with this scope, before undo is called, so that a single undo takes back
        // the whole flattening.
        TyDbUndoGroup group(mpDatabase.get());
        ASSERT_EQ(tyhviFlattenViewRep(mReferenceId), Tyrn::eOk);
    }
    ASSERT_EQ(mpDatabase->undoController()->undo(), Tyrn::eOk);
    // Opening the id as a circle succeeds only if undo gave the id back to the circle, and the
    // centre's height of 4 shows that the original geometry returned with it.
    TyDbObjectPointer<TyDbCircle> pCircle(mCircleId, TyDb::kForRead);
    ASSERT_EQ(pCircle.openStatus(), Tyrn::eOk);
    EXPECT_FALSE(pCircle->isErased());
    EXPECT_NEAR(pCircle->center().z, 4.0, 1e-12);
}

// What the export's scaling changes in a drawing: a line's end, a dimension's two factors and
// its measurement, the active tiled view's size and centre, the linetype scale.
struct ExportScaled {
    TyGePoint3d lineEnd;
    double dimlfac = 0.0;
    double dimscale = 0.0;
    double measurement = 0.0;
    double viewHeight = 0.0;
    double viewWidth = 0.0;
    TyGePoint2d viewCenter;
    double ltscale = 0.0;
};

// An exported drawing holding a line, a dimension measuring 10 and an active view of 20 by 30
// about (4, -2), drawn at a linetype scale of 3.
class ExportScalingTest : public DrawingEventsTest {
protected:
    void SetUp() override
    {
        DrawingEventsTest::SetUp();
        fill(*mpDatabase);
    }

    // Fills a drawing and points the fixture's members at it, so scaled() and expectScaled()
    // always read the drawing filled last. Each case can thus bring a new drawing of its own.
    void fill(TyDbDatabase& db)
    {
        mpExported = &db;
        mLineId = appendTo(db.modelSpaceId(), new TyDbLine(TyGePoint3d(1, 2, 0), TyGePoint3d(3, 4, 0)));
        // With a rotation of 0 only the distance along x is measured: from (0, 0) to (10, 5) that
        // is 10, and the 5 along y does not count.
        mDimensionId = appendTo(db.modelSpaceId(), new TyDbRotatedDimension(0.0, TyGePoint3d(0, 0, 0),
                                                                            TyGePoint3d(10, 5, 0),
                                                                            TyGePoint3d(0, -3, 0)));
        TyDbObjectPointer<TyDbViewportTableRecord> pView(activeViewId(), TyDb::kForWrite);
        ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
        pView->setHeight(20.0);
        pView->setWidth(30.0);
        pView->setCenterPoint(TyGePoint2d(4, -2));
        db.setLtscale(3.0);
    }

    TyDbObjectId activeViewId()
    {
        TyDbObjectPointer<TyDbViewportTable> pTable(mpExported->viewportTableId(), TyDb::kForRead);
        TyDbObjectId recordId;
        EXPECT_EQ(pTable->getAt(kTyDbActiveViewportName, recordId), Tyrn::eOk);
        return recordId;
    }

    ExportScaled scaled()
    {
        ExportScaled state;
        TyDbObjectPointer<TyDbLine> pLine(mLineId, TyDb::kForRead);
        state.lineEnd = pLine->endPoint();
        TyDbObjectPointer<TyDbDimension> pDimension(mDimensionId, TyDb::kForRead);
        state.dimlfac = pDimension->dimlfac();
        state.dimscale = pDimension->dimscale();
        state.measurement = pDimension->measurement();
        TyDbObjectPointer<TyDbViewportTableRecord> pView(activeViewId(), TyDb::kForRead);
        state.viewHeight = pView->height();
        state.viewWidth = pView->width();
        state.viewCenter = pView->centerPoint();
        state.ltscale = mpExported->ltscale();
        return state;
    }

    // The linetype scale is compared exactly because it is set to a plain value, while the other
    // numbers are products and get a tolerance.
    void expectScaled(const ExportScaled& expected)
    {
        const ExportScaled got = scaled();
        EXPECT_TRUE(got.lineEnd.isEqualTo(expected.lineEnd));
        EXPECT_NEAR(got.dimlfac, expected.dimlfac, 1e-12);
        EXPECT_NEAR(got.dimscale, expected.dimscale, 1e-12);
        EXPECT_NEAR(got.measurement, expected.measurement, 1e-9);
        EXPECT_NEAR(got.viewHeight, expected.viewHeight, 1e-12);
        EXPECT_NEAR(got.viewWidth, expected.viewWidth, 1e-12);
        EXPECT_TRUE(got.viewCenter.isEqualTo(expected.viewCenter));
        EXPECT_EQ(got.ltscale, expected.ltscale);
    }

    // Not owned. It is valid only while the drawing last given to fill is alive.
    TyDbDatabase* mpExported = nullptr;
    TyDbObjectId mLineId;
    TyDbObjectId mDimensionId;
};

// A factor of 1 has nothing to do, and 1 + 1e-7 is near enough to count as 1; both answer
// eNotApplicable. Zero, a negative factor and a null drawing are invalid input. The final check
// covers the linetype scale as well, which stays at 3.
TEST_F(ExportScalingTest, ARefusedFactorChangesNothing)
{
    struct Case {
        TyDbDatabase* pDb;
        double factor;
        Tyrn::ErrorStatus status;
    };
    const Case cases[] = {
        {mpDatabase.get(), 1.0, Tyrn::eNotApplicable},
        {mpDatabase.get(), 1.0 + 1e-7, Tyrn::eNotApplicable},
        {mpDatabase.get(), -2.0, Tyrn::eInvalidInput},
        {mpDatabase.get(), 0.0, Tyrn::eInvalidInput},
        {nullptr, 2.0, Tyrn::eInvalidInput},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tyhviApplyViewScaleToExportLayoutModelSpace(c.pDb, c.factor), c.status) << c.factor;
    expectScaled({TyGePoint3d(3, 4, 0), 1.0, 1.0, 10.0, 20.0, 30.0, TyGePoint2d(4, -2), 3.0});
}

TEST_F(ExportScalingTest, TheModelSpaceGrowsWhileDimensionsKeepMeasuringModelLengths)
{
    struct Case {
        double factor;
        ExportScaled expected;
    };
    // For 0.25, the line's end (3, 4) moves to (0.75, 1) and the view of 20 by 30 becomes 5 by
    // 7.5. The dimension's geometry shrinks to 2.5, and dimlfac becomes 1 / 0.25 = 4, so it still
    // measures 2.5 * 4 = 10. The linetype scale is set to 1 for both factors, not multiplied.
    const Case cases[] = {
        {0.25, {TyGePoint3d(0.75, 1, 0), 4.0, 0.25, 10.0, 5.0, 7.5, TyGePoint2d(1, -0.5), 1.0}},
        {4.0, {TyGePoint3d(12, 16, 0), 0.25, 4.0, 10.0, 80.0, 120.0, TyGePoint2d(16, -8), 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        // Each case needs a fresh drawing, because scaling changes the drawing itself: 0.25
        // followed by 4 on the same one would cancel out.
        TyDbDatabase exported;
        fill(exported);
        ASSERT_EQ(tyhviApplyViewScaleToExportLayoutModelSpace(&exported, c.factor), Tyrn::eOk);
        expectScaled(c.expected);
    }
}

TEST_F(FlatteningTest, ACustomObjectBlockAtElevationFiveEndsAtZeroOnTheOrdinaryLayer)
{
    TyDbDatabase& db = *mpDatabase;
    // Before any block with the expected name exists there is nothing to flatten, which is told
    // apart from a null drawing by its own status.
    EXPECT_EQ(tyhviApplyFlatteningToCustomObjectsBlockReferences(&db), Tyrn::eNotApplicable);
    EXPECT_EQ(tyhviApplyFlatteningToCustomObjectsBlockReferences(nullptr), Tyrn::eInvalidInput);

    const TyDbObjectId customLayerId = addLayer(db, u"Custom");
    // This name holds the looked-for text in the middle, the next one begins with it and ends in a
    // number.
    const TyDbObjectId otherBlockId = addBlock(db, u"MyCustomObjectsInViewport");
    const TyDbObjectId blockId = addBlock(db, u"CustomObjectsInViewport7");
    const TyDbObjectId lineId = appendTo(blockId, new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(4, 0, 0)));
    const TyDbObjectId circleId = appendTo(blockId, new TyDbCircle(TyGePoint3d(1, 1, 0), TyGeVector3d(0, 0, 1), 1));
    auto* pReference = new TyDbBlockReference(TyGePoint3d(10, 0, 5), blockId);
    pReference->setLayer(customLayerId);
    const TyDbObjectId referenceId = appendTo(db.modelSpaceId(), pReference);
    appendTo(db.modelSpaceId(), new TyDbBlockReference(TyGePoint3d(0, 0, 5), otherBlockId));

    ASSERT_EQ(tyhviApplyFlatteningToCustomObjectsBlockReferences(&db), Tyrn::eOk);
    TyDbObjectPointer<TyDbLine> pLine(lineId, TyDb::kForRead);
    // The reference's offset (10, 0, 5) moves into the block's own entities with its height
    // dropped: x runs from 0 + 10 to 4 + 10, z becomes 0. The reference is then left with the
    // identity transform, so the offset is not applied twice.
    EXPECT_TRUE(pLine->startPoint().isEqualTo(TyGePoint3d(10, 0, 0)));
    EXPECT_TRUE(pLine->endPoint().isEqualTo(TyGePoint3d(14, 0, 0)));
    TyDbObjectPointer<TyDbCircle> pCircle(circleId, TyDb::kForRead);
    EXPECT_TRUE(pCircle->center().isEqualTo(TyGePoint3d(11, 1, 0)));
    TyDbObjectPointer<TyDbBlockReference> pFlat(referenceId, TyDb::kForRead);
    EXPECT_TRUE(pFlat->blockTransform().isEqualTo(TyGeMatrix3d::kIdentity));
    EXPECT_NE(pFlat->layerId(), customLayerId);
    EXPECT_TRUE(customLayerId.isErased()) << "the layer the block left is purged";
}

// Uses no drawing fixture, so it starts and stops the host itself. A line has an elevation only if
// both ends share one height: 2 and 2 give 2, while 2 and 3 are not applicable.
TEST(CurveElevation, AnswersTheElevationOfFlatCurves)
{
    TyHvHost::start();
    TyDbLine flat(TyGePoint3d(0, 0, 2), TyGePoint3d(1, 0, 2));
    TyDbLine slanted(TyGePoint3d(0, 0, 2), TyGePoint3d(1, 0, 3));
    TyDbCircle circle(TyGePoint3d(0, 0, -1), TyGeVector3d(0, 0, 1), 1);
    struct Case {
        const TyDbCurve* pCurve;
        Tyrn::ErrorStatus status;
        double z;
    };
    const Case cases[] = {
        {&flat, Tyrn::eOk, 2.0},
        {&slanted, Tyrn::eNotApplicable, 0.0},
        {&circle, Tyrn::eOk, -1.0},
        {nullptr, Tyrn::eInvalidInput, 0.0},
    };
    for (const Case& c : cases) {
        // Reset for each curve, so that a refused one is seen to report no height left over from
        // the case before.
        double z = 0.0;
        EXPECT_EQ(tyhvGetCurveElevation(c.pCurve, z), c.status);
        EXPECT_EQ(z, c.z);
    }
    TyHvHost::stop();
}

}

// ----- Migration of older drawings: the plate's graph of views, its base view's border made to
// look as an earlier release left it.

namespace {

// Starts from the plate's graph of views and works on its base view. Tests first spoil the
// border's scale or the viewport's width, then run the migration and look at what it repaired.
class MigrationTest : public DrawingEventsTest {
protected:
    void SetUp() override
    {
        DrawingEventsTest::SetUp();
        ASSERT_EQ(mGraph.make(*mpDatabase), Tyrn::eOk);
    }

    TyDbObjectId borderId() const { return mGraph[TyHvViewGraph::kBase].borderId; }
    TyDbObjectId viewportId() const { return mGraph[TyHvViewGraph::kBase].viewportId; }

    // The border of scale 0.5 with no annotation scale.
    static void makeCustomScale(const TyDbObjectId& id)
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(id, TyDb::kForWrite);
        ASSERT_EQ(pBorder.openStatus(), Tyrn::eOk);
        // Setting a bare factor leaves the border without a standard scale, which the scale test
        // asserts before it migrates. The value 0.5 is that of 1:2, one paper unit to two drawing
        // units, so a matching scale can be found.
        ASSERT_EQ(pBorder->setScale(0.5), Tyrn::eOk);
    }

    // The id is read through the border's implementation object; a null id means that the border
    // has no annotation scale.
    static TyDbObjectId scaleIdOf(const TyDbObjectId& id)
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(id, TyDb::kForRead);
        return TyDbImpViewBorder::of(pBorder)->standardScaleId();
    }

    TyDbObjectId addScale(const char16_t* name, double paperUnits, double drawingUnits) const
    {
        auto* pScale = new TyDbAnnotationScale;
        pScale->setScaleName(name);
        pScale->setPaperUnits(paperUnits);
        pScale->setDrawingUnits(drawingUnits);
        TyDbObjectId id;
        EXPECT_EQ(scales()->addContext(pScale, id), Tyrn::eOk);
        pScale->close();
        return id;
    }

    TyDbObjectContextCollection* scales() const
    {
        return mpDatabase->objectContextManager()->contextCollection(kTyDbAnnotationScalesCollection);
    }

    double viewportWidth() const
    {
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForRead);
        return pViewport->width();
    }

    // Puts the viewport out of step with the border's rectangle, giving the migration something to
    // correct.
    void widenViewport(double by) const
    {
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForWrite);
        pViewport->setWidth(pViewport->width() + by);
    }

    TyHvViewGraph::Graph mGraph;
};

TEST_F(MigrationTest, TheBorderGetsTheScaleNamedAsTheLinearUnitsWriteScales)
{
    TyDbObjectId colonId;
    ASSERT_EQ(scales()->getContext(u"1:2", colonId), Tyrn::eOk);
    const TyDbObjectId equalsId = addScale(u"1\" = 2\"", 1, 2);
    struct Case {
        int16_t lunits;
        TyDbObjectId expected;
    };
    // Both scales stand for 1 to 2, so the factor cannot decide between them; the form of the name
    // does. LUNITS 1 and 2 pick the colon form, 3 and 4 the one written in inches.
    const Case cases[] = {{2, colonId}, {4, equalsId}, {3, equalsId}, {1, colonId}};
    for (const Case& c : cases) {
        // Every round has to clear the scale again, because the migration before it filled it in.
        makeCustomScale(borderId());
        ASSERT_TRUE(scaleIdOf(borderId()).isNull());
        ASSERT_EQ(mpDatabase->setLunits(c.lunits), Tyrn::eOk);
        migrateOldDezirOzoViews(mpDatabase.get(), 29);
        EXPECT_EQ(scaleIdOf(borderId()), c.expected) << "LUNITS " << c.lunits;
    }
    makeCustomScale(borderId());
    migrateOldDezirOzoViews(mpDatabase.get(), 30);
    EXPECT_TRUE(scaleIdOf(borderId()).isNull()) << "a drawing of format 30 or later is not migrated";
}

TEST_F(MigrationTest, ViewportsAreFittedToTheBorderRectangleUnlessLockedOrMatchingAlready)
{
    // The graph is made with viewports that already fit their borders, so this width is what the
    // migration should restore.
    const double fitted = viewportWidth();
    widenViewport(10.0);
    migrateOldDezirOzoViews(mpDatabase.get(), 29);
    EXPECT_NEAR(viewportWidth(), fitted, 1e-9);

    struct Counting : TyDbObjectReactor {
        int count = 0;
        void openedForModify(const TyDbObject*) override { ++count; }
    };
    // Stays attached until the test ends. Its destructor then takes it off the viewport, before
    // TearDown destroys the drawing.
    Counting watcher;
    {
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForRead);
        pViewport->addReactor(&watcher);
    }
    migrateOldDezirOzoViews(mpDatabase.get(), 29);
    EXPECT_EQ(watcher.count, 0) << "a matching viewport is not opened for write";

    const TyDbObjectId lockedId = addLayer(*mpDatabase, u"Locked", true);
    {
        // The layer and the wrong width are set in one opening. The width would be corrected if
        // the layer were not locked, so an unchanged width shows that the lock was respected.
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForWrite);
        pViewport->setLayer(lockedId);
        pViewport->setWidth(fitted + 10.0);
    }
    migrateOldDezirOzoViews(mpDatabase.get(), 29);
    EXPECT_NEAR(viewportWidth(), fitted + 10.0, 1e-9) << "a viewport on a locked layer is left";
}

TEST_F(MigrationTest, ADrawingSavedInFormat29IsMigratedOnceThroughBothOpenEvents)
{
    makeCustomScale(borderId());
    const std::u16string path = (mFolder.path() / "older.dwg").u16string();
    ASSERT_EQ(mpDatabase->saveAs(reinterpret_cast<const char16_t*>(path.c_str()), 29), Tyrn::eOk);

    TyDbDatabase reopened(false, true);
    tyapDocManager()->addDocument(&reopened);
    ASSERT_EQ(reopened.readDwgFile(reinterpret_cast<const char16_t*>(path.c_str())), Tyrn::eOk);
    EXPECT_TRUE(events().isMigrated(&reopened));
    TyDbObjectId reopenedBorderId;
    // Ids belong to one open drawing, while handles are saved with it, so the border is found
    // again by its handle.
    ASSERT_EQ(reopened.getTyDbObjectId(reopenedBorderId, false, borderId().handle()), Tyrn::eOk);
    ASSERT_FALSE(reopenedBorderId.isNull());
    EXPECT_FALSE(scaleIdOf(reopenedBorderId).isNull()) << "the border got its annotation scale";

    // Takes the scale away again and fires the later open event by hand. The drawing is already
    // marked as migrated, so the scale must stay missing.
    makeCustomScale(reopenedBorderId);
    tyrxEvent()->fireInitialDwgFileOpenComplete(&reopened);
    EXPECT_TRUE(scaleIdOf(reopenedBorderId).isNull()) << "the second open event migrates nothing";
    tyapDocManager()->removeDocument(&reopened);
}

TEST_F(MigrationTest, ATextDrawingIsMigratedWithTheVersionTheBordersReaderNoted)
{
    makeCustomScale(borderId());
    const std::u16string path = (mFolder.path() / "older.dxf").u16string();
    ASSERT_EQ(mpDatabase->dxfOut(reinterpret_cast<const char16_t*>(path.c_str()), 29), Tyrn::eOk);
    TyDbDatabase other;
    // The entry of an unrelated drawing must neither be used nor removed. Its version, 33, would
    // rule out a migration.
    events().setTextInputVersion(&other, 33);

    TyDbDatabase reopened(false, true);
    ASSERT_EQ(reopened.dxfIn(reinterpret_cast<const char16_t*>(path.c_str())), Tyrn::eOk);
    EXPECT_TRUE(events().isMigrated(&reopened));
    EXPECT_EQ(events().textInputVersions().count(&reopened), 0u) << "the drawing's entry goes once it is read";
    EXPECT_EQ(events().textInputVersions().count(&other), 1u);
    TyDbObjectId reopenedBorderId;
    ASSERT_EQ(reopened.getTyDbObjectId(reopenedBorderId, false, borderId().handle()), Tyrn::eOk);
    // Being marked as migrated proves little, as a drawing without a noted version is marked too.
    // That default is 254, above the limit of 30, and would leave the border without a scale;
    // finding one shows that 29 was used.
    EXPECT_FALSE(scaleIdOf(reopenedBorderId).isNull()) << "migrated as format 29, the version the border's reader noted";
}

// The export's view scale and flattening of the plate's layout, undone as the export-layout
// command undoes them.
class LayoutFlatteningTest : public MigrationTest {
protected:
    void SetUp() override
    {
        MigrationTest::SetUp();
        // The functions under test take no drawing, so the plate's drawing has to be the working
        // one.
        tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
    }

    void TearDown() override
    {
        // Cleared first, because the base TearDown destroys the drawing that the host would still
        // point to.
        tydbHostApplicationServices()->setWorkingDatabase(nullptr);
        MigrationTest::TearDown();
    }

    int visibleBorders() const
    {
        int visible = 0;
        for (const TyHvViewGraph::GraphView view : TyHvViewGraph::kGraphViews) {
            TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[view].borderId, TyDb::kForRead);
            visible += pBorder->visibility() == TyDb::kVisible ? 1 : 0;
        }
        return visible;
    }
};

TEST_F(LayoutFlatteningTest, TheScaleFactorComesFromTheBaseViewOfTheActiveLayout)
{
    // A value no view is expected to have, which shows that a refused call leaves the caller's
    // factor as it was.
    double factor = 7.0;
    EXPECT_NE(tyhviGetActiveLayoutExportLayoutScaleFactor(factor), Tyrn::eOk);
    EXPECT_EQ(factor, 7.0) << "the model layout holds no views";
    ASSERT_EQ(tydbLayoutManager()->setCurrentLayout(TyHvPlateSheet::kLayoutName, mpDatabase.get()), Tyrn::eOk);
    EXPECT_EQ(tyhviGetActiveLayoutExportLayoutScaleFactor(factor), Tyrn::eOk);
    EXPECT_EQ(factor, TyHvPlateSheet::facts(TyHvPlateSheet::kBase).scale);
}

TEST_F(LayoutFlatteningTest, FlatteningTheLayoutHidesEveryBorderUntilUndone)
{
    ASSERT_EQ(tydbLayoutManager()->setCurrentLayout(TyHvPlateSheet::kLayoutName, mpDatabase.get()), Tyrn::eOk);
    ASSERT_EQ(visibleBorders(), 5);
    {
        // The group closes before undo below, so one undo brings back all five borders.
        TyDbUndoGroup group(mpDatabase.get());
        EXPECT_EQ(tyhviFlattenViews(), Tyrn::eOk);
        EXPECT_EQ(visibleBorders(), 0);
    }
    ASSERT_EQ(mpDatabase->undoController()->undo(), Tyrn::eOk);
    EXPECT_EQ(visibleBorders(), 5);
}

TEST_F(DrawingEventsTest, RemovingALayoutMarksTheDrawingsNetworkChanged)
{
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromDatabase(mpDatabase.get(), true);
    TyDbObjectId layoutId;
    TyDbObjectId blockId;
    ASSERT_EQ(tydbLayoutManager()->createLayout(u"Extra", layoutId, blockId, mpDatabase.get()), Tyrn::eOk);
    {
        // Creating the layout may touch the network too, so the network is marked up to date only
        // afterwards. Deleting the layout is then the one step that can account for the changed
        // status. The scope closes the network before that step.
        TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForWrite);
        ASSERT_EQ(pNetwork->setStatus(kIsUpToDateAssocStatus, false), Tyrn::eOk);
    }
    ASSERT_EQ(tydbLayoutManager()->deleteLayout(u"Extra", mpDatabase.get()), Tyrn::eOk);
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForRead);
    EXPECT_EQ(pNetwork->status(), kChangedDirectlyAssocStatus);
}

}
