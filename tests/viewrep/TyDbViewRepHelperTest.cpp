// Creating, regenerating and editing drawing views through the creation interface, on the
// plate's sheet, with the recording events interface installed.
#include "TyHvHost.h"
#include "TyHvPlateSheet.h"
#include "TyHvRecordingEventReactor.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "module/TyHvResourceLibrary.h"
#include "output/TyDbViewRepBlockReference.h"
#include "pal/TyPal.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using TyHvPlateSheet::kBase;
using TyHvPlateSheet::Record;

// GoogleTest builds a fresh fixture object for every test, so no drawing, sheet or recorded call
// carries over from one test to the next.
class ViewRepGeneration : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        // A fatal failure here skips the test body, but TearDown still runs. It must therefore
        // cope with a setup that stopped before the events interface was installed.
        ASSERT_EQ(TyHvPlateSheet::prepare(*mpDatabase, mSheet), Tyrn::eOk);
        // Installed after the sheet is prepared, so calls made during preparation are not
        // recorded. The manager is given the address of a fixture member, which is why TearDown
        // must clear it before the fixture is destroyed.
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    }

    void TearDown() override
    {
        // Cleared first, so nothing the database reports while it is destroyed reaches the
        // recorder.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        // Without this explicit reset the database would live until the fixture's destructor,
        // which runs after the host has been stopped.
        mpDatabase.reset();
        TyHvHost::stop();
    }

    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value.
    // After a failed creation the caller still gets whatever id was left, so a test that depends
    // on the view has to check it itself.
    TyDbObjectId createBaseView()
    {
        Record record(mSheet, kBase, TyDbObjectId());
        TyDbObjectId viewId;
        EXPECT_EQ(TyDbViewRepHelper::createViewRep(&record.info(), viewId), Tyrn::eOk);
        return viewId;
    }

    // The ids of every live object of the drawing.
    std::set<uint64_t> liveHandles() const
    {
        // A sorted set, because callers compare two snapshots with == or with std::includes, which
        // needs sorted ranges.
        std::set<uint64_t> handles;
        // Probes each handle below the seed: with a seed of 5 it tries 1 to 4. Handles that
        // resolve to no id, and ids of erased objects, are left out.
        for (uint64_t handle = 1; handle < mpDatabase->handseed().value(); ++handle) {
            TyDbObjectId id;
            if (mpDatabase->getTyDbObjectId(id, false, TyDbHandle(handle)) == Tyrn::eOk && !id.isErased())
                handles.insert(handle);
        }
        return handles;
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyHvPlateSheet::Sheet mSheet;
    TyHvRecordingEventReactor mEvents;
};

TEST_F(ViewRepGeneration, ANewViewHasItsImageViewportFirstThenItsMainViewportBlocksBorderActionAndHatchManager)
{
    const TyDbObjectId viewId = createBaseView();
    // Fatal, because everything below reads through the opened view.
    ASSERT_FALSE(viewId.isNull());
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
    const TyDbImpViewRep& view = *TyDbImpViewRep::of(pView.object());

    const TyDbObjectId imageViewportId = view.getImageViewportId();
    const TyDbObjectId mainViewportId = view.viewportId();
    ASSERT_FALSE(imageViewportId.isNull());
    ASSERT_FALSE(mainViewportId.isNull());
    // Handle order stands for creation order here: the lower handle belongs to the object made
    // first.
    EXPECT_LT(imageViewportId.handle().value(), mainViewportId.handle().value());
    EXPECT_FALSE(view.viewBorderId().isNull());
    EXPECT_FALSE(view.blockReference().isNull());
    EXPECT_FALSE(view.getOrientationId().isNull());
    EXPECT_FALSE(view.getOrientationDefId().isNull());
    EXPECT_FALSE(view.hatchManagerId().isNull());
    EXPECT_EQ(pView->ownerId().objectClass(), TyDbAssocViewRepActionBody::desc());
    const TyGePoint3d center = TyHvPlateSheet::facts(kBase).sheetCenter;
    // The sheet centre is a 3D point and the view's base point a 2D one, so only x and y are
    // compared.
    EXPECT_TRUE(view.localViewBasePoint().isEqualTo(TyGePoint2d(center.x, center.y)));
    EXPECT_NE(pView->viewIndex(), 0u);
    EXPECT_TRUE(tydbiHasDezirOzoViews(mpDatabase.get()));
}

TEST_F(ViewRepGeneration, CreationAnswers)
{
    // The two faulty infos are copies of one complete info with a single item removed, so each
    // case can be refused for one reason only.
    Record record(mSheet, kBase, TyDbObjectId());
    TyDbViewRepInfo withoutResult = record.info();
    withoutResult.setViewRepHiddenLineData(nullptr);
    TyDbViewRepInfo withoutDatabase = record.info();
    withoutDatabase.setDatabase(nullptr);
    struct Case {
        const char* what;
        TyDbViewRepInfo* pInfo;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"no record", nullptr, Tyrn::eNoGeometry},
        {"no projection result", &withoutResult, Tyrn::eNoGeometry},
        {"no database", &withoutDatabase, Tyrn::eNoDatabase},
    };
    const std::set<uint64_t> before = liveHandles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a valid id, so the null check below proves that a refused creation clears
        // its output instead of leaving it alone.
        TyDbObjectId viewId = mSheet.layoutId;
        EXPECT_EQ(TyDbViewRepHelper::createViewRep(c.pInfo, viewId), c.expected);
        EXPECT_TRUE(viewId.isNull());
    }
    EXPECT_EQ(liveHandles(), before);
}

TEST_F(ViewRepGeneration, AFailedGenerationLeavesNoHalfBuiltView)
{
    Record record(mSheet, kBase, TyDbObjectId());
    // A layout that is not one: the viewports cannot be made, after the companions were.
    record.info().setLayoutId(mpDatabase->modelSpaceId());
    const std::set<uint64_t> before = liveHandles();
    // The seed is a stricter check than the live handles. If three objects were made from seed 100
    // and then erased, the live set would match again but the seed would stand at 103; a failed
    // creation has to put it back to 100.
    const uint64_t seed = mpDatabase->handseed().value();
    TyDbObjectId viewId;
    const Tyrn::ErrorStatus es = TyDbViewRepHelper::createViewRep(&record.info(), viewId);
    EXPECT_EQ(es, Tyrn::eNotThatKindOfClass);
    EXPECT_TRUE(viewId.isNull());
    EXPECT_EQ(liveHandles(), before);
    EXPECT_EQ(mpDatabase->handseed().value(), seed);
    // The drawing is as good as before: the next view is made in full.
    createBaseView();
}

TEST_F(ViewRepGeneration, UpdatingWithTheSameBasePointRegeneratesInPlace)
{
    const TyDbObjectId viewId = createBaseView();
    TyDbObjectId referenceId;
    TyGePoint3d position;
    {
        // The inner scope lets go of the view and its block reference before the update needs to
        // work on them.
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        referenceId = TyDbImpViewRep::of(pView.object())->viewBlockReference();
        TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceId, TyDb::kForRead);
        position = pReference->position();
    }
    const std::set<uint64_t> before = liveHandles();
    // Creating the view has already recorded calls. Their count is the index of the first call
    // made by the update.
    const size_t callsBefore = mEvents.calls().size();
    Record record(mSheet, kBase, TyDbObjectId());
    // The update is given no view id, only a result and a layout, so the view has to be found from
    // these two.
    ASSERT_EQ(TyDbViewRepHelper::updateViewRep(&record.result(), mSheet.layoutId), Tyrn::eOk);

    // The first thing the regeneration tells is that it starts, with no record.
    ASSERT_GT(mEvents.calls().size(), callsBefore);
    const TyHvRecordingEventReactor::Call& first = mEvents.calls()[callsBefore];
    EXPECT_EQ(first.operation, "getViewRepInfo");
    EXPECT_EQ(first.ids, std::vector<TyDbObjectId>{viewId});
    EXPECT_EQ(first.pointers, std::vector<const void*>{nullptr});
    // Every object of the view is kept and reused: its curves, blocks, viewports and border.
    const std::set<uint64_t> after = liveHandles();
    // Inclusion instead of equality: new objects are allowed, lost ones are not. From {1, 2, 3},
    // an outcome of {1, 2, 3, 7} passes and {1, 3, 7} fails.
    EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceId, TyDb::kForRead);
    EXPECT_TRUE(pReference->position().isEqualTo(position));
}

TEST_F(ViewRepGeneration, UpdateAnswers)
{
    createBaseView();
    Record record(mSheet, kBase, TyDbObjectId());
    // Only the base view exists in this drawing, so the result of the projected view matches
    // nothing on the layout.
    std::vector<uint8_t> otherBytes = TyHvPlateSheet::result(TyHvPlateSheet::kProjected);
    TyDbViewRepHiddenLineData otherView(otherBytes.data(), otherBytes.size());
    struct Case {
        const char* what;
        TyDbViewRepHiddenLineData* pData;
        TyDbObjectId layoutId;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"no layout", &record.result(), TyDbObjectId(), Tyrn::eInvalidInput},
        {"no result", nullptr, mSheet.layoutId, Tyrn::eNotApplicable},
        {"a view no view on the layout carries", &otherView, mSheet.layoutId, Tyrn::eNotApplicable},
    };
    const std::set<uint64_t> before = liveHandles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TyDbViewRepHelper::updateViewRep(c.pData, c.layoutId), c.expected);
    }
    // Checked once after the loop: none of the refused updates may have added or erased an object.
    EXPECT_EQ(liveHandles(), before);
}

// Every incomplete input gets the same answer, eInvalidInput, even a missing database, for which
// createViewRep answers eNoDatabase.
TEST_F(ViewRepGeneration, EditAnswers)
{
    const TyDbObjectId viewId = createBaseView();
    Record record(mSheet, kBase, TyDbObjectId());
    TyDbViewRepInfo withoutView = record.info();
    withoutView.setViewRepId(TyDbObjectId());
    TyDbViewRepInfo withoutLayout = record.info();
    withoutLayout.setViewRepId(viewId);
    withoutLayout.setLayoutId(TyDbObjectId());
    // Copied after the view id was set, so it inherits that id. Once the layout is put back on the
    // next line, the database is the only thing missing.
    TyDbViewRepInfo withoutDatabase = withoutLayout;
    withoutDatabase.setLayoutId(mSheet.layoutId);
    withoutDatabase.setDatabase(nullptr);
    // The casts give all elements one type. A braced list holding a bare nullptr and pointers to
    // non-const infos would not let the compiler deduce its element type.
    for (const TyDbViewRepInfo* pInfo : {static_cast<const TyDbViewRepInfo*>(nullptr),
                                         static_cast<const TyDbViewRepInfo*>(&withoutView),
                                         static_cast<const TyDbViewRepInfo*>(&withoutLayout),
                                         static_cast<const TyDbViewRepInfo*>(&withoutDatabase)}) {
        EXPECT_EQ(TyDbViewRepHelper::editViewRep(pInfo, false), Tyrn::eInvalidInput);
    }
}

TEST_F(ViewRepGeneration, AnUnchangedEditMakesAndErasesNothing)
{
    const TyDbObjectId viewId = createBaseView();
    Record record(mSheet, kBase, TyDbObjectId());
    // An edit finds its view through the id in the info, unlike an update. The rest of the info is
    // what the view was created from, so nothing differs.
    record.info().setViewRepId(viewId);
    const std::set<uint64_t> before = liveHandles();
    EXPECT_EQ(TyDbViewRepHelper::editViewRep(&record.info(), false), Tyrn::eOk);
    // Equality, where the update tests use inclusion: an unchanged edit may not even add an
    // object.
    EXPECT_EQ(liveHandles(), before);
}

TEST_F(ViewRepGeneration, UpdatingPutsAMovedViewBlockReferenceBackUnderTheBasePoint)
{
    const TyDbObjectId viewId = createBaseView();
    TyDbObjectId referenceId;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        referenceId = TyDbImpViewRep::of(pView.object())->viewBlockReference();
    }
    TyGePoint3d placed;
    {
        TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceId, TyDb::kForWrite);
        placed = pReference->position();
        // Moves only the reference, not the view's base point. If it was placed at (10, 10, 0) it
        // now stands at (15, 7, 0), and the update must return it to (10, 10, 0).
        ASSERT_EQ(pReference->setPosition(placed + TyGeVector3d(5.0, -3.0, 0.0)), Tyrn::eOk);
    }
    Record record(mSheet, kBase, TyDbObjectId());
    ASSERT_EQ(TyDbViewRepHelper::updateViewRep(&record.result(), mSheet.layoutId), Tyrn::eOk);
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceId, TyDb::kForRead);
    EXPECT_TRUE(pReference->position().isEqualTo(placed));
}

TEST_F(ViewRepGeneration, AnEditThatShadesTheViewMakesItsImageWithoutNewGeometry)
{
    const TyDbObjectId viewId = createBaseView();
    const std::set<uint64_t> before = liveHandles();
    // Marks where the edit's own calls begin, so the loop at the end ignores those recorded while
    // the view was created.
    const size_t callsBefore = mEvents.calls().size();
    Record record(mSheet, kBase, TyDbObjectId());
    record.info().setViewRepId(viewId);
    record.info().setIsShaded(true);
    ASSERT_EQ(TyDbViewRepHelper::editViewRep(&record.info(), true), Tyrn::eOk);

    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    const TyDbImpViewRep& view = *TyDbImpViewRep::of(pView.object());
    EXPECT_TRUE(view.isShaded());
    EXPECT_FALSE(view.getImageEntityId().isNull());
    const std::set<uint64_t> after = liveHandles();
    EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
    // No regeneration from a new result was started.
    for (size_t i = callsBefore; i < mEvents.calls().size(); ++i)
        EXPECT_NE(mEvents.calls()[i].operation, "getViewRepInfo");
}

// Two separate values are checked: whether the view is aligned now, and the alignment type stored
// as its original. They can differ, as for the section with align-to-base off, which is not
// aligned but still keeps kAlignmentHorizontal.
TEST_F(ViewRepGeneration, ADependentViewIsAlignedWithItsParentByItsKind)
{
    const TyDbObjectId baseId = createBaseView();
    using Body = TyDbAssocViewRepActionBody;
    struct Case {
        const char* what;
        TyHvPlateSheet::PlateView view;
        // Lambdas without captures convert to this plain function pointer, so each case can carry
        // its own change to the info.
        void (*adjust)(TyDbViewRepInfo&);
        bool aligned;
        Body::AlignmentTypeEnum original;
    };
    const Case cases[] = {
        {"projected above", TyHvPlateSheet::kProjected, [](TyDbViewRepInfo&) {}, true, Body::kAlignmentVertical},
        {"projected right", TyHvPlateSheet::kProjected,
         [](TyDbViewRepInfo& info) { info.setProjectedViewZoneType(TyHalvornObj::kZoneRight); }, true,
         Body::kAlignmentHorizontal},
        {"projected to a corner", TyHvPlateSheet::kProjected,
         [](TyDbViewRepInfo& info) { info.setProjectedViewZoneType(TyHalvornObj::kZoneTopRight); }, false,
         Body::kAlignmentNone},
        {"section aligned to its base", TyHvPlateSheet::kSection, [](TyDbViewRepInfo&) {}, true,
         Body::kAlignmentHorizontal},
        {"section not aligned to its base", TyHvPlateSheet::kSection,
         [](TyDbViewRepInfo& info) { info.setAlignToBase(false); }, false, Body::kAlignmentHorizontal},
        {"detail of a mechanical-design view", TyHvPlateSheet::kDetail, [](TyDbViewRepInfo&) {}, false,
         Body::kAlignmentNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record per case keeps one case's adjustment out of the next. The views themselves
        // stay, so later cases run on a sheet that already holds the earlier ones.
        Record record(mSheet, c.view, baseId);
        c.adjust(record.info());
        TyDbObjectId viewId;
        ASSERT_EQ(TyDbViewRepHelper::createViewRep(&record.info(), viewId), Tyrn::eOk);
        TyDbObjectId bodyId;
        {
            TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
            // The owner of a view is its action body, which holds the alignment.
            bodyId = pView->ownerId();
        }
        TyDbObjectPointer<Body> pBody(bodyId, TyDb::kForRead);
        ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pBody->isAligned(), c.aligned);
        EXPECT_EQ(pBody->getOriginalAlignmentType(), c.original);
    }
}

TEST_F(ViewRepGeneration, LayerNamesByKindAndDocument)
{
    ASSERT_TRUE(TyHvResourceLibrary::load());
    struct Case {
        int kind;
        bool cloudDesign;
        const char16_t* expected;
    };
    const Case cases[] = {
        {1, false, u"MD_Center"},  {9, false, u"MD_Cutting_Plane"}, {10, false, u"MD_Annotation"},
        {1, true, u"CD_Center"},   {11, true, u"CD_Hatch"},         {0, false, nullptr},
        {12, false, nullptr},      {12, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Picks the name prefix: kind 1 gives MD_Center with false and CD_Center with true.
        tySetIsLumbraDoc(c.cloudDesign);
        // Preset so that a kind without a name can be seen to leave the argument alone: kind 12
        // must return false with the text still "unchanged".
        TyString name(u"unchanged");
        EXPECT_EQ(tydbiGetDezirOzoLayerName(c.kind, name), c.expected != nullptr);
        EXPECT_EQ(name, TyString(c.expected ? c.expected : u"unchanged"));
    }
    // The flag is not part of the fixture, so it is put back here by hand. It also gives the last
    // check the same conditions under which kind 1 had a name, leaving the released library as the
    // only difference.
    tySetIsLumbraDoc(false);
    TyHvResourceLibrary::release();
    // Without the resource library no kind has a name.
    TyString name(u"unchanged");
    EXPECT_FALSE(tydbiGetDezirOzoLayerName(1, name));
    EXPECT_EQ(name, TyString(u"unchanged"));
}

}
