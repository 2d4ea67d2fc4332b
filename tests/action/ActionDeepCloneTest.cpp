// Deep cloning of views: the stack that says, per clone operation in progress, whether views may
// be cloned; copying a view's viewport while they may copies the whole view, copying its border
// while they may not leaves no copy behind.
#include "ActionSupport.h"
#include "TyHvHost.h"
#include "TyHvRecordingEventReactor.h"
#include "TyHvViewGraph.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace TyHvViewGraph;
using Body = TyDbAssocViewRepActionBody;

// The stack and the skip switch are static members of Body and outlive a test. Both are put back
// to their starting state, so that a test that stopped halfway cannot influence the next one.
void resetDeepCloneState()
{
    Body::msEnableDeepCloneStack.clear();
    Body::skipViewportDeepCloneErase(false);
}

// Each row replays a list of callbacks and compares the whole stack afterwards. Beginning pushes
// true, enabling or disabling overwrites the top entry, and ending or aborting pops it. With an
// empty stack, switching and popping change nothing.
TEST(DeepCloneStack, EachOperationPushesAndPopsItsOwnEntryAndAPopOnAnEmptyStackIsIgnored)
{
    enum Op { kBegin, kEnd, kEndInsertContext, kEndInsert, kAbort, kEnable, kDisable };
    struct Case {
        const char* what;
        std::vector<Op> ops;
        // The expected entries with the outermost operation first, so the last element belongs to
        // the operation begun last.
        std::vector<bool> stack;
    };
    // "inner off ended" runs through {true}, {true, true} and {true, false} to {true}: the switch
    // touches the inner entry alone, and the end removes it together with its setting.
    const Case cases[] = {
        {"nothing in progress", {}, {}},
        {"switching with nothing in progress", {kDisable, kEnable}, {}},
        {"every pop on an empty stack", {kEnd, kEndInsert, kAbort}, {}},
        {"one operation", {kBegin}, {true}},
        {"one operation, views off", {kBegin, kDisable}, {false}},
        {"one operation ended", {kBegin, kEnd}, {}},
        {"inner off, outer untouched", {kBegin, kBegin, kDisable}, {true, false}},
        {"inner off ended", {kBegin, kBegin, kDisable, kEnd}, {true}},
        {"outer off, inner on", {kBegin, kDisable, kBegin}, {false, true}},
        {"an insert ends at the insert's end", {kBegin, kEndInsertContext}, {true}},
        {"the insert's end", {kBegin, kEndInsertContext, kEndInsert}, {}},
        {"aborted", {kBegin, kBegin, kAbort}, {true}},
        {"more pops than pushes", {kBegin, kEnd, kAbort, kBegin}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetDeepCloneState();
        TyDbIdMapping copy;
        TyDbIdMapping insert;
        // onEndDeepClone looks at the mapping's context. With an insert it leaves the entry in
        // place, and onEndInsert pops it later, so views stay switchable until the whole insert is
        // over.
        insert.setDeepCloneContext(TyDb::kDcInsert);
        for (Op op : c.ops) {
            switch (op) {
            case kBegin: Body::onBeginDeepClone(nullptr, copy); break;
            case kEnd: Body::onEndDeepClone(copy); break;
            case kEndInsertContext: Body::onEndDeepClone(insert); break;
            case kEndInsert: Body::onEndInsert(nullptr); break;
            case kAbort: Body::onAbortDeepClone(copy); break;
            case kEnable: Body::enableDeepClone(true); break;
            case kDisable: Body::enableDeepClone(false); break;
            }
        }
        EXPECT_EQ(Body::msEnableDeepCloneStack, c.stack);
        EXPECT_EQ(Body::isInDeepClone(), !c.stack.empty());
        // Cloning views needs an operation in progress and a true on top. For {true, false} an
        // operation is in progress but views are disabled, although the outer entry allows them.
        EXPECT_EQ(Body::isDeepCloneEnabled(), !c.stack.empty() && c.stack.back());
    }
    resetDeepCloneState();
}

// Each test gets a new database with a complete view graph and copies parts of it back into the
// layout they came from. The copy's id mapping then tells which objects were copied along.
class DeepCloningViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        resetDeepCloneState();
        mpDatabase = std::make_unique<TyDbDatabase>();
        ASSERT_EQ(mGraph.make(*mpDatabase), Tyrn::eOk);
        // The recorder is hooked up after the graph has been made, so the events it holds come
        // from the test's own copying and not from the set-up.
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
        TyDbObjectPointer<TyDbObject> pViewport(mGraph[kLeft].viewportId, TyDb::kForRead);
        ASSERT_EQ(pViewport.openStatus(), Tyrn::eOk);
        // The block that owns the left view's viewport is the layout's block. It serves both as
        // the target of the copies and as the place where views are counted.
        mLayoutBlockId = pViewport->ownerId();
    }
    void TearDown() override
    {
        // The manager was given the address of a fixture member, so it must let go of it before
        // the fixture is destroyed. The database goes before the host stops, the reverse of SetUp.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        resetDeepCloneState();
        mpDatabase.reset();
        TyHvHost::stop();
    }

    // Copies the objects into the layout as the host's copy does, inside one clone operation with
    // views allowed or not.
    void copy(const TyDbObjectIdArray& ids, bool viewsAllowed, TyDbIdMapping& idMap)
    {
        Body::onBeginDeepClone(mpDatabase.get(), idMap);
        // Must come after onBeginDeepClone, because it sets the entry that call pushed. With
        // nothing in progress it would be ignored, and the copy would run with the pushed default
        // of true.
        Body::enableDeepClone(viewsAllowed);
        // A failure here returns from this helper alone, before the entry is popped. The caller
        // runs on, and TearDown clears the stack.
        ASSERT_EQ(mpDatabase->deepCloneObjects(ids, mLayoutBlockId, idMap), Tyrn::eOk);
        Body::onEndDeepClone(idMap);
        ASSERT_FALSE(Body::isInDeepClone());
    }

    int viewsOnLayout() const
    {
        TyDbObjectIdArray viewIds;
        TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(mLayoutBlockId, viewIds);
        return viewIds.length();
    }

    // Gives a null id both when the mapping does not know the source and when it knows it without
    // having cloned it, so a null result reads as "not copied".
    static TyDbObjectId cloneOf(const TyDbIdMapping& idMap, const TyDbObjectId& id)
    {
        TyDbIdPair pair(id);
        return idMap.compute(pair) && pair.isCloned() ? pair.value() : TyDbObjectId();
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    Graph mGraph;
    TyHvRecordingEventReactor mEvents;
    TyDbObjectId mLayoutBlockId;
};

TEST_F(DeepCloningViews, AViewportCopiedWithViewCloningOnCopiesTheWholeView)
{
    const int viewsBefore = viewsOnLayout();
    TyDbIdMapping idMap;
    // Just the viewport is listed. The action, body and view found in the mapping below must have
    // been brought in by the clone operation itself.
    copy({mGraph[kLeft].viewportId}, true, idMap);

    const TyDbObjectId actionClone = cloneOf(idMap, mGraph[kLeft].actionId);
    const TyDbObjectId viewClone = cloneOf(idMap, mGraph[kLeft].viewId);
    ASSERT_FALSE(actionClone.isNull());
    ASSERT_FALSE(viewClone.isNull());
    EXPECT_FALSE(cloneOf(idMap, mGraph[kLeft].bodyId).isNull());
    EXPECT_FALSE(actionClone.isErased());
    EXPECT_FALSE(viewClone.isErased());
    EXPECT_EQ(viewsOnLayout(), viewsBefore + 1) << "the cloned action joins the layout's network";
    // Following the cloned view to its body must lead to the cloned body, which shows that the
    // copies are linked to each other and not to the originals.
    EXPECT_EQ(TyDbAssocViewRepActionBodyUtil::viewRepActionBodyId(viewClone), cloneOf(idMap, mGraph[kLeft].bodyId));
    EXPECT_EQ(mEvents.callsOf("onViewRepCloned").size(), 1u);
    EXPECT_TRUE(cloneOf(idMap, mGraph[kBase].actionId).isNull()) << "the parent is not copied with its child";
}

// The copy owns all its parts: a copy left naming the original's border or image viewport
// would move them as its own, and erasing it would erase them with it.
TEST_F(DeepCloningViews, AViewCopiedFromItsViewportOwnsItsBorderAndViewportsAndGoesAloneWhenErased)
{
    TyDbIdMapping idMap;
    copy({mGraph[kLeft].viewportId}, true, idMap);
    const TyDbObjectId viewClone = cloneOf(idMap, mGraph[kLeft].viewId);
    const TyDbObjectId bodyClone = cloneOf(idMap, mGraph[kLeft].bodyId);
    ASSERT_FALSE(viewClone.isNull());
    ASSERT_FALSE(bodyClone.isNull());
    TyDbObjectId originalImageViewport;
    {
        TyDbObjectPointer<TyDbViewRep> pOriginal(mGraph[kLeft].viewId, TyDb::kForRead);
        originalImageViewport = TyDbImpViewRep::of(pOriginal.object())->getImageViewportId();
    }
    {
        TyDbObjectPointer<TyDbViewRep> pCopy(viewClone, TyDb::kForRead);
        ASSERT_EQ(pCopy.openStatus(), Tyrn::eOk);
        const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pCopy.object());
        // Compared with the clone's id instead of being tested for null, because a reference still
        // naming the original viewport would not be null either.
        EXPECT_EQ(pImp->viewportId(), cloneOf(idMap, mGraph[kLeft].viewportId));
        // Without this check a view with no image viewport would pass the next comparison, as
        // cloneOf returns null for a null source and both sides would be equal.
        ASSERT_FALSE(originalImageViewport.isNull());
        EXPECT_EQ(pImp->getImageViewportId(), cloneOf(idMap, originalImageViewport));
    }
    TyDbObjectId copiedBorder;
    {
        TyDbObjectPointer<Body> pBody(bodyClone, TyDb::kForRead);
        ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
        copiedBorder = pBody->currentViewBorder();
    }
    EXPECT_FALSE(copiedBorder.isNull());
    EXPECT_EQ(copiedBorder, cloneOf(idMap, mGraph[kLeft].borderId));

    {
        // Erases the copy through its action. The scope closes the action again before the
        // originals are examined.
        TyDbObjectPointer<TyDbObject> pAction(cloneOf(idMap, mGraph[kLeft].actionId), TyDb::kForWrite);
        ASSERT_EQ(pAction.openStatus(), Tyrn::eOk);
        ASSERT_EQ(pAction->erase(), Tyrn::eOk);
    }
    for (const TyDbObjectId& id : {mGraph[kLeft].viewId, mGraph[kLeft].viewportId, mGraph[kLeft].borderId,
                                   originalImageViewport})
        EXPECT_FALSE(id.isErased()) << "the original keeps its parts";
}

TEST_F(DeepCloningViews, WithViewCloningOffWhatWasCopiedOfAViewGoesAgain)
{
    struct Case {
        const char* what;
        GraphView view;
        bool withViewport;
        bool skipViewportErase;
        bool viewportCloneStays;
    };
    // The graph is not rebuilt between the rows, so each row works on a view of its own. In the
    // first row no viewport is copied, and viewportCloneStays is not looked at.
    const Case cases[] = {
        {"border alone", kLeft, false, false, false},
        {"border and viewport", kTop, true, false, false},
        {"border and viewport, viewport kept", kBase, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int viewsBefore = viewsOnLayout();
        // Set in every pass, because the switch is static and would otherwise carry over from one
        // row to the next. TearDown clears it after the last row.
        Body::skipViewportDeepCloneErase(c.skipViewportErase);
        TyDbObjectIdArray ids{mGraph[c.view].borderId};
        if (c.withViewport)
            ids.append(mGraph[c.view].viewportId);
        TyDbIdMapping idMap;
        copy(ids, false, idMap);

        const TyDbObjectId borderClone = cloneOf(idMap, mGraph[c.view].borderId);
        // The border must have been cloned first and erased afterwards. The mapping still knows an
        // erased clone, which keeps this apart from a border that was never copied.
        ASSERT_FALSE(borderClone.isNull());
        EXPECT_TRUE(borderClone.isErased());
        if (c.withViewport) {
            const TyDbObjectId viewportClone = cloneOf(idMap, mGraph[c.view].viewportId);
            ASSERT_FALSE(viewportClone.isNull());
            // For kTop the copied viewport must be erased like the border. For kBase the skip is
            // on, so the viewport's copy stays while the border's still goes.
            EXPECT_EQ(viewportClone.isErased(), !c.viewportCloneStays);
        }
        EXPECT_TRUE(cloneOf(idMap, mGraph[c.view].actionId).isNull());
        EXPECT_EQ(viewsOnLayout(), viewsBefore);
        EXPECT_FALSE(mGraph[c.view].borderId.isErased());
        EXPECT_FALSE(mGraph[c.view].viewportId.isErased());
    }
}

TEST(DeepCloneViewportEraseSkip, TheExportedSwitchSetsTheSkip)
{
    setViewRepActionBodyDeepCloneViewportEraseSkip(true);
    EXPECT_TRUE(Body::mSkipViewportDeepCloneErase);
    // Checks the way back as well, and leaves the static switch off for whatever test runs next.
    setViewRepActionBodyDeepCloneViewportEraseSkip(false);
    EXPECT_FALSE(Body::mSkipViewportDeepCloneErase);
}

}
