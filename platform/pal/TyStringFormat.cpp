// printf-style formatting of the host's wide strings. Numbers are rendered by the C library
// from a narrow copy of the conversion; strings and characters are placed here, so that
// widths and precisions count UTF-16 code units.
#include "pal/TyString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// Widths and precisions beyond this are taken as this: no real text needs more, and a damaged
// format must not ask for gigabytes of padding.
constexpr long long kMaxCount = 100000;

// The C length modifiers, which decide the type an argument is fetched as.
enum class Length { kNone, kChar, kShort, kLong, kLongLong, kSize, kMax, kPtrDiff, kLongDouble };

// One parsed conversion. A width or precision of -1 means none was given, which differs from a
// precision of 0; kind stays 0 when the format ends too early.
struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    Length length = Length::kNone;
    char16_t kind = 0;
    bool leftAlign() const { return flags.find('-') != std::string::npos; }
};

bool isFlag(char16_t ch)
{
    return ch == u'-' || ch == u'+' || ch == u' ' || ch == u'#' || ch == u'0';
}

bool isDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// Reads a decimal number or '*' (taken from the arguments); false when neither is there.
bool readCount(const char16_t*& p, va_list& args, int& value)
{
    if (*p == u'*') {
        ++p;
        // The argument list is passed by reference, so a count taken here moves the caller on to
        // the next argument.
        value = va_arg(args, int);
        return true;
    }
    if (!isDigit(*p))
        return false;
    value = 0;
    for (; isDigit(*p); ++p) {
        // Growth stops at the limit but the remaining digits are still consumed. The value never
        // passes 999999, so it cannot overflow an int, and the caller clamps it.
        if (value < kMaxCount)
            value = value * 10 + (*p - u'0');
    }
    return true;
}

// Longer modifiers are tested first, or "hh" would be taken as "h" with a stray 'h' as the
// conversion. Each test stops at the first mismatch, so nothing is read past the terminator.
Length readLength(const char16_t*& p)
{
    if (p[0] == u'h' && p[1] == u'h')
        return p += 2, Length::kChar;
    if (p[0] == u'l' && p[1] == u'l')
        return p += 2, Length::kLongLong;
    if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4')
        return p += 3, Length::kLongLong;
    switch (*p) {
    case u'h': return ++p, Length::kShort;
    case u'l': return ++p, Length::kLong;
    case u'z': return ++p, Length::kSize;
    case u'j': return ++p, Length::kMax;
    case u't': return ++p, Length::kPtrDiff;
    case u'L': return ++p, Length::kLongDouble;
    default: return Length::kNone;
    }
}

// Parses the conversion after '%'; `p` ends on the conversion character.
Conversion readConversion(const char16_t*& p, va_list& args)
{
    Conversion c;
    for (; isFlag(*p); ++p)
        c.flags += char(*p);
    // A negative width from '*' means left alignment; a negative precision means none.
    if (int width = 0; readCount(p, args, width)) {
        if (width < 0)
            c.flags += '-';
        // llabs works in long long, so even the most negative int has a valid absolute value.
        c.width = int(std::min(std::llabs(width), kMaxCount));
    }
    if (*p == u'.') {
        ++p;
        int precision = 0;
        bool given = readCount(p, args, precision);
        // A dot without a number means precision 0, as in C, while a negative '*' value removes
        // the precision.
        c.precision = !given ? 0 : (precision < 0 ? -1 : int(std::min<long long>(precision, kMaxCount)));
    }
    c.length = readLength(p);
    c.kind = *p;
    return c;
}

// Padding is always spaces, so the '0' flag has no effect on strings and characters. Text wider
// than the width is not cut.
void appendPadded(TyString::Storage& out, std::u16string_view text, const Conversion& c)
{
    int padding = c.width > int(text.size()) ? c.width - int(text.size()) : 0;
    if (!c.leftAlign())
        out.append(size_t(padding), u' ');
    out.append(text.data(), text.size());
    if (c.leftAlign())
        out.append(size_t(padding), u' ');
}

// The precision cuts before the width pads: "%5.2s" with "abc" gives three spaces and "ab".
void appendString(TyString::Storage& out, std::u16string_view text, const Conversion& c)
{
    if (c.precision >= 0 && size_t(c.precision) < text.size())
        text = text.substr(0, size_t(c.precision));
    appendPadded(out, text, c);
}

// "%S" and "%hs" take UTF-8 text; a plain "%s" takes a UTF-16 string.
bool takesNarrowString(const Conversion& c)
{
    return c.kind == u'S' || (c.kind == u's' && c.length == Length::kShort);
}

void appendStringArgument(TyString::Storage& out, const Conversion& c, va_list& args)
{
    if (takesNarrowString(c)) {
        const char* text = va_arg(args, const char*);
        // The temporary string lives until the end of this full expression, so the view into it
        // stays valid during the call.
        appendString(out, text ? TyString::fromUtf8(text).view() : u"(null)", c);
        return;
    }
    const char16_t* text = va_arg(args, const char16_t*);
    appendString(out, text ? std::u16string_view(text) : u"(null)", c);
}

// Renders one number with the C library from a narrow copy of the conversion.
template <class T>
void appendNumber(TyString::Storage& out, const Conversion& c, const char* lengthText, T value)
{
    std::string conversion(1, '%');
    conversion += c.flags;
    if (c.width >= 0)
        conversion += std::to_string(c.width);
    if (c.precision >= 0) {
        conversion += '.';
        conversion += std::to_string(c.precision);
    }
    // The caller's modifier replaces the parsed one because the value has already been widened:
    // "%hd" is rendered through "%lld".
    conversion += lengthText;
    conversion += char(c.kind);
    // The first call only measures; the second writes into a buffer with one extra place for the
    // terminator.
    int size = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (size <= 0)
        return;
    std::string text(size_t(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), conversion.c_str(), value);
    for (int i = 0; i < size; ++i)
        out += char16_t(static_cast<unsigned char>(text[size_t(i)]));
}

// Variadic calls promote char and short to int, so they are fetched as int and then narrowed:
// "%hhd" with 300 gives 44. Fetching the wrong type would also upset the arguments that follow.
long long signedArgument(Length length, va_list& args)
{
    switch (length) {
    case Length::kChar: return static_cast<signed char>(va_arg(args, int));
    case Length::kShort: return static_cast<short>(va_arg(args, int));
    case Length::kLong: return va_arg(args, long);
    case Length::kLongLong: return va_arg(args, long long);
    case Length::kSize: return va_arg(args, ptrdiff_t);
    case Length::kMax: return va_arg(args, intmax_t);
    case Length::kPtrDiff: return va_arg(args, ptrdiff_t);
    default: return va_arg(args, int);
    }
}

// The unsigned counterpart narrows in the same way: "%hhu" with -1 gives 255.
unsigned long long unsignedArgument(Length length, va_list& args)
{
    switch (length) {
    case Length::kChar: return static_cast<unsigned char>(va_arg(args, unsigned));
    case Length::kShort: return static_cast<unsigned short>(va_arg(args, unsigned));
    case Length::kLong: return va_arg(args, unsigned long);
    case Length::kLongLong: return va_arg(args, unsigned long long);
    case Length::kSize: return va_arg(args, size_t);
    case Length::kMax: return va_arg(args, uintmax_t);
    case Length::kPtrDiff: return static_cast<unsigned long long>(va_arg(args, ptrdiff_t));
    default: return va_arg(args, unsigned);
    }
}

bool isOneOf(char16_t ch, std::u16string_view set)
{
    return set.find(ch) != std::u16string_view::npos;
}

// Places one conversion; answers false for a conversion this formatter does not know, which
// then consumes no argument.
bool appendConversion(TyString::Storage& out, const Conversion& c, va_list& args)
{
    if (c.kind == u's' || c.kind == u'S') {
        appendStringArgument(out, c, args);
        return true;
    }
    if (c.kind == u'c' || c.kind == u'C') {
        // A character is a single UTF-16 code unit, so one outside the basic plane needs two
        // conversions. Its precision is ignored.
        char16_t ch = char16_t(va_arg(args, int));
        appendPadded(out, std::u16string_view(&ch, 1), c);
        return true;
    }
    if (c.kind == u'd' || c.kind == u'i') {
        appendNumber(out, c, "ll", signedArgument(c.length, args));
        return true;
    }
    if (isOneOf(c.kind, u"uoxX")) {
        appendNumber(out, c, "ll", unsignedArgument(c.length, args));
        return true;
    }
    if (isOneOf(c.kind, u"eEfFgGaA")) {
        // A long double is passed differently from a double, so it needs its own fetch and its own
        // "L" modifier.
        if (c.length == Length::kLongDouble)
            appendNumber(out, c, "L", va_arg(args, long double));
        else
            appendNumber(out, c, "", va_arg(args, double));
        return true;
    }
    if (c.kind == u'p') {
        appendNumber(out, c, "", va_arg(args, void*));
        return true;
    }
    return false;
}
}

TyString TyString::formatV(const char16_t* fmt, va_list args)
{
    TyString result;
    if (!fmt)
        return result;
    va_list own;
    // Working on a copy leaves the caller's list where it was. It also gives a true va_list to
    // pass by reference, since on platforms where va_list is an array the parameter itself is only
    // a pointer.
    va_copy(own, args);
    for (const char16_t* p = fmt; *p; ++p) {
        if (*p != u'%') {
            result.mText += *p;
            continue;
        }
        // Only an adjacent pair is an escaped percent sign, and it takes no argument.
        if (p[1] == u'%') {
            result.mText += u'%';
            ++p;
            continue;
        }
        const char16_t* start = p;
        ++p;
        Conversion c = readConversion(p, own);
        // The format ended inside a conversion, so the unfinished tail, such as "%5", is copied as
        // it stands. The loop must stop here, because its increment would step past the
        // terminator.
        if (!*p) {
            result.mText.append(start, size_t(p - start));
            break;
        }
        // An unknown conversion appears literally, from the percent sign through its final
        // character: "%5y" stays "%5y".
        if (!appendConversion(result.mText, c, own))
            result.mText.append(start, size_t(p - start + 1));
    }
    va_end(own);
    return result;
}

TyString TyString::format(const char16_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    TyString result = formatV(fmt, args);
    va_end(args);
    return result;
}

// The new text is complete before it is assigned, so an argument or the format may point into this
// string's own text.
TyString& TyString::formatInPlace(const char16_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    *this = formatV(fmt, args);
    va_end(args);
    return *this;
}
