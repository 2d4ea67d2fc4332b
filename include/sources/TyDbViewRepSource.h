#pragma once
// Where a drawing view's geometry comes from: the base of the persistent model sources
// (mechanical-design document, cloud design, model space).
#include "TyHvExport.h"
#include "db/TyDbObject.h"
#include "viewrep/TyDbViewRep.h"

class TYHV_EXPORT TyDbViewRepSource : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepSource);
    TyDbViewRepSource();
    ~TyDbViewRepSource() override;

    // The kind of source; the base class is none.
    virtual TyDbViewRep::SourceType type() const;

    // Not built yet: the source's data and its filing; until then a source holds only the host
    // object's data.
};
