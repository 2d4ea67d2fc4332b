#pragma once
// Opening a file for its times, and turning a file time into local calendar time, as Windows
// offers them to the module. Only reading an existing file is supported: the module opens files
// this way just to read their last-write time. The local zone is the process's (the TZ setting).
#include "TyHostExport.h"
#include "win/TyWinTypes.h"

#define GENERIC_READ 0x80000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
#define OPEN_EXISTING 3u

extern "C" {
// Opens an existing file for reading: the access must be GENERIC_READ and the disposition
// OPEN_EXISTING (other values: INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER); the share
// mode, security attributes, flags and template are taken as given and change nothing. A
// missing file answers INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND for
// a missing folder), a folder or an unreadable file ERROR_ACCESS_DENIED.
TYHOST_EXPORT HANDLE CreateFileW(LPCWSTR path, DWORD desiredAccess, DWORD shareMode, void* pSecurityAttributes,
                                 DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
// The file's times (UTC); null pointers are passed over. FALSE with ERROR_INVALID_HANDLE for a
// handle that is not an open file.
TYHOST_EXPORT BOOL GetFileTime(HANDLE file, FILETIME* pCreationTime, FILETIME* pLastAccessTime,
                               FILETIME* pLastWriteTime);
// Closes a file opened by CreateFileW: FALSE with ERROR_INVALID_HANDLE for any other handle.
TYHOST_EXPORT BOOL CloseHandle(HANDLE handle);
// The UTC file time moved by the local zone's offset from UTC at that moment. FALSE with
// ERROR_INVALID_PARAMETER for null pointers or a time the calendar cannot hold.
TYHOST_EXPORT BOOL FileTimeToLocalFileTime(const FILETIME* pFileTime, FILETIME* pLocalFileTime);
// The calendar fields of a file time (no zone applied). FALSE with ERROR_INVALID_PARAMETER for
// null pointers or a time at or after the year 30828.
TYHOST_EXPORT BOOL FileTimeToSystemTime(const FILETIME* pFileTime, SYSTEMTIME* pSystemTime);
}
