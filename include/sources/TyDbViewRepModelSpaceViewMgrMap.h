#pragma once
// The process-wide map from a drawing database to its model-space view manager.
#include "TyHvExport.h"
#include "pal/TyString.h"

class TyDbDatabase;
class TyDbViewRepModelSpaceViewMgr;

class TYHV_EXPORT TyDbViewRepModelSpaceViewMgrMap {
public:
    // The single map, made on first use.
    static TyDbViewRepModelSpaceViewMgrMap* get();

    // The manager of `pDb`; null for a null database, and null when it has none and `create`
    // is false. With `create` a missing manager is made with `folder`, or with the temporary
    // folder when `folder` is empty.
    // Not built yet: the managers themselves, so the map holds none and answers null.
    TyDbViewRepModelSpaceViewMgr* getModelSpaceViewMgr(TyDbDatabase* pDb, bool create, TyString folder);

private:
    TyDbViewRepModelSpaceViewMgrMap() = default;
};
