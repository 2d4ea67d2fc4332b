// The temporary folder, file attributes and file deletion through Windows-style paths.
#include "win/TyWinFiles.h"

#include "TyWinFileStatus.h"
#include "pal/TyPal.h"
#include "win/TyWinError.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace {
// TMP wins over TEMP, and a variable set to an empty text counts as unset.
std::string temporaryFolderSetting()
{
    for (const char* name : {"TMP", "TEMP"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "/tmp";
}
}

// Returns the length without the terminating zero when the path was written, but the needed size
// with it when the buffer is null or too small. For a path of 5 characters, a buffer of 5 stays
// untouched and gives 6; a buffer of 6 is filled and gives 5.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer)
{
    TyString path = tyFromPosixPath(temporaryFolderSetting());
    if (path.isEmpty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    if (path.getAt(path.length() - 1) != u'\\')
        path += u'\\';
    DWORD length = DWORD(path.length());
    if (!buffer || bufferLength <= length)
        return length + 1;
    std::char_traits<char16_t>::copy(buffer, path.kwszPtr(), size_t(length) + 1);
    return length;
}

DWORD GetFileAttributesW(LPCWSTR path)
{
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string posixPath = tyToPosixPath(path);
    struct stat info;
    // stat follows symbolic links, so the attributes are those of the target, and a link whose
    // target is gone counts as missing.
    if (stat(posixPath.c_str(), &info) != 0) {
        SetLastError(TyWinFileStatus::errorForMissing(posixPath, errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    return TyWinFileStatus::attributesOf(info);
}

BOOL DeleteFileW(LPCWSTR path)
{
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string posixPath = tyToPosixPath(path);
    struct stat info;
    // lstat looks at a link itself, so a link with no target can still be deleted, and a link to a
    // folder is not taken for a folder.
    if (lstat(posixPath.c_str(), &info) != 0) {
        SetLastError(TyWinFileStatus::errorForMissing(posixPath, errno));
        return FALSE;
    }
    // Folders are refused before unlink is tried, and a failed unlink is reported as
    // ERROR_ACCESS_DENIED whatever its errno.
    if (S_ISDIR(info.st_mode) || unlink(posixPath.c_str()) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
