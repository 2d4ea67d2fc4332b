/*
 * Exercises the functions that store GUIDs, handles and lists of 64-bit numbers as resbuf entries
 * and read them back. Appending moves the caller's pointer to the last entry added; reading moves
 * it past what was consumed, leaving null at the end of the chain. Each test builds a Chain, whose
 * head gives the appending functions an entry to link to, and then examines the entries behind it.
 * Besides intact data, the tests cover entries that are missing, of another group or malformed,
 * and check where the pointer stands after each.
 */
#include "viewutil/TyDbViewRepUtilSwitches.h"

#include "ViewUtilTestSupport.h"

#include "pal/TyString.h"

#include "TyHvFailingAllocation.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace TyDbViewRepUtil;

namespace {

// A chain that frees itself, started with a text entry as round-trip sections start with
// their name.
class Chain {
public:
    Chain() : mpHead(tyutBuildList(TyDb::kDxfText, u"section", 0)) {}
    // Releases the entries linked behind the head as well, including those added by the functions
    // under test, so no test frees entries itself.
    ~Chain() { tyutRelRb(mpHead); }
    // A copy would hold the same head and release the chain a second time.
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    resbuf* head() const { return mpHead; }
    // The entries after the first.
    resbuf* entries() const { return mpHead->rbnext; }
    // Appends (group code, value) pairs ended by 0, as tyutBuildList takes them.
    template <class... Args>
    void append(Args... args)
    {
        // The end is searched for on each call because the functions under test also link entries
        // into the chain, so a remembered last entry could be outdated.
        resbuf* pLast = mpHead;
        while (pLast->rbnext)
            pLast = pLast->rbnext;
        pLast->rbnext = tyutBuildList(args...);
    }

private:
    resbuf* mpHead;
};

int lengthOf(const resbuf* pEntry)
{
    int length = 0;
    for (; pEntry; pEntry = pEntry->rbnext)
        ++length;
    return length;
}

}

TEST(RoundTripEntries, GuidIsElevenZeroExtendedEntriesAndReadsBackEqual)
{
    const GUID guid = testGuid();
    Chain chain;
    resbuf* pLast = chain.head();
    ASSERT_EQ(appendGuidResbufs(pLast, guid), Tyrn::eOk);
    ASSERT_EQ(lengthOf(chain.entries()), 11);
    EXPECT_EQ(pLast->rbnext, nullptr);

    // Data1, Data2, Data3 and the eight bytes of Data4 make 1 + 1 + 1 + 8 = 11 entries. Values
    // with their top bit set show the zero extension: 0xBEEF must arrive as 48879, where sign
    // extension would give -16657.
    const int32_t expected[] = {int32_t(guid.Data1), 0xBEEF, 0x8001, 0x80, 0xFF, 0x01, 0x7F, 0x00, 0xC3, 0x9A, 0xFE};
    const resbuf* pEntry = chain.entries();
    for (const int32_t value : expected) {
        EXPECT_EQ(pEntry->restype, TyDb::kDxfInt32);
        EXPECT_EQ(pEntry->resval.rlong, value);
        pEntry = pEntry->rbnext;
    }

    resbuf* pCurrent = chain.entries();
    GUID readBack{};
    EXPECT_EQ(readGuidFromResbufs(pCurrent, readBack), Tyrn::eOk);
    EXPECT_EQ(readBack, guid);
    EXPECT_EQ(pCurrent, nullptr);
}

TEST(RoundTripEntries, GuidCutShortKeepsData1AndZeroesTheRest)
{
    const GUID before = testGuid();
    struct Case { const char* what; int entries; GUID expected; };
    // Without entries, Data1 keeps the value the caller passed in while the other fields become
    // zero. With six entries, 7, 8 and 9 fill the first three fields, 1, 2 and 3 start Data4, and
    // its last five bytes are zero.
    const Case cases[] = {
        {"no entries", 0, GUID{before.Data1, 0, 0, {}}},
        {"Data1 only", 1, GUID{7, 0, 0, {}}},
        {"three bytes of Data4", 6, GUID{7, 8, 9, {1, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain chain;
        const int32_t fields[] = {7, 8, 9, 1, 2, 3};
        for (int i = 0; i < c.entries; ++i)
            chain.append(TyDb::kDxfInt32, fields[i], 0);
        // An entry of another group ends the GUID early; the read must stop on it and leave it for
        // the next reader.
        chain.append(TyDb::kDxfInt64, int64_t(5), 0);
        resbuf* pCurrent = chain.entries();
        GUID guid = before;
        EXPECT_EQ(readGuidFromResbufs(pCurrent, guid), Tyrn::eOk);
        EXPECT_EQ(guid, c.expected);
        ASSERT_NE(pCurrent, nullptr);
        EXPECT_EQ(pCurrent->restype, TyDb::kDxfInt64);
    }
}

TEST(RoundTripEntries, HandleIsItsHexadecimalTextAndReadsBackUnchanged)
{
    struct Case { uint64_t handle; const char16_t* text; };
    // The values lie on both sides of the signed 32-bit limit, so a handle narrowed to 32 bits or
    // sign-extended on the way would show. The text has no prefix or leading zeros.
    const Case cases[] = {
        {0x2A, u"2A"},
        {0x7FFFFFFF, u"7FFFFFFF"},
        {0x80000001u, u"80000001"},
        {0x123456789ABull, u"123456789AB"},
        {UINT64_MAX, u"FFFFFFFFFFFFFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.text).utf8());
        Chain chain;
        resbuf* pLast = chain.head();
        ASSERT_EQ(appendHandleResbuf(pLast, TyDbHandle(c.handle)), Tyrn::eOk);
        // With one entry appended, the pointer must have moved from the head to that entry.
        ASSERT_EQ(pLast, chain.entries());
        EXPECT_EQ(pLast->restype, TyDb::kDxfHandle);
        EXPECT_EQ(TyString(pLast->resval.rstring), TyString(c.text));
        resbuf* pCurrent = chain.entries();
        TyDbHandle readBack;
        EXPECT_EQ(readHandleFromResbuf(pCurrent, readBack), Tyrn::eOk);
        EXPECT_EQ(readBack.value(), c.handle);
        EXPECT_EQ(pCurrent, nullptr);
    }
}

TEST(RoundTripEntries, HandleEntryThatIsNoHandleIsRefusedWithoutMoving)
{
    struct Case { const char* what; int groupCode; const char16_t* text; };
    // The last text has 17 hexadecimal digits, while a 64-bit value holds at most 16.
    const Case cases[] = {
        {"entry of another group", TyDb::kDxfText, u"2A"},
        {"text that is no hexadecimal number", TyDb::kDxfHandle, u"2G"},
        {"empty text", TyDb::kDxfHandle, u""},
        {"more digits than a handle holds", TyDb::kDxfHandle, u"12345678901234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain chain;
        chain.append(c.groupCode, c.text, 0);
        resbuf* pCurrent = chain.entries();
        // Starts at 99 so that a refused read that still wrote to its output would be noticed.
        TyDbHandle handle(uint64_t(99));
        EXPECT_EQ(readHandleFromResbuf(pCurrent, handle), Tyrn::eInvalidInput);
        EXPECT_EQ(handle.value(), 99u);
        EXPECT_EQ(pCurrent, chain.entries());
    }
    resbuf* pNone = nullptr;
    TyDbHandle handle;
    EXPECT_EQ(readHandleFromResbuf(pNone, handle), Tyrn::eInvalidInput);
}

TEST(RoundTripEntries, AppendingKeepsWhatFollowedTheLastEntry)
{
    Chain chain;
    chain.append(TyDb::kDxfInt32, int32_t(1), 0);
    resbuf* pLast = chain.head();
    ASSERT_EQ(appendHandleResbuf(pLast, TyDbHandle(uint64_t(0x2A))), Tyrn::eOk);
    ASSERT_EQ(appendGuidResbufs(pLast, testGuid()), Tyrn::eOk);
    // The head, one handle entry, eleven GUID entries and the integer that was there before make
    // 14.
    ASSERT_EQ(lengthOf(chain.head()), 14);
    EXPECT_EQ(pLast->rbnext->restype, TyDb::kDxfInt32);
    EXPECT_EQ(pLast->rbnext->resval.rlong, 1);

    // With no entry to link to, both functions refuse and leave the pointer null.
    resbuf* pNone = nullptr;
    EXPECT_EQ(appendHandleResbuf(pNone, TyDbHandle(uint64_t(1))), Tyrn::eInvalidInput);
    EXPECT_EQ(appendGuidResbufs(pNone, testGuid()), Tyrn::eInvalidInput);
    EXPECT_EQ(pNone, nullptr);
}

TEST(RoundTripEntries, ListAppendsItsValuesAndLeavesTheCursorAfterThem)
{
    Chain chain;
    // The count of 2 covers -1 and 7 only, so the pointer must stop on 8. The values go behind the
    // 42 already in the vector, and -1 comes back as the unsigned value with all 64 bits set.
    chain.append(TyDb::kDxfInt32, int32_t(2), TyDb::kDxfInt64, int64_t(-1), TyDb::kDxfInt64, int64_t(7),
                 TyDb::kDxfInt64, int64_t(8), 0);
    resbuf* pCurrent = chain.entries();
    std::vector<uint64_t> values = {42};
    EXPECT_EQ(readUInt64VectorFromResbufs(pCurrent, values), Tyrn::eOk);
    EXPECT_EQ(values, (std::vector<uint64_t>{42, UINT64_MAX, 7}));
    ASSERT_NE(pCurrent, nullptr);
    EXPECT_EQ(pCurrent->resval.mnInt64, 8);
}

TEST(RoundTripEntries, ShortListEndsWithoutMadeUpValues)
{
    Chain chain;
    // Three values are announced but only two follow. The text entry ends the list without an
    // error and remains the current one.
    chain.append(TyDb::kDxfInt32, int32_t(3), TyDb::kDxfInt64, int64_t(5), TyDb::kDxfInt64, int64_t(6),
                 TyDb::kDxfText, u"next", 0);
    resbuf* pCurrent = chain.entries();
    std::vector<uint64_t> values;
    EXPECT_EQ(readUInt64VectorFromResbufs(pCurrent, values), Tyrn::eOk);
    EXPECT_EQ(values, (std::vector<uint64_t>{5, 6}));
    ASSERT_NE(pCurrent, nullptr);
    EXPECT_EQ(pCurrent->restype, TyDb::kDxfText);
}

TEST(RoundTripEntries, DamagedListCountIsRefusedWithoutAllocating)
{
    struct Case { const char* what; int groupCode; int32_t count; Tyrn::ErrorStatus expected; bool moves; };
    const Case cases[] = {
        {"count of another group", TyDb::kDxfInt16, 2, Tyrn::eInvalidInput, false},
        {"negative count", TyDb::kDxfInt32, -1, Tyrn::eNegativeCount, false},
        {"most negative count", TyDb::kDxfInt32, INT32_MIN, Tyrn::eNegativeCount, false},
        {"count far beyond the entries", TyDb::kDxfInt32, INT32_MAX, Tyrn::eOk, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain chain;
        if (c.groupCode == TyDb::kDxfInt16)
            chain.append(c.groupCode, int(c.count), 0);
        else
            chain.append(c.groupCode, c.count, 0);
        chain.append(TyDb::kDxfInt64, int64_t(1), TyDb::kDxfInt64, int64_t(2), 0);
        resbuf* pCurrent = chain.entries();
        std::vector<uint64_t> values;
        // Reset after the chain is built, so that the size measured below comes from the read.
        TyHvFailingAllocation::reset();
        EXPECT_EQ(readUInt64VectorFromResbufs(pCurrent, values), c.expected);
        // Two values need 16 bytes, which leaves room for ordinary vector growth, whereas
        // reserving INT32_MAX values would ask for about 16 GB.
        EXPECT_LT(TyHvFailingAllocation::largestSize(), 64u) << "nothing is sized to the count";
        EXPECT_LE(values.capacity(), 4u);
        if (c.moves) {
            EXPECT_EQ(values, (std::vector<uint64_t>{1, 2}));
            EXPECT_EQ(pCurrent, nullptr);
            continue;
        }
        EXPECT_TRUE(values.empty());
        // A refused count is not consumed: the pointer still stands on it.
        EXPECT_EQ(pCurrent, chain.entries());
    }
    resbuf* pNone = nullptr;
    std::vector<uint64_t> values;
    EXPECT_EQ(readUInt64VectorFromResbufs(pNone, values), Tyrn::eInvalidInput);
}
