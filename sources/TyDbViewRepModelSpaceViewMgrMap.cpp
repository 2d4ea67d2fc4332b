// The map from databases to their model-space view managers.
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"

TyDbViewRepModelSpaceViewMgrMap* TyDbViewRepModelSpaceViewMgrMap::get()
{
    static TyDbViewRepModelSpaceViewMgrMap msMap;
    return &msMap;
}

// Not built yet: the managers, their creation with a working folder and the entries of the map.
TyDbViewRepModelSpaceViewMgr* TyDbViewRepModelSpaceViewMgrMap::getModelSpaceViewMgr(TyDbDatabase*, bool, TyString)
{
    return nullptr;
}
