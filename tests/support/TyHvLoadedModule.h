#pragma once
// The exported functions of the loaded TyDezirOzoObj.omod, reached through the host's module list
// by their symbol names. Tests that drive the real module through the host use them instead of
// linking a second copy of the module's code, whose statics would not be the module's.
#include "viewutil/ITyHalvornEventReactor.h"

#include <cstdint>
#include <optional>

namespace TyHvLoadedModule {

inline constexpr const char16_t* kFileName = u"TyDezirOzoObj.omod";

// Each answers nothing (or false) when the module is not loaded.
std::optional<int32_t> sendMessage(int32_t message, void* pAppId = nullptr);
std::optional<uint32_t> getApiVersion(uint32_t hostHandshakeValue);
bool setAllowUnload(bool allow);
bool setHalvornEventReactor(ITyHalvornEventReactor* pReactor);

}
