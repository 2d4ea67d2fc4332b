// Out-of-date and unresolved model-space views: the per-view cache of answers, the persistent
// flag, which views are flagged when some were regenerated, and bodies that can no longer be
// reached.
#include "ModelSpaceTestSupport.h"
#include "TyHvModelSpaceBuilder.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtilSwitches.h"


namespace {

// Works on the drawing's registered view manager. A test makes views, calls generateViews() so
// that the stored snapshot equals the current one, changes the drawing, and then asks the manager
// which views are dirty or unresolved. Without that baseline there would be nothing meaningful to
// compare against.
class ModelSpaceViewState : public ModelSpaceTest {
protected:
    void SetUp() override
    {
        ModelSpaceTest::SetUp();
        TyDbViewRepInfo info;
        info.setDatabase(db());
        info.setSourceType(TyDbViewRep::kModelSpaceSource);
        ASSERT_EQ(TyDbViewRepSourceMgrUtil::createViewRepSource(&info, mModelSpaceSourceId), Tyrn::eOk);
        // The false asks only for a manager that already exists. The lookup succeeds because
        // creating the model-space source just above has registered one for this drawing, so the
        // two steps cannot be swapped.
        mpManager = TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(db(), false, TyString());
        ASSERT_NE(mpManager, nullptr);
    }

    // A model-space view showing `ids` (all of model space for none).
    TyDbObjectId viewShowing(const TyDbObjectIdArray& ids)
    {
        const TyDbObjectId viewId = addView(TyDbViewRep::kModelSpaceSource);
        if (!ids.isEmpty())
            giveSelSet(viewId, ids);
        return viewId;
    }

    // The views as the engine just made them: the current snapshot is the stored one.
    void generateViews() { ASSERT_EQ(mpManager->doUpdateModelSpaceViewSnapshot(), Tyrn::eOk); }

    // Reads the persistent flag from the view itself, past the manager and its cache, so that a
    // test can tell a stored flag from an answer the manager worked out.
    bool flagOf(const TyDbObjectId& viewId)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        EXPECT_EQ(pView.openStatus(), Tyrn::eOk);
        return TyDbImpViewRep::of(pView.object())->isMSViewSnapshotDirty();
    }

    // Sets the flag and nothing else: neither the snapshot nor the manager's cache is told. The
    // view is closed when pView leaves scope, which lets the manager open it afterwards.
    void setFlag(const TyDbObjectId& viewId)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
        TyDbImpViewRep::of(pView.object())->setMSViewSnapshotDirty(true);
    }

    // The fixture object is constructed before SetUp() runs, when there is no drawing to bind to.
    // Assign a builder made with db() before using it, as the derived fixture and the
    // external-reference test do.
    TyHvModelSpaceBuilder mBuilder{nullptr};
    // Borrowed from the manager map; the fixture does not delete it.
    TyDbViewRepModelSpaceViewMgr* mpManager = nullptr;
};

// Adds a nested assembly to the drawing, so that tests can pick single part references and group
// references as what a view shows.
class ModelSpaceViewStateWithAssembly : public ModelSpaceViewState {
protected:
    void SetUp() override
    {
        // The base step has to come first: it provides the drawing the builder is bound to, and
        // the source and manager the tests rely on.
        ModelSpaceViewState::SetUp();
        mBuilder = TyHvModelSpaceBuilder(db());
        mAssembly = mBuilder.addNestedAssembly();
    }

    TyHvModelSpaceBuilder::NestedAssembly mAssembly;
};

// Plants answers in the cache that contradict the real state, so that the answer returned reveals
// whether it was looked up or worked out.
TEST_F(ModelSpaceViewStateWithAssembly, AnAnswerComesFromTheCacheUntilTheSnapshotIsMarkedForUpdate)
{
    const TyDbObjectId view = viewShowing({mAssembly.partReferences[0]});
    generateViews();
    // The second argument says whether to bypass the cache. With false a cached answer may be
    // used, with true the view is examined.
    EXPECT_FALSE(mpManager->isModelSpaceViewDirty(view, false));

    // A cached answer is given without looking at the view; bypassing the cache looks.
    mpManager->cacheViewRepDirtyStatus(view, true);
    // The planted true is wrong on purpose, because nothing has changed. Getting true here and
    // false on the next line shows the two routes apart.
    EXPECT_TRUE(mpManager->isModelSpaceViewDirty(view, false));
    EXPECT_FALSE(mpManager->isModelSpaceViewDirty(view, true));
    mpManager->cacheViewRepDirtyStatus(view, false);

    // Moving a shown reference marks the snapshot: an answer cached since is not trusted.
    mBuilder.move(mAssembly.partReferences[0], TyGeVector3d(0, 0, 5));
    // The rest depends on this mark. Without it the false planted on the next line would rightly
    // be returned from the cache.
    ASSERT_TRUE(mpManager->isSnapshotNeedUpdate());
    mpManager->cacheViewRepDirtyStatus(view, false);
    EXPECT_TRUE(mpManager->isModelSpaceViewDirty(view, false));
    // Working the answer out has also replaced the planted false. Comparing the whole map shows
    // that this view is the only entry.
    EXPECT_EQ(mpManager->mapViewRepObjId2Dirty(), (std::map<TyDbObjectId, bool>{{view, true}}));
    EXPECT_TRUE(mpManager->isModelSpaceViewDirty(view, true));

    // A view that does not open is not dirty, and no answer is kept for it.
    EXPECT_FALSE(mpManager->isModelSpaceViewDirty(TyDbObjectId(), false));
    EXPECT_EQ(mpManager->mapViewRepObjId2Dirty().count(TyDbObjectId()), 0u);
}

TEST_F(ModelSpaceViewStateWithAssembly, AFlaggedViewIsDirtyUntilItIsRegenerated)
{
    const TyDbObjectId view = viewShowing({});
    generateViews();
    setFlag(view);
    // The stored snapshot is still current, so the dirty answer that follows can come only from
    // the flag.
    EXPECT_FALSE(mpManager->isModelSpaceSnapshotOutOfDate());
    EXPECT_TRUE(mpManager->isModelSpaceViewDirty(view, true));

    EXPECT_EQ(mpManager->updateModelSpaceViewSnapshot({view}), Tyrn::eOk);

    EXPECT_FALSE(flagOf(view));
    // Asked with the cache allowed, so that an outdated dirty answer left behind by the update
    // would show up here.
    EXPECT_FALSE(mpManager->isModelSpaceViewDirty(view, false));
}

// Storing a new snapshot makes it the baseline for the whole drawing, including views that were
// not regenerated. The flag is what remembers that those are still out of date.
TEST_F(ModelSpaceViewStateWithAssembly, RegeneratingOneViewFlagsTheOthersWhosePartChanged)
{
    // The first two views overlap in the reference that will be moved. The third shows a group
    // that the move does not touch.
    const TyDbObjectId a = viewShowing({mAssembly.partReferences[0]});
    const TyDbObjectId b = viewShowing({mAssembly.partReferences[0], mAssembly.partReferences[1]});
    const TyDbObjectId c = viewShowing({mAssembly.groupReferences[0]});
    generateViews();
    mBuilder.move(mAssembly.partReferences[0], TyGeVector3d(5, 0, 0));
    EXPECT_TRUE(mpManager->isModelSpaceViewDirty(a, false));
    EXPECT_TRUE(mpManager->isModelSpaceViewDirty(b, false));
    EXPECT_FALSE(mpManager->isModelSpaceViewDirty(c, false));
    {
        // Turning off the dirty check of cloud-design views leaves model-space views alone.
        TyDbViewRepUtil::ViewDirtyCheckDisabler disabler;
        // Bypasses the cache because b was already found dirty above; a cached true would say
        // nothing about the effect of the disabler.
        EXPECT_TRUE(mpManager->isModelSpaceViewDirty(b, true));
    }

    EXPECT_EQ(mpManager->updateModelSpaceViewSnapshot({a}), Tyrn::eOk);

    // From here on a comparison of snapshots finds no difference, although b was not regenerated.
    // Its dirty answer in the table below therefore rests on its flag alone.
    EXPECT_FALSE(mpManager->isModelSpaceSnapshotOutOfDate());
    struct Expected {
        const char* what;
        TyDbObjectId view;
        bool flagged;
    };
    const Expected expected[] = {
        {"regenerated", a, false},
        {"sharing the moved reference", b, true},
        {"showing other references", c, false},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(flagOf(e.view), e.flagged);
        // The manager's answer has to agree with the flag even though earlier answers for a and b
        // were true: a turns false, b stays true.
        EXPECT_EQ(mpManager->isModelSpaceViewDirty(e.view, false), e.flagged);
    }

    // Regenerating B with nothing changed since only clears its flag.
    EXPECT_EQ(mpManager->updateModelSpaceViewSnapshot({b}), Tyrn::eOk);
    EXPECT_FALSE(flagOf(b));
    EXPECT_FALSE(mpManager->isModelSpaceViewDirty(b, true));
}

// A manager without a drawing can be constructed, but its updates report invalid input. The
// comparison returns a bool and has no way to report an error, so it answers that nothing is out
// of date.
TEST_F(ModelSpaceViewState, WithoutDatabaseNothingIsStoredOrCompared)
{
    TyDbViewRepModelSpaceViewMgr detached(nullptr, u"C:\\work");
    EXPECT_EQ(detached.updateModelSpaceViewSnapshot({}), Tyrn::eInvalidInput);
    EXPECT_EQ(detached.doUpdateModelSpaceViewSnapshot(), Tyrn::eInvalidInput);
    EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::doUpdateModelSpaceViewSnapshot(nullptr, {}), Tyrn::eInvalidInput);
    EXPECT_FALSE(TyDbViewRepModelSpaceViewMgr::isModelSpaceSnapshotOutOfDate(nullptr, {}, {}));
}

// What counts is whether the shown object can still be reached in memory. An erased object is
// still there and resolves, while one taken out of the drawing does not.
TEST_F(ModelSpaceViewStateWithAssembly, AViewIsUnresolvedOnlyWhenWhatItShowsCannotBeReached)
{
    const TyDbObjectId erasedShown = viewShowing({mAssembly.partReferences[1]});
    const TyDbObjectId kept = viewShowing({mAssembly.partReferences[2]});
    const TyDbObjectId cloudDesign = addView(TyDbViewRep::kLumbraSource);
    // A reference the views were generated with that the host then removed from the drawing
    // entirely: its id names nothing in memory any more, and it is not erased either.
    TyDbObjectId removed;
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot generated;
    {
        // Whatever is added inside this scope is taken back when it ends. That is how the test
        // gets an id that once named a reference and is now neither resident nor erased.
        TyDbTakeBackScope scope(db());
        removed = mBuilder.addReference(mBuilder.modelSpace(), mAssembly.partBlock,
                                        TyGeMatrix3d::translation(TyGeVector3d(0, 50, 0)));
        // Makes the manager build its snapshot with the temporary reference included. It is
        // declared after the take-back scope and so is destroyed first, while the reference still
        // exists.
        TyDbViewRepModelSpaceViewMgrContextSwitcher creating(
            db(), new TyDbViewRepModelSpaceViewMgrCreateContext(db(), {removed}));
        // Copied by value, because the snapshot has to outlive both the context and the reference
        // it describes.
        generated = *mpManager->getOccurrenceSnapshot();
    }
    ASSERT_FALSE(removed.isResident());
    const TyDbObjectId removedShown = viewShowing({removed});
    // Stores the snapshot that still lists the removed reference, as if the views had been
    // generated from it.
    ASSERT_EQ(TyDbViewRepModelSpaceViewMgr::doUpdateModelSpaceViewSnapshot(db(), generated), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbEntity> pReference(mAssembly.partReferences[1], TyDb::kForWrite);
        ASSERT_EQ(pReference->erase(), Tyrn::eOk);
    }
    struct Case {
        const char* what;
        TyDbObjectId view;
        bool unresolved;
    };
    // The null id counts as unresolved here, although isModelSpaceViewDirty() answers false for
    // the same id.
    const Case cases[] = {
        {"a shown reference removed from the drawing", removedShown, true},
        {"a shown reference erased but in memory", erasedShown, false},
        {"everything shown in place", kept, false},
        {"a cloud-design view", cloudDesign, false},
        {"a view that does not open", TyDbObjectId(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // None of these views shows an external reference, so the switch must make no difference.
        for (const bool ignoreExternalReferences : {false, true})
            EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::isModelSpaceViewUnresolved(c.view, ignoreExternalReferences),
                      c.unresolved);
    }
}

TEST_F(ModelSpaceViewState, BodiesOfAnExternalReferenceThatCannotBeReadCountOnlyWhenAsked)
{
    // This test uses the base fixture, whose builder has no drawing yet.
    mBuilder = TyHvModelSpaceBuilder(db());
    const TyHvModelSpaceBuilder::Xref xref = mBuilder.attachXref(u"BRACKET", u"C:\\parts\\bracket.tyd");
    mBuilder.addSolid(xref.pDatabase->modelSpaceId(), TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 1));
    const TyDbObjectId xrefReference = mBuilder.addReference(mBuilder.modelSpace(), xref.blockId);
    const TyDbObjectId block = mBuilder.addBlock(u"PLATE");
    mBuilder.addSolid(block, TyGePoint3d(0, 0, 0), TyGePoint3d(2, 2, 1));
    const TyDbObjectId localReference = mBuilder.addReference(mBuilder.modelSpace(), block);
    const TyDbObjectId everything = viewShowing({});
    const TyDbObjectId xrefOnly = viewShowing({xrefReference});
    const TyDbObjectId localOnly = viewShowing({localReference});
    // Has to happen while the external drawing is attached, so that the stored snapshot contains
    // its body.
    generateViews();
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(xref.blockId, TyDb::kForWrite);
        // Attaching the same database again with false makes the reference one that cannot be
        // read, after its body has been recorded.
        ASSERT_EQ(pBlock->attachXrefDatabase(xref.pDatabase, false), Tyrn::eOk);
    }
    struct Case {
        const char* what;
        TyDbObjectId view;
        bool ignoreExternalReferences;
        bool unresolved;
    };
    // Ignoring external references leaves the local plate as the only body that matters in the
    // view of everything, and no body at all in the view of the reference alone. Neither is then
    // unresolved.
    const Case cases[] = {
        {"all of model space", everything, false, true},
        {"all of model space, references ignored", everything, true, false},
        {"the reference alone, references ignored", xrefOnly, true, false},
        {"a block of the drawing", localOnly, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::isModelSpaceViewUnresolved(c.view, c.ignoreExternalReferences),
                  c.unresolved);
    }
}

}
