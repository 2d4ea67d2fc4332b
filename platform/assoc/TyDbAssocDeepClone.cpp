// The association framework's part in a cloning: once the listed objects are cloned, the bodies of
// the actions that depend on one of them may add objects to clone (those are asked about in
// turn); after the id translation, each cloned action joins the network of the block that holds
// the clones it depends on, each cloned dependency becomes a reactor of its object (and a clone is
// heard only by the dependencies on it), and the bodies asked before finish the cloning.
#include "TyDbAssocDeepClone.h"

#include "TyDbAssocEvaluationOrder.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocActionBody.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocDependencyNotificationDisabler.h"
#include "assoc/TyDbAssocNetwork.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDeepCloneParticipant.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <memory>
#include <vector>

namespace {

bool isOfClass(TyDbObjectId id, const TyRxClass* pClass)
{
    return id.objectClass() && id.objectClass()->isDerivedFrom(pClass);
}

TyDbObjectId bodyOf(TyDbObjectId actionId)
{
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
    return pAction.openStatus() == Tyrn::eOk ? pAction->actionBody() : TyDbObjectId();
}

// The clones the cloning made, in the order they were made.
TyDbObjectIdArray clonesOf(const TyDbIdMapping& idMap)
{
    TyDbObjectIdArray clones;
    const std::unique_ptr<TyDbIdMappingIter> pPairs(idMap.newIterator());
    for (; !pPairs->done(); pPairs->next()) {
        TyDbIdPair pair;
        pPairs->getMap(pair);
        if (pair.isCloned() && pair.value().isValid())
            clones.append(pair.value());
    }
    return clones;
}

// The block owning the first clone the cloned action depends on; null when there is none.
TyDbObjectId blockHoldingClonesOf(TyDbObjectId actionId, const TyDbObjectIdArray& clones)
{
    for (const TyDbObjectId& objectId : tyassocObjectsOfAction(actionId, true, true)) {
        if (!clones.contains(objectId))
            continue;
        TyDbObjectPointer<TyDbObject> pObject(objectId, TyDb::kForRead);
        if (pObject.openStatus() == Tyrn::eOk && isOfClass(pObject->ownerId(), TyDbBlockTableRecord::desc()))
            return pObject->ownerId();
    }
    return TyDbObjectId();
}

bool isHeldByItsOwner(TyDbObjectId actionId)
{
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
    if (pAction.openStatus() != Tyrn::eOk)
        return true;
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(pAction->ownerId(), TyDb::kForRead);
    return pNetwork.openStatus() == Tyrn::eOk && pNetwork->getActions().contains(actionId);
}

// The block an action was cloned into as its owner; null when its owner is no block.
TyDbObjectId blockOwning(TyDbObjectId actionId)
{
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
    if (pAction.openStatus() != Tyrn::eOk || !isOfClass(pAction->ownerId(), TyDbBlockTableRecord::desc()))
        return TyDbObjectId();
    return pAction->ownerId();
}

// A cloned action that no network holds (its clone of an owner names the original's network,
// which does not hold the clone) joins the network of the block it was cloned into, or else of
// the block holding the clones it depends on.
void joinNetwork(TyDbObjectId actionId, const TyDbObjectIdArray& clones)
{
    if (isHeldByItsOwner(actionId))
        return;
    TyDbObjectId blockId = blockOwning(actionId);
    if (blockId.isNull())
        blockId = blockHoldingClonesOf(actionId, clones);
    if (blockId.isNull())
        return;
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(TyDbAssocNetwork::getInstanceFromObject(blockId, true),
                                                 TyDb::kForWrite);
    if (pNetwork.openStatus() == Tyrn::eOk)
        pNetwork->addAction(actionId, true);
}

// A cloned dependency hears of its object, as its original does: the object made a clone, or an
// object that was not cloned and so does not know the clone yet.
void attachToObject(TyDbObjectId dependencyId)
{
    TyDbObjectId objectId;
    {
        TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForRead);
        if (pDependency.openStatus() != Tyrn::eOk)
            return;
        objectId = pDependency->dependentOnObject();
    }
    TyDbAssocDependencyNotificationDisabler quiet;
    TyDbObjectPointer<TyDbObject> pObject(objectId, TyDb::kForWrite);
    if (pObject.openStatus() == Tyrn::eOk && !pObject->hasPersistentReactor(dependencyId))
        pObject->addPersistentReactor(dependencyId);
}

// A clone took its original's reactors; a dependency that does not depend on the clone (one of
// an action that was not cloned) stops hearing of it.
void dropForeignDependencies(TyDbObjectId cloneId)
{
    TyDbObjectIdArray foreign;
    {
        TyDbObjectPointer<TyDbObject> pClone(cloneId, TyDb::kForRead);
        if (pClone.openStatus() != Tyrn::eOk)
            return;
        for (const TyDbObjectId& reactorId : pClone->getPersistentReactors()) {
            TyDbObjectPointer<TyDbAssocDependency> pDependency(reactorId, TyDb::kForRead);
            if (pDependency.openStatus() == Tyrn::eOk && pDependency->dependentOnObject() != cloneId)
                foreign.append(reactorId);
        }
    }
    if (foreign.isEmpty())
        return;
    TyDbAssocDependencyNotificationDisabler quiet;
    TyDbObjectPointer<TyDbObject> pClone(cloneId, TyDb::kForWrite);
    if (pClone.openStatus() != Tyrn::eOk)
        return;
    for (const TyDbObjectId& reactorId : foreign)
        pClone->removePersistentReactor(reactorId);
}

// The actions of the networks of the blocks that own the objects, each once, in network order.
TyDbObjectIdArray actionsOfBlocksHolding(const TyDbObjectIdArray& ids)
{
    TyDbObjectIdArray blockIds;
    for (const TyDbObjectId& id : ids) {
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
        if (pObject.openStatus() == Tyrn::eOk && isOfClass(pObject->ownerId(), TyDbBlockTableRecord::desc()) &&
            !blockIds.contains(pObject->ownerId()))
            blockIds.append(pObject->ownerId());
    }
    TyDbObjectIdArray actionIds;
    for (const TyDbObjectId& blockId : blockIds) {
        TyDbObjectPointer<TyDbAssocNetwork> pNetwork(TyDbAssocNetwork::getInstanceFromObject(blockId, false),
                                                     TyDb::kForRead);
        if (pNetwork.openStatus() != Tyrn::eOk)
            continue;
        for (const TyDbObjectId& actionId : pNetwork->getActions()) {
            if (!actionIds.contains(actionId))
                actionIds.append(actionId);
        }
    }
    return actionIds;
}

class AssocDeepCloneParticipant final : public TyDbDeepCloneParticipant {
public:
    void addMoreObjectsToClone(TyDbIdMapping& idMap, TyDbObjectIdArray& ids) override
    {
        Cloning cloning{&idMap, {}};
        for (int i = 0; i < ids.length(); ++i) {
            const TyDbObjectId id = ids[i];
            for (const TyDbObjectId& actionId : tyassocActionsOnObject(id, true, true))
                askBody(bodyOf(actionId), idMap, ids, cloning.bodies);
        }
        // An entity that no action depends on may still be part of what an action of its block
        // keeps together (a viewport of a drawing view, say): those actions are asked as well.
        for (const TyDbObjectId& actionId : actionsOfBlocksHolding(ids))
            askBody(bodyOf(actionId), idMap, ids, cloning.bodies);
        mCloning.push_back(std::move(cloning));
    }

    void afterIdTranslation(TyDbIdMapping& idMap) override
    {
        TyDbObjectIdArray bodies;
        for (auto it = mCloning.begin(); it != mCloning.end(); ++it) {
            if (it->pIdMap == &idMap) {
                bodies = it->bodies;
                mCloning.erase(it);
                break;
            }
        }
        const TyDbObjectIdArray clones = clonesOf(idMap);
        for (const TyDbObjectId& cloneId : clones)
            dropForeignDependencies(cloneId);
        for (const TyDbObjectId& cloneId : clones) {
            if (isOfClass(cloneId, TyDbAssocDependency::desc()))
                attachToObject(cloneId);
            else if (isOfClass(cloneId, TyDbAssocAction::desc()) && !isOfClass(cloneId, TyDbAssocNetwork::desc()))
                joinNetwork(cloneId, clones);
        }
        for (const TyDbObjectId& bodyId : bodies) {
            TyDbObjectPointer<TyDbAssocActionBody> pBody(bodyId, TyDb::kForWrite);
            if (pBody.openStatus() == Tyrn::eOk)
                pBody->postProcessAfterDeepCloneOverride(idMap);
        }
    }

private:
    struct Cloning {
        TyDbIdMapping* pIdMap;
        TyDbObjectIdArray bodies;
    };

    static void askBody(TyDbObjectId bodyId, TyDbIdMapping& idMap, TyDbObjectIdArray& ids, TyDbObjectIdArray& asked)
    {
        if (bodyId.isNull() || asked.contains(bodyId))
            return;
        asked.append(bodyId);
        TyDbObjectPointer<TyDbAssocActionBody> pBody(bodyId, TyDb::kForRead);
        if (pBody.openStatus() == Tyrn::eOk)
            pBody->addMoreObjectsToDeepCloneOverride(idMap, ids);
    }

    std::vector<Cloning> mCloning;
};

}

void tyassocTakePartInDeepClones()
{
    static AssocDeepCloneParticipant sParticipant;
    tydbAddDeepCloneParticipant(&sParticipant);
}
