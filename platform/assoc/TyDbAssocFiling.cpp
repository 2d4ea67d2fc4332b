/*
 * Reads and writes the pieces that association classes have in common, in binary (DWG) and in text
 * (DXF). Each reader mirrors its writer: the version comes first in a class's data, and a list is
 * a count followed by that many ids, so a change on one side needs the same change on the other.
 * The list readers hand over their result only when the whole list has been read.
 */
#include "TyDbAssocFiling.h"

#include "db/TyDb.h"
#include "db/TyResbuf.h"

namespace {

// The item is cleared first so that nothing from an earlier group remains. The group must be the
// very next one; any other code is a sequence error and is not skipped.
Tyrn::ErrorStatus readGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item)
{
    item = resbuf{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    return item.restype == groupCode ? Tyrn::eOk : Tyrn::eBadDxfSequence;
}

}

Tyrn::ErrorStatus tyassocDwgInVersion(TyDbDwgFiler* pFiler)
{
    int16_t version = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt16(&version); es != Tyrn::eOk)
        return es;
    // With the current version 1, a stored 2 gives eMakeMeProxy, while 0 or a negative number is
    // invalid input.
    if (version > kTyAssocClassVersion)
        return Tyrn::eMakeMeProxy;
    return version < 1 ? Tyrn::eInvalidInput : Tyrn::eOk;
}

Tyrn::ErrorStatus tyassocDwgOutVersion(TyDbDwgFiler* pFiler)
{
    return pFiler->writeInt16(kTyAssocClassVersion);
}

// The kind must be the one the id was written with, since each has its own filer call. The id is
// assigned even when the read fails, so callers go by the status.
Tyrn::ErrorStatus tyassocDwgInId(TyDbDwgFiler* pFiler, TyAssocIdKind kind, TyDbObjectId& id)
{
    if (kind == TyAssocIdKind::kSoftPointer) {
        TyDbSoftPointerId softId;
        const Tyrn::ErrorStatus es = pFiler->readSoftPointerId(&softId);
        id = softId;
        return es;
    }
    TyDbHardOwnershipId ownedId;
    const Tyrn::ErrorStatus es = pFiler->readHardOwnershipId(&ownedId);
    id = ownedId;
    return es;
}

Tyrn::ErrorStatus tyassocDwgOutId(TyDbDwgFiler* pFiler, TyAssocIdKind kind, TyDbObjectId id)
{
    if (kind == TyAssocIdKind::kSoftPointer)
        return pFiler->writeSoftPointerId(TyDbSoftPointerId(id));
    return pFiler->writeHardOwnershipId(TyDbHardOwnershipId(id));
}

Tyrn::ErrorStatus tyassocDwgInIds(TyDbDwgFiler* pFiler, TyAssocIdKind kind, TyDbObjectIdArray& ids)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, 1, count); es != Tyrn::eOk)
        return es;
    // Ids are collected aside, so the caller's array keeps its contents if a read fails midway.
    TyDbObjectIdArray read;
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectId id;
        if (const Tyrn::ErrorStatus es = tyassocDwgInId(pFiler, kind, id); es != Tyrn::eOk)
            return es;
        read.append(id);
    }
    ids = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyassocDwgOutIds(TyDbDwgFiler* pFiler, TyAssocIdKind kind, const TyDbObjectIdArray& ids)
{
    // Single writes are not checked here; the filer's status at the end stands for the whole list.
    pFiler->writeInt32(int32_t(ids.length()));
    for (const TyDbObjectId& id : ids)
        tyassocDwgOutId(pFiler, kind, id);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus tyassocDxfInVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName)
{
    // A filer already in error reports its own status; a missing marker is reported just when the
    // filer itself is fine.
    if (!pFiler->atSubclassData(subclassName))
        return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
    resbuf item;
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, TyDb::kDxfInt16, item); es != Tyrn::eOk)
        return es;
    if (item.resval.rint > kTyAssocClassVersion)
        return Tyrn::eMakeMeProxy;
    return item.resval.rint < 1 ? Tyrn::eInvalidInput : Tyrn::eOk;
}

Tyrn::ErrorStatus tyassocDxfOutVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName)
{
    pFiler->writeSubclassData(subclassName);
    return pFiler->writeInt16(TyDb::kDxfInt16, kTyAssocClassVersion);
}

Tyrn::ErrorStatus tyassocDxfInIds(TyDbDxfFiler* pFiler, int groupCode, TyDbObjectIdArray& ids)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    // A negative count would otherwise skip the loop and pass as an empty list.
    if (count < 0)
        return Tyrn::eInvalidInput;
    TyDbObjectIdArray read;
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectId id;
        if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, groupCode, id); es != Tyrn::eOk)
            return es;
        read.append(id);
    }
    ids = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyassocDxfOutIds(TyDbDxfFiler* pFiler, int groupCode, const TyDbObjectIdArray& ids)
{
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(ids.length()));
    for (const TyDbObjectId& id : ids)
        pFiler->writeObjectId(groupCode, id);
    return pFiler->filerStatus();
}
