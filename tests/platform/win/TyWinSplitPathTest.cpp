// Splitting paths into drive, folder, file name and extension.
#include "TyWinTestSupport.h"

#include <cerrno>

namespace {
// Splits paths with _wsplitpath_s into drive, folder, file name and extension and compares each
// part as zero-terminated text. splitAll offers a buffer for every part, while the tests about
// unwanted parts and short buffers call the function directly with sizes of their own. The result
// is an errno value, with 0 for success.
struct Parts {
    WCHAR drive[8];
    WCHAR dir[MAX_PATH];
    WCHAR fname[MAX_PATH];
    WCHAR ext[MAX_PATH];
};

// The sizes passed have to match the arrays in Parts, 8 units for the drive and MAX_PATH for the
// others.
errno_t splitAll(const WCHAR* path, Parts& parts)
{
    return _wsplitpath_s(path, parts.drive, 8, parts.dir, MAX_PATH, parts.fname, MAX_PATH, parts.ext, MAX_PATH);
}
}

TEST(WinSplitPath, SplitsIntoFourParts)
{
    struct Case { const char16_t* path; const char16_t* drive; const char16_t* dir; const char16_t* fname; const char16_t* ext; };
    // The last dot of the file name starts the extension, so view.a.b gives view.a and .b, and
    // .hidden is all extension. A dot in a folder name, as in \dir.x\name, does not count. Both
    // kinds of slash separate and are kept as written.
    const Case cases[] = {
        {u"C:\\dir\\sub\\file.txt", u"C:", u"\\dir\\sub\\", u"file", u".txt"},
        {u"/tmp/view.a.b", u"", u"/tmp/", u"view.a", u".b"},
        {u"file", u"", u"", u"file", u""},
        {u"dir\\", u"", u"dir\\", u"", u""},
        {u"C:", u"C:", u"", u"", u""},
        {u"d:file.omod", u"d:", u"", u"file", u".omod"},
        {u"\\dir.x\\name", u"", u"\\dir.x\\", u"name", u""},
        {u".hidden", u"", u"", u"", u".hidden"},
        {u"mixed/sep\\name.", u"", u"mixed/sep\\", u"name", u"."},
        {u"", u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.path).utf8());
        Parts parts;
        ASSERT_EQ(splitAll(c.path, parts), 0);
        EXPECT_EQ(TyString(parts.drive), c.drive);
        EXPECT_EQ(TyString(parts.dir), c.dir);
        EXPECT_EQ(TyString(parts.fname), c.fname);
        EXPECT_EQ(TyString(parts.ext), c.ext);
    }
}

TEST(WinSplitPath, PartsNotWantedArePassedAsNull)
{
    WCHAR dir[MAX_PATH];
    // A part is left out by a null buffer together with a size of 0.
    ASSERT_EQ(_wsplitpath_s(u"C:\\a\\b.c", nullptr, 0, dir, MAX_PATH, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(TyString(dir), u"\\a\\");
}

TEST(WinSplitPath, BadArgumentsAndSmallBuffersFailWithEveryPartEmpty)
{
    Parts parts;
    EXPECT_EQ(splitAll(nullptr, parts), EINVAL);
    EXPECT_EQ(parts.drive[0], u'\0');

    WCHAR drive[8];
    WCHAR dir[MAX_PATH];
    WCHAR fname[5];
    WCHAR ext[MAX_PATH];
    // The file name "abcde" needs six units with its zero.
    EXPECT_EQ(_wsplitpath_s(u"C:\\x\\abcde.txt", drive, 8, dir, MAX_PATH, fname, 5, ext, MAX_PATH), ERANGE);
    // The drive and the folder would have fitted, but one part that does not fit empties them all.
    EXPECT_EQ(drive[0], u'\0');
    EXPECT_EQ(dir[0], u'\0');
    EXPECT_EQ(fname[0], u'\0');
    EXPECT_EQ(ext[0], u'\0');
    // Four characters and the zero fill the five units exactly.
    EXPECT_EQ(_wsplitpath_s(u"C:\\x\\abcd.txt", drive, 8, dir, MAX_PATH, fname, 5, ext, MAX_PATH), 0);
    EXPECT_EQ(TyString(fname), u"abcd");

    // "C:" needs three units with its zero.
    EXPECT_EQ(_wsplitpath_s(u"C:\\x\\a.txt", drive, 2, dir, MAX_PATH, fname, 5, ext, MAX_PATH), ERANGE);
    // A null buffer with a size, or a buffer with size 0 as below, contradicts itself. That is
    // EINVAL and not ERANGE, which is kept for real buffers that are too short.
    EXPECT_EQ(_wsplitpath_s(u"C:\\x\\a.txt", nullptr, 3, dir, MAX_PATH, fname, 5, ext, MAX_PATH), EINVAL);
    EXPECT_EQ(_wsplitpath_s(u"C:\\x\\a.txt", drive, 0, dir, MAX_PATH, fname, 5, ext, MAX_PATH), EINVAL);
    EXPECT_EQ(dir[0], u'\0');
}
