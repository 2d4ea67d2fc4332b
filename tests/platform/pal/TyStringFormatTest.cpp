// printf-style formatting of wide strings with the host's conventions.
#include "TyPalTestSupport.h"

#include <climits>
#include <cstdint>

TEST(TyStringFormat, ConversionsAsInPrintf)
{
    // Every result is formatted while the table is being built; the loop afterwards only compares.
    // In the format strings %s takes UTF-16 text and %S takes UTF-8, while the prefixes h and l
    // choose the narrow or the wide form explicitly.
    struct Case { const char* what; TyString got; const char16_t* expected; };
    // Short lengths keep only the low bits: 70000 - 65536 gives 4464 for %hd, and 257 - 256 gives
    // 1 for %hhu. A negative width from an argument means left alignment, so -4 pads "ab" on the
    // right to four units. The unknown %k is copied as it stands and takes no argument, which
    // leaves the 3 for the %d after it. A conversion cut off by the end of the format is copied
    // too, and null strings print as "(null)".
    const Case cases[] = {
        {"wide string and int", TyString::format(u"%s (%d)", u"View", 3), u"View (3)"},
        {"narrow UTF-8 string", TyString::format(u"[%S]", "Ma\xc3\x9f"), u"[Ma\u00df]"},
        {"narrow string with h", TyString::format(u"[%hs]", "ab"), u"[ab]"},
        {"wide string with l", TyString::format(u"[%ls]", u"ab"), u"[ab]"},
        {"null wide string", TyString::format(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
        {"null narrow string", TyString::format(u"%S", static_cast<const char*>(nullptr)), u"(null)"},
        {"astral string", TyString::format(u"<%s>", u"\U0001F600"), u"<\U0001F600>"},
        {"string width", TyString::format(u"[%5s]", u"ab"), u"[   ab]"},
        {"string left aligned", TyString::format(u"[%-5s]", u"ab"), u"[ab   ]"},
        {"string precision", TyString::format(u"[%.2s]", u"abcd"), u"[ab]"},
        {"width from argument", TyString::format(u"[%*s]", 4, u"ab"), u"[  ab]"},
        {"negative width from argument", TyString::format(u"[%*s]", -4, u"ab"), u"[ab  ]"},
        {"precision from argument", TyString::format(u"[%.*s]", 1, u"ab"), u"[a]"},
        {"negative int", TyString::format(u"%d", -42), u"-42"},
        {"int extremes", TyString::format(u"%i %d", INT_MIN, INT_MAX), u"-2147483648 2147483647"},
        {"unsigned", TyString::format(u"%u", 4000000000u), u"4000000000"},
        {"hex", TyString::format(u"%x %X %#x", 255u, 255u, 255u), u"ff FF 0xff"},
        {"octal", TyString::format(u"%o", 8u), u"10"},
        {"zero padded", TyString::format(u"%05d|%-4d|%+d", 42, 7, 5), u"00042|7   |+5"},
        {"long", TyString::format(u"%ld", -1234567890123L), u"-1234567890123"},
        {"long long", TyString::format(u"%lld %llu", LLONG_MIN, ULLONG_MAX),
         u"-9223372036854775808 18446744073709551615"},
        {"I64", TyString::format(u"%I64d", int64_t(1) << 40), u"1099511627776"},
        {"size_t", TyString::format(u"%zu", size_t(17)), u"17"},
        {"short and char lengths", TyString::format(u"%hd %hhu", 70000, 257), u"4464 1"},
        {"fixed", TyString::format(u"%f|%.2f|%8.3f", 1.5, 2.345, -3.14159), u"1.500000|2.35|  -3.142"},
        {"general", TyString::format(u"%g %g %G", 0.0001, 1e20, 1e-20), u"0.0001 1e+20 1E-20"},
        {"exponent", TyString::format(u"%.3e", 12345.678), u"1.235e+04"},
        {"wide char", TyString::format(u"%c%c", u'\u00c4', u'b'), u"\u00c4b"},
        {"char width", TyString::format(u"[%3c]", u'x'), u"[  x]"},
        {"percent", TyString::format(u"100%% %d%%", 5), u"100% 5%"},
        {"no conversions", TyString::format(u"plain"), u"plain"},
        {"unknown conversion kept", TyString::format(u"%k %d", 3), u"%k 3"},
        {"lone percent at the end", TyString::format(u"50%"), u"50%"},
        {"unfinished conversion at the end", TyString::format(u"a%-5"), u"a%-5"},
        {"null format", TyString::format(nullptr), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected text is turned into a TyString so that contents are compared and not
        // pointers.
        EXPECT_EQ(c.got, TyString(c.expected));
    }
}

TEST(TyStringFormat, HugeWidthIsCappedInsteadOfExhaustingMemory)
{
    // The width is cut to 100000, which includes the number itself: 99999 spaces and then the
    // digit. Checking the last unit shows that the cap shortens the padding and not the value.
    TyString text = TyString::format(u"%*d", INT_MAX, 1);
    EXPECT_EQ(text.length(), 100000);
    EXPECT_EQ(text.getAt(text.length() - 1), u'1');
}

TEST(TyStringFormat, FormatInPlaceReplacesTheText)
{
    TyString text(u"old");
    // The old text is replaced, not extended, so nothing of "old" may remain in front of the
    // result.
    text.formatInPlace(u"%s-%d", u"new", 2);
    EXPECT_EQ(text, u"new-2");
}

TEST(TyStringFormat, PointerIsPrinted)
{
    int value = 0;
    TyString text = TyString::format(u"%p", static_cast<void*>(&value));
    // The address differs from run to run, so only the prefix can be checked.
    EXPECT_EQ(text.left(2), u"0x");
}
