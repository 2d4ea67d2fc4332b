#pragma once
// The 2D constraint-group extension of the view symbols: a section line or detail boundary is
// constrained when a 2D constraint group depends on the definition entity of its sketch.
#include "TyHvExport.h"
#include "assoc/TyDbAssoc2dConstraintGroupPE.h"

class TYHV_EXPORT TyDbAssocViewSymbolConstrGrpPE : public TyDbAssoc2dConstraintGroupPE {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocViewSymbolConstrGrpPE);

    // False for a null entity or one that is not a view symbol, and when the definition entity
    // cannot be opened or its dependents cannot be found.
    bool isConstrained(const TyDbEntity* pEntity) const override;
};
