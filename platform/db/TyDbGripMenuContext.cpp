/*
 * Gives the class its runtime type members under TyRxObject, and its destructor.
 */
#include "db/TyDbGripMenuContext.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbGripMenuContext, TyRxObject)

TyDbGripMenuContext::~TyDbGripMenuContext() = default;
