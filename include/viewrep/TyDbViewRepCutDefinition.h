#pragma once
// The cut settings of a section or detail view: the base of the cut definitions a view
// hard-owns. It carries no data of its own; its subclasses do.
#include "TyHvExport.h"
#include "db/TyDbObject.h"

class TYHV_EXPORT TyDbViewRepCutDefinition : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepCutDefinition);
    TyDbViewRepCutDefinition();
    ~TyDbViewRepCutDefinition() override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // The host part of a text record and this class's subclass marker, read into `part` and
    // stored by storeHostPart. A derived definition also takes a record without this marker
    // (`markerNeeded` off), as long as its own part is whole.
    Tyrn::ErrorStatus dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part, bool markerNeeded);
};
