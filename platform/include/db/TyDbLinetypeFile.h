#pragma once
// The host's standard linetype files, which the stand-in holds built in: the file that serves
// metric or imperial drawings, and the linetypes each file defines (TyDbDatabase::loadLineTypeFile
// reads them).
#include "TyHostExport.h"

// The file name of the standard linetype file for metric drawings, or for imperial ones.
TYHOST_EXPORT const char16_t* tydbGetLinetypeFilename(bool metric);
