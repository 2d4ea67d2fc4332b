// The external object name of a body of a drawing view, made and read back.
#include "viewutil/TyDbViewRepUtilExternalName.h"

#include "viewutil/TyDbViewRepUtilFiling.h"

#include <limits>
#include <string_view>

namespace {

constexpr char16_t kSeparator = u'*';

bool isWhiteSpace(char16_t ch)
{
    return ch == u' ' || (ch >= u'\t' && ch <= u'\r');
}

bool isDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The unsigned number the text starts with, read as the C library's unsigned 64-bit conversion
// reads it: a minus sign negates modulo 2^64, and a magnitude beyond 64 bits gives the largest
// value whatever the sign.
uint64_t leadingUnsigned64(std::u16string_view text)
{
    constexpr uint64_t kLargest = std::numeric_limits<uint64_t>::max();
    size_t i = 0;
    while (i < text.size() && isWhiteSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    uint64_t magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const uint64_t digit = uint64_t(text[i] - u'0');
        if (magnitude > (kLargest - digit) / 10)
            return kLargest;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? uint64_t(0) - magnitude : magnitude;
}

}

void TyDbViewRepUtil::makeExternalObjectName(uint64_t viewId, uint64_t bodyId, TyString& name)
{
    name = uInt64ToTyString(viewId) + TyString(kSeparator) + uInt64ToTyString(bodyId);
}

void TyDbViewRepUtil::parseExternalObjectName(const TyString& name, uint64_t& viewId, uint64_t& bodyId)
{
    if (name.isEmpty())
        return;
    // The view part runs up to and including the star, which ends its digits; without a star
    // it is empty and the whole name is the body part.
    const int star = name.find(kSeparator);
    viewId = leadingUnsigned64(name.left(star + 1).view());
    bodyId = leadingUnsigned64(name.mid(star + 1).view());
}
