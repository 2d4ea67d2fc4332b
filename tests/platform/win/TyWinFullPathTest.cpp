// Absolute paths, trailing backslashes and existence tests of Windows-style paths.
#include "TyWinTestSupport.h"

namespace {
// Makes a folder the current one for one test and goes back afterwards.
class ScopedCurrentFolder {
public:
    // The initializer list stores the old folder before the body changes it. The current folder
    // belongs to the whole process, so without the way back later tests would resolve relative
    // paths here.
    explicit ScopedCurrentFolder(const std::string& folder)
        : mPrevious(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    // As a local of the test body the object goes before the fixture's members, so the process has
    // left the folder by the time mFolder is destroyed.
    ~ScopedCurrentFolder() { std::filesystem::current_path(mPrevious); }

private:
    std::filesystem::path mPrevious;
};

// Returns the resolved path and, if asked, the text from the file part pointer on, with "(none)"
// standing for a null pointer.
TyString fullPath(const TyString& path, TyString* filePart = nullptr)
{
    WCHAR buffer[1024];
    // Starts as a pointer that is neither null nor valid, so "(none)" can come out only if the
    // call itself stored null.
    LPWSTR part = reinterpret_cast<LPWSTR>(intptr_t(-1));
    DWORD length = GetFullPathNameW(path, 1024, buffer, &part);
    if (filePart)
        *filePart = part ? TyString(part) : TyString(u"(none)");
    // Takes the returned length as the number of units written. That holds for results shorter
    // than the buffer of 1024, since a short buffer makes the call return the size needed.
    return TyString(buffer, int(length));
}

class FullPathTest : public WinTest {
protected:
    // ScopedCurrentFolder can enter this folder only if it exists.
    FullPathTest() { mFolder.makeFolder("cwd"); }
    // The test's folder as the current folder names it: without links on the way.
    TyString here() const { return tyFromPosixPath(std::filesystem::canonical(mFolder.path()).string()); }

    TempFolder mFolder;
};
}

TEST_F(FullPathTest, ResolvesRelativePathsAndSteps)
{
    ScopedCurrentFolder inFolder(mFolder.path() + "/cwd");
    const TyString cwd = here() + u"\\cwd";
    struct Case { const char16_t* path; TyString expected; const char16_t* filePart; };
    // Steps above the root are dropped, so C:\..\.. gives C:\. Slashes become single backslashes,
    // and a trailing one is kept and means no file part. A drive without a root, as in C:rel,
    // takes the current folder of the process: C: is put before cwd, which itself starts with a
    // backslash.
    const Case cases[] = {
        {u"plan.dwg", cwd + u"\\plan.dwg", u"plan.dwg"},
        {u".\\a\\..\\b.txt", cwd + u"\\b.txt", u"b.txt"},
        {u"..", here(), nullptr},
        {u"sub\\", cwd + u"\\sub\\", u"(none)"},
        {u"C:\\d\\plan.dwg", u"C:\\d\\plan.dwg", u"plan.dwg"},
        {u"C:\\d\\x\\..\\.\\plan.dwg", u"C:\\d\\plan.dwg", u"plan.dwg"},
        {u"C:\\d\\", u"C:\\d\\", u"(none)"},
        {u"C:\\", u"C:\\", u"(none)"},
        {u"C:\\..\\..", u"C:\\", u"(none)"},
        {u"\\", u"\\", u"(none)"},
        {u"/x//y/./z", u"\\x\\y\\z", u"z"},
        {u"C:", u"C:" + cwd, u"cwd"},
        {u"C:rel", u"C:" + cwd + u"\\rel", u"rel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.path).utf8());
        TyString filePart;
        EXPECT_EQ(fullPath(c.path, &filePart), c.expected);
        // Null means not compared: for ".." the last part is the name of the temporary folder,
        // which the table does not fix.
        if (c.filePart) {
            EXPECT_EQ(filePart, c.filePart);
        }
    }
}

TEST_F(FullPathTest, AnswersTheSizeNeededWhenTheBufferIsShort)
{
    const TyString path(u"C:\\d\\plan.dwg");
    const DWORD length = DWORD(path.length());
    WCHAR buffer[64];
    // The filler shows which units a call has written.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The path has 13 units. A buffer of 13 lacks room for the zero, so the answer is 14, counting
    // the zero, and nothing is written.
    EXPECT_EQ(GetFullPathNameW(path, length, buffer, nullptr), length + 1);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(GetFullPathNameW(path, 0, nullptr, nullptr), length + 1);
    // With room for 14 units the answer is 13, this time without the zero.
    EXPECT_EQ(GetFullPathNameW(path, length + 1, buffer, nullptr), length);
    EXPECT_EQ(TyString(buffer), path);
    // The zero sits at index 13, so index 14 is the first unit past the size given and must keep
    // its filler.
    EXPECT_EQ(buffer[length + 1], u'#');
}

TEST_F(FullPathTest, RefusesNoNameAnEmptyNameAndOverlongResults)
{
    WCHAR buffer[16];
    EXPECT_EQ(GetFullPathNameW(nullptr, 16, buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetFullPathNameW(u"", 16, buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    // 3 + 32800 units exceed the longest path Windows allows, about 32767. The buffer is too short
    // as well, but the answer is an error and not a size needed.
    const TyString overlong = u"C:\\" + TyString(std::u16string(32800, u'x'));
    EXPECT_EQ(GetFullPathNameW(overlong, 16, buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}

TEST(WinPathAddBackslash, EndsAFolderWithOneBackslashWithinMaxPath)
{
    struct Case { const char* what; std::u16string path; std::u16string expected; bool fits; };
    // MAX_PATH is 260 units with the zero. 258 characters, a backslash and the zero fill it
    // exactly; 259 characters leave no room for the backslash, unless the last one already is a
    // backslash. An empty path stays empty.
    const Case cases[] = {
        {"folder", u"C:\\d", u"C:\\d\\", true},
        {"already ended", u"C:\\d\\", u"C:\\d\\", true},
        {"empty", u"", u"", true},
        {"258 characters", std::u16string(258, u'a'), std::u16string(258, u'a') + u"\\", true},
        {"259 characters", std::u16string(259, u'a'), std::u16string(259, u'a'), false},
        {"259 characters ended", std::u16string(258, u'a') + u"\\", std::u16string(258, u'a') + u"\\", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WCHAR buffer[MAX_PATH + 8];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        // One more than the size, so that the zero after the text is copied over the filler too.
        std::char_traits<char16_t>::copy(buffer, c.path.c_str(), c.path.size() + 1);
        LPWSTR end = PathAddBackslashW(buffer);
        EXPECT_EQ(std::u16string(buffer), c.expected);
        if (c.fits) {
            ASSERT_NE(end, nullptr);
            // The result points at the terminating zero, also where no backslash had to be added.
            EXPECT_EQ(end, buffer + c.expected.size());
            EXPECT_EQ(*end, u'\0');
        } else {
            EXPECT_EQ(end, nullptr);
        }
        // The first unit beyond MAX_PATH must stay untouched in the cases that fit as well as in
        // the one that does not.
        EXPECT_EQ(buffer[MAX_PATH], u'#');
    }
    EXPECT_EQ(PathAddBackslashW(nullptr), nullptr);
}

TEST(WinPathFileExists, FindsFilesAndFoldersOnly)
{
    TempFolder folder;
    folder.writeFile("plan.dwg", "x");
    folder.makeFolder("sub");
    EXPECT_TRUE(PathFileExistsW(folder.windowsPath("plan.dwg")));
    EXPECT_TRUE(PathFileExistsW(folder.windowsPath("sub")));
    EXPECT_TRUE(PathFileExistsW(folder.windowsPath("sub\\")));
    EXPECT_FALSE(PathFileExistsW(folder.windowsPath("missing.dwg")));
    // A file cannot be a step on the way to something else, so a path leading through one does not
    // exist.
    EXPECT_FALSE(PathFileExistsW(folder.windowsPath("plan.dwg\\below")));
    EXPECT_FALSE(PathFileExistsW(u""));
    EXPECT_FALSE(PathFileExistsW(nullptr));
}
