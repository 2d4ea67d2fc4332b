#pragma once
// The one global evaluation callback of the view symbols: it notes the definition entities of
// changed symbols (or hands out private copies of them while a drag is previewed) and brings the
// symbols' definitions up to date when the next action evaluates.
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "db/TyDbObjectId.h"

class TyDbEntity;

class TyDbSymbolAssocEvaluationCallback : public TyDbAssocEvaluationCallback {
public:
    // Notes that the database-resident definition entity changed.
    void registerDefinitionEntity(const TyDbObjectId& definitionEntityId);
    // The private copy that stands in for the definition entity; null when it cannot be made.
    TyDbEntity* getDefinitionEntityCopy(const TyDbObjectId& definitionEntityId);
    // A symbol whose definition is to be brought up to date.
    void appendChangedSymbol(const TyDbObjectId& symbolId);
};

// The single callback, made and added to the host's association manager on first use; null
// while there is none.
TyDbSymbolAssocEvaluationCallback* symbolEvaluationCallback();
