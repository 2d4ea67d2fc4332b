#pragma once
// The Windows stand-in in one include: types, last error, files, modules, paths, component
// basics, file times and structured storage.
#include "win/TyWinCom.h"
#include "win/TyWinError.h"
#include "win/TyWinFileTimes.h"
#include "win/TyWinFiles.h"
#include "win/TyWinModules.h"
#include "win/TyWinPaths.h"
#include "win/TyWinStorage.h"
#include "win/TyWinTypes.h"

// Test reset of the Windows stand-in's process state: ends every open search and closes every
// file opened for its times, forgets the
// compound-file library's messages, reads compound files from the file system again and clears
// the calling thread's last error.
TYHOST_EXPORT void tyResetWin();
