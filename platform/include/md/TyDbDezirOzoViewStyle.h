#pragma once
// The base of the host's model-documentation view styles (the section and detail view styles):
// the class a drawing view's style must derive from. The stand-in keeps a style's name, filed
// behind a version of its own.
#include "TyHostExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

class TYHOST_EXPORT TyDbDezirOzoViewStyle : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbDezirOzoViewStyle);
    // An unnamed style.
    TyDbDezirOzoViewStyle();
    ~TyDbDezirOzoViewStyle() override;

    TyString getName() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setName(const TyString& name);

    // Whether `name` may identify a view of this style: the stand-in accepts a name of one or
    // more letters and digits (Latin letters, ASCII digits) and refuses a null or empty name and
    // every other character.
    bool isViewNameValid(const char16_t* name) const;

    // A newer version than this class writes answers eMakeMeProxy, a version below 1
    // eInvalidInput; the name stays as it was on every failure.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyString mName;
};
