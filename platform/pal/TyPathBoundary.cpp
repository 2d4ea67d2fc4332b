// The one place where the host's Windows-style paths meet the POSIX file system.
#include "pal/TyPal.h"

#include <algorithm>

namespace {
bool startsWithDriveLetter(std::u16string_view path)
{
    if (path.size() < 2 || path[1] != u':')
        return false;
    char16_t letter = path[0];
    return (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
}
}

std::string tyToPosixPath(const TyString& windowsPath)
{
    std::u16string_view path = windowsPath.view();
    // The drive is dropped, not mapped: "C:\a\b" and "D:\a\b" both become "/a/b".
    if (startsWithDriveLetter(path))
        path.remove_prefix(2);
    std::string posix = TyString(path).utf8();
    // Replacing bytes after the conversion is sound because multi-byte UTF-8 sequences contain no
    // ASCII bytes.
    std::replace(posix.begin(), posix.end(), '\\', '/');
    return posix;
}

// No drive letter is put back, so a round trip loses it.
TyString tyFromPosixPath(const std::string& posixPath)
{
    TyString windows = TyString::fromUtf8(posixPath);
    windows.replace(u'/', u'\\');
    return windows;
}
