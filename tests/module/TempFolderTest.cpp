/*
 * Checks how the temporary folder is found, in which form it is answered and how long the answer
 * holds. A folder once found is kept for later calls whatever the environment then says, while an
 * empty answer is not kept and the next call searches again. Because that state outlasts a single
 * test, the fixture resets it before and after each one.
 */
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyDbViewRepUtilTempDir.h"

#include "TyHvCaseFolder.h"
#include "pal/TyPal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override { TyDbViewRepUtil::resetTempDirForTests(); }
    void TearDown() override { TyDbViewRepUtil::resetTempDirForTests(); }

    // Both variables get the same folder, so it makes no difference which is consulted first. The
    // last argument lets setenv replace a value already there.
    static void pointTempAt(const std::filesystem::path& folder)
    {
        setenv("TMP", folder.c_str(), 1);
        setenv("TEMP", folder.c_str(), 1);
    }

    TyHvCaseFolder mCase;
};

// A single back slash alone passes, an empty text or one ending in two does not. The test for n ==
// 1 keeps getAt from being asked for index -1.
bool endsWithOneBackSlash(const TyString& folder)
{
    int n = folder.length();
    return n >= 1 && folder.getAt(n - 1) == u'\\' && (n == 1 || folder.getAt(n - 2) != u'\\');
}

TEST_F(TempFolder, IsTheOperatingSystemsFolderEndingWithOneBackSlash)
{
    const TyString& folder = TyDbViewRepUtil::getTempDir();
    ASSERT_FALSE(folder.isEmpty());
    // Paths that differ only in a trailing separator compare unequal, hence the added slash.
    EXPECT_EQ(std::filesystem::path(tyToPosixPath(folder)), std::filesystem::path(mCase.tempFolder().string() + "/"));
    EXPECT_TRUE(endsWithOneBackSlash(TyDbViewRepUtil::getTempDirEndsWithBackSlash()));
    EXPECT_EQ(tyToPosixPath(TyDbViewRepUtil::getTempDirEndsWithBackSlash()), tyToPosixPath(folder));
}

TEST_F(TempFolder, IsEmptyWhileTheFolderIsMissingAndFoundOnceItExists)
{
    std::filesystem::path later = mCase.path() / "later";
    pointTempAt(later);
    EXPECT_TRUE(TyDbViewRepUtil::getTempDir().isEmpty());
    EXPECT_TRUE(TyDbViewRepUtil::getTempDirEndsWithBackSlash().isEmpty());

    // Nothing is reset here, so finding the folder now proves that the empty answer was not kept.
    std::filesystem::create_directories(later);
    EXPECT_EQ(tyToPosixPath(TyDbViewRepUtil::getTempDir()), later.string() + "/");
    EXPECT_EQ(tyToPosixPath(TyDbViewRepUtil::getTempDirEndsWithBackSlash()), later.string() + "/");
}

TEST_F(TempFolder, OnceFoundItStaysWhateverTheSettingsSayLater)
{
    // Taken by value, so the comparisons below use the text as it was before the settings changed.
    const TyString first = TyDbViewRepUtil::getTempDirEndsWithBackSlash();
    ASSERT_FALSE(first.isEmpty());
    std::filesystem::path other = mCase.path() / "other";
    std::filesystem::create_directories(other);
    pointTempAt(other);
    EXPECT_EQ(TyDbViewRepUtil::getTempDir(), first);
    EXPECT_EQ(TyDbViewRepUtil::getTempDirEndsWithBackSlash(), first);
}

}
