#pragma once
// The host's multi-mode grip extension: attached to an entity class, it tells the host's grip
// editing which modes a grip offers (its hover menu), which one is current and what choosing one
// does. An entity class that offers modes attaches a derived extension; every operation of the
// base offers nothing.
#include "TyHostExport.h"
#include "pal/TyString.h"
#include "rx/TyRxObject.h"

#include <vector>

class TyDbEntity;
class TyDbGripData;

class TYHOST_EXPORT TyDbMultiModesGripPE : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbMultiModesGripPE);

    // A grip that starts the editing (primary) or one that follows another's (secondary).
    enum GripType : int {
        kPrimary = 0,
        kSecondary = 1,
    };

    // One mode of a grip: its number, its five texts (the menu text, the tooltip, the text on the
    // command line, the prompt while dragging, the command-line keywords), the cursor to show and
    // what the host does when it is chosen (0 drag, 1 immediate, ...), and a command the host
    // starts for it (empty: none).
    struct GripMode {
        unsigned mMode = 0;
        TyString mDisplayString;
        TyString mToolTip;
        TyString mCLIDisplayString;
        TyString mCLIPromptString;
        TyString mCLIKeywordList;
        int mCursorType = 0;
        int mActionType = 0;
        TyString mCommandString;
    };

    TyDbMultiModesGripPE() = default;
    ~TyDbMultiModesGripPE() override;

    // The modes of the grip and the current one; false (nothing offered) in the base.
    virtual bool getGripModes(TyDbEntity* pEntity, TyDbGripData* pGripData, std::vector<GripMode>& modes,
                              unsigned& currentMode) const;
    // The current mode's number; 0 in the base.
    virtual unsigned mode(TyDbEntity* pEntity, TyDbGripData* pGripData) const;
    // The current mode's record; an empty one in the base.
    virtual GripMode modeEx(TyDbEntity* pEntity, TyDbGripData* pGripData) const;
    // Makes the mode current; false in the base.
    virtual bool setMode(TyDbEntity* pEntity, TyDbGripData* pGripData, unsigned newMode);
    virtual GripType gripType(TyDbEntity* pEntity, TyDbGripData* pGripData) const;
    // Back to no mode chosen.
    virtual void reset(TyDbEntity* pEntity);
};
