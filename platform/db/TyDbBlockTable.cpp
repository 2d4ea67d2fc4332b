/*
 * Keeps blocks as named records, each with an ordered list of entity ids, an origin, a layout id
 * and the state of an attached external drawing. An entity's owner id and the list of the block
 * that owns it have to agree, so appending and taking over change both. Methods that can fail part
 * way build their result in locals and swap it in last. Iterators walk a copy of the ids, and for
 * a resolved external reference that copy comes from the other drawing's model space. Filing
 * writes a count and then that many ids, in the order the readers expect.
 */
#include "db/TyDbBlockTable.h"

#include "TyDbCurveFiling.h"
#include "TyDbFiledOwnedIds.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSortentsTable.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

TYRX_DXF_DEFINE_MEMBERS(TyDbBlockTable, TyDbSymbolTable, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"BLOCKTABLE", u"TyDb");
TYRX_DXF_DEFINE_MEMBERS(TyDbBlockTableRecord, TyDbSymbolTableRecord, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"BLOCKRECORD", u"TyDb");

namespace {

// DXF group of the layout id, shared by dxfOutFields and dxfInFields. It has to stay the same in
// both, or a record written here no longer reads back.
constexpr int kLayoutGroup = 331;

// Case is ignored. The model space name has to match whole, while the paper space name only has to
// begin the name, so that paper space followed by "0" is still a layout but model space followed
// by "0" is not.
bool isLayoutName(const TyString& name)
{
    return name.compareNoCase(TyString(kTyDbModelSpace)) == 0
        || name.left(int(TyString(kTyDbPaperSpace).length())).compareNoCase(TyString(kTyDbPaperSpace)) == 0;
}

// "*" and one letter: a name the table numbers.
bool isBareAnonymousName(const TyString& name)
{
    // Exactly two characters: "*U" is to be numbered, while "*U3" already has its number and "*"
    // has no letter.
    if (name.length() != 2 || name.getAt(0) != u'*')
        return false;
    const char16_t letter = name.getAt(1);
    return (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
}

}

// ----- TyDbBlockTable

TyDbBlockTable::TyDbBlockTable() = default;

TyDbBlockTable::~TyDbBlockTable() = default;

TyRxClass* TyDbBlockTable::recordClass() const
{
    return TyDbBlockTableRecord::desc();
}

// Gives a bare anonymous name the lowest number from 1 that the table does not have; other names
// come back unchanged. With "*U1" and "*U3" present, "*U" becomes "*U2". The search starts over at
// 1 on each call, so gaps are filled and a long run of taken numbers is tried one by one.
TyString TyDbBlockTable::nameForNewRecord(const TyString& requestedName) const
{
    if (!isBareAnonymousName(requestedName))
        return requestedName;
    for (int number = 1;; ++number) {
        const TyString candidate = requestedName + TyString::format(u"%d", number);
        if (!has(candidate))
            return candidate;
    }
}

// ----- TyDbBlockTableRecord

struct TyDbBlockTableRecord::Imp {
    // Ids in the order they were appended or taken over, which is also the order of iteration and
    // filing. May hold erased entities, since erasing one does not remove it here.
    TyDbObjectIdArray mEntities;
    TyGePoint3d mOrigin;
    TyDbObjectId mLayoutId;
    // This and the three members after it live in memory only as far as this record goes: its
    // field filers write the origin, the entities and the layout id.
    bool mIsXref = false;
    // True only while mpXrefDatabase is set; attachXrefDatabase keeps it so, and iteratedIds
    // dereferences the pointer on the strength of it.
    bool mXrefResolved = false;
    // Not owned: the record never deletes it.
    TyDbDatabase* mpXrefDatabase = nullptr;
    TyString mXrefPath;

    // What an iterator walks: the referenced drawing's model space for a resolved external
    // reference (nothing when it cannot be read), else the block's own entities.
    TyDbObjectIdArray iteratedIds() const;
};

// Holds its own copy of the ids, so entities appended to the block after the iterator was made are
// not met. mIndex may stand at -1 or at the length, which is how both ends of the walk are told.
struct TyDbBlockTableRecordIterator::Imp {
    TyDbObjectIdArray mIds;
    int mIndex = 0;

    // An index outside the list is not skipped. That ends the loops in start and step once they
    // run off either end, and keeps the list from being read out of range.
    bool skips(bool skipDeleted) const
    {
        return skipDeleted && mIndex >= 0 && mIndex < mIds.length() && mIds[mIndex].isErased();
    }
};

TyDbBlockTableRecord::TyDbBlockTableRecord() : mpImp(new Imp) {}

TyDbBlockTableRecord::~TyDbBlockTableRecord()
{
    delete mpImp;
}

Tyrn::ErrorStatus TyDbBlockTableRecord::appendTyDbEntity(TyDbEntity* pEntity)
{
    TyDbObjectId entityId;
    return appendTyDbEntity(entityId, pEntity);
}

// Adds an entity to the end of the block. The refusals come before any change, so an entity turned
// away by them is left as it was. An entity that already has an id in this database but no owner
// is accepted and keeps its id.
Tyrn::ErrorStatus TyDbBlockTableRecord::appendTyDbEntity(TyDbObjectId& entityId, TyDbEntity* pEntity)
{
    if (!pEntity)
        return Tyrn::eNullEntityPointer;
    if (!database())
        return Tyrn::eNotInDatabase;
    if (pEntity->database() && pEntity->database() != database())
        return Tyrn::eWrongDatabase;
    // An entity with an owner is moved with assumeOwnershipOf instead; appending it here would
    // list it in two blocks.
    if (!pEntity->ownerId().isNull())
        return Tyrn::eAlreadyInDb;
    assertWriteEnabled();
    // A null layer is taken to mean that the defaults were not set yet; an entity with a layer
    // keeps the properties it has.
    if (pEntity->layerId().isNull())
        pEntity->setDatabaseDefaults(database());
    if (pEntity->objectId().isNull()) {
        if (const Tyrn::ErrorStatus es = database()->addTyDbObject(entityId, pEntity); es != Tyrn::eOk)
            return es;
    }
    entityId = pEntity->objectId();
    // Owner and list change together: computeRemaining refuses a later move of an entity whose
    // owner does not list it.
    pEntity->setOwnerId(objectId());
    mpImp->mEntities.append(entityId);
    return Tyrn::eOk;
}

// Hands the caller a new iterator that the caller has to delete, already placed on its first
// entity, or done when there is none.
Tyrn::ErrorStatus TyDbBlockTableRecord::newIterator(TyDbBlockTableRecordIterator*& pIterator, bool atBeginning,
                                                    bool skipDeleted) const
{
    assertReadEnabled();
    // Held until the iterator owns it, so that memory running out part way leaks nothing.
    std::unique_ptr<TyDbBlockTableRecordIterator::Imp> pImp(new TyDbBlockTableRecordIterator::Imp);
    pImp->mIds = mpImp->iteratedIds();
    pIterator = new TyDbBlockTableRecordIterator(pImp.get());
    pImp.release();
    pIterator->start(atBeginning, skipDeleted);
    return Tyrn::eOk;
}

// The block's own list, erased entities included. Unlike newIterator it does not look into the
// referenced drawing of an external reference.
TyDbObjectIdArray TyDbBlockTableRecord::entityIds() const
{
    assertReadEnabled();
    return mpImp->mEntities;
}

bool TyDbBlockTableRecord::isLayout() const
{
    return isLayoutName(name());
}

// A lone "*" does not count, and layout names are ruled out even where they begin with "*". "*U1"
// is anonymous.
bool TyDbBlockTableRecord::isAnonymous() const
{
    const TyString blockName = name();
    return blockName.length() > 1 && blockName.getAt(0) == u'*' && !isLayoutName(blockName);
}

TyGePoint3d TyDbBlockTableRecord::origin() const
{
    assertReadEnabled();
    return mpImp->mOrigin;
}

Tyrn::ErrorStatus TyDbBlockTableRecord::setOrigin(const TyGePoint3d& origin)
{
    assertWriteEnabled();
    mpImp->mOrigin = origin;
    return Tyrn::eOk;
}

TyDbObjectId TyDbBlockTableRecord::getLayoutId() const
{
    assertReadEnabled();
    return mpImp->mLayoutId;
}

// Stores the id alone; the layout object is neither opened nor checked.
Tyrn::ErrorStatus TyDbBlockTableRecord::setLayoutId(TyDbObjectId layoutId)
{
    assertWriteEnabled();
    mpImp->mLayoutId = layoutId;
    return Tyrn::eOk;
}

// ----- Taking entities over from other blocks

namespace {

// Whether the block `blockId` is `targetId` or holds, itself or through the blocks its
// references show, a reference to it. A block met again is not walked again, so that the walk
// ends on blocks that insert each other.
bool blockReaches(TyDbObjectId blockId, TyDbObjectId targetId, TyDbObjectIdArray& visited)
{
    if (blockId == targetId)
        return true;
    // The visited list is shared by the whole recursion, so a block reached along two paths is
    // walked once. A null block reaches nothing.
    if (blockId.isNull() || visited.contains(blockId))
        return false;
    visited.append(blockId);
    // A block that cannot be opened counts as not reaching the target, and so does a reference
    // that cannot be opened below.
    accessTyDbObjectForRead<TyDbBlockTableRecord> pBlock(blockId);
    if (pBlock.openStatus() != Tyrn::eOk)
        return false;
    for (const TyDbObjectId& id : pBlock->entityIds()) {
        // Found by class without opening, so that a block of many curves is walked cheaply.
        const TyRxClass* pClass = id.objectClass();
        if (!pClass || !pClass->isDerivedFrom(TyDbBlockReference::desc()))
            continue;
        accessTyDbObjectForRead<TyDbBlockReference> pReference(id);
        // Goes down one level for each reference. If A shows B and B shows C, asking whether A
        // reaches C walks A, then B, and ends with true when C is compared with itself.
        if (pReference.openStatus() == Tyrn::eOk && blockReaches(pReference->blockTableRecord(), targetId, visited))
            return true;
    }
    return false;
}

// Tells whether placing the entity in block `blockId` would make that block contain itself. An
// entity that is not a block reference gives a null cast and so false.
bool insertsBlock(const TyDbEntity* pEntity, TyDbObjectId blockId)
{
    const TyDbBlockReference* pReference = TyDbBlockReference::cast(pEntity);
    TyDbObjectIdArray visited;
    return pReference && blockReaches(pReference->blockTableRecord(), blockId, visited);
}

using EntityAccess = std::unique_ptr<accessTyDbObjectForWrite<TyDbEntity>>;
using BlockAccess = std::unique_ptr<accessTyDbObjectForWrite<TyDbBlockTableRecord>>;

// A block that gives entities up, held for write once however many it gives, with the entities
// it gives and, once all are known, what its list becomes.
struct GivingBlock {
    // One access for each block: takeFromGiver looks for an entry with the same owner before it
    // opens another.
    BlockAccess mpBlock;
    std::set<TyDbObjectId> mGiven;
    // Swapped with the block's list when the move is made, after which it holds the old list until
    // the transfer is destroyed.
    TyDbObjectIdArray mRemaining;
};

// What a taking block moves: the entities held for write and the blocks they leave. Sets keep
// the checks of a long list from growing with its square.
struct Transfer {
    // In the order the caller listed them, which becomes their order at the end of the taking
    // block.
    std::vector<EntityAccess> mEntities;
    std::vector<GivingBlock> mGivers;
    std::set<TyDbObjectId> mSeen;
};

// The checks that need no open object. The id is noted in `seen` last, so only ids that passed the
// other checks are recorded there.
Tyrn::ErrorStatus checkIdToTake(TyDbObjectId id, const TyDbDatabase* pDatabase, std::set<TyDbObjectId>& seen)
{
    if (id.isNull())
        return Tyrn::eNullObjectId;
    if (id.database() != pDatabase)
        return Tyrn::eWrongDatabase;
    if (id.isErased())
        return Tyrn::eWasErased;
    // insert reports false for an id already in the set, so a list such as a, b, a is refused at
    // its third id. This also holds for entities the block already owns.
    if (!seen.insert(id).second)
        return Tyrn::eInvalidInput;
    return Tyrn::eOk;
}

// Holds the block that owns the entity and notes the entity among those it gives. eInvalidInput
// when no block owns it.
Tyrn::ErrorStatus takeFromGiver(TyDbObjectId ownerId, TyDbObjectId entityId, std::vector<GivingBlock>& givers)
{
    auto found = std::find_if(givers.begin(), givers.end(),
                              [&](const GivingBlock& giver) { return (*giver.mpBlock)->objectId() == ownerId; });
    // First entity from this owner: its block is opened now and kept open for the entities that
    // follow.
    if (found == givers.end()) {
        if (ownerId.isNull())
            return Tyrn::eInvalidInput;
        auto pBlock = std::make_unique<accessTyDbObjectForWrite<TyDbBlockTableRecord>>(ownerId);
        // An owner of another class is the caller's wrong input. Other open errors are passed on
        // as they are.
        if (pBlock->openStatus() == Tyrn::eNotThatKindOfClass)
            return Tyrn::eInvalidInput;
        if (pBlock->openStatus() != Tyrn::eOk)
            return pBlock->openStatus();
        givers.push_back(GivingBlock{std::move(pBlock), {}, {}});
        // push_back may move the vector's storage, which would leave the earlier iterator
        // dangling, so it is taken afresh from the end.
        found = givers.end() - 1;
    }
    found->mGiven.insert(entityId);
    return Tyrn::eOk;
}

// What the giving block's list becomes. eInvalidInput when the block does not list an entity
// that names it as its owner.
Tyrn::ErrorStatus computeRemaining(GivingBlock& giver)
{
    // Keeps the order of the entities that stay.
    const TyDbObjectIdArray listed = (*giver.mpBlock)->entityIds();
    for (const TyDbObjectId& id : listed) {
        if (!giver.mGiven.contains(id))
            giver.mRemaining.append(id);
    }
    // The number dropped from the list has to equal the number given. With 5 listed and 2 given, 3
    // remain and 5 - 3 = 2 agrees; if one of the two is not listed, 4 remain and 5 - 4 = 1 does
    // not. An id listed twice is caught in the same way.
    if (size_t(listed.length() - giver.mRemaining.length()) != giver.mGiven.size())
        return Tyrn::eInvalidInput;
    return Tyrn::eOk;
}

// Checks and holds everything the block `takerId` takes, before anything moves.
Tyrn::ErrorStatus gatherTransfer(const TyDbObjectIdArray& ids, TyDbObjectId takerId, Transfer& transfer)
{
    for (const TyDbObjectId& id : ids) {
        if (const Tyrn::ErrorStatus es = checkIdToTake(id, takerId.database(), transfer.mSeen); es != Tyrn::eOk)
            return es;
        auto pEntity = std::make_unique<accessTyDbObjectForWrite<TyDbEntity>>(id);
        if (pEntity->openStatus() != Tyrn::eOk)
            return pEntity->openStatus();
        const TyDbObjectId ownerId = (*pEntity)->ownerId();
        // Already in the taking block: it keeps its place in the list, and its access closes at
        // the end of this turn.
        if (ownerId == takerId)
            continue;
        // Taking a reference that leads back to the taking block would make the block insert
        // itself, and a walk through nested blocks would not end.
        if (insertsBlock(pEntity->object(), takerId))
            return Tyrn::eInvalidInput;
        if (const Tyrn::ErrorStatus es = takeFromGiver(ownerId, id, transfer.mGivers); es != Tyrn::eOk)
            return es;
        // Held for write until the transfer goes, so it cannot be closed between the checks and
        // the move.
        transfer.mEntities.push_back(std::move(pEntity));
    }
    // Only after the loop above, since a giver's set is complete once all ids have been seen.
    for (GivingBlock& giver : transfer.mGivers) {
        if (const Tyrn::ErrorStatus es = computeRemaining(giver); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

}

// Moves entities from their blocks to the end of this one, all or none. If this block lists 1, 2
// and another lists 3, 4, 5, taking 4 leaves 1, 2, 4 here and 3, 5 there. An error from the
// gathering returns before any list or owner changes, and the transfer closes what it had opened.
Tyrn::ErrorStatus TyDbBlockTableRecord::assumeOwnershipOf(const TyDbObjectIdArray& entityIds)
{
    if (!database())
        return Tyrn::eNotInDatabase;
    Transfer transfer;
    if (const Tyrn::ErrorStatus es = gatherTransfer(entityIds, objectId(), transfer); es != Tyrn::eOk)
        return es;
    // Every list is built and every state recorded for undo before the first list changes, so
    // that memory running out part way moves nothing.
    TyDbObjectIdArray taken = mpImp->mEntities;
    for (const EntityAccess& pEntity : transfer.mEntities)
        taken.append((*pEntity)->objectId());
    assertWriteEnabled();
    for (GivingBlock& giver : transfer.mGivers)
        (*giver.mpBlock)->assertWriteEnabled();
    for (const EntityAccess& pEntity : transfer.mEntities)
        (*pEntity)->assertWriteEnabled();
    // Swapping exchanges contents that already exist, so no new list has to be built at this
    // stage.
    for (GivingBlock& giver : transfer.mGivers)
        std::swap((*giver.mpBlock)->mpImp->mEntities, giver.mRemaining);
    std::swap(mpImp->mEntities, taken);
    // Last step of the move: until it is done, the moved entities still name the blocks that no
    // longer list them.
    for (const EntityAccess& pEntity : transfer.mEntities)
        (*pEntity)->setOwnerId(objectId());
    return Tyrn::eOk;
}

// The block owns its entities: they are erased and unerased with it. All are opened first, so
// that one that cannot be reached stops the erase before anything changed. An undo puts the
// entities back through records of their own.
Tyrn::ErrorStatus TyDbBlockTableRecord::subErase(bool erasing)
{
    if (database() && database()->isCurrentlyUndoing())
        return TyDbSymbolTableRecord::subErase(erasing);
    std::vector<std::unique_ptr<TyDbObjectPointer<TyDbEntity>>> owned;
    for (const TyDbObjectId& id : mpImp->mEntities) {
        // An entity already in the wanted state is left alone, and an id that is not valid does
        // not stop the erase.
        if (id.isErased() == erasing || !id.isValid())
            continue;
        // The last argument lets erased entities be opened, without which unerasing could not
        // reach them.
        auto pEntity = std::make_unique<TyDbObjectPointer<TyDbEntity>>(id, TyDb::kForWrite, true);
        if (pEntity->openStatus() != Tyrn::eOk)
            return pEntity->openStatus();
        owned.push_back(std::move(pEntity));
    }
    for (auto& pEntity : owned)
        (*pEntity)->erase(erasing);
    return TyDbSymbolTableRecord::subErase(erasing);
}

Tyrn::ErrorStatus TyDbBlockTableRecord::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writePoint3d(mpImp->mOrigin);
    // The count has to cover exactly the ids the loop below writes, so both go by the filer type.
    // A difference would make the reader take the layout id for an entity, or the reverse.
    pFiler->writeUInt32(tydbFiledOwnedCount(pFiler->filerType(), mpImp->mEntities));
    for (const TyDbObjectId& id : mpImp->mEntities)
        if (tydbFilesOwnedId(pFiler->filerType(), id))
            pFiler->writeHardOwnershipId(id);
    pFiler->writeSoftPointerId(mpImp->mLayoutId);
    return pFiler->filerStatus();
}

// Reads into locals in the order dwgOutFields writes, and changes the record only after the last
// field was read without error. A read that fails part way returns the filer's status and leaves
// the record's entities, origin and layout as they were.
Tyrn::ErrorStatus TyDbBlockTableRecord::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyGePoint3d origin;
    uint32_t count = 0;
    pFiler->readPoint3d(&origin);
    pFiler->readUInt32(&count);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // A damaged count is stopped before the loop: more ids than bytes left cannot follow. A count
    // of 4000000000 with 100 bytes left ends here with eEndOfFile.
    if (count > pFiler->bytesLeft()) {
        pFiler->setFilerStatus(Tyrn::eEndOfFile);
        return pFiler->filerStatus();
    }
    // An entity that an id translation could not map (one that was not cloned) comes back null
    // and is dropped.
    TyDbObjectIdArray entities;
    // The status is tested on each turn so that a failed read ends the loop; the error itself is
    // returned after the layout id.
    for (uint32_t i = 0; i < count && pFiler->filerStatus() == Tyrn::eOk; ++i) {
        TyDbHardOwnershipId id;
        pFiler->readHardOwnershipId(&id);
        if (!id.isNull())
            entities.append(id);
    }
    TyDbSoftPointerId layoutId;
    pFiler->readSoftPointerId(&layoutId);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    storeHostPart(hostPart);
    std::swap(mpImp->mEntities, entities);
    mpImp->mOrigin = origin;
    mpImp->mLayoutId = layoutId;
    return Tyrn::eOk;
}

// Same fields and order as the binary form, under a subclass marker and group codes. dxfInFields
// asks for the groups in this order.
Tyrn::ErrorStatus TyDbBlockTableRecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbBlockTableRecord");
    pFiler->writePoint3d(TyDb::kDxfXCoord, mpImp->mOrigin);
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(tydbFiledOwnedCount(pFiler->filerType(), mpImp->mEntities)));
    for (const TyDbObjectId& id : mpImp->mEntities)
        if (tydbFilesOwnedId(pFiler->filerType(), id))
            pFiler->writeObjectId(TyDb::kDxfHardOwnershipId, id);
    pFiler->writeObjectId(kLayoutGroup, mpImp->mLayoutId);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBlockTableRecord::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInSubclass(pFiler, u"TyDbBlockTableRecord"); es != Tyrn::eOk)
        return es;
    TyGePoint3d origin;
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, TyDb::kDxfXCoord, origin); es != Tyrn::eOk)
        return es;
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    // The count is filed as a signed number, so a negative one can be read; it is refused instead
    // of passing for an empty block.
    if (count < 0)
        return Tyrn::eBadDxfSequence;
    TyDbObjectIdArray entities;
    // A count larger than the ids that follow ends at the first group that cannot be read as an
    // id.
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectId id;
        if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, TyDb::kDxfHardOwnershipId, id); es != Tyrn::eOk)
            return es;
        // Dropped as the binary form drops it, so that both forms read back alike.
        if (!id.isNull())
            entities.append(id);
    }
    TyDbObjectId layoutId;
    if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, kLayoutGroup, layoutId); es != Tyrn::eOk)
        return es;
    // From here on nothing returns an error, so the fields change together.
    storeHostPart(hostPart);
    std::swap(mpImp->mEntities, entities);
    mpImp->mOrigin = origin;
    mpImp->mLayoutId = layoutId;
    return Tyrn::eOk;
}

// ----- TyDbBlockTableRecordIterator

TyDbBlockTableRecordIterator::TyDbBlockTableRecordIterator(Imp* pImp) : mpImp(pImp) {}

TyDbBlockTableRecordIterator::~TyDbBlockTableRecordIterator()
{
    delete mpImp;
}

// With three ids the walk starts at index 0 or 2, then moves on past erased ones if asked. An
// empty list gives 0 or -1, and done() is true for both.
void TyDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted)
{
    mpImp->mIndex = atBeginning ? 0 : mpImp->mIds.length() - 1;
    while (mpImp->skips(skipDeleted))
        mpImp->mIndex += atBeginning ? 1 : -1;
}

bool TyDbBlockTableRecordIterator::done() const
{
    return mpImp->mIndex < 0 || mpImp->mIndex >= mpImp->mIds.length();
}

// Moves at least once, then on over erased entities in the same direction. Callers test done()
// after each step, as the index may have left the list.
void TyDbBlockTableRecordIterator::step(bool forward, bool skipDeleted)
{
    do {
        mpImp->mIndex += forward ? 1 : -1;
    } while (mpImp->skips(skipDeleted));
}

Tyrn::ErrorStatus TyDbBlockTableRecordIterator::getEntityId(TyDbObjectId& id) const
{
    if (done())
        return Tyrn::eInvalidIndex;
    id = mpImp->mIds[mpImp->mIndex];
    return Tyrn::eOk;
}

// The pointer is null on return when the walk is done; otherwise the result is that of opening the
// current id in the mode asked for.
Tyrn::ErrorStatus TyDbBlockTableRecordIterator::getEntity(TyDbEntity*& pEntity, TyDb::OpenMode mode,
                                                          bool openErasedEntity) const
{
    pEntity = nullptr;
    TyDbObjectId id;
    if (const Tyrn::ErrorStatus es = getEntityId(id); es != Tyrn::eOk)
        return es;
    return tydbOpenObject(pEntity, id, mode, openErasedEntity);
}

bool TyDbBlockTableRecord::isFromExternalReference() const
{
    assertReadEnabled();
    return mpImp->mIsXref;
}

// A database that is attached but not resolved is given out only on request; without that the
// caller gets null, as for a block with none.
TyDbDatabase* TyDbBlockTableRecord::xrefDatabase(bool includeUnresolved) const
{
    assertReadEnabled();
    if (!mpImp->mXrefResolved && !includeUnresolved)
        return nullptr;
    return mpImp->mpXrefDatabase;
}

// An unresolved external reference is walked like an ordinary block. For a resolved one the ids
// belong to the other database, and they come from entityIds, so they are that model space's own
// list.
TyDbObjectIdArray TyDbBlockTableRecord::Imp::iteratedIds() const
{
    if (!mIsXref || !mXrefResolved)
        return mEntities;
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpXrefDatabase->modelSpaceId(), TyDb::kForRead);
    if (pModelSpace.openStatus() != Tyrn::eOk)
        return TyDbObjectIdArray();
    return pModelSpace->entityIds();
}

// Derived from the three xref members: an external reference that is not resolved is unresolved
// while a database is attached, and unloaded without one.
TyDb::XrefStatus TyDbBlockTableRecord::xrefStatus() const
{
    assertReadEnabled();
    if (!mpImp->mIsXref)
        return TyDb::kXrfNotAnXref;
    if (mpImp->mXrefResolved)
        return TyDb::kXrfResolved;
    return mpImp->mpXrefDatabase ? TyDb::kXrfUnresolved : TyDb::kXrfUnloaded;
}

// For a block that is no external reference the path is emptied as well, so no earlier value of
// the caller's string is mistaken for a result.
Tyrn::ErrorStatus TyDbBlockTableRecord::pathName(TyString& path) const
{
    assertReadEnabled();
    if (!mpImp->mIsXref) {
        path = TyString();
        return Tyrn::eNotApplicable;
    }
    path = mpImp->mXrefPath;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBlockTableRecord::setPathName(const TyString& path)
{
    if (!mpImp->mIsXref)
        return Tyrn::eNotApplicable;
    // Copied before the write is asserted, so that a copy that fails leaves the record untouched.
    TyString copy(path);
    assertWriteEnabled();
    std::swap(mpImp->mXrefPath, copy);
    return Tyrn::eOk;
}

// Makes the block an external reference, and nothing here turns that off again. A null database is
// never resolved: attaching null with `resolved` true gives the status kXrfUnloaded.
Tyrn::ErrorStatus TyDbBlockTableRecord::attachXrefDatabase(TyDbDatabase* pXrefDatabase, bool resolved)
{
    assertWriteEnabled();
    mpImp->mIsXref = true;
    mpImp->mXrefResolved = resolved && pXrefDatabase;
    mpImp->mpXrefDatabase = pXrefDatabase;
    return Tyrn::eOk;
}

// ----- The draw-order table of a block

namespace {

// A new draw-order table for the block, entered in its extension dictionary (made when the
// block has none) and left open in the mode asked for.
Tyrn::ErrorStatus addSortentsTable(TyDbBlockTableRecord* pBlock, TyDbSortentsTable*& pTable, TyDb::OpenMode mode)
{
    const TyDbObjectId dictionaryId = pBlock->extensionDictionary();
    // An erased dictionary is treated like none, as getSortentsTable does.
    if (dictionaryId.isNull() || dictionaryId.isErased()) {
        if (const Tyrn::ErrorStatus es = pBlock->createExtensionDictionary(); es != Tyrn::eOk)
            return es;
    }
    // The id is asked for again because createExtensionDictionary may just have changed it.
    accessTyDbObjectForWrite<TyDbDictionary> pDictionary(pBlock->extensionDictionary());
    if (pDictionary.statusCode() != Tyrn::eOk)
        return pDictionary.statusCode();
    auto pNew = std::make_unique<TyDbSortentsTable>();
    pNew->setBlockId(pBlock->objectId());
    TyDbObjectId tableId;
    // Until setAt succeeds the table belongs to pNew and is deleted on an error. Afterwards it has
    // an id, and release keeps pNew from deleting an object the database now holds.
    if (const Tyrn::ErrorStatus es = pDictionary->setAt(kTyDbSortentsKey, pNew.get(), tableId); es != Tyrn::eOk)
        return es;
    pTable = pNew.release();
    if (mode != TyDb::kForWrite)
        pTable->downgradeOpen();
    return Tyrn::eOk;
}

}

// Opens the block's draw-order table, or makes one when there is none and the caller asks for it.
// An entry that exists but cannot be opened returns that error and is not replaced.
Tyrn::ErrorStatus TyDbBlockTableRecord::getSortentsTable(TyDbSortentsTable*& pTable, TyDb::OpenMode mode,
                                                         bool createIfNecessary)
{
    pTable = nullptr;
    if (!database())
        return Tyrn::eNotInDatabase;
    const TyDbObjectId dictionaryId = extensionDictionary();
    if (!dictionaryId.isNull() && !dictionaryId.isErased()) {
        // Closed at the end of this branch, before addSortentsTable opens the same dictionary for
        // write.
        accessTyDbObjectForRead<TyDbDictionary> pDictionary(dictionaryId);
        if (pDictionary.statusCode() != Tyrn::eOk)
            return pDictionary.statusCode();
        TyDbObjectId tableId;
        if (pDictionary->getAt(kTyDbSortentsKey, tableId) == Tyrn::eOk)
            return tydbOpenObject(pTable, tableId, mode);
    }
    if (!createIfNecessary)
        return Tyrn::eKeyNotFound;
    // Needed only for making a table, so a block open for read can still find an existing one.
    // Returned as a status, where the setters assert.
    if (!isWriteEnabled())
        return Tyrn::eWasNotOpenForWrite;
    return addSortentsTable(this, pTable, mode);
}
