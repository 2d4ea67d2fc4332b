/*
 * Lets code that holds only a TyDbEntity ask for and set its owner viewport, which works when the
 * entity is a TyDbViewRepImage. The image itself keeps the owner id. The queries all go through
 * getOwnerViewport, which turns a null entity, another class or a missing owner into an error
 * status, while setOwnerViewport writes to the image directly.
 */
#include "output/TyDbViewRepImageExclusiveViewportPE.h"

#include "output/TyDbViewRepImage.h"
#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewRepImageExclusiveViewportPE, TyDbEntityExclusiveViewportPE);

bool TyDbViewRepImageExclusiveViewportPE::isOwned(const TyDbEntity* pEntity) const
{
    TyDbObjectId viewportId;
    return getOwnerViewport(pEntity, viewportId) == Tyrn::eOk && !viewportId.isNull();
}

// viewportId stays as passed for a null entity or another class, but is overwritten with null for
// an image without an owner.
Tyrn::ErrorStatus TyDbViewRepImageExclusiveViewportPE::getOwnerViewport(const TyDbEntity* pEntity,
                                                                       TyDbObjectId& viewportId) const
{
    if (!pEntity)
        return Tyrn::eInvalidInput;
    const TyDbViewRepImage* pImage = TyDbViewRepImage::cast(pEntity);
    if (!pImage)
        return Tyrn::eNotApplicable;
    viewportId = pImage->ownerViewportId();
    return viewportId.isNull() ? Tyrn::eNotApplicable : Tyrn::eOk;
}

bool TyDbViewRepImageExclusiveViewportPE::isOwnedBy(const TyDbEntity* pEntity, const TyDbObjectId& viewportId) const
{
    if (!pEntity || viewportId.isNull())
        return false;
    TyDbObjectId ownerId;
    // The status can be ignored: on failure ownerId is still null, and viewportId is known to be
    // non-null here, so the comparison gives false.
    getOwnerViewport(pEntity, ownerId);
    return ownerId == viewportId;
}

Tyrn::ErrorStatus TyDbViewRepImageExclusiveViewportPE::setOwnerViewport(TyDbEntity* pEntity,
                                                                       const TyDbObjectId& viewportId)
{
    if (!pEntity)
        return Tyrn::eNullObjectPointer;
    // A null id is refused, so an owner can be replaced here but not cleared.
    if (viewportId.isNull())
        return Tyrn::eInvalidInput;
    if (!pEntity->isWriteEnabled())
        return Tyrn::eNotOpenForWrite;
    TyDbViewRepImage* pImage = TyDbViewRepImage::cast(pEntity);
    if (!pImage)
        return Tyrn::eInvalidInput;
    pImage->setOwnerViewportId(viewportId);
    return Tyrn::eOk;
}

TyDbObjectId TyDbViewRepImageExclusiveViewportPE::ownerViewport(const TyDbEntity* pEntity) const
{
    TyDbObjectId viewportId;
    if (getOwnerViewport(pEntity, viewportId) != Tyrn::eOk)
        return TyDbObjectId();
    return viewportId;
}
