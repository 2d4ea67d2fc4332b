#pragma once
// The style of detail views (the enlarged views of a part of another view). The stand-in keeps
// its name only; it lives in the database as its own object, opened by its id, filed and
// undone like every database object.
#include "TyHostExport.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "pal/TyString.h"

class TYHOST_EXPORT TyDbDetailViewStyle : public TyDbDezirOzoViewStyle {
public:
    TYRX_DECLARE_MEMBERS(TyDbDetailViewStyle);
    // An unnamed style.
    TyDbDetailViewStyle();
    ~TyDbDetailViewStyle() override;

    TyString getName() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setName(const TyString& name);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyString mName;
};
