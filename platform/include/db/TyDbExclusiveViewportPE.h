#pragma once
// The host's exclusive-viewport protocol extensions: a viewport made exclusive shows only the
// entities made exclusive to it, and an entity made exclusive to a viewport shows in that
// viewport only. The host attaches one extension of each to the viewport and entity classes when
// it starts; the state they keep lives in memory only and is not filed.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "rx/TyRxObject.h"

class TyDbEntity;
class TyDbViewport;

class TYHOST_EXPORT TyDbViewportExclusiveViewportPE : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewportExclusiveViewportPE);

    // Both need a viewport that is in a database and open for write; eNullObjectPointer for a
    // null viewport, eNotInDatabase for one without an id, eWasNotOpenForWrite for one not open for write.
    virtual Tyrn::ErrorStatus makeExclusive(TyDbViewport* pViewport);
    // The viewport shows all of model space again.
    virtual Tyrn::ErrorStatus resetExclusive(TyDbViewport* pViewport);
    virtual bool isExclusive(const TyDbViewport* pViewport) const;
};

class TYHOST_EXPORT TyDbEntityExclusiveViewportPE : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbEntityExclusiveViewportPE);

    // Needs an entity that is in a database and open for write (statuses as above); a null
    // viewport id makes the entity show everywhere again.
    virtual Tyrn::ErrorStatus setOwnerViewport(TyDbEntity* pEntity, const TyDbObjectId& viewportId);
    // Null while the entity shows in every viewport.
    virtual TyDbObjectId ownerViewport(const TyDbEntity* pEntity) const;
};

// Registers both protocol classes and attaches the host's extensions to the viewport and entity
// classes where none is attached; the host's start calls it.
TYHOST_EXPORT void tydbInitExclusiveViewports();
// Test-only: forgets every exclusive viewport and every entity's owner viewport.
TYHOST_EXPORT void tydbResetExclusiveViewportsForTests();
