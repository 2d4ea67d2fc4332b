#pragma once
// The per-database manager of model-space views, which writes the body and occurrence files the
// projection engine reads.
#include "TyHvExport.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TYHV_EXPORT TyDbViewRepModelSpaceViewMgr {
public:
    // Deletes from the temporary folder the occurrence-information file and every body file the
    // managers wrote there; failures are ignored and the answer is always 0. Files in other
    // working folders stay.
    static Tyrn::ErrorStatus deleteDumpedFiles();
    // deleteDumpedFiles for the module's unload: nothing that goes wrong leaves it.
    static Tyrn::ErrorStatus clear();

    // Replaces the working folder in which the manager writes the exchange files.
    // Not built yet: the working folder the manager keeps.
    void setDirectory(TyString folder);

    // Not built yet: the manager itself (its working folder, snapshot, reactor and dumps).
};
