#include "md/TyDbDezirOzoViewStyle.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbDezirOzoViewStyle, TyDbObject);

TyDbDezirOzoViewStyle::TyDbDezirOzoViewStyle() = default;

TyDbDezirOzoViewStyle::~TyDbDezirOzoViewStyle() = default;
