#pragma once
// Windows-style paths: splitting them into drive, folder, file name and extension, making them
// absolute, ending folders with a backslash and testing that they exist.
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

// The absolute form of `fileName`: a relative path is taken from the current folder; "." and
// ".." steps are resolved, separators become single backslashes and a leading drive ("C:")
// is kept. Answers the length without the terminating zero and points *filePart (when given)
// at the last component, or sets it null when the path ends with a backslash. When the buffer
// is too small (or null) the buffer size needed, zero included, is answered and the buffer is
// left alone. 0 on failure: ERROR_INVALID_PARAMETER for a null name, ERROR_INVALID_NAME for
// an empty one, ERROR_FILENAME_EXCED_RANGE when the result and its zero exceed 32767 characters.
TYHOST_EXPORT DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);

// Ends the path in a buffer of MAX_PATH characters with a backslash unless it already has
// one, and answers a pointer to its terminating zero. Null, and the path left alone, when the
// backslash and the zero would not fit in MAX_PATH (or for a null path). An empty path stays
// empty.
TYHOST_EXPORT LPWSTR PathAddBackslashW(LPWSTR path);

// Whether a file or folder of that path exists.
TYHOST_EXPORT BOOL PathFileExistsW(LPCWSTR path);
}
