// The text form of class ids and the task memory it comes back in.
#include "TyWinTestSupport.h"

namespace {
// Turns class ids into text with StringFromCLSID, reads them back with CLSIDFromString and checks
// the task memory involved. textOf copies the returned text into a TyString and frees the
// original, so its callers own no task memory. The round trip goes through upper and lower case,
// while the other tests cover malformed text and null arguments.
TyString textOf(const CLSID& clsid)
{
    LPOLESTR text = nullptr;
    EXPECT_EQ(StringFromCLSID(clsid, &text), S_OK);
    TyString result(text);
    CoTaskMemFree(text);
    return result;
}

// Put into a result before parsing. It equals none of the ids in the round trip, so a parser that
// reports success without writing is noticed, and so is one that writes before refusing.
const CLSID kSentinel{0x01234567u, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
}

TEST(WinGuidText, TextIsBracedUpperCaseAndReadsBack)
{
    struct Case { CLSID clsid; const char16_t* text; };
    // The last case has zeros that must not be dropped: 0x0020 prints as 0020 and the byte 0x05 as
    // 05. The first two of the eight bytes form the fourth group, 4005, and the other six the last
    // one.
    const Case cases[] = {
        {CLSID_NULL, u"{00000000-0000-0000-0000-000000000000}"},
        {CLSID{0xFFFFFFFFu, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
         u"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
        {CLSID{0xA3F8218Du, 0x26B2, 0x4968, {0xA6, 0x4E, 0xE4, 0x33, 0xC7, 0xC7, 0x2F, 0x82}},
         u"{A3F8218D-26B2-4968-A64E-E433C7C72F82}"},
        {CLSID{0x00000001u, 0x0020, 0x0300, {0x40, 0x05, 0x00, 0x60, 0x07, 0x00, 0x80, 0x09}},
         u"{00000001-0020-0300-4005-006007008009}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.text).utf8());
        const TyString text = textOf(c.clsid);
        EXPECT_EQ(text, c.text);
        // 32 hex digits, 4 hyphens and 2 braces.
        EXPECT_EQ(text.length(), 38);
        CLSID readBack = kSentinel;
        ASSERT_EQ(CLSIDFromString(text, &readBack), S_OK);
        EXPECT_TRUE(IsEqualCLSID(readBack, c.clsid));
        TyString lower = text;
        lower.makeLower();
        // readBack already holds the right id from the first parse, so without this the second one
        // could write nothing and still pass.
        readBack = kSentinel;
        ASSERT_EQ(CLSIDFromString(lower, &readBack), S_OK);
        EXPECT_TRUE(IsEqualCLSID(readBack, c.clsid));
    }
}

TEST(WinGuidText, MalformedTextIsRefusedAndLeavesTheResultAlone)
{
    // Several cases keep the right length of 38 and fail on a single detail: a hyphen one place
    // too late, an underscore, the letter G, or a plus sign that a general number parser would
    // accept.
    const char16_t* cases[] = {
        u"",
        u"{}",
        u"A3F8218D-26B2-4968-A64E-E433C7C72F82",
        u"(A3F8218D-26B2-4968-A64E-E433C7C72F82)",
        u"{A3F8218D-26B2-4968-A64E-E433C7C72F82",
        u"{A3F8218D-26B2-4968-A64EE-433C7C72F82}",
        u"{A3F8218D_26B2-4968-A64E-E433C7C72F82}",
        u"{A3F8218G-26B2-4968-A64E-E433C7C72F82}",
        u"{A3F8218D-26B2-4968-A64E-E433C7C72F8}",
        u"{A3F8218D-26B2-4968-A64E-E433C7C72F82} ",
        u" {A3F8218D-26B2-4968-A64E-E433C7C72F82}",
        u"{A3F8218D-26B2-4968-A64E-E433C7C72F82}{",
        u"{+3F8218D-26B2-4968-A64E-E433C7C72F82}",
    };
    for (const char16_t* text : cases) {
        SCOPED_TRACE(TyString(text).utf8());
        CLSID clsid = kSentinel;
        EXPECT_EQ(CLSIDFromString(text, &clsid), CO_E_CLASSSTRING);
        // Holds for errors near the end too, so a parser must not store the groups it has already
        // read.
        EXPECT_TRUE(IsEqualCLSID(clsid, kSentinel));
    }
}

TEST(WinGuidText, NullArgumentsGetTheWindowsAnswers)
{
    CLSID clsid = kSentinel;
    // Null text counts as success and gives the null id, unlike empty text, which is refused
    // above.
    EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_NULL));
    EXPECT_EQ(CLSIDFromString(u"{A3F8218D-26B2-4968-A64E-E433C7C72F82}", nullptr), E_INVALIDARG);
    EXPECT_EQ(StringFromCLSID(kSentinel, nullptr), E_INVALIDARG);
}

TEST(WinTaskMemory, AllocatesEvenNothingAndFreesNull)
{
    void* memory = CoTaskMemAlloc(0);
    // Even zero bytes give a pointer of their own, which has to be freed.
    EXPECT_NE(memory, nullptr);
    CoTaskMemFree(memory);
    CoTaskMemFree(nullptr);
}
