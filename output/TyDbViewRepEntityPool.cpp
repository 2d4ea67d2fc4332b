#include "TyDbViewRepEntityPool.h"

#include "db/TyDb3dPolyline.h"
#include "db/TyDbArc.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSpline.h"
#include "db/TyDbSymbolTable.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyDbViewRepLayersUnlocker.h"

#include <memory>
#include <new>
#include <type_traits>

namespace {

// Unlocks every locked layer of a drawing while it lives and locks exactly those again, so that
// entities on locked layers can be opened for write, erased or moved.
class LockedLayersUnlocker {
public:
    explicit LockedLayersUnlocker(TyDbDatabase* pDb)
    {
        if (!pDb)
            return;
        TyDbObjectPointer<TyDbLayerTable> pTable(pDb->layerTableId(), TyDb::kForRead);
        TyDbSymbolTableIterator* pIterator = nullptr;
        if (pTable.openStatus() != Tyrn::eOk || pTable->newIterator(pIterator) != Tyrn::eOk)
            return;
        const std::unique_ptr<TyDbSymbolTableIterator> iterator(pIterator);
        for (; !iterator->done(); iterator->step()) {
            TyDbObjectId layerId;
            iterator->getRecordId(layerId);
            mUnlocker.unlock(layerId);
        }
    }

private:
    TyDbViewRepLayersUnlocker2 mUnlocker;
};

// The entities that keep the persistent ids of the view's projected geometry: they outlive
// every regeneration. Two of the classes belong to other parts of the module and are found by
// name, so that the pool works whether or not they are registered; the lookup is made once per
// filling, never kept across a reload of the class dictionary.
class KeptClasses {
public:
    KeptClasses()
    {
        for (int i = 0; i < 3; ++i)
            mpClasses[i] = tyrxFindTyRxClass(kNames[i]);
    }

    bool holds(const TyRxClass* pClass) const
    {
        return pClass && (pClass == mpClasses[0] || pClass == mpClasses[1] || pClass == mpClasses[2]);
    }

private:
    static constexpr const char16_t* kNames[3] = {
        u"TyDbAssocProjectedEntityPersSubentIdHolder",
        u"TyDbAssocExternalPersSubentIdHolder",
        u"TyDbAssocViewRepProvisionalPersSubentIdManager",
    };
    const TyRxClass* mpClasses[3] = {nullptr, nullptr, nullptr};
};

// Opens the entity for write and pools it when its exact class is the pool's; true when it is of
// that class, opened or not. The class is known before the opening, which then needs no class
// check. A pooled entity keeps its visibility: the segment that reuses it gives it its own,
// and a leftover is made visible before it is erased. A polyline is made visible all the same,
// for its vertices. When memory runs out before the entity is pooled, it is closed.
template <class T> bool poolIfExactly(const TyDbObjectId& id, const TyRxClass* pClass, TyArray<T*>& pool)
{
    if (pClass != T::desc())
        return false;
    TyDbObject* pObject = nullptr;
    if (tydbOpenTyDbObject(pObject, id, TyDb::kForWrite, false, nullptr) != Tyrn::eOk)
        return true;
    T* pEntity = static_cast<T*>(pObject);
    try {
        pool.append(pEntity);
    } catch (const std::bad_alloc&) {
        pEntity->close();
        throw;
    }
    if constexpr (std::is_same_v<T, TyDb3dPolyline>)
        pEntity->setVisibility(TyDb::kVisible, true);
    return true;
}

}

TyDbViewRepEntityPool::TyDbViewRepEntityPool()
    : mLines(512), mCircles(512), mArcs(128), mEllipses(128), mSplines(128), mPolylines(128), mPoints(32)
{
}

TyDbViewRepEntityPool::~TyDbViewRepEntityPool()
{
    auto closeAll = [](auto& pool) {
        for (TyDbEntity* pEntity : pool)
            pEntity->close();
        pool.removeAll();
    };
    closeAll(mLines);
    closeAll(mCircles);
    closeAll(mArcs);
    closeAll(mEllipses);
    closeAll(mSplines);
    closeAll(mPolylines);
    closeAll(mPoints);
}

bool TyDbViewRepEntityPool::pool(const TyDbObjectId& id, const TyRxClass* pClass)
{
    return poolIfExactly(id, pClass, mLines) || poolIfExactly(id, pClass, mCircles)
        || poolIfExactly(id, pClass, mArcs) || poolIfExactly(id, pClass, mEllipses)
        || poolIfExactly(id, pClass, mSplines) || poolIfExactly(id, pClass, mPolylines)
        || poolIfExactly(id, pClass, mPoints);
}

bool TyDbViewRepEntityPool::fill(TyDbBlockTableRecord* pBlock)
{
    if (!pBlock)
        return false;
    mpDatabase = pBlock->database();
    const LockedLayersUnlocker unlocker(mpDatabase);
    const KeptClasses kept;
    // The block's own entities, erased ones skipped, as its iterator walks them.
    for (const TyDbObjectId& id : pBlock->entityIds()) {
        if (id.isErased() || pool(id, id.objectClass()))
            continue;
        // Closed on every way out: an erasure may run out of memory.
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForWrite);
        if (pEntity.openStatus() != Tyrn::eOk)
            continue;
        if (!kept.holds(pEntity->isA()))
            pEntity->erase();
    }
    return true;
}

void TyDbViewRepEntityPool::eraseLeftovers()
{
    const LockedLayersUnlocker unlocker(mpDatabase);
    eraseUnusedPoolEntities(mLines);
    eraseUnusedPoolEntities(mCircles);
    eraseUnusedPoolEntities(mArcs);
    eraseUnusedPoolEntities(mEllipses);
    eraseUnusedPoolEntities(mSplines);
    eraseUnusedPoolEntities(mPolylines);
    eraseUnusedPoolEntities(mPoints);
}

bool TyDbViewRepEntityPool::isEmpty() const
{
    return mLines.isEmpty() && mCircles.isEmpty() && mArcs.isEmpty() && mEllipses.isEmpty() && mSplines.isEmpty()
        && mPolylines.isEmpty() && mPoints.isEmpty();
}

int TyDbViewRepEntityPool::count() const
{
    return mLines.length() + mCircles.length() + mArcs.length() + mEllipses.length() + mSplines.length()
        + mPolylines.length() + mPoints.length();
}
