#pragma once
// The style of detail views (the enlarged views of a part of another view). Its data are those of every view style.
#include "TyHostExport.h"
#include "md/TyDbDezirOzoViewStyle.h"

class TYHOST_EXPORT TyDbDetailViewStyle : public TyDbDezirOzoViewStyle {
public:
    TYRX_DECLARE_MEMBERS(TyDbDetailViewStyle);
    // An unnamed style.
    TyDbDetailViewStyle();
    ~TyDbDetailViewStyle() override;
};
