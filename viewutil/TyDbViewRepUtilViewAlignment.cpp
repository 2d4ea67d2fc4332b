// Whether a view's block reference is to be highlighted and whether a view may be re-aligned to
// its parent: the answers that go through the view's action.
#include "viewutil/TyDbViewRepUtilViewState.h"

#include "TyDbViewRepUtilViewStateParts.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbEntity.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeTol.h"
#include "output/TyDbViewRepBlockReference.h"
#include "viewrep/TyDbViewRep.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A section view still lies along its section line while its rotation stays within this.
constexpr double kUnrotatedTolerance = 1e-6;
constexpr double kCodirectionalTolerance = 1e-6;

TyGeVector3d viewDirectionOf(const TyDbViewRepUtil::ViewCameraValues& camera)
{
    return (camera.mTarget - camera.mEye).normal();
}

TyDbViewRepUtil::ViewCameraValues cameraOf(const TyDbViewRep& view)
{
    TyDbViewRepUtil::ViewCameraValues camera;
    view.camera(camera.mEye, camera.mTarget, camera.mUp);
    return camera;
}

// The layers the block's entities stand on, each once, in the order they are met; false when the
// block or its entity list cannot be read.
bool collectEntityLayers(const TyDbObjectId& blockId, std::vector<TyDbObjectId>& layerIds)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return false;
    TyDbBlockTableRecordIterator* pNewIterator = nullptr;
    if (pBlock->newIterator(pNewIterator) != Tyrn::eOk || !pNewIterator)
        return false;
    const std::unique_ptr<TyDbBlockTableRecordIterator> pIterator(pNewIterator);
    for (; !pIterator->done(); pIterator->step()) {
        TyDbObjectId entityId;
        if (pIterator->getEntityId(entityId) != Tyrn::eOk)
            continue;
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        if (pEntity.openStatus() != Tyrn::eOk)
            continue;
        const TyDbObjectId layerId = pEntity->layerId();
        if (std::find(layerIds.begin(), layerIds.end(), layerId) == layerIds.end())
            layerIds.push_back(layerId);
    }
    return true;
}

}

bool TyDbViewRepUtil::hasEntityOnShownLayer(const TyDbObjectId& blockId)
{
    std::vector<TyDbObjectId> layerIds;
    if (!collectEntityLayers(blockId, layerIds))
        return false;
    for (const TyDbObjectId& layerId : layerIds) {
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForRead);
        if (pLayer.openStatus() == Tyrn::eOk && !pLayer->isOff() && !pLayer->isFrozen())
            return true;
    }
    return false;
}

// Turned upwards or downwards, the view's up vector follows its parent's view direction one way
// or the other, and its view direction the parent's up vector the other way.
bool TyDbViewRepUtil::areCamerasAligned(TyDbAssocViewRepActionBody::AlignmentTypeEnum alignment,
                                        const ViewCameraValues& view, const ViewCameraValues& parent)
{
    TyGeTol tol;
    tol.setEqualVector(kCodirectionalTolerance);
    if (alignment == TyDbAssocViewRepActionBody::kAlignmentHorizontal)
        return view.mUp.isCodirectionalTo(parent.mUp, tol);
    if (alignment != TyDbAssocViewRepActionBody::kAlignmentVertical)
        return false;
    const TyGeVector3d direction = viewDirectionOf(view);
    const TyGeVector3d parentDirection = viewDirectionOf(parent);
    const bool turnedOneWay =
        view.mUp.isCodirectionalTo(parentDirection, tol) && direction.isCodirectionalTo(-parent.mUp, tol);
    const bool turnedOtherWay =
        view.mUp.isCodirectionalTo(-parentDirection, tol) && direction.isCodirectionalTo(parent.mUp, tol);
    return turnedOneWay || turnedOtherWay;
}

// The view's reference is a view block reference; an object of any other class in its place is
// not the view's and is not highlighted.
bool TyDbViewRepUtil::isHighlightViewRepBlockReference(const TyDbObjectId& viewportId, TyDbObjectId& blockReferenceId)
{
    if (viewportId.isNull() || viewportId.isErased())
        return false;
    TyDbObjectId viewId;
    if (TyDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(viewportId, viewId) != Tyrn::eOk || viewId.isNull())
        return false;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return false;
        blockReferenceId = pView->blockReference();
    }
    if (blockReferenceId.isNull())
        return false;
    TyDbObjectId blockId;
    {
        TyDbObjectPointer<TyDbViewRepBlockReference> pReference(blockReferenceId, TyDb::kForRead);
        if (pReference.openStatus() != Tyrn::eOk)
            return false;
        blockId = pReference->blockTableRecord();
    }
    if (blockId.isNull())
        return false;
    return hasEntityOnShownLayer(blockId);
}

bool TyDbViewRepUtil::canRepairViewAlignment(const TyDbObjectId& viewId)
{
    if (viewId.isNull() || TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewId).isNull())
        return false;
    TyDbViewRep::ViewType viewType = TyDbViewRep::kBaseView;
    double rotation = 0.0;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return false;
        viewType = pView->viewType();
        rotation = pView->rotationAngle();
    }
    switch (viewType) {
    case TyDbViewRep::kSectionView:
        return rotation > -kUnrotatedTolerance && rotation < kUnrotatedTolerance;
    case TyDbViewRep::kProjectedView:
        return isCameraAlignedToParent(viewId);
    default:
        return false;
    }
}

bool TyDbViewRepUtil::isCameraAlignedToParent(const TyDbObjectId& viewId)
{
    if (viewId.isNull())
        return false;
    const TyDbObjectId parentId = TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewId);
    if (parentId.isNull())
        return false;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(pView->ownerId(), TyDb::kForRead);
    if (pBody.openStatus() != Tyrn::eOk)
        return false;
    const TyDbAssocViewRepActionBody::AlignmentTypeEnum alignment = pBody->getOriginalAlignmentType();
    if (alignment != TyDbAssocViewRepActionBody::kAlignmentHorizontal &&
        alignment != TyDbAssocViewRepActionBody::kAlignmentVertical)
        return false;
    TyDbObjectPointer<TyDbViewRep> pParent(parentId, TyDb::kForRead);
    if (pParent.openStatus() != Tyrn::eOk)
        return false;
    return areCamerasAligned(alignment, cameraOf(*pView), cameraOf(*pParent));
}
