#pragma once
// What an evaluation of association actions tells and asks: the callback given to an
// evaluation, and the global callbacks the host adds by ordering number. Every slot does
// nothing, or answers its default, unless overridden.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"

class TyDbAssocAction;
class TyDbObject;

// Which sample of a drag an evaluation is for.
enum TyDbAssocDraggingState {
    kNotDraggingAssocDraggingState = 0,
    kFirstSampleAssocDraggingState = 1,
    kIntermediateSampleAssocDraggingState = 2,
    kLastSampleAssocDraggingState = 3,
};

// Why an action is evaluated: 0 to bring the objects it writes in line with what it reads, 1
// because the user edits an object the action writes (a drag of it), so that the action adapts
// itself instead.
enum TyDbAssocEvaluationMode {
    kModifyObjectsAssocEvaluationMode = 0,
    kModifyActionAssocEvaluationMode = 1,
};

namespace TyDb {

// What a drag tells the bodies of the actions it concerns.
enum DragStat : int {
    kDragStart = 0,
    kDragEnd = 1,
    kDragAbort = 2,
};

}

class TYHOST_EXPORT TyDbAssocEvaluationCallback {
public:
    TyDbAssocEvaluationCallback();
    virtual ~TyDbAssocEvaluationCallback();

    virtual TyDbAssocEvaluationMode evaluationMode() const;
    // The action (open for write) is about to be evaluated, or has been.
    virtual void beginActionEvaluation(TyDbAssocAction* pAction);
    virtual void endActionEvaluation(TyDbAssocAction* pAction);
    // The action reports an error of its evaluation, about an object when it names one.
    virtual void setActionEvaluationErrorStatus(TyDbAssocAction* pAction, Tyrn::ErrorStatus errorStatus,
                                                const TyDbObjectId& objectId = TyDbObjectId::kNull,
                                                TyDbObject* pErrorInfo = nullptr);
    // The action being evaluated opens the object (to read it, to change it); a callback may hand
    // out an object to use in its place, which stays the callback's.
    virtual void beginActionEvaluationUsingObject(TyDbAssocAction* pAction, const TyDbObjectId& objectId,
                                                  bool objectIsGoingToBeUsed, bool objectIsGoingToBeModified,
                                                  TyDbObject*& pSubstituteObject);
    // The action let go of the object it opened (or of the substitute it was handed).
    virtual void endActionEvaluationUsingObject(TyDbAssocAction* pAction, const TyDbObjectId& objectId,
                                                TyDbObject* pObject);
    // True stops the evaluation before the next action.
    virtual bool cancelActionEvaluation();
    virtual TyDbAssocDraggingState draggingState() const;
    // The clone map of a drag: for a copy that stands in for an object, the object it was copied
    // from and the transform the drag has applied to it so far. False for anything else.
    virtual bool getDragCloneInfo(const TyDbObject* pCopy, TyDbObjectId& originalId, TyGeMatrix3d& transform) const;
};
