// The view action's symbols on the plate's graph with the section line A-A and the detail
// boundary B drawn on the base view as the user-interface side makes them: the cut views find
// their defining symbol and survive evaluation, the navigation utility reads and changes the
// symbols by view, a sketch whose definition was erased goes, the sketch's definition is pushed
// into the symbol, drags of either border set the detail boundary's drag kind and frame, outside
// drags it takes the views' scales, and symbol changes are reported only with an events
// interface installed.
#include "ActionGraphTest.h"
#include "TyHvSymbolBuilder.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "action/TyDbAssocViewSymbolActionParam.h"
#include "assoc/TyDbAssocManager.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbPolyline.h"
#include "db/TyDbUndoController.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"

#include <memory>
#include <vector>

namespace {

using Util = TyDbAssocViewRepActionBodyUtil;

// Adds the two symbols to the graph of the evaluation fixture. Both are drawn on the base view,
// but each defines another view: the section line the section view, the detail boundary the detail
// view. Most tests depend on that split, since a change to a symbol may concern the view it is
// drawn on or the view it defines.
class ActionSymbols : public ActionEvaluation {
protected:
    void SetUp() override
    {
        // The base fixture makes the views whose ids the symbol builder needs, so it has to run
        // first.
        ActionEvaluation::SetUp();
        ASSERT_EQ(TyHvSymbolBuilder::addPlateSymbols(mGraph[kBase].viewId, mGraph[kSection].viewId,
                                                     mGraph[kDetail].viewId, mSymbols),
                  Tyrn::eOk);
    }

    void evaluateAll()
    {
        for (GraphView view : kGraphViews) {
            // Views whose action is already erased are passed over, so this can also run after
            // something has been removed. The marked ones are then evaluated in a single pass over
            // the network.
            if (!mGraph[view].actionId.isErased())
                markChanged(view);
        }
        ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get()), Tyrn::eOk);
    }

    TyRxSymbolSketch* sketchOf(const TyDbObjectId& symbolId)
    {
        // The sketch belongs to the base view's manager and the view is closed again on return.
        // Tests therefore use the pointer at once, to compare it with null or to read an id, and
        // do not keep it across an evaluation. A symbol without a sketch gives null.
        TyDbObjectPointer<TyDbViewRep> pBase(mGraph[kBase].viewId, TyDb::kForRead);
        return pBase->getSketchManager()->getSymbolSketchFromSymbol(symbolId);
    }

    TyGePoint3dArray sectionPoints()
    {
        TyDbObjectPointer<TyDbSectionSymbol> pSymbol(mSymbols.section.symbolId, TyDb::kForRead);
        TyGePoint3dArray points;
        pSymbol->getSectionPoints(points);
        return points;
    }

    // Runs a step of the view's body, opened for write.
    template <class Step>
    void runOnBody(GraphView view, Step step)
    {
        // The body stays open for write while the step runs and closes when this returns, so
        // results are checked after the call. A failed assertion here leaves only this function;
        // the test itself goes on without its step having run.
        TyDbObjectPointer<Body> pBody(mGraph[view].bodyId, TyDb::kForWrite);
        ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
        step(*pBody);
    }

    // For each of the two symbols this keeps the ids of the symbol, of the entity that defines its
    // sketch, and of the parameter on the base view's action.
    TyHvSymbolBuilder::PlateSymbols mSymbols;
};

// Erases one symbol, or none, before evaluating the whole graph, and expects exactly the view
// defined by that symbol to go with it.
TEST_F(ActionSymbols, ThePlatesSectionAndDetailViewsSurviveEvaluationAndGoWithTheirSymbol)
{
    struct Case {
        const char* what;
        GraphView erasedWith;   // the view whose symbol is erased; kBase for none
    };
    const Case cases[] = {{"both symbols kept", kBase}, {"section line erased", kSection},
                          {"detail boundary erased", kDetail}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An erased view cannot serve the next case, so each case gets a new drawing. The first
        // pass discards the one the framework has just made, and the last one is left for the
        // framework to tear down.
        TearDown();
        SetUp();
        const TyDbObjectId erasedSymbolId = c.erasedWith == kSection ? mSymbols.section.symbolId
            : c.erasedWith == kDetail                                  ? mSymbols.detail.symbolId
                                                                       : TyDbObjectId();
        if (!erasedSymbolId.isNull())
            eraseObject(erasedSymbolId);
        evaluateAll();
        // `kBase` marks the case where nothing is erased, so the second half of the condition is
        // needed: without it that case would expect the base view itself to be gone. With
        // `kSection` the comparison is true for the section view and false for the other views.
        for (GraphView view : kGraphViews)
            EXPECT_EQ(mGraph[view].viewId.isErased(), view == c.erasedWith && view != kBase) << int(view);
        // The parent keeps the sketch of the symbol that stays, and only that one.
        const int expected = erasedSymbolId.isNull() ? 2 : 1;
        TyDbObjectPointer<TyDbViewRep> pView(mGraph[kBase].viewId, TyDb::kForRead);
        EXPECT_EQ(pView->getSketchManager()->getSketchObjects<TyRxSymbolSketch>().length(), expected);
        // `sketchOf` opens the base view itself, so this opening is given up first.
        pView.close();
        if (!erasedSymbolId.isNull()) {
            EXPECT_EQ(sketchOf(erasedSymbolId), nullptr);
        }
    }
}

TEST_F(ActionSymbols, ViewsFindTheirDefiningSymbolAndTheParentListsTheSymbolsDrawnOnIt)
{
    const TyDbObjectId section = mSymbols.section.symbolId;
    const TyDbObjectId detail = mSymbols.detail.symbolId;
    struct Case {
        GraphView view;
        TyDbObjectId symbol;
    };
    // The base and top views are not cut from another view, so they have no defining symbol and
    // the lookup gives a null id for them.
    for (const Case& c : {Case{kBase, TyDbObjectId()}, Case{kTop, TyDbObjectId()}, Case{kSection, section},
                          Case{kDetail, detail}}) {
        EXPECT_EQ(Util::getViewSymbol(mGraph[c.view].viewId), c.symbol) << int(c.view);
    }
    TyDbObjectIdArray all;
    TyDbObjectIdArray sectionsOnly;
    {
        TyDbObjectPointer<Body> pBase(mGraph[kBase].bodyId, TyDb::kForRead);
        // The flag decides whether detail boundaries are listed beside section lines: true gives
        // both symbols, section line first, and false gives the section line alone.
        pBase->viewSymbols(all, true);
        pBase->viewSymbols(sectionsOnly, false);
    }
    EXPECT_EQ(all, (TyDbObjectIdArray{section, detail}));
    EXPECT_EQ(sectionsOnly, (TyDbObjectIdArray{section}));
    TyDbObjectId madeView;
    // The lookup the other way, from a symbol to the view it defines. A null symbol id is reported
    // as an error and not as a view without a symbol.
    EXPECT_EQ(Util::viewRepIdByViewSymbolId(detail, madeView), Tyrn::eOk);
    EXPECT_EQ(madeView, mGraph[kDetail].viewId);
    EXPECT_EQ(Util::viewRepIdByViewSymbolId(TyDbObjectId(), madeView), Tyrn::eNullBlockName);
}

TEST_F(ActionSymbols, TheIdentifierAndTheDetailBoundaryAreReadAndChangedByView)
{
    TyString identifier;
    EXPECT_EQ(Util::getViewIdentifier(mGraph[kSection].viewId, identifier), Tyrn::eOk);
    EXPECT_EQ(identifier, TyString(u"A"));
    EXPECT_EQ(Util::setViewIdentifier(mGraph[kDetail].viewId, u"C"), Tyrn::eOk);
    EXPECT_EQ(Util::getViewIdentifier(mGraph[kDetail].viewId, identifier), Tyrn::eOk);
    EXPECT_EQ(identifier, TyString(u"C"));

    struct Case {
        const char* what;
        TyDbObjectId viewId;
        Tyrn::ErrorStatus expected;
    };
    // Detail operations need a view whose defining symbol is a detail boundary.
    const Case cases[] = {{"null view", TyDbObjectId(), Tyrn::eInvalidInput},
                          {"base view: no symbol", mGraph[kBase].viewId, Tyrn::eNotApplicable},
                          {"section view: a section line", mGraph[kSection].viewId, Tyrn::eNotApplicable},
                          {"detail view", mGraph[kDetail].viewId, Tyrn::eOk}};
    // The same four detail operations run on every row. Only the last row may change anything, so
    // the values read from the boundary after the loop come from that row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbDetailViewStyle::ModelEdge edge = TyDbDetailViewStyle::kSmooth;
        EXPECT_EQ(Util::setDetailSymbolViewScale(c.viewId, 3.0), c.expected);
        EXPECT_EQ(Util::setDetailSymbolModelEdgeType(c.viewId, TyDbDetailViewStyle::kJagged), c.expected);
        EXPECT_EQ(Util::getDetailSymbolModelEdgeType(c.viewId, edge), c.expected);
        EXPECT_EQ(Util::setDetailSymbolBoundaryType(c.viewId, TyDbViewProp::kRectangular), c.expected);
        // Reading an identifier needs some defining symbol, not a detail boundary in particular.
        // The section view therefore succeeds here although it refuses the four calls above, while
        // the null view and the base view fail.
        EXPECT_EQ(Util::getViewIdentifier(c.viewId, identifier) == Tyrn::eOk, c.expected != Tyrn::eInvalidInput
                                                                                   && c.viewId != mGraph[kBase].viewId);
    }
    TyDbObjectPointer<TyDbDetailSymbol> pDetail(mSymbols.detail.symbolId, TyDb::kForRead);
    EXPECT_EQ(pDetail->detailViewScale(), 3.0);
    EXPECT_EQ(pDetail->modelEdgeType(), TyDbDetailViewStyle::kJagged);
    EXPECT_EQ(pDetail->boundaryType(), TyDbDetailSymbol::kRectangular);
    // Closed so that the utility can open the boundary for write in the next call; it is opened
    // again afterwards to see the new type.
    pDetail.close();
    // Any value but the rectangle makes the boundary a circle again.
    EXPECT_EQ(Util::setDetailSymbolBoundaryType(mGraph[kDetail].viewId, TyDbViewProp::DetailBoundaryType(7)),
              Tyrn::eOk);
    pDetail.open(mSymbols.detail.symbolId, TyDb::kForRead);
    EXPECT_EQ(pDetail->boundaryType(), TyDbDetailSymbol::kCircular);
}

// Looking up a symbol or an identifier must work without a fresh opening of the view's body, since
// the body is already held for write at that moment.
TEST_F(ActionSymbols, TheSymbolAndIdentifierAreReadWhileTheViewsBodyIsOpenForWrite)
{
    // As when the body updates the view's label and the label's field asks for the identifiers.
    runOnBody(kSection, [&](Body&) {
        TyString identifier;
        EXPECT_EQ(Util::getViewIdentifier(mGraph[kSection].viewId, identifier), Tyrn::eOk);
        EXPECT_EQ(identifier, TyString(u"A"));
        EXPECT_EQ(Util::getViewSymbol(mGraph[kSection].viewId), mSymbols.section.symbolId);
    });
}

TEST_F(ActionSymbols, ADirtyFlagOfASymbolGoesToTheViewItDefines)
{
    // Starting from zero makes sure that a bit found afterwards was set by this call.
    setDirtyFlags(kDetail, 0);
    {
        // The flag is asked for through a symbol opened only for read. It must arrive at the
        // detail view's body, not at the body of the base view on which the symbol is drawn.
        TyDbObjectPointer<TyDbDetailSymbol> pDetail(mSymbols.detail.symbolId, TyDb::kForRead);
        EXPECT_EQ(Util::setDirtyFlagToAssocActionBody(pDetail.object(), Body::kViewIdentifierDirty), Tyrn::eOk);
    }
    EXPECT_EQ(dirtyFlagsOf(kDetail) & Body::kViewIdentifierDirty, uint32_t(Body::kViewIdentifierDirty));
    EXPECT_EQ(dirtyFlagsOf(kBase) & Body::kViewIdentifierDirty, 0u);
}

TEST_F(ActionSymbols, AnErasedDefinitionRemovesItsSketchWhoseCleanUpTakesTheSymbolAndUndoBringsBothBack)
{
    {
        // Erasing the definition and updating the symbols form one group, so the single undo below
        // takes both back together.
        TyDbUndoGroup group(mpDatabase.get());
        eraseObject(mSymbols.section.definitionId);
        runOnBody(kBase, [](Body& body) { Peer::updateViewSymbols(body, kNotDraggingAssocDraggingState); });
    }
    EXPECT_EQ(sketchOf(mSymbols.section.symbolId), nullptr);
    EXPECT_NE(sketchOf(mSymbols.detail.symbolId), nullptr);
    // The sketch is deleted as the manager deletes it, whose clean-up erases the symbol.
    EXPECT_TRUE(mSymbols.section.symbolId.isErased());
    EXPECT_FALSE(mSymbols.detail.symbolId.isErased());
    // The section view still exists at this point, as only the symbol step was run and not an
    // evaluation, but it no longer has a defining symbol.
    EXPECT_TRUE(Util::getViewSymbol(mGraph[kSection].viewId).isNull());

    ASSERT_EQ(mpDatabase->undoController()->undo(), Tyrn::eOk);
    // Asserted and not just expected, because the next line reads through the pointer.
    ASSERT_NE(sketchOf(mSymbols.section.symbolId), nullptr);
    EXPECT_EQ(sketchOf(mSymbols.section.symbolId)->definitionEntityId(), mSymbols.section.definitionId);
    EXPECT_FALSE(mSymbols.section.symbolId.isErased());
    EXPECT_FALSE(mSymbols.section.definitionId.isErased());
    EXPECT_EQ(Util::getViewSymbol(mGraph[kSection].viewId), mSymbols.section.symbolId);
}

// Compares the two ways to remove a symbol from a body. `removeViewSymbol` takes the sketch and
// leaves the parameter, while `removeViewSymbolParam` takes both. On a view that does not hold the
// symbol, either call returns success and changes nothing.
TEST_F(ActionSymbols, RemovingASymbolTakesItsSketchAndRemovingItsParameterTakesBoth)
{
    Tyrn::ErrorStatus status = Tyrn::eOk;
    // `runOnBody` returns nothing, so the status comes out through the captured variable. The null
    // id must overwrite the initial `eOk` with an error.
    runOnBody(kBase, [&](Body& body) { status = body.removeViewSymbol(TyDbObjectId()); });
    EXPECT_EQ(status, Tyrn::eNullObjectId);
    // A view without a sketch of the symbol keeps its sketches; one of another view's is not there.
    runOnBody(kTop, [&](Body& body) { status = body.removeViewSymbol(mSymbols.section.symbolId); });
    EXPECT_EQ(status, Tyrn::eOk);
    EXPECT_NE(sketchOf(mSymbols.section.symbolId), nullptr);
    runOnBody(kTop, [&](Body& body) { status = body.removeViewSymbolParam(mSymbols.section.symbolId); });
    EXPECT_EQ(status, Tyrn::eOk);
    EXPECT_FALSE(mSymbols.section.paramId.isErased());

    // Now on the view that holds the symbol. The detail boundary's sketch and parameter are
    // checked as well, to show that the removal goes by the symbol id and does not clear the whole
    // list.
    runOnBody(kBase, [&](Body& body) { status = body.removeViewSymbolParam(mSymbols.section.symbolId); });
    EXPECT_EQ(status, Tyrn::eOk);
    EXPECT_TRUE(mSymbols.section.paramId.isErased());
    EXPECT_EQ(sketchOf(mSymbols.section.symbolId), nullptr);
    EXPECT_FALSE(mSymbols.detail.paramId.isErased());
    EXPECT_NE(sketchOf(mSymbols.detail.symbolId), nullptr);

    runOnBody(kBase, [&](Body& body) { status = body.removeViewSymbol(mSymbols.detail.symbolId); });
    EXPECT_EQ(status, Tyrn::eOk);
    EXPECT_EQ(sketchOf(mSymbols.detail.symbolId), nullptr);
    EXPECT_FALSE(mSymbols.detail.paramId.isErased()) << "the parameter is its caller's to remove";
}

TEST_F(ActionSymbols, ASymbolRestyledOnTheParentHandsItsStyleToTheViewItDefines)
{
    TyDbObjectId restyleId;
    {
        auto* pStyle = new TyDbSectionViewStyle;
        ASSERT_EQ(mpDatabase->addTyDbObject(restyleId, pStyle), Tyrn::eOk);
        pStyle->close();
    }
    {
        TyDbObjectPointer<TyDbSectionSymbol> pSection(mSymbols.section.symbolId, TyDb::kForWrite);
        // Only the symbol is changed, and no view is marked by hand before the evaluation. The
        // change has to reach the section view through the symbol's own dependencies.
        pSection->setSymbolStyleId(restyleId);
    }
    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get()), Tyrn::eOk);
    EXPECT_EQ(Util::getViewStyle(mGraph[kSection].viewId), restyleId);
    // The detail view hangs on the other symbol, so it keeps the style of the sheet.
    EXPECT_EQ(Util::getViewStyle(mGraph[kDetail].viewId), mGraph.sheet().detailStyleId);
    EXPECT_FALSE(mGraph[kSection].viewId.isErased());
}

TEST_F(ActionSymbols, TheSketchsDefinitionIsPushedIntoTheSymbolInPaperSpace)
{
    // Taken before the definition is touched, so that the expected points can be given as offsets
    // from it and do not depend on where the builder put the line.
    const TyGePoint3dArray before = sectionPoints();
    {
        TyDbObjectPointer<TyDbPolyline> pDefinition(mSymbols.section.definitionId, TyDb::kForWrite);
        ASSERT_EQ(pDefinition.openStatus(), Tyrn::eOk);
        TyGePoint2d end;
        pDefinition->getPointAt(1, end);
        // The base view is drawn at 1:1, so a move in its sketch block is the same move on paper.
        pDefinition->setPointAt(1, TyGePoint2d(end.x + 5, end.y));
    }
    runOnBody(kBase, [](Body& body) { Peer::updateViewSymbols(body, kNotDraggingAssocDraggingState); });
    const TyGePoint3dArray after = sectionPoints();
    ASSERT_EQ(after.length(), 2);
    EXPECT_TRUE(after[0].isEqualTo(before[0]));
    // Only the second vertex was moved, so the first end stays and the second is 5 further along x
    // on paper.
    EXPECT_TRUE(after[1].isEqualTo(before[1] + TyGeVector3d(5, 0, 0)));
    // A drag sample of something else leaves the symbol alone.
    {
        TyDbObjectPointer<TyDbPolyline> pDefinition(mSymbols.section.definitionId, TyDb::kForWrite);
        TyGePoint2d end;
        pDefinition->getPointAt(1, end);
        pDefinition->setPointAt(1, TyGePoint2d(end.x + 5, end.y));
    }
    runOnBody(kBase, [](Body& body) { Peer::updateViewSymbols(body, kIntermediateSampleAssocDraggingState); });
    // The definition is now 10 beyond its first position, but the symbol stays at the 5 it got
    // from the update outside a drag.
    EXPECT_TRUE(sectionPoints()[1].isEqualTo(after[1]));
}

// The expected kind is 1 when only the base view's border is dragged, 2 when only the detail
// view's is, and 0 when both are. The model edge and the detail scale are brought up to date
// whenever the detail view's own border is among those dragged.
TEST_F(ActionSymbols, ADragOfEitherBorderSetsTheDetailBoundarysDragKindAndOnlyItsOwnReframesTheModelEdge)
{
    struct Case {
        const char* what;
        std::vector<GraphView> dragged;
        int dragKind;
        bool reframed;
    };
    const Case cases[] = {{"the parent's border", {kBase}, 1, false},
                          {"the detail view's border", {kDetail}, 2, true},
                          {"both borders", {kBase, kDetail}, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const TyGePoint3d farAway(-500, -500, 0);
        {
            TyDbObjectPointer<TyDbDetailSymbol> pDetail(mSymbols.detail.symbolId, TyDb::kForWrite);
            // Starting values that no case expects as a result, so that an untouched field can be
            // told from one that was set. For the parent's border alone, the origin must still be
            // (-500, -500) and the scale 7.0 at the end.
            pDetail->setDragKind(-1);
            pDetail->setModelEdgeOrigin(farAway);
            pDetail->setDetailViewScale(7.0);
        }
        // Copies stand in for the dragged borders, as the host's drag hands them out.
        TyHvRecordingEvaluationCallback callback(mTrace);
        callback.answerDraggingState(kIntermediateSampleAssocDraggingState);
        // The callback is given raw pointers to these copies, so the vector has to keep them alive
        // until the evaluation is over.
        std::vector<std::unique_ptr<TyDbObject>> copies;
        for (GraphView view : c.dragged) {
            TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[view].borderId, TyDb::kForRead);
            copies.emplace_back(pBorder->clone());
            ASSERT_NE(copies.back(), nullptr);
            callback.substitute(mGraph[view].borderId, copies.back().get());
        }
        // The detail view's action is evaluated in every case, also when only the base view's
        // border is dragged, because it is the one that updates the boundary defining its view.
        evaluate(kDetail, callback);
        TyDbObjectPointer<TyDbDetailSymbol> pDetail(mSymbols.detail.symbolId, TyDb::kForRead);
        EXPECT_EQ(pDetail->dragKind(), c.dragKind);
        EXPECT_EQ(!pDetail->modelEdgeOrigin().isEqualTo(farAway), c.reframed);
        EXPECT_EQ(pDetail->detailViewScale() != 7.0, c.reframed) << "the detail view's border gives its scale";
    }
}

TEST_F(ActionSymbols, OutsideDragsTheDetailBoundaryTakesBothViewsScalesAndTheModelEdgeFrame)
{
    {
        TyDbObjectPointer<TyDbDetailSymbol> pDetail(mSymbols.detail.symbolId, TyDb::kForWrite);
        // Both scales start out wrong, so each one has to be written by the update for the checks
        // to pass.
        pDetail->setDetailViewScale(7.0);
        pDetail->setOwningViewScale(7.0);
    }
    // The step runs on the detail view's body although the boundary is drawn on its parent: the
    // child view writes into the symbol that defines it.
    runOnBody(kDetail, [](Body& body) { Peer::updateParentDetailSymbol(body); });
    TyDbObjectPointer<TyDbDetailSymbol> pDetail(mSymbols.detail.symbolId, TyDb::kForRead);
    EXPECT_DOUBLE_EQ(pDetail->detailViewScale(), TyHvPlateSheet::facts(TyHvPlateSheet::kDetail).scale);
    EXPECT_DOUBLE_EQ(pDetail->owningViewScale(), TyHvPlateSheet::facts(TyHvPlateSheet::kBase).scale);
    // The boundary's centre, carried from the base view into the detail view, is the middle of the
    // detail view's model.
    const TyGePoint2d detailCenter = borderCenter(mGraph[kDetail].borderId);
    EXPECT_NEAR(pDetail->modelEdgeOrigin().x, detailCenter.x, 1e-6);
    EXPECT_NEAR(pDetail->modelEdgeOrigin().y, detailCenter.y, 1e-6);
}

TEST_F(ActionSymbols, ANewSymbolParameterIsNotChangedDirectlyOnceThenItsDependencyTells)
{
    // Both start as true, so a step that did not run would show up as a failure.
    bool first = true;
    bool second = true;
    runOnBody(kBase, [&](Body& body) {
        // The first question finds the parameter still marked as new, answers no and clears the
        // mark. From the second on, the answer comes from the status of the parameter's
        // dependency.
        first = Peer::isSymbolChangedDirectly(body, mSymbols.section.symbolId);
        second = Peer::isSymbolChangedDirectly(body, mSymbols.section.symbolId);
    });
    EXPECT_FALSE(first);
    EXPECT_FALSE(second) << "the symbol's dependency is up to date";
    TyDbObjectId dependencyId;
    {
        TyDbObjectPointer<TyDbAssocViewSymbolActionParam> pParam(mSymbols.section.paramId, TyDb::kForRead);
        ASSERT_EQ(pParam.openStatus(), Tyrn::eOk);
        EXPECT_FALSE(pParam->isNewlyCreated());
        dependencyId = pParam->dependencyId();
    }
    // The status is set by hand, as though the symbol had been edited, so the test covers the
    // answer alone and not how a change gets noticed.
    setDependencyStatus(dependencyId, kChangedDirectlyAssocStatus);
    bool changed = false;
    runOnBody(kBase, [&](Body& body) { changed = Peer::isSymbolChangedDirectly(body, mSymbols.section.symbolId); });
    EXPECT_TRUE(changed);
    runOnBody(kBase, [&](Body& body) { changed = Peer::isSymbolChangedDirectly(body, mSymbols.detail.symbolId); });
    EXPECT_FALSE(changed) << "the detail boundary's parameter is still new";
}

TEST_F(ActionSymbols, SymbolChangesAreReportedAndTheirMarksClearedOnlyWithAnEventsInterface)
{
    {
        // Flipping the direction leaves a mark on the section line that stays until someone has
        // been told of it.
        TyDbObjectPointer<TyDbSectionSymbol> pSection(mSymbols.section.symbolId, TyDb::kForWrite);
        ASSERT_TRUE(pSection->flipDirection());
    }
    {
        // Here the style is changed and not the symbol, yet the detail boundary that uses the
        // style must show a pending model edge. The assertion on the marks below confirms both
        // before anything is reported.
        TyDbObjectPointer<TyDbDetailViewStyle> pStyle(mGraph.sheet().detailStyleId, TyDb::kForWrite);
        ASSERT_EQ(pStyle->setModelEdge(TyDbDetailViewStyle::kJagged), Tyrn::eOk);
    }
    auto marks = [this] {
        TyDbObjectPointer<TyDbSectionSymbol> pSection(mSymbols.section.symbolId, TyDb::kForRead);
        TyDbObjectPointer<TyDbDetailSymbol> pDetail(mSymbols.detail.symbolId, TyDb::kForRead);
        return std::make_pair(pSection->isFlipPending(), pDetail->isModelEdgeChangePending());
    };
    ASSERT_EQ(marks(), std::make_pair(true, true));

    // With no interface installed the step must leave the marks alone, so that the changes can
    // still be reported later.
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    runOnBody(kBase, [](Body& body) { Peer::symbolsChangedImmediately(body); });
    EXPECT_EQ(marks(), std::make_pair(true, true)) << "nobody to tell: the marks stay";

    TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    // The recorder is told to accept the view record, so that this report counts as delivered and
    // the mark can be cleared.
    mEvents.answers.viewRepInfo = Tyrn::eOk;
    runOnBody(kBase, [](Body& body) { Peer::symbolsChangedImmediately(body); });
    EXPECT_EQ(marks(), std::make_pair(false, false));
    const auto flips = mEvents.callsOf("onViewSymbolsChanged");
    ASSERT_EQ(flips.size(), 1u);
    // The two changes take different routes. The flip is reported as a symbol event for the
    // section view, and the model edge as a new record for the detail view. Both name the view
    // that the symbol defines, not the base view.
    EXPECT_EQ(flips[0].ids.at(0), mGraph[kSection].viewId);
    const auto records = mEvents.callsOf("setViewRepInfo");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].ids.at(0), mGraph[kDetail].viewId);
    EXPECT_TRUE(mEvents.callsOf("onViewSymbolChanged").empty()) << "no definition changed";
}

TEST_F(ActionSymbols, AChangedDefinitionIsReportedForTheViewItIsDrawnOn)
{
    {
        TyDbObjectPointer<TyDbPolyline> pDefinition(mSymbols.section.definitionId, TyDb::kForWrite);
        TyGePoint2d end;
        pDefinition->getPointAt(1, end);
        // Moves the definition without running the symbol update, so the sketch and the symbol
        // differ when the report is made.
        pDefinition->setPointAt(1, TyGePoint2d(end.x + 5, end.y));
    }
    runOnBody(kBase, [](Body& body) { Peer::symbolsChangedImmediately(body); });
    const auto changes = mEvents.callsOf("onViewSymbolChanged");
    ASSERT_EQ(changes.size(), 1u);
    // Unlike a flip, a changed definition is reported for the view that holds the sketch, here the
    // base view, with the ids of the symbols concerned. The detail boundary is missing from the
    // list because its definition was not touched.
    EXPECT_EQ(changes[0].ids.at(0), mGraph[kBase].viewId);
    EXPECT_EQ(changes[0].idArrays.at(0), (TyArray<TyDbObjectId>{mSymbols.section.symbolId}));
}

}
