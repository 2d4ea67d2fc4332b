#pragma once
// The process-wide map from a drawing database to its model-space view manager, which it owns.
// A manager leaves the map, and is deleted, when its database says goodbye.
#include "TyHvExport.h"
#include "pal/TyString.h"

#include <map>
#include <memory>

class TyDbDatabase;
class TyDbViewRepModelSpaceViewMgr;

class TYHV_EXPORT TyDbViewRepModelSpaceViewMgrMap {
public:
    // The single map, made on first use.
    static TyDbViewRepModelSpaceViewMgrMap* get();

    // The manager of `pDb`; null for a null database, and null when it has none and `create`
    // is false. With `create` a missing manager is made with `folder`, or with the temporary
    // folder when `folder` is empty; a manager found keeps its own folder.
    TyDbViewRepModelSpaceViewMgr* getModelSpaceViewMgr(TyDbDatabase* pDb, bool create, TyString folder);
    // Deletes the manager of `pDb` and forgets it; nothing for a database without one.
    void removeModelSpaceViewMgr(TyDbDatabase* pDb);

    TyDbViewRepModelSpaceViewMgrMap(const TyDbViewRepModelSpaceViewMgrMap&) = delete;
    TyDbViewRepModelSpaceViewMgrMap& operator=(const TyDbViewRepModelSpaceViewMgrMap&) = delete;

private:
    TyDbViewRepModelSpaceViewMgrMap();
    ~TyDbViewRepModelSpaceViewMgrMap();

    std::map<TyDbDatabase*, std::unique_ptr<TyDbViewRepModelSpaceViewMgr>> mManagers;
};

// Whether the database's model space shows a body, through its manager or, without one, through
// a manager made for the question alone; false for a null database.
extern "C" TYHV_EXPORT void TyDezirOzoMSViewMgrContainBody(TyDbDatabase* pDb, bool* pResult);
