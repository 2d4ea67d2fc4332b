// The shaded image of a drawing view and the image viewport that shows it: when the image entity
// is made, rendered again and erased, and how the image viewport is switched and kept over the
// main viewport.
#include "viewrep/TyDbImpViewRep.h"

#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegenQueue.h"
#include "db/TyDbSortentsTable.h"
#include "db/TyDbViewport.h"
#include "ge/TyGePoint2d.h"
#include "gi/TyGiImageBGRA32.h"
#include "output/TyDbViewRepImage.h"
#include "output/TyHvDrawingViewOutput.h"
#include "output/TyHvImageUtil.h"
#include "symbols/TyRxSketchManager.h"
#include "viewutil/TyDbViewRepUtilImages.h"
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include <memory>

namespace {

// The shaded flag steers everything through updateImageViewport. A shaded view has its image
// rendered into the entity it already has, or into a new one appended to model space, and its
// image viewport is then switched on and aligned with the main one. An unshaded view has that
// viewport aligned and switched off, while the image entity stays. Both shaded paths fill the
// entity through syncShadedViewImageEntityData. The members mImageEntityId and mImageViewportId
// tie the methods together: a null id means there is nothing to refresh, align or erase.
const TyGeVector3d kLookingDown(0, 0, 1);

// The image viewport shows model space at 1:1 around the origin, looking down, exactly over the
// main viewport, and cannot be picked or changed by the user.
bool isAlignedWith(const TyDbViewport& imageViewport, const TyDbViewport& mainViewport)
{
    // Each property compared here is one that alignWith sets. The two must be changed together: a
    // property compared but not set could make the viewport be written at every synchronization.
    return imageViewport.centerPoint().isEqualTo(mainViewport.centerPoint()) &&
           imageViewport.viewCenter() == TyGePoint2d(0, 0) && imageViewport.width() == mainViewport.width() &&
           imageViewport.height() == mainViewport.height() && imageViewport.viewTarget() == TyGePoint3d::kOrigin &&
           imageViewport.viewDirection() == kLookingDown && imageViewport.viewHeight() == imageViewport.height() &&
           imageViewport.visibility() == TyDb::kInvisible && imageViewport.isLocked() &&
           !imageViewport.isUcsIconVisible() && !imageViewport.isGridOn();
}

void alignWith(TyDbViewport& imageViewport, const TyDbViewport& mainViewport)
{
    imageViewport.setCenterPoint(mainViewport.centerPoint());
    imageViewport.setViewCenter(TyGePoint2d(0, 0));
    imageViewport.setWidth(mainViewport.width());
    imageViewport.setHeight(mainViewport.height());
    imageViewport.setViewTarget(TyGePoint3d::kOrigin);
    imageViewport.setViewDirection(kLookingDown);
    // Must follow setHeight, because it reads the height back: a height of 120 gives a view height
    // of 120, which is the 1:1 scale.
    imageViewport.setViewHeight(imageViewport.height());
    imageViewport.setVisibility(TyDb::kInvisible);
    imageViewport.setLocked();
    imageViewport.setUcsIconInvisible();
    imageViewport.setGridOff();
}

// Erases the object unless it is gone already and forgets its id. 0 for a null or erased id;
// the erase's own result does not count.
Tyrn::ErrorStatus eraseAndForget(TyDbSoftPointerId& id)
{
    if (id.isNull() || id.isErased())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite);
    // A failed open leaves the id in place, so a later call can try again.
    if (pObject.openStatus() != Tyrn::eOk)
        return pObject.openStatus();
    pObject->erase();
    id = TyDbSoftPointerId();
    return Tyrn::eOk;
}

}

// Brings image and image viewport in line with the shaded flag. The record may be null, as it is
// when editGraphics calls.
Tyrn::ErrorStatus TyDbImpViewRep::updateImageViewport(const tybr::DVO::ImageInfo& imageInfo,
                                                      const TyDbViewRepInfo* pInfo)
{
    Tyrn::ErrorStatus status = Tyrn::eOk;
    if (isShaded()) {
        if (!mImageEntityId.isNull()) {
            // The viewport is off while the image is rendered and its data replaced, and comes on
            // again below.
            setImageViewportOn(false);
            syncShadedViewImageEntityData(mImageEntityId, viewportId(), imageInfo, pInfo);
        } else if (const Tyrn::ErrorStatus es = generateShadedViewImageEntity(mImageViewportId, imageInfo, pInfo);
                   es != Tyrn::eOk) {
            return es;
        }
        setImageViewportOn(true);
        if (const Tyrn::ErrorStatus es = syncImageViewportToModelViewport(); es != Tyrn::eOk)
            return es;
    } else {
        // With no image viewport there is nothing to align or switch off, and the border is not
        // queued either.
        if (mImageViewportId.isNull())
            return Tyrn::eOk;
        // A failed alignment still leaves the viewport off and the border queued.
        status = syncImageViewportToModelViewport();
        setImageViewportOn(false);
    }
    // Both the shaded and the unshaded path arrive here, so the border is queued for regeneration
    // after either, unless a return above came first.
    tydbQueueForRegen(mViewBorderId);
    return status;
}

// Works in stages: append an empty entity, render into it, order it below the sketches, then tie
// it to the image viewport. A failure after the append leaves the entity in model space with its
// id in mImageEntityId, so the next update refreshes that entity instead of adding a second one.
Tyrn::ErrorStatus TyDbImpViewRep::generateShadedViewImageEntity(const TyDbObjectId& imageViewportId,
                                                                const tybr::DVO::ImageInfo& imageInfo,
                                                                const TyDbViewRepInfo* pInfo)
{
    if (imageViewportId.isNull())
        return Tyrn::eInvalidInput;
    auto pNewImage = std::make_unique<TyDbViewRepImage>();
    {
        // The image takes the border's layer. A border that cannot be opened is no error: the
        // image just keeps the layer it started with.
        TyDbObjectPointer<TyDbViewBorder> pBorder(mViewBorderId, TyDb::kForRead);
        if (pBorder.openStatus() == Tyrn::eOk)
            pNewImage->setLayer(pBorder->layerId());
    }
    TyDbDatabase* pDatabase = mpOwner->database();
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(pDatabase->modelSpaceId(), TyDb::kForWrite);
        if (pModelSpace.openStatus() != Tyrn::eOk)
            return pModelSpace.openStatus();
        TyDbObjectId imageId;
        if (const Tyrn::ErrorStatus es = pModelSpace->appendTyDbEntity(imageId, pNewImage.get()); es != Tyrn::eOk)
            return es;
        // Once appended, the entity belongs to the database, so the unique_ptr must give it up;
        // before that, a failed append lets the pointer delete it.
        TyDbViewRepImage* pImage = pNewImage.release();
        assertWrite();
        mImageEntityId = imageId;
        pImage->setOwnerViewportId(imageViewportId);
        // Closed by hand because the rendering step opens the same entity again by its id, for
        // write.
        pImage->close();
    }
    if (const Tyrn::ErrorStatus es = syncShadedViewImageEntityData(mImageEntityId, viewportId(), imageInfo, pInfo);
        es != Tyrn::eOk)
        return es;
    {
        // Model space was closed during the rendering and is opened again only to reach its
        // draw-order table.
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(pDatabase->modelSpaceId(), TyDb::kForWrite);
        if (pModelSpace.openStatus() != Tyrn::eOk)
            return pModelSpace.openStatus();
        TyDbSortentsTable* pDrawOrder = nullptr;
        if (const Tyrn::ErrorStatus es = pModelSpace->getSortentsTable(pDrawOrder, TyDb::kForWrite, true);
            es != Tyrn::eOk)
            return es;
        TyDbObjectPointer<TyDbSortentsTable> pOpenDrawOrder;
        // The smart pointer takes over the table already opened by getSortentsTable and closes it
        // at the end of the block, on the error return too.
        pOpenDrawOrder.acquire(pDrawOrder);
        // The image lies under the view's curves, which the sketch block reference shows.
        const TyDbObjectId sketchReferenceId =
            mpSketchManager ? mpSketchManager->sketchBlockReference() : TyDbObjectId();
        if (const Tyrn::ErrorStatus es = pOpenDrawOrder->moveBelow({mImageEntityId}, sketchReferenceId); es != Tyrn::eOk)
            return es;
    }
    TyDbViewRepUtil::setEntityExclusiveViewport(mImageEntityId, imageViewportId);
    return Tyrn::eOk;
}

// Renders the view again and puts the picture, its size and its centre into the given entity. The
// only failure it reports is that the entity cannot be opened.
Tyrn::ErrorStatus TyDbImpViewRep::syncShadedViewImageEntityData(const TyDbObjectId& imageId,
                                                                const TyDbObjectId& viewportId,
                                                                const tybr::DVO::ImageInfo& imageInfo,
                                                                const TyDbViewRepInfo* pInfo)
{
    TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForWrite);
    if (pImage.openStatus() != Tyrn::eOk)
        return pImage.openStatus();
    TyGiImageBGRA32 image;
    // Size starts at zero, so a render that writes nothing gives an image without extent rather
    // than one of undefined size.
    double width = 0.0;
    double height = 0.0;
    TyGePoint3d center;
    // A failed render leaves whatever image and size it gave: the image shows that.
    TyDbViewRepUtil::generateShadedViewImage(sourceType(), image, viewportId, width, height, center,
                                             blockReferencePosition(), mpOwner->objectId(), scale(false), imageInfo,
                                             pInfo);
    pImage->setImageData(image);
    // The pixels are released by hand, and only after setImageData has been given them.
    TyHvImageUtil::releasePixels(image);
    pImage->setWidth(width);
    pImage->setHeight(height);
    pImage->setCenterPoint(center);
    return Tyrn::eOk;
}

// A viewport that cannot be opened, or is already in the wanted state, is passed over silently, so
// callers need not check first.
void TyDbImpViewRep::setImageViewportOn(bool on)
{
    TyDbObjectPointer<TyDbViewport> pViewport(mImageViewportId, TyDb::kForWrite);
    if (pViewport.openStatus() != Tyrn::eOk || pViewport->isOn() == on)
        return;
    if (on)
        pViewport->setOn();
    else
        pViewport->setOff();
}

// A view without an image viewport counts as success. Otherwise the main viewport is the model and
// is only read.
Tyrn::ErrorStatus TyDbImpViewRep::syncImageViewportToModelViewport(bool*)
{
    if (mImageViewportId.isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbViewport> pMainViewport(viewportId(), TyDb::kForRead);
    if (pMainViewport.openStatus() != Tyrn::eOk)
        return pMainViewport.openStatus();
    TyDbObjectPointer<TyDbViewBorder> pBorder(mViewBorderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return pBorder.openStatus();
    TyDbObjectPointer<TyDbViewport> pImageViewport(mImageViewportId, TyDb::kForRead);
    if (pImageViewport.openStatus() != Tyrn::eOk)
        return pImageViewport.openStatus();
    if (isAlignedWith(*pImageViewport, *pMainViewport))
        return Tyrn::eOk;
    // Write access is asked for only when something differs, so a viewport already aligned is not
    // modified.
    if (const Tyrn::ErrorStatus es = pImageViewport->upgradeOpen(); es != Tyrn::eOk)
        return es;
    alignWith(*pImageViewport, *pMainViewport);
    return Tyrn::eOk;
}

// The check comes before assertWrite, so a view whose image is absent or already erased is not
// touched. An id that is already erased stays in the member.
Tyrn::ErrorStatus TyDbImpViewRep::eraseViewRepImageEntity()
{
    if (mImageEntityId.isNull() || mImageEntityId.isErased())
        return Tyrn::eOk;
    assertWrite();
    return eraseAndForget(mImageEntityId);
}

// Follows the same rule as the image entity; the viewport's id is forgotten only after the
// viewport could be opened for write.
Tyrn::ErrorStatus TyDbImpViewRep::eraseImageViewport()
{
    if (mImageViewportId.isNull() || mImageViewportId.isErased())
        return Tyrn::eOk;
    assertWrite();
    return eraseAndForget(mImageViewportId);
}
