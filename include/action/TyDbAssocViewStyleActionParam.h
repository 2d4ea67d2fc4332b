#pragma once
// The action parameter through which a view reads its model-documentation view style.
#include "TyHvExport.h"
#include "assoc/TyDbAssocObjectActionParam.h"

class TYHV_EXPORT TyDbAssocViewStyleActionParam : public TyDbAssocObjectActionParam {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocViewStyleActionParam);
    TyDbAssocViewStyleActionParam();
    ~TyDbAssocViewStyleActionParam() override;

    // The style; null without a target.
    TyDbObjectId viewStyleId() const;

    // For purge and wblock-clone filers the style is also filed as a hard pointer, so that a
    // purge keeps it and a wblock carries it along.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;
};
