// The mapping between Windows-style and POSIX paths.
#include "TyPalTestSupport.h"

TEST(TyPathBoundary, WindowsPathsBecomePosix)
{
    struct Case { const char16_t* windows; const char* posix; };
    // A letter and its colon are dropped and nothing takes their place, so "D:relative\file" stays
    // relative and "C:" becomes empty. In "1:\not a drive" the digit is no drive letter, so the
    // prefix stays and only the backslash changes.
    const Case cases[] = {
        {u"C:\\tmp\\view.bin", "/tmp/view.bin"},
        {u"c:\\tmp\\", "/tmp/"},
        {u"D:relative\\file", "relative/file"},
        {u"C:", ""},
        {u"\\tmp\\a", "/tmp/a"},
        {u"sub\\file.txt", "sub/file.txt"},
        {u"/already/posix", "/already/posix"},
        {u"mixed/and\\back", "mixed/and/back"},
        {u"1:\\not a drive", "1:/not a drive"},
        {u"\\\\server\\share", "//server/share"},
        {u"C:\\\u00c4nderung\\\U0001F600.txt", "/\xc3\x84nderung/\xf0\x9f\x98\x80.txt"},
        {u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.windows).utf8());
        EXPECT_EQ(tyToPosixPath(c.windows), c.posix);
    }
}

TEST(TyPathBoundary, PosixPathsBecomeWindowsStyle)
{
    // No drive letter is added on the way back, so an absolute path starts with a single
    // backslash.
    EXPECT_EQ(tyFromPosixPath("/tmp/a b/c.txt"), u"\\tmp\\a b\\c.txt");
    EXPECT_EQ(tyFromPosixPath("rel/x/"), u"rel\\x\\");
    EXPECT_EQ(tyFromPosixPath("/\xc3\x84/\xf0\x9f\x98\x80"), u"\\\u00c4\\\U0001F600");
    EXPECT_EQ(tyFromPosixPath(""), u"");
}

TEST(TyPathBoundary, PosixPathSurvivesTheRoundTrip)
{
    // The path has no drive prefix and no backslash, so nothing in it is lost on the way through
    // the Windows form.
    const std::string path = "/var/tmp/view \xc3\xa4/file.bin";
    EXPECT_EQ(tyToPosixPath(tyFromPosixPath(path)), path);
}
