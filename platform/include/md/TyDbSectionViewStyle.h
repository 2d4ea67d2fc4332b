#pragma once
// The style of section views (the views cut through the model), whose hatching the cut faces
// of a section view take. The stand-in keeps its name only; it lives in the database as its
// own object, opened by its id, filed and undone like every database object.
#include "TyHostExport.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "pal/TyString.h"

class TYHOST_EXPORT TyDbSectionViewStyle : public TyDbDezirOzoViewStyle {
public:
    TYRX_DECLARE_MEMBERS(TyDbSectionViewStyle);
    // An unnamed style.
    TyDbSectionViewStyle();
    ~TyDbSectionViewStyle() override;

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
