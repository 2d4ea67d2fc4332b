// Exclusive display: a view's viewports show only the view's own entities, and a view's image
// shows only in its image viewport.
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include "db/TyDbEntity.h"
#include "db/TyDbExclusiveViewportPE.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "rx/TyRxClass.h"

// The viewports and entities of a view may stand on a locked layer; the host lets them be
// opened for write all the same.
Tyrn::ErrorStatus TyDbViewRepUtil::makeViewportExclusive(const TyDbObjectId& viewportId, bool reset)
{
    auto* pExtension = TyDbViewportExclusiveViewportPE::cast(
        TyDbViewport::desc()->queryX(TyDbViewportExclusiveViewportPE::desc()));
    if (!pExtension)
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
    if (pViewport.openStatus() != Tyrn::eOk)
        return pViewport.openStatus();
    if (reset)
        return pExtension->resetExclusive(pViewport.object());
    return pExtension->makeExclusive(pViewport.object());
}

Tyrn::ErrorStatus TyDbViewRepUtil::setEntityExclusiveViewport(const TyDbObjectId& entityId,
                                                              const TyDbObjectId& viewportId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
    if (pEntity.openStatus() != Tyrn::eOk)
        return pEntity.openStatus();
    auto* pExtension =
        TyDbEntityExclusiveViewportPE::cast(pEntity->queryX(TyDbEntityExclusiveViewportPE::desc()));
    if (!pExtension)
        return Tyrn::eNotApplicable;
    return pExtension->setOwnerViewport(pEntity.object(), viewportId);
}
