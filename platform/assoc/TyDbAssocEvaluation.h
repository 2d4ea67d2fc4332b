#pragma once
// The running evaluations: the combined callback of each, the actions whose bodies evaluate, and
// the one door through which networks and drags evaluate an action.
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "db/TyDbObjectId.h"

#include <vector>

class TyDbAssocAction;

// The callback given to an evaluation together with the global ones: notifications go to the
// given one, then to the global ones by ascending ordering; a query or a substitute comes from
// the first that answers anything but the slot's default.
class TyAssocCombinedCallback final : public TyDbAssocEvaluationCallback {
public:
    explicit TyAssocCombinedCallback(TyDbAssocEvaluationCallback* pGiven);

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
    bool cancelActionEvaluation() override;
    TyDbAssocDraggingState draggingState() const override;
    bool getDragCloneInfo(const TyDbObject* pCopy, TyDbObjectId& originalId, TyGeMatrix3d& transform) const override;

private:
    // The given callback first, then a snapshot of the global ones, so that a callback may be
    // removed while it is told something.
    std::vector<TyDbAssocEvaluationCallback*> callbacks() const;

    TyDbAssocEvaluationCallback* mpGiven;
};

// While it lives, the current evaluation callback combines the given callback with the global
// ones; scopes nest.
class TyAssocEvaluationScope {
public:
    explicit TyAssocEvaluationScope(TyDbAssocEvaluationCallback* pGiven);
    ~TyAssocEvaluationScope();
    TyAssocEvaluationScope(const TyAssocEvaluationScope&) = delete;
    TyAssocEvaluationScope& operator=(const TyAssocEvaluationScope&) = delete;

    TyDbAssocEvaluationCallback& callback() { return mCombined; }

private:
    TyAssocCombinedCallback mCombined;
};

// While it lives, the action (open for write) is the one whose body evaluates.
class TyAssocActionBeingEvaluated {
public:
    explicit TyAssocActionBeingEvaluated(TyDbAssocAction* pAction);
    ~TyAssocActionBeingEvaluated();
    TyAssocActionBeingEvaluated(const TyAssocActionBeingEvaluated&) = delete;
    TyAssocActionBeingEvaluated& operator=(const TyAssocActionBeingEvaluated&) = delete;
};

// The action whose body evaluates now, innermost first; null between evaluations.
TyDbAssocAction* tyassocActionBeingEvaluated();

struct TyAssocEvaluator {
    // Opens the action for write and evaluates it under the callback of the running evaluation.
    // Until it is closed again the dependencies on it hear nothing of its changes: its readers
    // were marked before the pass, and a reader in a cycle evaluated before it would otherwise
    // be left changed.
    static Tyrn::ErrorStatus evaluate(TyDbObjectId actionId, TyDbAssocEvaluationCallback& callback);
};

// Whether the action is one a network or a drag evaluates now (until it is closed again).
bool tyassocIsActionInEvaluation(TyDbObjectId actionId);

// Puts the global callbacks and running evaluations back to none (tests).
void tyassocResetEvaluationForTests();
