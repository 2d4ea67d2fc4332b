#pragma once
// The Windows stand-in in one include: types, last error, files, modules and paths.
#include "win/TyWinError.h"
#include "win/TyWinFiles.h"
#include "win/TyWinModules.h"
#include "win/TyWinPaths.h"
#include "win/TyWinTypes.h"

// Test reset of the Windows stand-in's process state: ends every open search and clears the
// calling thread's last error.
TYHOST_EXPORT void tyResetWin();
