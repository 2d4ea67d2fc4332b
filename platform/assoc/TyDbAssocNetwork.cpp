/*
 * Keeps a list of action ids, and finds or makes the network that holds them under a key in an
 * object's extension dictionary or in the database's named objects dictionary. Both lookups end in
 * networkInDictionary, and a network newly made for an object can also be listed in the
 * database-wide one. The list mActions may mix actions the network owns with ones it merely refers
 * to, and it keeps the ids of erased actions. Filing in works on local copies first, so a record
 * that fails part way leaves the network as it was.
 */
#include "assoc/TyDbAssocNetwork.h"

#include "TyDbAssocFiling.h"
#include "TyDbAssocOwnedIds.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocNetwork, TyDbAssocAction, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYASSOCNETWORK", u"TyAssoc");

namespace {

constexpr char16_t kSubclass[] = u"TyDbAssocNetwork";
constexpr char16_t kDefaultKey[] = u"TY_ASSOCNETWORK";
constexpr int kActionGroup = 330;

TyString keyOrDefault(const TyString& key)
{
    return key.isEmpty() ? TyString(kDefaultKey) : key;
}

// The network under `key` in the dictionary, made when asked to; null when there is none.
TyDbObjectId networkInDictionary(TyDbObjectId dictionaryId, const TyString& key, bool createIfDoesNotExist)
{
    TyDbObjectId networkId;
    {
        // The dictionary is opened for read first and let go at the end of this block, so that it
        // can be opened for write below and a plain lookup needs no write access.
        TyDbObjectPointer<TyDbDictionary> pDictionary(dictionaryId, TyDb::kForRead);
        if (pDictionary.openStatus() != Tyrn::eOk)
            return TyDbObjectId::kNull;
        // A key already taken by something other than a network gives null even when creation is
        // asked for, so that entry is not replaced.
        if (pDictionary->getAt(key.kwszPtr(), networkId) == Tyrn::eOk)
            return networkId.objectClass() && networkId.objectClass()->isDerivedFrom(TyDbAssocNetwork::desc())
                ? networkId : TyDbObjectId::kNull;
    }
    if (!createIfDoesNotExist)
        return TyDbObjectId::kNull;
    TyDbObjectPointer<TyDbDictionary> pDictionary(dictionaryId, TyDb::kForWrite);
    if (pDictionary.openStatus() != Tyrn::eOk)
        return TyDbObjectId::kNull;
    TyDbAssocNetwork* pNetwork = new TyDbAssocNetwork;
    // The dictionary takes the network over only when setAt succeeds. On failure it still belongs
    // to this function and is deleted; after success it must be closed instead.
    if (pDictionary->setAt(key.kwszPtr(), pNetwork, networkId) != Tyrn::eOk) {
        delete pNetwork;
        return TyDbObjectId::kNull;
    }
    pNetwork->close();
    return networkId;
}

// The owner may be open already (a block a cloning copies into, say): it is used as it is.
TyDbObjectId extensionDictionaryOf(TyDbObjectId ownerId, bool createIfDoesNotExist)
{
    {
        TyDbObjectAccess owner;
        if (owner.forRead(ownerId, false, nullptr) != Tyrn::eOk)
            return TyDbObjectId::kNull;
        // An existing dictionary is answered whatever the flag says. The owner is opened a second
        // time, for write, only when a dictionary has to be made.
        if (!owner.object()->extensionDictionary().isNull() || !createIfDoesNotExist)
            return owner.object()->extensionDictionary();
    }
    TyDbObjectAccess owner;
    if (owner.forWrite(ownerId, false, nullptr) != Tyrn::eOk || owner.object()->createExtensionDictionary() != Tyrn::eOk)
        return TyDbObjectId::kNull;
    return owner.object()->extensionDictionary();
}

}

TyDbAssocNetwork::TyDbAssocNetwork() = default;

TyDbAssocNetwork::~TyDbAssocNetwork() = default;

TyDbObjectId TyDbAssocNetwork::getInstanceFromObject(TyDbObjectId ownerId, bool createIfDoesNotExist,
                                                     bool addToTopLevelNetwork, const TyString& key)
{
    const TyDbObjectId dictionaryId = extensionDictionaryOf(ownerId, createIfDoesNotExist);
    if (dictionaryId.isNull())
        return TyDbObjectId::kNull;
    // This lookup comes before the creating one because the id alone does not tell a found network
    // from a new one, and a network that existed is not listed again.
    const bool existed = !networkInDictionary(dictionaryId, keyOrDefault(key), false).isNull();
    const TyDbObjectId networkId = networkInDictionary(dictionaryId, keyOrDefault(key), createIfDoesNotExist);
    if (existed || networkId.isNull() || !addToTopLevelNetwork)
        return networkId;
    // The new network is listed by id alone, with false for ownership, so it keeps the extension
    // dictionary as its owner. Its id is returned whether or not the listing succeeds.
    TyDbObjectPointer<TyDbAssocNetwork> pTopLevel(getInstanceFromDatabase(ownerId.database(), true),
                                                  TyDb::kForWrite);
    if (pTopLevel.openStatus() == Tyrn::eOk)
        pTopLevel->addAction(networkId, false);
    return networkId;
}

TyDbObjectId TyDbAssocNetwork::getInstanceFromDatabase(TyDbDatabase* pDatabase, bool createIfDoesNotExist,
                                                       const TyString& key)
{
    if (!pDatabase)
        return TyDbObjectId::kNull;
    return networkInDictionary(pDatabase->namedObjectsDictionaryId(), keyOrDefault(key), createIfDoesNotExist);
}

Tyrn::ErrorStatus TyDbAssocNetwork::addAction(TyDbObjectId actionId, bool alsoSetAsDatabaseOwner)
{
    if (actionId.isNull())
        return Tyrn::eNullObjectId;
    // An id whose class is not known passes this check; a known class that is not an action is
    // refused.
    if (actionId.objectClass() && !actionId.objectClass()->isDerivedFrom(TyDbAssocAction::desc()))
        return Tyrn::eNotThatKindOfClass;
    // Adopting opens the action for write, so the caller must have closed it. The path below
    // records just the id and works while the action is open.
    if (alsoSetAsDatabaseOwner)
        return tyassocAdopt(this, mActions, actionId);
    // Duplicates and the network's own id are refused, so the list holds an action once and never
    // names itself.
    if (mActions.contains(actionId) || actionId == objectId())
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mActions.append(actionId);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocNetwork::removeAction(TyDbObjectId actionId, bool alsoEraseIt)
{
    return tyassocRelease(this, mActions, actionId, alsoEraseIt);
}

TyDbObjectIdArray TyDbAssocNetwork::getActions() const
{
    assertReadEnabled();
    TyDbObjectIdArray live;
    // Erased actions are left out of the answer but stay in mActions, so they show up again here
    // if they are unerased.
    for (const TyDbObjectId& id : mActions) {
        if (!id.isErased())
            live.append(id);
    }
    return live;
}

TyDbObjectIdArray TyDbAssocNetwork::ownedObjects() const
{
    TyDbObjectIdArray owned;
    for (const TyDbObjectId& id : mActions) {
        TyDbObject* pAction = nullptr;
        // Erased actions are opened too, so one the network owns is reported even after its
        // erasure. Actions with another owner are passed over, as are those that cannot be opened.
        if (tydbOpenTyDbObject(pAction, id, TyDb::kForRead, true, nullptr) != Tyrn::eOk)
            continue;
        if (pAction->ownerId() == objectId())
            owned.append(id);
        pAction->close();
    }
    return owned;
}

Tyrn::ErrorStatus TyDbAssocNetwork::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocAction::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The base fields come first, then this class's version, then the ids; dwgInFields must read
    // them in the same order.
    tyassocDwgOutVersion(pFiler);
    return tyassocDwgOutIds(pFiler, TyAssocIdKind::kSoftPointer, mActions);
}

Tyrn::ErrorStatus TyDbAssocNetwork::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInActionPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInVersion(pFiler); es != Tyrn::eOk)
        return es;
    TyDbObjectIdArray actions;
    if (const Tyrn::ErrorStatus es = tyassocDwgInIds(pFiler, TyAssocIdKind::kSoftPointer, actions); es != Tyrn::eOk)
        return es;
    // Nothing is stored until all three reads have succeeded, so the base data and the action list
    // change together or not at all.
    storeActionPart(part);
    std::swap(mActions, actions);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocNetwork::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocAction::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDxfOutVersion(pFiler, kSubclass);
    return tyassocDxfOutIds(pFiler, kActionGroup, mActions);
}

Tyrn::ErrorStatus TyDbAssocNetwork::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInActionPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDxfInVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    // The ids are gathered apart from mActions, so a failure here leaves the old list and the old
    // base data in place.
    TyDbObjectIdArray actions;
    if (const Tyrn::ErrorStatus es = tyassocDxfInIds(pFiler, kActionGroup, actions); es != Tyrn::eOk)
        return es;
    storeActionPart(part);
    std::swap(mActions, actions);
    return Tyrn::eOk;
}
