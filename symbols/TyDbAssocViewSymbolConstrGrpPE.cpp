/*
 * Tells whether a view symbol is held by 2D constraints. It goes from the symbol to its sketch,
 * from there to the sketch's definition entity, and looks for a constraint group among the actions
 * that depend on that entity. Anything missing or unopenable on the way gives false.
 */
#include "symbols/TyDbAssocViewSymbolConstrGrpPE.h"

#include "TyDbImpViewSymbol.h"
#include "assoc/TyDbAssoc2dConstraintGroup.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbViewSymbol.h"
#include "symbols/TyRxSketchClasses.h"

TYRX_CONS_DEFINE_MEMBERS(TyDbAssocViewSymbolConstrGrpPE, TyDbAssoc2dConstraintGroupPE)

bool TyDbAssocViewSymbolConstrGrpPE::isConstrained(const TyDbEntity* pEntity) const
{
    const TyDbViewSymbol* pSymbol = TyDbViewSymbol::cast(pEntity);
    if (!pSymbol)
        return false;
    const TyRxSymbolSketch* pSketch = pSymbol->imp()->symbolSketch();
    if (!pSketch)
        return false;
    TyDbObjectPointer<TyDbEntity> pDefinition(pSketch->definitionEntityId(), TyDb::kForRead);
    if (pDefinition.openStatus() != Tyrn::eOk)
        return false;
    TyDbObjectIdArray actionIds;
    if (TyDbAssocAction::getActionsDependentOnObject(pDefinition.object(), true, true, actionIds) != Tyrn::eOk)
        return false;
    for (int i = 0; i < actionIds.length(); ++i) {
        TyDbObjectPointer<TyDbAssocAction> pAction(actionIds[i], TyDb::kForRead);
        // An action that does not open is passed over, and one constraint group is enough.
        if (pAction.openStatus() == Tyrn::eOk && TyDbAssoc2dConstraintGroup::cast(pAction.object()))
            return true;
    }
    return false;
}
