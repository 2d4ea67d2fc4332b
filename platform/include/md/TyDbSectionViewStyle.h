#pragma once
// The style of section views (the views cut through the model), whose hatching the cut faces
// of a section view take. Its data are those of every view style.
#include "TyHostExport.h"
#include "md/TyDbDezirOzoViewStyle.h"

class TYHOST_EXPORT TyDbSectionViewStyle : public TyDbDezirOzoViewStyle {
public:
    TYRX_DECLARE_MEMBERS(TyDbSectionViewStyle);
    // An unnamed style.
    TyDbSectionViewStyle();
    ~TyDbSectionViewStyle() override;
};
