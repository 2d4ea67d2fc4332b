#pragma once
// What every grip of a section line or detail boundary carries back to its symbol when it is
// moved: where the grip was, its kind and index (which point, segment, label or handle it stands
// for), the grip's normal and direction (for grips drawn as oriented rectangles) and its flags.
#include "TyHvExport.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "rx/TyRxObject.h"

#include <cstdint>

class TYHV_EXPORT TyGripViewSymbolAppData : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyGripViewSymbolAppData);

    // Bit 0 of the flags: given by the symbol that makes the grip (a section point that may be
    // removed); bit 1: the symbol can flip its direction.
    static constexpr uint16_t kSymbolFlag = 0x1;
    static constexpr uint16_t kCanFlipDirection = 0x2;

    // At the origin, kind 0, index 0.
    TyGripViewSymbolAppData() = default;
    TyGripViewSymbolAppData(const TyGePoint3d& gripPoint, uint32_t kind, uint32_t index);

    TyGePoint3d mGripPoint;
    uint32_t mKind = 0;
    uint32_t mIndex = 0;
    TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    TyGeVector3d mDirection;
    uint16_t mFlags = 0;
};
