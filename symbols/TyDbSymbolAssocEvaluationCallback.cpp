#include "TyDbSymbolAssocEvaluationCallback.h"

// Not built yet: the symbol evaluation callback and its definition entries.
void TyDbSymbolAssocEvaluationCallback::registerDefinitionEntity(const TyDbObjectId&) {}

// Not built yet: the symbol evaluation callback and its private copies.
TyDbEntity* TyDbSymbolAssocEvaluationCallback::getDefinitionEntityCopy(const TyDbObjectId&)
{
    return nullptr;
}

// Not built yet: the symbol evaluation callback and its changed symbols.
void TyDbSymbolAssocEvaluationCallback::appendChangedSymbol(const TyDbObjectId&) {}

// Not built yet: the symbol evaluation callback; without it a symbol's change reaches no
// definition.
TyDbSymbolAssocEvaluationCallback* symbolEvaluationCallback()
{
    return nullptr;
}
