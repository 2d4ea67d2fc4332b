#pragma once
// What the POSIX file system says about a path, in the Windows stand-in's terms.
#include "win/TyWinTypes.h"

#include <string>
#include <sys/stat.h>

namespace TyWinFileStatus {
DWORD attributesOf(const struct stat& info);
// The last-error code for a path that could not be reached: a missing entry in an existing
// folder is ERROR_FILE_NOT_FOUND, a missing folder on the way ERROR_PATH_NOT_FOUND.
DWORD errorForMissing(const std::string& posixPath, int error);
// A POSIX time as a file time (100-nanosecond intervals since 1 January 1601, UTC).
FILETIME fileTimeOf(const struct timespec& time);
}
