#pragma once
// The orientation definition of a view aligned to a plane of the model.
#include "TyHvExport.h"
#include "viewrep/TyDbViewRepOrientationDef.h"

class TYHV_EXPORT TyDbViewRepModelPlaneDef : public TyDbViewRepOrientationDef {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepModelPlaneDef);
    TyDbViewRepModelPlaneDef();
    ~TyDbViewRepModelPlaneDef() override;

    OrientationDefType type() const override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;
};
