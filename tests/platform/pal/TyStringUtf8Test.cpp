// Conversion between the host's UTF-16 strings and UTF-8.
#include "TyPalTestSupport.h"

TEST(TyStringUtf8, RoundTripKeepsEveryCharacter)
{
    // The last sample gives its length, 10, because building it from the literal alone would stop
    // at the nul: three letters, the nul and six letters.
    const std::string samples[] = {
        "",
        "plain ASCII",
        "Ma\xc3\x9f und \xc3\x84nderung",                       // two-byte forms
        "\xe2\x82\xac \xe6\x96\x87\xe5\xad\x97 \xef\xbf\xbf",   // three-byte forms up to U+FFFF
        "\xf0\x9f\x98\x80 \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf",   // astral: U+1F600, U+10000, U+10FFFF
        std::string("nul\0inside", 10),
    };
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        EXPECT_EQ(TyString::fromUtf8(sample).utf8(), sample);
    }
}

TEST(TyStringUtf8, AstralCharactersBecomeSurrogatePairs)
{
    TyString text = TyString::fromUtf8("\xf0\x9f\x98\x80");
    // The length is asserted first so that neither getAt reads past a shorter text. U+1F600 less
    // 0x10000 is 0xF600: its upper ten bits, 0x3D, are added to 0xD800 and its lower ten, 0x200,
    // to 0xDC00.
    ASSERT_EQ(text.length(), 2);
    EXPECT_EQ(text.getAt(0), char16_t(0xD83D));
    EXPECT_EQ(text.getAt(1), char16_t(0xDE00));
    EXPECT_EQ(TyString(u"\U0010FFFF").utf8(), "\xf4\x8f\xbf\xbf");
}

TEST(TyStringUtf8, InvalidSequencesBecomeReplacementCharacters)
{
    struct Case { const char* what; std::string input; std::u16string expected; };
    // One replacement stands for the longest start of a sequence that could still have become
    // valid, so E2 82 or F0 9F 98 gives one. C0, E0 80, ED A0 and F4 90 can start nothing valid,
    // so each byte there gives its own.
    const Case cases[] = {
        {"lone continuation byte", "a\x80z", u"a\uFFFDz"},
        {"invalid lead byte", "a\xffz", u"a\uFFFDz"},
        {"overlong two-byte form", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"overlong three-byte form", "\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated at the end", "ab\xe2\x82", u"ab\uFFFD"},
        {"truncated before ASCII", "\xf0\x9f\x98z", u"\uFFFDz"},
        {"lead byte then lead byte", "\xc3\xc3\xa4", u"\uFFFD\u00e4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TyString::fromUtf8(c.input).view(), std::u16string_view(c.expected));
    }
}

TEST(TyStringUtf8, UnpairedSurrogatesEncodeAsReplacement)
{
    const char16_t highAlone[] = {u'a', 0xD83D, u'b', 0};
    const char16_t lowAlone[] = {0xDE00, u'b', 0};
    const char16_t highAtEnd[] = {u'a', 0xD83D, 0};
    const char16_t reversed[] = {0xDE00, 0xD83D, 0};
    // The literal is split because the b would otherwise be read as a further hex digit of the
    // escape.
    EXPECT_EQ(TyString(highAlone).utf8(), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(TyString(lowAlone).utf8(), "\xef\xbf\xbd" "b");
    EXPECT_EQ(TyString(highAtEnd).utf8(), "a\xef\xbf\xbd");
    EXPECT_EQ(TyString(reversed).utf8(), "\xef\xbf\xbd\xef\xbf\xbd");
}
