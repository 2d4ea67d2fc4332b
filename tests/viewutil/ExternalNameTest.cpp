/*
 * These tests pass pairs of ids through makeExternalObjectName and back through
 * parseExternalObjectName, then give the parser names that the writer would not produce. An id of
 * zero is written as no digits at all, so an empty side of the star reads back as zero. Ids start
 * at 99 before parsing, which tells a parsed zero from a variable that was not written.
 */
#include "viewutil/TyDbViewRepUtilExternalName.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace TyDbViewRepUtil;

TEST(ExternalObjectName, WritesZeroAsNothingOnEitherSideOfTheStar)
{
    struct Case { uint64_t viewId; uint64_t bodyId; const char16_t* name; };
    const Case cases[] = {
        {0, 17, u"*17"},
        {5, 0, u"5*"},
        {0, 0, u"*"},
        {12, 34, u"12*34"},
        {UINT64_MAX, uint64_t(1) << 63, u"18446744073709551615*9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.name).utf8());
        TyString name = u"earlier content";
        makeExternalObjectName(c.viewId, c.bodyId, name);
        EXPECT_EQ(name, TyString(c.name));

        uint64_t viewId = 99;
        uint64_t bodyId = 99;
        parseExternalObjectName(name, viewId, bodyId);
        EXPECT_EQ(viewId, c.viewId);
        EXPECT_EQ(bodyId, c.bodyId);
    }
}

TEST(ExternalObjectName, ReadsEachSideAsFarAsItsDigitsGo)
{
    struct Case { const char16_t* name; uint64_t viewId; uint64_t bodyId; };
    // Without a star the number counts as the body id, so 1234 gives 0 and 1234. Reading stops at
    // a second star, -1 wraps round to UINT64_MAX, and numbers beyond 64 bits end at UINT64_MAX.
    const Case cases[] = {
        {u"12*34", 12, 34},
        {u"*34", 0, 34},
        {u"12*", 12, 0},
        {u"1234", 0, 1234},
        {u"  7*\t8", 7, 8},
        {u"3x*4y", 3, 4},
        {u"abc*def", 0, 0},
        {u"1*2*3", 1, 2},
        {u"+6*-1", 6, UINT64_MAX},
        {u"99999999999999999999*18446744073709551616", UINT64_MAX, UINT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.name).utf8());
        uint64_t viewId = 99;
        uint64_t bodyId = 99;
        parseExternalObjectName(c.name, viewId, bodyId);
        EXPECT_EQ(viewId, c.viewId);
        EXPECT_EQ(bodyId, c.bodyId);
    }
}

TEST(ExternalObjectName, EmptyNameLeavesTheCallersIdsAsTheyWere)
{
    uint64_t viewId = 41;
    uint64_t bodyId = 42;
    // Unlike abc*def, which sets both ids to zero, an empty name writes neither.
    parseExternalObjectName(TyString(), viewId, bodyId);
    EXPECT_EQ(viewId, 41u);
    EXPECT_EQ(bodyId, 42u);
}
