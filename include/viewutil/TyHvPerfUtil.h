#pragma once
// TyHvPerfUtil: the optional performance-timing log, time stamps appended to comma-separated
// files in the temporary folder so that the time between two points of the system can be
// measured from outside.
#include "TyHvExport.h"

namespace TyHvPerfUtil {

// Whether the environment setting _BRN_QVD_PERFORMANCE is exactly "1". It is read once, at the
// first question; later changes of the setting are not seen while the module stays loaded.
bool isPerfTimingLogEnabled();

// While the log is on, appends "<text>, <system time>, " to "QVD_<name>.csv" in the temporary
// folder, the time as 100-nanosecond intervals since 1 January 1601. No line break is written,
// so the records of one file form one growing line. Nothing happens for a null name or text, a
// name with a separator or a drive colon (its file would lie outside the temporary folder), a
// record longer than 255 bytes (the text may take 231), a missing temporary folder or a file
// that cannot be opened.
TYHV_EXPORT void writeTimingData(const char16_t* name, const char* text);

}
