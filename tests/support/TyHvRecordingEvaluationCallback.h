#pragma once
// An evaluation callback for tests: it writes a line for everything it is told, naming actions and
// objects by the names the test gave them (an unnamed one by its handle), and answers the
// queries and hands out the substitutes the test set.
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "db/TyDbObjectId.h"

#include <string>
#include <utility>
#include <vector>

class TyHvRecordingEvaluationCallback : public TyDbAssocEvaluationCallback {
public:
    // `tag` starts every line, to tell several callbacks apart in one trace.
    explicit TyHvRecordingEvaluationCallback(std::vector<std::string>& trace, std::string tag = std::string());

    void name(TyDbObjectId id, const std::string& name);
    std::string nameOf(TyDbObjectId id) const;

    // The answers of the queries; the slot's default until set.
    void answerDraggingState(TyDbAssocDraggingState state) { mDraggingState = state; }
    void answerEvaluationMode(TyDbAssocEvaluationMode mode) { mMode = mode; }
    // Asks to stop the evaluation once the action of that name has been evaluated.
    void cancelAfter(const std::string& actionName) { mCancelAfter = actionName; }
    // Hands out the object (which stays the test's) in place of the id.
    void substitute(TyDbObjectId id, TyDbObject* pSubstitute);

    // Lines "<tag>begin A", "<tag>end A", "<tag>error A <status>", "<tag>use A X" (with " write"
    // when it is to be modified), "<tag>done A X".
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
    TyDbAssocDraggingState draggingState() const override { return mDraggingState; }
    TyDbAssocEvaluationMode evaluationMode() const override { return mMode; }

private:
    std::string actionName(const TyDbAssocAction* pAction) const;

    std::vector<std::string>& mTrace;
    std::string mTag;
    std::vector<std::pair<TyDbObjectId, std::string>> mNames;
    std::vector<std::pair<TyDbObjectId, TyDbObject*>> mSubstitutes;
    TyDbAssocDraggingState mDraggingState = kNotDraggingAssocDraggingState;
    TyDbAssocEvaluationMode mMode = kModifyObjectsAssocEvaluationMode;
    std::string mCancelAfter;
    bool mCancelled = false;
};
