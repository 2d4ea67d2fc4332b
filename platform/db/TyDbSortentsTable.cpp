#include "db/TyDbSortentsTable.h"

#include "TyDbCurveFiling.h"
#include "TyDbFiledOwnedIds.h"
#include "TyDbStub.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <vector>

TYRX_DXF_DEFINE_MEMBERS(TyDbSortentsTable, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"SORTENTSTABLE", u"TyDb");

namespace {

constexpr int kBlockGroup = TyDb::kDxfSoftPointerId;
constexpr int kCountGroup = 90;
constexpr int kEntityGroup = 331;
constexpr int kSortHandleGroup = TyDb::kDxfHandle;
constexpr int32_t kMaxDxfCount = 1 << 24;

struct SortEntry {
    TyDbObjectId mEntityId;
    TyDbHandle mSortHandle;
};

// An entry names an entity that may since have been erased, which no drawing file keeps.
TyDbObjectId entityIdOf(const SortEntry& entry)
{
    return entry.mEntityId;
}

// The sort handles an entry list gives, by entity, for a block whose entries do not already
// list its draw order: an open-addressed table sized once for the entries, so that reading the
// order of a large block costs a pass over it and a sort, with no allocation per entity.
class SortHandleMap {
public:
    explicit SortHandleMap(size_t count)
    {
        size_t slots = 16;
        int bits = 4;
        for (; slots < 2 * count; slots *= 2)
            ++bits;
        mSlots.resize(slots);
        mShift = 64 - bits;
    }

    // Gives the entity the handle, over the one it had.
    void set(TyDbObjectId id, TyDbHandle handle)
    {
        if (id.isNull())
            return;
        Slot& slot = mSlots[indexOf(id.stub())];
        slot.mpKey = id.stub();
        slot.mHandle = handle;
    }
    const TyDbHandle* find(TyDbObjectId id) const
    {
        if (id.isNull())
            return nullptr;
        const Slot& slot = mSlots[indexOf(id.stub())];
        return slot.mpKey ? &slot.mHandle : nullptr;
    }

private:
    struct Slot {
        const TyDbStub* mpKey = nullptr;
        TyDbHandle mHandle;
    };
    // The slot holding the key, else the empty one where it would go: the table is never more
    // than half full, so the probe ends.
    size_t indexOf(const TyDbStub* pKey) const
    {
        const size_t mask = mSlots.size() - 1;
        size_t index = size_t((uint64_t(reinterpret_cast<uintptr_t>(pKey)) * 0x9E3779B97F4A7C15ull) >> mShift);
        while (mSlots[index].mpKey && mSlots[index].mpKey != pKey)
            index = (index + 1) & mask;
        return index;
    }

    std::vector<Slot> mSlots;
    int mShift = 60;
};

// The id an item of a list names: an id itself, or an entry's entity.
TyDbObjectId idOf(const TyDbObjectId& id)
{
    return id;
}

TyDbObjectId idOf(const SortEntry& entry)
{
    return entityIdOf(entry);
}

// Read on the stub itself: the checks over a whole block read it once per entity.
bool isErasedId(TyDbObjectId id)
{
    return !id.isNull() && id.stub()->mErased;
}

// The stubs of a list's ids marked while it lives: a pass over other ids asks whether each is
// in the list, or takes it out, with one look at its stub instead of through a set of the
// list's size. A stub holds one mark, so one list is marked at a time, and the list stays as
// it is while it is marked; the marks go also when an exception leaves.
template <class List> class MarkedIds {
public:
    explicit MarkedIds(const List& list) : mList(list) { mMarked = mark(true); }
    // Once every item has been taken no mark is left, and no pass is made.
    ~MarkedIds()
    {
        if (mTaken < mMarked)
            mark(false);
    }
    MarkedIds(const MarkedIds&) = delete;
    MarkedIds& operator=(const MarkedIds&) = delete;

    bool contains(TyDbObjectId id) const { return !id.isNull() && id.stub()->mMarked; }
    // Whether the id is in the list and not taken yet; it is taken, so that the same id met
    // again is not.
    bool take(TyDbObjectId id)
    {
        if (!contains(id))
            return false;
        id.stub()->mMarked = false;
        ++mTaken;
        return true;
    }

private:
    // Marks or clears the items' stubs; answers how many items have one.
    size_t mark(bool marked) const
    {
        size_t count = 0;
        for (const auto& item : mList) {
            if (TyDbStub* pStub = idOf(item).stub()) {
                pStub->mMarked = marked;
                ++count;
            }
        }
        return count;
    }

    const List& mList;
    size_t mMarked = 0;
    size_t mTaken = 0;
};

// How many of the ids are not erased.
size_t drawnCount(const TyDbObjectIdArray& ids)
{
    return size_t(std::count_if(ids.begin(), ids.end(), [](const TyDbObjectId& id) { return !isErasedId(id); }));
}

// Puts the given ids, in their order, in the places the draw order gives them among the others,
// each place keeping its sort handle.
void placeInOrder(const TyArray<TyDbObjectId>& ids, std::vector<SortEntry>& order)
{
    MarkedIds given(ids);
    int next = 0;
    for (SortEntry& entry : order) {
        if (given.take(entry.mEntityId))
            entry.mEntityId = ids[next++];
    }
}

}

struct TyDbSortentsTable::Imp {
    enum class Handing { kRefused, kHeld, kReordered };

    TyDbObjectId mBlockId;
    std::vector<SortEntry> mEntries;

    TyDbHandle sortHandle(TyDbObjectId entityId) const;
    // The sort handles the table gives, by entity; a later entry for an entity wins.
    SortHandleMap sortHandles() const;
    // The block's entities, erased ones too, in block order; empty when it cannot be read.
    Tyrn::ErrorStatus blockEntities(TyDbObjectIdArray& ids) const;
    // The entities of `blockIds` that are not erased, in draw order, each with its sort handle:
    // the handles rise along it.
    void drawOrder(const TyDbObjectIdArray& blockIds, std::vector<SortEntry>& order) const;
    Tyrn::ErrorStatus drawOrder(std::vector<SortEntry>& order) const;
    // Whether the entries, those of erased entities left aside, name each entity of `blockIds`
    // that is not erased once, with sort handles that rise strictly: they are then the draw
    // order, as the table holds it after every reorder.
    bool listsDrawOrder(const TyDbObjectIdArray& blockIds) const;
    // The draw order found through the sort handles of the entries, for any table.
    void sortedDrawOrder(const TyDbObjectIdArray& blockIds, std::vector<SortEntry>& order) const;
    // What ordering `ids` among the entities of `blockIds` would meet: kRefused unless every id
    // is a distinct entity of them and not erased; kHeld when the table gives exactly these
    // ids, in that order and with sort handles that rise along it, and no other entity of the
    // block is left to draw, so that ordering them so again leaves the table as it is. One pass
    // over the ids tells both, as regenerations hand every entity of a large block each time.
    Handing handingOf(const TyArray<TyDbObjectId>& ids, const TyDbObjectIdArray& blockIds) const;
    Handing handingOf(const TyArray<TyDbObjectId>& ids) const;
    // How many entries name no entity of `order`.
    size_t keptCount(const std::vector<SortEntry>& order) const;
    // Makes the entries of `order`, a whole draw order with its handles rising, the ones of its
    // entities: their earlier entries go, those of other entities (erased ones, ones the block
    // no longer holds) are kept ahead of them. `order` is left unspecified.
    void applyOrder(std::vector<SortEntry>& order);
};

TyDbHandle TyDbSortentsTable::Imp::sortHandle(TyDbObjectId entityId) const
{
    for (const SortEntry& entry : mEntries) {
        if (entry.mEntityId == entityId)
            return entry.mSortHandle;
    }
    return entityId.handle();
}

SortHandleMap TyDbSortentsTable::Imp::sortHandles() const
{
    SortHandleMap handles(mEntries.size());
    for (const SortEntry& entry : mEntries)
        handles.set(entry.mEntityId, entry.mSortHandle);
    return handles;
}

Tyrn::ErrorStatus TyDbSortentsTable::Imp::blockEntities(TyDbObjectIdArray& ids) const
{
    if (mBlockId.isNull())
        return Tyrn::eNullObjectId;
    accessTyDbObjectForRead<TyDbBlockTableRecord> pBlock(mBlockId);
    if (pBlock.statusCode() != Tyrn::eOk)
        return pBlock.statusCode();
    ids = pBlock->entityIds();
    return Tyrn::eOk;
}

bool TyDbSortentsTable::Imp::listsDrawOrder(const TyDbObjectIdArray& blockIds) const
{
    MarkedIds entities(blockIds);
    size_t listed = 0;
    const SortEntry* pPrevious = nullptr;
    for (const SortEntry& entry : mEntries) {
        if (isErasedId(entry.mEntityId))
            continue;
        if (!entities.take(entry.mEntityId) || (pPrevious && !(pPrevious->mSortHandle < entry.mSortHandle)))
            return false;
        pPrevious = &entry;
        ++listed;
    }
    return listed == drawnCount(blockIds);
}

void TyDbSortentsTable::Imp::sortedDrawOrder(const TyDbObjectIdArray& blockIds, std::vector<SortEntry>& order) const
{
    const SortHandleMap handles = sortHandles();
    order.clear();
    order.reserve(size_t(blockIds.length()));
    for (const TyDbObjectId& id : blockIds) {
        if (isErasedId(id))
            continue;
        const TyDbHandle* pGiven = handles.find(id);
        order.push_back({id, pGiven ? *pGiven : id.handle()});
    }
    const auto byHandle = [](const SortEntry& a, const SortEntry& b) { return a.mSortHandle < b.mSortHandle; };
    // A block drawn as it was last ordered is already in handle order.
    if (!std::is_sorted(order.begin(), order.end(), byHandle))
        std::stable_sort(order.begin(), order.end(), byHandle);
}

void TyDbSortentsTable::Imp::drawOrder(const TyDbObjectIdArray& blockIds, std::vector<SortEntry>& order) const
{
    if (!listsDrawOrder(blockIds))
        return sortedDrawOrder(blockIds, order);
    order.clear();
    order.reserve(mEntries.size());
    std::copy_if(mEntries.begin(), mEntries.end(), std::back_inserter(order),
                 [](const SortEntry& entry) { return !isErasedId(entry.mEntityId); });
}

Tyrn::ErrorStatus TyDbSortentsTable::Imp::drawOrder(std::vector<SortEntry>& order) const
{
    TyDbObjectIdArray ids;
    if (const Tyrn::ErrorStatus es = blockEntities(ids); es != Tyrn::eOk)
        return es;
    drawOrder(ids, order);
    return Tyrn::eOk;
}

TyDbSortentsTable::Imp::Handing TyDbSortentsTable::Imp::handingOf(const TyArray<TyDbObjectId>& ids,
                                                                  const TyDbObjectIdArray& blockIds) const
{
    // Each entity of the block is taken once it has been met among the ids.
    MarkedIds entities(blockIds);
    bool held = mEntries.size() == size_t(ids.length());
    for (int i = 0; i < ids.length(); ++i) {
        const TyDbObjectId& id = ids[i];
        if (isErasedId(id) || !entities.take(id))
            return Handing::kRefused;
        held = held && mEntries[size_t(i)].mEntityId == id
               && (i == 0 || !(mEntries[size_t(i)].mSortHandle < mEntries[size_t(i) - 1].mSortHandle));
    }
    // As many ids as the block lists entities leave it no other.
    if (held && (size_t(blockIds.length()) == mEntries.size() || drawnCount(blockIds) == mEntries.size()))
        return Handing::kHeld;
    return Handing::kReordered;
}

TyDbSortentsTable::Imp::Handing TyDbSortentsTable::Imp::handingOf(const TyArray<TyDbObjectId>& ids) const
{
    TyDbObjectIdArray blockIds;
    if (blockEntities(blockIds) != Tyrn::eOk)
        return Handing::kRefused;
    return handingOf(ids, blockIds);
}

size_t TyDbSortentsTable::Imp::keptCount(const std::vector<SortEntry>& order) const
{
    const MarkedIds ordered(order);
    return size_t(std::count_if(mEntries.begin(), mEntries.end(),
                                [&](const SortEntry& entry) { return !ordered.contains(entry.mEntityId); }));
}

void TyDbSortentsTable::Imp::applyOrder(std::vector<SortEntry>& order)
{
    const size_t kept = keptCount(order);
    // A table that keeps no entry and has too little room takes the order's, instead of a copy
    // of it made beside it, as the first order set in a large block does.
    if (kept == 0 && mEntries.capacity() < order.size()) {
        mEntries.swap(order);
        return;
    }
    // The room first, so that memory running out leaves the table as it was; the entries are
    // then rewritten in it, without a second table beside it.
    mEntries.reserve(kept + order.size());
    const MarkedIds ordered(order);
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                  [&](const SortEntry& entry) { return ordered.contains(entry.mEntityId); }),
                   mEntries.end());
    mEntries.insert(mEntries.end(), order.begin(), order.end());
}

TyDbSortentsTable::TyDbSortentsTable() : mpImp(new Imp) {}

TyDbSortentsTable::~TyDbSortentsTable()
{
    delete mpImp;
}

TyDbObjectId TyDbSortentsTable::blockId() const
{
    assertReadEnabled();
    return mpImp->mBlockId;
}

Tyrn::ErrorStatus TyDbSortentsTable::setBlockId(TyDbObjectId blockId)
{
    assertWriteEnabled();
    mpImp->mBlockId = blockId;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSortentsTable::setRelativeDrawOrder(const TyArray<TyDbObjectId>& ids)
{
    try {
        return setRelativeDrawOrderOf(ids);
    } catch (const std::bad_alloc&) {
        return Tyrn::eOutOfMemory;
    }
}

Tyrn::ErrorStatus TyDbSortentsTable::setRelativeDrawOrderOf(const TyArray<TyDbObjectId>& ids)
{
    assertReadEnabled();
    TyDbObjectIdArray blockIds;
    if (mpImp->blockEntities(blockIds) != Tyrn::eOk)
        return Tyrn::eInvalidInput;
    const Imp::Handing handing = mpImp->handingOf(ids, blockIds);
    if (handing == Imp::Handing::kRefused)
        return Tyrn::eInvalidInput;
    // Setting an order needs the table open for write even when it changes nothing.
    if (!isWriteEnabled())
        assertWriteEnabled();
    // The order most regenerations set again: nothing to change, record or announce.
    if (handing == Imp::Handing::kHeld)
        return Tyrn::eOk;
    std::vector<SortEntry> order;
    mpImp->drawOrder(blockIds, order);
    // The block's ids have served: their room goes back before the table is rewritten.
    blockIds = TyDbObjectIdArray();
    placeInOrder(ids, order);
    assertWriteEnabled();
    mpImp->applyOrder(order);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSortentsTable::moveBelow(const TyArray<TyDbObjectId>& ids, TyDbObjectId targetId)
{
    try {
        return moveBelowOf(ids, targetId);
    } catch (const std::bad_alloc&) {
        return Tyrn::eOutOfMemory;
    }
}

Tyrn::ErrorStatus TyDbSortentsTable::moveBelowOf(const TyArray<TyDbObjectId>& ids, TyDbObjectId targetId)
{
    assertReadEnabled();
    TyArray<TyDbObjectId> withTarget = ids;
    withTarget.append(targetId);
    if (mpImp->handingOf(withTarget) == Imp::Handing::kRefused)
        return Tyrn::eInvalidInput;
    std::vector<SortEntry> order;
    if (const Tyrn::ErrorStatus es = mpImp->drawOrder(order); es != Tyrn::eOk)
        return es;
    std::vector<TyDbObjectId> moved;
    std::vector<TyDbObjectId> reordered;
    {
        const MarkedIds moving(ids);
        for (const SortEntry& entry : order) {
            if (moving.contains(entry.mEntityId))
                moved.push_back(entry.mEntityId);
        }
        for (const SortEntry& entry : order) {
            if (entry.mEntityId == targetId)
                reordered.insert(reordered.end(), moved.begin(), moved.end());
            if (!moving.contains(entry.mEntityId))
                reordered.push_back(entry.mEntityId);
        }
    }
    // The places keep their sort handles; the entities move through them.
    for (size_t i = 0; i < order.size(); ++i)
        order[i].mEntityId = reordered[i];
    assertWriteEnabled();
    mpImp->applyOrder(order);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSortentsTable::getFullDrawOrder(TyArray<TyDbObjectId>& ids) const
{
    assertReadEnabled();
    std::vector<SortEntry> order;
    if (const Tyrn::ErrorStatus es = mpImp->drawOrder(order); es != Tyrn::eOk)
        return es;
    ids.removeAll();
    for (const SortEntry& entry : order)
        ids.append(entry.mEntityId);
    return Tyrn::eOk;
}

TyDbHandle TyDbSortentsTable::sortHandle(TyDbObjectId entityId) const
{
    assertReadEnabled();
    return mpImp->sortHandle(entityId);
}

Tyrn::ErrorStatus TyDbSortentsTable::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    pFiler->writeSoftPointerId(TyDbSoftPointerId(mpImp->mBlockId));
    pFiler->writeInt32(int32_t(tydbFiledOwnedCount(pFiler->filerType(), mpImp->mEntries, entityIdOf)));
    for (const SortEntry& entry : mpImp->mEntries) {
        if (!tydbFilesOwnedId(pFiler->filerType(), entry.mEntityId))
            continue;
        pFiler->writeSoftPointerId(TyDbSoftPointerId(entry.mEntityId));
        pFiler->writeHandle(entry.mSortHandle);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbSortentsTable::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    TyDbSoftPointerId blockId;
    if (const Tyrn::ErrorStatus es = pFiler->readSoftPointerId(&blockId); es != Tyrn::eOk)
        return es;
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, 2, count); es != Tyrn::eOk)
        return es;
    std::vector<SortEntry> entries;
    for (int32_t i = 0; i < count; ++i) {
        TyDbSoftPointerId entityId;
        TyDbHandle sortHandle;
        pFiler->readSoftPointerId(&entityId);
        pFiler->readHandle(&sortHandle);
        if (pFiler->filerStatus() != Tyrn::eOk)
            return pFiler->filerStatus();
        if (!entityId.isNull())
            entries.push_back({entityId, sortHandle});
    }
    mpImp->mBlockId = blockId;
    mpImp->mEntries = entries;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSortentsTable::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, u"TyDbSortentsTable");
    pFiler->writeObjectId(kBlockGroup, mpImp->mBlockId);
    pFiler->writeInt32(kCountGroup, int32_t(tydbFiledOwnedCount(pFiler->filerType(), mpImp->mEntries, entityIdOf)));
    for (const SortEntry& entry : mpImp->mEntries) {
        if (!tydbFilesOwnedId(pFiler->filerType(), entry.mEntityId))
            continue;
        pFiler->writeObjectId(kEntityGroup, entry.mEntityId);
        pFiler->writeHandle(kSortHandleGroup, entry.mSortHandle);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbSortentsTable::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDbSortentsTable"); es != Tyrn::eOk)
        return es;
    TyDbObjectId blockId;
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, kBlockGroup, blockId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInCount(pFiler, kCountGroup, kMaxDxfCount, count); es != Tyrn::eOk)
        return es;
    std::vector<SortEntry> entries;
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectId entityId;
        TyDbHandle sortHandle;
        if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, kEntityGroup, entityId); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = tydbDxfInHandle(pFiler, kSortHandleGroup, sortHandle); es != Tyrn::eOk)
            return es;
        if (!entityId.isNull())
            entries.push_back({entityId, sortHandle});
    }
    mpImp->mBlockId = blockId;
    mpImp->mEntries = entries;
    return Tyrn::eOk;
}
