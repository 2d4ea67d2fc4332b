#pragma once
// The action parameter that names a view's own border; erasing it erases the border and the
// border's viewport.
#include "TyHvExport.h"
#include "assoc/TyDbAssocObjectActionParam.h"

class TYHV_EXPORT TyDbAssocViewBorderActionParam : public TyDbAssocObjectActionParam {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocViewBorderActionParam);
    TyDbAssocViewBorderActionParam();
    ~TyDbAssocViewBorderActionParam() override;

    // The border; null without a target.
    TyDbObjectId viewBorderId() const;
    // The viewport the border keeps; null when the border does not open.
    TyDbObjectId viewportId() const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // Outside undo: un-erasing is refused, erasing erases the viewport and the border first.
    Tyrn::ErrorStatus subErase(bool erasing) override;
};
