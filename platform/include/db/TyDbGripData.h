#pragma once
// Grips that an entity hands the host's grip editing: a point with the entity's own data behind
// it, which comes back when the grip is moved, a flag word, and the entity's callbacks that draw
// the grip and give its command-line texts.
#include "db/TyDbObjectId.h"
#include "ge/TyGePoint3d.h"
#include "pal/TyArray.h"

class TyDbGripData;
class TyGiViewportDraw;
class TyRxClass;

namespace TyDbGripOperations {
// How the host is about to show a grip.
enum DrawType : int {
    kWarmGrip = 0,
    kHoverGrip = 1,
    kHotGrip = 2,
    kDragImageGrip = 3,
};
}  // namespace TyDbGripOperations

// Draws the grip in a viewport in place of the host's square: the grip, the viewport, the
// entity, how it is shown, the point of the dragged image (null when not dragging) and the grip
// size in pixels.
using GripViewportDrawPtr = bool (*)(TyDbGripData* pThis, TyGiViewportDraw* pViewportDraw,
                                     const TyDbObjectId& entityId, TyDbGripOperations::DrawType type,
                                     TyGePoint3d* pImageGripPoint, int gripSize);
// The command-line prompt while the grip is dragged, and the text that names the grip on the
// command line; the entity keeps the text alive.
using GripCLIPromptPtr = const char16_t* (*)(TyDbGripData* pThis);
using GripCLIDisplayStringPtr = const char16_t* (*)(TyDbGripData* pThis);

class TyDbGripData {
public:
    // The flag word of a new grip record.
    static constexpr unsigned kDefaultFlags = 0x80;

    TyDbGripData() = default;
    TyDbGripData(const TyGePoint3d& gripPoint, void* pAppData) : mGripPoint(gripPoint), mpAppData(pAppData) {}

    const TyGePoint3d& gripPoint() const { return mGripPoint; }
    void setGripPoint(const TyGePoint3d& gripPoint) { mGripPoint = gripPoint; }
    void* appData() const { return mpAppData; }
    void setAppData(void* pAppData) { mpAppData = pAppData; }
    // The run-time class of the object behind appData, for the host to tell the entity's data
    // apart; null when the entity names none.
    TyRxClass* appDataTyRxClass() const { return mpAppDataClass; }
    void setAppDataTyRxClass(TyRxClass* pClass) { mpAppDataClass = pClass; }

    // Bits the host reads when it shows and drags the grip; the stand-in keeps them only.
    unsigned flags() const { return mFlags; }
    void setFlags(unsigned flags) { mFlags = flags; }

    GripViewportDrawPtr viewportDraw() const { return mpViewportDraw; }
    void setViewportDraw(GripViewportDrawPtr pViewportDraw) { mpViewportDraw = pViewportDraw; }
    GripCLIPromptPtr getCLIPromptFunc() const { return mpPrompt; }
    void setCLIPromptFunc(GripCLIPromptPtr pPrompt) { mpPrompt = pPrompt; }
    GripCLIDisplayStringPtr getCLIDisplayStringFunc() const { return mpDisplayString; }
    void setCLIDisplayStringFunc(GripCLIDisplayStringPtr pDisplayString) { mpDisplayString = pDisplayString; }

private:
    TyGePoint3d mGripPoint;
    void* mpAppData = nullptr;
    TyRxClass* mpAppDataClass = nullptr;
    unsigned mFlags = kDefaultFlags;
    GripViewportDrawPtr mpViewportDraw = nullptr;
    GripCLIPromptPtr mpPrompt = nullptr;
    GripCLIDisplayStringPtr mpDisplayString = nullptr;
};

using TyDbGripDataPtrArray = TyArray<TyDbGripData*>;
using TyDbVoidPtrArray = TyArray<void*>;

namespace TyDb {
// What the host tells an entity about the grips it handed out.
enum GripStat {
    kGripsDone = 0,
    kGripsToBeDeleted = 1,
    kDimDataToBeDeleted = 2,
};
}  // namespace TyDb
