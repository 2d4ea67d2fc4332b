// Erasing a base view's action in a template document: the projected views that the events
// interface's records name as its children become base views of their own.
#include "ActionSupport.h"

#include "TyHvRecordingEventReactor.h"
#include "TyHvRecordingLumbraServiceHost.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHost.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHostForTests.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <utility>
#include <vector>

namespace {

// Fixture for erasing actions while the cloud service host and the events interface are played by
// recording objects. SetUp only prepares their answers. Neither is installed until a test calls
// installHostAndEvents or sets the two globals itself, so a test can leave one out.
class TemplateViewType : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        TyDbViewRepUtil::resetTyLumbraServiceHostForTests();
        mHost.answers.templateDocument = true;
        mEvents.answers.viewRepInfo = Tyrn::eOk;
        // Runs whenever a record is asked for, so pairs added by recordParent after SetUp still
        // count. A view without a pair leaves info as it came, and if a view has several pairs the
        // last one wins.
        mEvents.answers.fillViewRepInfo = [this](const TyDbObjectId& viewId, TyDbViewRepInfo& info) {
            for (const auto& [childId, parentId] : mRecordedParents) {
                if (childId == viewId)
                    info.setParentViewRepId(parentId);
            }
        };
    }

    void TearDown() override
    {
        // Both globals may still point at members of this fixture, so they are cleared before
        // those members are destroyed and before the base class deletes the database.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        TyDbViewRepUtil::setTyLumbraServiceHost(nullptr);
        TyDbViewRepUtil::resetTyLumbraServiceHostForTests();
        ActionTest::TearDown();
    }

    void installHostAndEvents()
    {
        TyDbViewRepUtil::setTyLumbraServiceHost(&mHost);
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    }

    // The events interface's record of `view` names `parent` as its parent view.
    void recordParent(const TestView& view, const TestView& parent)
    {
        mRecordedParents.emplace_back(view.viewId, parent.viewId);
    }

    // A failing ASSERT returns from this helper only, not from the test that called it. That is
    // why tests go on to assert that the view itself is erased, which also shows that erasing the
    // action takes its view along.
    void eraseAction(const TestView& view)
    {
        TyDbObjectPointer<TyDbObject> pAction(view.actionId, TyDb::kForWrite);
        ASSERT_EQ(pAction.openStatus(), Tyrn::eOk);
        ASSERT_EQ(pAction->erase(), Tyrn::eOk);
    }

    // If the view cannot be opened, the answer is -1, which matches no expected type, so the
    // caller's comparison fails as well and no null pointer is followed.
    TyDbViewRep::ViewType typeOf(const TestView& view)
    {
        TyDbObjectPointer<TyDbViewRep> pView(view.viewId, TyDb::kForRead);
        EXPECT_EQ(pView.openStatus(), Tyrn::eOk);
        return pView.object() ? pView->viewType() : TyDbViewRep::ViewType(-1);
    }

    TyHvRecordingLumbraServiceHost mHost;
    TyHvRecordingEventReactor mEvents;
    // Child first, parent second. Pairs pile up over the rounds of a looping test, which does no
    // harm because each round makes new views with new ids.
    std::vector<std::pair<TyDbObjectId, TyDbObjectId>> mRecordedParents;
};

TEST_F(TemplateViewType, OnlyProjectedViewsRecordedAsChildrenOfTheErasedBaseViewBecomeBaseViews)
{
    struct Case {
        const char* what;
        TyDbViewRep::ViewType type;
        bool recordedAsChild;
        TyDbViewRep::ViewType after;
    };
    const Case cases[] = {
        {"projected view recorded as its child", TyDbViewRep::kProjectedView, true, TyDbViewRep::kBaseView},
        {"projected view recorded as another's child", TyDbViewRep::kProjectedView, false,
         TyDbViewRep::kProjectedView},
        {"section view recorded as its child", TyDbViewRep::kSectionView, true, TyDbViewRep::kSectionView},
        {"detail view recorded as its child", TyDbViewRep::kDetailView, true, TyDbViewRep::kDetailView},
    };
    installHostAndEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TestView base = makeView(TyDbViewRep::kBaseView);
        const TestView otherBase = makeView(TyDbViewRep::kBaseView);
        // In each round the child's action depends on the action of base; only the record varies.
        // In the second row the record names otherBase, and the child stays a projected view
        // although its action hangs from the erased one, so the record decides and not the
        // dependency.
        const TestView child = makeView(c.type, &base);
        recordParent(child, c.recordedAsChild ? base : otherBase);
        eraseAction(base);
        ASSERT_TRUE(base.viewId.isErased());
        EXPECT_EQ(typeOf(child), c.after);
        EXPECT_EQ(typeOf(otherBase), TyDbViewRep::kBaseView);
    }
}

TEST_F(TemplateViewType, TheRecordsOfTheOtherViewsOnTheLayoutAreAskedForButNotTheErasedViews)
{
    installHostAndEvents();
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TestView projected = makeView(TyDbViewRep::kProjectedView, &base);
    const TestView otherBase = makeView(TyDbViewRep::kBaseView);
    eraseAction(base);
    std::vector<TyDbObjectId> asked;
    for (const TyHvRecordingEventReactor::Call& call : mEvents.callsOf("getViewRepInfo"))
        asked.insert(asked.end(), call.ids.begin(), call.ids.end());
    // Vector equality also checks order and repeats: each remaining view is asked for once, in the
    // order of creation. No parent was recorded here, so the question is put whatever the answer
    // will be.
    EXPECT_EQ(asked, (std::vector<TyDbObjectId>{projected.viewId, otherBase.viewId}));
}

TEST_F(TemplateViewType, NothingChangesOutsideATemplateDocumentOrWithoutTheHostOrItsRecords)
{
    struct Case {
        const char* what;
        bool host;
        bool templateDocument;
        bool events;
    };
    // Each row takes away exactly one of the three conditions and keeps the other two, so an
    // unchanged type can be put down to that one.
    const Case cases[] = {
        {"not a template document", true, false, true},
        {"no cloud service host", false, true, true},
        {"no events interface", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mHost.answers.templateDocument = c.templateDocument;
        TyDbViewRepUtil::setTyLumbraServiceHost(c.host ? &mHost : nullptr);
        TyHalvornEventReactorMgr::setHalvornEventReactor(c.events ? &mEvents : nullptr);
        const TestView base = makeView(TyDbViewRep::kBaseView);
        const TestView projected = makeView(TyDbViewRep::kProjectedView, &base);
        // With all three conditions met, this record would turn the projected view into a base
        // view, as the first row of the first test shows.
        recordParent(projected, base);
        eraseAction(base);
        ASSERT_TRUE(base.viewId.isErased());
        EXPECT_EQ(typeOf(projected), TyDbViewRep::kProjectedView);
    }
}

TEST_F(TemplateViewType, ErasingAProjectedViewLeavesTheViewsRecordedAsItsChildren)
{
    installHostAndEvents();
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TestView projected = makeView(TyDbViewRep::kProjectedView, &base);
    const TestView grandchild = makeView(TyDbViewRep::kProjectedView, &projected);
    recordParent(grandchild, projected);
    eraseAction(projected);
    ASSERT_TRUE(projected.viewId.isErased());
    EXPECT_EQ(typeOf(grandchild), TyDbViewRep::kProjectedView);
    // The type alone would also stay the same if the records were read and then ignored; the empty
    // call list shows they are not asked for at all.
    EXPECT_TRUE(mEvents.callsOf("getViewRepInfo").empty());
}

}
