// Wide-path file opening over fopen.
#include "win/TyWinStdio.h"

#include "pal/TyPal.h"

#include <cerrno>
#include <string>

namespace {

bool isModeOption(char16_t ch)
{
    return ch == u'+' || ch == u'b' || ch == u't' || ch == u'x';
}

// The POSIX form of a mode the Windows library accepts, or empty for one it refuses. Text mode
// has no POSIX meaning, so 't' is dropped.
std::string posixMode(LPCWSTR mode)
{
    if (mode[0] != u'r' && mode[0] != u'w' && mode[0] != u'a')
        return std::string();
    std::string converted(1, char(mode[0]));
    for (LPCWSTR pOption = mode + 1; *pOption; ++pOption) {
        if (!isModeOption(*pOption))
            return std::string();
        if (*pOption != u't')
            converted += char(*pOption);
    }
    return converted;
}

}

FILE* _wfopen(LPCWSTR path, LPCWSTR mode)
{
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    const std::string converted = posixMode(mode);
    if (converted.empty()) {
        errno = EINVAL;
        return nullptr;
    }
    if (!*path) {
        errno = ENOENT;
        return nullptr;
    }
    return std::fopen(tyToPosixPath(path).c_str(), converted.c_str());
}
