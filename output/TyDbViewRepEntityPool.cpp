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

template <class T> bool pushIfExactly(TyDbEntity* pEntity, const TyRxClass* pClass, TyArray<T*>& pool)
{
    if (pClass != T::desc())
        return false;
    // Pooled first: from then on the pool closes the entity on every way out. Most pooled
    // entities are visible already, and setting it again costs a write each; a polyline is
    // set all the same, for its vertices.
    pool.append(static_cast<T*>(pEntity));
    if (std::is_same_v<T, TyDb3dPolyline> || pEntity->visibility() != TyDb::kVisible)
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

bool TyDbViewRepEntityPool::pool(TyDbEntity* pEntity)
{
    const TyRxClass* pClass = pEntity->isA();
    return pushIfExactly(pEntity, pClass, mLines) || pushIfExactly(pEntity, pClass, mCircles)
        || pushIfExactly(pEntity, pClass, mArcs) || pushIfExactly(pEntity, pClass, mEllipses)
        || pushIfExactly(pEntity, pClass, mSplines) || pushIfExactly(pEntity, pClass, mPolylines)
        || pushIfExactly(pEntity, pClass, mPoints);
}

bool TyDbViewRepEntityPool::poolOrClose(TyDbEntity* pEntity)
{
    try {
        return pool(pEntity);
    } catch (const std::bad_alloc&) {
        pEntity->close();
        throw;
    }
}

bool TyDbViewRepEntityPool::fill(TyDbBlockTableRecord* pBlock)
{
    if (!pBlock)
        return false;
    mpDatabase = pBlock->database();
    const LockedLayersUnlocker unlocker(mpDatabase);
    const KeptClasses kept;
    TyDbBlockTableRecordIterator* pIterator = nullptr;
    if (pBlock->newIterator(pIterator) != Tyrn::eOk)
        return true;
    const std::unique_ptr<TyDbBlockTableRecordIterator> iterator(pIterator);
    for (; !iterator->done(); iterator->step()) {
        TyDbEntity* pEntity = nullptr;
        if (iterator->getEntity(pEntity, TyDb::kForWrite) != Tyrn::eOk)
            continue;
        if (poolOrClose(pEntity))
            continue;
        if (!kept.holds(pEntity->isA()))
            pEntity->erase();
        pEntity->close();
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
