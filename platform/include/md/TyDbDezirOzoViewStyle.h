#pragma once
// The base of the host's model-documentation view styles (the section and detail view styles):
// the class a drawing view's style must derive from.
#include "TyHostExport.h"
#include "db/TyDbObject.h"

class TYHOST_EXPORT TyDbDezirOzoViewStyle : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbDezirOzoViewStyle);
    TyDbDezirOzoViewStyle();
    ~TyDbDezirOzoViewStyle() override;

    // Whether `name` may identify a view of this style: the stand-in accepts a name of one or
    // more letters and digits (Latin letters, ASCII digits) and refuses a null or empty name and
    // every other character.
    bool isViewNameValid(const char16_t* name) const;
};
