// The value conversions that travel with the shared filing forms: handles and 64-bit values,
// 64-bit values and their decimal texts, and the merge and sort of object-id arrays.
#include "viewutil/TyDbViewRepUtilFiling.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

// What the C library's wide-text conversion skips before a number.
bool isWhiteSpace(char16_t ch)
{
    return ch == u' ' || (ch >= u'\t' && ch <= u'\r');
}

bool isDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The signed number the text starts with, read the way the C library's wide-text integer
// conversion reads it into a 32-bit long: values outside the range give the nearest limit.
int32_t leadingSigned32(std::u16string_view text)
{
    // Any magnitude beyond the 32-bit range clamps the same way; stopping there keeps a long
    // run of digits from overflowing.
    constexpr int64_t kBeyondRange = int64_t(1) << 32;
    size_t i = 0;
    while (i < text.size() && isWhiteSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int64_t magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - u'0'), kBeyondRange);
    const int64_t value = negative ? -magnitude : magnitude;
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::u16string asciiToUtf16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

}

uint64_t TyDbViewRepUtil::handle2UInt64(const TyDbHandle& handle)
{
    return (uint64_t(handle.high()) << 32) | handle.low();
}

TyDbHandle TyDbViewRepUtil::UInt642Handle(uint64_t value)
{
    return TyDbHandle(value);
}

std::u16string TyDbViewRepUtil::uInt64ToTyHvString(uint64_t value)
{
    if (value == 0)
        return {};
    return asciiToUtf16(std::to_string(int32_t(uint32_t(value))));
}

uint64_t TyDbViewRepUtil::tyHvStringToUInt64(const std::u16string& text)
{
    if (text.empty())
        return 0;
    return uint64_t(int64_t(leadingSigned32(text)));
}

TyString TyDbViewRepUtil::uInt64ToTyString(uint64_t value)
{
    if (value == 0)
        return TyString();
    return TyString(asciiToUtf16(std::to_string(value)));
}

TyDbObjectIdArray TyDbViewRepUtil::mergeObjectIds(const TyDbObjectIdArray& first, const TyDbObjectIdArray& second)
{
    const std::unordered_set<TyDbObjectId> inFirst(first.begin(), first.end());
    TyDbObjectIdArray merged = first;
    for (const TyDbObjectId& id : second) {
        if (!inFirst.contains(id))
            merged.append(id);
    }
    return merged;
}

void TyDbViewRepUtil::sortObjectIdArray(TyDbObjectIdArray* pIds)
{
    if (!pIds || pIds->length() < 2)
        return;
    const auto byHandle = [](const TyDbObjectId& a, const TyDbObjectId& b) {
        return handle2UInt64(a.handle()) < handle2UInt64(b.handle());
    };
    if (std::is_sorted(pIds->begin(), pIds->end(), byHandle))
        return;
    std::sort(pIds->begin(), pIds->end(), byHandle);
}
