#pragma once
// The process-wide mark that a drawing view is being edited: a scope object that sibling modules
// put around their editing, and that the output sink consults before it hides curves.
#include "TyHvExport.h"

class TyDbViewEditingState {
public:
    // Not counted: the first instance destroyed ends the editing for every scope.
    TyDbViewEditingState() { mbViewEditing = true; }
    ~TyDbViewEditingState() { mbViewEditing = false; }
    TyDbViewEditingState(const TyDbViewEditingState&) = delete;
    TyDbViewEditingState& operator=(const TyDbViewEditingState&) = delete;

    static bool isViewEditing() { return mbViewEditing; }

private:
    friend void tyhvResetViewEditingStateForTests();

    // Exported so that the scopes a sibling module builds set the module's own flag.
    TYHV_EXPORT static bool mbViewEditing;
};
