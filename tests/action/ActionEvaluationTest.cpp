// The evaluation of the view actions of a graph of views: when it ends at once, what each dragging
// state runs, what a changed dependency records, and how nested evaluations share one unlocking
// of the view-edge layers.
#include "ActionGraphTest.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocManager.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "pal/TyPal.h"
#include "TyHvCaseFolder.h"
#include "TyHvEditingModuleStandIn.h"
#include "db/TyDbCommandLine.h"
#include "db/TyDbHatch.h"
#include "module/TyHvResourceLibrary.h"
#include "db/TyDbLine.h"
#include "db/TyDbMText.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxService.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewutil/TyDbViewRepLayersUnlockerForTests.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// An evaluation that has nothing to update clears the dirty bits, marks the action up to date
// and changes nothing else: not the viewport, not the recorded placement, no notification.
TEST_F(ActionEvaluation, AnEvaluationWithNothingToUpdateOnlyClearsTheDirtyBitsAndMarksTheActionUpToDate)
{
    struct Case {
        const char* what;
        void (*arrange)(TyDbDatabase& other);
        TyDbAssocDraggingState state;
    };
    const Case cases[] = {
        {"another document is current",
         [](TyDbDatabase& other) { tydbHostApplicationServices()->setCurrentDocumentDatabase(&other); },
         kNotDraggingAssocDraggingState},
        {"a viewport is maximized",
         [](TyDbDatabase&) {
             tydbHostApplicationServices()->standInSystemVariables().setInteger(u"VPMAXIMIZEDSTATE", 1);
         },
         kNotDraggingAssocDraggingState},
        {"the application is suspended", [](TyDbDatabase&) { tySetApplicationStateSuspended(true); },
         kNotDraggingAssocDraggingState},
    };
    TyDbDatabase other;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(transformBorder(mGraph[kTop].borderId, TyGeMatrix3d::translation(TyGeVector3d(0, 7, 0))), Tyrn::eOk);
        switchViewportOff(kTop);
        setDirtyFlags(kTop, Body::kViewStyleDirty | Body::kViewLabelTextDirty);
        c.arrange(other);
        newEvents();
        TyHvRecordingEvaluationCallback callback(mTrace);
        callback.answerDraggingState(c.state);
        evaluate(kTop, callback);
        EXPECT_EQ(dirtyFlagsOf(kTop), 0u);
        EXPECT_EQ(statusOf(kTop), kIsUpToDateAssocStatus);
        EXPECT_FALSE(isViewportOn(kTop));
        EXPECT_TRUE(newEvents().empty());
        tydbHostApplicationServices()->setCurrentDocumentDatabase(mpDatabase.get());
        tydbHostApplicationServices()->standInSystemVariables().setInteger(u"VPMAXIMIZEDSTATE", 0);
        tySetApplicationStateSuspended(false);
    }
}

// The suspended application holds back only an evaluation outside a drag.
TEST_F(ActionEvaluation, ASuspendedApplicationStillShowsTheDragPreview)
{
    tySetApplicationStateSuspended(true);
    TyHvRecordingEvaluationCallback callback(mTrace);
    callback.answerDraggingState(kFirstSampleAssocDraggingState);
    evaluate(kTop, callback);
    TyDbObjectPointer<Body> pBody(mGraph[kTop].bodyId, TyDb::kForRead);
    EXPECT_TRUE(Peer::hasPreview(*pBody));
}

// Drag samples update no scale, switch no viewport on and notify nothing; the first sample makes
// the preview of an aligned view, with its line. Outside a drag and at the last sample the view
// is brought in line and the user-interface side hears of the move.
TEST_F(ActionEvaluation, EachDraggingStateRunsItsOwnSteps)
{
    struct Case {
        TyDbAssocDraggingState state;
        bool updates;
        bool preview;
    };
    const Case cases[] = {
        {kNotDraggingAssocDraggingState, true, false},
        {kFirstSampleAssocDraggingState, false, true},
        {kIntermediateSampleAssocDraggingState, false, false},
        {kLastSampleAssocDraggingState, true, false},
    };
    mEvents.answers.updateViewScale = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        ASSERT_EQ(transformBorder(mGraph[kTop].borderId, TyGeMatrix3d::translation(TyGeVector3d(0, 7, 0))), Tyrn::eOk);
        switchViewportOff(kTop);
        setDirtyFlags(kTop, Body::kViewBorderDirty);
        newEvents();
        TyHvRecordingEvaluationCallback callback(mTrace);
        callback.answerDraggingState(c.state);
        evaluate(kTop, callback);
        const std::vector<std::string> expected = c.updates
            ? std::vector<std::string>{"updateViewScale", "onViewRepMoved"}
            : std::vector<std::string>{};
        EXPECT_EQ(newEvents(), expected);
        EXPECT_EQ(isViewportOn(kTop), c.updates);
        EXPECT_EQ(dirtyFlagsOf(kTop), 0u);
        EXPECT_EQ(statusOf(kTop), kIsUpToDateAssocStatus);
        TyDbObjectPointer<Body> pBody(mGraph[kTop].bodyId, TyDb::kForWrite);
        EXPECT_EQ(Peer::hasPreview(*pBody), c.preview);
        EXPECT_EQ(Peer::hasAlignmentLine(*pBody), c.preview);
        pBody->dragStatusOverride(TyDb::kDragAbort);
        EXPECT_FALSE(Peer::hasPreview(*pBody)) << "an aborted drag leaves no preview";
    }
}

// The view's recorded place follows the border once the user-interface side heard of it; a move
// below the tolerance is no move.
TEST_F(ActionEvaluation, AMoveIsReportedOnceAndOnlyWhenItIsOne)
{
    struct Case {
        double dx;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {5.0, {"onViewRepMoved"}},
        {0.0, {}},
        {5e-7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        ASSERT_EQ(transformBorder(mGraph[kBase].borderId, TyGeMatrix3d::translation(TyGeVector3d(c.dx, 0, 0))), Tyrn::eOk);
        newEvents();
        TyHvRecordingEvaluationCallback callback(mTrace);
        evaluate(kBase, callback);
        std::vector<std::string> notifications;
        for (const std::string& name : newEvents()) {
            if (name != "updateViewScale")
                notifications.push_back(name);
        }
        EXPECT_EQ(notifications, c.events);
    }
}

// The outermost evaluation unlocks the locked layers; one nested in it finds them unlocked and
// leaves them so; they are locked again when the outermost ends.
TEST_F(ActionEvaluation, NestedEvaluationsUnlockTheLayersOnceAndLockThemOnceAfterTheOuterOne)
{
    TyDbObjectId layerId;
    {
        TyDbObjectPointer<TyDbLayerTable> pTable(mpDatabase->layerTableId(), TyDb::kForRead);
        ASSERT_EQ(pTable->getAt(u"0", layerId), Tyrn::eOk);
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForWrite);
        pLayer->setIsLocked(true);
    }
    const auto isLocked = [layerId]() {
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForRead);
        return pLayer->isLocked();
    };
    // Evaluates the other view's action the first time the outer one uses an object, noting how
    // the layers stand then.
    struct NestingCallback : TyDbAssocEvaluationCallback {
        std::function<void()> evaluateInner;
        std::function<bool()> locked;
        std::vector<std::string> seen;
        bool nested = false;
        void beginActionEvaluationUsingObject(TyDbAssocAction*, const TyDbObjectId&, bool, bool,
                                              TyDbObject*&) override
        {
            seen.push_back(std::string(locked() ? "locked " : "unlocked ")
                           + std::to_string(tyhvLiveLayersUnlockersForTests()));
            if (nested)
                return;
            nested = true;
            evaluateInner();
            seen.push_back(std::string("after inner ") + (locked() ? "locked " : "unlocked ")
                           + std::to_string(tyhvLiveLayersUnlockersForTests()));
        }
    } callback;
    callback.evaluateInner = [this]() {
        TyHvRecordingEvaluationCallback inner(mTrace);
        evaluate(kLeft, inner);
    };
    callback.locked = isLocked;
    evaluate(kTop, callback);
    ASSERT_GE(callback.seen.size(), 2u);
    EXPECT_EQ(callback.seen[0], "unlocked 1");
    EXPECT_EQ(callback.seen[1], "after inner unlocked 1");
    EXPECT_TRUE(isLocked());
    EXPECT_EQ(tyhvLiveLayersUnlockersForTests(), 0u);
    EXPECT_EQ(statusOf(kLeft), kIsUpToDateAssocStatus);
}

// What a changed dependency records, by the class of the object it depends on, the command the
// user runs and the dependency's status: only an object changed directly counts, a label rewritten
// by the system's own commands does not, and every dependency is up to date afterwards.
TEST_F(ActionEvaluation, AChangedDependencyRecordsWhatChangedByTheKindOfItsObject)
{
    TyHvCaseFolder folder;
    folder.copySibling("TyDezirOzoOE.emod");
    TyModuleSearchPath::addFolder(folder.path().string());
    ASSERT_NE(tyrxRegisterService(u"TyDezirOzoOE"), nullptr);
    ASSERT_TRUE(tyrxLoadModule(TyHvEditingModuleStandIn::kFileName, false));
    const TyHvPlateSheet::Sheet& sheet = mGraph.sheet();
    const TyDbObjectId hatchId = addToSheet(new TyDbHatch);
    const TyDbObjectId textId = addToSheet(new TyDbMText);
    const TyDbObjectId lineId = addToSheet(new TyDbLine);
    struct Case {
        const char* what;
        TyDbObjectId objectId;
        const char16_t* command;
        TyDbAssocStatus status;
        uint32_t dirty;
    };
    const Case cases[] = {
        {"hatch", hatchId, u"", kChangedDirectlyAssocStatus, 0},
        {"label text edited", textId, u"MOVE", kChangedDirectlyAssocStatus, Body::kViewLabelTextDirty},
        {"label text under regen", textId, u"REGEN", kChangedDirectlyAssocStatus, 0},
        {"label text closing sketch", textId, u"viewsketchclose", kChangedDirectlyAssocStatus, 0},
        {"label text in a symbol sketch", textId, u"ViewSymbolSketch", kChangedDirectlyAssocStatus, 0},
        {"section style", sheet.sectionStyleId, u"", kChangedDirectlyAssocStatus, Body::kViewStyleDirty},
        {"detail style", sheet.detailStyleId, u"", kChangedDirectlyAssocStatus, Body::kViewStyleDirty},
        {"border", mGraph[kBase].borderId, u"", kChangedDirectlyAssocStatus, Body::kViewBorderDirty},
        {"other", lineId, u"", kChangedDirectlyAssocStatus, 0},
        {"label text edited, changed through another", textId, u"MOVE", kChangedTransitivelyAssocStatus, 0},
        {"section style, changed through another", sheet.sectionStyleId, u"", kChangedTransitivelyAssocStatus, 0},
        {"border, changed through another", mGraph[kBase].borderId, u"", kChangedTransitivelyAssocStatus, 0},
    };
    TyHvRecordingEvaluationCallback callback(mTrace);
    evaluate(kTop, callback);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(TyHvEditingModuleStandIn::setCurrentDocumentCommand(c.command));
        const TyDbObjectId dependencyId = addReadParam(kTop, u"TestParam", c.objectId);
        setDependencyStatus(dependencyId, c.status);
        {
            TyDbObjectPointer<TyDbAssocAction> pAction(mGraph[kTop].actionId, TyDb::kForWrite);
            ASSERT_EQ(pAction->evaluateDependencies(), Tyrn::eOk);
        }
        EXPECT_EQ(dirtyFlagsOf(kTop), c.dirty);
        EXPECT_EQ(dependencyStatus(dependencyId), kIsUpToDateAssocStatus);
        TyDbObjectPointer<Body> pBody(mGraph[kTop].bodyId, TyDb::kForWrite);
        pBody->clearDirtyFlags();
    }
    EXPECT_TRUE(tyrxUnloadModule(TyHvEditingModuleStandIn::kFileName));
    delete tyrxServiceDictionary()->remove(u"TyDezirOzoOE");
}

// Once the border parameter reports its border erased, no change is recorded any more.
TEST_F(ActionEvaluation, AChangedDependencyOfAViewWhoseBorderIsErasedIsOnlyMarkedUpToDate)
{
    TyHvRecordingEvaluationCallback callback(mTrace);
    evaluate(kTop, callback);
    const TyDbObjectId dependencyId = addReadParam(kTop, u"TestParam", mGraph.sheet().sectionStyleId);
    setDependencyStatus(dependencyId, kChangedDirectlyAssocStatus);
    {
        TyDbObjectPointer<Body> pBody(mGraph[kTop].bodyId, TyDb::kForRead);
        TyDbObjectPointer<TyDbAssocActionParam> pParam(pBody->paramAtName(Body::kCurrentViewBorderParamName),
                                                       TyDb::kForWrite);
        ASSERT_EQ(pParam->setStatus(kErasedAssocStatus, false), Tyrn::eOk);
    }
    {
        TyDbObjectPointer<TyDbAssocAction> pAction(mGraph[kTop].actionId, TyDb::kForWrite);
        ASSERT_EQ(pAction->evaluateDependencies(), Tyrn::eOk);
    }
    EXPECT_EQ(dirtyFlagsOf(kTop), 0u);
    EXPECT_EQ(dependencyStatus(dependencyId), kIsUpToDateAssocStatus);
}

// Turning a view's own border breaks its alignment; the user reads why on the command line at
// the evaluation that is not a drag sample, never during the samples.
TEST_F(ActionEvaluation, AnAlignmentBrokenByTurningTheBorderIsReportedOnTheCommandLineOutsideDragSamples)
{
    ASSERT_TRUE(TyHvResourceLibrary::load());
    const TyString message = tyhvLoadResourceString(Body::kAlignmentBrokenByRotationMessage);
    ASSERT_FALSE(message.isEmpty());
    struct Case {
        TyDbAssocDraggingState state;
        bool printed;
    };
    const Case cases[] = {
        {kNotDraggingAssocDraggingState, true},
        {kFirstSampleAssocDraggingState, false},
        {kIntermediateSampleAssocDraggingState, false},
        {kLastSampleAssocDraggingState, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        remake();
        const TyGePoint2d center = borderCenter(mGraph[kTop].borderId);
        ASSERT_EQ(transformBorder(mGraph[kTop].borderId,
                                  TyGeMatrix3d::rotation(0.3, TyGeVector3d::kZAxis, TyGePoint3d(center.x, center.y, 0))),
                  Tyrn::eOk);
        tydbClearCommandLineText();
        TyHvRecordingEvaluationCallback callback(mTrace);
        callback.answerDraggingState(c.state);
        evaluate(kTop, callback);
        EXPECT_EQ(tydbCommandLineText(), c.printed ? message : TyString());
        TyDbObjectPointer<Body> pBody(mGraph[kTop].bodyId, TyDb::kForRead);
        EXPECT_FALSE(pBody->isAligned());
    }
    TyHvResourceLibrary::release();
}

}
