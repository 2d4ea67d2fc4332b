#pragma once
// The style of detail views (the enlarged views of a part of another view). Its data are those of every view style.
#include "TyHostExport.h"
#include "md/TyDbDezirOzoViewStyle.h"

#include <cstdint>

class TYHOST_EXPORT TyDbDetailViewStyle : public TyDbDezirOzoViewStyle {
public:
    TYRX_DECLARE_MEMBERS(TyDbDetailViewStyle);

    // How the model's edge around a detail view is shown.
    enum ModelEdge : int32_t {
        kSmooth = 0,
        kSmoothWithBorder = 1,
        kSmoothWithConnectionLine = 2,
        kJagged = 3,
    };

    // An unnamed style.
    TyDbDetailViewStyle();
    ~TyDbDetailViewStyle() override;
};
