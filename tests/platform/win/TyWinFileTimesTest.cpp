// A file's last-write time as the module reads it: opened for reading with others allowed to
// read, its time taken, turned into local time in the zone TZ names, then into calendar fields.
#include "TyWinTestSupport.h"

#include <ctime>
#include <sys/stat.h>
#include <utime.h>

namespace {

// Sets the file's last-write time to the UTC calendar moment.
void setLastWrite(const std::string& posixPath, int year, int month, int day, int hour, int minute, int second)
{
    struct tm calendar = {};
    // struct tm counts years from 1900 and months from 0, so July 2026 goes in as year 126 and
    // month 6.
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    calendar.tm_hour = hour;
    calendar.tm_min = minute;
    calendar.tm_sec = second;
    // timegm reads the fields as UTC; mktime would apply the zone in TZ and shift the moment.
    const time_t when = timegm(&calendar);
    // Access and write time are both set, in whole seconds, which is why the test can expect 0
    // milliseconds.
    const struct utimbuf times = {when, when};
    ASSERT_EQ(utime(posixPath.c_str(), &times), 0);
}

// Uses EXPECT checks throughout, because a fatal ASSERT cannot stand in a function that returns a
// value. After a failed step the remaining calls still run.
SYSTEMTIME localLastWrite(const TyString& path)
{
    SYSTEMTIME result = {};
    HANDLE file = CreateFileW(path.constPtr(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME written = {};
    FILETIME local = {};
    EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
    EXPECT_TRUE(FileTimeToLocalFileTime(&written, &local));
    EXPECT_TRUE(FileTimeToSystemTime(&local, &result));
    EXPECT_TRUE(CloseHandle(file));
    return result;
}

}

class FileTimesTest : public WinTest {};

TEST_F(FileTimesTest, TheLastWriteTimeComesAsLocalTimeOfTheZoneTzNames)
{
    TempFolder folder;
    folder.writeFile("design.json", "{}");
    // 2026-07-04 (a Saturday) 12:30:15 UTC.
    setLastWrite(folder.path() + "/design.json", 2026, 7, 4, 12, 30, 15);
    // Only the fields that differ between zones are listed. The offsets are whole hours and the
    // date stays in July, so the year, month, minute and second are the same for all.
    struct Case {
        const char* zone;
        WORD day;
        WORD dayOfWeek;
        WORD hour;
    };
    // The offset in a TZ string is what must be added to local time to reach UTC, so its sign is
    // reversed: JST-9 is nine hours ahead, and 12:30 becomes 21:30. NZST-12 turns 12:30 on
    // Saturday the 4th into 00:30 on Sunday the 5th, hence day 5, weekday 0 and hour 0.
    const Case cases[] = {
        {"UTC0", 4, 6, 12},
        {"EST5EDT,M3.2.0,M11.1.0", 4, 6, 8},   // summer time: UTC-4
        {"JST-9", 4, 6, 21},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", 5, 0, 0},  // winter there: UTC+12, the next day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedEnvironment environment;
        environment.set("TZ", c.zone);
        const SYSTEMTIME time = localLastWrite(folder.windowsPath("design.json"));
        EXPECT_EQ(time.wYear, 2026);
        EXPECT_EQ(time.wMonth, 7);
        EXPECT_EQ(time.wDay, c.day);
        EXPECT_EQ(time.wDayOfWeek, c.dayOfWeek);
        EXPECT_EQ(time.wHour, c.hour);
        EXPECT_EQ(time.wMinute, 30);
        EXPECT_EQ(time.wSecond, 15);
        EXPECT_EQ(time.wMilliseconds, 0);
    }
    // The C library holds on to the zone it last read, so it is made to read TZ again now that the
    // scoped settings have ended.
    tzset();
}

TEST_F(FileTimesTest, WhatCannotBeOpenedOrConvertedIsRefusedWithItsError)
{
    TempFolder folder;
    folder.writeFile("present.txt");
    folder.makeFolder("sub");
    struct Case {
        const char* what;
        TyString path;
        DWORD access;
        DWORD disposition;
        DWORD error;
    };
    // The last two rows name a file that exists, so their refusal comes from the access or the
    // disposition and not from the path.
    const Case cases[] = {
        {"missing file", folder.windowsPath("absent.txt"), GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"missing folder", folder.windowsPath("none\\absent.txt"), GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {"a folder", folder.windowsPath("sub"), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"writing", folder.windowsPath("present.txt"), 0x40000000u, OPEN_EXISTING, ERROR_INVALID_PARAMETER},
        {"creating", folder.windowsPath("present.txt"), GENERIC_READ, 1u, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared first, so that an error left by the previous case cannot pass for this one's;
        // the last two rows expect the same code.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CreateFileW(c.path.constPtr(), c.access, FILE_SHARE_READ, nullptr, c.disposition, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }

    HANDLE file = CreateFileW(folder.windowsPath("present.txt").constPtr(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(file));
    FILETIME written = {};
    // The handle is closed by now, so reading the time and closing it again must both be refused.
    EXPECT_FALSE(GetFileTime(file, nullptr, nullptr, &written));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(file));

    // With all 64 bits set, the value lies above the largest file time that can be converted.
    const FILETIME beyond = {0xFFFFFFFFu, 0xFFFFFFFFu};
    SYSTEMTIME time = {};
    EXPECT_FALSE(FileTimeToSystemTime(&beyond, &time));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(FileTimeToLocalFileTime(nullptr, &written));
}

TEST_F(FileTimesTest, TheResetClosesFilesLeftOpen)
{
    TempFolder folder;
    folder.writeFile("left.txt");
    HANDLE file = CreateFileW(folder.windowsPath("left.txt").constPtr(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The handle is left open on purpose: had the reset missed it, the CloseHandle below would
    // succeed.
    tyResetWin();
    EXPECT_FALSE(CloseHandle(file));
}
