/*
 * Supplies the neutral behaviour of an evaluation callback, so that a subclass overrides just the
 * slots it cares about. The notifications do nothing, and the queries answer that objects are
 * modified, nothing is cancelled and no drag is running.
 */
#include "assoc/TyDbAssocEvaluationCallback.h"

TyDbAssocEvaluationCallback::TyDbAssocEvaluationCallback() = default;

TyDbAssocEvaluationCallback::~TyDbAssocEvaluationCallback() = default;

TyDbAssocEvaluationMode TyDbAssocEvaluationCallback::evaluationMode() const
{
    return kModifyObjectsAssocEvaluationMode;
}

void TyDbAssocEvaluationCallback::beginActionEvaluation(TyDbAssocAction*) {}

void TyDbAssocEvaluationCallback::endActionEvaluation(TyDbAssocAction*) {}

void TyDbAssocEvaluationCallback::setActionEvaluationErrorStatus(TyDbAssocAction*, Tyrn::ErrorStatus,
                                                                 const TyDbObjectId&, TyDbObject*)
{
}

// The substitute reference is left exactly as the caller passed it, so a caller has to set it
// before the call.
void TyDbAssocEvaluationCallback::beginActionEvaluationUsingObject(TyDbAssocAction*, const TyDbObjectId&, bool, bool,
                                                                   TyDbObject*&)
{
}

void TyDbAssocEvaluationCallback::endActionEvaluationUsingObject(TyDbAssocAction*, const TyDbObjectId&, TyDbObject*)
{
}

bool TyDbAssocEvaluationCallback::cancelActionEvaluation()
{
    return false;
}

TyDbAssocDraggingState TyDbAssocEvaluationCallback::draggingState() const
{
    return kNotDraggingAssocDraggingState;
}

// On false neither the original id nor the transform is written.
bool TyDbAssocEvaluationCallback::getDragCloneInfo(const TyDbObject*, TyDbObjectId&, TyGeMatrix3d&) const
{
    return false;
}
