// The temporary folder, file attributes and file deletion.
#include "TyWinTestSupport.h"

#include <algorithm>
#include <thread>

namespace {
TyString tempPath()
{
    WCHAR buffer[1024] = {};
    DWORD length = GetTempPathW(1024, buffer);
    // Takes the returned length instead of stopping at the terminator, so a wrong length shows up
    // as a wrong string.
    return TyString(buffer, int(length));
}

class TempPathTest : public WinTest {
protected:
    ScopedEnvironment mEnvironment;
};
}

TEST_F(TempPathTest, FollowsTmpThenTempThenTheSystemFolder)
{
    struct Case { const char* what; const char* tmp; const char* temp; const char16_t* expected; };
    // The expected paths have backslashes and end in exactly one, whether or not the variable
    // ended in a slash. An empty variable counts as a missing one.
    const Case cases[] = {
        {"TMP first", "/work/tmp-a", "/work/temp-b", u"\\work\\tmp-a\\"},
        {"TEMP when TMP is missing", nullptr, "/work/temp-b", u"\\work\\temp-b\\"},
        {"TEMP when TMP is empty", "", "/work/temp-b", u"\\work\\temp-b\\"},
        {"the system folder when both are missing", nullptr, nullptr, u"\\tmp\\"},
        {"no second backslash", "/work/ends/", nullptr, u"\\work\\ends\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Null stands for a variable that is not set, as distinct from an empty one. It is removed
        // explicitly because the cases share one environment and an earlier one may have set it.
        if (c.tmp)
            mEnvironment.set("TMP", c.tmp);
        else
            mEnvironment.remove("TMP");
        if (c.temp)
            mEnvironment.set("TEMP", c.temp);
        else
            mEnvironment.remove("TEMP");
        EXPECT_EQ(tempPath(), TyString(c.expected));
    }
}

TEST_F(TempPathTest, TooSmallBufferAnswersTheSizeNeededAndIsLeftAlone)
{
    mEnvironment.set("TMP", "/work/abc");
    const TyString expected(u"\\work\\abc\\");
    // 10 characters here, without the terminator. A buffer of 10 is therefore one too small and
    // the answer is 11, the size needed; a buffer of 11 fits and the answer is 10, the length
    // written.
    const DWORD length = DWORD(expected.length());

    WCHAR buffer[32];
    // The filler shows whether a refused call wrote anything, and later whether a successful one
    // wrote past its terminator at index 10.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(GetTempPathW(length, buffer), length + 1);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(GetTempPathW(0, nullptr), length + 1);

    EXPECT_EQ(GetTempPathW(length + 1, buffer), length);
    EXPECT_EQ(TyString(buffer), expected);
    EXPECT_EQ(buffer[length + 1], u'#');
}

class FileTest : public WinTest {
protected:
    TempFolder mFolder;
};

TEST_F(FileTest, AttributesTellFilesFromFoldersAndMissingPaths)
{
    mFolder.writeFile("plain.txt", "x");
    mFolder.makeFolder("sub");
    EXPECT_EQ(GetFileAttributesW(mFolder.windowsPath("plain.txt")), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(mFolder.windowsPath("sub")), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(mFolder.windowsPath()), FILE_ATTRIBUTE_DIRECTORY);

    // A missing last part gives ERROR_FILE_NOT_FOUND. A missing folder on the way, or a plain file
    // standing where a folder is needed, gives ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(GetFileAttributesW(mFolder.windowsPath("missing.txt")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(mFolder.windowsPath("nowhere\\missing.txt")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(mFolder.windowsPath("plain.txt\\below")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(nullptr), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileTest, DeleteRemovesAFileAndRefusesWhatIsNotOne)
{
    mFolder.writeFile("doomed.bin", "data");
    mFolder.makeFolder("sub");
    EXPECT_EQ(DeleteFileW(mFolder.windowsPath("doomed.bin")), TRUE);
    EXPECT_FALSE(std::filesystem::exists(mFolder.path() + "/doomed.bin"));

    // The same path again: the first call removed the file, so now it counts as missing.
    EXPECT_EQ(DeleteFileW(mFolder.windowsPath("doomed.bin")), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DeleteFileW(mFolder.windowsPath("nowhere\\doomed.bin")), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DeleteFileW(mFolder.windowsPath("sub")), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::is_directory(mFolder.path() + "/sub"));
    EXPECT_EQ(DeleteFileW(nullptr), FALSE);
}

TEST(WinLastError, IsKeptPerThread)
{
    SetLastError(ERROR_NO_MORE_FILES);
    // Starts at a value other than ERROR_SUCCESS, so the check passes only if the new thread
    // really stored its own last error.
    DWORD seenElsewhere = 1;
    std::thread([&] { seenElsewhere = GetLastError(); }).join();
    EXPECT_EQ(seenElsewhere, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    tyResetWin();
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}
