#pragma once
// Handles and full paths of the shared objects loaded in the process, as Windows modules.
#include "TyHostExport.h"
#include "win/TyWinTypes.h"

extern "C" {
// The handle of a loaded shared object whose file name (or, given a path, whose full path)
// matches, compared case-sensitively; null with ERROR_MOD_NOT_FOUND when none is loaded. A
// null name answers the host program itself. The handle counts no extra reference.
TYHOST_EXPORT HMODULE GetModuleHandleW(LPCWSTR moduleName);

// The full Windows-style path of a loaded module (null: the host program). Answers the length
// without the terminating zero; when the buffer is too small, the path is cut to fit with its
// zero, the buffer size is answered and the last error is ERROR_INSUFFICIENT_BUFFER. 0 when
// the handle is not a loaded module.
TYHOST_EXPORT DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
}
