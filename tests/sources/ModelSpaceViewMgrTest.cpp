// The model-space view manager: its map, working folder, snapshot flag and the reactor that
// sets it, the selection contexts and their switcher, and the enumeration of views.
#include "ModelSpaceTestSupport.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegion.h"
#include "output/TyDbViewRepBlockReference.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtil.h"

#include <functional>

namespace {

// Goes through the static get() on each call, so the tests hold no map pointer of their own and
// see entries come and go.
TyDbViewRepModelSpaceViewMgrMap* managers()
{
    return TyDbViewRepModelSpaceViewMgrMap::get();
}

class ViewMgrTest : public ModelSpaceTest {
protected:
    // Passes true, so the first call in a test makes the manager with an empty folder and later
    // calls find that same one. A test that needs a database without manager must look it up with
    // false instead.
    TyDbViewRepModelSpaceViewMgr* manager()
    {
        return managers()->getModelSpaceViewMgr(db(), true, TyString());
    }
};

TEST_F(ViewMgrTest, AManagerIsFoundOnceMadeAndKeepsTheFolderItWasMadeWith)
{
    EXPECT_EQ(managers()->getModelSpaceViewMgr(nullptr, true, u"C:\\work"), nullptr);
    // Without the create flag this is a plain lookup. It has to come before the next call, which
    // makes the manager.
    EXPECT_EQ(managers()->getModelSpaceViewMgr(db(), false, u"C:\\work"), nullptr);

    TyDbViewRepModelSpaceViewMgr* pFirst = managers()->getModelSpaceViewMgr(db(), true, u"C:\\work");
    ASSERT_NE(pFirst, nullptr);
    // The folder counts only when a manager is made: C:\other is ignored here, and the manifest
    // path below still lies in C:\work.
    EXPECT_EQ(managers()->getModelSpaceViewMgr(db(), true, u"C:\\other"), pFirst);
    EXPECT_EQ(managers()->getModelSpaceViewMgr(db(), false, TyString()), pFirst);
    EXPECT_EQ(pFirst->manifestFilePath(), TyString(u"C:\\work\\Halvorn_OccInfo.hvi"));
    // A new manager starts with its snapshot marked as out of date, so tests that watch the flag
    // being set must clear it first.
    EXPECT_TRUE(pFirst->isSnapshotNeedUpdate());
}

TEST_F(ViewMgrTest, WorkingFolderPathsEndInOneBackslash)
{
    TyDbViewRepModelSpaceViewMgr* pManager = manager();
    // An empty folder given at creation leads to the temp folder. This must be checked before the
    // loop, because an empty folder set later through setDirectory gives an empty path instead.
    EXPECT_EQ(pManager->getDirectoryEndsWithBackSlash(), TyDbViewRepUtil::getTempDirEndsWithBackSlash());
    const struct {
        const char16_t* folder;
        const char16_t* withBackslash;
    } cases[] = {
        {u"C:\\work", u"C:\\work\\"},
        {u"C:\\work\\", u"C:\\work\\"},
        {u"", u""},
    };
    // The same manager takes the folders in turn, so each setDirectory must replace the one
    // before. A missing backslash is added, an existing one is not doubled, and the empty folder
    // leaves the bare file name as manifest path.
    for (const auto& c : cases) {
        pManager->setDirectory(c.folder);
        EXPECT_EQ(pManager->getDirectoryEndsWithBackSlash(), TyString(c.withBackslash));
        EXPECT_EQ(pManager->lumbraFolder(), TyString(c.withBackslash));
        EXPECT_EQ(pManager->manifestFilePath(), TyString(c.withBackslash) + u"Halvorn_OccInfo.hvi");
        EXPECT_EQ(pManager->lumbraManifestFilePath(), pManager->manifestFilePath());
    }
}

TEST_F(ViewMgrTest, ADatabaseThatGoesAwayTakesItsManagerWithIt)
{
    manager();
    // Kept only as a key for the lookup. After the reset the pointer dangles and must not be
    // dereferenced.
    TyDbDatabase* pGone = mpDatabase.get();
    mpDatabase.reset();
    EXPECT_EQ(managers()->getModelSpaceViewMgr(pGone, false, TyString()), nullptr);

    // A later database, wherever it lies, starts without manager.
    mpDatabase = std::make_unique<TyDbDatabase>();
    // The new database may get the address of the destroyed one. An entry left behind in the map
    // would then turn up here as its manager.
    EXPECT_EQ(managers()->getModelSpaceViewMgr(db(), false, TyString()), nullptr);
}

TEST_F(ViewMgrTest, RemovingAManagerTakesItsReactorOffTheDatabase)
{
    manager();
    managers()->removeModelSpaceViewMgr(db());
    EXPECT_EQ(managers()->getModelSpaceViewMgr(db(), false, TyString()), nullptr);
    // Removing again, with no manager left for the database, has to be harmless.
    managers()->removeModelSpaceViewMgr(db());
    // Changes heard now would reach a deleted reactor.
    appendToModelSpace(new TyDb3dSolid);
}

TEST_F(ViewMgrTest, MarkingTheSnapshotEmptiesTheViewCacheOnlyWhenItWasCurrent)
{
    TyDbViewRepModelSpaceViewMgr* pManager = manager();
    // The cache is emptied by the step from false to true, so the flag has to be false before the
    // entry goes in.
    pManager->setSnapshotNeedUpdate(false);
    pManager->mapViewRepObjId2Dirty()[mLayoutId] = true;
    // Setting false on a flag that is already false keeps the entry.
    pManager->setSnapshotNeedUpdate(false);
    EXPECT_EQ(pManager->mapViewRepObjId2Dirty().size(), 1u);
    pManager->setSnapshotNeedUpdate(true);
    EXPECT_TRUE(pManager->mapViewRepObjId2Dirty().empty());
    pManager->mapViewRepObjId2Dirty()[mLayoutId] = true;
    // The flag was already true, so this is no change of state and the entry added since then
    // survives.
    pManager->setSnapshotNeedUpdate(true);
    EXPECT_EQ(pManager->mapViewRepObjId2Dirty().size(), 1u);
}

// T can't be deduced from a lambda, so callers name it, as in modify<TyDbCircle>. The object is
// closed when pObject leaves scope, so the change is complete before the caller looks at the
// flags. A failed ASSERT leaves only this helper, not the calling test.
template <class T> void modify(const TyDbObjectId& id, std::function<void(T*)> change)
{
    TyDbObjectPointer<T> pObject(id, TyDb::kForWrite);
    ASSERT_EQ(pObject.openStatus(), Tyrn::eOk);
    change(pObject.object());
}

TEST_F(ViewMgrTest, WhatCanChangeABodyMarksTheSnapshotAndAViewEmptiesTheViewCache)
{
    const TyDbObjectId circleId = appendToModelSpace(new TyDbCircle);
    const TyDbObjectId regionId = appendToModelSpace(new TyDbRegion);
    const TyDbObjectId solidId = appendToModelSpace(new TyDb3dSolid);
    TyDbObjectId unusedLayerId;
    {
        // The inner block closes the layer table before any case runs.
        TyDbObjectPointer<TyDbLayerTable> pLayers(db()->layerTableId(), TyDb::kForWrite);
        auto* pLayer = new TyDbLayerTableRecord;
        pLayer->setName(u"Unused");
        ASSERT_EQ(pLayers->add(unusedLayerId, pLayer), Tyrn::eOk);
        // The record is still open after add. It must be closed here, or the last case could not
        // open it for write by its id.
        pLayer->close();
    }
    // The two results are listed apart because they can differ: adding a view empties the cache
    // but leaves the snapshot current. A layer change marks the snapshot even when no solid lies
    // on that layer, while a changed circle does neither.
    const struct {
        const char* what;
        std::function<void()> change;
        bool marks;
        bool emptiesViewCache;
    } cases[] = {
        {"modifying a circle", [&] { modify<TyDbCircle>(circleId, [](TyDbCircle* p) { p->setRadius(2); }); },
         false, false},
        {"modifying a region", [&] { modify<TyDbRegion>(regionId, [](TyDbRegion* p) { p->setColorIndex(3); }); },
         true, true},
        {"opening a solid for change",
         [&] { modify<TyDb3dSolid>(solidId, [](TyDb3dSolid* p) { p->assertWriteEnabled(); }); }, true, true},
        {"adding a block reference", [&] { appendToModelSpace(new TyDbBlockReference); }, true, true},
        {"adding a view's block reference", [&] { appendToModelSpace(new TyDbViewRepBlockReference); }, false,
         false},
        {"adding a view", [&] { addObject(new TyDbViewRep); }, false, true},
        {"changing a layer no body uses",
         [&] { modify<TyDbLayerTableRecord>(unusedLayerId, [](TyDbLayerTableRecord* p) { p->setIsOff(true); }); },
         true, true},
    };
    // The manager must exist before the first change, since its reactor is what hears it.
    TyDbViewRepModelSpaceViewMgr* pManager = manager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pManager->setSnapshotNeedUpdate(false);
        // Each case starts with a current snapshot and one cache entry, so both effects can show.
        // Only the presence of the entry is checked, not its value.
        pManager->mapViewRepObjId2Dirty()[mLayoutId] = false;
        c.change();
        EXPECT_EQ(pManager->isSnapshotNeedUpdate(), c.marks);
        EXPECT_EQ(pManager->mapViewRepObjId2Dirty().empty(), c.emptiesViewCache);
    }
}

// Adds four solids and helpers that compare a context's answer with solids named by index.
class ContextTest : public ViewMgrTest {
protected:
    void SetUp() override
    {
        ViewMgrTest::SetUp();
        for (int i = 0; i < 4; ++i)
            mSolids.append(appendToModelSpace(new TyDb3dSolid));
    }

    // The array goes in holding the layout id, which no context would select. Its place in the
    // result shows whether the context appended to the array or replaced its content. An empty
    // result stands for all of model space.
    TyDbObjectIdArray answer(TyDbViewRepModelSpaceViewMgrContext& context)
    {
        TyDbObjectIdArray ids = {mLayoutId};
        context.getAllSelectedObjIds(&ids);
        return ids;
    }

    // Keeps the order of the indices, so the comparisons also check the order of an answer.
    TyDbObjectIdArray solids(std::initializer_list<int> indices)
    {
        TyDbObjectIdArray ids;
        for (const int i : indices)
            ids.append(mSolids[i]);
        return ids;
    }

    TyDbObjectIdArray mSolids;
};

TEST_F(ContextTest, DefaultContextAnswersTheUnionOfTheViewsSelections)
{
    TyDbViewRepModelSpaceViewMgrDefaultContext context(db());
    const TyDbObjectId first = addView();
    giveSelSet(first, solids({1, 0}));
    const TyDbObjectId second = addView();
    giveSelSet(second, solids({2, 1}));
    // Neither a view of another source nor one without source counts.
    addView(TyDbViewRep::kLumbraSource);
    // Both views are added without a selection set. If either counted, the answer would be empty,
    // as for a view that shows all of model space.
    addView(TyDbViewRep::kSourceNotDefined);
    // The sets {1, 0} and {2, 1} join in the order first met: 1, 0, then 2, as 1 is already there.
    // The layout id stays in front because the ids are appended.
    EXPECT_EQ(answer(context), solids({1, 0, 2}).insertAt(0, mLayoutId));

    TyDbObjectIdArray managerIds;
    manager()->getAllMSViewsSelectedObjIds(&managerIds);
    EXPECT_EQ(managerIds, solids({1, 0, 2}));
}

TEST_F(ContextTest, DefaultContextAnswersAllOfModelSpaceWhenOneViewShowsAll)
{
    const struct {
        const char* what;
        bool selSet;
    } cases[] = {{"a view without selection set", false}, {"a view with an empty selection set", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This view's single solid must not narrow the answer once another view shows everything.
        giveSelSet(addView(), solids({0}));
        const TyDbObjectId all = addView();
        if (c.selSet)
            giveSelSet(all, {});
        TyDbViewRepModelSpaceViewMgrDefaultContext context(db());
        // The layout id is gone too: the context clears the array instead of leaving what the
        // caller had in it.
        EXPECT_TRUE(answer(context).isEmpty());
    }
}

TEST_F(ContextTest, CreateContextAddsTheNewViewsObjectsToTheExistingSelections)
{
    TyDbViewRepModelSpaceViewMgrCreateContext first(db(), solids({3}));
    // With no views yet, the answer is just the new view's objects, and they replace the layout
    // id.
    EXPECT_EQ(answer(first), solids({3}));

    giveSelSet(addView(), solids({0}));
    giveSelSet(addView(), solids({1}));
    TyDbViewRepModelSpaceViewMgrCreateContext next(db(), solids({3, 0}));
    // The existing selections come first, 0 and 1, then the new ids 3 and 0. The 0 is already
    // there, which leaves 0, 1, 3.
    EXPECT_EQ(answer(next), solids({0, 1, 3}));
    // An empty selection means the new view will show all of model space, so the union is
    // everything.
    TyDbViewRepModelSpaceViewMgrCreateContext all(db(), {});
    EXPECT_TRUE(answer(all).isEmpty());

    addView();
    // The context was built before this last view was added, yet its answer changes: the views are
    // looked up at each call, not in the constructor.
    EXPECT_TRUE(answer(next).isEmpty());
}

TEST_F(ContextTest, EditContextIgnoresTheEditedViewItsChildrenAndItsSharedSelection)
{
    const TyDbObjectId edited = addView();
    const TyDbObjectId editedSet = giveSelSet(edited, solids({0}));
    // A child showing all of model space, and a view sharing the edited view's selection set.
    addView(TyDbViewRep::kModelSpaceSource, edited);
    setSelSet(addView(), editedSet);

    TyDbViewRepModelSpaceViewMgrEditContext alone(db(), edited, solids({2}));
    // The new selection {2} takes the place of the stored {0}. Had the child counted, the answer
    // would be empty; had the sharing view counted, solid 0 would be in it.
    EXPECT_EQ(answer(alone), solids({2}));

    giveSelSet(addView(), solids({1}));
    TyDbViewRepModelSpaceViewMgrEditContext withOther(db(), edited, solids({2, 1}));
    // An unrelated view does count: its 1 comes first, then 2 from the new selection {2, 1}. In
    // this case the ids are appended behind the layout id.
    EXPECT_EQ(answer(withOther), solids({1, 2}).insertAt(0, mLayoutId));

    TyDbViewRepModelSpaceViewMgrEditContext none(db(), edited, {});
    EXPECT_TRUE(answer(none).isEmpty());
}

// A context that reports its deletion.
class WatchedContext : public TyDbViewRepModelSpaceViewMgrContext {
public:
    // The destructor writes through this pointer, so the flag must outlive the context.
    explicit WatchedContext(bool* pDeleted) : mpDeleted(pDeleted) {}
    ~WatchedContext() override { *mpDeleted = true; }
    void getAllSelectedObjIds(TyDbObjectIdArray* pIds) override { pIds->removeAll(); }

private:
    bool* mpDeleted;
};

TEST_F(ContextTest, SwitcherDeletesOnlyTheContextItInstalledLastAndPutsBackTheOneBefore)
{
    TyDbViewRepModelSpaceViewMgr* pManager = manager();
    bool outerDeleted = false;
    // Lives on the stack, so the switcher may only put it back and must never delete it.
    WatchedContext outer(&outerDeleted);
    pManager->setOverrideContext(&outer);

    bool firstDeleted = false;
    bool secondDeleted = false;
    auto* pFirst = new WatchedContext(&firstDeleted);
    {
        TyDbViewRepModelSpaceViewMgrContextSwitcher switcher(db(), pFirst);
        EXPECT_EQ(pManager->getOverrideContext(), pFirst);
        // Installs the second context and hands the first back undeleted, so the test has to
        // delete pFirst itself.
        switcher.switchContext(new WatchedContext(&secondDeleted));
        // Cleared so that the check after the block can only pass if the switcher's destructor
        // marks the snapshot.
        pManager->setSnapshotNeedUpdate(false);
    }
    EXPECT_TRUE(secondDeleted);
    EXPECT_FALSE(firstDeleted);
    EXPECT_EQ(pManager->getOverrideContext(), &outer);
    EXPECT_TRUE(pManager->isSnapshotNeedUpdate());
    delete pFirst;
    // The manager outlives this test body, so it must let go of the local context before that goes
    // out of scope.
    pManager->setOverrideContext(nullptr);
}

TEST_F(ContextTest, SwitcherOfADatabaseWithoutManagerChangesNothing)
{
    bool deleted = false;
    WatchedContext context(&deleted);
    {
        // No manager was made, so nothing is installed and the switcher never takes ownership. A
        // delete would hit a stack object.
        TyDbViewRepModelSpaceViewMgrContextSwitcher switcher(db(), &context);
        switcher.switchContext(&context);
    }
    EXPECT_FALSE(deleted);
    EXPECT_EQ(managers()->getModelSpaceViewMgr(db(), false, TyString()), nullptr);
}

TEST_F(ContextTest, ViewsOfALayoutAreTakenByTheirSourceKind)
{
    const TyDbObjectId modelSpace = addView();
    const TyDbObjectId cloud = addView(TyDbViewRep::kLumbraSource);
    const TyDbObjectId other = addView(TyDbViewRep::kSourceNotDefined);
    const struct {
        const char* what;
        bool modelSpace;
        bool cloudDesign;
        TyDbObjectIdArray views;
    } cases[] = {
        {"all views", false, false, {modelSpace, cloud, other}},
        {"model space", true, false, {modelSpace}},
        {"cloud design", false, true, {cloud}},
        {"both flags take cloud design", true, true, {cloud}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The layout id is in none of the expected lists, so a match shows that the call clears
        // the array first.
        TyDbObjectIdArray ids = {mLayoutId};
        EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::getViewsOnTheSheet(mLayoutId, ids, c.modelSpace, c.cloudDesign),
                  Tyrn::eOk);
        EXPECT_EQ(ids, c.views);
        EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::getAllViewReps(db(), ids, c.modelSpace, c.cloudDesign), Tyrn::eOk);
        EXPECT_EQ(ids, c.views);
    }
    TyDbObjectIdArray ids;
    EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::getAllViewReps(nullptr, ids, true, false), Tyrn::eInvalidInput);
    // A view's id is passed where a layout's is needed, and the call answers with an error status.
    EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::getViewsOnTheSheet(modelSpace, ids, true, false), Tyrn::eNotThatKindOfClass);
    addView();
    // There are now four views, two of them from model space. Those two share one source, so the
    // call returns 3 while ids still lists all four views.
    EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::getModelSourceNumsFromViewsOnTheSheet(mLayoutId, ids, false, false), 3);
    EXPECT_EQ(ids.length(), 4);
}

}
