#pragma once
// A named parameter of an association action: the base of the parameter classes, owned by
// its action or by a compound parameter.
#include "TyHostExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

class TYHOST_EXPORT TyDbAssocActionParam : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocActionParam);
    TyDbAssocActionParam();
    ~TyDbAssocActionParam() override;

    const TyString& name() const;
    Tyrn::ErrorStatus setName(const TyString& name);
    // The action the parameter belongs to, through the compound parameters that hold it;
    // null when none.
    TyDbObjectId parentAction() const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyString mName;
};
