#pragma once
// The base of the host's model-documentation view styles (the section and detail view styles):
// the class a drawing view's style must derive from. The stand-in keeps a style's name, filed
// behind a version of its own.
#include "TyHostExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

class TyDbObjectId;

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

    // The name a new view of this style is given by default, the index-th of the style's
    // sequence (1 to 9999): single letters "A" to "Z", then pairs "AA", "AB", ... "ZZ", then
    // triples, each place running from A to Z. Empty for an index outside 1 to 9999.
    TyString defaultViewName(int index) const;

    // A newer version than this class writes answers eMakeMeProxy, a version below 1
    // eInvalidInput; the name stays as it was on every failure.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyString mName;
};

// The index-th name of the style's alternative sequence when `alternative` is set: the default
// sequence over the twenty letters that are not easily mistaken for a digit or another letter
// (A to Z without I, O, Q, S, X and Z), so that each alternative name is also a default name of
// a later index. Without `alternative` the style's defaultViewName. Empty for a null style or
// an index outside 1 to 9999.
TYHOST_EXPORT TyString tydbiGetDefaultViewName(const TyDbDezirOzoViewStyle* pStyle, int index, bool alternative);
// The name under which the host lists the style: its name; eNullObjectId for the null id, the
// open status when it cannot be read, eWrongObjectType for an object that is not a view style.
TYHOST_EXPORT Tyrn::ErrorStatus tydbGetViewStyleDisplayName(TyDbObjectId styleId, TyString& displayName);
