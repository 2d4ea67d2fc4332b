#pragma once
// The host's drag of entities (a grip move): the entities, and the entities the actions of the
// drag write, are copied outside the database; each sample moves the copies of the dragged
// entities and evaluates the actions that depend on them (and those that read them,
// transitively) with the copies standing in for the entities; the end moves the real entities
// and evaluates the drawing's networks; an abort changes nothing. The bodies of those actions
// hear the start, the end and the abort.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"

#include <memory>

class TyDbEntity;

class TYHOST_EXPORT TyDbAssocDragDriver {
public:
    TyDbAssocDragDriver();
    // A drag still running is aborted.
    ~TyDbAssocDragDriver();
    TyDbAssocDragDriver(const TyDbAssocDragDriver&) = delete;
    TyDbAssocDragDriver& operator=(const TyDbAssocDragDriver&) = delete;

    // Starts dragging the entities (closed, of one database). eInvalidInput while a drag runs or
    // for no entity, eWrongDatabase for entities of several databases, or the status of opening
    // or copying one; nothing is started then.
    Tyrn::ErrorStatus start(const TyDbObjectIdArray& entityIds);
    // One sample: the copies stand moved by `transform`, counted from the start of the drag, and
    // the actions are evaluated in dragging state 1 at the first sample, 2 after it.
    // eNotApplicable when no drag runs.
    Tyrn::ErrorStatus sample(const TyGeMatrix3d& transform);
    // The real entities are moved by the last sample's transform, the drawing's top-level
    // network is evaluated in dragging state 3, the bodies hear the end and the copies go.
    // eNotApplicable when no drag runs; otherwise the first failure, after every step ran.
    Tyrn::ErrorStatus end();
    // The bodies hear the abort and the copies go. eNotApplicable when no drag runs.
    Tyrn::ErrorStatus abort();

    bool isDragging() const;
    // The copy standing in for the entity during the samples; null for an entity the drag does
    // not concern.
    TyDbEntity* copyOf(TyDbObjectId entityId) const;

private:
    struct Imp;
    std::unique_ptr<Imp> mpImp;
};
