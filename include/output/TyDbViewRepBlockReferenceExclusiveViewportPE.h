#pragma once
// The exclusive-viewport extension of the view block reference: the viewport a reference is
// drawn in is the owner viewport it stores, provided that viewport is exclusive.
#include "TyHvExport.h"
#include "db/TyDbExclusiveViewportPE.h"

class TYHV_EXPORT TyDbViewRepBlockReferenceExclusiveViewportPE : public TyDbEntityExclusiveViewportPE {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepBlockReferenceExclusiveViewportPE);

    // Whether the entity has an owner viewport.
    bool isOwned(const TyDbEntity* pEntity) const;
    // The stored owner viewport of a view block reference when it opens and is exclusive: eOk;
    // eNotApplicable when there is none; eInvalidInput for a null entity.
    Tyrn::ErrorStatus getOwnerViewport(const TyDbEntity* pEntity, TyDbObjectId& viewportId) const;
    // Whether the given viewport (not null) is the entity's owner viewport.
    bool isOwnedBy(const TyDbEntity* pEntity, const TyDbObjectId& viewportId) const;

    // Stores the owner viewport of a view block reference open for write: eNullObjectPointer for
    // a null entity, eInvalidInput for a null id or an entity that is not a view block reference,
    // 45 (not open for write) for an entity that is not open for write.
    Tyrn::ErrorStatus setOwnerViewport(TyDbEntity* pEntity, const TyDbObjectId& viewportId) override;
    // The viewport getOwnerViewport answers; null when it answers a failure.
    TyDbObjectId ownerViewport(const TyDbEntity* pEntity) const override;
};
