// The evaluation of the view actions of a graph of views: when it ends at once, what each dragging
// state runs, what a changed dependency records, and how nested evaluations share one unlocking
// of the view-edge layers.
#include "ActionSupport.h"
#include "TyHvHost.h"
#include "TyHvRecordingEvaluationCallback.h"
#include "TyHvRecordingEventReactor.h"
#include "TyHvViewGraph.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocManager.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "pal/TyPal.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewutil/TyDbViewRepLayersUnlockerForTests.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TyHvViewGraph;
using Body = TyDbAssocViewRepActionBody;
using Peer = TyDbAssocViewRepActionBodyTestPeer;

class ActionEvaluation : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        ASSERT_EQ(mGraph.make(*mpDatabase), Tyrn::eOk);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(mpDatabase.get());
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    }
    void TearDown() override
    {
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(nullptr);
        tySetApplicationStateSuspended(false);
        mpDatabase.reset();
        TyHvHost::stop();
    }

    // Evaluates the view's action alone, as a network does, with the callback.
    void evaluate(GraphView view, TyDbAssocEvaluationCallback& callback)
    {
        TyDbObjectPointer<TyDbAssocAction> pAction(mGraph[view].actionId, TyDb::kForWrite);
        ASSERT_EQ(pAction.openStatus(), Tyrn::eOk);
        ASSERT_EQ(pAction->setStatus(kChangedDirectlyAssocStatus, false), Tyrn::eOk);
        ASSERT_EQ(pAction->evaluate(&callback), Tyrn::eOk);
    }

    TyDbAssocStatus statusOf(GraphView view)
    {
        TyDbObjectPointer<TyDbAssocAction> pAction(mGraph[view].actionId, TyDb::kForRead);
        return pAction.openStatus() == Tyrn::eOk ? pAction->status() : kErasedAssocStatus;
    }

    uint32_t dirtyFlagsOf(GraphView view)
    {
        TyDbObjectPointer<Body> pBody(mGraph[view].bodyId, TyDb::kForRead);
        return Peer::dirtyFlags(*pBody);
    }

    void setDirtyFlags(GraphView view, uint32_t flags)
    {
        TyDbObjectPointer<Body> pBody(mGraph[view].bodyId, TyDb::kForWrite);
        for (uint32_t bit = 1; bit <= flags; bit <<= 1) {
            if (flags & bit)
                pBody->setDirtyFlag(Body::DirtyFlag(bit));
        }
    }

    bool isViewportOn(GraphView view)
    {
        TyDbObjectPointer<TyDbViewport> pViewport(mGraph[view].viewportId, TyDb::kForRead);
        return pViewport.openStatus() == Tyrn::eOk && pViewport->isOn();
    }

    void switchViewportOff(GraphView view)
    {
        TyDbObjectPointer<TyDbViewport> pViewport(mGraph[view].viewportId, TyDb::kForWrite);
        ASSERT_EQ(pViewport.openStatus(), Tyrn::eOk);
        ASSERT_EQ(pViewport->setOff(), Tyrn::eOk);
    }

    // The names of the events-interface operations called since the last look.
    std::vector<std::string> newEvents()
    {
        std::vector<std::string> names;
        for (size_t i = mEventsSeen; i < mEvents.calls().size(); ++i)
            names.push_back(mEvents.calls()[i].operation);
        mEventsSeen = mEvents.calls().size();
        return names;
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    Graph mGraph;
    TyHvRecordingEventReactor mEvents;
    size_t mEventsSeen = 0;
    std::vector<std::string> mTrace;
};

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

}
