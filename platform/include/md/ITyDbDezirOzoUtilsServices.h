#pragma once
// What the host asks of the module that generates drawing views, for the host's own
// model-documentation tools; the module installs its implementation with
// TyDbDezirOzoUtilsServices::setHost.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"

class TyDbCurve;
class TyDbEntity;

class TYHOST_EXPORT ITyDbDezirOzoUtilsServices {
public:
    // The generated view curve `pEntity` projected onto the plane of its view, as a new
    // database curve that the caller owns. On failure `pCurve` is null and the status says why.
    virtual Tyrn::ErrorStatus getOrthoProjectedCurve(const TyDbEntity* pEntity, TyDbCurve*& pCurve) const = 0;
    virtual ~ITyDbDezirOzoUtilsServices();
};
