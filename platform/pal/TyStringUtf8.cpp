// Conversion of the host's UTF-16 strings to and from UTF-8, the encoding of the POSIX side.
// Nothing is ever dropped silently: what cannot be converted becomes U+FFFD.
#include "pal/TyString.h"

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Lowest and highest allowed second byte after a lead byte; this rejects overlong forms,
// encoded surrogates and values above U+10FFFF where they first show.
void secondByteRange(unsigned char lead, unsigned char& low, unsigned char& high)
{
    low = 0x80;
    high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
}

int trailingCount(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return -1;
}

// Decodes one character at `pos` and moves past it. A malformed sequence yields one U+FFFD
// for its longest valid beginning, so that the byte after it starts afresh.
char32_t decodeOne(std::string_view utf8, size_t& pos)
{
    unsigned char lead = static_cast<unsigned char>(utf8[pos++]);
    if (lead < 0x80)
        return lead;
    int trailing = trailingCount(lead);
    if (trailing < 0)
        return kReplacement;
    char32_t value = lead & (0x3F >> trailing);
    unsigned char low = 0;
    unsigned char high = 0;
    secondByteRange(lead, low, high);
    for (int i = 0; i < trailing; ++i) {
        if (pos >= utf8.size())
            return kReplacement;
        unsigned char byte = static_cast<unsigned char>(utf8[pos]);
        bool allowed = i == 0 ? byte >= low && byte <= high : isContinuation(byte);
        if (!allowed)
            return kReplacement;
        value = (value << 6) | (byte & 0x3F);
        ++pos;
    }
    return value;
}

void appendUtf16(TyString::Storage& out, char32_t value)
{
    if (value < 0x10000) {
        out += char16_t(value);
        return;
    }
    value -= 0x10000;
    out += char16_t(0xD800 + (value >> 10));
    out += char16_t(0xDC00 + (value & 0x3FF));
}

void appendUtf8(std::string& out, char32_t value)
{
    if (value < 0x80) {
        out += char(value);
        return;
    }
    if (value < 0x800) {
        out += char(0xC0 | (value >> 6));
        out += char(0x80 | (value & 0x3F));
        return;
    }
    if (value < 0x10000) {
        out += char(0xE0 | (value >> 12));
        out += char(0x80 | ((value >> 6) & 0x3F));
        out += char(0x80 | (value & 0x3F));
        return;
    }
    out += char(0xF0 | (value >> 18));
    out += char(0x80 | ((value >> 12) & 0x3F));
    out += char(0x80 | ((value >> 6) & 0x3F));
    out += char(0x80 | (value & 0x3F));
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
}

TyString TyString::fromUtf8(std::string_view utf8)
{
    TyString result;
    result.mText.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();)
        appendUtf16(result.mText, decodeOne(utf8, pos));
    return result;
}

std::string TyString::utf8() const
{
    std::string out;
    out.reserve(mText.size());
    for (size_t i = 0; i < mText.size(); ++i) {
        char16_t unit = mText[i];
        if (isHighSurrogate(unit) && i + 1 < mText.size() && isLowSurrogate(mText[i + 1])) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(mText[i + 1]) - 0xDC00));
            ++i;
            continue;
        }
        bool unpaired = isHighSurrogate(unit) || isLowSurrogate(unit);
        appendUtf8(out, unpaired ? kReplacement : char32_t(unit));
    }
    return out;
}
