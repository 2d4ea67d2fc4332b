// Finding views, actions, parents and children on a base -> projected -> section -> detail chain.
#include "ActionSupport.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "action/TyDbAssocViewRepActionParam.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "md/TyDbSectionViewStyle.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

namespace {

using Util = TyDbAssocViewRepActionBodyUtil;

// Fixture that builds a four-view chain, with each view made on the one before it, so the parent
// of the detail is the section, then the projected view, then the base. Tests compare what Util
// answers with the ids kept in the four TestView members. The section and the detail also carry a
// cut definition, and the section carries a style.
class Navigation : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        // The order matters: each later call takes the address of the view made before it, so that
        // view must already hold its ids. The base gets no parent, which makes it the end of every
        // walk up the chain.
        mBase = makeView(TyDbViewRep::kBaseView);
        mProjected = makeView(TyDbViewRep::kProjectedView, &mBase);
        mSection = makeView(TyDbViewRep::kSectionView, &mProjected);
        mDetail = makeView(TyDbViewRep::kDetailView, &mSection);
        addCutDefinition(mSection, new TyDbViewRepSectionDefinition);
        addCutDefinition(mDetail, new TyDbViewRepDetailDefinition);
        // The style goes into the drawing before the section view is opened, because the view
        // stores its id. Only the section gets a style here, so a search that returns this id can
        // only have read it from that view.
        mSectionStyleId = addToDictionary(u"sectionStyle", new TyDbSectionViewStyle);
        TyDbObjectPointer<TyDbViewRep> pSection(mSection.viewId, TyDb::kForWrite);
        ASSERT_EQ(TyDbImpViewRep::of(pSection)->setViewStyleId(mSectionStyleId), Tyrn::eOk);
    }

    // Puts a cut definition in the drawing and records its id on the view. The caller hands over a
    // new object and doesn't delete it. A failing ASSERT leaves this helper only, so SetUp carries
    // on after it.
    void addCutDefinition(const TestView& view, TyDbObject* pDefinition)
    {
        TyDbObjectId definitionId;
        ASSERT_EQ(db()->addTyDbObject(definitionId, pDefinition), Tyrn::eOk);
        // Adding the object leaves it open, so it is closed before its id is given to the view.
        pDefinition->close();
        TyDbObjectPointer<TyDbViewRep> pView(view.viewId, TyDb::kForWrite);
        TyDbImpViewRepTestPeer::addCutDefinitionId(*TyDbImpViewRep::of(pView), definitionId);
    }

    // Filled once in SetUp and only read afterwards. The case tables hold pointers to these
    // members, which works because the fixture outlives the body of each test.
    TestView mBase;
    TestView mProjected;
    TestView mSection;
    TestView mDetail;
    TyDbObjectId mSectionStyleId;
};

TEST_F(Navigation, ParentIsTheViewWhoseActionTheViewReads)
{
    // Having no parent is not an error: the answer is a null id, which is the same answer a null
    // view id gets.
    EXPECT_TRUE(Util::parentViewRepId(mBase.viewId).isNull());
    EXPECT_EQ(Util::parentViewRepId(mProjected.viewId), mBase.viewId);
    EXPECT_EQ(Util::parentViewRepId(mSection.viewId), mProjected.viewId);
    EXPECT_EQ(Util::parentViewRepId(mDetail.viewId), mSection.viewId);
}

// A child filter returns true to keep a view. This one is false for a section view alone, so a
// section is left out and everything else passes.
bool rejectsSection(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    return pView->viewType() != TyDbViewRep::kSectionView;
}

// Same contract as the filter above, but it turns down detail views. In the chain the detail sits
// three levels under the base, which makes it fit to show that deeper levels are not asked about.
bool rejectsDetail(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    return pView->viewType() != TyDbViewRep::kDetailView;
}

// With a filter on the projected view, its only immediate child, the section, is turned down and
// the detail below it goes too, leaving an empty list. From the base, the immediate child is the
// projected view, which passes the detail filter, so all three descendants are listed, the detail
// included.
TEST_F(Navigation, ChildrenAreListedImmediateOrAllAndTheFilterJudgesImmediateChildrenOnly)
{
    struct Case {
        const char* what;
        const TestView* pParent;
        bool immediateOnly;
        // A null filter keeps every child.
        Util::ChildViewFilter filter;
        std::vector<const TestView*> expected;
    };
    const Case cases[] = {
        {"immediate children of the base", &mBase, true, nullptr, {&mProjected}},
        {"all descendants of the base", &mBase, false, nullptr, {&mProjected, &mSection, &mDetail}},
        {"a rejected child hides its descendants", &mProjected, false, rejectsSection, {}},
        {"deeper levels are not filtered", &mBase, false, rejectsDetail, {&mProjected, &mSection, &mDetail}},
        {"a view without children", &mDetail, false, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list starts with two null ids, so the comparison below fails unless the call empties
        // it first. The case of a view without children still answers eOk and must leave nothing
        // behind.
        TyDbObjectIdArray childIds{TyDbObjectId(), TyDbObjectId()};
        ASSERT_EQ(Util::childViewRepIdsByParentViewRepId(c.pParent->viewId, childIds, c.immediateOnly, c.filter),
                  Tyrn::eOk);
        TyDbObjectIdArray expected;
        for (const TestView* pView : c.expected)
            expected.append(pView->viewId);
        EXPECT_EQ(childIds, expected);
    }
}

// Unlike the search by view id, the search by action id adds to what the caller already has. The
// list starts with the base action, and the section and detail actions come after it. A caller
// that wants only the children must pass an empty list.
TEST_F(Navigation, ChildActionsAreAppendedWithoutEmptyingTheList)
{
    TyDbObjectIdArray actionIds{mBase.actionId};
    ASSERT_EQ(Util::childViewRepActionIdsByParentActionId(mProjected.actionId, actionIds, false), Tyrn::eOk);
    EXPECT_EQ(actionIds, (TyDbObjectIdArray{mBase.actionId, mSection.actionId, mDetail.actionId}));
}

// The walk begins with the view asked about, not with its parent. The section therefore answers
// true although only the projected view and the base lie above it, and the detail answers true for
// a section because its parent is one.
TEST_F(Navigation, SectionAndCutAncestorsAreFoundAtAnyDepth)
{
    struct Case {
        const TestView* pView;
        bool containsSection;
        bool containsCut;
    };
    const Case cases[] = {
        {&mBase, false, false},
        {&mProjected, false, false},
        {&mSection, true, true},
        {&mDetail, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pView - &mBase);
        EXPECT_EQ(Util::containSectionViewInParentViewReps(c.pView->viewId), c.containsSection);
        EXPECT_EQ(Util::containCutViewInParentViewReps(c.pView->viewId), c.containsCut);
    }
    // A null id ends the walk before it starts and gives false, not a failure.
    EXPECT_FALSE(Util::containCutViewInParentViewReps(TyDbObjectId()));
}

// The search climbs until it meets a section view and returns both the style and the view it came
// from. From the detail that is one step up.
TEST_F(Navigation, ClosestSectionStyleComesFromTheNearestSectionAncestor)
{
    TyDbObjectId styleId;
    TyDbObjectId sectionViewId;
    ASSERT_EQ(Util::getClosestSectionStyleFromParentViewReps(mDetail.viewId, styleId, sectionViewId), Tyrn::eOk);
    EXPECT_EQ(styleId, mSectionStyleId);
    EXPECT_EQ(sectionViewId, mSection.viewId);

    // The output is loaded with a valid style first, so the null check afterwards proves that a
    // failed search clears it. Neither the projected view nor the base is a section, hence
    // eMissingCompanion.
    styleId = mSectionStyleId;
    EXPECT_EQ(Util::getClosestSectionStyleFromParentViewReps(mProjected.viewId, styleId, sectionViewId),
              Tyrn::eMissingCompanion);
    EXPECT_TRUE(styleId.isNull());
}

TEST_F(Navigation, ViewsAreFoundByTheViewportThatShowsThem)
{
    // Each view has two viewports, its own and the one for its image, and both must lead back to
    // the same view.
    for (const TestView* pView : {&mBase, &mProjected, &mSection, &mDetail}) {
        for (const TyDbObjectId& viewportId : {pView->viewportId, pView->imageViewportId}) {
            TyDbObjectId viewId;
            EXPECT_EQ(Util::viewRepIdByViewportId(viewportId, viewId), Tyrn::eOk);
            EXPECT_EQ(viewId, pView->viewId);
        }
        // The way back is not symmetric: from the view only its own viewport is returned, never
        // the image viewport.
        TyDbObjectId viewportId;
        EXPECT_EQ(Util::viewportIdFromViewRepId(pView->viewId, viewportId), Tyrn::eOk);
        EXPECT_EQ(viewportId, pView->viewportId);
    }
    TyDbObjectId lonelyViewportId;
    {
        // The inner scope closes paper space again before the search below runs.
        TyDbObjectPointer<TyDbBlockTableRecord> pPaperSpace(db()->paperSpaceId(), TyDb::kForWrite);
        auto* pViewport = new TyDbViewport;
        ASSERT_EQ(pPaperSpace->appendTyDbEntity(lonelyViewportId, pViewport), Tyrn::eOk);
        pViewport->close();
    }
    // A viewport that shows no view is a normal case: the status is eOk and the id is null.
    // Callers must therefore test the id as well as the status. Starting from the base view's id
    // shows that the old value is cleared.
    TyDbObjectId viewId = mBase.viewId;
    EXPECT_EQ(Util::viewRepIdByViewportId(lonelyViewportId, viewId), Tyrn::eOk);
    EXPECT_TRUE(viewId.isNull());
}

TEST_F(Navigation, ViewsOnTheLayoutAndInTheDrawing)
{
    // The expected order is the order in which SetUp made the views.
    const TyDbObjectIdArray all{mBase.viewId, mProjected.viewId, mSection.viewId, mDetail.viewId};
    TyDbObjectIdArray viewIds;
    ASSERT_EQ(Util::viewRepIdsOnLayout(db()->paperSpaceId(), viewIds), Tyrn::eOk);
    EXPECT_EQ(viewIds, all);
    // The list still holds the four ids from the layout search. Equality with four ids, not eight,
    // shows that this call replaces the contents.
    ASSERT_EQ(Util::viewRepIdsOnDatabase(db(), viewIds), Tyrn::eOk);
    EXPECT_EQ(viewIds, all);
    // A layout without views is reported as eMissingCompanion, unlike a parent without children,
    // which answers eOk. The list is emptied all the same.
    EXPECT_EQ(Util::viewRepIdsOnLayout(db()->modelSpaceId(), viewIds), Tyrn::eMissingCompanion);
    EXPECT_TRUE(viewIds.isEmpty());
}

// The detail view has a detail definition but no symbol, so both reading and writing symbol
// properties answer eNotApplicable. That status means the view was found and had nothing to act
// on, whereas eInvalidInput means that no body was reached.
TEST_F(Navigation, ViewsWithoutADetailSymbolAnswerSoForEveryDetailSymbolOperation)
{
    TyDbDetailViewStyle::ModelEdge modelEdge = TyDbDetailViewStyle::kSmooth;
    EXPECT_EQ(Util::getDetailSymbolModelEdgeType(mDetail.viewId, modelEdge), Tyrn::eNotApplicable);
    EXPECT_EQ(Util::setDetailSymbolModelEdgeType(mDetail.viewId, TyDbDetailViewStyle::kJagged), Tyrn::eNotApplicable);
    EXPECT_EQ(Util::setDetailSymbolBoundaryType(mDetail.viewId, TyDbViewProp::kRectangular), Tyrn::eNotApplicable);
    EXPECT_EQ(Util::setDetailSymbolViewScale(mDetail.viewId, 2.0), Tyrn::eNotApplicable);
    // A drawing object that is no view opens no body.
    EXPECT_EQ(Util::setDetailSymbolViewScale(mDetail.borderId, 2.0), Tyrn::eInvalidInput);
}

TEST_F(Navigation, BodyIsFoundFromTheViewAndFromItsBorder)
{
    EXPECT_EQ(Util::viewRepActionBodyId(mSection.viewId), mSection.bodyId);
    EXPECT_EQ(Util::viewActionBodyByViewBorder(mSection.borderId), mSection.bodyId);
    // Starts with the base body to show that bodies are appended here, as actions are in the child
    // search.
    TyDbObjectIdArray bodyIds{mBase.bodyId};
    {
        // This search takes an open object instead of an id, so the border stays open for read
        // during the call and is closed at the end of the scope.
        TyDbObjectPointer<TyDbEntity> pBorder(mSection.borderId, TyDb::kForRead);
        ASSERT_EQ(Util::viewActionBodiesByObject(pBorder.object(), bodyIds), Tyrn::eOk);
    }
    EXPECT_EQ(bodyIds, (TyDbObjectIdArray{mBase.bodyId, mSection.bodyId}));
    TyDbObjectId viewportId;
    ASSERT_EQ(Util::viewportIdFromViewRepId(mSection.viewId, viewportId), Tyrn::eOk);
}

// The section's parent is the projected view, so the parent viewport and border must be that
// view's and not those of the base at the top of the chain.
TEST_F(Navigation, BodyReachesItsBorderViewportAndParentThroughItsParameters)
{
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(mSection.bodyId, TyDb::kForRead);
    EXPECT_EQ(pBody->currentViewBorder(), mSection.borderId);
    EXPECT_EQ(pBody->currentViewport(), mSection.viewportId);
    EXPECT_EQ(pBody->parentViewport(), mProjected.viewportId);
    EXPECT_EQ(pBody->parentViewBorder(), mProjected.borderId);
    pBody.close();
    // Without a parent, both parent lookups give null ids.
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBase(mBase.bodyId, TyDb::kForRead);
    EXPECT_TRUE(pBase->parentViewport().isNull());
    EXPECT_TRUE(pBase->parentViewBorder().isNull());
}

TEST_F(Navigation, IdentifierDirtyReachesEveryViewDependingOnTheObject)
{
    {
        // The border is closed before the body is opened to look at its flags. Opening it for read
        // is enough, since the flag is set on the body and not on the border.
        TyDbObjectPointer<TyDbEntity> pBorder(mDetail.borderId, TyDb::kForRead);
        ASSERT_EQ(tyDezirOzoSetViewIdentifierDirty(pBorder.object()), Tyrn::eOk);
    }
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(mDetail.bodyId, TyDb::kForRead);
    // The whole flag word is compared, so any other dirty flag set along the way would fail the
    // test too.
    EXPECT_EQ(TyDbAssocViewRepActionBodyTestPeer::dirtyFlags(*pBody.object()),
              uint32_t(TyDbAssocViewRepActionBody::kViewIdentifierDirty));
    pBody.close();

    // An entity made apart from the views has none to mark, and the call still answers eOk.
    // Callers need not find out first whether a view depends on the object.
    const TyDbObjectId unrelated = addModelSpaceEntity();
    TyDbObjectPointer<TyDbEntity> pUnrelated(unrelated, TyDb::kForRead);
    EXPECT_EQ(tyDezirOzoSetViewIdentifierDirty(pUnrelated.object()), Tyrn::eOk);
}

TEST_F(Navigation, ChainOfActionsSurvivesASavedDrawing)
{
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const std::unique_ptr<TyDbDatabase> pReopened = reopen(asText);
        // Object ids belong to one open database, so an id from the original drawing can't be
        // compared with one from the reopened drawing. Handles are kept in the file, and the
        // lookup goes through them.
        const auto inReopened = [&](const TyDbObjectId& id) {
            TyDbObjectId found;
            EXPECT_EQ(pReopened->getTyDbObjectId(found, false, id.handle()), Tyrn::eOk);
            return found;
        };
        TyDbObjectIdArray viewIds;
        ASSERT_EQ(Util::viewRepIdsOnLayout(pReopened->paperSpaceId(), viewIds), Tyrn::eOk);
        // The list must keep its order as well as its members through the saved file, in both
        // formats.
        EXPECT_EQ(viewIds, (TyDbObjectIdArray{inReopened(mBase.viewId), inReopened(mProjected.viewId),
                                              inReopened(mSection.viewId), inReopened(mDetail.viewId)}));
        TyDbObjectIdArray childIds;
        ASSERT_EQ(Util::childViewRepIdsByParentViewRepId(inReopened(mBase.viewId), childIds, false), Tyrn::eOk);
        EXPECT_EQ(childIds, (TyDbObjectIdArray{inReopened(mProjected.viewId), inReopened(mSection.viewId),
                                               inReopened(mDetail.viewId)}));
        EXPECT_EQ(Util::viewActionBodyByViewBorder(inReopened(mSection.borderId)), inReopened(mSection.bodyId));
        TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(inReopened(mSection.bodyId), TyDb::kForRead);
        ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pBody->viewRepId(), inReopened(mSection.viewId));
        EXPECT_EQ(pBody->currentViewBorder(), inReopened(mSection.borderId));
        // The link to the parent is a parameter of the body, so it must come back under its name
        // and with its own class, not as a plain object parameter.
        const TyDbObjectId parentParamId = pBody->paramAtName(TyDbAssocViewRepActionBody::kViewRepParamName);
        EXPECT_EQ(parentParamId.objectClass(), TyDbAssocViewRepActionParam::desc());
    }
}

TEST_F(Navigation, NullIdsAnswerTheirStatus)
{
    const TyDbObjectId none;
    TyDbObjectId out;
    TyDbObjectIdArray ids;
    TyString text;
    bool flag = false;
    TyDbViewProp::LabelPositionType position = TyDbViewProp::kAboveView;
    TyDbDetailViewStyle::ModelEdge modelEdge = TyDbDetailViewStyle::kSmooth;
    struct Case {
        const char* what;
        Tyrn::ErrorStatus actual;
        Tyrn::ErrorStatus expected;
    };
    // Every call runs while this table is filled, from top to bottom, and the loop below only
    // compares the stored statuses. The output variables are shared between calls, so their values
    // afterwards mean nothing. The status for a null id differs between functions, and the last
    // entry shows that a null body is accepted with eOk.
    const Case cases[] = {
        {"viewRepIdByViewportId", Util::viewRepIdByViewportId(none, out), Tyrn::eMissingCompanion},
        {"childViewRepIdsByParentViewRepId", Util::childViewRepIdsByParentViewRepId(none, ids, false),
         Tyrn::eMissingCompanion},
        {"childViewRepActionIdsByParentActionId", Util::childViewRepActionIdsByParentActionId(none, ids, false),
         Tyrn::eMissingCompanion},
        {"getClosestSectionStyleFromParentViewReps", Util::getClosestSectionStyleFromParentViewReps(none, out, out),
         Tyrn::eMissingCompanion},
        {"viewRepIdByViewSymbolId", Util::viewRepIdByViewSymbolId(none, out), Tyrn::eNullBlockName},
        {"viewActionBodiesByObject", Util::viewActionBodiesByObject(nullptr, ids), Tyrn::eInvalidInput},
        {"viewRepIdsOnDatabase", Util::viewRepIdsOnDatabase(nullptr, ids), Tyrn::eInvalidInput},
        {"setViewLabelToViewRep", Util::setViewLabelToViewRep(none, none), Tyrn::eNullBlockName},
        {"setShowViewLabel", Util::setShowViewLabel(none, true), Tyrn::eNullBlockName},
        {"getShowHatch", Util::getShowHatch(none, flag), Tyrn::eNullBlockName},
        {"setShowHatch", Util::setShowHatch(none, true, false), Tyrn::eNullBlockName},
        {"getViewIdentifier", Util::getViewIdentifier(none, text), Tyrn::eInvalidInput},
        {"setViewIdentifier", Util::setViewIdentifier(none, u"A"), Tyrn::eInvalidInput},
        {"validateViewIdentifier", Util::validateViewIdentifier(flag, none, u"A"), Tyrn::eInvalidInput},
        {"setStatusToAssocDependency", Util::setStatusToAssocDependency(nullptr, kIsUpToDateAssocStatus),
         Tyrn::eNullObjectPointer},
        {"viewportIdFromViewRepId", Util::viewportIdFromViewRepId(none, out), Tyrn::eNullObjectId},
        {"getViewLabelPosition", Util::getViewLabelPosition(none, position), Tyrn::eNullBlockName},
        {"setViewLabelPosition", Util::setViewLabelPosition(none, TyDbViewProp::kBelowView), Tyrn::eNullBlockName},
        {"getDetailSymbolModelEdgeType", Util::getDetailSymbolModelEdgeType(none, modelEdge), Tyrn::eInvalidInput},
        {"setDetailSymbolModelEdgeType", Util::setDetailSymbolModelEdgeType(none, TyDbDetailViewStyle::kJagged),
         Tyrn::eInvalidInput},
        {"setDetailSymbolBoundaryType", Util::setDetailSymbolBoundaryType(none, TyDbViewProp::kRectangular),
         Tyrn::eInvalidInput},
        {"setDetailSymbolViewScale", Util::setDetailSymbolViewScale(none, 2.0), Tyrn::eInvalidInput},
        {"setDirtyFlagToAssocActionBody", Util::setDirtyFlagToAssocActionBody(nullptr, TyDbAssocViewRepActionBody::kViewIdentifierDirty),
         Tyrn::eOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.actual, c.expected);
    }
    // These functions return an id or a bool and have no status, so null or false is their only
    // sign of a null input.
    EXPECT_TRUE(Util::parentViewRepId(none).isNull());
    EXPECT_TRUE(Util::viewRepActionBodyId(none).isNull());
    EXPECT_TRUE(Util::viewActionBodyByViewBorder(none).isNull());
    EXPECT_TRUE(Util::getViewLabel(none).isNull());
    EXPECT_TRUE(Util::getViewStyle(none).isNull());
    EXPECT_FALSE(Util::containSectionViewInParentViewReps(none));
    EXPECT_FALSE(Util::isHatchOptionEnable(none));
}

}
