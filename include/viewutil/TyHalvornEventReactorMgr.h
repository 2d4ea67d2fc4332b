#pragma once
// The process-wide holder of the installed events interface. Every caller reads it right before
// each call and takes its stand-alone path when nothing is installed.
#include "TyHvExport.h"
#include "viewutil/ITyHalvornEventReactor.h"

class TYHV_EXPORT TyHalvornEventReactorMgr {
public:
    // The installed interface, or null.
    static ITyHalvornEventReactor* halvornEventReactor();
    // Installs `pReactor` unchanged (null uninstalls). The holder does not own it: the installer
    // installs null before it destroys its object.
    static void setHalvornEventReactor(ITyHalvornEventReactor* pReactor);

private:
    TyHalvornEventReactorMgr() = default;

    static ITyHalvornEventReactor* mpReactor;
};
