/*
 * Answers that no entity is constrained, without looking at the one passed in.
 */
#include "assoc/TyDbAssoc2dConstraintGroupPE.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbAssoc2dConstraintGroupPE, TyRxObject)

TyDbAssoc2dConstraintGroupPE::~TyDbAssoc2dConstraintGroupPE() = default;

bool TyDbAssoc2dConstraintGroupPE::isConstrained(const TyDbEntity*) const
{
    return false;
}
