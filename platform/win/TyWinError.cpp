// The last-error code, one per thread as on Windows.
#include "win/TyWinError.h"

namespace {
thread_local DWORD tLastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return tLastError;
}

void SetLastError(DWORD errorCode)
{
    tLastError = errorCode;
}
