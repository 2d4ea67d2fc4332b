#pragma once
// The one global evaluation callback of the view symbols: it notes the definition entities of
// changed symbols (or hands out private copies of them while a drag is previewed), marks them
// and their sketch networks changed at the last sample of a drag, brings the symbols'
// definitions up to date when the next action evaluates, and, while paper space itself is
// edited, answers for the constraint groups of the sketches on the current layout the mode the
// current space's evaluation uses.
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "db/TyDbObjectId.h"

#include <map>
#include <memory>
#include <vector>

class TyDbEntity;

class TyDbSymbolAssocEvaluationCallback : public TyDbAssocEvaluationCallback {
public:
    TyDbSymbolAssocEvaluationCallback();
    ~TyDbSymbolAssocEvaluationCallback() override;

    // Notes that the database-resident definition entity changed.
    void registerDefinitionEntity(const TyDbObjectId& definitionEntityId);
    // The private copy that stands in for the definition entity, made on first request; null
    // when the entity cannot be opened or copied.
    TyDbEntity* getDefinitionEntityCopy(const TyDbObjectId& definitionEntityId);
    // A symbol whose definition is to be brought up to date.
    void appendChangedSymbol(const TyDbObjectId& symbolId);

    TyDbAssocEvaluationMode evaluationMode() const override;
    void beginActionEvaluation(TyDbAssocAction* pAction) override;
    void endActionEvaluation(TyDbAssocAction* pAction) override;
    void setActionEvaluationErrorStatus(TyDbAssocAction* pAction, Tyrn::ErrorStatus errorStatus,
                                        const TyDbObjectId& objectId, TyDbObject* pErrorInfo) override;
    void beginActionEvaluationUsingObject(TyDbAssocAction* pAction, const TyDbObjectId& objectId,
                                          bool objectIsGoingToBeUsed, bool objectIsGoingToBeModified,
                                          TyDbObject*& pSubstituteObject) override;
    void endActionEvaluationUsingObject(TyDbAssocAction* pAction, const TyDbObjectId& objectId,
                                        TyDbObject* pObject) override;

private:
    void beginDrawingEvaluation();
    void noteSketchEvaluation(TyDbAssocAction* pAction);
    void updateChangedSymbols();

    // Per changed definition entity, its private copy, or null when only the change was noted.
    std::map<TyDbObjectId, std::unique_ptr<TyDbEntity>> mDefinitions;
    TyDbAssocEvaluationMode mEvaluationMode = kModifyObjectsAssocEvaluationMode;
    bool mCurrentSpaceEvaluating = false;
    bool mSketchGroupEvaluating = false;
    std::vector<TyDbObjectId> mChangedSymbols;
};

// The single callback, made and added to the host's association manager on first use.
TyDbSymbolAssocEvaluationCallback* symbolEvaluationCallback();
