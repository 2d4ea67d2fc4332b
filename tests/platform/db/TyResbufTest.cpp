// The value kind of a group code: the first and last code of every range of the standard
// group-code table and the codes just outside them, written out case by case.
#include "db/TyResbuf.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One row of a table test: a group code and the value kind that tydbGroupCodeToType must answer
// for it. It holds plain values only, so both tables below can be constexpr.
struct Case {
    int code;
    TyDb::DwgDataType type;
};

// The kind expected for a code that lies in no range. A row with it right after a range, such as
// 80 after 79, fails if that range is stretched by one code.
constexpr TyDb::DwgDataType kNone = TyDb::kDwgNotRecognized;

// Each range's first and last code; a gap between ranges shows as its first and last code too.
constexpr Case kBoundaries[] = {
    {-1, kNone},
    {0, TyDb::kDwgText},
    {4, TyDb::kDwgText},
    {5, TyDb::kDwgHandle},
    {6, TyDb::kDwgText},
    {9, TyDb::kDwgText},
    {10, TyDb::kDwg3Real},
    {19, TyDb::kDwg3Real},
    {20, TyDb::kDwgReal},
    {59, TyDb::kDwgReal},
    {60, TyDb::kDwgInt16},
    {79, TyDb::kDwgInt16},
    {80, kNone},
    {89, kNone},
    {90, TyDb::kDwgInt32},
    {99, TyDb::kDwgInt32},
    {100, TyDb::kDwgText},
    {102, TyDb::kDwgText},
    {103, kNone},
    {104, kNone},
    {105, TyDb::kDwgHandle},
    {106, kNone},
    {109, kNone},
    {110, TyDb::kDwg3Real},
    {119, TyDb::kDwg3Real},
    {120, TyDb::kDwgReal},
    {149, TyDb::kDwgReal},
    {150, kNone},
    {159, kNone},
    {160, TyDb::kDwgInt64},
    {169, TyDb::kDwgInt64},
    {170, TyDb::kDwgInt16},
    {179, TyDb::kDwgInt16},
    {180, kNone},
    {209, kNone},
    {210, TyDb::kDwg3Real},
    {219, TyDb::kDwg3Real},
    {220, TyDb::kDwgReal},
    {239, TyDb::kDwgReal},
    {240, kNone},
    {269, kNone},
    {270, TyDb::kDwgInt16},
    {279, TyDb::kDwgInt16},
    {280, TyDb::kDwgInt8},
    {289, TyDb::kDwgInt8},
    {290, TyDb::kDwgBool},
    {299, TyDb::kDwgBool},
    {300, TyDb::kDwgText},
    {309, TyDb::kDwgText},
    {310, TyDb::kDwgBChunk},
    {319, TyDb::kDwgBChunk},
    {320, TyDb::kDwgHandle},
    {329, TyDb::kDwgHandle},
    {330, TyDb::kDwgSoftPointerId},
    {339, TyDb::kDwgSoftPointerId},
    {340, TyDb::kDwgHardPointerId},
    {349, TyDb::kDwgHardPointerId},
    {350, TyDb::kDwgSoftOwnershipId},
    {359, TyDb::kDwgSoftOwnershipId},
    {360, TyDb::kDwgHardOwnershipId},
    {369, TyDb::kDwgHardOwnershipId},
    {370, TyDb::kDwgInt16},
    {389, TyDb::kDwgInt16},
    {390, TyDb::kDwgHandle},
    {399, TyDb::kDwgHandle},
    {400, TyDb::kDwgInt16},
    {409, TyDb::kDwgInt16},
    {410, TyDb::kDwgText},
    {419, TyDb::kDwgText},
    {420, TyDb::kDwgInt32},
    {429, TyDb::kDwgInt32},
    {430, TyDb::kDwgText},
    {439, TyDb::kDwgText},
    {440, TyDb::kDwgInt32},
    {459, TyDb::kDwgInt32},
    {460, TyDb::kDwgReal},
    {469, TyDb::kDwgReal},
    {470, TyDb::kDwgText},
    {479, TyDb::kDwgText},
    {480, kNone},
    {998, kNone},
    {999, TyDb::kDwgText},
    {1000, TyDb::kDwgText},
    {1003, TyDb::kDwgText},
    {1004, TyDb::kDwgBChunk},
    {1005, TyDb::kDwgHandle},
    {1006, kNone},
    {1009, kNone},
    {1010, TyDb::kDwg3Real},
    {1019, TyDb::kDwg3Real},
    {1020, TyDb::kDwgReal},
    {1059, TyDb::kDwgReal},
    {1060, TyDb::kDwgInt16},
    {1070, TyDb::kDwgInt16},
    {1071, TyDb::kDwgInt32},
    {1072, kNone},
};

// Codes by their meaning, inside their ranges: what the drawing's own objects and their extended
// data carry.
constexpr Case kNamedCodes[] = {
    {TyDb::kDxfLayerName, TyDb::kDwgText},
    {TyDb::kDxfZCoord, TyDb::kDwgReal},
    {TyDb::kDxfLinetypeScale, TyDb::kDwgReal},
    {TyDb::kDxfColor, TyDb::kDwgInt16},
    {TyDb::kDxfSubclass, TyDb::kDwgText},
    {TyDb::kDxfLineWeight, TyDb::kDwgInt16},
    {TyDb::kDxfRegAppName, TyDb::kDwgText},
    {TyDb::kDxfXdWorldXDir, TyDb::kDwg3Real},
    {TyDb::kDxfXdReal, TyDb::kDwgReal},
    {TyDb::kDxfXdScale, TyDb::kDwgReal},
};

}

// Each boundary is pinned from both sides, so moving one by a single code makes a row fail: if the
// range 60 to 79 ended at 78, the row for 79 would no longer get kDwgInt16.
TEST(GroupCodeLookup, TheRangesOfTheTableStartAndEndAtTheirCodes)
{
    // EXPECT lets the loop go on after a mismatch, and the streamed code names the row, so one run
    // lists every wrong code of the table.
    for (const Case& c : kBoundaries)
        EXPECT_EQ(tydbGroupCodeToType(c.code), c.type) << "group " << c.code;
}

// Ties the named constants to their kinds. A constant whose number slipped into a range of another
// kind fails here, while the numeric table would still pass.
TEST(GroupCodeLookup, NamedCodesHaveTheKindOfTheirMeaning)
{
    for (const Case& c : kNamedCodes)
        EXPECT_EQ(tydbGroupCodeToType(c.code), c.type) << "group " << c.code;
}

TEST(GroupCodeLookup, CodesFarOutsideTheTableAreNotRecognized)
{
    // The code must reach the lookup at full int width: cut down to 16 bits, INT_MIN would become
    // 0, which is a text code. INT16_MIN - 1 and INT16_MAX + 1 lie just past what 16 bits hold,
    // and 1072 is the first code after the last range.
    for (int code : {INT_MIN, INT16_MIN - 1, INT16_MIN, -5, 1072, INT16_MAX, INT16_MAX + 1, INT_MAX})
        EXPECT_EQ(tydbGroupCodeToType(code), TyDb::kDwgNotRecognized) << "group " << code;
}

// Lying between 1000 and 1071 is not enough to be extended data: the code must also have a known
// kind, so 1006 and 1009, the ends of a gap, answer false.
TEST(GroupCodeLookup, ExtendedDataCodesAreTheKnownCodesFrom1000To1071)
{
    struct XDataCase {
        int code;
        bool isXData;
    };
    // 999 and 1000 are both text codes, so the kind alone cannot decide. That pair pins the lower
    // bound, 1071 and 1072 the upper one.
    const XDataCase cases[] = {
        {TyDb::kDxfLayerName, false}, {TyDb::kDxfXCoord, false}, {999, false},  {1000, true},
        {1005, true},                 {1006, false},             {1009, false}, {1010, true},
        {1040, true},                 {1071, true},              {1072, false}, {INT_MAX, false},
    };
    for (const XDataCase& c : cases)
        EXPECT_EQ(tydbIsXDataGroupCode(c.code), c.isXData) << "group " << c.code;
}
