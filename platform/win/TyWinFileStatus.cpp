// Attributes and error codes of POSIX paths, in the Windows stand-in's terms.
#include "TyWinFileStatus.h"

#include <cerrno>

namespace TyWinFileStatus {
DWORD attributesOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    // The owner's write bit decides, not whether this process may write: mode 0444 gives READONLY,
    // 0644 gives NORMAL.
    if (!(info.st_mode & S_IWUSR))
        return FILE_ATTRIBUTE_READONLY;
    return FILE_ATTRIBUTE_NORMAL;
}

DWORD errorForMissing(const std::string& posixPath, int error)
{
    if (error == ENOTDIR)
        return ERROR_PATH_NOT_FOUND;
    if (error != ENOENT)
        return ERROR_ACCESS_DENIED;
    // ENOENT does not tell whether the entry or its folder is missing, so the folder is looked up.
    // "/a/b" asks for "/a/"; keeping the slash makes "/b" ask for "/" instead of an empty path.
    size_t slash = posixPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : posixPath.substr(0, slash + 1);
    struct stat info;
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}
}

FILETIME TyWinFileStatus::fileTimeOf(const struct timespec& time)
{
    // Seconds between 1601-01-01 and 1970-01-01.
    constexpr uint64_t kEpochDifference = 11644473600ull;
    // A time before 1970 has negative seconds, and the unsigned addition wraps back into range: -1
    // gives 11644473599 seconds since 1601.
    uint64_t ticks = (uint64_t(time.tv_sec) + kEpochDifference) * 10000000ull + uint64_t(time.tv_nsec) / 100;
    return {DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
}
