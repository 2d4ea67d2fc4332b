#pragma once
// Reaching the stand-in of the editing module TyDezirOzoOE.emod while it is loaded: the answer
// its tyhvIsBorderSubSelected gives, and what it was asked since the answer was set; the command
// name its tymdiGetCurrentDocumentCommand answers.
#include "rx/TyRxModuleLoader.h"

class TyDbViewBorder;

namespace TyHvEditingModuleStandIn {

inline constexpr const char16_t* kFileName = u"TyDezirOzoOE.emod";

template <class Function>
Function exported(const char* symbol)
{
    return reinterpret_cast<Function>(tyrxGetModuleFunction(kFileName, symbol));
}

// False when the stand-in is not loaded.
inline bool setBorderSubSelected(bool answer)
{
    const auto set = exported<void (*)(bool)>("tyhvStandInSetBorderSubSelected");
    if (!set)
        return false;
    set(answer);
    return true;
}

// The border last asked about (null when none was, or the stand-in is not loaded) and how often.
inline const TyDbViewBorder* borderAsked()
{
    const auto asked = exported<const TyDbViewBorder* (*)()>("tyhvStandInBorderAsked");
    return asked ? asked() : nullptr;
}

inline int timesBorderAsked()
{
    const auto times = exported<int (*)()>("tyhvStandInTimesBorderAsked");
    return times ? times() : 0;
}

// The name of the current document's command from now on ("" at the start); false when the
// stand-in is not loaded.
inline bool setCurrentDocumentCommand(const char16_t* command)
{
    const auto set = exported<void (*)(const char16_t*)>("tyhvStandInSetCurrentDocumentCommand");
    if (!set)
        return false;
    set(command);
    return true;
}

}
