// Splitting a Windows-style path into its four parts, with the bounds-checked conventions of
// the Windows C library.
#include "win/TyWinPaths.h"

#include <cerrno>
#include <string>
#include <string_view>

namespace {
// A caller's buffer and its capacity in units, terminating zero included. A null buffer with size
// 0 marks a part the caller does not want.
struct Part {
    WCHAR* buffer;
    size_t size;
};

// Null and zero must come together: a buffer without a size, or a size without a buffer, is
// refused with EINVAL.
bool agrees(const Part& part)
{
    return (part.buffer == nullptr) == (part.size == 0);
}

void clear(const Part& part)
{
    if (part.buffer)
        part.buffer[0] = u'\0';
}

bool fits(const Part& part, std::u16string_view text)
{
    // The strict comparison keeps one unit for the terminating zero: "C:" needs a size of at least
    // 3.
    return !part.buffer || text.size() < part.size;
}

void store(const Part& part, std::u16string_view text)
{
    if (!part.buffer)
        return;
    std::char_traits<char16_t>::copy(part.buffer, text.data(), text.size());
    part.buffer[text.size()] = u'\0';
}

bool hasDrive(std::u16string_view path)
{
    return path.size() >= 2 && path[1] == u':';
}
}

errno_t _wsplitpath_s(const WCHAR* path, WCHAR* drive, size_t driveSize, WCHAR* dir, size_t dirSize,
                      WCHAR* fname, size_t fnameSize, WCHAR* ext, size_t extSize)
{
    const Part parts[4] = {{drive, driveSize}, {dir, dirSize}, {fname, fnameSize}, {ext, extSize}};
    for (const Part& part : parts)
        clear(part);
    if (!path)
        return EINVAL;
    for (const Part& part : parts) {
        if (!agrees(part))
            return EINVAL;
    }
    std::u16string_view rest(path);
    std::u16string_view texts[4];
    if (hasDrive(rest)) {
        texts[0] = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    // Either slash ends the directory, which keeps its last separator. "C:\dir\a.tar.gz" becomes
    // "C:", "\dir\", "a.tar" and ".gz"; without a separator the directory is empty.
    size_t lastSeparator = rest.find_last_of(u"\\/");
    size_t nameStart = lastSeparator == std::u16string_view::npos ? 0 : lastSeparator + 1;
    texts[1] = rest.substr(0, nameStart);
    std::u16string_view name = rest.substr(nameStart);
    size_t dot = name.find_last_of(u'.');
    // Without a dot, `dot` is npos and the whole name is taken.
    texts[2] = name.substr(0, dot);
    texts[3] = dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot);
    // Every part is measured before the first is stored, so ERANGE leaves all the buffers empty
    // instead of some of them filled.
    for (int i = 0; i < 4; ++i) {
        if (!fits(parts[i], texts[i]))
            return ERANGE;
    }
    for (int i = 0; i < 4; ++i)
        store(parts[i], texts[i]);
    return 0;
}
