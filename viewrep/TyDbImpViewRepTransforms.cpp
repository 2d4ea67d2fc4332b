// The drawing view's transforms between its sketch block, its view block, model space and paper
// space, the view's forwarders of them, and the move of the view's entities to another layer.
#include "viewrep/TyDbImpViewRep.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeMatrix3d.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"

namespace {

// The block transform of the reference `referenceId`, opened for read for the call.
Tyrn::ErrorStatus blockTransformOf(const TyDbObjectId& referenceId, TyGeMatrix3d& xform)
{
    // On a failed open xform keeps what the caller put in it, so a caller that promises identity
    // on failure has to reset it beforehand.
    TyDbObjectPointer<TyDbBlockReference> pReference(referenceId, TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk)
        return pReference.openStatus();
    xform = pReference->blockTransform();
    return Tyrn::eOk;
}

// Opens the entity for read, upgrades it to write and lets `setLayer` move it.
template <class Entity, class SetLayer>
Tyrn::ErrorStatus setLayerOf(const TyDbObjectId& entityId, const SetLayer& setLayer)
{
    TyDbObjectPointer<Entity> pEntity(entityId, TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk)
        return pEntity.openStatus();
    // The setter runs only once write access is granted; a refused upgrade returns here with the
    // layer unchanged.
    if (const Tyrn::ErrorStatus es = pEntity->upgradeOpen(); es != Tyrn::eOk)
        return es;
    return setLayer(*pEntity.object());
}

// The image viewport first: only once it took the layer does the view block reference follow.
template <class SetLayer>
Tyrn::ErrorStatus setViewEntitiesLayer(const TyDbObjectId& imageViewportId, const TyDbObjectId& viewBlockReferenceId,
                                       const SetLayer& setLayer)
{
    // Without an image viewport the request is refused as a whole: the view block reference is not
    // moved even when there is one.
    if (imageViewportId.isNull())
        return Tyrn::eNotApplicable;
    if (const Tyrn::ErrorStatus es = setLayerOf<TyDbViewport>(imageViewportId, setLayer); es != Tyrn::eOk)
        return es;
    // A view without a block reference is no failure, because the viewport has already taken the
    // layer.
    if (viewBlockReferenceId.isNull())
        return Tyrn::eOk;
    return setLayerOf<TyDbBlockReference>(viewBlockReferenceId, setLayer);
}

}

// Multiplies the block transforms of two references so that the right one acts on a point first
// and the left one second. With a left move by (10, 0, 0) and a right scaling by 2, the point (1,
// 0, 0) goes to (12, 0, 0). If either reference fails to open, xform stays identity and the left
// one's status is reported first.
Tyrn::ErrorStatus TyDbImpViewRep::blockTransformProduct(const TyDbObjectId& leftId, const TyDbObjectId& rightId,
                                                        TyGeMatrix3d& xform)
{
    xform.setToIdentity();
    TyDbObjectPointer<TyDbBlockReference> pLeft(leftId, TyDb::kForRead);
    TyDbObjectPointer<TyDbBlockReference> pRight(rightId, TyDb::kForRead);
    if (pLeft.openStatus() != Tyrn::eOk)
        return pLeft.openStatus();
    if (pRight.openStatus() != Tyrn::eOk)
        return pRight.openStatus();
    xform = pLeft->blockTransform() * pRight->blockTransform();
    return Tyrn::eOk;
}

// The view block is nested in the sketch block, so a point passes through the view block reference
// first and then through the view's own block reference. Swapping the two ids would give a
// different transform.
Tyrn::ErrorStatus TyDbImpViewRep::viewModelSpaceToModelSpaceXform(TyGeMatrix3d& xform) const
{
    xform.setToIdentity();
    assertRead();
    return blockTransformProduct(blockReference(), mViewBlockReferenceId, xform);
}

Tyrn::ErrorStatus TyDbImpViewRep::viewModelSpaceToPaperSpaceXform(TyGeMatrix3d& xform) const
{
    xform.setToIdentity();
    assertRead();
    if (const Tyrn::ErrorStatus es = viewModelSpaceToModelSpaceXform(xform); es != Tyrn::eOk)
        return es;
    // Multiplying from the left makes the step to paper space the last one applied, after the
    // point has reached model space.
    xform.preMultBy(TyDbViewRepUtil::modelSpaceToPaperSpaceXform(viewportId()));
    return Tyrn::eOk;
}

// Sketch geometry lies one level further out than view geometry, so the outer reference's
// transform is enough here.
Tyrn::ErrorStatus TyDbImpViewRep::sketchModelSpaceToModelSpaceXform(TyGeMatrix3d& xform) const
{
    xform.setToIdentity();
    assertRead();
    return blockTransformOf(blockReference(), xform);
}

Tyrn::ErrorStatus TyDbImpViewRep::sketchModelSpaceToPaperSpaceXform(TyGeMatrix3d& xform) const
{
    xform.setToIdentity();
    assertRead();
    if (const Tyrn::ErrorStatus es = sketchModelSpaceToModelSpaceXform(xform); es != Tyrn::eOk)
        return es;
    xform.preMultBy(TyDbViewRepUtil::modelSpaceToPaperSpaceXform(viewportId()));
    return Tyrn::eOk;
}

// Both spaces reach model space through the same outer reference, which therefore cancels out and
// leaves the inverse of the view block's transform. If that block stands at (-9900, -9950, 0)
// unrotated and unscaled, the sketch point (-9900, -9950, 0) becomes the view point (0, 0, 0).
Tyrn::ErrorStatus TyDbImpViewRep::sketchModelSpaceToViewModelSpaceXform(TyGeMatrix3d& xform) const
{
    xform.setToIdentity();
    assertRead();
    TyGeMatrix3d viewBlockXform;
    if (const Tyrn::ErrorStatus es = blockTransformOf(mViewBlockReferenceId, viewBlockXform); es != Tyrn::eOk)
        return es;
    xform = viewBlockXform.inverse();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::setLayer(const char16_t* layerName, bool doSubents, bool allowHiddenLayer)
{
    // Read access is enough because the view's own data does not change; the viewport and the
    // block reference are opened for write on their own.
    assertRead();
    return setViewEntitiesLayer(mImageViewportId, mViewBlockReferenceId, [&](TyDbEntity& entity) {
        return entity.setLayer(layerName, doSubents, allowHiddenLayer);
    });
}

Tyrn::ErrorStatus TyDbImpViewRep::setLayer(const TyDbObjectId& layerId, bool doSubents, bool allowHiddenLayer)
{
    assertRead();
    return setViewEntitiesLayer(mImageViewportId, mViewBlockReferenceId, [&](TyDbEntity& entity) {
        return entity.setLayer(layerId, doSubents, allowHiddenLayer);
    });
}

Tyrn::ErrorStatus TyDbViewRep::viewModelSpaceToPaperSpaceXform(TyGeMatrix3d& xform) const
{
    return mpImp->viewModelSpaceToPaperSpaceXform(xform);
}

Tyrn::ErrorStatus TyDbViewRep::viewModelSpaceToModelSpaceXform(TyGeMatrix3d& xform) const
{
    return mpImp->viewModelSpaceToModelSpaceXform(xform);
}

Tyrn::ErrorStatus TyDbViewRep::sketchModelSpaceToPaperSpaceXform(TyGeMatrix3d& xform) const
{
    return mpImp->sketchModelSpaceToPaperSpaceXform(xform);
}

Tyrn::ErrorStatus TyDbViewRep::sketchModelSpaceToModelSpaceXform(TyGeMatrix3d& xform) const
{
    return mpImp->sketchModelSpaceToModelSpaceXform(xform);
}
