#pragma once
// TyDbViewRepUtil's question to the user-interface side: the command the current document runs.
#include "TyHvExport.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

namespace TyDbViewRepUtil {

// The current document's command name, from the editing module (loaded by its registered
// service, which keeps it loaded, and released after the call). The editing module's status;
// eNotApplicable when the service, the module or its export is missing, `command` then untouched.
TYHV_EXPORT Tyrn::ErrorStatus getCurrentDocumentCommand(TyString& command);

}
