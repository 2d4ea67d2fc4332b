// The system time as a file time, from the POSIX real-time clock.
#include "win/TyWinTime.h"

#include <cstdint>
#include <ctime>

namespace {
// 100-nanosecond intervals from 1 January 1601 to the POSIX epoch, 1 January 1970.
constexpr uint64_t kIntervalsBeforePosixEpoch = 116444736000000000ull;
constexpr uint64_t kIntervalsPerSecond = 10000000ull;
constexpr uint64_t kNanosecondsPerInterval = 100ull;
}

void GetSystemTimeAsFileTime(FILETIME* pFileTime)
{
    if (!pFileTime)
        return;
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    const uint64_t intervals = kIntervalsBeforePosixEpoch + uint64_t(now.tv_sec) * kIntervalsPerSecond
        + uint64_t(now.tv_nsec) / kNanosecondsPerInterval;
    pFileTime->dwLowDateTime = DWORD(intervals & 0xFFFFFFFFu);
    pFileTime->dwHighDateTime = DWORD(intervals >> 32);
}
