#pragma once
// The host's entity-name service: the entity names of the working drawing, found from the
// hexadecimal text of a handle.
#include "TyHostExport.h"
#include "db/TyResbuf.h"

// The answer of the entity-name service when it finds nothing.
inline constexpr int kTyRtError = -5001;

// kTyRtNorm with the entity name of the working database's object under that handle; kTyRtError
// (and a zeroed name) for no working database, text that is no handle, or a handle the working
// database does not know.
TYHOST_EXPORT int tydbHandEnt(const char16_t* handleText, TyDbAdsName name);
