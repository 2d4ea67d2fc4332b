#pragma once
// The behaviour of an association action: a database object its action owns; modules derive
// their bodies from it (or from TyDbAssocParamBasedActionBody).
#include "TyHostExport.h"
#include "db/TyDbObject.h"

class TYHOST_EXPORT TyDbAssocActionBody : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocActionBody);
    TyDbAssocActionBody();
    ~TyDbAssocActionBody() override;

    // The action that owns the body.
    TyDbObjectId parentAction() const { return ownerId(); }

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;
};
