// Switching a view's viewport on and off, with what switching it on means for the other
// viewports of its layout, and the move of a view's dimension associations into its sketch block.
#include "viewutil/TyDbViewRepUtilViewports.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDimAssoc.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPointRef.h"
#include "db/TyDbRegenQueue.h"
#include "db/TyDbViewport.h"
#include "db/TyDbVisualStyle.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilMutterSuppressor.h"

#include <memory>

namespace {

// A viewport in this visual style draws the view's own curves, so it needs nothing drawn again.
constexpr TyGiVisualStyle::Type kWireframeStyle = TyGiVisualStyle::k2DWireframe;

void switchOff(const TyDbObjectId& viewportId)
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
    if (pViewport.openStatus() != Tyrn::eOk || !pViewport->isOn())
        return;
    pViewport->setOff();
}

// The viewports of the layout whose block owns the viewport; empty when the block or the layout
// cannot be read.
TyDbObjectIdArray layoutViewports(const TyDbObjectId& ownerBlockId)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(ownerBlockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return TyDbObjectIdArray();
    TyDbObjectPointer<TyDbLayout> pLayout(pBlock->getLayoutId(), TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return TyDbObjectIdArray();
    return pLayout->getViewportArray();
}

bool showsInAnotherStyle(const TyDbObjectId& viewportId)
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk || !pViewport->isOn())
        return false;
    TyDbObjectPointer<TyDbVisualStyle> pStyle(pViewport->visualStyle(), TyDb::kForRead);
    return pStyle.openStatus() == Tyrn::eOk && pStyle->type() != kWireframeStyle;
}

// Whether another viewport of the layout is on in a visual style other than wireframe.
bool anotherViewportShowsInAnotherStyle(const TyDbObjectId& viewportId, const TyDbObjectId& ownerBlockId)
{
    for (const TyDbObjectId& otherId : layoutViewports(ownerBlockId)) {
        if (otherId != viewportId && showsInAnotherStyle(otherId))
            return true;
    }
    return false;
}

// Queues the sketch block reference (null without a sketch manager) and the border of an unshaded
// view the viewport shows.
void queueViewForRegen(const TyDbObjectId& viewportId)
{
    TyDbObjectId viewId;
    if (TyDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(viewportId, viewId) != Tyrn::eOk)
        return;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
    if (pImp->isShaded())
        return;
    const TyRxSketchManager* pSketches = pImp->getSketchManager();
    const TyDbObjectId ids[] = {pSketches ? pSketches->sketchBlockReference() : TyDbObjectId(), pImp->viewBorderId()};
    tydbQueueForRegen(ids, 2);
}

void switchOn(const TyDbObjectId& viewportId)
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk || pViewport->isOn())
        return;
    const TyDbViewRepUtil::mutterSuppressor silence(pViewport->database());
    if (pViewport->upgradeOpen() != Tyrn::eOk)
        return;
    pViewport->setOn();
    const TyDbObjectId ownerBlockId = pViewport->ownerId();
    pViewport.close();
    if (anotherViewportShowsInAnotherStyle(viewportId, ownerBlockId))
        queueViewForRegen(viewportId);
}

// The path through the view's block references: the view block reference goes in at position 1
// of a path of two ids that does not hold it, then the sketch block reference at position 1 of a
// path of two or three ids.
TyDbFullSubentPath pathThroughSketchBlock(TyDbFullSubentPath path, const TyDbObjectId& sketchBlockReferenceId,
                                          const TyDbObjectId& viewBlockReferenceId)
{
    TyDbObjectIdArray& ids = path.objectIds();
    if (!viewBlockReferenceId.isNull() && ids.length() == 2 && !ids.contains(viewBlockReferenceId))
        ids.insertAt(1, viewBlockReferenceId);
    if (ids.length() == 2 || ids.length() == 3)
        ids.insertAt(1, sketchBlockReferenceId);
    return path;
}

// The point reference at the index re-pointed through the sketch block, in a copy; null when
// there is no object-snap point reference there. eOutOfMemory when no copy could be made.
Tyrn::ErrorStatus migratedPointRef(const TyDbDimAssoc* pDimAssoc, int index, const TyDbObjectId& sketchBlockReferenceId,
                                   const TyDbObjectId& viewBlockReferenceId, std::unique_ptr<TyDbOsnapPointRef>& pMoved)
{
    const auto* pOsnap = TyDbOsnapPointRef::cast(pDimAssoc->pointRef(index));
    if (!pOsnap)
        return Tyrn::eOk;
    pMoved.reset(static_cast<TyDbOsnapPointRef*>(pOsnap->copy()));
    if (!pMoved)
        return Tyrn::eOutOfMemory;
    TyDbFullSubentPath idPath;
    TyDbFullSubentPath intIdPath;
    pOsnap->getIdPath(idPath);
    pOsnap->getIntIdPath(intIdPath);
    if (const Tyrn::ErrorStatus es =
            pMoved->setIdPath(pathThroughSketchBlock(idPath, sketchBlockReferenceId, viewBlockReferenceId));
        es != Tyrn::eOk)
        return es;
    return pMoved->setIntIdPath(pathThroughSketchBlock(intIdPath, sketchBlockReferenceId, viewBlockReferenceId));
}

TyDbObjectId viewBlockReferenceOf(const TyDbObjectId& viewId)
{
    if (viewId.isNull())
        return TyDbObjectId();
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return TyDbImpViewRep::of(pView)->viewBlockReference();
}

}

void TyDbViewRepUtil::setViewportOn(const TyDbObjectId& viewportId, bool on)
{
    if (on)
        switchOn(viewportId);
    else
        switchOff(viewportId);
}

Tyrn::ErrorStatus TyDbViewRepUtil::migrateDimAssocObjToSketchBlock(const TyDbObjectId& dimAssocId,
                                                                   const TyDbObjectId& sketchBlockReferenceId,
                                                                   const TyDbObjectId& viewId)
{
    if (dimAssocId.isNull() || sketchBlockReferenceId.isNull())
        return Tyrn::eInvalidInput;
    const TyDbObjectId viewBlockReferenceId = viewBlockReferenceOf(viewId);
    TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(dimAssocId, TyDb::kForWrite);
    if (pDimAssoc.openStatus() != Tyrn::eOk)
        return pDimAssoc.openStatus();
    // Every reference is re-pointed in a copy first, so that a failure leaves the association as
    // it was.
    std::unique_ptr<TyDbOsnapPointRef> moved[TyDbDimAssoc::kMaxPointRefs];
    for (int index = 0; index < TyDbDimAssoc::kMaxPointRefs; ++index) {
        if (const Tyrn::ErrorStatus es = migratedPointRef(pDimAssoc.object(), index, sketchBlockReferenceId,
                                                          viewBlockReferenceId, moved[index]);
            es != Tyrn::eOk)
            return es;
    }
    for (int index = 0; index < TyDbDimAssoc::kMaxPointRefs; ++index) {
        if (moved[index] && pDimAssoc->setPointRef(index, moved[index].get()) == Tyrn::eOk)
            moved[index].release();
    }
    return pDimAssoc->updateDimension(true, false);
}
