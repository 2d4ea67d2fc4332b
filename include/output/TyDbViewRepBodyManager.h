#pragma once
// The register of the bodies one drawing view shows: per body id its projected-entity holder and
// its body override with the cut body loaded for it.
#include "TyHvExport.h"

class TyDbImpViewRep;

class TYHV_EXPORT TyDbViewRepBodyManager {
public:
    // An empty manager without owner.
    TyDbViewRepBodyManager();
    // Deletes the override records without erasing their cut bodies.
    ~TyDbViewRepBodyManager();
    TyDbViewRepBodyManager(const TyDbViewRepBodyManager&) = delete;
    TyDbViewRepBodyManager& operator=(const TyDbViewRepBodyManager&) = delete;

    // The view implementation that keeps the manager.
    TyDbImpViewRep* impViewRep() const { return mpImpViewRep; }
    void setImpViewRep(TyDbImpViewRep* pImpViewRep) { mpImpViewRep = pImpViewRep; }

    // Erases the cut bodies loaded for the override records; the records stay, as model bodies.
    void clearCutBodies();

    // Not built yet: the body block reference, the maps of holders, overrides and holder
    // planes, their lookups, the cut bodies and the filing; until then a manager holds nothing.

private:
    TyDbImpViewRep* mpImpViewRep = nullptr;
};
