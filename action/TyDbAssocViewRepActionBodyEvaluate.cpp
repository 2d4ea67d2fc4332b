// The evaluation of a view's action: what runs, in which order, for each dragging state, and
// when an evaluation ends before it updates anything.
#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionEvaluationForTests.h"

#include "assoc/TyDbAssocAction.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbCommandLine.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntityNames.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "module/TyHvResourceLibrary.h"
#include "pal/TyPal.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxService.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepLayersUnlocker.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyDbViewRepUtilViewports.h"

#include <memory>
#include <optional>

namespace {

// Runs one evaluation of a view's action and decides what each dragging state may change.
// evaluateOverride first sorts out the cases that end early, then unlocks the layers and hands
// over to updateViewFromDependencies, which follows the parent's border before it brings symbols,
// hatches, dependencies and label along. The field-evaluation answer, the unlock nesting count and
// the border offset live outside the single body, so evaluations of different views share them.
constexpr int32_t kProductWithoutFieldEvaluation = 4;
constexpr const char16_t* kFieldEvalService = u"TyrnFieldEval";
constexpr const char16_t* kFieldEvalModule = u"TyFdEval.emod";
constexpr const char16_t* kMaximizedViewportVariable = u"VPMAXIMIZEDSTATE";

// Asked of the host once per process: a product without field evaluation never loads it.
std::optional<bool> msFieldEvaluationForbidden;

// The last sample of a drag is not counted: it takes the same branches here as an evaluation
// outside a drag, and so gets the full update.
bool isDragging(TyDbAssocDraggingState state)
{
    return state == kFirstSampleAssocDraggingState || state == kIntermediateSampleAssocDraggingState;
}

// Labels are fields: the field-evaluation module is to be there before the label is updated.
void loadFieldEvaluation()
{
    if (!msFieldEvaluationForbidden)
        msFieldEvaluationForbidden = tydbHostApplicationServices()->productCode() == kProductWithoutFieldEvaluation;
    if (*msFieldEvaluationForbidden || tyrxServiceIsRegistered(kFieldEvalService))
        return;
    tyrxLoadModule(kFieldEvalModule, false, false);
}

// Without a variable reader, or when the variable cannot be read, the answer is false and the
// evaluation goes on.
bool isViewportMaximized()
{
    const TyDbSystemVariableReader* pReader = tydbHostApplicationServices()->systemVariableReader();
    if (!pReader)
        return false;
    resbuf value = {};
    return pReader->getVar(kMaximizedViewportVariable, &value) == kTyRtNorm && value.resval.rint == 1;
}

void printAlignmentBrokenByRotation()
{
    const TyString message = tyhvLoadResourceString(TyDbAssocViewRepActionBody::kAlignmentBrokenByRotationMessage);
    tyutPrintf(u"%ls", message.constPtr());
}

}

uint32_t TyDbAssocViewRepActionBody::msLayerUnlockNesting = 0;

void tyhvResetActionEvaluationForTests()
{
    msFieldEvaluationForbidden.reset();
    TyDbViewBorder::sViewBoderOffset = 0.0;
}

void TyDbAssocViewRepActionBody::finishUpToDate()
{
    clearDirtyFlags();
    setStatus(kIsUpToDateAssocStatus, true);
}

// Holds for a view outside the current document's database, for a maximized viewport, and for a
// suspended application. The suspension counts only outside a drag, so drag samples are still
// evaluated then.
bool TyDbAssocViewRepActionBody::isEvaluationToFinishAtOnce(TyDbAssocDraggingState state) const
{
    if (database() != tydbHostApplicationServices()->currentDocumentDatabase())
        return true;
    if (isViewportMaximized())
        return true;
    return state == kNotDraggingAssocDraggingState && tyIsApplicationStateSuspended();
}

void TyDbAssocViewRepActionBody::evaluateOverride()
{
    loadFieldEvaluation();
    assertWriteEnabled();
    const TyDbAssocDraggingState state = TyDbAssocAction::currentEvaluationCallback()->draggingState();
    // The action is marked up to date although nothing was updated, and its dirty flags are
    // dropped with it.
    if (isEvaluationToFinishAtOnce(state)) {
        finishUpToDate();
        return;
    }
    // The action is being erased: its status says so, and nothing else is to change.
    if (processErasedOrBrokenDependencies())
        return;
    // Nested evaluations share the outermost one's unlocking of the view-edge layers.
    std::unique_ptr<TyDbViewRepLayersUnlocker> pUnlocker;
    // Only the evaluation that finds the count at zero creates the unlocker. It lives until this
    // method returns, so evaluations started from within the update run while it exists and create
    // none.
    if (msLayerUnlockNesting == 0)
        pUnlocker = std::make_unique<TyDbViewRepLayersUnlocker>(database());
    ++msLayerUnlockNesting;
    updateViewFromDependencies(state);
    finishUpToDate();
    --msLayerUnlockNesting;
}

void TyDbAssocViewRepActionBody::updateViewFromDependencies(TyDbAssocDraggingState state)
{
    bool broken = false;
    // This comes before the border follows its parent, because following asks whether the view is
    // still aligned.
    breakAlignmentIfViewIsRotated(broken);
    if (!isDragging(state))
        updateViewScaleImmediately();
    updateCurrentViewBorderFromParentViewBorder(state);
    updateViewSymbols(state);
    if (isDragging(state)) {
        processTransientEntsForDragging(state);
        processTransientDetailSymbol();
    } else {
        updateImageViewportFromModelViewport();
        TyDbViewRepUtil::setViewportOn(currentViewport(), true);
        notifyViewRepChanges();
        symbolsChangedImmediately();
        updateParentDetailSymbol();
        if (broken)
            printAlignmentBrokenByRotation();
    }
    const bool borderDragged = isCurrentBorderInDragging();
    TyDbObjectIdArray hatchIds;
    viewRepHatches(hatchIds);
    transformAssocEntities(state, hatchIds);
    evaluateDependencies();
    // During the samples of a drag the label and hatches are left alone, unless it is this view's
    // own border that is being dragged.
    if (!isDragging(state) || borderDragged) {
        updateViewLabel(state, borderDragged);
        updateHatches();
    }
}

// The end or abort of a drag removes the transient entities. Any other status refreshes the shared
// border offset from the view's layout; a view that does not open leaves the previous offset in
// place.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::dragStatusOverride(TyDb::DragStat status)
{
    if (status == TyDb::kDragEnd || status == TyDb::kDragAbort) {
        cleanupTransientEnts();
        return Tyrn::eOk;
    }
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    if (pView.openStatus() == Tyrn::eOk)
        TyDbViewBorder::sViewBoderOffset = TyDbViewRepUtil::getViewBorderOffset(TyDbImpViewRep::of(pView)->layoutId());
    return Tyrn::eOk;
}
