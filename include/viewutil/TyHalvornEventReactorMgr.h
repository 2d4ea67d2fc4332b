#pragma once
// The process-wide holder of the installed events interface. Every caller reads it right before
// each call and takes its stand-alone path when nothing is installed.
#include "TyHvExport.h"
#include "db/TyrnErrorStatus.h"
#include "viewutil/ITyHalvornEventReactor.h"

class TyDbDatabase;

class TYHV_EXPORT TyHalvornEventReactorMgr {
public:
    // The installed interface, or null.
    static ITyHalvornEventReactor* halvornEventReactor();
    // Installs `pReactor` unchanged (null uninstalls). The holder does not own it: the installer
    // installs null before it destroys its object.
    static void setHalvornEventReactor(ITyHalvornEventReactor* pReactor);

    // Registers a drawing with the module's application-event reactor on demand (its layer-table
    // reactor): eNotApplicable when the module has no such reactor, eInvalidInput for no
    // drawing, eOk when the host has no internal application interface, the drawing is known
    // already or has no layer table; the status of opening its layer table; eOk once registered.
    static Tyrn::ErrorStatus initDatabase(TyDbDatabase* pDb);

private:
    TyHalvornEventReactorMgr() = default;

    static ITyHalvornEventReactor* mpReactor;
};
