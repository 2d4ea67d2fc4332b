/*
 * Tells which exclusive viewport owns a view block reference, and sets that owner. The queries all
 * rest on getOwnerViewport, which opens the stored viewport and asks the viewport's own extension
 * whether it is exclusive; a stored id alone is not enough.
 */
#include "output/TyDbViewRepBlockReferenceExclusiveViewportPE.h"

#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "output/TyDbViewRepBlockReference.h"
#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewRepBlockReferenceExclusiveViewportPE, TyDbEntityExclusiveViewportPE);

namespace {

bool isExclusive(const TyDbViewport* pViewport)
{
    const auto* pExtension = TyDbViewportExclusiveViewportPE::cast(
        pViewport->queryX(TyDbViewportExclusiveViewportPE::desc()));
    // A viewport without the extension counts as not exclusive.
    return pExtension && pExtension->isExclusive(pViewport);
}

}

bool TyDbViewRepBlockReferenceExclusiveViewportPE::isOwned(const TyDbEntity* pEntity) const
{
    TyDbObjectId viewportId;
    return pEntity && getOwnerViewport(pEntity, viewportId) == Tyrn::eOk && !viewportId.isNull();
}

Tyrn::ErrorStatus TyDbViewRepBlockReferenceExclusiveViewportPE::getOwnerViewport(const TyDbEntity* pEntity,
                                                                                 TyDbObjectId& viewportId) const
{
    if (!pEntity)
        return Tyrn::eInvalidInput;
    const TyDbViewRepBlockReference* pReference = TyDbViewRepBlockReference::cast(pEntity);
    if (!pReference)
        return Tyrn::eNotApplicable;
    const TyDbObjectId storedId = pReference->ownerViewportId();
    TyDbObjectPointer<TyDbViewport> pViewport(storedId, TyDb::kForRead);
    // An id that cannot be opened ends here as not applicable, and viewportId keeps the value the
    // caller gave it.
    if (pViewport.openStatus() != Tyrn::eOk || !isExclusive(pViewport.object()))
        return Tyrn::eNotApplicable;
    viewportId = storedId;
    return Tyrn::eOk;
}

bool TyDbViewRepBlockReferenceExclusiveViewportPE::isOwnedBy(const TyDbEntity* pEntity,
                                                              const TyDbObjectId& viewportId) const
{
    if (!pEntity || viewportId.isNull())
        return false;
    TyDbObjectId ownerId;
    // The status can be ignored: on failure ownerId stays null, and viewportId is known not to be
    // null, so the comparison gives false.
    getOwnerViewport(pEntity, ownerId);
    return ownerId == viewportId;
}

Tyrn::ErrorStatus TyDbViewRepBlockReferenceExclusiveViewportPE::setOwnerViewport(TyDbEntity* pEntity,
                                                                                 const TyDbObjectId& viewportId)
{
    if (!pEntity)
        return Tyrn::eNullObjectPointer;
    if (viewportId.isNull())
        return Tyrn::eInvalidInput;
    // Tested before the setter is reached, which asserts write access itself.
    if (!pEntity->isWriteEnabled())
        return Tyrn::eNotOpenForWrite;
    TyDbViewRepBlockReference* pReference = TyDbViewRepBlockReference::cast(pEntity);
    if (!pReference)
        return Tyrn::eInvalidInput;
    // The id is stored as given; whether its viewport is exclusive is asked when the owner is
    // read.
    pReference->setOwnerViewportId(viewportId);
    return Tyrn::eOk;
}

TyDbObjectId TyDbViewRepBlockReferenceExclusiveViewportPE::ownerViewport(const TyDbEntity* pEntity) const
{
    TyDbObjectId viewportId;
    getOwnerViewport(pEntity, viewportId);
    return viewportId;
}
