#pragma once
// The switch with which the sibling modules keep this module loaded: while unloading is not
// allowed, the host's unload message is refused.
#include "TyHvExport.h"

class TyHalvornObjUtil {
public:
    // Called by the sibling modules; on from library load.
    TYHV_EXPORT static void setAllowUnload(bool allow);
    static bool isUnloadAllowed();

    TyHalvornObjUtil() = delete;
};
