#include "sources/TyDbViewRepSourceMgr.h"

#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepSourceMgr, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBVIEWREPSOURCEMGR", kTyHvClassAppName);

TyDbViewRepSourceMgr::TyDbViewRepSourceMgr() = default;

TyDbViewRepSourceMgr::~TyDbViewRepSourceMgr() = default;

Tyrn::ErrorStatus TyDbViewRepSourceMgr::eraseBrontuleSourceId(const TyDbObjectId&)
{
    assertWriteEnabled();
    // Not built yet: the list of mechanical-design sources; a manager without it holds none.
    return Tyrn::eNotInList;
}

Tyrn::ErrorStatus TyDbViewRepSourceMgr::eraseModelSpaceSourceId(const TyDbObjectId&)
{
    assertWriteEnabled();
    // Not built yet: the model-space source id; a manager without it holds none.
    return Tyrn::eNotInList;
}

Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(TyDbDatabase*, TyDbObjectId& managerId, bool)
{
    // Not built yet: the manager in the model-documentation root dictionary; a drawing without
    // it has none.
    managerId.setNull();
    return Tyrn::eKeyNotFound;
}

Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::createViewRepSource(TyDbViewRepInfo* pInfo, TyDbObjectId&)
{
    if (!pInfo)
        return Tyrn::eNotApplicable;
    // Not built yet: the manager and the sources of each kind; a drawing without a manager has
    // no source to find, and the id stays as it was.
    return Tyrn::eKeyNotFound;
}
