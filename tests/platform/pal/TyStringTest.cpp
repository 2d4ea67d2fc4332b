// The wide string's searching, extracting, editing and comparing, counted in UTF-16 units.
#include "TyPalTestSupport.h"

TEST(TyStringConstruction, NullAndLengthsGiveWhatTheyShould)
{
    // The cast makes the argument a null text pointer, which the constructor treats as empty text.
    EXPECT_TRUE(TyString(static_cast<const char16_t*>(nullptr)).isEmpty());
    // The length must not be trusted when the pointer is null, or five units would be read from
    // nowhere. A negative length, as in the next check, gives an empty string.
    EXPECT_TRUE(TyString(static_cast<const char16_t*>(nullptr), 5).isEmpty());
    EXPECT_TRUE(TyString(u"abc", -1).isEmpty());
    EXPECT_EQ(TyString(u"abcdef", 3), u"abc");
    EXPECT_EQ(TyString(u'x'), u"x");
    // The character lies outside the 16-bit range and takes a surrogate pair, so its length is 2.
    EXPECT_EQ(TyString(u"\U0001F600").length(), 2);
}

TEST(TyStringSearch, FindsAtTheEdges)
{
    // The units are a0 b1 c2 a3 b4 c5, so each letter occurs twice and a search from the front
    // gives a different index than one from the back.
    const TyString text(u"abcabc");
    struct Case { const char* what; int found; int expected; };
    // A negative start counts as 0, and a start at or past the end finds no character. Empty text
    // is found at any start up to and including the length, so 6 answers 6 but 7 answers -1.
    // Searching backwards for empty text answers the length.
    const Case cases[] = {
        {"char from start", text.find(u'b'), 1},
        {"char from the middle", text.find(u'b', 2), 4},
        {"char from the last unit", text.find(u'c', 5), 5},
        {"char from past the end", text.find(u'a', 6), -1},
        {"char from far past the end", text.find(u'a', 100), -1},
        {"char from a negative start", text.find(u'a', -3), 0},
        {"char absent", text.find(u'z'), -1},
        {"text from start", text.find(TyString(u"bc")), 1},
        {"text from the middle", text.find(TyString(u"bc"), 2), 4},
        {"text running past the end", text.find(TyString(u"bcx")), -1},
        {"whole text", text.find(text), 0},
        {"longer than the text", text.find(TyString(u"abcabca")), -1},
        {"empty text at start", text.find(TyString()), 0},
        {"empty text at the end", text.find(TyString(), 6), 6},
        {"empty text past the end", text.find(TyString(), 7), -1},
        {"last char", text.findLast(u'a'), 3},
        {"last char absent", text.findLast(u'z'), -1},
        {"last text", text.findLast(TyString(u"ab")), 3},
        {"last text absent", text.findLast(TyString(u"ba")), -1},
        {"last empty text", text.findLast(TyString()), 6},
        {"in the empty string", TyString().find(u'a'), -1},
        {"last in the empty string", TyString().findLast(u'a'), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.found, c.expected);
    }
}

TEST(TyStringExtract, ClampsToTheString)
{
    const TyString text(u"abcdef");
    struct Case { const char* what; TyString got; const char16_t* expected; };
    // A negative start moves to 0 without shortening the count: mid(-2, 3) gives "abc", not "a".
    // Counts that reach past the end are cut to what is there, and negative ones give an empty
    // string.
    const Case cases[] = {
        {"mid to the end", text.mid(2), u"cdef"},
        {"mid with count", text.mid(1, 3), u"bcd"},
        {"mid count past the end", text.mid(4, 10), u"ef"},
        {"mid count zero", text.mid(2, 0), u""},
        {"mid at the end", text.mid(6), u""},
        {"mid past the end", text.mid(9, 2), u""},
        {"mid negative start", text.mid(-2, 3), u"abc"},
        {"left", text.left(2), u"ab"},
        {"left too many", text.left(10), u"abcdef"},
        {"left negative", text.left(-1), u""},
        {"right", text.right(2), u"ef"},
        {"right too many", text.right(10), u"abcdef"},
        {"right negative", text.right(-1), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, TyString(c.expected));
    }
}

TEST(TyStringEdit, TruncateTrimCaseAndReplace)
{
    EXPECT_EQ(TyString(u"abcdef").truncate(3), u"abc");
    EXPECT_EQ(TyString(u"ab").truncate(5), u"ab");
    EXPECT_EQ(TyString(u"ab").truncate(-1), u"");
    EXPECT_EQ(TyString(u" \t a b \r\n").trim(), u"a b");
    EXPECT_EQ(TyString(u" \t\n").trim(), u"");
    EXPECT_EQ(TyString(u"x").trim(), u"x");
    // Only ASCII letters change case, so the umlaut stays as it is here and in the next check.
    EXPECT_EQ(TyString(u"Ab\u00e4z").makeUpper(), u"AB\u00e4Z");
    EXPECT_EQ(TyString(u"Ab\u00c4Z").makeLower(), u"ab\u00c4z");
    EXPECT_EQ(TyString(u"a\\b\\c").replace(u'\\', u'/'), u"a/b/c");

    TyString text(u"aaa-aa");
    // Matches are taken from the left and do not overlap: "aa" at 0, then a single a and the dash,
    // then "aa" at 4. That makes two replacements and "ba-b".
    EXPECT_EQ(text.replace(TyString(u"aa"), TyString(u"b")), 2);
    EXPECT_EQ(text, u"ba-b");
    TyString unchanged(u"abc");
    // Empty search text replaces nothing; otherwise it would match at every position.
    EXPECT_EQ(unchanged.replace(TyString(), TyString(u"x")), 0);
    EXPECT_EQ(unchanged, u"abc");
    TyString grows(u"ab");
    // The replacement contains the search text, so the search has to go on behind what was
    // inserted or it would never end.
    EXPECT_EQ(grows.replace(TyString(u"b"), TyString(u"bb")), 1);
    EXPECT_EQ(grows, u"abb");
}

TEST(TyStringCompare, OrdersByCodeUnitsAndFoldsAsciiCase)
{
    EXPECT_LT(TyString(u"abc").compare(TyString(u"abd")), 0);
    EXPECT_GT(TyString(u"abc").compare(TyString(u"ab")), 0);
    EXPECT_EQ(TyString(u"abc").compare(TyString(u"abc")), 0);
    // The order follows the unit values, and B (0x42) comes before a (0x61). Without regard to
    // case b comes after a, which is why the sign turns around below.
    EXPECT_LT(TyString(u"B").compare(TyString(u"a")), 0);
    EXPECT_EQ(TyString(u"Model_Space").compareNoCase(TyString(u"MODEL_space")), 0);
    EXPECT_GT(TyString(u"B").compareNoCase(TyString(u"a")), 0);
    // When one text is the beginning of the other, the shorter one comes first.
    EXPECT_LT(TyString(u"ab").compareNoCase(TyString(u"ABC")), 0);
    // Folding covers ASCII only, so the small and the capital umlaut stay different.
    EXPECT_NE(TyString(u"\u00e4").compareNoCase(TyString(u"\u00c4")), 0);
}

TEST(TyStringAppend, NullAppendsNothing)
{
    TyString text(u"a");
    text += static_cast<const char16_t*>(nullptr);
    text += u'b';
    text += TyString(u"c");
    EXPECT_EQ(text, u"abc");
    EXPECT_EQ(u"x" + text + u"y", u"xabcy");
}

// Deriving from PalTest resets the heap after the test, so a simulated failure that was not used
// up cannot reach another one.
class TyStringHeap : public PalTest {};

TEST_F(TyStringHeap, FailedGrowthThrowsAndKeepsTheText)
{
    TyString text(u"kept");
    Korvella::Quillon::PAL::Malloc::tySimulateAllocationFailures(1);
    EXPECT_THROW(text += TyString(u" and a tail long enough to need a new block of memory"), std::bad_alloc);
    // The failed append leaves the string as it was, so a caller that catches std::bad_alloc can
    // go on using it.
    EXPECT_EQ(text, u"kept");
}
