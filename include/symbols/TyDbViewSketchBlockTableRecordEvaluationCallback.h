#pragma once
// The evaluation callback handed to the evaluation of one view sketch block's network: it notes,
// for each symbol sketch whose entities an evaluating action modifies, the last error reported
// about them, so that the caller learns afterwards which sketches were touched and which failed.
#include "TyHvExport.h"
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "db/TyDbObjectId.h"
#include "pal/TyArray.h"

class TyRxSketchManager;
class TyRxSymbolSketch;

class TYHV_EXPORT TyDbViewSketchBlockTableRecordEvaluationCallback : public TyDbAssocEvaluationCallback {
public:
    struct SymbolSketchEvaluationResult {
        TyRxSymbolSketch* pSketch = nullptr;   // not owned
        Tyrn::ErrorStatus errorStatus = Tyrn::eOk;
    };

    // Takes the symbol sketches of the manager; with a null manager no result is ever noted.
    TyDbViewSketchBlockTableRecordEvaluationCallback(TyRxSketchManager* pManager,
                                                      const TyDbObjectId& sketchBlockTableRecordId,
                                                      TyDbAssocEvaluationMode evaluationMode);
    ~TyDbViewSketchBlockTableRecordEvaluationCallback() override;
    TyDbViewSketchBlockTableRecordEvaluationCallback(const TyDbViewSketchBlockTableRecordEvaluationCallback&) = delete;
    TyDbViewSketchBlockTableRecordEvaluationCallback& operator=(
        const TyDbViewSketchBlockTableRecordEvaluationCallback&) = delete;

    // The sketch block whose network is evaluated.
    TyDbObjectId viewSketchBlockTableRecordId() const { return mSketchBlockTableRecordId; }
    const TyArray<TyRxSymbolSketch*>& symbolSketches() const { return mSymbolSketches; }
    // At most one result per sketch, in the order the sketches were first modified.
    const TyArray<SymbolSketchEvaluationResult*>& getSymbolSketchEvaluationResults() const { return mResults; }

    TyDbAssocEvaluationMode evaluationMode() const override { return mEvaluationMode; }
    // An error about an object while a sketch's entity is being modified becomes that sketch's.
    void setActionEvaluationErrorStatus(TyDbAssocAction* pAction, Tyrn::ErrorStatus errorStatus,
                                        const TyDbObjectId& objectId, TyDbObject* pErrorInfo) override;
    // An object about to be modified makes the result of the sketch that owns it the current one.
    void beginActionEvaluationUsingObject(TyDbAssocAction* pAction, const TyDbObjectId& objectId,
                                          bool objectIsGoingToBeUsed, bool objectIsGoingToBeModified,
                                          TyDbObject*& pSubstituteObject) override;
    void endActionEvaluationUsingObject(TyDbAssocAction* pAction, const TyDbObjectId& objectId,
                                        TyDbObject* pObject) override;

private:
    // The first listed sketch whose entities include the object.
    TyRxSymbolSketch* findSymbolSketch(const TyDbObjectId& objectId) const;
    // The sketch's result, made with status 0 on first use.
    SymbolSketchEvaluationResult* addSketchEvaluationResult(TyRxSymbolSketch* pSketch);

    TyDbObjectId mSketchBlockTableRecordId;
    TyArray<TyRxSymbolSketch*> mSymbolSketches;
    SymbolSketchEvaluationResult* mpCurrentResult = nullptr;
    TyArray<SymbolSketchEvaluationResult*> mResults;   // owned
    TyDbAssocEvaluationMode mEvaluationMode;
};
