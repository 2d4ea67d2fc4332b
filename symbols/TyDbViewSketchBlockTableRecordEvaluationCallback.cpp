/*
 * Records, for each symbol sketch touched, how the evaluation of actions that modify its entities
 * went. The constructor takes the sketches from the manager once. A begin call for an object about
 * to be modified finds the sketch holding it and makes that sketch's result current; errors
 * reported before the end call go into that result, and the end call clears it. These calls share
 * mpCurrentResult, which points at a result owned by mResults.
 */
#include "symbols/TyDbViewSketchBlockTableRecordEvaluationCallback.h"

#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"

TyDbViewSketchBlockTableRecordEvaluationCallback::TyDbViewSketchBlockTableRecordEvaluationCallback(
    TyRxSketchManager* pManager, const TyDbObjectId& sketchBlockTableRecordId, TyDbAssocEvaluationMode evaluationMode)
    : mSketchBlockTableRecordId(sketchBlockTableRecordId),
      mSymbolSketches(0, 8),
      mResults(0, 8),
      mEvaluationMode(evaluationMode)
{
    // Without a manager the sketch list stays empty, so no object finds a sketch and no result is
    // made.
    if (pManager)
        mSymbolSketches = pManager->getSketchObjects<TyRxSymbolSketch>();
}

TyDbViewSketchBlockTableRecordEvaluationCallback::~TyDbViewSketchBlockTableRecordEvaluationCallback()
{
    for (int i = 0; i < mResults.length(); ++i)
        delete mResults[i];
}

void TyDbViewSketchBlockTableRecordEvaluationCallback::setActionEvaluationErrorStatus(TyDbAssocAction*,
                                                                                      Tyrn::ErrorStatus errorStatus,
                                                                                      const TyDbObjectId& objectId,
                                                                                      TyDbObject*)
{
    // Skipping eOk keeps a later success from wiping out an error already stored.
    if (objectId.isNull() || !mpCurrentResult || !mpCurrentResult->pSketch || errorStatus == Tyrn::eOk)
        return;
    mpCurrentResult->errorStatus = errorStatus;
}

void TyDbViewSketchBlockTableRecordEvaluationCallback::beginActionEvaluationUsingObject(
    TyDbAssocAction*, const TyDbObjectId& objectId, bool, bool objectIsGoingToBeModified, TyDbObject*&)
{
    if (!objectIsGoingToBeModified)
        return;
    TyRxSymbolSketch* pSketch = findSymbolSketch(objectId);
    // An object outside the sketches sets null, so its errors are not charged to a sketch.
    mpCurrentResult = pSketch ? addSketchEvaluationResult(pSketch) : nullptr;
}

void TyDbViewSketchBlockTableRecordEvaluationCallback::endActionEvaluationUsingObject(TyDbAssocAction*,
                                                                                      const TyDbObjectId&,
                                                                                      TyDbObject*)
{
    mpCurrentResult = nullptr;
}

TyRxSymbolSketch* TyDbViewSketchBlockTableRecordEvaluationCallback::findSymbolSketch(
    const TyDbObjectId& objectId) const
{
    for (int i = 0; i < mSymbolSketches.length(); ++i) {
        TyRxSymbolSketch* pSketch = mSymbolSketches[i];
        if (pSketch && pSketch->hasEntity(objectId))
            return pSketch;
    }
    return nullptr;
}

TyDbViewSketchBlockTableRecordEvaluationCallback::SymbolSketchEvaluationResult*
TyDbViewSketchBlockTableRecordEvaluationCallback::addSketchEvaluationResult(TyRxSymbolSketch* pSketch)
{
    // A second entity of the same sketch reuses the result, and with it any error stored earlier.
    for (int i = 0; i < mResults.length(); ++i) {
        if (mResults[i]->pSketch == pSketch)
            return mResults[i];
    }
    auto* pResult = new SymbolSketchEvaluationResult{pSketch, Tyrn::eOk};
    mResults.append(pResult);
    return pResult;
}
