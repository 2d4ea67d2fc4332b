#include "md/TyDbDetailViewStyle.h"

#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbDetailViewStyle, TyDbDezirOzoViewStyle, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"DETAILVIEWSTYLE", u"TyMd");

TyDbDetailViewStyle::TyDbDetailViewStyle() = default;

TyDbDetailViewStyle::~TyDbDetailViewStyle() = default;
