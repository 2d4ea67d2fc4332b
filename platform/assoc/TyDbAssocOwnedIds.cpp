/*
 * Changes and searches id lists that belong to some owner object. The list is passed by reference,
 * and adopting or releasing touches it last, after the object itself has been opened and changed,
 * so a failure leaves the list as it was.
 */
#include "TyDbAssocOwnedIds.h"

#include "assoc/TyDbAssocActionParam.h"
#include "db/TyDbObjectPointer.h"

Tyrn::ErrorStatus tyassocAdopt(TyDbObject* pOwner, TyDbObjectIdArray& ids, TyDbObjectId id)
{
    if (id.isNull())
        return Tyrn::eNullObjectId;
    // An owner cannot adopt itself, nor the same object twice.
    if (ids.contains(id) || id == pOwner->objectId())
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite);
    if (pObject.openStatus() != Tyrn::eOk)
        return pObject.openStatus();
    // The owner is set before the id is listed, so the list never gains an object that refused its
    // new owner.
    if (const Tyrn::ErrorStatus es = pObject->setOwnerId(pOwner->objectId()); es != Tyrn::eOk)
        return es;
    pOwner->assertWriteEnabled();
    ids.append(id);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyassocRelease(TyDbObject* pOwner, TyDbObjectIdArray& ids, TyDbObjectId id, bool alsoEraseIt)
{
    if (!ids.contains(id))
        return Tyrn::eNotInList;
    // An object already erased is not opened; its id just leaves the list. Without erasing, the
    // object is not touched and its owner id stays as it is.
    if (alsoEraseIt && !id.isErased()) {
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite);
        if (pObject.openStatus() != Tyrn::eOk)
            return pObject.openStatus();
        if (const Tyrn::ErrorStatus es = pObject->erase(); es != Tyrn::eOk)
            return es;
    }
    pOwner->assertWriteEnabled();
    ids.remove(id);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyassocEraseAll(const TyDbObjectIdArray& ids, bool erasing)
{
    for (const TyDbObjectId& id : ids) {
        // With erasing true, a list of one erased and one live object opens just the live one.
        if (!id.isValid() || id.isErased() == erasing)
            continue;
        // Erased objects must be openable here, or unerasing could not reach them.
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite, true);
        if (pObject.openStatus() != Tyrn::eOk)
            return pObject.openStatus();
        if (const Tyrn::ErrorStatus es = pObject->erase(erasing); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

TyDbObjectIdArray tyassocParamsNamed(const TyDbObjectIdArray& ids, const TyString& name)
{
    TyDbObjectIdArray named;
    for (const TyDbObjectId& id : ids) {
        // The result keeps the list's order and includes every match, which lets callers pick
        // among equal names by index.
        TyDbObjectPointer<TyDbAssocActionParam> pParam(id, TyDb::kForRead);
        if (pParam.openStatus() == Tyrn::eOk && pParam->name() == name)
            named.append(id);
    }
    return named;
}

TyString tyassocParamName(TyDbObjectId paramId)
{
    TyDbObjectPointer<TyDbAssocActionParam> pParam(paramId, TyDb::kForRead);
    return pParam.openStatus() == Tyrn::eOk ? pParam->name() : TyString();
}
