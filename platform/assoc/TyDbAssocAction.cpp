/*
 * Keeps an action as a database object that owns, by id, one body and lists of parameters and
 * dependencies, next to an evaluation status. createActionAndActionBody posts an action and a
 * body, enters the action in a network and then joins the two. A status that calls for evaluation
 * travels up through the owning networks, and on request down to owned actions. Both readers
 * collect a FiledPart first and store it only when it is complete; derived classes use these two
 * steps separately to add data of their own. Erasing takes the owned objects along.
 */
#include "assoc/TyDbAssocAction.h"

#include "TyDbAssocFiling.h"
#include "TyDbAssocOwnedIds.h"
#include "assoc/TyDbAssocActionBody.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocNetwork.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <memory>
#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocAction, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"TYASSOCACTION",
                        u"TyAssoc");

namespace {

constexpr char16_t kSubclass[] = u"TyDbAssocAction";
constexpr int kStatusGroup = 90;
constexpr int kBodyGroup = 360;
// The same code as the body's, so the body, the parameters and the dependencies are told apart in
// the text form by their order, not by their group.
constexpr int kOwnedGroup = 360;

// Rests on these two being the lowest and highest values of the enumeration. A status outside them
// is refused by setStatus and by both readers.
bool isKnownStatus(int32_t status)
{
    return status >= kIsUpToDateAssocStatus && status <= kUnresolvedAssocStatus;
}

// The network an action made for `ownerId` goes into: the owner itself when it is one.
TyDbObjectId networkFor(TyDbObjectId ownerId)
{
    if (ownerId.objectClass() && ownerId.objectClass()->isDerivedFrom(TyDbAssocNetwork::desc()))
        return ownerId;
    // A null id from here makes createActionAndActionBody give up with eNotApplicable.
    return TyDbAssocNetwork::getInstanceFromObject(ownerId, true);
}

// Posts the object and closes it; the database takes it only when it answers eOk.
Tyrn::ErrorStatus post(TyDbDatabase* pDatabase, std::unique_ptr<TyDbObject> pObject, TyDbObjectId& id)
{
    // On failure pObject still owns the object and deletes it on return.
    if (const Tyrn::ErrorStatus es = pDatabase->addTyDbObject(id, pObject.get()); es != Tyrn::eOk)
        return es;
    return pObject.release()->close();
}

}

TyDbAssocAction::TyDbAssocAction() = default;

TyDbAssocAction::~TyDbAssocAction() = default;

// The two output ids are set only at the very end, so after an error they hold what the caller had
// in them.
Tyrn::ErrorStatus TyDbAssocAction::createActionAndActionBody(TyDbObjectId ownerId, const TyRxClass* pBodyClass,
                                                             TyDbObjectId& createdActionId,
                                                             TyDbObjectId& createdBodyId)
{
    if (ownerId.isNull())
        return Tyrn::eNullObjectId;
    if (!pBodyClass || !pBodyClass->isDerivedFrom(TyDbAssocActionBody::desc()))
        return Tyrn::eNotThatKindOfClass;
    // The body is made before anything is posted, so a class that yields no database object ends
    // the call while neither the action nor the body is in the database.
    std::unique_ptr<TyDbObject> pBody(TyDbObject::cast(pBodyClass->create()));
    if (!pBody)
        return Tyrn::eNotThatKindOfClass;
    const TyDbObjectId networkId = networkFor(ownerId);
    if (networkId.isNull())
        return Tyrn::eNotApplicable;
    TyDbObjectId actionId;
    TyDbObjectId bodyId;
    if (const Tyrn::ErrorStatus es = post(ownerId.database(), std::make_unique<TyDbAssocAction>(), actionId);
        es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = post(ownerId.database(), std::move(pBody), bodyId); es != Tyrn::eOk)
        return es;
    {
        // The block closes the network again before the action is opened and given its body.
        TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForWrite);
        if (pNetwork.openStatus() != Tyrn::eOk)
            return pNetwork.openStatus();
        if (const Tyrn::ErrorStatus es = pNetwork->addAction(actionId, true); es != Tyrn::eOk)
            return es;
    }
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForWrite);
    if (const Tyrn::ErrorStatus es = pAction->setActionBody(bodyId); es != Tyrn::eOk)
        return es;
    createdActionId = actionId;
    createdBodyId = bodyId;
    return Tyrn::eOk;
}

TyDbObjectId TyDbAssocAction::actionBody() const
{
    assertReadEnabled();
    return mBodyId;
}

Tyrn::ErrorStatus TyDbAssocAction::setActionBody(TyDbObjectId bodyId)
{
    // An id without an object class passes this check and is left to tyassocAdopt.
    if (bodyId.objectClass() && !bodyId.objectClass()->isDerivedFrom(TyDbAssocActionBody::desc()))
        return Tyrn::eNotThatKindOfClass;
    // Needed for more than speed: without it, setting the present body again would go on to erase
    // it below as the former one.
    if (bodyId == mBodyId)
        return Tyrn::eOk;
    // tyassocAdopt works on a list, and an action has a single body, so a throwaway list takes the
    // id.
    TyDbObjectIdArray bodies;
    if (const Tyrn::ErrorStatus es = tyassocAdopt(this, bodies, bodyId); es != Tyrn::eOk)
        return es;
    // The former body is erased only after the new one has been adopted, so a failed adoption
    // leaves the action with the body it had.
    if (!mBodyId.isNull()) {
        TyDbObjectIdArray former{mBodyId};
        tyassocEraseAll(former, true);
    }
    mBodyId = bodyId;
    return Tyrn::eOk;
}

TyDbAssocStatus TyDbAssocAction::status() const
{
    assertReadEnabled();
    return mStatus;
}

Tyrn::ErrorStatus TyDbAssocAction::setStatus(TyDbAssocStatus status, bool notifyOwningNetwork,
                                             bool setInOwnedActions)
{
    if (!isKnownStatus(status))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mStatus = status;
    if (setInOwnedActions) {
        // Each owned action passes the status on to its own, but is told not to notify its
        // network, since the change comes from above. Ids that do not open as an action are passed
        // over.
        for (const TyDbObjectId& id : ownedObjects()) {
            TyDbObjectPointer<TyDbAssocAction> pOwned(id, TyDb::kForWrite);
            if (pOwned.openStatus() == Tyrn::eOk)
                pOwned->setStatus(status, false, true);
        }
    }
    // Only a status that calls for evaluation concerns the network; setting an action up to date
    // ends here.
    if (!notifyOwningNetwork || !tyassocIsToBeEvaluatedStatus(status))
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(owningNetwork(), TyDb::kForWrite);
    // The climb also ends at a network that already waits for evaluation, or where no owning
    // network opens.
    if (pNetwork.openStatus() != Tyrn::eOk || tyassocIsToBeEvaluatedStatus(pNetwork->status()))
        return Tyrn::eOk;
    // The network notifies its own owner in turn, while the other actions in it keep their status.
    return pNetwork->setStatus(kChangedTransitivelyAssocStatus, true, false);
}

Tyrn::ErrorStatus TyDbAssocAction::addParam(TyDbObjectId paramId, int& paramIndex)
{
    // The index is the new parameter's place among those of the same name, counted from zero. It
    // must be taken before the adoption, which would add the parameter itself: with two of that
    // name present, the new one gets 2. On failure paramIndex is left alone.
    const int index = tyassocParamsNamed(mParams, tyassocParamName(paramId)).length();
    if (const Tyrn::ErrorStatus es = tyassocAdopt(this, mParams, paramId); es != Tyrn::eOk)
        return es;
    paramIndex = index;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocAction::removeParam(TyDbObjectId paramId, bool alsoEraseIt)
{
    return tyassocRelease(this, mParams, paramId, alsoEraseIt);
}

TyDbObjectIdArray TyDbAssocAction::ownedParams() const
{
    assertReadEnabled();
    return mParams;
}

Tyrn::ErrorStatus TyDbAssocAction::addDependency(TyDbObjectId dependencyId)
{
    if (dependencyId.objectClass() && !dependencyId.objectClass()->isDerivedFrom(TyDbAssocDependency::desc()))
        return Tyrn::eNotThatKindOfClass;
    return tyassocAdopt(this, mDependencies, dependencyId);
}

Tyrn::ErrorStatus TyDbAssocAction::removeDependency(TyDbObjectId dependencyId, bool alsoEraseIt)
{
    return tyassocRelease(this, mDependencies, dependencyId, alsoEraseIt);
}

// A dependency is returned if it has at least one of the wanted flags. With both arguments false
// the list is empty, and a dependency with neither flag is not returned for any arguments.
TyDbObjectIdArray TyDbAssocAction::getDependencies(bool readDependenciesWanted, bool writeDependenciesWanted) const
{
    assertReadEnabled();
    TyDbObjectIdArray wanted;
    for (const TyDbObjectId& id : mDependencies) {
        TyDbObjectPointer<TyDbAssocDependency> pDependency(id, TyDb::kForRead);
        if (pDependency.openStatus() != Tyrn::eOk)
            continue;
        if ((readDependenciesWanted && pDependency->isReadDependency())
            || (writeDependenciesWanted && pDependency->isWriteDependency()))
            wanted.append(id);
    }
    return wanted;
}

// Goes from the object to its dependencies and from those to their actions. An action with two
// dependencies on the object is listed once.
Tyrn::ErrorStatus TyDbAssocAction::getActionsDependentOnObject(const TyDbObject* pObject, bool readDependenciesWanted,
                                                               bool writeDependenciesWanted,
                                                               TyDbObjectIdArray& actionIds)
{
    TyDbObjectIdArray dependencyIds;
    if (const Tyrn::ErrorStatus es = TyDbAssocDependency::getDependenciesOnObject(
            pObject, readDependenciesWanted, writeDependenciesWanted, dependencyIds);
        es != Tyrn::eOk)
        return es;
    // Cleared only after the query has succeeded, so an error leaves the caller's list as it was.
    actionIds.removeAll();
    for (const TyDbObjectId& id : dependencyIds) {
        TyDbObjectPointer<TyDbAssocDependency> pDependency(id, TyDb::kForRead);
        if (pDependency.openStatus() == Tyrn::eOk && !actionIds.contains(pDependency->owningAction()))
            actionIds.append(pDependency->owningAction());
    }
    return Tyrn::eOk;
}

// The body, parameters and dependencies are not reported here, because subErase adds them itself
// and setStatus looks only for actions. A class that owns more overrides this, and both methods
// then reach its objects.
TyDbObjectIdArray TyDbAssocAction::ownedObjects() const
{
    return TyDbObjectIdArray();
}

// An undo puts back each owned object through records of its own.
Tyrn::ErrorStatus TyDbAssocAction::subErase(bool erasing)
{
    if (database()->isCurrentlyUndoing())
        return TyDbObject::subErase(erasing);
    TyDbObjectIdArray owned = ownedObjects();
    owned.append(mBodyId);
    owned.append(mParams);
    owned.append(mDependencies);
    // The owned objects go first, so an error among them returns before this object's own state
    // changes. The erasing flag is passed on, so unerasing the action asks for them back as well.
    if (const Tyrn::ErrorStatus es = tyassocEraseAll(owned, erasing); es != Tyrn::eOk)
        return es;
    return TyDbObject::subErase(erasing);
}

Tyrn::ErrorStatus TyDbAssocAction::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // dwgInActionPart depends on this order: version, status, body, parameters, dependencies. The
    // ids are filed as hard ownership, unlike the soft pointers in a constraint group's paths.
    tyassocDwgOutVersion(pFiler);
    pFiler->writeInt32(int32_t(mStatus));
    tyassocDwgOutId(pFiler, TyAssocIdKind::kHardOwnership, mBodyId);
    tyassocDwgOutIds(pFiler, TyAssocIdKind::kHardOwnership, mParams);
    return tyassocDwgOutIds(pFiler, TyAssocIdKind::kHardOwnership, mDependencies);
}

// Fills part and changes no member, so a derived class can read its own data after this and still
// give up without a trace.
Tyrn::ErrorStatus TyDbAssocAction::dwgInActionPart(TyDbDwgFiler* pFiler, FiledPart& part)
{
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part.host); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInVersion(pFiler); es != Tyrn::eOk)
        return es;
    int32_t status = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt32(&status); es != Tyrn::eOk)
        return es;
    // Checked as a plain number, before it is turned into a status.
    if (!isKnownStatus(status))
        return Tyrn::eInvalidInput;
    if (const Tyrn::ErrorStatus es = tyassocDwgInId(pFiler, TyAssocIdKind::kHardOwnership, part.bodyId);
        es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInIds(pFiler, TyAssocIdKind::kHardOwnership, part.params);
        es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInIds(pFiler, TyAssocIdKind::kHardOwnership, part.dependencies);
        es != Tyrn::eOk)
        return es;
    part.status = TyDbAssocStatus(status);
    return Tyrn::eOk;
}

// Cannot report failure, so it is called only when the whole record has been read. The swaps leave
// the former lists in part, which is of no further use to the caller.
void TyDbAssocAction::storeActionPart(FiledPart& part) noexcept
{
    storeHostPart(part.host);
    mStatus = part.status;
    mBodyId = part.bodyId;
    std::swap(mParams, part.params);
    std::swap(mDependencies, part.dependencies);
}

// For an action without data of its own. The constraint group calls the two steps itself instead,
// as this method would store the action's part before the group's had been read.
Tyrn::ErrorStatus TyDbAssocAction::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInActionPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeActionPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocAction::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDxfOutVersion(pFiler, kSubclass);
    pFiler->writeInt32(kStatusGroup, int32_t(mStatus));
    pFiler->writeObjectId(kBodyGroup, mBodyId);
    tyassocDxfOutIds(pFiler, kOwnedGroup, mParams);
    return tyassocDxfOutIds(pFiler, kOwnedGroup, mDependencies);
}

// The text counterpart of dwgInActionPart, with the same promise to change no member. The order
// must follow dxfOutFields, above all for the ids, which share a group code.
Tyrn::ErrorStatus TyDbAssocAction::dxfInActionPart(TyDbDxfFiler* pFiler, FiledPart& part)
{
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part.host); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDxfInVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    int32_t status = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, kStatusGroup, status); es != Tyrn::eOk)
        return es;
    if (!isKnownStatus(status))
        return Tyrn::eInvalidInput;
    if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, kBodyGroup, part.bodyId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDxfInIds(pFiler, kOwnedGroup, part.params); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDxfInIds(pFiler, kOwnedGroup, part.dependencies); es != Tyrn::eOk)
        return es;
    part.status = TyDbAssocStatus(status);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocAction::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInActionPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeActionPart(part);
    return Tyrn::eOk;
}
