#pragma once
// The module's exported C functions that the host calls by name: the entry point, through which
// the host's load and unload messages arrive, and the API-version query.
#include "TyHvExport.h"

#include <cstdint>

// The API version the module is built for: release 26.0, major release in the high 16 bits and
// minor release in the low 16 bits.
inline constexpr uint32_t kTyHvApiVersion = (26u << 16) | 0u;

extern "C" {
// Message 1 (load) and 2 (unload) answer 0 to accept and 3 to refuse; every other message
// answers 0 and does nothing.
TYHV_EXPORT int32_t tyrxEntryPoint(int32_t message, void* pAppId);
// Answers kTyHvApiVersion. The first call also takes the host's handshake value and keeps the
// module's answer to it; later calls leave that state alone.
TYHV_EXPORT uint32_t tyrxGetApiVersion(uint32_t hostHandshakeValue);
}
