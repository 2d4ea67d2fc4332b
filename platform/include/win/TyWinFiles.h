#pragma once
// Files and folders through Windows-style paths: the temporary folder, attributes, deletion
// and wildcard search. Paths are mapped to the POSIX file system at this boundary.
#include "TyHostExport.h"
#include "win/TyWinTypes.h"

extern "C" {
// The temporary folder, from the TMP setting, else TEMP, else /tmp, as a Windows-style path
// ending with a backslash. Answers its length without the terminating zero when the buffer
// holds it; else the buffer size needed, zero included (and the buffer is left alone); 0 on
// failure.
TYHOST_EXPORT DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_READONLY for a file its owner may
// not write, otherwise FILE_ATTRIBUTE_NORMAL; INVALID_FILE_ATTRIBUTES when it does not exist
// (last error ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND when its folder is missing too).
TYHOST_EXPORT DWORD GetFileAttributesW(LPCWSTR path);

// Deletes a file; a folder is refused with ERROR_ACCESS_DENIED.
TYHOST_EXPORT BOOL DeleteFileW(LPCWSTR path);

// Wildcard search in one folder: '*' and '?' in the last path component, matched without
// regard to ASCII case; a trailing ".*" also matches names without an extension. Every entry
// of the folder is a candidate, "." and ".." included, folders reported with
// FILE_ATTRIBUTE_DIRECTORY. Entries come "." and ".." first, then by name without regard to
// case. No match: INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when
// the folder is missing). The end of the search is FALSE with ERROR_NO_MORE_FILES.
TYHOST_EXPORT HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW findData);
TYHOST_EXPORT BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW findData);
// Ends a search; a handle that is not an open search answers FALSE (ERROR_INVALID_HANDLE).
TYHOST_EXPORT BOOL FindClose(HANDLE search);
}

// Whether `path` names an existing folder: nonzero (FILE_ATTRIBUTE_DIRECTORY) when it does.
inline BOOL PathIsDirectoryW(LPCWSTR path)
{
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    return BOOL(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
