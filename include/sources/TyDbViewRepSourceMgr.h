#pragma once
// The register of a drawing's model sources, kept under "HV_VIEWSOURCEMGR" in the
// model-documentation root dictionary: the mechanical-design sources in a list, the model-space
// source by id. Sources leave the drawing through it.
#include "TyHvExport.h"
#include "db/TyDbObject.h"

class TyDbDatabase;
class TyDbViewRepInfo;

class TYHV_EXPORT TyDbViewRepSourceMgr : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepSourceMgr);
    TyDbViewRepSourceMgr();
    ~TyDbViewRepSourceMgr() override;

    // Erase the mechanical-design source and take it out of the list / erase the model-space
    // source and forget its id. The manager is open for write.
    Tyrn::ErrorStatus eraseBrontuleSourceId(const TyDbObjectId& sourceId);
    Tyrn::ErrorStatus eraseModelSpaceSourceId(const TyDbObjectId& sourceId);

    // Not built yet: the manager's lists and filing; until then a manager holds only the host
    // object's data.
};

namespace TyDbViewRepSourceMgrUtil {

// The id of the database's source manager; with create false a missing manager gives the null
// id.
TYHV_EXPORT Tyrn::ErrorStatus viewRepSourceMgrId(TyDbDatabase* pDatabase, TyDbObjectId& managerId, bool create);

// Finds or makes the source of the view the record describes and writes its id. eNotApplicable
// for a null record; otherwise the status of finding the manager (with creation), of making the
// source or of recording it.
TYHV_EXPORT Tyrn::ErrorStatus createViewRepSource(TyDbViewRepInfo* pInfo, TyDbObjectId& sourceId);

}
