#pragma once
// Scopes that unlock the locked view-edge layers of a drawing while view geometry is rewritten
// and lock exactly those again when they end: TyDbViewRepLayersUnlocker for every view-edge
// layer at once, TyDbViewRepLayersUnlocker2 for single layers on request.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "pal/TyArray.h"

class TyDbDatabase;

// Nested unlockers share one count of the live ones: only the one made while none lives
// unlocks, and the layers are locked again when the last one goes. Layers that were not locked
// are never touched, so a layer the user left unlocked stays so.
class TYHV_EXPORT TyDbViewRepLayersUnlocker {
public:
    // Unlocks every recorded view-edge layer of `pDb` and its default layer, unless another
    // unlocker lives. A null database unlocks nothing but still counts as a live unlocker.
    explicit TyDbViewRepLayersUnlocker(TyDbDatabase* pDb);
    // The last live unlocker locks again the layers the outermost one unlocked.
    ~TyDbViewRepLayersUnlocker();
    // A copy would take one more off the count when it ends without having added one: the
    // layers would be locked while the scope that unlocked them still lives, and the count
    // would wrap so that no later scope unlocks anything.
    TyDbViewRepLayersUnlocker(const TyDbViewRepLayersUnlocker&) = delete;
    TyDbViewRepLayersUnlocker& operator=(const TyDbViewRepLayersUnlocker&) = delete;

private:
    void unlock(TyDbDatabase* pDb);
    void lock();

    // The layers this unlocker unlocked, in that order.
    TyArray<TyDbObjectId> mUnlockedLayerIds = TyArray<TyDbObjectId>(0, 8);
};

// Unlocks the layers it is asked to and locks them again when it ends.
class TYHV_EXPORT TyDbViewRepLayersUnlocker2 {
public:
    TyDbViewRepLayersUnlocker2() = default;
    ~TyDbViewRepLayersUnlocker2();
    // A copy would lock the layers again while the scope that unlocked them still lives.
    TyDbViewRepLayersUnlocker2(const TyDbViewRepLayersUnlocker2&) = delete;
    TyDbViewRepLayersUnlocker2& operator=(const TyDbViewRepLayersUnlocker2&) = delete;

    // Unlocks the layer when it is locked and remembers it; a layer that is not locked, or
    // that cannot be opened for write, is left alone and not remembered.
    void unlock(TyDbObjectId layerId);

private:
    TyArray<TyDbObjectId> mUnlockedLayerIds = TyArray<TyDbObjectId>(0, 8);
};
