// Puts the Windows stand-in's process state back to its start-up value.
#include "win/TyWindows.h"

#include "TyWinGsfLog.h"
#include "TyWinSearches.h"

void tyResetWin()
{
    tyCloseAllSearches();
    TyWinGsfLog::forgetMessages();
    SetLastError(ERROR_SUCCESS);
}
