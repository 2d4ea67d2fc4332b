// Absolute Windows-style paths, trailing backslashes and existence tests.
#include "TyWinFullPath.h"

#include "pal/TyPal.h"
#include "win/TyWinError.h"
#include "win/TyWinPaths.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// The longest path Windows hands out, its terminating zero included.
constexpr size_t kMaxFullPath = 32767;

bool isSeparator(char16_t ch)
{
    return ch == u'\\' || ch == u'/';
}

// "C:" and "c:x" count, "1:" does not.
bool startsWithDrive(std::u16string_view path)
{
    if (path.size() < 2 || path[1] != u':')
        return false;
    char16_t letter = path[0];
    return (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
}

// Adds the steps of `path` to `components`, resolving "." and ".."; a ".." at the root stays
// at the root, as on Windows.
void addSteps(std::u16string_view path, std::vector<std::u16string_view>& components)
{
    // Runs up to and including the end of the path, so a last step is handled without a special
    // case; the empty steps from doubled or trailing separators are dropped. "a\..\b" adds "a",
    // removes it and leaves "b". The stored views point into `path`, whose text must outlive them.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        std::u16string_view step = path.substr(start, end - start);
        if (step == u"..") {
            if (!components.empty())
                components.pop_back();
        } else if (!step.empty() && step != u".") {
            components.push_back(step);
        }
        start = end + 1;
    }
}

bool currentFolder(TyString& folder)
{
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        // Only a buffer that is too small is worth another try. The buffer doubles from 4096
        // bytes, and the search ends when one above 1 MiB still fails; other errors, such as a
        // deleted folder, fail at once.
        if (errno != ERANGE || buffer.size() > (size_t(1) << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
    folder = tyFromPosixPath(buffer.data());
    return true;
}
}

bool tyWinFullPath(std::u16string_view path, TyString& fullPath)
{
    TyString drive;
    if (startsWithDrive(path)) {
        drive = TyString(path.substr(0, 2));
        path.remove_prefix(2);
    }
    TyString base;
    // A path that begins with a separator leaves `base` empty and does not need the current
    // folder. "C:x" has a drive but no separator, so it is placed below the process's current
    // folder.
    if ((path.empty() || !isSeparator(path[0])) && !currentFolder(base))
        return false;
    std::vector<std::u16string_view> components;
    addSteps(base.view(), components);
    // Added after the steps of the current folder, so that a leading ".." in the path can remove
    // them.
    addSteps(path, components);
    fullPath = drive;
    for (std::u16string_view component : components) {
        fullPath += u'\\';
        fullPath += TyString(component);
    }
    // A trailing separator is kept, and a path with no steps left still needs its root: "C:\.."
    // gives "C:\".
    bool endsWithSeparator = !path.empty() && isSeparator(path.back());
    if (components.empty() || endsWithSeparator)
        fullPath += u'\\';
    return true;
}

// Returns the length without the zero on success, the needed size with it when the buffer is null
// or too small, and 0 on failure. filePart is set only when the path was written.
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart)
{
    if (!fileName || !*fileName) {
        SetLastError(fileName ? ERROR_INVALID_NAME : ERROR_INVALID_PARAMETER);
        return 0;
    }
    TyString fullPath;
    if (!tyWinFullPath(fileName, fullPath)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    const size_t length = size_t(fullPath.length());
    if (length + 1 > kMaxFullPath) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    if (!buffer || bufferLength <= length)
        return DWORD(length + 1);
    std::char_traits<char16_t>::copy(buffer, fullPath.kwszPtr(), length + 1);
    if (filePart) {
        // The full path holds at least one backslash, so the search succeeds. In "\a\b" the last
        // is at index 2 and the file part starts at 3; a path ending in a backslash has no file
        // part.
        const int lastSeparator = fullPath.findLast(u'\\');
        *filePart = size_t(lastSeparator) + 1 == length ? nullptr : buffer + lastSeparator + 1;
    }
    return DWORD(length);
}

// Returns the position of the terminating zero, so the caller can append there. The buffer must
// hold MAX_PATH characters, as its real size is not passed in. An empty path gets no backslash.
LPWSTR PathAddBackslashW(LPWSTR path)
{
    if (!path)
        return nullptr;
    const size_t length = std::char_traits<char16_t>::length(path);
    if (length == 0 || path[length - 1] == u'\\')
        return length < MAX_PATH ? path + length : nullptr;
    // The backslash and the zero must both fit: with MAX_PATH at 260, a length of 258 is accepted
    // and 259 refused.
    if (length + 2 > MAX_PATH)
        return nullptr;
    path[length] = u'\\';
    path[length + 1] = u'\0';
    return path + length + 1;
}

BOOL PathFileExistsW(LPCWSTR path)
{
    if (!path || !*path)
        return FALSE;
    struct stat info;
    // stat follows links and may fail for other reasons than absence, so a link without its target
    // or a path below an unreadable folder also gives FALSE.
    return stat(tyToPosixPath(path).c_str(), &info) == 0 ? TRUE : FALSE;
}
