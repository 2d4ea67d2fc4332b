// Finding views, their actions, parents and children.
#include "action/TyDbAssocViewRepActionBodyUtil.h"

#include "TyHvActionLinks.h"
#include "action/TyDbAssocViewRepActionParam.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocNetwork.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSymbolTable.h"
#include "db/TyDbViewport.h"
#include "md/TyDbSectionViewStyle.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbViewSymbol.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <memory>

namespace {

// Parent links come from the drawing: a damaged one may loop, so a walk up the ancestors stops
// after this many steps.
constexpr int kMaxAncestors = 256;

// Judged by the class behind the id alone, so the style is not opened. An id without a class
// counts as no section style.
bool isSectionViewStyle(const TyDbObjectId& styleId)
{
    const TyRxClass* pClass = styleId.objectClass();
    return pClass && TyDbSectionViewStyle::desc() && pClass->isDerivedFrom(TyDbSectionViewStyle::desc());
}

// Whether the view (opened for read, with its implementation) answers the test.
template <class Test>
bool viewOrAncestorIs(TyDbObjectId viewRepId, Test test)
{
    // Step 0 tests the view itself, step 1 its parent, and so on: for a detail of a section of a
    // base view, three views are tested before the null parent ends the loop. With the limit, at
    // most 256 views are looked at.
    for (int step = 0; step < kMaxAncestors && !viewRepId.isNull(); ++step) {
        {
            TyDbObjectPointer<TyDbViewRep> pView(viewRepId, TyDb::kForRead);
            // A view that does not open ends the walk, and nothing above it is asked. False
            // therefore means that no match was reached, not that every ancestor was tested.
            if (pView.openStatus() != Tyrn::eOk || !TyDbImpViewRep::of(pView))
                return false;
            if (test(*TyDbImpViewRep::of(pView)))
                return true;
        }
        viewRepId = TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewRepId);
    }
    return false;
}

}

// Goes through the block table and gathers the views of every layout block that opens. The array
// is replaced, not added to; after a null database it is left as it was.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(TyDbDatabase* pDatabase,
                                                                        TyDbObjectIdArray& viewRepIds)
{
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    viewRepIds.removeAll();
    TyDbObjectPointer<TyDbBlockTable> pTable(pDatabase->blockTableId(), TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    TyDbSymbolTableIterator* pIteratorRaw = nullptr;
    if (const Tyrn::ErrorStatus es = pTable->newIterator(pIteratorRaw, true, true); es != Tyrn::eOk)
        return es;
    // The iterator is handed over as a raw pointer for the caller to delete; the owner taken here
    // frees it on every way out.
    const std::unique_ptr<TyDbSymbolTableIterator> pIterator(pIteratorRaw);
    Tyrn::ErrorStatus status = Tyrn::eOk;
    for (; !pIterator->done(); pIterator->step(true, true)) {
        TyDbObjectId recordId;
        pIterator->getRecordId(recordId);
        TyDbObjectPointer<TyDbBlockTableRecord> pRecord(recordId, TyDb::kForRead);
        status = pRecord.openStatus();
        // Ordinary block definitions are passed over; only the blocks of layouts are searched for
        // views.
        if (status != Tyrn::eOk || !pRecord->isLayout())
            continue;
        // Only the id is needed from here on, so the layout block is not kept open while its
        // network, actions and bodies are read.
        pRecord.close();
        // A fresh array for each layout, because the search clears the array it is given. With two
        // views on one layout and three on the next, passing the result array itself would leave
        // three instead of five.
        TyDbObjectIdArray onLayout;
        viewRepIdsOnLayout(recordId, onLayout);
        viewRepIds.append(onLayout);
    }
    return status;
}

// The views are not looked for among the layout's entities but through its associative network:
// each view action there has a body, and the body names its view.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(const TyDbObjectId& layoutBlockId,
                                                                      TyDbObjectIdArray& viewRepIds)
{
    viewRepIds.removeAll();
    // The first flag asks for an existing network only, so a query does not add one to the
    // drawing. A layout without a network gives eMissingCompanion and an empty array.
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(layoutBlockId, false, true, TyString());
    if (networkId.isNull())
        return Tyrn::eMissingCompanion;
    // The network and a body are used as they are open: an evaluation of the network holds them
    // open for write while its actions look for their parents.
    accessTyDbObjectForRead<TyDbAssocNetwork> pNetwork(networkId);
    if (pNetwork.openStatus() != Tyrn::eOk)
        return pNetwork.openStatus();
    for (const TyDbObjectId& actionId : pNetwork->getActions()) {
        const TyDbObjectId bodyId = tyhvBodyOfAction(actionId);
        // A network may hold actions of other kinds; the body is tested before it is opened as a
        // view action body. One that does not open is left out without changing the result status.
        if (!tyhvIsViewActionBody(bodyId))
            continue;
        accessTyDbObjectForRead<TyDbAssocViewRepActionBody> pBody(bodyId);
        if (pBody.openStatus() == Tyrn::eOk)
            viewRepIds.append(pBody->viewRepId());
    }
    return Tyrn::eOk;
}

// Goes from the viewport to the block that owns it and compares the viewport with those of each
// view there. Finding none is no error in itself: the result can be eOk with a null id, so callers
// must test the id too.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(const TyDbObjectId& viewportId,
                                                                         TyDbObjectId& viewRepId)
{
    if (viewportId.isNull())
        return Tyrn::eMissingCompanion;
    TyDbObjectId layoutBlockId;
    {
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
        if (pViewport.openStatus() != Tyrn::eOk)
            return pViewport.openStatus();
        layoutBlockId = pViewport->ownerId();
    }
    // From here on the id is either null or the match. The returns above leave the caller's value
    // untouched, so a caller that ignores the status has to start with a null id.
    viewRepId.setNull();
    TyDbObjectIdArray viewIds;
    viewRepIdsOnLayout(layoutBlockId, viewIds);
    Tyrn::ErrorStatus status = Tyrn::eOk;
    for (const TyDbObjectId& candidateId : viewIds) {
        // A view being generated or edited is open for write: it is read as it is.
        accessTyDbObjectForRead<TyDbViewRep> pView(candidateId);
        status = pView.openStatus();
        if (status != Tyrn::eOk)
            continue;
        const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
        // A view answers to either of its two viewports, the main one or the image one. The first
        // view that matches ends the search.
        if (pImp->viewportId() == viewportId || pImp->getImageViewportId() == viewportId) {
            viewRepId = candidateId;
            break;
        }
    }
    return status;
}

// Gives the main viewport only. Going from an image viewport to its view and back through here
// therefore need not return the viewport started from.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::viewportIdFromViewRepId(const TyDbObjectId& viewRepId,
                                                                           TyDbObjectId& viewportId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewRepId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    viewportId = TyDbImpViewRep::of(pView)->viewportId();
    return Tyrn::eOk;
}

// A view is owned by its action body, so the owner's id is the answer. The owner's class is not
// tested here; null means that the view did not open.
TyDbObjectId TyDbAssocViewRepActionBodyUtil::viewRepActionBodyId(const TyDbObjectId& viewRepId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewRepId, TyDb::kForRead);
    return pView.openStatus() == Tyrn::eOk ? pView->ownerId() : TyDbObjectId();
}

TyDbObjectId TyDbAssocViewRepActionBodyUtil::viewActionBodyByViewBorder(const TyDbObjectId& viewBorderId)
{
    if (viewBorderId.isNull())
        return TyDbObjectId();
    TyDbObjectIdArray dependencyIds;
    {
        TyDbObjectPointer<TyDbEntity> pBorder(viewBorderId, TyDb::kForRead);
        if (pBorder.openStatus() != Tyrn::eOk)
            return TyDbObjectId();
        if (TyDbAssocDependency::getDependenciesOnObject(pBorder.object(), true, true, dependencyIds) != Tyrn::eOk)
            return TyDbObjectId();
    }
    // Other actions may depend on the border as well. The first dependency whose action has a view
    // action body decides, in the order in which the dependencies are listed.
    for (const TyDbObjectId& dependencyId : dependencyIds) {
        TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForRead);
        if (pDependency.openStatus() != Tyrn::eOk)
            continue;
        const TyDbObjectId bodyId = tyhvBodyOfAction(pDependency->owningAction());
        if (tyhvIsViewActionBody(bodyId))
            return bodyId;
    }
    return TyDbObjectId();
}

// Unlike the search by border, this one collects every view action body that depends on the
// object. It adds to the array without clearing it, and an action with two dependencies on the
// object adds its body twice.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::viewActionBodiesByObject(const TyDbObject* pObject,
                                                                            TyDbObjectIdArray& bodyIds)
{
    if (!pObject)
        return Tyrn::eInvalidInput;
    TyDbObjectIdArray dependencyIds;
    if (const Tyrn::ErrorStatus es = TyDbAssocDependency::getDependenciesOnObject(pObject, true, true, dependencyIds);
        es != Tyrn::eOk)
        return es;
    for (const TyDbObjectId& dependencyId : dependencyIds) {
        TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForRead);
        if (pDependency.openStatus() != Tyrn::eOk)
            continue;
        const TyDbObjectId bodyId = tyhvBodyOfAction(pDependency->owningAction());
        if (tyhvIsViewActionBody(bodyId))
            bodyIds.append(bodyId);
    }
    return Tyrn::eOk;
}

// Yields the view made from the symbol, not the view that carries it. The symbol names its owning
// view, and that view's sketch of the symbol names the child.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::viewRepIdByViewSymbolId(const TyDbObjectId& viewSymbolId,
                                                                           TyDbObjectId& viewRepId)
{
    if (viewSymbolId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectId owningViewId;
    {
        // The last argument lets an erased symbol open too, so its child view can still be found
        // after the symbol was deleted; the owning view below is opened in the same way.
        TyDbObjectPointer<TyDbViewSymbol> pSymbol(viewSymbolId, TyDb::kForRead, true);
        if (pSymbol.openStatus() != Tyrn::eOk)
            return Tyrn::eNotApplicable;
        owningViewId = pSymbol->owningViewRep();
    }
    TyDbObjectPointer<TyDbViewRep> pView(owningViewId, TyDb::kForRead, true);
    if (pView.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    const TyRxSketchManager* pManager = pView->getSketchManager();
    // An owning view without a sketch manager and one without a sketch of this symbol end alike,
    // with eNoGeometry.
    const TyRxSymbolSketch* pSketch = pManager ? pManager->getSymbolSketchFromSymbol(viewSymbolId) : nullptr;
    if (!pSketch)
        return Tyrn::eNoGeometry;
    viewRepId = pSketch->childViewId();
    return Tyrn::eOk;
}

namespace {

// The view of the action that the parent parameter names, when that view shows the viewport: the
// view a search of the viewport's layout finds, found without walking every view of the layout.
TyDbObjectId viewShowingViewportOfParentAction(const TyDbObjectId& parentParamId, const TyDbObjectId& viewportId)
{
    // Null from here means only that the short way gave no answer, not that there is no parent;
    // the caller then searches the layout.
    TyDbObjectId parentBodyId;
    {
        TyDbObjectPointer<TyDbAssocViewRepActionParam> pParam(parentParamId, TyDb::kForRead);
        if (pParam.openStatus() != Tyrn::eOk)
            return TyDbObjectId();
        parentBodyId = pParam->actionBodyId();
    }
    TyDbObjectId candidateId;
    {
        accessTyDbObjectForRead<TyDbAssocViewRepActionBody> pParentBody(parentBodyId);
        if (pParentBody.openStatus() != Tyrn::eOk)
            return TyDbObjectId();
        candidateId = pParentBody->viewRepId();
    }
    accessTyDbObjectForRead<TyDbViewRep> pView(candidateId);
    if (pView.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
    // The viewport decides, not the parameter: if the action named there has a view showing
    // another viewport, its view is refused. The whole "or" is the condition of the choice.
    return pImp->viewportId() == viewportId || pImp->getImageViewportId() == viewportId ? candidateId
                                                                                        : TyDbObjectId();
}

}

// Reads the parent viewport from the view's action body and turns it into a view, first through
// the parent action, then by a search of the viewport's layout. Null covers both a view without
// parent and a failure on the way, which is where walks up the ancestors stop.
TyDbObjectId TyDbAssocViewRepActionBodyUtil::parentViewRepId(const TyDbObjectId& viewRepId)
{
    TyDbObjectId parentViewportId;
    TyDbObjectId parentParamId;
    {
        // The body is used as it is open: its own evaluation, which holds it open for write, asks
        // for its parent too.
        accessTyDbObjectForRead<TyDbAssocViewRepActionBody> pBody(viewRepActionBodyId(viewRepId));
        if (pBody.openStatus() != Tyrn::eOk)
            return TyDbObjectId();
        parentViewportId = pBody->parentViewport();
        parentParamId = pBody->paramAtName(TyDbAssocViewRepActionBody::kViewRepParamName);
    }
    if (parentViewportId.isNull())
        return TyDbObjectId();
    // Walks up a chain of views look for parents again and again: the parent's own view answers
    // first.
    if (const TyDbObjectId parentId = viewShowingViewportOfParentAction(parentParamId, parentViewportId);
        !parentId.isNull())
        return parentId;
    TyDbObjectId parentId;
    // The status can be dropped because the id starts as null and stays so when the search fails.
    viewRepIdByViewportId(parentViewportId, parentId);
    return parentId;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::childViewRepIdsByParentViewRepId(const TyDbObjectId& viewRepId,
                                                                                    TyDbObjectIdArray& childIds,
                                                                                    bool immediateOnly,
                                                                                    ChildViewFilter filter)
{
    if (viewRepId.isNull())
        return Tyrn::eMissingCompanion;
    // Cleared here and not in the search by action, which calls itself and has to keep what it has
    // already gathered.
    childIds.removeAll();
    TyDbObjectId borderId;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewRepId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return pView.openStatus();
        borderId = TyDbImpViewRep::of(pView)->viewBorderId();
    }
    TyDbObjectIdArray actionIds;
    {
        TyDbObjectPointer<TyDbEntity> pBorder(borderId, TyDb::kForRead);
        if (pBorder.openStatus() != Tyrn::eOk)
            return pBorder.openStatus();
        // The view's action is reached through its border, on which it depends. Should this call
        // give no actions, the loop below has nothing to do and the result is eMissingCompanion.
        TyDbAssocAction::getActionsDependentOnObject(pBorder.object(), true, true, actionIds);
    }
    for (const TyDbObjectId& actionId : actionIds) {
        if (tyhvIsViewActionBody(tyhvBodyOfAction(actionId)))
            return childViewRepIdsByParentActionId(actionId, childIds, immediateOnly, filter);
    }
    return Tyrn::eMissingCompanion;
}

// Adds the children depth first, each before its own descendants. If A has the children B and C,
// and B has D, the array gets B, D, C; with immediateOnly it gets B, C. The array is not cleared.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::childViewRepIdsByParentActionId(const TyDbObjectId& actionId,
                                                                                   TyDbObjectIdArray& childIds,
                                                                                   bool immediateOnly,
                                                                                   ChildViewFilter filter)
{
    if (actionId.isNull())
        return Tyrn::eMissingCompanion;
    TyDbObjectIdArray childActionIds;
    if (const Tyrn::ErrorStatus es = tyhvActionsDependentOnAction(actionId, true, false, childActionIds);
        es != Tyrn::eOk)
        return es;
    // An action on which nothing depends leaves this at eOk, which ends the recursion at the last
    // views of a branch.
    Tyrn::ErrorStatus status = Tyrn::eOk;
    for (const TyDbObjectId& childActionId : childActionIds) {
        TyDbObjectId childViewId;
        {
            TyDbObjectPointer<TyDbAssocAction> pChildAction(childActionId, TyDb::kForRead);
            status = pChildAction.openStatus();
            if (status != Tyrn::eOk || !tyhvIsViewActionBody(pChildAction->actionBody()))
                continue;
            TyDbObjectPointer<TyDbAssocViewRepActionBody> pChildBody(pChildAction->actionBody(), TyDb::kForRead);
            status = pChildBody.openStatus();
            if (status != Tyrn::eOk)
                continue;
            childViewId = pChildBody->viewRepId();
        }
        // A child refused by the filter is dropped with its whole branch, since the step down to
        // its own children is skipped too.
        if (childViewId.isNull() || (filter && !filter(childViewId)))
            continue;
        childIds.append(childViewId);
        if (immediateOnly)
            continue;
        // The filter is not handed down: it chooses among the direct children, and everything
        // below an accepted child is taken.
        if (const Tyrn::ErrorStatus es = childViewRepIdsByParentActionId(childActionId, childIds, false, nullptr);
            es != Tyrn::eOk)
            return es;
    }
    return status;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::childViewRepActionIdsByParentActionId(
    const TyDbObjectId& actionId, TyDbObjectIdArray& childActionIds, bool immediateOnly)
{
    if (actionId.isNull())
        return Tyrn::eMissingCompanion;
    // Kept apart from the result, because the recursive calls add to the result while this loop is
    // still running over the dependent actions.
    TyDbObjectIdArray dependentIds;
    if (const Tyrn::ErrorStatus es = tyhvActionsDependentOnAction(actionId, true, false, dependentIds);
        es != Tyrn::eOk)
        return es;
    Tyrn::ErrorStatus status = Tyrn::eOk;
    for (const TyDbObjectId& childActionId : dependentIds) {
        {
            TyDbObjectPointer<TyDbAssocAction> pChildAction(childActionId, TyDb::kForRead);
            status = pChildAction.openStatus();
            if (status != Tyrn::eOk || !tyhvIsViewActionBody(pChildAction->actionBody()))
                continue;
            // Nothing is read from the body; it is opened only so that an action whose body cannot
            // be opened is left out, together with its descendants.
            TyDbObjectPointer<TyDbAssocViewRepActionBody> pChildBody(pChildAction->actionBody(), TyDb::kForRead);
            status = pChildBody.openStatus();
            if (status != Tyrn::eOk)
                continue;
        }
        childActionIds.append(childActionId);
        if (immediateOnly)
            continue;
        if (const Tyrn::ErrorStatus es = childViewRepActionIdsByParentActionId(childActionId, childActionIds, false);
            es != Tyrn::eOk)
            return es;
    }
    return status;
}

bool TyDbAssocViewRepActionBodyUtil::containCutViewInParentViewReps(const TyDbObjectId& viewRepId)
{
    // The view itself is tested first, so a view with its own cut definition gives true even
    // without a parent.
    return viewOrAncestorIs(viewRepId, [](const TyDbImpViewRep& imp) { return imp.hasCutDefinition(); });
}

// As with the cut test, the view itself counts: a section view gives true for its own id.
bool TyDbAssocViewRepActionBodyUtil::containSectionViewInParentViewReps(const TyDbObjectId& viewRepId)
{
    return viewOrAncestorIs(viewRepId,
                            [](const TyDbImpViewRep& imp) { return imp.viewType() == TyDbViewRep::kSectionView; });
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::getClosestSectionStyleFromParentViewReps(
    const TyDbObjectId& viewRepId, TyDbObjectId& sectionStyleId, TyDbObjectId& sectionViewRepId)
{
    // Only the style is cleared at the start. The section view's id is written on success alone,
    // so it means nothing after any other status.
    sectionStyleId.setNull();
    TyDbObjectId currentId = viewRepId;
    for (int step = 0; step < kMaxAncestors; ++step) {
        if (currentId.isNull())
            return Tyrn::eMissingCompanion;
        TyDbObjectPointer<TyDbViewRep> pView(currentId, TyDb::kForRead);
        // A failure at the view asked about is reported as it is; further up it becomes
        // eMissingCompanion, the same as finding no section style.
        if (pView.openStatus() != Tyrn::eOk)
            return step == 0 ? pView.openStatus() : Tyrn::eMissingCompanion;
        if (!TyDbImpViewRep::of(pView))
            return step == 0 ? Tyrn::eNullObjectPointer : Tyrn::eMissingCompanion;
        const TyDbObjectId styleId = TyDbImpViewRep::of(pView)->viewStyleId();
        // A style of another class does not stop the walk. For a detail view of a section view,
        // the detail's style is passed over at step 0 and the section view with its style is
        // returned at step 1.
        if (!styleId.isNull() && isSectionViewStyle(styleId)) {
            sectionStyleId = styleId;
            sectionViewRepId = currentId;
            return Tyrn::eOk;
        }
        pView.close();
        currentId = parentViewRepId(currentId);
    }
    // Reached only when the step limit runs out; a chain that ends normally returns at the null
    // test above.
    return Tyrn::eMissingCompanion;
}

void TyDbAssocViewRepActionBodyUtil::assocLayoutEnts(const TyDbObjectId& viewRepId, TyDbObjectIdArray& entityIds)
{
    viewRepHatchesByViewRep(viewRepId, entityIds);
    const TyDbObjectId labelId = getViewLabel(viewRepId);
    // A view need not have a label or a symbol; a null id is kept out of the array, here and
    // below.
    if (!labelId.isNull())
        entityIds.append(labelId);
    const TyDbObjectId symbolId = getViewSymbol(viewRepId);
    if (!symbolId.isNull())
        entityIds.append(symbolId);
}
