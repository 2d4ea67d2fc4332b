// The braced text form of class ids, written and read back.
#include "win/TyWinCom.h"

#include <string_view>

namespace {
// 32 digits, four hyphens and two braces, without the terminating zero.
constexpr size_t kTextLength = 38;

// Where the hyphens stand in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
constexpr size_t kHyphens[] = {9, 14, 19, 24};

const char16_t kDigits[] = u"0123456789ABCDEF";

// Accepts both cases, though the written form uses capitals; -1 marks a character that is no
// hexadecimal digit.
int digitValue(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    return -1;
}

bool isHyphenPosition(size_t index)
{
    for (size_t hyphen : kHyphens) {
        if (index == hyphen)
            return true;
    }
    return false;
}

// The 32 hexadecimal digits of a GUID in text order: Data1, Data2 and Data3 as numbers,
// then the eight bytes of Data4.
void digitsOf(const GUID& guid, char16_t digits[32])
{
    // Joins the three numbers so that their digits come out highest first. 0x12345678, 0x9ABC and
    // 0xDEF0 give 0x123456789ABCDEF0; a shift of 60 yields '1' and the last shift, 0, yields '0'.
    uint64_t head = (uint64_t(guid.Data1) << 32) | (uint64_t(guid.Data2) << 16) | guid.Data3;
    for (int i = 0; i < 16; ++i)
        digits[i] = kDigits[(head >> (60 - 4 * i)) & 0xF];
    for (int i = 0; i < 8; ++i) {
        digits[16 + 2 * i] = kDigits[guid.Data4[i] >> 4];
        digits[17 + 2 * i] = kDigits[guid.Data4[i] & 0xF];
    }
}

// The reverse of digitsOf. The values must lie in 0 to 15, as parseText makes sure before calling.
GUID guidOf(const int values[32])
{
    uint64_t head = 0;
    for (int i = 0; i < 16; ++i)
        head = (head << 4) | uint64_t(values[i]);
    GUID guid{};
    guid.Data1 = uint32_t(head >> 32);
    // The cast drops the bits of Data1 that still stand above Data2 after the shift.
    guid.Data2 = uint16_t(head >> 16);
    guid.Data3 = uint16_t(head);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = uint8_t((values[16 + 2 * i] << 4) | values[17 + 2 * i]);
    return guid;
}

// Leaves `guid` untouched unless the whole text is valid.
bool parseText(std::u16string_view text, GUID& guid)
{
    if (text.size() != kTextLength || text.front() != u'{' || text.back() != u'}')
        return false;
    int values[32];
    int count = 0;
    // Visits the 36 characters between the braces; four are hyphens, so exactly 32 values fill the
    // array.
    for (size_t i = 1; i + 1 < kTextLength; ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != u'-')
                return false;
            continue;
        }
        int value = digitValue(text[i]);
        if (value < 0)
            return false;
        values[count++] = value;
    }
    guid = guidOf(values);
    return true;
}
}

// The text is allocated with CoTaskMemAlloc, and the caller must release it with CoTaskMemFree.
// When memory runs out, *text is null.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text)
{
    if (!text)
        return E_INVALIDARG;
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc((kTextLength + 1) * sizeof(OLECHAR)));
    if (!*text)
        return E_OUTOFMEMORY;
    char16_t digits[32];
    digitsOf(clsid, digits);
    LPOLESTR out = *text;
    *out++ = u'{';
    int next = 0;
    // Hyphens take a place in the text but no digit, so `next` advances separately from `i` and
    // ends at 32.
    for (size_t i = 1; i + 1 < kTextLength; ++i)
        *out++ = isHyphenPosition(i) ? u'-' : digits[next++];
    *out++ = u'}';
    *out = u'\0';
    return S_OK;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    // A null text is not an error: it gives the null class id and S_OK.
    if (!text) {
        *clsid = CLSID_NULL;
        return S_OK;
    }
    // Parsed into a local first, so a malformed text leaves the caller's *clsid as it was.
    GUID parsed;
    if (!parseText(std::u16string_view(text), parsed))
        return CO_E_CLASSSTRING;
    *clsid = parsed;
    return S_OK;
}
