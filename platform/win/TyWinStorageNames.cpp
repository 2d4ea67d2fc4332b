// The rules of element names in a compound document.
#include "TyWinStorageNames.h"

#include "win/TyWinStorage.h"

#include <cwctype>
#include <locale.h>

namespace {
// Units, not counting the terminating zero that the file keeps with each name.
constexpr size_t kMaxNameLength = 31;

bool isHighSurrogate(char16_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool isLowSurrogate(char16_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

bool isWellFormed(std::u16string_view name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        if (isLowSurrogate(name[i]))
            return false;
        if (!isHighSurrogate(name[i]))
            continue;
        if (i + 1 == name.size() || !isLowSurrogate(name[i + 1]))
            return false;
        ++i;
    }
    return true;
}

// Upper-casing that does not depend on the process's locale: the built-in Unicode locale
// when the C library has it, else ASCII only.
locale_t unicodeLocale()
{
    static const locale_t sLocale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return sLocale;
}

char16_t upperCased(char16_t ch)
{
    if (ch < 0x80)
        return ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch;
    if (isHighSurrogate(ch) || isLowSurrogate(ch) || !unicodeLocale())
        return ch;
    wint_t upper = towupper_l(wint_t(ch), unicodeLocale());
    return upper <= 0xFFFF ? char16_t(upper) : ch;
}
}

namespace TyWinStorageNames {
HRESULT check(std::u16string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength || !isWellFormed(name))
        return STG_E_INVALIDNAME;
    return name.find_first_of(u"\\/:!") == std::u16string_view::npos ? S_OK : STG_E_INVALIDNAME;
}

int compare(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t left = upperCased(a[i]);
        char16_t right = upperCased(b[i]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}
}
