#pragma once
// The multi-mode grip extension of the section lines and detail boundaries: the menu of modes a
// symbol grip offers (by its kind and flags), the mode the user chose in the working database,
// and whether a grip follows another's.
#include "TyHvExport.h"
#include "rx/TyDbMultiModesGripPE.h"

class TYHV_EXPORT TyDbViewSymbolMultiModesGripPE : public TyDbMultiModesGripPE {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewSymbolMultiModesGripPE);

    // The first mode of the table and the number of its modes (101 to 121).
    static constexpr unsigned kFirstMode = 101;
    static constexpr unsigned kModeCount = 21;
    // No mode chosen: the grip stretches.
    static constexpr unsigned kNoMode = 1;

    TyDbViewSymbolMultiModesGripPE() = default;
    TyDbViewSymbolMultiModesGripPE(const TyDbViewSymbolMultiModesGripPE&) = default;
    ~TyDbViewSymbolMultiModesGripPE() override;

    // Makes the single instance on first use and attaches it to the view symbol class.
    static void init();
    // Detaches it from the view symbol class, deletes it and forgets the chosen modes.
    static void uninit();

    // False without grip data or its symbol data; otherwise the grip's menu (empty for an entity
    // that is not a view symbol) and the current mode.
    bool getGripModes(TyDbEntity* pEntity, TyDbGripData* pGripData, std::vector<GripMode>& modes,
                      unsigned& currentMode) const override;
    // Always kNoMode, whatever mode was chosen.
    unsigned mode(TyDbEntity* pEntity, TyDbGripData* pGripData) const override;
    // The record of the current mode; an empty record (number 0) while none is chosen.
    GripMode modeEx(TyDbEntity* pEntity, TyDbGripData* pGripData) const override;
    // Chooses a mode of the table (or kNoMode) for the working database; false without grip data
    // or its symbol data, and for any other number, the current mode then left as it was.
    bool setMode(TyDbEntity* pEntity, TyDbGripData* pGripData, unsigned newMode) override;
    // Secondary for midpoint and edge grips (kinds 1, 2 and 6), primary for every other grip.
    GripType gripType(TyDbEntity* pEntity, TyDbGripData* pGripData) const override;
    // Back to no mode chosen in the working database.
    void reset(TyDbEntity* pEntity) override;
};
