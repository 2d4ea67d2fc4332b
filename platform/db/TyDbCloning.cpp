// Cloning: the deep and wblock cloning of one object (the base operations every class starts
// from), the cloning of a list of objects into an owner, and the id translation that ends a
// cloning. A clone is made of the original's class and reads the original's filing; what the
// original hard-owns is cloned into the clone, and a wblock clone also brings what the original
// hard-points to. Once everything is cloned, every clone files itself out and reads itself back
// through the translating filer, so that its ids name the clones (or the destination's
// counterparts) instead of the originals.
#include "TyDbCloneFilers.h"
#include "TyDbDeepCloneParticipants.h"
#include "TyDbIdMappingImp.h"
#include "TyDbObjectImp.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbEntity.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObject.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <iterator>
#include <memory>

namespace {

// Owner chains are short; a longer one can only be a loop in damaged data.
constexpr int kMaxOwnerDepth = 256;

bool isMapped(const TyDbIdMapping& idMap, TyDbObjectId id)
{
    TyDbIdPair pair(id);
    return idMap.compute(pair);
}

TyDbObjectId mappedValue(const TyDbIdMapping& idMap, TyDbObjectId id)
{
    TyDbIdPair pair(id);
    return idMap.compute(pair) ? pair.value() : TyDbObjectId();
}

// A new object of the original's class holding the original's data as read from the filer.
Tyrn::ErrorStatus makeClone(const TyDbObject* pOriginal, TyDbCloneFiler& filer, std::unique_ptr<TyDbObject>& pClone)
{
    std::unique_ptr<TyRxObject> pMade(pOriginal->isA()->create());
    if (!TyDbObject::cast(pMade.get()))
        return Tyrn::eNotApplicable;
    pClone.reset(static_cast<TyDbObject*>(pMade.release()));
    if (const Tyrn::ErrorStatus es = pOriginal->dwgOutFields(&filer); es != Tyrn::eOk)
        return es;
    filer.rewind();
    if (const Tyrn::ErrorStatus es = pClone->dwgInFields(&filer); es != Tyrn::eOk)
        return es;
    // The owner is the one the clone is given, never the original's.
    pClone->setOwnerId(TyDbObjectId::kNull);
    return Tyrn::eOk;
}

// The original's key in the dictionary that owns it, made free in the target dictionary with the
// smallest number that frees it; the original's handle stands for the key of an object that no
// dictionary holds.
TyString keyForClone(const TyDbObject* pOriginal, const TyDbDictionary* pTarget)
{
    TyString key;
    accessTyDbObjectForRead<TyDbDictionary> pOwner(pOriginal->ownerId());
    if (pOwner.object())
        pOwner->nameAt(pOriginal->objectId(), key);
    if (key.isEmpty()) {
        char16_t handleText[20];
        pOriginal->handle().getIntoAsciiBuffer(handleText, 20);
        key = TyString(handleText);
    }
    if (!pTarget->has(key.constPtr()))
        return key;
    for (int number = 1;; ++number) {
        const TyString candidate = key + TyString::format(u"%d", number);
        if (!pTarget->has(candidate.constPtr()))
            return candidate;
    }
}

// Places the clone under its owner in the destination. An owner that is not a clone of this
// cloning takes the clone into its contents; a clone owner gets them from the id translation.
Tyrn::ErrorStatus addToOwner(const TyDbObject* pOriginal, TyDbObject* pClone, TyRxObject* pOwner,
                             TyDbDatabase* pDestination, const TyDbIdMapping& idMap)
{
    TyDbObject* pOwnerObject = TyDbObject::cast(pOwner);
    const bool ownerIsClone = pOwnerObject && idMap.imp()->isClone(pOwnerObject->objectId());
    TyDbBlockTableRecord* pBlock = ownerIsClone ? nullptr : TyDbBlockTableRecord::cast(pOwnerObject);
    TyDbDictionary* pDictionary = ownerIsClone ? nullptr : TyDbDictionary::cast(pOwnerObject);
    TyDbEntity* pEntity = TyDbEntity::cast(pClone);
    if ((pBlock && pEntity) || pDictionary) {
        if (!pOwnerObject->isWriteEnabled())
            return Tyrn::eWasNotOpenForWrite;
        if (pBlock && pEntity)
            return pBlock->appendTyDbEntity(pEntity);
        TyDbObjectId cloneId;
        return pDictionary->setAt(keyForClone(pOriginal, pDictionary).constPtr(), pClone, cloneId);
    }
    TyDbObjectId cloneId;
    if (const Tyrn::ErrorStatus es = pDestination->addTyDbObject(cloneId, pClone); es != Tyrn::eOk)
        return es;
    if (pOwnerObject)
        pClone->setOwnerId(pOwnerObject->objectId());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus cloneInto(const TyDbObject* pOriginal, TyRxObject* pOwner, TyDbObject*& pClone,
                            TyDbIdMapping& idMap, bool isPrimary, TyDb::FilerType filerType)
{
    if (filerType == TyDb::kWblockCloneFiler)
        return pOriginal->wblockClone(pOwner, pClone, idMap, isPrimary);
    return pOriginal->deepClone(TyDbObject::cast(pOwner), pClone, idMap, isPrimary);
}

// Clones an object the original hard-owns into the original's clone, unless it is erased, gone
// or mapped already.
Tyrn::ErrorStatus cloneOwned(TyDbObjectId id, TyDbObject* pOwnerClone, TyDbIdMapping& idMap, TyDb::FilerType filerType)
{
    if (!id.isValid() || id.isErased() || isMapped(idMap, id))
        return Tyrn::eOk;
    TyDbObjectAccess original;
    if (const Tyrn::ErrorStatus es = original.forRead(id, false, nullptr); es != Tyrn::eOk)
        return es;
    TyDbObject* pClone = nullptr;
    const Tyrn::ErrorStatus es = cloneInto(original.object(), pOwnerClone, pClone, idMap, false, filerType);
    if (pClone)
        pClone->close();
    return es;
}

// Wblock-clones a referenced object into the destination's counterpart of its owner, cloning the
// owner first when the map has no counterpart for it (which may bring the object along). An
// object without owner goes to the destination database itself.
Tyrn::ErrorStatus cloneIntoOwnerCounterpart(TyDbObjectId id, TyDbIdMapping& idMap, int depth)
{
    if (depth > kMaxOwnerDepth)
        return Tyrn::eInvalidInput;
    TyDbObjectAccess original;
    if (const Tyrn::ErrorStatus es = original.forRead(id, false, nullptr); es != Tyrn::eOk)
        return es;
    const TyDbObjectId ownerId = original.object()->ownerId();
    if (!ownerId.isNull() && !isMapped(idMap, ownerId)) {
        if (const Tyrn::ErrorStatus es = cloneIntoOwnerCounterpart(ownerId, idMap, depth + 1); es != Tyrn::eOk)
            return es;
        if (isMapped(idMap, id))
            return Tyrn::eOk;
    }
    TyRxObject* pOwner = idMap.destDb();
    TyDbObjectAccess ownerCounterpart;
    if (const TyDbObjectId counterpartId = mappedValue(idMap, ownerId); !counterpartId.isNull()) {
        if (const Tyrn::ErrorStatus es = ownerCounterpart.forWrite(counterpartId, false, nullptr); es != Tyrn::eOk)
            return es;
        pOwner = ownerCounterpart.object();
    }
    TyDbObject* pClone = nullptr;
    const Tyrn::ErrorStatus es = original.object()->wblockClone(pOwner, pClone, idMap, false);
    if (pClone)
        pClone->close();
    return es;
}

Tyrn::ErrorStatus followHardPointer(TyDbObjectId id, TyDbIdMapping& idMap)
{
    if (!id.isValid() || id.isErased() || isMapped(idMap, id))
        return Tyrn::eOk;
    return cloneIntoOwnerCounterpart(id, idMap, 0);
}

// The base clone of both kinds. The clone is answered as soon as it is in the destination, so
// that a failure while cloning what it brings along leaves it to the caller to close.
Tyrn::ErrorStatus cloneObject(const TyDbObject* pOriginal, TyRxObject* pOwner, TyDbObject*& pClone,
                              TyDbIdMapping& idMap, bool isPrimary, TyDb::FilerType filerType)
{
    pClone = nullptr;
    TyDbCloneFiler filer(pOriginal->database(), filerType);
    std::unique_ptr<TyDbObject> pMade;
    if (const Tyrn::ErrorStatus es = makeClone(pOriginal, filer, pMade); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = addToOwner(pOriginal, pMade.get(), pOwner, idMap.destDb(), idMap);
        es != Tyrn::eOk) {
        if (!pMade->objectId().isNull())
            pMade.release()->close();
        return es;
    }
    pClone = pMade.release();
    idMap.assign(TyDbIdPair(pOriginal->objectId(), pClone->objectId(), true, isPrimary, true));
    pOriginal->imp()->notifyCopied(pClone);
    for (const TyDbObjectId& ownedId : filer.hardOwnedIds()) {
        if (const Tyrn::ErrorStatus es = cloneOwned(ownedId, pClone, idMap, filerType); es != Tyrn::eOk)
            return es;
    }
    if (filerType != TyDb::kWblockCloneFiler)
        return Tyrn::eOk;
    for (const TyDbObjectId& pointedId : filer.hardPointerIds()) {
        if (const Tyrn::ErrorStatus es = followHardPointer(pointedId, idMap); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

// Re-files every clone of the map through the translating filer; the first failure is answered
// after every clone had its turn.
Tyrn::ErrorStatus translateIds(const TyDbIdMapping& idMap)
{
    Tyrn::ErrorStatus first = Tyrn::eOk;
    const std::unique_ptr<TyDbIdMappingIter> pPairs(idMap.newIterator());
    for (; !pPairs->done(); pPairs->next()) {
        TyDbIdPair pair;
        pPairs->getMap(pair);
        if (!pair.isCloned() || !pair.value().isValid())
            continue;
        TyDbObjectAccess clone;
        Tyrn::ErrorStatus es = clone.forWrite(pair.value(), true, nullptr);
        if (es == Tyrn::eOk) {
            TyDbIdXlateFiler filer(idMap);
            es = clone.object()->dwgOutFields(&filer);
            filer.rewind();
            if (es == Tyrn::eOk)
                es = clone.object()->dwgInFields(&filer);
        }
        if (es != Tyrn::eOk && first == Tyrn::eOk)
            first = es;
    }
    return first;
}

// Clones each object into the owner as a primary clone, stopping at the first failure.
template <class CloneOne>
Tyrn::ErrorStatus cloneEach(const TyDbObjectIdArray& ids, CloneOne cloneOne)
{
    for (const TyDbObjectId& id : ids) {
        TyDbObjectAccess original;
        Tyrn::ErrorStatus es = original.forRead(id, false, nullptr);
        TyDbObject* pClone = nullptr;
        if (es == Tyrn::eOk)
            es = cloneOne(original.object(), pClone);
        if (pClone)
            pClone->close();
        if (es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

// Clones the listed objects, then what the deep-clone participants add once they can see in the
// map what was cloned (objects cloned already are not cloned again), then translates; the
// translation runs also after a failure, so that the clones made so far hold consistent ids, and
// the participants hear of it in any case.
template <class CloneOne>
Tyrn::ErrorStatus cloneList(const TyDbObjectIdArray& listed, TyDbIdMapping& idMap, CloneOne cloneOne)
{
    Tyrn::ErrorStatus es = cloneEach(listed, cloneOne);
    if (es == Tyrn::eOk) {
        TyDbObjectIdArray ids = listed;
        tydbAskParticipantsForMoreObjects(idMap, ids);
        es = cloneEach(ids, cloneOne);
    }
    const Tyrn::ErrorStatus translated = translateIds(idMap);
    tydbTellParticipantsIdsTranslated(idMap);
    return es != Tyrn::eOk ? es : translated;
}

bool allBelongTo(const TyDbObjectIdArray& ids, const TyDbDatabase* pDatabase)
{
    for (const TyDbObjectId& id : ids) {
        if (id.database() != pDatabase)
            return false;
    }
    return true;
}

// The fixed objects of a drawing stand for those of the other: a wblock clone enters what it
// brings into the destination's own tables, dictionaries and spaces.
void mapFixedObjects(const TyDbDatabase* pSource, const TyDbDatabase* pDestination, TyDbIdMapping& idMap)
{
    const TyDbObjectId sources[] = {pSource->namedObjectsDictionaryId(), pSource->blockTableId(),
                                    pSource->layerTableId(),             pSource->linetypeTableId(),
                                    pSource->regAppTableId(),            pSource->modelSpaceId(),
                                    pSource->paperSpaceId(),             pSource->layoutDictionaryId(),
                                    pSource->visualStyleDictionaryId()};
    const TyDbObjectId destinations[] = {pDestination->namedObjectsDictionaryId(), pDestination->blockTableId(),
                                         pDestination->layerTableId(),             pDestination->linetypeTableId(),
                                         pDestination->regAppTableId(),            pDestination->modelSpaceId(),
                                         pDestination->paperSpaceId(),             pDestination->layoutDictionaryId(),
                                         pDestination->visualStyleDictionaryId()};
    for (size_t i = 0; i < std::size(sources); ++i) {
        if (!sources[i].isNull() && !destinations[i].isNull() && !isMapped(idMap, sources[i]))
            idMap.assign(TyDbIdPair(sources[i], destinations[i], false, false, true));
    }
}

}

// ----- TyDbObject

Tyrn::ErrorStatus TyDbObject::deepClone(TyDbObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                        bool isPrimary) const
{
    pClone = nullptr;
    assertReadEnabled();
    if (!pOwner)
        return Tyrn::eNullObjectPointer;
    if (!database())
        return Tyrn::eNotInDatabase;
    if (pOwner->database() != database())
        return Tyrn::eWrongDatabase;
    if (!idMap.destDb())
        idMap.setDestDb(database());
    if (!idMap.origDb())
        idMap.setOrigDb(database());
    if (idMap.destDb() != database())
        return Tyrn::eWrongDatabase;
    if (isMapped(idMap, objectId()))
        return Tyrn::eOk;
    return subDeepClone(pOwner, pClone, idMap, isPrimary);
}

Tyrn::ErrorStatus TyDbObject::wblockClone(TyRxObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                          bool isPrimary) const
{
    pClone = nullptr;
    assertReadEnabled();
    if (!pOwner)
        return Tyrn::eNullObjectPointer;
    if (!database())
        return Tyrn::eNotInDatabase;
    if (!idMap.destDb())
        return Tyrn::eNoDatabase;
    const TyDbObject* pOwnerObject = TyDbObject::cast(pOwner);
    const TyDbDatabase* pOwnerDatabase = pOwnerObject ? pOwnerObject->database() : TyDbDatabase::cast(pOwner);
    if (pOwnerDatabase != idMap.destDb())
        return Tyrn::eWrongDatabase;
    if (!idMap.origDb())
        idMap.setOrigDb(database());
    if (isMapped(idMap, objectId()))
        return Tyrn::eOk;
    return subWblockClone(pOwner, pClone, idMap, isPrimary);
}

Tyrn::ErrorStatus TyDbObject::subDeepClone(TyDbObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                           bool isPrimary) const
{
    return cloneObject(this, pOwner, pClone, idMap, isPrimary, TyDb::kDeepCloneFiler);
}

Tyrn::ErrorStatus TyDbObject::subWblockClone(TyRxObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                             bool isPrimary) const
{
    return cloneObject(this, pOwner, pClone, idMap, isPrimary, TyDb::kWblockCloneFiler);
}

// ----- TyDbDatabase

Tyrn::ErrorStatus TyDbDatabase::deepCloneObjects(const TyDbObjectIdArray& ids, TyDbObjectId ownerId,
                                                 TyDbIdMapping& idMap)
{
    if (ownerId.isNull())
        return Tyrn::eNullObjectId;
    if (ownerId.database() != this || !allBelongTo(ids, this))
        return Tyrn::eWrongDatabase;
    TyDbObjectAccess owner;
    if (const Tyrn::ErrorStatus es = owner.forWrite(ownerId, false, nullptr); es != Tyrn::eOk)
        return es;
    idMap.setOrigDb(this);
    idMap.setDestDb(this);
    TyDbObject* pOwner = owner.object();
    return cloneList(ids, idMap, [pOwner, &idMap](const TyDbObject* pOriginal, TyDbObject*& pClone) {
        return pOriginal->deepClone(pOwner, pClone, idMap, true);
    });
}

Tyrn::ErrorStatus TyDbDatabase::wblockCloneObjects(const TyDbObjectIdArray& ids, TyDbObjectId ownerId,
                                                   TyDbIdMapping& idMap)
{
    if (ownerId.isNull())
        return Tyrn::eNullObjectId;
    if (!allBelongTo(ids, this))
        return Tyrn::eWrongDatabase;
    TyDbDatabase* pDestination = ownerId.database();
    TyDbObjectAccess owner;
    if (const Tyrn::ErrorStatus es = owner.forWrite(ownerId, false, nullptr); es != Tyrn::eOk)
        return es;
    idMap.setOrigDb(this);
    idMap.setDestDb(pDestination);
    if (pDestination != this)
        mapFixedObjects(this, pDestination, idMap);
    TyDbObject* pOwner = owner.object();
    return cloneList(ids, idMap, [pOwner, &idMap](const TyDbObject* pOriginal, TyDbObject*& pClone) {
        return pOriginal->wblockClone(pOwner, pClone, idMap, true);
    });
}
