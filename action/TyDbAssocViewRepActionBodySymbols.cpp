// The view action body's symbols. As the parent of section and detail views, the view carries
// their section lines and detail boundaries, each defined by a symbol sketch of the view and held
// by one symbol parameter: the sketch's definition entity is pushed into the symbol, and sketches
// whose symbol or definition is gone are removed. As a detail view, the view keeps its detail
// boundary's model-edge frame and scales in step with both borders, also while they are dragged.
// Changed symbols are reported to the user-interface side.
#include "action/TyDbAssocViewRepActionBody.h"

#include "TyHvActionEvaluation.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "action/TyDbAssocViewSymbolActionParam.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocObjectPointer.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbObjectPointer.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

using Body = TyDbAssocViewRepActionBody;

// What a symbol sketch names, read while its view is open and used after it is closed again.
struct SymbolSketchIds {
    TyDbObjectId symbolId;
    TyDbObjectId definitionId;
};

// The view's sketch manager, taken while the view is open for read; the view is closed again,
// so that the manager can open it for write to record its undo. The view's open status;
// eNullObjectPointer for a view without manager.
Tyrn::ErrorStatus sketchManagerOf(const TyDbObjectId& viewId, TyRxSketchManager*& pManager)
{
    pManager = nullptr;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    pManager = pView->getSketchManager();
    return pManager ? Tyrn::eOk : Tyrn::eNullObjectPointer;
}

// Deletes the view's sketch of the symbol as the manager's own deletion does: undo record, the
// sketch's clean-up, removal. A view without such a sketch keeps its sketches.
Tyrn::ErrorStatus deleteSymbolSketch(const TyDbObjectId& viewId, const TyDbObjectId& symbolId)
{
    TyRxSketchManager* pManager = nullptr;
    if (const Tyrn::ErrorStatus es = sketchManagerOf(viewId, pManager); es != Tyrn::eOk)
        return es;
    pManager->deleteSketch(pManager->getSymbolSketchFromSymbol(symbolId));
    return Tyrn::eOk;
}

// The symbol and definition of every symbol sketch of the view, in list order.
std::vector<SymbolSketchIds> symbolSketchesOf(const TyDbObjectId& viewId)
{
    TyRxSketchManager* pManager = nullptr;
    if (sketchManagerOf(viewId, pManager) != Tyrn::eOk)
        return {};
    std::vector<SymbolSketchIds> sketches;
    for (const TyRxSymbolSketch* pSketch : pManager->getSketchObjects<TyRxSymbolSketch>())
        sketches.push_back({pSketch->symbolObjId(), pSketch->definitionEntityId()});
    return sketches;
}

// The view's sketch of the symbol; nothing when the view has no manager or no such sketch.
std::optional<SymbolSketchIds> symbolSketchOf(const TyDbObjectId& viewId, const TyDbObjectId& symbolId)
{
    TyRxSketchManager* pManager = nullptr;
    if (sketchManagerOf(viewId, pManager) != Tyrn::eOk)
        return std::nullopt;
    const TyRxSymbolSketch* pSketch = pManager->getSymbolSketchFromSymbol(symbolId);
    if (!pSketch)
        return std::nullopt;
    return SymbolSketchIds{pSketch->symbolObjId(), pSketch->definitionEntityId()};
}

// The view's sketch-block space to paper space, carried further by the drag of its border when a
// dragged copy stands in for the border.
TyGeMatrix3d sketchToPaperSpace(const TyDbObjectId& viewId, const TyDbObjectId& borderId)
{
    TyGeMatrix3d sketchToPaper;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() == Tyrn::eOk)
            pView->sketchModelSpaceToPaperSpaceXform(sketchToPaper);
    }
    if (borderId.isNull() || borderId.isErased())
        return sketchToPaper;
    TyDbAssocObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk || !pBorder.isSubstitute())
        return sketchToPaper;
    return tyhvBorderDragTransform(*pBorder) * sketchToPaper;
}

// Gives the symbol the geometry of its sketch's definition entity, taken to paper space by the
// matrix; the definition itself is left as it is. A sketch whose symbol or definition was erased
// is deleted from the view's manager instead, as the manager deletes it (its clean-up erases what
// of the symbol and sketch is left; undo brings all back).
void pushDefinitionIntoSymbol(const TyDbObjectId& viewId, const SymbolSketchIds& sketch,
                              const TyGeMatrix3d& sketchToPaper)
{
    bool symbolErased = false;
    {
        TyDbObjectPointer<TyDbViewSymbol> pSymbol(sketch.symbolId, TyDb::kForRead, true);
        if (pSymbol.openStatus() != Tyrn::eOk)
            return;
        symbolErased = pSymbol->isErased();
    }
    if (symbolErased || sketch.definitionId.isErased()) {
        deleteSymbolSketch(viewId, sketch.symbolId);
        return;
    }
    TyDbAssocObjectPointer<TyDbViewSymbol> pSymbol(sketch.symbolId, TyDb::kForWrite);
    if (pSymbol.openStatus() != Tyrn::eOk)
        return;
    TyDbAssocObjectPointer<TyDbEntity> pDefinition(sketch.definitionId, TyDb::kForRead);
    if (pDefinition.openStatus() != Tyrn::eOk)
        return;
    // A copy is carried to paper space, so that the definition is not touched: a change of it
    // would mark the parent's action and those reading it changed again.
    const std::unique_ptr<TyDbEntity> pPaperCopy(tyhvCopyOutsideDatabase(*pDefinition));
    if (!pPaperCopy || pPaperCopy->transformBy(sketchToPaper) != Tyrn::eOk)
        return;
    pSymbol->setSymbolGeometry(TyArray<TyDbObject*>{pPaperCopy.get()});
}

// The border of the id opened for the action, and whether a dragged copy stands in for it.
struct OpenedBorder {
    std::optional<TyDbAssocObjectPointer<TyDbViewBorder>> pBorder;
    bool dragged = false;
    bool isOpen() const { return pBorder && pBorder->openStatus() == Tyrn::eOk; }
};

void openBorder(const TyDbObjectId& borderId, OpenedBorder& opened)
{
    if (borderId.isNull() || borderId.isErased())
        return;
    opened.pBorder.emplace(borderId, TyDb::kForRead);
    opened.dragged = opened.isOpen() && (*opened.pBorder).isSubstitute();
}

bool isDetailSymbolClass(const TyDbObjectId& symbolId)
{
    const TyRxClass* pClass = symbolId.objectClass();
    return pClass && pClass->isDerivedFrom(TyDbDetailSymbol::desc());
}

// The view's detail boundary: the defining symbol when it is a live detail symbol.
TyDbObjectId detailSymbolOf(const TyDbObjectId& symbolId)
{
    if (symbolId.isNull() || symbolId.isErased() || !isDetailSymbolClass(symbolId))
        return TyDbObjectId();
    return symbolId;
}

bool isDetailView(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    return pView.openStatus() == Tyrn::eOk && TyDbImpViewRep::of(pView)->viewType() == TyDbViewRep::kDetailView;
}

// The frame of the parent's view model space carried into the detail view's placement: `toPaper`
// times the inverse of the parent's view-model-space to paper-space matrix.
TyGeMatrix3d parentToDetailPlacement(const TyGeMatrix3d& toPaper, const TyDbObjectId& parentId)
{
    return toPaper * TyDbViewRepUtil::viewModelSpaceToPaperSpaceXform(parentId).inverse();
}

// The model-edge border placed as the boundary's origin and direction carried by the matrix.
void setModelEdgeFrame(TyDbDetailSymbol& symbol, const TyGeMatrix3d& placement, TyGePoint3d origin,
                       TyGeVector3d direction)
{
    symbol.setModelEdgeOrigin(origin.transformBy(placement));
    symbol.setModelEdgeDirection(direction.transformBy(placement));
}

// The view's scale as its border gives it; nothing when the view does not open.
std::optional<double> borderScaleOf(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return std::nullopt;
    return TyDbImpViewRep::of(pView)->scale(false);
}

// A detail view's record with the symbol's model-edge kind, handed back to the user-interface
// side; kinds without a record value become 0.
void handModelEdgeToRecord(ITyHalvornEventReactor& events, const TyDbObjectId& viewId,
                           TyDbDetailViewStyle::ModelEdge modelEdge)
{
    TyDbViewRepInfo info;
    if (events.getViewRepInfo(viewId, &info) != Tyrn::eOk)
        return;
    const bool known = modelEdge == TyDbDetailViewStyle::kSmoothWithBorder
        || modelEdge == TyDbDetailViewStyle::kSmoothWithConnectionLine || modelEdge == TyDbDetailViewStyle::kJagged;
    info.setDetailViewModelEdgeType(known ? TyDbViewRepInfo::DetailViewModelEdgeType(modelEdge)
                                          : TyDbViewRepInfo::kNoFullBoundary);
    events.setViewRepInfo(viewId, &info);
}

// Tells the user-interface side of the view made from a flipped section line, and clears the
// mark; true when the symbol is a section line carrying the mark.
bool reportFlip(ITyHalvornEventReactor& events, const TyDbObjectId& symbolId)
{
    {
        TyDbObjectPointer<TyDbSectionSymbol> pSymbol(symbolId, TyDb::kForRead);
        if (pSymbol.openStatus() != Tyrn::eOk || !pSymbol->isFlipPending())
            return false;
    }
    TyDbObjectId childViewId;
    if (TyDbAssocViewRepActionBodyUtil::viewRepIdByViewSymbolId(symbolId, childViewId) != Tyrn::eOk)
        return true;
    events.onViewSymbolsChanged(childViewId);
    TyDbObjectPointer<TyDbSectionSymbol> pSymbol(symbolId, TyDb::kForWrite);
    if (pSymbol.openStatus() == Tyrn::eOk)
        pSymbol->clearFlipPending();
    return true;
}

// Hands a detail boundary's changed model-edge kind to the record of the view made from it, and
// clears the mark; true when the symbol is a detail boundary carrying the mark.
bool reportModelEdgeChange(ITyHalvornEventReactor& events, const TyDbObjectId& symbolId)
{
    TyDbDetailViewStyle::ModelEdge modelEdge = TyDbDetailViewStyle::kSmooth;
    {
        TyDbObjectPointer<TyDbDetailSymbol> pSymbol(symbolId, TyDb::kForRead);
        if (pSymbol.openStatus() != Tyrn::eOk || !pSymbol->isModelEdgeChangePending())
            return false;
        modelEdge = pSymbol->modelEdgeType();
    }
    TyDbObjectId childViewId;
    if (TyDbAssocViewRepActionBodyUtil::viewRepIdByViewSymbolId(symbolId, childViewId) != Tyrn::eOk)
        return true;
    handModelEdgeToRecord(events, childViewId, modelEdge);
    TyDbObjectPointer<TyDbDetailSymbol> pSymbol(symbolId, TyDb::kForWrite);
    if (pSymbol.openStatus() == Tyrn::eOk)
        pSymbol->clearModelEdgeChangePending();
    return true;
}

}

TyDbObjectId Body::viewSymbol() const
{
    assertReadEnabled();
    const TyDbObjectId parentId = TyDbAssocViewRepActionBodyUtil::parentViewRepId(mViewRepId);
    if (parentId.isNull() || parentId.isErased())
        return TyDbObjectId();
    TyDbObjectPointer<TyDbViewRep> pParent(parentId, TyDb::kForRead);
    if (pParent.openStatus() != Tyrn::eOk || !pParent->getSketchManager())
        return TyDbObjectId();
    const TyRxSymbolSketch* pSketch = pParent->getSketchManager()->getSymbolSketchFromChildViewId(mViewRepId);
    return pSketch ? pSketch->symbolObjId() : TyDbObjectId();
}

void Body::viewSymbols(TyDbObjectIdArray& symbolIds, bool withDetailSymbols) const
{
    assertReadEnabled();
    for (const TyDbObjectId& paramId : paramsAtName(kViewSymbolParamName)) {
        TyDbObjectPointer<TyDbAssocViewSymbolActionParam> pParam(paramId, TyDb::kForRead);
        if (pParam.openStatus() != Tyrn::eOk)
            continue;
        const TyDbObjectId symbolId = pParam->viewSymbolId();
        if (!withDetailSymbols && isDetailSymbolClass(symbolId))
            continue;
        symbolIds.append(symbolId);
    }
}

Tyrn::ErrorStatus Body::removeViewSymbol(const TyDbObjectId& symbolId)
{
    assertWriteEnabled();
    if (symbolId.isNull())
        return Tyrn::eNullObjectId;
    return deleteSymbolSketch(mViewRepId, symbolId);
}

Tyrn::ErrorStatus Body::removeViewSymbolParam(const TyDbObjectId& symbolId)
{
    assertWriteEnabled();
    for (const TyDbObjectId& paramId : paramsAtName(kViewSymbolParamName)) {
        TyDbObjectId targetId;
        {
            TyDbObjectPointer<TyDbAssocViewSymbolActionParam> pParam(paramId, TyDb::kForRead);
            if (pParam.openStatus() != Tyrn::eOk)
                continue;
            targetId = pParam->viewSymbolId();
        }
        if (targetId != symbolId)
            continue;
        removeViewSymbol(symbolId);
        removeParam(paramId, true);
        return Tyrn::eOk;
    }
    return Tyrn::eOk;
}

bool Body::isSymbolDefinitionChanged(const TyDbObjectId& symbolId) const
{
    TyRxSketchManager* pManager = nullptr;
    if (sketchManagerOf(mViewRepId, pManager) != Tyrn::eOk)
        return false;
    const TyRxSymbolSketch* pSketch = pManager->getSymbolSketchFromSymbol(symbolId);
    return pSketch && pSketch->isDefinitionDifferentWithLastEvaluated();
}

bool Body::isSymbolChangedDirectly(const TyDbObjectId& symbolId)
{
    for (const TyDbObjectId& paramId : paramsAtName(kViewSymbolParamName)) {
        TyDbObjectPointer<TyDbAssocViewSymbolActionParam> pParam(paramId, TyDb::kForRead);
        if (pParam.openStatus() != Tyrn::eOk || pParam->viewSymbolId() != symbolId)
            continue;
        if (pParam->isNewlyCreated()) {
            if (pParam->upgradeOpen() == Tyrn::eOk)
                pParam->clearNewStatus();
            continue;
        }
        TyDbObjectIdArray dependencyIds;
        pParam->getDependencies(true, true, dependencyIds);
        for (int i = dependencyIds.length() - 1; i >= 0; --i) {
            TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyIds[i], TyDb::kForRead);
            if (pDependency.openStatus() != Tyrn::eOk || pDependency->status() == kErasedAssocStatus)
                continue;
            // A symbol its caller holds open for write counts as opening.
            TyDbObjectPointer<TyDbViewSymbol> pSymbol(pDependency->dependentOnObject(), TyDb::kForRead);
            const bool opens = pSymbol.openStatus() == Tyrn::eOk || pSymbol.openStatus() == Tyrn::eWasOpenForWrite;
            if (opens && pDependency->status() == kChangedDirectlyAssocStatus)
                return true;
        }
        return false;
    }
    return false;
}

void Body::updateViewSymbols(TyDbAssocDraggingState state)
{
    assertReadEnabled();
    const bool dragging = tyhvIsDraggingState(state);
    const bool borderInDrag = dragging && isCurrentBorderInDragging();
    const std::vector<SymbolSketchIds> sketches = symbolSketchesOf(mViewRepId);
    if (sketches.empty())
        return;
    const TyGeMatrix3d sketchToPaper = sketchToPaperSpace(mViewRepId, currentViewBorder());
    for (const SymbolSketchIds& sketch : sketches) {
        if (sketch.symbolId.isNull())
            continue;
        {
            TyDbAssocObjectPointer<TyDbViewSymbol> pSymbol(sketch.symbolId, TyDb::kForRead, true);
            if (pSymbol.openStatus() != Tyrn::eOk || (dragging && !borderInDrag && !pSymbol.isSubstitute()))
                continue;
        }
        pushDefinitionIntoSymbol(mViewRepId, sketch, sketchToPaper);
    }
}

void Body::processTransientDetailSymbol()
{
    assertReadEnabled();
    if (!isDetailView(mViewRepId))
        return;
    const TyDbObjectId parentId = TyDbAssocViewRepActionBodyUtil::parentViewRepId(mViewRepId);
    if (parentId.isNull() || parentId.isErased())
        return;
    OpenedBorder parentBorder;
    OpenedBorder border;
    openBorder(parentViewBorder(), parentBorder);
    openBorder(currentViewBorder(), border);
    if (!parentBorder.isOpen() || !border.isOpen() || (!parentBorder.dragged && !border.dragged))
        return;
    const TyDbObjectId symbolId = detailSymbolOf(viewSymbol());
    if (symbolId.isNull())
        return;
    TyGePoint3d boundaryOrigin;
    TyGeVector3d boundaryDirection;
    {
        TyDbAssocObjectPointer<TyDbDetailSymbol> pSymbol(symbolId, TyDb::kForRead);
        if (pSymbol.openStatus() != Tyrn::eOk)
            return;
        boundaryOrigin = pSymbol->origin();
        boundaryDirection = pSymbol->direction();
    }
    if (parentBorder.dragged) {
        const std::optional<SymbolSketchIds> sketch = symbolSketchOf(parentId, symbolId);
        if (!sketch)
            return;
        const TyGeMatrix3d sketchToPaper = sketchToPaperSpace(parentId, parentViewBorder());
        pushDefinitionIntoSymbol(parentId, *sketch, sketchToPaper);
    }
    TyDbAssocObjectPointer<TyDbDetailSymbol> pSymbol(symbolId, TyDb::kForWrite);
    if (pSymbol.openStatus() != Tyrn::eOk)
        return;
    if (border.dragged) {
        const TyDbViewBorder& dragged = **border.pBorder;
        const TyGeMatrix3d toPaper =
            tyhvBorderDragTransform(dragged) * TyDbViewRepUtil::viewModelSpaceToPaperSpaceXform(mViewRepId);
        setModelEdgeFrame(*pSymbol, parentToDetailPlacement(toPaper, parentId), boundaryOrigin, boundaryDirection);
        if (TyDbViewRepUtil::isViewRepEmpty(mViewRepId)) {
            const TyGePoint2d position = dragged.centerPoint(true);
            pSymbol->setModelEdgeOrigin(TyGePoint3d(position.x, position.y, 0.0));
        }
        pSymbol->setDetailViewScale(dragged.scale());
    }
    pSymbol->setDragKind(parentBorder.dragged == border.dragged ? 0 : (parentBorder.dragged ? 1 : 2));
}

void Body::updateParentDetailSymbol()
{
    assertReadEnabled();
    if (!isDetailView(mViewRepId))
        return;
    const TyDbObjectId parentId = TyDbAssocViewRepActionBodyUtil::parentViewRepId(mViewRepId);
    const TyDbObjectId parentBorderId = parentViewBorder();
    const TyDbObjectId borderId = currentViewBorder();
    if (parentId.isNull() || parentId.isErased() || parentBorderId.isNull() || parentBorderId.isErased()
        || borderId.isNull() || borderId.isErased())
        return;
    const TyDbObjectId symbolId = detailSymbolOf(viewSymbol());
    if (symbolId.isNull())
        return;
    const std::optional<SymbolSketchIds> sketch = symbolSketchOf(parentId, symbolId);
    if (!sketch)
        return;
    TyGeMatrix3d sketchToPaper;
    {
        TyDbObjectPointer<TyDbViewRep> pParent(parentId, TyDb::kForRead);
        if (pParent.openStatus() != Tyrn::eOk)
            return;
        pParent->sketchModelSpaceToPaperSpaceXform(sketchToPaper);
    }
    pushDefinitionIntoSymbol(parentId, *sketch, sketchToPaper);
    const std::optional<double> parentScale = borderScaleOf(parentId);
    const std::optional<double> scale = borderScaleOf(mViewRepId);
    TyDbObjectPointer<TyDbDetailSymbol> pSymbol(symbolId, TyDb::kForWrite);
    if (pSymbol.openStatus() != Tyrn::eOk || !parentScale || !scale)
        return;
    if (TyDbViewRepUtil::isViewRepEmpty(mViewRepId)) {
        TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
        if (pView.openStatus() == Tyrn::eOk)
            pSymbol->setModelEdgeOrigin(TyDbImpViewRep::of(pView)->center());
        return;
    }
    const TyGeMatrix3d toPaper = TyDbViewRepUtil::viewModelSpaceToPaperSpaceXform(mViewRepId);
    setModelEdgeFrame(*pSymbol, parentToDetailPlacement(toPaper, parentId), pSymbol->origin(), pSymbol->direction());
    pSymbol->setOwningViewScale(*parentScale);
    pSymbol->setDetailViewScale(*scale);
}

void Body::symbolsChangedImmediately()
{
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    if (!pEvents)
        return;
    TyDbObjectIdArray symbolIds;
    viewSymbols(symbolIds, true);
    TyDbObjectIdArray changedIds;
    for (const TyDbObjectId& symbolId : symbolIds) {
        if (symbolId.isErased())
            continue;
        if (reportFlip(*pEvents, symbolId) || reportModelEdgeChange(*pEvents, symbolId))
            continue;
        if (isSymbolDefinitionChanged(symbolId))
            changedIds.append(symbolId);
    }
    if (!changedIds.isEmpty())
        pEvents->onViewSymbolChanged(mViewRepId, changedIds);
}
