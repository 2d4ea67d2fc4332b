#pragma once
// The C library's file opening by a wide Windows-style path, mapped to the POSIX file system
// at this boundary.
#include "TyHostExport.h"
#include "win/TyWinTypes.h"

#include <cstdio>

extern "C" {
// fopen of a UTF-16 path. The mode is 'r', 'w' or 'a' followed by any of '+', 'b', 't' and
// 'x'; text mode ('t', or no 'b') reads and writes the bytes as they are, as every POSIX file
// is. Null with errno EINVAL for a null path, a null mode or any other mode; null with
// ENOENT for an empty path; otherwise fopen's answer.
TYHOST_EXPORT FILE* _wfopen(LPCWSTR path, LPCWSTR mode);
}
