#pragma once
// The geometry library's process-wide settings: the global tolerance that every operation
// uses when it is not given one.
#include "TyHostExport.h"
#include "ge/TyGeTol.h"

struct TYHOST_EXPORT TyGeContext {
    static TyGeTol gTol;
    // Test reset: the global tolerance back to its default.
    static void resetTolerance();
};
