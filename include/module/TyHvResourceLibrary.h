#pragma once
// Internal to the module: shared between its folders, not exported.
// The module's resource library TyDezirOzoRes.dll and the resource instance over it, through
// which every part of the module loads its user-visible texts.
#include "pal/TyPal.h"
#include "pal/TyString.h"

#include <cstdint>

class TyHvResourceLibrary {
public:
    // Loads the library, first by its file name alone, then beside this module in the host's
    // resource-language folder, and makes the resource instance over it. False when neither
    // search finds it (or the instance cannot be made); nothing is then held.
    static bool load();
    // Frees the library and destroys the resource instance.
    static void release();

    TyHvResourceLibrary() = delete;
};

// The text of string resource `id`; empty when no resource library is loaded or it has no such
// string.
TyString tyhvLoadResourceString(uint32_t id);
