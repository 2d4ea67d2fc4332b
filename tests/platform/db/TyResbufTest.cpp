// The value kind of every group code, against the host's table of code ranges read one range
// at a time.
#include "db/TyResbuf.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Range {
    int first;
    int last;
    TyDb::DwgDataType type;
};

// The ranges as the host documents them, in order.
constexpr Range kRanges[] = {
    {0, 4, TyDb::kDwgText},
    {5, 5, TyDb::kDwgHandle},
    {6, 9, TyDb::kDwgText},
    {10, 19, TyDb::kDwg3Real},
    {20, 59, TyDb::kDwgReal},
    {60, 79, TyDb::kDwgInt16},
    {90, 99, TyDb::kDwgInt32},
    {100, 102, TyDb::kDwgText},
    {105, 105, TyDb::kDwgHandle},
    {110, 119, TyDb::kDwg3Real},
    {120, 149, TyDb::kDwgReal},
    {160, 169, TyDb::kDwgInt64},
    {170, 179, TyDb::kDwgInt16},
    {210, 219, TyDb::kDwg3Real},
    {220, 239, TyDb::kDwgReal},
    {270, 279, TyDb::kDwgInt16},
    {280, 289, TyDb::kDwgInt8},
    {290, 299, TyDb::kDwgBool},
    {300, 309, TyDb::kDwgText},
    {310, 319, TyDb::kDwgBChunk},
    {320, 329, TyDb::kDwgHandle},
    {330, 339, TyDb::kDwgSoftPointerId},
    {340, 349, TyDb::kDwgHardPointerId},
    {350, 359, TyDb::kDwgSoftOwnershipId},
    {360, 369, TyDb::kDwgHardOwnershipId},
    {370, 389, TyDb::kDwgInt16},
    {390, 399, TyDb::kDwgHandle},
    {400, 409, TyDb::kDwgInt16},
    {410, 419, TyDb::kDwgText},
    {420, 429, TyDb::kDwgInt32},
    {430, 439, TyDb::kDwgText},
    {440, 459, TyDb::kDwgInt32},
    {460, 469, TyDb::kDwgReal},
    {470, 479, TyDb::kDwgText},
    {999, 999, TyDb::kDwgText},
    {1000, 1003, TyDb::kDwgText},
    {1004, 1004, TyDb::kDwgBChunk},
    {1005, 1005, TyDb::kDwgHandle},
    {1010, 1019, TyDb::kDwg3Real},
    {1020, 1059, TyDb::kDwgReal},
    {1060, 1070, TyDb::kDwgInt16},
    {1071, 1071, TyDb::kDwgInt32},
};

TyDb::DwgDataType typeByRanges(int code)
{
    for (const Range& range : kRanges) {
        if (code >= range.first && code <= range.last)
            return range.type;
    }
    return TyDb::kDwgNotRecognized;
}

}

TEST(GroupCodeLookup, AgreesWithTheRangesForEveryCodeANodeCanCarry)
{
    for (int code = INT16_MIN; code <= INT16_MAX; ++code)
        ASSERT_EQ(tydbGroupCodeToType(code), typeByRanges(code)) << "group " << code;
}

TEST(GroupCodeLookup, CodesFarOutsideTheTableAreNotRecognized)
{
    for (int code : {INT_MIN, INT16_MIN - 1, -1, 1072, INT16_MAX + 1, INT_MAX})
        EXPECT_EQ(tydbGroupCodeToType(code), TyDb::kDwgNotRecognized) << "group " << code;
}

TEST(GroupCodeLookup, ExtendedDataCodesAreTheKnownCodesFrom1000To1071)
{
    for (int code = INT16_MIN; code <= INT16_MAX; ++code) {
        const bool expected = code >= 1000 && code <= 1071 && typeByRanges(code) != TyDb::kDwgNotRecognized;
        ASSERT_EQ(tydbIsXDataGroupCode(code), expected) << "group " << code;
    }
}
