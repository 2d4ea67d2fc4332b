// Puts the Windows stand-in's process state back to its start-up value.
#include "win/TyWindows.h"

#include "TyWinGsfLog.h"
#include "TyWinSearches.h"
#include "win/TyWinFileSource.h"

void tyResetWin()
{
    tyCloseAllSearches();
    tyCloseAllFiles();
    TyWinGsfLog::forgetMessages();
    tyWinSetFileSourceOpenerForTests(TyWinFileSourceOpener());
    SetLastError(ERROR_SUCCESS);
}
