#pragma once
// The exclusive-viewport extension of the shaded view image: the viewport an image is drawn in is
// the owner viewport it stores.
#include "TyHvExport.h"
#include "db/TyDbExclusiveViewportPE.h"

class TYHV_EXPORT TyDbViewRepImageExclusiveViewportPE : public TyDbEntityExclusiveViewportPE {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepImageExclusiveViewportPE);

    // Whether getOwnerViewport answers a viewport.
    bool isOwned(const TyDbEntity* pEntity) const;
    // The stored owner viewport of a view image: eOk when it is not null, eNotApplicable
    // otherwise (and for an entity that is not a view image); eInvalidInput for a null entity.
    Tyrn::ErrorStatus getOwnerViewport(const TyDbEntity* pEntity, TyDbObjectId& viewportId) const;
    // Whether the given viewport (not null) is the entity's owner viewport.
    bool isOwnedBy(const TyDbEntity* pEntity, const TyDbObjectId& viewportId) const;

    // Stores the owner viewport of a view image open for write: eNullObjectPointer for a null
    // entity, eInvalidInput for a null id or an entity that is not a view image, 45 (not open
    // for write) for an entity that is not open for write.
    Tyrn::ErrorStatus setOwnerViewport(TyDbEntity* pEntity, const TyDbObjectId& viewportId) override;
    // The viewport getOwnerViewport answers; null when it answers a failure.
    TyDbObjectId ownerViewport(const TyDbEntity* pEntity) const override;
};
