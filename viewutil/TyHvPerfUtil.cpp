// The performance-timing log: its switch, read once from the environment, and the appending of
// one time stamp per call.
#include "viewutil/TyHvPerfUtil.h"
#include "TyHvPerfUtilForTests.h"

#include "viewutil/TyDbViewRepUtil.h"

#include "pal/TyPal.h"
#include "pal/TyString.h"
#include "win/TyWinStdio.h"
#include "win/TyWinTime.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

constexpr const char16_t* kSwitchSetting = u"_BRN_QVD_PERFORMANCE";
constexpr int kRecordBufferSize = 256;

// -1 until the setting is read, then 1 (on) or 0 (off).
int32_t msPerfTimingLogState = -1;

uint64_t systemTimeAsFileTime()
{
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    return (uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

}

bool TyHvPerfUtil::isPerfTimingLogEnabled()
{
    if (msPerfTimingLogState != -1)
        return msPerfTimingLogState > 0;
    const TyString value = Korvella::Quillon::PAL::Settings::envVars().getString(kSwitchSetting, TyString());
    msPerfTimingLogState = value == u"1" ? 1 : 0;
    return msPerfTimingLogState > 0;
}

void TyHvPerfUtil::writeTimingData(const char16_t* name, const char* text)
{
    if (!isPerfTimingLogEnabled() || !name || !text)
        return;
    char record[kRecordBufferSize];
    const int length = std::snprintf(record, sizeof record, "%s, %" PRIu64 ", ", text, systemTimeAsFileTime());
    // A record cut to the buffer would leave a text without its time and shift every pair
    // after it, so one that does not fit is not written at all.
    if (length < 0 || length >= kRecordBufferSize)
        return;
    const TyString& folder = TyDbViewRepUtil::getTempDirEndsWithBackSlash();
    // Without a temporary folder the bare file name would name a file of the process's working
    // folder.
    if (folder.isEmpty())
        return;
    const TyString path = folder + TyString::format(u"QVD_%s.csv", name);
    FILE* pFile = _wfopen(path, u"a");
    if (!pFile)
        return;
    std::fwrite(record, 1, size_t(length), pFile);
    std::fclose(pFile);
}

void TyHvPerfUtil::resetPerfTimingLogForTests()
{
    msPerfTimingLogState = -1;
}
