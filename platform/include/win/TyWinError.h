#pragma once
// The calling thread's last-error code, set by the Windows stand-in's functions when they fail.
#include "TyHostExport.h"
#include "win/TyWinTypes.h"

extern "C" {
TYHOST_EXPORT DWORD GetLastError();
TYHOST_EXPORT void SetLastError(DWORD errorCode);
}
