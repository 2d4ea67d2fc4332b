#pragma once
// TyDbViewRepUtil's holder of the installed cloud service host. Every caller reads it right
// before each call and takes its stand-alone path when nothing is installed.
#include "TyHvExport.h"
#include "viewutil/ITyLumbraServiceHost.h"

namespace TyDbViewRepUtil {

// Installs `pHost` (null uninstalls). A host gets a new listener of the module in its
// `listener` member; uninstalling sets the installed host's member to null, when it still holds
// that listener, and then destroys the listener, so the host is never left pointing at it. The
// installer therefore clears the host before it destroys its object.
TYHV_EXPORT void setTyLumbraServiceHost(ITyLumbraServiceHost* pHost);
// The installed host, or null.
TYHV_EXPORT ITyLumbraServiceHost* getTyLumbraServiceHost();

}
