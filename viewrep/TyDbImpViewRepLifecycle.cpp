// What a drawing view adds when the host audits, erases, undoes in part or clones it.
#include "viewrep/TyDbImpViewRep.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "assoc/TyDbAssocNetwork.h"
#include "border/TyDbViewBorder.h"
#include "db/DbUtil.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepImage.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchManager.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

namespace {

// The host's full id check: not null, resolvable, not erased.
constexpr int kValidateAll = 11;

bool isValidAs(const TyDbObjectId& id, const TyRxClass* pClass)
{
    return pClass && DbUtil::validateId(id, pClass, kValidateAll) == Tyrn::eOk;
}

bool isValidId(const TyDbObjectId& id)
{
    return DbUtil::validateId(id, nullptr, kValidateAll) == Tyrn::eOk;
}

// What one audit of a view found and fixed.
struct AuditTally {
    int errors = 0;
    int fixes = 0;

    void found(bool fixed)
    {
        ++errors;
        if (fixed)
            ++fixes;
    }
};

}

Tyrn::ErrorStatus TyDbImpViewRep::audit(TyDbAuditInfo* pAuditInfo)
{
    const Tyrn::ErrorStatus baseStatus = mpOwner->TyDbObject::audit(pAuditInfo);
    if (!mpOwner->database() || !pAuditInfo)
        return baseStatus;
    if (pAuditInfo->auditPass() != 2)
        return baseStatus;
    const bool fixing = pAuditInfo->fixErrors();
    // A view that cannot be made writable is still checked; what it found then stays unfixed.
    TyDbObjectAccess access;
    if (fixing)
        access.forWrite(mpOwner, nullptr);
    else
        access.forRead(mpOwner->objectId(), true, nullptr);
    const bool canFix = fixing && access.status() == Tyrn::eOk;

    AuditTally tally;
    // A view without its block reference or its border cannot be shown or edited: it goes.
    if (!isValidAs(mViewBlockReferenceId, TyDbViewRepBlockReference::desc()))
        tally.found(canFix && eraseForAudit());
    if (!isValidAs(mViewBorderId, TyDbViewBorder::desc()))
        tally.found(canFix && eraseForAudit());
    // A shaded view without its image or the viewport that shows it becomes unshaded.
    if (hasFlag(kShaded)) {
        if (!isValidAs(mImageEntityId, TyDbViewRepImage::desc()))
            tally.found(canFix && unshadeForAudit(false));
        if (!isValidId(mImageViewportId))
            tally.found(canFix && unshadeForAudit(true));
    }

    if (tally.errors == 0)
        return baseStatus;
    pAuditInfo->errorsFound(tally.errors);
    if (!fixing)
        return Tyrn::eAuditErrorsFound;
    pAuditInfo->errorsFixed(tally.fixes);
    if (baseStatus != Tyrn::eOk)
        return baseStatus;
    return tally.fixes == tally.errors ? Tyrn::eAuditFixedAll : Tyrn::eAuditFixedSome;
}

bool TyDbImpViewRep::eraseForAudit()
{
    if (mpOwner->isErased())
        return true;
    return mpOwner->erase() == Tyrn::eOk;
}

bool TyDbImpViewRep::unshadeForAudit(bool dropImageViewport)
{
    assertWrite();
    mFlags &= ~kShaded;
    mImageEntityId.setNull();
    if (dropImageViewport)
        mImageViewportId.setNull();
    return true;
}

Tyrn::ErrorStatus TyDbImpViewRep::subErase(bool erasing)
{
    // Undo puts the companions back by itself: erasing them again would undo the undo.
    if (!erasing || mpOwner->isUndoing())
        return Tyrn::eOk;
    TyDbDatabase* pDatabase = mpOwner->database();
    if (pDatabase && pDatabase->isCurrentlyUndoing())
        return Tyrn::eOk;
    assertWrite();
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    const bool notify = pEvents && (TyDbAssocViewRepActionBody::msEnableDeepCloneStack.empty() ||
                                    TyDbAssocViewRepActionBody::isDeepCloneEnabled());
    if (notify)
        pEvents->onViewRepErasing(mpOwner);

    eraseSelSet();
    eraseViewRepSource();
    eraseViewRepOrientation();
    eraseViewRepOrientationDef();
    eraseViewRepImageEntity();
    eraseImageViewport();
    Tyrn::ErrorStatus status = eraseViewRepCutDefinitions();
    if (mpSketchManager)
        status = eraseBlockReferenceAndBlockTableRecord(blockReference());

    _deleteLogical();
    _deleteSketchManager();
    _deleteBodyManager(true);

    if (notify)
        pEvents->onViewRepErased(mpOwner);
    return status;
}

// The only records a view writes are its sketch manager's; a code outside theirs is passed over.
Tyrn::ErrorStatus TyDbImpViewRep::applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass*)
{
    uint16_t opcode = 0;
    if (const Tyrn::ErrorStatus es = pUndoFiler->readUInt16(&opcode); es != Tyrn::eOk)
        return es;
    if (opcode < kSketchCreated || opcode > kSketchConstructionLineTypeChanged || !mpSketchManager)
        return Tyrn::eOk;
    return mpSketchManager->applyPartialUndo(pUndoFiler, opcode);
}

namespace {

void appendIfSet(TyDbObjectIdArray& ids, const TyDbObjectId& id)
{
    if (!id.isNull())
        ids.append(id);
}

bool isCopiedElsewhere(TyDb::DeepCloneType context)
{
    return context == TyDb::kDcInsert || context == TyDb::kDcInsertCopy;
}

// Whether the network of the layout that holds the viewport is mapped already: the layout is
// being copied with its viewports then, and they are not the view's to clone.
bool isLayoutNetworkMapped(const TyDbObjectId& viewportId, const TyDbIdMapping& idMap)
{
    TyDbObjectPointer<TyDbObject> pViewport(viewportId, TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return false;
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(pViewport->ownerId(), false, true);
    TyDbIdPair pair(networkId);
    return !networkId.isNull() && idMap.compute(pair);
}

// Clones the object into its own owner as a primary clone; a cloned block record becomes an
// anonymous sketch block of the owner's block table.
Tyrn::ErrorStatus deepCloneIntoOwner(const TyDbObjectId& id, TyDbIdMapping& idMap)
{
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
    if (pObject.openStatus() != Tyrn::eOk)
        return pObject.openStatus();
    // The owner may be the one the view itself is cloned into, open for write already.
    accessTyDbObjectForWrite<TyDbObject> pOwner(pObject->ownerId());
    if (pOwner.openStatus() != Tyrn::eOk)
        return pOwner.openStatus();
    TyDbObject* pClone = nullptr;
    if (const Tyrn::ErrorStatus es = pObject->deepClone(pOwner.object(), pClone, idMap, true); es != Tyrn::eOk)
        return es;
    if (!pClone)
        return Tyrn::eOk;
    TyDbBlockTableRecord* pBlock = TyDbBlockTableRecord::cast(pClone);
    TyDbBlockTable* pTable = TyDbBlockTable::cast(pOwner.object());
    if (pBlock && pTable && pBlock->setName(u"*S") == Tyrn::eOk)
        pTable->add(pBlock);
    pClone->close();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus wblockCloneInto(const TyDbObjectId& id, TyDbBlockTableRecord* pModelSpace, TyDbIdMapping& idMap)
{
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
    if (pObject.openStatus() != Tyrn::eOk)
        return pObject.openStatus();
    TyDbObject* pClone = nullptr;
    if (const Tyrn::ErrorStatus es = pObject->wblockClone(pModelSpace, pClone, idMap, true); es != Tyrn::eOk)
        return es;
    if (pClone)
        pClone->close();
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbImpViewRep::subDeepClone(TyDbObject*, TyDbObject*& pClone, TyDbIdMapping& idMap, bool) const
{
    if (!pClone || isCopiedElsewhere(idMap.deepCloneContext()))
        return Tyrn::eOk;
    // What a view has not got is not cloned: a null id is left out.
    TyDbObjectIdArray ids;
    const TyDbObjectId sketchReferenceId = mpSketchManager ? mpSketchManager->sketchBlockReference() : TyDbObjectId();
    if (!sketchReferenceId.isNull()) {
        ids.append(sketchReferenceId);
        // The blocks that could be collected go along; one that cannot be opened stops the
        // cloning below when its turn comes.
        TyDbObjectIdArray blockIds;
        getAllBTRs(sketchReferenceId, blockIds);
        ids.append(blockIds);
    }
    const TyDbObjectId mainViewportId = viewportId();
    const bool viewportsFollow = !isLayoutNetworkMapped(mainViewportId, idMap);
    if (viewportsFollow)
        appendIfSet(ids, mainViewportId);
    // The image viewport goes along shaded or not: a copy that kept the original's would take it
    // with it when erased.
    if (hasFlag(kShaded))
        appendIfSet(ids, mImageEntityId);
    if (viewportsFollow)
        appendIfSet(ids, mImageViewportId);
    for (const TyDbObjectId& id : ids) {
        if (const Tyrn::ErrorStatus es = deepCloneIntoOwner(id, idMap); es != Tyrn::eOk)
            return es;
    }
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    if (pEvents && TyDbAssocViewRepActionBody::isDeepCloneEnabled())
        pEvents->onViewRepCloned(mpOwner, pClone, idMap);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::subWblockClone(TyRxObject*, TyDbObject*& pClone, TyDbIdMapping& idMap, bool) const
{
    if (!pClone || !mpSketchManager)
        return Tyrn::eOk;
    const TyDbObjectId sketchReferenceId = mpSketchManager->sketchBlockReference();
    if (sketchReferenceId.isNull() || sketchReferenceId.isErased())
        return Tyrn::eOk;
    TyDbDatabase* pDestination = idMap.destDb() ? idMap.destDb() : pClone->database();
    if (!pDestination)
        return Tyrn::eNoDatabase;
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(pDestination->modelSpaceId(), TyDb::kForRead);
    if (pModelSpace.openStatus() != Tyrn::eOk)
        return pModelSpace.openStatus();
    if (const Tyrn::ErrorStatus es = pModelSpace->upgradeOpen(); es != Tyrn::eOk)
        return es;
    TyDbObjectIdArray ids{sketchReferenceId};
    if (hasFlag(kShaded)) {
        appendIfSet(ids, mImageEntityId);
        appendIfSet(ids, mImageViewportId);
    }
    for (const TyDbObjectId& id : ids) {
        if (const Tyrn::ErrorStatus es = wblockCloneInto(id, pModelSpace.object(), idMap); es != Tyrn::eOk)
            return es;
    }
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    if (pEvents && TyDbAssocViewRepActionBody::isDeepCloneEnabled())
        pEvents->onViewRepCloned(mpOwner, pClone, idMap);
    return Tyrn::eOk;
}
