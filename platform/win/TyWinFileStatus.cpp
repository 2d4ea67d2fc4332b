// Attributes and error codes of POSIX paths, in the Windows stand-in's terms.
#include "TyWinFileStatus.h"

#include <cerrno>

namespace TyWinFileStatus {
DWORD attributesOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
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
    size_t slash = posixPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : posixPath.substr(0, slash + 1);
    struct stat info;
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}
}
