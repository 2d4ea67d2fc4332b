#pragma once
// The system clock as Windows gives it to the module: the current time as a file time.
#include "TyHostExport.h"
#include "win/TyWinTypes.h"

extern "C" {
// The current system time (UTC) as 100-nanosecond intervals since 1 January 1601. A null
// pointer is ignored.
TYHOST_EXPORT void GetSystemTimeAsFileTime(FILETIME* pFileTime);
}
