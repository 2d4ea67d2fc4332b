#pragma once
// Splitting Windows-style paths into drive, folder, file name and extension.
#include "TyHostExport.h"
#include "win/TyWinTypes.h"

#include <cstddef>

extern "C" {
// Splits `path` into drive ("C:", or empty for a path without one), folder (up to and with
// its last backslash or slash), file name and extension (from the last dot of the last
// component, dot included). A part not wanted is passed as a null buffer of size 0. Answers 0;
// EINVAL for a null path or a buffer and size that do not agree; ERANGE when a part does not
// fit its buffer. On an error every buffer given is set to the empty string.
TYHOST_EXPORT errno_t _wsplitpath_s(const WCHAR* path, WCHAR* drive, size_t driveSize, WCHAR* dir,
                                    size_t dirSize, WCHAR* fname, size_t fnameSize, WCHAR* ext,
                                    size_t extSize);
}
