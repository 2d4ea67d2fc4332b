/*
 * Checks the timing log, which appends "text, time, " pairs to a CSV file per name in the
 * temporary folder when the environment variable in kSwitch is exactly "1". The code under test
 * remembers both the switch and the folder after first use, so a case must change the environment
 * before the first write or reset the caches afterwards. Times are FILETIME counts, checked
 * against the clock read here. The remaining cases give input for which nothing may be written,
 * and look for stray files.
 */
#include "viewutil/TyHvPerfUtil.h"
#include "viewutil/TyHvPerfUtilForTests.h"

#include "viewutil/TyDbViewRepUtilTempDir.h"

#include "TyHvCaseFolder.h"
#include "win/TyWinTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kSwitch = "_BRN_QVD_PERFORMANCE";

// The high half is widened to 64 bits before the shift, as shifting a 32-bit value by 32 is
// undefined.
uint64_t fileTimeNow()
{
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    return (uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// Each case gets a temporary folder of its own, the log switch unread and the setting as the
// case sets it; the setting is given back when the case ends.
class PerfTimingLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* value = std::getenv(kSwitch);
        // Copied, because a later setenv may invalidate the pointer from getenv. An unset variable
        // leaves the optional empty, which TearDown tells apart from a variable set to "".
        if (value)
            mPreviousSetting = value;
        resetCaches();
    }

    void TearDown() override
    {
        if (mPreviousSetting)
            setenv(kSwitch, mPreviousSetting->c_str(), 1);
        else
            unsetenv(kSwitch);
        // Comes after the setting is given back, so that the next read finds the restored value
        // and not the one of this case.
        resetCaches();
    }

    static void resetCaches()
    {
        TyHvPerfUtil::resetPerfTimingLogForTests();
        TyDbViewRepUtil::resetTempDirForTests();
    }

    static void setSwitch(const char* value)
    {
        if (value)
            setenv(kSwitch, value, 1);
        else
            unsetenv(kSwitch);
    }

    std::filesystem::path logFile(const std::string& name) const
    {
        return mCase.tempFolder() / ("QVD_" + name + ".csv");
    }

    std::string contentOf(const std::string& name) const
    {
        // A file that is missing reads as an empty string, so the pattern in the calling test
        // fails to match. Binary mode keeps any line end as it was written.
        std::ifstream in(logFile(name), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    bool tempFolderIsEmpty() const { return std::filesystem::is_empty(mCase.tempFolder()); }

    TyHvCaseFolder mCase;

private:
    std::optional<std::string> mPreviousSetting;
};

}

TEST_F(PerfTimingLog, WritesNothingUnlessTheSettingIsExactlyOne)
{
    const char* const settings[] = {nullptr, "", "0", "true", "11", "1 ", "01", " 1"};
    for (const char* setting : settings) {
        SCOPED_TRACE(setting ? std::string("\"") + setting + "\"" : std::string("unset"));
        // Without this the answer for the first row would be kept, and the later settings would
        // never be looked at.
        TyHvPerfUtil::resetPerfTimingLogForTests();
        setSwitch(setting);
        TyHvPerfUtil::writeTimingData(u"V", "A");
        EXPECT_FALSE(TyHvPerfUtil::isPerfTimingLogEnabled());
        EXPECT_TRUE(tempFolderIsEmpty());
    }
}

TEST_F(PerfTimingLog, RecordsOfOneNameFormOneLineOfTextAndTimePairs)
{
    setSwitch("1");
    const uint64_t before = fileTimeNow();
    TyHvPerfUtil::writeTimingData(u"V", "A");
    TyHvPerfUtil::writeTimingData(u"V", "B");
    const uint64_t after = fileTimeNow();

    const std::string content = contentOf("V");
    std::smatch match;
    // regex_match has to cover the whole content, so this also proves that there is no header, no
    // line break and no third record.
    ASSERT_TRUE(std::regex_match(content, match, std::regex("A, ([0-9]+), B, ([0-9]+), "))) << content;
    const uint64_t first = std::stoull(match[1].str());
    const uint64_t second = std::stoull(match[2].str());
    // Equal times are allowed, since both records can fall within one tick of the clock.
    EXPECT_LE(before, first);
    EXPECT_LE(first, second);
    EXPECT_LE(second, after);
}

TEST_F(PerfTimingLog, TimeCountsHundredNanosecondsSince1601)
{
    constexpr uint64_t kIntervalsFrom1601To1970 = 116444736000000000ull;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // A microsecond is ten intervals of 100 ns, hence the factor 10.
    const uint64_t expected =
        kIntervalsFrom1601To1970 + uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count()) * 10;
    const uint64_t answered = fileTimeNow();
    const uint64_t tenSeconds = 100000000ull;
    // The smaller value is taken from the larger, because an unsigned difference would wrap round.
    // The limit of 100000000 intervals of 100 ns is ten seconds.
    EXPECT_LT(answered > expected ? answered - expected : expected - answered, tenSeconds);
}

TEST_F(PerfTimingLog, EachNameHasAFileOfItsOwn)
{
    setSwitch("1");
    TyHvPerfUtil::writeTimingData(u"First", "TYRN_Begin_Results");
    TyHvPerfUtil::writeTimingData(u"Zw\u00f6lf", "TYRN_End_Results");
    EXPECT_TRUE(std::regex_match(contentOf("First"), std::regex("TYRN_Begin_Results, [0-9]+, ")));
    // The name goes in as UTF-16, and the file is looked for under the UTF-8 bytes c3 b6 of the
    // same letter.
    EXPECT_TRUE(std::regex_match(contentOf("Zw\xc3\xb6lf"), std::regex("TYRN_End_Results, [0-9]+, ")));
}

TEST_F(PerfTimingLog, SettingIsReadOnceWhileTheModuleIsLoaded)
{
    setSwitch("0");
    // This first write reads the switch and fixes the answer "off", so the "1" set next has no
    // effect until the reset. Further down "on" is fixed in the same way and outlives the removal
    // of the variable.
    TyHvPerfUtil::writeTimingData(u"V", "off");
    setSwitch("1");
    TyHvPerfUtil::writeTimingData(u"V", "still off");
    EXPECT_TRUE(tempFolderIsEmpty());

    TyHvPerfUtil::resetPerfTimingLogForTests();
    TyHvPerfUtil::writeTimingData(u"V", "on");
    setSwitch(nullptr);
    TyHvPerfUtil::writeTimingData(u"V", "still on");
    EXPECT_TRUE(std::regex_match(contentOf("V"), std::regex("on, [0-9]+, still on, [0-9]+, ")));
}

TEST_F(PerfTimingLog, NullNameOrTextWritesNothing)
{
    setSwitch("1");
    TyHvPerfUtil::writeTimingData(nullptr, "A");
    TyHvPerfUtil::writeTimingData(u"V", nullptr);
    EXPECT_TRUE(tempFolderIsEmpty());
}

TEST_F(PerfTimingLog, RecordThatDoesNotFitTheBufferIsNotCutButLeftOut)
{
    setSwitch("1");
    // With a time of 18 digits and two separators of two characters this makes a record of 253
    // characters, which is still written. The one of 300 letters is dropped whole, and the file
    // goes on with "after".
    const std::string longest(231, 'a');
    const std::string tooLong(300, 'b');
    TyHvPerfUtil::writeTimingData(u"V", longest.c_str());
    TyHvPerfUtil::writeTimingData(u"V", tooLong.c_str());
    TyHvPerfUtil::writeTimingData(u"V", "after");
    EXPECT_TRUE(std::regex_match(contentOf("V"), std::regex(longest + ", [0-9]+, after, [0-9]+, ")));
}

TEST_F(PerfTimingLog, MissingTemporaryFolderWritesNowhere)
{
    setSwitch("1");
    const std::filesystem::path missing = mCase.path() / "missing";
    // Both variables name the missing folder, so neither leads to one that exists. They are set
    // before the first write, while the folder is still unread.
    setenv("TMP", missing.c_str(), 1);
    setenv("TEMP", missing.c_str(), 1);
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    // A file written relative to the working folder would land in the case's own folder, where the
    // last check looks for it.
    std::filesystem::current_path(mCase.path());
    TyHvPerfUtil::writeTimingData(u"NoFolder", "A");
    std::filesystem::current_path(workingFolder);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(mCase.path() / "QVD_NoFolder.csv"));
}

// Folders inside the temporary folder that a name could step through are made first, so that
// a name that leaves the folder would really reach a file.
TEST_F(PerfTimingLog, ANameWithASeparatorOrADriveWritesNothingInsideOrOutsideTheFolder)
{
    setSwitch("1");
    // For x/../../escaped the path becomes QVD_x/../../escaped.csv: into QVD_x, back out, then one
    // level above the temporary folder. QVD_ does the same for names that begin with a separator,
    // and QVD_C: for those with a drive.
    for (const char* folder : {"QVD_x", "QVD_", "QVD_C:"})
        std::filesystem::create_directory(mCase.tempFolder() / folder);
    const char16_t* const names[] = {
        u"x\\..\\..\\escaped", u"x/../../escaped", u"..\\escaped", u"\\escaped",
        u"/escaped", u"C:\\escaped", u"C:escaped",
    };
    for (const char16_t* name : names)
        TyHvPerfUtil::writeTimingData(name, "A");

    std::vector<std::string> written;
    // Searches from the case's folder and not just the temporary one, so that a file that got out
    // is found too. Folders are passed over because the case made some itself.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mCase.path())) {
        if (!entry.is_directory())
            written.push_back(std::filesystem::relative(entry.path(), mCase.path()).string());
    }
    EXPECT_EQ(written, std::vector<std::string>());
}
