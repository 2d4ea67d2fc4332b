#pragma once
// The action parameter through which a dependent view reads its parent view's action.
#include "TyHvExport.h"
#include "assoc/TyDbAssocObjectActionParam.h"

class TYHV_EXPORT TyDbAssocViewRepActionParam : public TyDbAssocObjectActionParam {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocViewRepActionParam);
    TyDbAssocViewRepActionParam();
    ~TyDbAssocViewRepActionParam() override;

    // The parent view's action; null without a target.
    TyDbObjectId actionId() const;
    // The body of the parent's action; null when the action does not open.
    TyDbObjectId actionBodyId() const;
    // The parent's viewport and border, from its view action body; null when the action or
    // the body does not open.
    TyDbObjectId viewportId() const;
    TyDbObjectId viewBorderId() const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;
};
