// Files opened for their times over POSIX descriptors, and file times in calendar terms.
#include "win/TyWinFileTimes.h"

#include "TyWinFileStatus.h"
#include "TyWinSearches.h"
#include "pal/TyPal.h"
#include "win/TyWinError.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file HANDLE is the address of one of these records.
struct OpenFile {
    int descriptor;
};

// Guards the set of open files, and is held while a descriptor is in use so that another thread
// cannot close it in the middle of GetFileTime.
std::mutex sMutex;
std::set<OpenFile*> sOpenFiles;

// Looks the address up without reading through it, so null, INVALID_HANDLE_VALUE or a handle
// already closed gives nullptr. The caller must hold sMutex.
OpenFile* openFileOf(HANDLE handle)
{
    auto* pFile = static_cast<OpenFile*>(handle);
    return sOpenFiles.count(pFile) ? pFile : nullptr;
}

constexpr uint64_t kTicksPerSecond = 10000000ull;
// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600ll;
// The first moment Windows' calendar cannot hold (the year 30828), in ticks.
constexpr uint64_t kTicksLimit = 0x7FFFFFFFFFFFFFFFull;

uint64_t ticksOf(const FILETIME& time)
{
    // The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
    return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME fileTimeOfTicks(uint64_t ticks)
{
    return {DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
}
}

// Supports opening an existing file for reading and refuses other access or creation modes. The
// unnamed parameters have no effect.
HANDLE CreateFileW(LPCWSTR path, DWORD desiredAccess, DWORD, void*, DWORD creationDisposition, DWORD, HANDLE)
{
    if (!path || !*path || desiredAccess != GENERIC_READ || creationDisposition != OPEN_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string posixPath = tyToPosixPath(path);
    struct stat info;
    if (stat(posixPath.c_str(), &info) != 0) {
        SetLastError(TyWinFileStatus::errorForMissing(posixPath, errno));
        return INVALID_HANDLE_VALUE;
    }
    // A folder gets -1 without being opened, so it is refused with the same ERROR_ACCESS_DENIED as
    // a file that cannot be opened.
    const int descriptor = S_ISDIR(info.st_mode) ? -1 : open(posixPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // An allocation that fails while the open file is recorded gives the descriptor back.
    try {
        auto pFile = std::make_unique<OpenFile>(OpenFile{descriptor});
        std::lock_guard<std::mutex> lock(sMutex);
        sOpenFiles.insert(pFile.get());
        // Ownership passes to the handle after the insertion, so the record is still freed if the
        // insertion throws.
        return pFile.release();
    } catch (...) {
        close(descriptor);
        throw;
    }
}

// Reads the times afresh from the open descriptor, so a file renamed since it was opened still
// answers. A null pointer skips that time.
BOOL GetFileTime(HANDLE file, FILETIME* pCreationTime, FILETIME* pLastAccessTime, FILETIME* pLastWriteTime)
{
    std::lock_guard<std::mutex> lock(sMutex);
    OpenFile* pFile = openFileOf(file);
    struct stat info;
    if (!pFile || fstat(pFile->descriptor, &info) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // POSIX keeps no creation time: the last status change stands in for it.
    if (pCreationTime)
        *pCreationTime = TyWinFileStatus::fileTimeOf(info.st_ctim);
    if (pLastAccessTime)
        *pLastAccessTime = TyWinFileStatus::fileTimeOf(info.st_atim);
    if (pLastWriteTime)
        *pLastWriteTime = TyWinFileStatus::fileTimeOf(info.st_mtim);
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(sMutex);
    OpenFile* pFile = openFileOf(handle);
    if (!pFile) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Once the record has left the set, a second CloseHandle with this handle fails with
    // ERROR_INVALID_HANDLE instead of closing a descriptor number that may have been reused.
    sOpenFiles.erase(pFile);
    close(pFile->descriptor);
    delete pFile;
    return TRUE;
}

// Shifts the time by the zone offset in force at that moment, not today's, so a summer time
// converted in winter keeps its summer offset.
BOOL FileTimeToLocalFileTime(const FILETIME* pFileTime, FILETIME* pLocalFileTime)
{
    if (!pFileTime || !pLocalFileTime || ticksOf(*pFileTime) > kTicksLimit) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t ticks = ticksOf(*pFileTime);
    // 116444736000000000 ticks are 11644473600 seconds since 1601, which gives 0, the start of
    // 1970. Earlier times give negative seconds.
    const time_t seconds = time_t(int64_t(ticks / kTicksPerSecond) - kEpochDifference);
    // localtime_r need not read the TZ setting itself; without this call a changed zone could go
    // unnoticed.
    tzset();
    struct tm local = {};
    if (!localtime_r(&seconds, &local)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // tm_gmtoff counts seconds east of UTC: one hour east is 3600, which adds 36000000000 ticks.
    // Working on ticks keeps the fraction of a second.
    const int64_t shifted = int64_t(ticks) + int64_t(local.tm_gmtoff) * int64_t(kTicksPerSecond);
    // A zone west of UTC can push a time in the first hours of 1601 below zero, which a FILETIME
    // cannot hold.
    if (shifted < 0 || uint64_t(shifted) > kTicksLimit) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pLocalFileTime = fileTimeOfTicks(uint64_t(shifted));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* pFileTime, SYSTEMTIME* pSystemTime)
{
    if (!pFileTime || !pSystemTime || ticksOf(*pFileTime) > kTicksLimit) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t ticks = ticksOf(*pFileTime);
    const time_t seconds = time_t(int64_t(ticks / kTicksPerSecond) - kEpochDifference);
    struct tm calendar = {};
    // tm_year counts from 1900. The tick limit falls within the year 30828, so the year is tested
    // as well to refuse the part of it below that limit.
    if (!gmtime_r(&seconds, &calendar) || calendar.tm_year + 1900 >= 30828) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    pSystemTime->wYear = WORD(calendar.tm_year + 1900);
    // tm_mon runs from 0 to 11, wMonth from 1 to 12. The day of the week needs no shift, as both
    // count from Sunday as 0.
    pSystemTime->wMonth = WORD(calendar.tm_mon + 1);
    pSystemTime->wDayOfWeek = WORD(calendar.tm_wday);
    pSystemTime->wDay = WORD(calendar.tm_mday);
    pSystemTime->wHour = WORD(calendar.tm_hour);
    pSystemTime->wMinute = WORD(calendar.tm_min);
    pSystemTime->wSecond = WORD(calendar.tm_sec);
    // A millisecond is 10000 ticks, and the rest is cut off, not rounded: 9999999 ticks give 999.
    pSystemTime->wMilliseconds = WORD((ticks % kTicksPerSecond) / 10000);
    return TRUE;
}

// Releases the files whose handles were left open. Those handles are then unknown, and using them
// fails with ERROR_INVALID_HANDLE.
void tyCloseAllFiles()
{
    std::lock_guard<std::mutex> lock(sMutex);
    for (OpenFile* pFile : sOpenFiles) {
        close(pFile->descriptor);
        delete pFile;
    }
    sOpenFiles.clear();
}
