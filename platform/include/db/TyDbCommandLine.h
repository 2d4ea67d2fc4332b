#pragma once
// The host's command line as modules print to it. The stand-in has no window: it keeps what was
// printed, in order, for the host program to echo and for tests to read.
#include "TyHostExport.h"
#include "pal/TyString.h"

// Prints printf-style text (TyString::format's conventions) on the command line; answers the
// number of code units printed, 0 for a null format.
TYHOST_EXPORT int tyutPrintf(const char16_t* format, ...);

// Everything printed since the start or the last clear, in order.
TYHOST_EXPORT TyString tydbCommandLineText();
TYHOST_EXPORT void tydbClearCommandLineText();
