// The drawing view's blocks: the view block that holds the generated curves, the sketch block
// that holds the view block reference, their references, and how they are made, filled from a
// projection result and erased again.
#include "viewrep/TyDbImpViewRep.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepBlockReference.h"
#include "rx/TyRxClass.h"

#include <new>

namespace {

// The last counter of the numbered names "name (n)" a new block may take.
constexpr int kLastBlockNameCounter = 10000;

// Adds the block to the table under its name or, while the host answers that the name is in
// use, under "name (0)", "name (1)", ...; no free name up to the last counter gives 151.
Tyrn::ErrorStatus addUnderFreeName(TyDbBlockTable* pTable, TyDbBlockTableRecord* pBlock, const char16_t* name,
                                   TyDbObjectId& blockId)
{
    Tyrn::ErrorStatus es = pTable->add(blockId, pBlock);
    for (int counter = 0; es == Tyrn::eDuplicateRecordName; ++counter) {
        pBlock->setName(TyString::format(u"%s (%d)", name, counter));
        es = pTable->add(blockId, pBlock);
        if (es != Tyrn::eOk && counter == kLastBlockNameCounter)
            return Tyrn::eNoFreeBlockName;
    }
    return es;
}

// The reference of the kind asked for; null when memory runs out.
TyDbBlockReference* newReference(TyDbImpViewRep::BlockType type, const TyGePoint3d& position,
                                 const TyDbObjectId& blockId)
{
    try {
        if (type == TyDbImpViewRep::kViewRepBlockReference)
            return new TyDbViewRepBlockReference(position, blockId);
        return new TyDbBlockReference(position, blockId);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void eraseBlock(const TyDbObjectId& blockId)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    if (pBlock.openStatus() == Tyrn::eOk)
        pBlock->erase();
}

// The block of the reference, then depth first those of its nested references. `path` holds
// the blocks being walked, from the top: a reference to one of them is not entered again.
Tyrn::ErrorStatus collectBlocks(const TyDbObjectId& referenceId, TyDbObjectIdArray& path, TyDbObjectIdArray& blockIds)
{
    TyDbObjectPointer<TyDbBlockReference> pReference(referenceId, TyDb::kForRead, true);
    if (pReference.openStatus() != Tyrn::eOk)
        return pReference.openStatus();
    const TyDbObjectId blockId = pReference->blockTableRecord();
    pReference.close();
    if (path.contains(blockId))
        return Tyrn::eOk;
    blockIds.append(blockId);
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    const TyDbObjectIdArray entityIds = pBlock->entityIds();
    pBlock.close();
    path.append(blockId);
    for (const TyDbObjectId& entityId : entityIds) {
        const TyRxClass* pClass = entityId.objectClass();
        if (!pClass || !pClass->isDerivedFrom(TyDbBlockReference::desc()))
            continue;
        if (const Tyrn::ErrorStatus es = collectBlocks(entityId, path, blockIds); es != Tyrn::eOk)
            return es;
    }
    path.removeLast();
    return Tyrn::eOk;
}

// Each id once, in the order of its first appearance.
TyDbObjectIdArray distinctIds(const TyDbObjectIdArray& ids)
{
    TyDbObjectIdArray distinct;
    for (const TyDbObjectId& id : ids) {
        if (!distinct.contains(id))
            distinct.append(id);
    }
    return distinct;
}

Tyrn::ErrorStatus eraseReference(const TyDbObjectId& referenceId)
{
    if (referenceId.isErased())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbBlockReference> pReference(referenceId, TyDb::kForWrite);
    if (pReference.openStatus() != Tyrn::eOk)
        return pReference.openStatus();
    return pReference->erase();
}

// Erases, pass by pass, the blocks nothing refers to any longer: erasing an outer block lets
// the blocks nested in it go in the next pass.
Tyrn::ErrorStatus erasePurgeableBlocks(TyDbDatabase* pDatabase, TyDbObjectIdArray& blockIds)
{
    while (!blockIds.isEmpty()) {
        TyDbObjectIdArray purgeable = blockIds;
        if (const Tyrn::ErrorStatus es = pDatabase->purge(purgeable); es != Tyrn::eOk)
            return es;
        if (purgeable.isEmpty())
            return Tyrn::eOk;
        for (const TyDbObjectId& blockId : purgeable) {
            blockIds.remove(blockId);
            TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
            if (pBlock.openStatus() != Tyrn::eOk)
                return pBlock.openStatus();
            if (const Tyrn::ErrorStatus es = pBlock->erase(); es != Tyrn::eOk)
                return es;
        }
    }
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbImpViewRep::createAndInsertBlock(const char16_t* name, const TyGePoint3d& position,
                                                       TyDbBlockTableRecord* pOwner, BlockType type,
                                                       TyDbObjectId& blockId, TyDbObjectId& referenceId)
{
    TyDbDatabase* pDatabase = pOwner->database();
    TyDbObjectPointer<TyDbBlockTable> pTable(pDatabase->blockTableId(), TyDb::kForWrite);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock;
    pBlock.create();
    pBlock->setName(name);
    TyDbObjectId newBlockId;
    if (const Tyrn::ErrorStatus es = addUnderFreeName(pTable, pBlock, name, newBlockId); es != Tyrn::eOk)
        return es;
    pBlock.close();
    pTable.close();

    TyDbBlockReference* pReference = newReference(type, position, newBlockId);
    if (!pReference) {
        eraseBlock(newBlockId);
        return Tyrn::eOutOfMemory;
    }
    pReference->setLayer(pDatabase->clayer());
    TyDbObjectId newReferenceId;
    if (const Tyrn::ErrorStatus es = pOwner->appendTyDbEntity(newReferenceId, pReference); es != Tyrn::eOk) {
        delete pReference;
        eraseBlock(newBlockId);
        return es;
    }
    pReference->close();
    blockId = newBlockId;
    referenceId = newReferenceId;
    return Tyrn::eOk;
}

void TyDbImpViewRep::eraseGraphicEntities(const TyDbObjectIdArray* pEntityIds)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockTableRecordId(), TyDb::kForWrite);
    if (pBlock.openStatus() != Tyrn::eOk)
        return;
    for (const TyDbObjectId& entityId : pBlock->entityIds()) {
        if (pEntityIds && !pEntityIds->contains(entityId))
            continue;
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
        if (pEntity.openStatus() == Tyrn::eOk)
            pEntity->erase();
    }
}

Tyrn::ErrorStatus TyDbImpViewRep::eraseBlockReferenceAndBlockTableRecord(const TyDbObjectId& referenceId)
{
    if (referenceId.isNull())
        return Tyrn::eOk;
    TyDbObjectIdArray listed;
    if (const Tyrn::ErrorStatus es = getAllBTRs(referenceId, listed); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = eraseReference(referenceId); es != Tyrn::eOk)
        return es;
    // A block referenced twice is listed twice but erased once.
    TyDbObjectIdArray blockIds = distinctIds(listed);
    return erasePurgeableBlocks(referenceId.database(), blockIds);
}

Tyrn::ErrorStatus TyDbImpViewRep::getAllBTRs(const TyDbObjectId& referenceId, TyDbObjectIdArray& blockIds)
{
    TyDbObjectIdArray path;
    return collectBlocks(referenceId, path, blockIds);
}
