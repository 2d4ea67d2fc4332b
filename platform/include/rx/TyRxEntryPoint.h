#pragma once
// What passes between the host and a module's entry point: the exported C function every
// module provides, the messages the host sends it and the answers it gives.
#include <cstdint>

namespace TyRx {
enum AppMsgCode : int32_t {
    kInitAppMsg = 1,      // the module is loaded: register what it adds
    kUnloadAppMsg = 2,    // the module is about to be unloaded: remove it all, or refuse
    kLoadDwgMsg = 3,      // a drawing was opened; modules that do not need it ignore it
    kUnloadDwgMsg = 4,    // a drawing is about to be closed
    kSaveMsg = 5,         // a drawing is about to be saved
    kQuitMsg = 6,         // the host program is ending
};
enum AppRetCode : int32_t {
    kRetOK = 0,
    kRetError = 3,
};
}

// The module's `tyrxEntryPoint`: (message, application id of this load) -> answer.
using TyRxEntryPointFn = int32_t (*)(int32_t msg, void* appId);
inline constexpr const char* kTyRxEntryPointSymbol = "tyrxEntryPoint";
