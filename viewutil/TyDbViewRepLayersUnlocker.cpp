// Unlocking and relocking view-edge layers around the rewriting of view geometry.
#include "viewutil/TyDbViewRepLayersUnlocker.h"
#include "TyDbViewRepLayersUnlockerForTests.h"

#include "imported/TyDbHalvornMappingsUtil.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"

#include <cstdint>

namespace {

constexpr const char16_t* kDefaultLayerName = u"0";

// How many TyDbViewRepLayersUnlocker scopes live.
uint32_t msLiveUnlockers = 0;

// The layer every drawing has, which the host names as its default layer; null when it cannot
// be read.
TyDbObjectId defaultLayerId(TyDbDatabase* pDb)
{
    TyDbObjectPointer<TyDbLayerTable> pTable(pDb->layerTableId(), TyDb::kForRead);
    TyDbObjectId layerId;
    if (pTable.openStatus() == Tyrn::eOk)
        pTable->getAt(kDefaultLayerName, layerId);
    return layerId;
}

// Unlocks the layer when it is locked; true when it did.
bool unlockLayer(TyDbObjectId layerId)
{
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForRead);
    if (pLayer.openStatus() != Tyrn::eOk || !pLayer->isLocked())
        return false;
    if (pLayer->upgradeOpen() != Tyrn::eOk)
        return false;
    pLayer->setIsLocked(false);
    return true;
}

// Locks the layers again; a layer that cannot be opened for write stays unlocked.
void lockLayers(const TyArray<TyDbObjectId>& layerIds)
{
    for (const TyDbObjectId& layerId : layerIds) {
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForWrite);
        if (pLayer.openStatus() == Tyrn::eOk)
            pLayer->setIsLocked(true);
    }
}

}

TyDbViewRepLayersUnlocker::TyDbViewRepLayersUnlocker(TyDbDatabase* pDb)
{
    if (msLiveUnlockers == 0)
        unlock(pDb);
    ++msLiveUnlockers;
}

TyDbViewRepLayersUnlocker::~TyDbViewRepLayersUnlocker()
{
    // Every unlocker added one when it was made, so the count cannot be 0 here unless a test
    // reset it; taking one off then would wrap it.
    if (msLiveUnlockers == 0)
        return;
    --msLiveUnlockers;
    if (msLiveUnlockers == 0)
        lock();
}

void TyDbViewRepLayersUnlocker::unlock(TyDbDatabase* pDb)
{
    if (!pDb)
        return;
    TyArray<TyDbObjectId> layerIds(0, 8);
    TyDbHalvornMappingsUtil::getViewEdgeLayerIds(pDb, layerIds);
    layerIds.append(defaultLayerId(pDb));
    mUnlockedLayerIds.removeAll();
    for (const TyDbObjectId& layerId : layerIds) {
        if (unlockLayer(layerId))
            mUnlockedLayerIds.append(layerId);
    }
}

void TyDbViewRepLayersUnlocker::lock()
{
    lockLayers(mUnlockedLayerIds);
}

TyDbViewRepLayersUnlocker2::~TyDbViewRepLayersUnlocker2()
{
    lockLayers(mUnlockedLayerIds);
}

void TyDbViewRepLayersUnlocker2::unlock(TyDbObjectId layerId)
{
    if (unlockLayer(layerId))
        mUnlockedLayerIds.append(layerId);
}

uint32_t tyhvLiveLayersUnlockersForTests()
{
    return msLiveUnlockers;
}

void tyhvResetLayersUnlockersForTests()
{
    msLiveUnlockers = 0;
}
