/*
 * Defines the run-time class of TyDbPropertyTextPE under TyRxObject, without a constructor.
 */
#include "db/TyDbPropertyTextPE.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbPropertyTextPE, TyRxObject);
