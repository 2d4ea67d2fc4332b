#include "db/TyDbSortentsTable.h"

#include "TyDbCurveFiling.h"
#include "TyDbFiledOwnedIds.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <utility>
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

// Lookups over a whole block go through an open-addressed table sized once for the ids it will
// hold, so that reordering every entity of a block costs a pass over it and a sort, however
// large the block, with no allocation per entity.
template <class Value> class IdTable {
public:
    explicit IdTable(size_t count)
    {
        size_t slots = 16;
        int bits = 4;
        for (; slots < 2 * count; slots *= 2)
            ++bits;
        mSlots.resize(slots);
        mShift = 64 - bits;
    }

    // The entry of the id, made with a default value when it is new; second tells whether it is.
    std::pair<Value*, bool> insert(TyDbObjectId id)
    {
        if (id.isNull()) {
            const bool added = !mHasNull;
            mHasNull = true;
            return {&mNullValue, added};
        }
        Slot& slot = mSlots[indexOf(id.stub())];
        const bool added = slot.mpKey == nullptr;
        slot.mpKey = id.stub();
        return {&slot.mValue, added};
    }
    const Value* find(TyDbObjectId id) const
    {
        if (id.isNull())
            return mHasNull ? &mNullValue : nullptr;
        const Slot& slot = mSlots[indexOf(id.stub())];
        return slot.mpKey ? &slot.mValue : nullptr;
    }
    Value* find(TyDbObjectId id) { return const_cast<Value*>(std::as_const(*this).find(id)); }
    bool contains(TyDbObjectId id) const { return find(id) != nullptr; }
    // Starts fetching the slot where the id's probe begins. The slots of a large block's table
    // lie far apart in memory: a pass over its ids that asks for the slots of ids a few places
    // ahead finds them fetched instead of waiting on each in turn.
    void prefetch(TyDbObjectId id) const
    {
        if (!id.isNull())
            __builtin_prefetch(&mSlots[homeOf(id.stub())]);
    }

private:
    struct Slot {
        const TyDbStub* mpKey = nullptr;
        Value mValue{};
    };
    // The slot holding the key, else the empty one where it would go: the table is never more
    // than half full, so the probe ends.
    size_t indexOf(const TyDbStub* pKey) const
    {
        const size_t mask = mSlots.size() - 1;
        size_t index = homeOf(pKey);
        while (mSlots[index].mpKey && mSlots[index].mpKey != pKey)
            index = (index + 1) & mask;
        return index;
    }

    // Where the probe for the key begins.
    size_t homeOf(const TyDbStub* pKey) const
    {
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(pKey)) * 0x9E3779B97F4A7C15ull) >> mShift);
    }

    std::vector<Slot> mSlots;
    int mShift = 60;
    bool mHasNull = false;
    Value mNullValue{};
};

using SortHandleMap = IdTable<TyDbHandle>;

// How many ids ahead a pass over a table's ids fetches their slots: enough to cover the wait on
// memory with the work on the ids between.
constexpr int kPrefetchDistance = 16;

// The id that many places after `index`, null past the end.
TyDbObjectId idAhead(const TyArray<TyDbObjectId>& ids, int index)
{
    const int ahead = index + kPrefetchDistance;
    return ahead < ids.length() ? ids[ahead] : TyDbObjectId();
}

// A set of ids: the table with a placeholder value.
class IdSet : public IdTable<bool> {
public:
    template <class Iterator> IdSet(Iterator first, Iterator last) : IdTable<bool>(size_t(std::distance(first, last)))
    {
        for (; first != last; ++first)
            insert(*first);
    }
    explicit IdSet(size_t count) : IdTable<bool>(count) {}
};

// Puts the given ids, in their order, in the places the draw order gives them among the others,
// overwriting the order where it stands.
void placeInOrder(const TyArray<TyDbObjectId>& ids, std::vector<TyDbObjectId>& order)
{
    const IdSet given(ids.begin(), ids.end());
    int next = 0;
    for (TyDbObjectId& id : order) {
        if (given.contains(id))
            id = ids[next++];
    }
}

}

struct TyDbSortentsTable::Imp {
    TyDbObjectId mBlockId;
    std::vector<SortEntry> mEntries;

    TyDbHandle sortHandle(TyDbObjectId entityId) const;
    // The sort handles the table gives, by entity; a later entry for an entity wins.
    SortHandleMap sortHandles() const;
    // The block's entities, erased ones too, in block order; empty when it cannot be read.
    Tyrn::ErrorStatus blockEntities(TyDbObjectIdArray& ids) const;
    // The entities of `blockIds` that are not erased, in draw order.
    void drawOrder(const TyDbObjectIdArray& blockIds, std::vector<TyDbObjectId>& order) const;
    Tyrn::ErrorStatus drawOrder(std::vector<TyDbObjectId>& order) const;
    // Whether every id is a distinct entity of `blockIds`.
    static bool areDistinctEntities(const TyArray<TyDbObjectId>& ids, const TyDbObjectIdArray& blockIds);
    bool areDistinctEntities(const TyArray<TyDbObjectId>& ids) const;
    // Whether the table gives exactly the distinct entities `ids` of `blockIds`, in that order
    // and with sort handles that rise along it, and the block has no other entity that is not
    // erased: ordering them so again leaves the table as it is.
    bool holdsOrder(const TyArray<TyDbObjectId>& ids, const TyDbObjectIdArray& blockIds) const;
    // Gives the entities of `order` the sort handles they hold between them, smallest first, so
    // that they are drawn in that order wherever they stand among the others.
    void applyOrder(const std::vector<TyDbObjectId>& order);
    // Where each entity's last entry stands in the table.
    IdTable<size_t> entryIndexes() const;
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
        *handles.insert(entry.mEntityId).first = entry.mSortHandle;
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

void TyDbSortentsTable::Imp::drawOrder(const TyDbObjectIdArray& blockIds, std::vector<TyDbObjectId>& order) const
{
    const SortHandleMap handles = sortHandles();
    std::vector<std::pair<TyDbHandle, TyDbObjectId>> keyed;
    keyed.reserve(size_t(blockIds.length()));
    for (const TyDbObjectId& id : blockIds) {
        if (id.isErased())
            continue;
        const TyDbHandle* pGiven = handles.find(id);
        keyed.emplace_back(pGiven ? *pGiven : id.handle(), id);
    }
    const auto byHandle = [](const auto& a, const auto& b) { return a.first < b.first; };
    // A block drawn as it was last ordered is already in handle order.
    if (!std::is_sorted(keyed.begin(), keyed.end(), byHandle))
        std::stable_sort(keyed.begin(), keyed.end(), byHandle);
    order.clear();
    order.reserve(keyed.size());
    for (const auto& [handle, id] : keyed)
        order.push_back(id);
}

Tyrn::ErrorStatus TyDbSortentsTable::Imp::drawOrder(std::vector<TyDbObjectId>& order) const
{
    TyDbObjectIdArray ids;
    if (const Tyrn::ErrorStatus es = blockEntities(ids); es != Tyrn::eOk)
        return es;
    drawOrder(ids, order);
    return Tyrn::eOk;
}

bool TyDbSortentsTable::Imp::areDistinctEntities(const TyArray<TyDbObjectId>& ids, const TyDbObjectIdArray& blockIds)
{
    // Each entity of the block, marked once it has been met among the ids.
    IdTable<bool> seen(size_t(blockIds.length()));
    for (int i = 0; i < blockIds.length(); ++i) {
        seen.prefetch(idAhead(blockIds, i));
        seen.insert(blockIds[i]);
    }
    for (int i = 0; i < ids.length(); ++i) {
        seen.prefetch(idAhead(ids, i));
        const TyDbObjectId& id = ids[i];
        if (id.isNull() || id.isErased())
            return false;
        bool* pSeen = seen.find(id);
        if (!pSeen || *pSeen)
            return false;
        *pSeen = true;
    }
    return true;
}

bool TyDbSortentsTable::Imp::areDistinctEntities(const TyArray<TyDbObjectId>& ids) const
{
    TyDbObjectIdArray blockIds;
    if (blockEntities(blockIds) != Tyrn::eOk)
        return false;
    return areDistinctEntities(ids, blockIds);
}

bool TyDbSortentsTable::Imp::holdsOrder(const TyArray<TyDbObjectId>& ids, const TyDbObjectIdArray& blockIds) const
{
    if (mEntries.size() != size_t(ids.length()))
        return false;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].mEntityId != ids[int(i)] || (i > 0 && mEntries[i].mSortHandle < mEntries[i - 1].mSortHandle))
            return false;
    }
    const auto drawn = std::count_if(blockIds.begin(), blockIds.end(), [](const TyDbObjectId& id) { return !id.isErased(); });
    return size_t(drawn) == mEntries.size();
}

IdTable<size_t> TyDbSortentsTable::Imp::entryIndexes() const
{
    IdTable<size_t> indexes(mEntries.size());
    for (size_t i = 0; i < mEntries.size(); ++i)
        *indexes.insert(mEntries[i].mEntityId).first = i;
    return indexes;
}

void TyDbSortentsTable::Imp::applyOrder(const std::vector<TyDbObjectId>& order)
{
    // The entries that give the ordered entities their sort handles, marked as they are met:
    // the ones left are kept, and no other set of the ordered ids is made.
    const IdTable<size_t> indexes = entryIndexes();
    std::vector<bool> placed(mEntries.size());
    std::vector<TyDbHandle> handles;
    handles.reserve(order.size());
    for (const TyDbObjectId& id : order) {
        const size_t* pIndex = indexes.find(id);
        handles.push_back(pIndex ? mEntries[*pIndex].mSortHandle : id.handle());
        if (pIndex)
            placed[*pIndex] = true;
    }
    // An order set again as it stands, as most regenerations set it, holds its handles sorted.
    if (!std::is_sorted(handles.begin(), handles.end()))
        std::sort(handles.begin(), handles.end());
    // An entity's earlier entries go with its last, the one that gave its handle.
    const auto isPlaced = [&](const SortEntry& entry) {
        const size_t* pIndex = indexes.find(entry.mEntityId);
        return pIndex && placed[*pIndex];
    };
    const size_t kept = mEntries.size() - size_t(std::count_if(mEntries.begin(), mEntries.end(), isPlaced));
    // The room first, so that memory running out leaves the table as it was; the entries are
    // then rewritten in it, without a second table beside it.
    mEntries.reserve(kept + order.size());
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), isPlaced), mEntries.end());
    for (size_t i = 0; i < order.size(); ++i)
        mEntries.push_back({order[i], handles[i]});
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
    if (mpImp->blockEntities(blockIds) != Tyrn::eOk || !Imp::areDistinctEntities(ids, blockIds))
        return Tyrn::eInvalidInput;
    // Setting an order needs the table open for write even when it changes nothing.
    if (!isWriteEnabled())
        assertWriteEnabled();
    // The order most regenerations set again: nothing to change, record or announce.
    if (mpImp->holdsOrder(ids, blockIds))
        return Tyrn::eOk;
    std::vector<TyDbObjectId> order;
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
    if (!mpImp->areDistinctEntities(withTarget))
        return Tyrn::eInvalidInput;
    std::vector<TyDbObjectId> order;
    if (const Tyrn::ErrorStatus es = mpImp->drawOrder(order); es != Tyrn::eOk)
        return es;
    const IdSet moving(ids.begin(), ids.end());
    std::vector<TyDbObjectId> moved;
    std::vector<TyDbObjectId> reordered;
    for (const TyDbObjectId& id : order) {
        if (moving.contains(id))
            moved.push_back(id);
    }
    for (const TyDbObjectId& id : order) {
        if (id == targetId)
            reordered.insert(reordered.end(), moved.begin(), moved.end());
        if (!moving.contains(id))
            reordered.push_back(id);
    }
    assertWriteEnabled();
    mpImp->applyOrder(reordered);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSortentsTable::getFullDrawOrder(TyArray<TyDbObjectId>& ids) const
{
    assertReadEnabled();
    std::vector<TyDbObjectId> order;
    if (const Tyrn::ErrorStatus es = mpImp->drawOrder(order); es != Tyrn::eOk)
        return es;
    ids.removeAll();
    for (const TyDbObjectId& id : order)
        ids.append(id);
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
