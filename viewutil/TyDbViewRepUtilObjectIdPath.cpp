#include "viewutil/TyDbViewRepUtilObjectIdPath.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntityNames.h"
#include "db/TyDbHandle.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegion.h"
#include "db/TyDbSurface.h"
#include "rx/TyRxClass.h"

namespace {

constexpr size_t kHandleTextLength = 100;

// The database's own lookup first; a handle it does not know is asked of the host's entity-name
// service, which answers for the drawing being worked on.
Tyrn::ErrorStatus lookUpHandle(TyDbDatabase* pDb, uint64_t handleValue, TyDbObjectId& id)
{
    const TyDbHandle handle(handleValue);
    const Tyrn::ErrorStatus es = pDb->getTyDbObjectId(id, false, handle, 0);
    if (es != Tyrn::eUnknownHandle)
        return es;
    char16_t handleText[kHandleTextLength] = {};
    handle.getIntoAsciiBuffer(handleText, kHandleTextLength);
    TyDbAdsName name = {0, 0};
    if (tydbHandEnt(handleText, name) != kTyRtNorm)
        return Tyrn::eUnknownHandle;
    tydbGetObjectId(id, name);
    return id.isNull() ? Tyrn::eUnknownHandle : Tyrn::eOk;
}

bool isBody(const TyRxClass* pClass)
{
    return pClass->isDerivedFrom(TyDb3dSolid::desc()) || pClass->isDerivedFrom(TyDbSurface::desc())
           || pClass->isDerivedFrom(TyDbRegion::desc());
}

// After a block reference the walk goes on in the database of its block when that block comes
// from an external reference. A reference or block that does not open leaves the database as
// it is; its status is answered for the caller to use when the reference ends the chain.
Tyrn::ErrorStatus followBlockReference(TyDbObjectId referenceId, TyDbDatabase*& pDb)
{
    TyDbObjectPointer<TyDbBlockReference> pReference(referenceId, TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk)
        return pReference.openStatus();
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pReference->blockTableRecord(), TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    if (!pBlock->isFromExternalReference())
        return Tyrn::eOk;
    TyDbDatabase* pXrefDb = pBlock->xrefDatabase(true);
    if (!pXrefDb)
        return Tyrn::eNoXrefDatabase;
    pDb = pXrefDb;
    return Tyrn::eOk;
}

// One element of the chain: its id appended, and `chainEnds` set when it is a body. A block
// reference whose open fails ends the call only when it is the last element.
Tyrn::ErrorStatus resolveElement(TyDbDatabase*& pDb, uint64_t handle, bool last, TyDbObjectIdArray& ids,
                                 bool& chainEnds)
{
    TyDbObjectId id;
    if (const Tyrn::ErrorStatus es = lookUpHandle(pDb, handle, id); es != Tyrn::eOk)
        return es;
    if (id.isErased())
        return Tyrn::eWasErased;
    const TyRxClass* pClass = id.objectClass();
    if (!pClass)
        return Tyrn::eWrongObjectType;
    if (isBody(pClass)) {
        ids.append(id);
        chainEnds = true;
        return Tyrn::eOk;
    }
    if (!pClass->isDerivedFrom(TyDbBlockReference::desc()))
        return Tyrn::eWrongObjectType;
    ids.append(id);
    const Tyrn::ErrorStatus es = followBlockReference(id, pDb);
    if (es == Tyrn::eNoXrefDatabase || last)
        return es;
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::getObjectIdPathFromHandles(TyDbDatabase* pDb, std::vector<uint64_t> handles,
                                                              TyDbObjectIdArray& ids)
{
    ids.removeAll();
    if (!pDb)
        return Tyrn::eInvalidInput;
    for (size_t i = 0; i < handles.size(); ++i) {
        bool chainEnds = false;
        const Tyrn::ErrorStatus es = resolveElement(pDb, handles[i], i + 1 == handles.size(), ids, chainEnds);
        if (es != Tyrn::eOk) {
            ids.removeAll();
            return es;
        }
        if (chainEnds)
            return Tyrn::eOk;
    }
    return Tyrn::eOk;
}
