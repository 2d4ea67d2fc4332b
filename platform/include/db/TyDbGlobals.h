#pragma once
// The host's session settings: the 16-bit switch through which the host echoes command output
// (not 0: it does), which a module may switch off for the length of one operation, and the
// display factor, by which the host scales what it shows on screen. The host keeps a default
// object and may name another one as the working globals of its application services.
#include "TyHostExport.h"

#include <cstdint>

class TYHOST_EXPORT TyDbGlobals {
public:
    int16_t mOutput = 1;
    double mDisplayFactor = 1.0;
};

// The host's default globals; never null.
TYHOST_EXPORT TyDbGlobals* getDefaultGlobals();
