/*
 * Turns a 64-bit handle into upper-case hexadecimal text and back: parse reads what
 * getIntoAsciiBuffer writes, and takes lower-case digits too.
 */
#include "db/TyDbHandle.h"

namespace {

int hexDigitValue(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    return -1;
}

}

bool TyDbHandle::getIntoAsciiBuffer(char16_t* buffer, size_t bufferLength) const
{
    if (!buffer || bufferLength == 0)
        return false;
    // Sixteen digits hold 64 bits at four each, lowest first: 0x1A is stored as A, 1 and reversed
    // below.
    char16_t digits[16];
    size_t count = 0;
    uint64_t rest = mValue;
    // Runs once even for zero, which gives the text 0.
    do {
        digits[count++] = u"0123456789ABCDEF"[rest & 0xF];
        rest >>= 4;
    } while (rest != 0);
    if (count + 1 > bufferLength) {
        buffer[0] = 0;
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        buffer[i] = digits[count - 1 - i];
    buffer[count] = 0;
    return true;
}

bool TyDbHandle::parse(const char16_t* hexText, TyDbHandle& handle)
{
    if (!hexText || !hexText[0])
        return false;
    uint64_t value = 0;
    int count = 0;
    for (const char16_t* p = hexText; *p; ++p, ++count) {
        const int digit = hexDigitValue(*p);
        // A seventeenth digit would push out the top four bits, so it fails and leaves handle
        // untouched.
        if (digit < 0 || count == 16)
            return false;
        value = (value << 4) | uint64_t(digit);
    }
    handle = TyDbHandle(value);
    return true;
}
