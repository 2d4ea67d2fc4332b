#pragma once
// The action parameter that names a section line or detail boundary defining the view; erasing
// it erases the symbol.
#include "TyHvExport.h"
#include "assoc/TyDbAssocObjectActionParam.h"

class TYHV_EXPORT TyDbAssocViewSymbolActionParam : public TyDbAssocObjectActionParam {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocViewSymbolActionParam);
    // Newly created, also after being read back.
    TyDbAssocViewSymbolActionParam();
    ~TyDbAssocViewSymbolActionParam() override;

    // The symbol; null without a target.
    TyDbObjectId viewSymbolId() const;
    // In memory only.
    bool isNewlyCreated() const;
    void clearNewStatus();

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // Outside undo: un-erasing is refused, erasing erases the symbol first when it opens.
    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    bool mNewlyCreated = true;
};
