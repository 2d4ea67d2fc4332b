/*
 * Runs a drag of entities so that dependent actions can follow each sample on copies. start copies
 * the dragged entities and those the actions write, and fixes the order of the actions; sample
 * moves the dragged copies and evaluates the actions with copies handed out in place of the
 * originals; end moves the originals and evaluates the network on the real objects, while abort
 * drops the copies. The state kept in the callback decides which objects an evaluation gets. A
 * non-null database pointer marks a running drag.
 */
#include "assoc/TyDbAssocDragDriver.h"

#include "TyDbAssocEvaluation.h"
#include "TyDbAssocEvaluationOrder.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocActionBody.h"
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "assoc/TyDbAssocManager.h"
#include "db/TyDbEntity.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <vector>

namespace {

// The entity's data in a new entity of its class that belongs to no database.
Tyrn::ErrorStatus copyOutsideDatabase(TyDbObjectId entityId, std::unique_ptr<TyDbEntity>& pCopy)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk)
        return pEntity.openStatus();
    std::unique_ptr<TyRxObject> pMade(pEntity->isA()->create());
    // Tested before the release, so an object of another class is still freed by pMade.
    if (!TyDbEntity::cast(pMade.get()))
        return Tyrn::eNotApplicable;
    std::unique_ptr<TyDbEntity> pMadeEntity(static_cast<TyDbEntity*>(pMade.release()));
    TyDbMemoryDwgFiler filer(pEntity->database(), TyDb::kCopyFiler);
    if (const Tyrn::ErrorStatus es = pEntity->dwgOutFields(&filer); es != Tyrn::eOk)
        return es;
    // Reading has to start again at the beginning of what was just written.
    filer.rewind();
    if (const Tyrn::ErrorStatus es = pMadeEntity->dwgInFields(&filer); es != Tyrn::eOk)
        return es;
    pCopy = std::move(pMadeEntity);
    return Tyrn::eOk;
}

// A copy that stands in for an entity during the samples: one the user drags, which each
// sample moves, or one an action of the drag writes, which only the actions change.
struct DraggedEntity {
    TyDbObjectId originalId;
    std::unique_ptr<TyDbEntity> pCopy;
    bool isDragged = true;
};

bool isEntity(TyDbObjectId id)
{
    return id.objectClass() && id.objectClass()->isDerivedFrom(TyDbEntity::desc());
}

}

// The drag's own callback: the dragging state, the copies as substitutes during the samples,
// evaluation mode 1 for an action that writes a dragged entity, and the clone map.
class TyAssocDragCallback final : public TyDbAssocEvaluationCallback {
public:
    TyDbAssocDraggingState state = kNotDraggingAssocDraggingState;
    TyGeMatrix3d transform;
    std::vector<DraggedEntity> dragged;

    TyDbAssocDraggingState draggingState() const override { return state; }

    TyDbAssocEvaluationMode evaluationMode() const override
    {
        const TyDbAssocAction* pAction = tyassocActionBeingEvaluated();
        if (!pAction)
            return kModifyObjectsAssocEvaluationMode;
        for (const TyDbObjectId& writtenId : tyassocObjectsOfAction(pAction->objectId(), false, true)) {
            // An entity the user holds has to stay where the user puts it, so its action is to
            // adapt itself instead of rewriting the entity. Entities copied just because an action
            // writes them do not count.
            if (isDragged(writtenId))
                return kModifyActionAssocEvaluationMode;
        }
        return kModifyObjectsAssocEvaluationMode;
    }

    void beginActionEvaluationUsingObject(TyDbAssocAction*, const TyDbObjectId& objectId, bool, bool,
                                          TyDbObject*& pSubstituteObject) override
    {
        // In the last sample nothing is substituted, so the evaluation in end reaches the real
        // objects. For an object without a copy the result is null, and another callback may
        // supply one.
        if (state == kFirstSampleAssocDraggingState || state == kIntermediateSampleAssocDraggingState)
            pSubstituteObject = copyOf(objectId);
    }

    // A copy of an entity the user does not drag has moved by nothing of the drag itself.
    bool getDragCloneInfo(const TyDbObject* pCopy, TyDbObjectId& originalId, TyGeMatrix3d& copyTransform) const override
    {
        for (const DraggedEntity& entity : dragged) {
            if (entity.pCopy.get() == pCopy) {
                originalId = entity.originalId;
                copyTransform = entity.isDragged ? transform : TyGeMatrix3d();
                return true;
            }
        }
        return false;
    }

    bool isDragged(TyDbObjectId originalId) const
    {
        for (const DraggedEntity& entity : dragged) {
            if (entity.originalId == originalId)
                return entity.isDragged;
        }
        return false;
    }

    TyDbEntity* copyOf(TyDbObjectId originalId) const
    {
        for (const DraggedEntity& entity : dragged) {
            if (entity.originalId == originalId)
                return entity.pCopy.get();
        }
        return nullptr;
    }
};

struct TyDbAssocDragDriver::Imp {
    TyAssocDragCallback callback;
    TyDbObjectIdArray actionIds;
    TyDbDatabase* pDatabase = nullptr;
    int samples = 0;

    // The bodies of the dragged actions hear how the drag stands.
    void tellBodies(TyDb::DragStat status) const
    {
        for (const TyDbObjectId& actionId : actionIds) {
            TyDbObjectId bodyId;
            {
                // The action is closed at the end of this block, before its body is opened and
                // called.
                TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
                if (pAction.openStatus() != Tyrn::eOk)
                    continue;
                bodyId = pAction->actionBody();
            }
            TyDbObjectPointer<TyDbAssocActionBody> pBody(bodyId, TyDb::kForWrite);
            if (pBody.openStatus() == Tyrn::eOk)
                pBody->dragStatusOverride(status);
        }
    }

    // The entities the actions write, that the user does not drag, get copies of their own, so
    // that the samples change nothing of the drawing.
    Tyrn::ErrorStatus copyWrittenEntities()
    {
        for (const TyDbObjectId& actionId : actionIds) {
            for (const TyDbObjectId& writtenId : tyassocObjectsOfAction(actionId, false, true)) {
                // A copy already there belongs to a dragged entity or to one that an earlier
                // action writes too, so two actions on one entity work on the same copy.
                if (!isEntity(writtenId) || callback.copyOf(writtenId))
                    continue;
                DraggedEntity entity{writtenId, nullptr, false};
                if (const Tyrn::ErrorStatus es = copyOutsideDatabase(writtenId, entity.pCopy); es != Tyrn::eOk)
                    return es;
                callback.dragged.push_back(std::move(entity));
            }
        }
        return Tyrn::eOk;
    }

    // Carries the last sample's transform to the originals. One that fails does not stop the
    // others, and the first error is returned.
    Tyrn::ErrorStatus moveOriginals() const
    {
        Tyrn::ErrorStatus first = Tyrn::eOk;
        for (const DraggedEntity& entity : callback.dragged) {
            if (!entity.isDragged)
                continue;
            TyDbObjectPointer<TyDbEntity> pEntity(entity.originalId, TyDb::kForWrite);
            Tyrn::ErrorStatus es = pEntity.openStatus();
            if (es == Tyrn::eOk)
                es = pEntity->transformBy(callback.transform);
            if (es != Tyrn::eOk && first == Tyrn::eOk)
                first = es;
        }
        return first;
    }

    // Destroys the copies and puts back the state in which isDragging is false, so that start can
    // be called again.
    void finish()
    {
        callback = TyAssocDragCallback();
        actionIds.removeAll();
        pDatabase = nullptr;
        samples = 0;
    }
};

TyDbAssocDragDriver::TyDbAssocDragDriver() : mpImp(std::make_unique<Imp>()) {}

TyDbAssocDragDriver::~TyDbAssocDragDriver()
{
    // A drag still running is aborted so that the bodies hear of its end; otherwise the call does
    // nothing.
    abort();
}

Tyrn::ErrorStatus TyDbAssocDragDriver::start(const TyDbObjectIdArray& entityIds)
{
    if (isDragging() || entityIds.isEmpty())
        return Tyrn::eInvalidInput;
    for (const TyDbObjectId& id : entityIds) {
        // end evaluates the network of a single database, so the entities must share one.
        if (id.database() != entityIds[0].database())
            return Tyrn::eWrongDatabase;
    }
    std::vector<DraggedEntity> dragged;
    TyDbObjectIdArray starts;
    for (const TyDbObjectId& id : entityIds) {
        DraggedEntity entity{id, nullptr};
        if (const Tyrn::ErrorStatus es = copyOutsideDatabase(id, entity.pCopy); es != Tyrn::eOk)
            return es;
        dragged.push_back(std::move(entity));
        for (const TyDbObjectId& actionId : tyassocActionsOnObject(id, true, true)) {
            if (!starts.contains(actionId))
                starts.append(actionId);
        }
    }
    // Up to here the driver is untouched and a failure needs no clean-up; from here on a failure
    // has to go through finish.
    mpImp->callback.dragged = std::move(dragged);
    // Actions that read what the first ones produce join the list, which is then put in evaluation
    // order, so that later actions see the results of earlier ones.
    mpImp->actionIds = tyassocEvaluationOrder(tyassocCloseOverReaders(starts, false));
    if (const Tyrn::ErrorStatus es = mpImp->copyWrittenEntities(); es != Tyrn::eOk) {
        mpImp->finish();
        return es;
    }
    // Set once the copies exist, since this is what isDragging tests.
    mpImp->pDatabase = entityIds[0].database();
    mpImp->tellBodies(TyDb::kDragStart);
    return Tyrn::eOk;
}

// Each copy takes the step from the former sample's transform to this one, so that what a copy
// accumulates of the drag is the transform counted from the start.
Tyrn::ErrorStatus TyDbAssocDragDriver::sample(const TyGeMatrix3d& transform)
{
    if (!isDragging())
        return Tyrn::eNotApplicable;
    TyAssocDragCallback& callback = mpImp->callback;
    // Samples of 5 and then 8 units along an axis give steps of 5 and 3, which leave the copy 8
    // units from its start.
    const TyGeMatrix3d step = transform * callback.transform.inverse();
    for (const DraggedEntity& entity : callback.dragged) {
        if (entity.isDragged)
            entity.pCopy->transformBy(step);
    }
    // Stored before the evaluation, because getDragCloneInfo reports it for the dragged copies.
    callback.transform = transform;
    callback.state = mpImp->samples++ == 0 ? kFirstSampleAssocDraggingState : kIntermediateSampleAssocDraggingState;
    // While this scope lives, its combined callback is the current one, through which the actions
    // get the copies.
    TyAssocEvaluationScope scope(&callback);
    Tyrn::ErrorStatus first = Tyrn::eOk;
    // Evaluated directly and not through the network, so the listed actions run whatever their
    // status.
    for (const TyDbObjectId& actionId : mpImp->actionIds) {
        if (const Tyrn::ErrorStatus es = TyAssocEvaluator::evaluate(actionId, scope.callback());
            es != Tyrn::eOk && first == Tyrn::eOk)
            first = es;
    }
    return first;
}

Tyrn::ErrorStatus TyDbAssocDragDriver::end()
{
    if (!isDragging())
        return Tyrn::eNotApplicable;
    mpImp->callback.state = kLastSampleAssocDraggingState;
    // Moving the originals makes their dependencies mark the actions, which the network evaluation
    // then finds. It runs even if a move failed, and the move's error has precedence.
    Tyrn::ErrorStatus es = mpImp->moveOriginals();
    const Tyrn::ErrorStatus evaluated = TyDbAssocManager::evaluateTopLevelNetwork(mpImp->pDatabase, &mpImp->callback);
    if (es == Tyrn::eOk)
        es = evaluated;
    mpImp->tellBodies(TyDb::kDragEnd);
    // Comes last, as the evaluation uses the callback and tellBodies the action ids, both of which
    // are cleared here.
    mpImp->finish();
    return es;
}

Tyrn::ErrorStatus TyDbAssocDragDriver::abort()
{
    if (!isDragging())
        return Tyrn::eNotApplicable;
    mpImp->tellBodies(TyDb::kDragAbort);
    mpImp->finish();
    return Tyrn::eOk;
}

bool TyDbAssocDragDriver::isDragging() const
{
    return mpImp->pDatabase != nullptr;
}

TyDbEntity* TyDbAssocDragDriver::copyOf(TyDbObjectId entityId) const
{
    return mpImp->callback.copyOf(entityId);
}
