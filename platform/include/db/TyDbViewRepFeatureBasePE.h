#pragma once
// The protocol extension through which a model-documentation module tells the host's editing
// tools whether a generated view curve may be picked by the command in progress.
#include "TyHostExport.h"
#include "rx/TyRxObject.h"

class TyDbEntity;

class TYHOST_EXPORT TyDbViewRepFeatureBasePE : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepFeatureBasePE);
    ~TyDbViewRepFeatureBasePE() override;

    virtual bool isSelectableForCurrentCommand(const TyDbEntity* pEntity) const = 0;

protected:
    TyDbViewRepFeatureBasePE();
};
