// Erasing a view's action: what goes with the view, what its children are told, what undo puts
// back; and the audit of a body's links.
#include "ActionSupport.h"

#include "action/TyDbAssocViewBorderActionParam.h"
#include "assoc/TyDbAssocAction.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "sources/TyDbViewRepSource.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

namespace {

using Body = TyDbAssocViewRepActionBody;

// Erases view actions, views and border parameters in a test database and checks what goes with
// them, what the remaining views are told, and what undo and redo do. Each test builds its views
// from parent to child, since a child is made with its parent, and gives them the state it needs
// through the helpers. It then erases one object and looks at erased ids, body flags or the scale
// setting. The audit tests use the same helpers to break a body's links before auditing it.
class BodyErase : public ActionTest {
protected:
    // The pointer closes the object when the helper returns, so callers can open related objects
    // straight away. A failed ASSERT leaves only this helper; the calling test goes on.
    void eraseObject(const TyDbObjectId& id)
    {
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite);
        ASSERT_EQ(pObject.openStatus(), Tyrn::eOk);
        ASSERT_EQ(pObject->erase(), Tyrn::eOk);
    }

    void giveCutDefinition(const TestView& view)
    {
        auto* pDefinition = new TyDbViewRepSectionDefinition;
        TyDbObjectId definitionId;
        ASSERT_EQ(db()->addTyDbObject(definitionId, pDefinition), Tyrn::eOk);
        // The database owns the definition once it is added, but the object is still open, so it
        // is closed here and not deleted.
        pDefinition->close();
        TyDbObjectPointer<TyDbViewRep> pView(view.viewId, TyDb::kForWrite);
        TyDbImpViewRepTestPeer::addCutDefinitionId(*TyDbImpViewRep::of(pView), definitionId);
    }

    void setInheritScale(const TestView& view)
    {
        TyDbObjectPointer<TyDbViewRep> pView(view.viewId, TyDb::kForWrite);
        TyDbImpViewRep::of(pView)->setInheritScale(true);
    }

    bool inheritsScale(const TestView& view)
    {
        TyDbObjectPointer<TyDbViewRep> pView(view.viewId, TyDb::kForRead);
        return TyDbImpViewRep::of(pView)->inheritScale();
    }

    TyDbObjectId addSource()
    {
        auto* pSource = new TyDbViewRepSource;
        TyDbObjectId sourceId;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(db()->addTyDbObject(sourceId, pSource), Tyrn::eOk);
        pSource->close();
        return sourceId;
    }

    void setSource(const TestView& view, const TyDbObjectId& sourceId)
    {
        TyDbObjectPointer<TyDbViewRep> pView(view.viewId, TyDb::kForWrite);
        TyDbImpViewRep::of(pView)->setSourceId(sourceId);
    }
};

TEST_F(BodyErase, ErasingTheActionErasesTheViewItsBorderAndItsViewport)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    // Only the action is erased by hand; the body, view, border and viewport must all follow from
    // it.
    eraseObject(base.actionId);
    EXPECT_TRUE(base.bodyId.isErased());
    EXPECT_TRUE(base.viewId.isErased());
    EXPECT_TRUE(base.borderId.isErased());
    EXPECT_TRUE(base.viewportId.isErased());
}

TEST_F(BodyErase, SourceThatAnotherViewUsesIsNotErased)
{
    const TestView first = makeView(TyDbViewRep::kBaseView);
    const TestView second = makeView(TyDbViewRep::kBaseView);
    const TyDbObjectId sourceId = addSource();
    setSource(first, sourceId);
    setSource(second, sourceId);
    // The second view still refers to the source, so erasing the first must leave the source in
    // place.
    eraseObject(first.actionId);
    EXPECT_TRUE(first.viewId.isErased());
    EXPECT_FALSE(sourceId.isErased());
    EXPECT_FALSE(second.viewId.isErased());
}

TEST_F(BodyErase, DescendantsOfACutViewAreMarkedToBeErased)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TestView section = makeView(TyDbViewRep::kSectionView, &base);
    const TestView detail = makeView(TyDbViewRep::kDetailView, &section);
    const TestView detailOfDetail = makeView(TyDbViewRep::kDetailView, &detail);
    // The cut definition is what makes the difference here: children of a view without one are
    // left unmarked, as the next test shows.
    giveCutDefinition(section);
    eraseObject(section.actionId);
    // The mark travels down through every level, from the detail to the detail of the detail, and
    // not up to the base view.
    EXPECT_NE(flagsOf(detail.bodyId) & Body::kNeedBeErased, 0u);
    EXPECT_NE(flagsOf(detailOfDetail.bodyId) & Body::kNeedBeErased, 0u);
    EXPECT_EQ(flagsOf(base.bodyId) & Body::kNeedBeErased, 0u);
}

TEST_F(BodyErase, ChildrenOfAViewWithoutCutAreNotMarkedToBeErased)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TestView projected = makeView(TyDbViewRep::kProjectedView, &base);
    eraseObject(base.actionId);
    EXPECT_EQ(flagsOf(projected.bodyId) & Body::kNeedBeErased, 0u);
    EXPECT_FALSE(projected.viewId.isErased());
}

TEST_F(BodyErase, ImmediateChildrenStopInheritingTheErasedViewsScale)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TestView projected = makeView(TyDbViewRep::kProjectedView, &base);
    const TestView grandchild = makeView(TyDbViewRep::kProjectedView, &projected);
    setInheritScale(projected);
    setInheritScale(grandchild);
    // The projected view loses the parent it took its scale from and stops inheriting. The
    // grandchild's own parent is still there, so its setting stays.
    eraseObject(base.actionId);
    EXPECT_FALSE(inheritsScale(projected));
    EXPECT_TRUE(inheritsScale(grandchild));
}

TEST_F(BodyErase, UndoPutsBackTheViewWithoutTouchingItAgain)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TestView projected = makeView(TyDbViewRep::kProjectedView, &base);
    setInheritScale(projected);
    {
        // The group joins the erasure and all that follows from it into one step, so that a single
        // undo takes everything back. It has to end before undo is called, hence the block.
        TyDbUndoGroup group(db());
        eraseObject(base.actionId);
    }
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    EXPECT_FALSE(base.actionId.isErased());
    EXPECT_FALSE(base.bodyId.isErased());
    EXPECT_FALSE(base.viewId.isErased());
    EXPECT_FALSE(base.borderId.isErased());
    EXPECT_FALSE(base.viewportId.isErased());
    // Redo must erase the view and border again, not just the action.
    ASSERT_EQ(db()->undoController()->redo(), Tyrn::eOk);
    EXPECT_TRUE(base.viewId.isErased());
    EXPECT_TRUE(base.borderId.isErased());
}

TEST_F(BodyErase, BorderParameterRefusesToBeUnerasedOutsideUndo)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    TyDbObjectId paramId;
    {
        // The parameter's id is fetched through the body in a block of its own, so that the body
        // is closed before the parameter is erased.
        TyDbObjectPointer<Body> pBody(base.bodyId, TyDb::kForRead);
        paramId = pBody->paramAtName(Body::kCurrentViewBorderParamName);
    }
    {
        TyDbObjectPointer<TyDbAssocViewBorderActionParam> pParam(paramId, TyDb::kForWrite);
        ASSERT_EQ(pParam->erase(), Tyrn::eOk);
    }
    // Erasing the parameter alone takes the border and viewport with it, without the action being
    // erased.
    EXPECT_TRUE(base.borderId.isErased());
    EXPECT_TRUE(base.viewportId.isErased());
    // The last argument allows an erased object to be opened; without it the parameter could not
    // be reached any more.
    TyDbObjectPointer<TyDbAssocViewBorderActionParam> pParam(paramId, TyDb::kForWrite, true);
    // Passing false asks for the erasure to be reversed, which the parameter refuses, so its id
    // stays erased.
    EXPECT_EQ(pParam->erase(false), Tyrn::ErrorStatus(105));
    EXPECT_TRUE(paramId.isErased());
}

class BodyAudit : public BodyErase {};

TEST_F(BodyAudit, CountsBrokenLinksAndHandsThemToTheNextEvaluation)
{
    struct Case {
        const char* what;
        bool eraseView;
        bool eraseViewport;
        bool fix;
        Tyrn::ErrorStatus expected;
        int errors;
        int fixes;
        TyDbAssocStatus actionStatus;
    };
    // Each dead link counts as one error, so a view and a viewport both erased give 2. Only a
    // fixing audit counts fixes and sets the action to changed directly, which leaves the repair
    // to the next evaluation; a checking audit leaves the action up to date.
    const Case cases[] = {
        {"nothing wrong", false, false, true, Tyrn::eOk, 0, 0, kIsUpToDateAssocStatus},
        {"view erased, checked", true, false, false, Tyrn::eAuditErrorsFound, 1, 0, kIsUpToDateAssocStatus},
        {"view erased, fixed", true, false, true, Tyrn::eAuditFixedAll, 1, 1, kChangedDirectlyAssocStatus},
        {"viewport erased, fixed", false, true, true, Tyrn::eAuditFixedAll, 1, 1, kChangedDirectlyAssocStatus},
        {"both, checked", true, true, false, Tyrn::eAuditErrorsFound, 2, 0, kIsUpToDateAssocStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own view, because the links broken by one case would otherwise add
        // errors to the next.
        const TestView view = makeView(TyDbViewRep::kBaseView);
        if (c.eraseView)
            eraseObject(view.viewId);
        if (c.eraseViewport)
            eraseObject(view.viewportId);
        TyDbAuditInfo info(c.fix);
        info.setAuditPass(2);
        {
            // A checking audit has to work on a body open for read only; a fixing one gets write
            // access.
            TyDbObjectPointer<Body> pBody(view.bodyId, c.fix ? TyDb::kForWrite : TyDb::kForRead);
            EXPECT_EQ(pBody->audit(&info), c.expected);
        }
        EXPECT_EQ(info.numErrors(), c.errors);
        EXPECT_EQ(info.numFixes(), c.fixes);
        TyDbObjectPointer<TyDbAssocAction> pAction(view.actionId, TyDb::kForRead);
        EXPECT_EQ(pAction->status(), c.actionStatus);
    }
}

TEST_F(BodyAudit, FirstPassLeavesTheLinksUnchecked)
{
    const TestView view = makeView(TyDbViewRep::kBaseView);
    eraseObject(view.viewId);
    TyDbAuditInfo info(false);
    // The same erased view gives one error in pass 2 of the test above; in pass 1 it must give
    // none.
    info.setAuditPass(1);
    TyDbObjectPointer<Body> pBody(view.bodyId, TyDb::kForRead);
    EXPECT_EQ(pBody->audit(&info), Tyrn::eOk);
    EXPECT_EQ(info.numErrors(), 0);
}

}
