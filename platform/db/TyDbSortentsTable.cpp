#include "db/TyDbSortentsTable.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <map>
#include <set>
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

}

struct TyDbSortentsTable::Imp {
    TyDbObjectId mBlockId;
    std::vector<SortEntry> mEntries;

    TyDbHandle sortHandle(TyDbObjectId entityId) const;
    // The sort handles the table gives, by entity, for lookups over a whole block.
    std::map<TyDbObjectId, TyDbHandle> sortHandles() const;
    // The block's entities, erased ones too, in block order; empty when it cannot be read.
    Tyrn::ErrorStatus blockEntities(TyDbObjectIdArray& ids) const;
    // The block's entities that are not erased, in draw order.
    Tyrn::ErrorStatus drawOrder(std::vector<TyDbObjectId>& order) const;
    // Whether every id is a distinct entity of the block.
    bool areDistinctEntities(const TyArray<TyDbObjectId>& ids) const;
    // Gives the entities of `order` the sort handles they hold between them, smallest first, so
    // that they are drawn in that order wherever they stand among the others.
    void applyOrder(const std::vector<TyDbObjectId>& order);
};

TyDbHandle TyDbSortentsTable::Imp::sortHandle(TyDbObjectId entityId) const
{
    for (const SortEntry& entry : mEntries) {
        if (entry.mEntityId == entityId)
            return entry.mSortHandle;
    }
    return entityId.handle();
}

std::map<TyDbObjectId, TyDbHandle> TyDbSortentsTable::Imp::sortHandles() const
{
    std::map<TyDbObjectId, TyDbHandle> handles;
    for (const SortEntry& entry : mEntries)
        handles[entry.mEntityId] = entry.mSortHandle;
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

Tyrn::ErrorStatus TyDbSortentsTable::Imp::drawOrder(std::vector<TyDbObjectId>& order) const
{
    TyDbObjectIdArray ids;
    if (const Tyrn::ErrorStatus es = blockEntities(ids); es != Tyrn::eOk)
        return es;
    const std::map<TyDbObjectId, TyDbHandle> handles = sortHandles();
    std::vector<std::pair<TyDbHandle, TyDbObjectId>> keyed;
    for (const TyDbObjectId& id : ids) {
        if (id.isErased())
            continue;
        const auto found = handles.find(id);
        keyed.emplace_back(found == handles.end() ? id.handle() : found->second, id);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    order.clear();
    for (const auto& [handle, id] : keyed)
        order.push_back(id);
    return Tyrn::eOk;
}

bool TyDbSortentsTable::Imp::areDistinctEntities(const TyArray<TyDbObjectId>& ids) const
{
    TyDbObjectIdArray blockIds;
    if (blockEntities(blockIds) != Tyrn::eOk)
        return false;
    const std::set<TyDbObjectId> inBlock(blockIds.begin(), blockIds.end());
    std::set<TyDbObjectId> seen;
    for (const TyDbObjectId& id : ids) {
        if (id.isNull() || id.isErased() || !inBlock.count(id) || !seen.insert(id).second)
            return false;
    }
    return true;
}

void TyDbSortentsTable::Imp::applyOrder(const std::vector<TyDbObjectId>& order)
{
    const std::map<TyDbObjectId, TyDbHandle> given = sortHandles();
    std::vector<TyDbHandle> handles;
    for (const TyDbObjectId& id : order) {
        const auto found = given.find(id);
        handles.push_back(found == given.end() ? id.handle() : found->second);
    }
    std::sort(handles.begin(), handles.end());
    const std::set<TyDbObjectId> placed(order.begin(), order.end());
    std::erase_if(mEntries, [&placed](const SortEntry& entry) { return placed.count(entry.mEntityId) > 0; });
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
    assertReadEnabled();
    if (!mpImp->areDistinctEntities(ids))
        return Tyrn::eInvalidInput;
    std::vector<TyDbObjectId> order;
    if (const Tyrn::ErrorStatus es = mpImp->drawOrder(order); es != Tyrn::eOk)
        return es;
    const std::set<TyDbObjectId> given(ids.begin(), ids.end());
    std::vector<TyDbObjectId> reordered;
    int next = 0;
    for (const TyDbObjectId& id : order)
        reordered.push_back(given.count(id) ? ids[next++] : id);
    assertWriteEnabled();
    mpImp->applyOrder(reordered);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSortentsTable::moveBelow(const TyArray<TyDbObjectId>& ids, TyDbObjectId targetId)
{
    assertReadEnabled();
    TyArray<TyDbObjectId> withTarget = ids;
    withTarget.append(targetId);
    if (!mpImp->areDistinctEntities(withTarget))
        return Tyrn::eInvalidInput;
    std::vector<TyDbObjectId> order;
    if (const Tyrn::ErrorStatus es = mpImp->drawOrder(order); es != Tyrn::eOk)
        return es;
    const std::set<TyDbObjectId> moving(ids.begin(), ids.end());
    std::vector<TyDbObjectId> moved;
    std::vector<TyDbObjectId> reordered;
    for (const TyDbObjectId& id : order) {
        if (moving.count(id))
            moved.push_back(id);
    }
    for (const TyDbObjectId& id : order) {
        if (id == targetId)
            reordered.insert(reordered.end(), moved.begin(), moved.end());
        if (!moving.count(id))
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
    pFiler->writeInt32(int32_t(mpImp->mEntries.size()));
    for (const SortEntry& entry : mpImp->mEntries) {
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
    pFiler->writeInt32(kCountGroup, int32_t(mpImp->mEntries.size()));
    for (const SortEntry& entry : mpImp->mEntries) {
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
