// Wildcard search: what each pattern finds, in order, and how a search ends.
#include "TyWinTestSupport.h"

#include <algorithm>

namespace {
// Fills a folder with a fixed set of entries, runs wildcard searches over it and checks what
// FindFirstFileW, FindNextFileW and FindClose answer. findAll walks one search from start to end
// and collects names, attributes and sizes in three vectors, where one index stands for one entry
// in all three. It closes its handle before returning, so the tests about handles, last errors and
// deletions during a walk make the search calls themselves. The fixture's folder is filled again
// for each test, which lets a test delete from it.
struct Found {
    std::vector<std::string> names;
    std::vector<DWORD> attributes;
    std::vector<uint64_t> sizes;
};

class FindTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        mFolder.writeFile("a.txt", "12345");
        // Together with a.txt this upper-case name shows that matching ignores case while the name
        // comes back as it was written.
        mFolder.writeFile("B.TXT", "1");
        mFolder.writeFile("c.dat");
        mFolder.writeFile("noext");
        mFolder.writeFile("a.txt.bak");
        mFolder.makeFolder("sub");
    }

    // Every entry a pattern finds, through the whole search.
    Found findAll(const TyString& pattern)
    {
        Found found;
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW(pattern, &data);
        // No match leaves the vectors empty and there is no handle to close.
        if (search == INVALID_HANDLE_VALUE)
            return found;
        // FindFirstFileW has already filled data with the first entry, so it is stored before
        // FindNextFileW overwrites it.
        do {
            found.names.push_back(TyString(data.cFileName).utf8());
            found.attributes.push_back(data.dwFileAttributes);
            // The size comes in two 32-bit halves. The high half is widened before the shift, so a
            // high half of 1 and a low half of 0 give 4294967296.
            found.sizes.push_back((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
        } while (FindNextFileW(search, &data));
        // Read before FindClose, which could set a last error of its own. A walk that stopped for
        // another reason than running out of entries fails here.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_EQ(FindClose(search), TRUE);
        return found;
    }

    TempFolder mFolder;
};

using Names = std::vector<std::string>;
}

TEST_F(FindTest, PatternsFindEveryMatchingEntry)
{
    struct Case { const char* pattern; Names expected; };
    const Case cases[] = {
        {"*", {".", "..", "a.txt", "a.txt.bak", "B.TXT", "c.dat", "noext", "sub"}},
        {"*.*", {".", "..", "a.txt", "a.txt.bak", "B.TXT", "c.dat", "noext", "sub"}},
        {"*.txt", {"a.txt", "B.TXT"}},
        {"?.dat", {"c.dat"}},
        {"??.dat", {}},
        {"a*", {"a.txt", "a.txt.bak"}},
        {"*.t?t", {"a.txt", "B.TXT"}},
        {"noext.*", {"noext"}},
        {"*ext", {"noext"}},
        {"sub", {"sub"}},
        {"A.TXT", {"a.txt"}},
        {"zzz*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(findAll(mFolder.windowsPath(c.pattern)).names, c.expected);
    }
}

TEST_F(FindTest, EntriesCarryTheirAttributesAndSizes)
{
    Found found = findAll(mFolder.windowsPath("*"));
    // Six entries from SetUp plus "." and "..". The lookups below rely on these names being there.
    ASSERT_EQ(found.names.size(), 8u);
    auto indexOf = [&](const std::string& name) {
        return size_t(std::find(found.names.begin(), found.names.end(), name) - found.names.begin());
    };
    EXPECT_EQ(found.attributes[indexOf(".")], FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(found.attributes[indexOf("..")], FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(found.attributes[indexOf("sub")], FILE_ATTRIBUTE_DIRECTORY);
    // Compared for equality, so a plain file may carry no further attribute bits.
    EXPECT_EQ(found.attributes[indexOf("a.txt")], FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(found.sizes[indexOf("a.txt")], 5u);
    EXPECT_EQ(found.sizes[indexOf("B.TXT")], 1u);
}

TEST_F(FindTest, NoMatchOrMissingFolderAnswersAnInvalidHandle)
{
    WIN32_FIND_DATAW data;
    EXPECT_EQ(FindFirstFileW(mFolder.windowsPath("*.none"), &data), INVALID_HANDLE_VALUE);
    // An existing folder without a match and a missing folder, tested next, are told apart by the
    // last error alone.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileW(mFolder.windowsPath("nowhere\\*"), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A path ending in a backslash names no entry to look for, even though the folder exists.
    EXPECT_EQ(FindFirstFileW(mFolder.windowsPath() + u"\\", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileW(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileW(mFolder.windowsPath("*"), nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(FindTest, HandlesThatAreNoOpenSearchAreRefused)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(mFolder.windowsPath("*.txt"), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindClose(search), TRUE);
    // The handle value must be recognised as closed, so a second close fails instead of ending the
    // search twice.
    EXPECT_EQ(FindClose(search), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(FindNextFileW(search, &data), FALSE);
    EXPECT_EQ(FindNextFileW(INVALID_HANDLE_VALUE, &data), FALSE);
    EXPECT_EQ(FindNextFileW(nullptr, &data), FALSE);
    EXPECT_EQ(FindClose(INVALID_HANDLE_VALUE), FALSE);
    int notASearch = 0;
    // The address of an ordinary variable looks like a handle but belongs to no search.
    EXPECT_EQ(FindClose(&notASearch), FALSE);
}

TEST_F(FindTest, DeletingDuringTheWalkSkipsNothing)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(mFolder.windowsPath("*.txt*"), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    Names seen;
    do {
        seen.push_back(TyString(data.cFileName).utf8());
        // The entry just reported is deleted before the next one is asked for. A position counted
        // in the shrinking folder would now step over an entry.
        EXPECT_EQ(DeleteFileW(mFolder.windowsPath(seen.back())), TRUE);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    EXPECT_EQ(seen, (Names{"a.txt", "a.txt.bak", "B.TXT"}));
}

TEST_F(FindTest, ResetEndsSearchesLeftOpen)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(mFolder.windowsPath("*"), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // The reset ends the search itself, so the test makes no FindClose call and the old handle has
    // to be refused.
    tyResetWin();
    EXPECT_EQ(FindNextFileW(search, &data), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}
