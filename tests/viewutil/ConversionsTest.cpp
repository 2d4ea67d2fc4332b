/*
 * Checks the conversions between 64-bit values, handles and decimal text, and two helpers that
 * merge and sort arrays of object ids. Most tests run a table of inputs with their expected
 * results. The signed text functions work on 32 bits and lose larger values, while the unsigned
 * text carries all 64. The array tests need a drawing, since they obtain their object ids from it
 * for chosen handles.
 */
#include "viewutil/TyDbViewRepUtilFiling.h"

#include "ViewUtilTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace TyDbViewRepUtil;

namespace {

std::string utf8Of(const std::u16string& text)
{
    return TyString(text).utf8();
}

}

// The handle takes its low half first: {7, 5} is 5 x 4294967296 + 7 = 21474836487. The row with
// 0x80000000 fails if the low half is widened with its sign.
TEST(HandleConversion, ValueIsHighHalfTimesTwoToThe32PlusLowHalf)
{
    struct Case { uint32_t low; uint32_t high; uint64_t value; };
    const Case cases[] = {
        {0, 0, 0},
        {0x2A, 0, 0x2A},
        {7, 5, (uint64_t(5) << 32) | 7},
        {0x80000000u, 0, 0x80000000u},
        {0xFFFFFFFFu, 0xFFFFFFFFu, UINT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        const TyDbHandle handle(c.low, c.high);
        EXPECT_EQ(handle2UInt64(handle), c.value);
        EXPECT_EQ(UInt642Handle(c.value), handle);
    }
}

// Zero gives an empty text but 2^32 gives "0": emptiness depends on the whole value, while the
// digits come from the low half read as a signed number. So 0xFFFFFFFF becomes -1.
TEST(DecimalText, ValueGivesTheSignedTextOfItsLowHalf)
{
    struct Case { uint64_t value; const char* text; };
    const Case cases[] = {
        {0, ""},
        {42, "42"},
        {999999999, "999999999"},
        {2147483647, "2147483647"},
        {0xFFFFFFFFu, "-1"},
        {0x80000000u, "-2147483648"},
        {(uint64_t(1) << 32) | 42, "42"},
        {uint64_t(1) << 32, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8Of(uInt64ToTyHvString(c.value)), c.text);
    }
}

// Reading skips leading white space, takes one sign and then digits up to the first other
// character; without digits the result is 0. Numbers beyond 32 bits are clamped, so 2147483648
// gives 2147483647, and -1 widens to all 64 bits set.
TEST(DecimalText, TextIsReadAsASignedThirtyTwoBitNumberWidenedWithItsSign)
{
    struct Case { const char16_t* text; uint64_t value; };
    const Case cases[] = {
        {u"", 0},
        {u"42", 42},
        {u"-1", UINT64_MAX},
        {u" \t\n+17", 17},
        {u"12abc", 12},
        {u"abc", 0},
        {u"-", 0},
        {u" ", 0},
        {u"- 5", 0},
        {u"0000000000000000000000123", 123},
        {u"2147483647", 2147483647},
        {u"2147483648", 2147483647},
        {u"99999999999999999999999999", 2147483647},
        {u"-2147483648", uint64_t(int64_t(INT32_MIN))},
        {u"-99999999999999999999999999", uint64_t(int64_t(INT32_MIN))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.text).utf8());
        EXPECT_EQ(tyHvStringToUInt64(c.text), c.value);
    }
}

// Zero makes the trip through the empty text. The list stops at 2147483647 because 2147483648
// would be written as -2147483648 and read back with its upper half all ones.
TEST(DecimalText, ValuesUpToTheSignedLimitComeBackUnchanged)
{
    for (const uint64_t value : {0ull, 1ull, 9ull, 10ull, 123456789ull, 999999999ull, 1000000000ull, 2147483647ull}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(tyHvStringToUInt64(uInt64ToTyHvString(value)), value);
    }
}

TEST(DecimalText, UnsignedTextIsTheWholeValue)
{
    struct Case { uint64_t value; const char16_t* text; };
    const Case cases[] = {
        {0, u""},
        {42, u"42"},
        {0xFFFFFFFFu, u"4294967295"},
        {uint64_t(1) << 63, u"9223372036854775808"},
        {UINT64_MAX, u"18446744073709551615"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.text).utf8());
        EXPECT_EQ(uInt64ToTyString(c.value), TyString(c.text));
    }
}

class ObjectIdArrays : public ViewUtilTest {
protected:
    // An id for a handle of the drawing, made without an object behind it.
    TyDbObjectId idOf(uint64_t handle)
    {
        TyDbObjectId id;
        EXPECT_EQ(db()->getTyDbObjectId(id, true, TyDbHandle(handle)), Tyrn::eOk);
        return id;
    }
};

// Ids of the second array are compared with the first as it was given, not with the growing
// result: {a, b} and {b, c, c} drop b but append c twice.
TEST_F(ObjectIdArrays, MergeAppendsWhatTheFirstLacksAsOftenAsItComes)
{
    const TyDbObjectId a = idOf(0x1000A);
    const TyDbObjectId b = idOf(0x1000B);
    const TyDbObjectId c = idOf(0x1000C);
    struct Case { const char* what; TyDbObjectIdArray first; TyDbObjectIdArray second; TyDbObjectIdArray merged; };
    const Case cases[] = {
        {"repeats in the second", {a, b}, {b, c, c}, {a, b, c, c}},
        {"repeats in the first kept", {a, a}, {a, b}, {a, a, b}},
        {"empty first", {}, {c, a}, {c, a}},
        {"empty second", {b}, {}, {b}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        EXPECT_EQ(mergeObjectIds(cs.first, cs.second), cs.merged);
    }
}

TEST_F(ObjectIdArrays, SortOrdersByHandle)
{
    // These handles tell a full 64-bit comparison from narrower ones: 0x80000001 would be negative
    // as a signed 32-bit number, and 2^40 has a low half of 0 and would come first.
    const TyDbObjectId low = idOf(0x10001);
    const TyDbObjectId middle = idOf(0x80000001u);
    const TyDbObjectId high = idOf(uint64_t(1) << 40);
    struct Case { const char* what; TyDbObjectIdArray ids; TyDbObjectIdArray sorted; };
    const Case cases[] = {
        {"reversed", {high, middle, low}, {low, middle, high}},
        {"one out of place", {middle, low, high}, {low, middle, high}},
        {"already ascending", {low, middle, high}, {low, middle, high}},
        {"repeated ids", {high, low, high}, {low, high, high}},
        {"single id", {high}, {high}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectIdArray ids = c.ids;
        sortObjectIdArray(&ids);
        EXPECT_EQ(ids, c.sorted);
    }
    sortObjectIdArray(nullptr);
}
