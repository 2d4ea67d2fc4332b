/*
 * Builds a drawing with its graph of views and lets a test arrange a state, evaluate one action
 * and read the result back. The helpers open objects by id through scoped pointers, so an object
 * is closed again when its helper returns and the next one can open it. Two records build up
 * beside the drawing: mEvents takes the calls on the events interface, and mTrace takes what the
 * evaluation callbacks write. To see just what an evaluation reports, drain newEvents() after
 * arranging and before evaluate().
 */
#pragma once
// What the tests of the view actions' evaluation share: the graph of views on the host, its
// drawing the current document's, the recording events interface installed, and ways to
// evaluate, inspect and change the views' actions.
#include "ActionSupport.h"
#include "TyHvHost.h"
#include "TyHvRecordingEvaluationCallback.h"
#include "TyHvRecordingEventReactor.h"
#include "TyHvViewGraph.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "pal/TyPal.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TyHvViewGraph;
using Body = TyDbAssocViewRepActionBody;
using Peer = TyDbAssocViewRepActionBodyTestPeer;

// A fatal assertion inside a void helper returns from that helper alone; the test body runs on
// unless it checks for the failure itself.
class ActionEvaluation : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        ASSERT_EQ(mGraph.make(*mpDatabase), Tyrn::eOk);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(mpDatabase.get());
        // The manager is given the address of a member, so TearDown must take it out before the
        // fixture is destroyed.
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    }
    void TearDown() override
    {
        // Undoes SetUp from the outside in: the reactor and the current-document pointer are
        // dropped while what they point to still exists, and the database goes before the host
        // stops.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(nullptr);
        // The suspended state is global and a test may leave it set; without this reset it would
        // carry over into the next test.
        tySetApplicationStateSuspended(false);
        mpDatabase.reset();
        TyHvHost::stop();
    }

    // A new drawing with a new graph, the current document's.
    void remake()
    {
        // The old drawing is destroyed by the assignment to mpDatabase below, so it must stop
        // being the current one first.
        tydbHostApplicationServices()->setCurrentDocumentDatabase(nullptr);
        // The ids held so far belong to the old drawing; ids a test copied earlier are stale as
        // well. The recorded events and mEventsSeen are kept.
        mGraph = Graph();
        mpDatabase = std::make_unique<TyDbDatabase>();
        ASSERT_EQ(mGraph.make(*mpDatabase), Tyrn::eOk);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(mpDatabase.get());
    }

    // Marks the view's action changed, as a change of what it depends on does.
    void markChanged(GraphView view)
    {
        TyDbObjectPointer<TyDbAssocAction> pAction(mGraph[view].actionId, TyDb::kForWrite);
        ASSERT_EQ(pAction.openStatus(), Tyrn::eOk);
        ASSERT_EQ(pAction->setStatus(kChangedDirectlyAssocStatus, true), Tyrn::eOk);
    }

    // Erases the object as the user's erase does.
    static void eraseObject(const TyDbObjectId& objectId)
    {
        TyDbObjectPointer<TyDbObject> pObject(objectId, TyDb::kForWrite);
        ASSERT_EQ(pObject.openStatus(), Tyrn::eOk);
        ASSERT_EQ(pObject->erase(), Tyrn::eOk);
    }

    // A callback that names every view's action by its view's number.
    std::unique_ptr<TyHvRecordingEvaluationCallback> namingCallback()
    {
        auto pCallback = std::make_unique<TyHvRecordingEvaluationCallback>(mTrace);
        for (GraphView view : kGraphViews)
            pCallback->name(mGraph[view].actionId, "view" + std::to_string(int(view)));
        return pCallback;
    }

    // Evaluates the view's action alone, as a network does, with the callback.
    void evaluate(GraphView view, TyDbAssocEvaluationCallback& callback)
    {
        // The action stays open for write throughout its own evaluation.
        TyDbObjectPointer<TyDbAssocAction> pAction(mGraph[view].actionId, TyDb::kForWrite);
        ASSERT_EQ(pAction.openStatus(), Tyrn::eOk);
        // Setting the status before each run lets a test evaluate the same view repeatedly from
        // the same starting status.
        ASSERT_EQ(pAction->setStatus(kChangedDirectlyAssocStatus, false), Tyrn::eOk);
        ASSERT_EQ(pAction->evaluate(&callback), Tyrn::eOk);
    }

    TyDbAssocStatus statusOf(GraphView view)
    {
        TyDbObjectPointer<TyDbAssocAction> pAction(mGraph[view].actionId, TyDb::kForRead);
        // An action that cannot be opened reads as erased, so callers need no separate check.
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
        // Walks the single bits up to flags, since setDirtyFlag takes one flag at a time. With
        // flags 5 the loop visits 1, 2 and 4 and sets 1 and 4; with 0 it sets nothing. Bits absent
        // from flags are not cleared.
        for (uint32_t bit = 1; bit <= flags; bit <<= 1) {
            if (flags & bit)
                pBody->setDirtyFlag(Body::DirtyFlag(bit));
        }
    }

    bool isViewportOn(GraphView view)
    {
        TyDbObjectPointer<TyDbViewport> pViewport(mGraph[view].viewportId, TyDb::kForRead);
        // False means either switched off or impossible to open.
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
        // Starts where the previous look ended: with 2 calls seen and 3 recorded, just the third
        // name is returned, and an immediate second look returns nothing.
        for (size_t i = mEventsSeen; i < mEvents.calls().size(); ++i)
            names.push_back(mEvents.calls()[i].operation);
        mEventsSeen = mEvents.calls().size();
        return names;
    }

    // Appends the entity (closed then) to the sheet's layout block.
    TyDbObjectId addToSheet(TyDbEntity* pEntity)
    {
        TyDbObjectId blockId;
        {
            // The inner scope closes the layout before its block is opened for write; the id alone
            // is carried out.
            TyDbObjectPointer<TyDbLayout> pLayout(mGraph.sheet().layoutId, TyDb::kForRead);
            blockId = pLayout->getBlockTableRecordId();
        }
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        TyDbObjectId entityId;
        // ASSERT_EQ needs a void function, so the helpers that return a value use EXPECT_EQ and
        // carry on after a failure.
        EXPECT_EQ(pBlock->appendTyDbEntity(entityId, pEntity), Tyrn::eOk);
        // Callers pass a newly allocated entity and must not delete it; from here on it is reached
        // through the returned id.
        pEntity->close();
        return entityId;
    }

    // A parameter of the view's action, named `name`, reading the object; its dependency's id.
    TyDbObjectId addReadParam(GraphView view, const TyString& name, const TyDbObjectId& objectId)
    {
        TyDbObjectId paramId;
        {
            TyDbObjectPointer<Body> pBody(mGraph[view].bodyId, TyDb::kForWrite);
            // addParam hands back an open parameter through a base-class pointer. It is closed
            // here and reopened below by its own class, which has setObject.
            TyDbAssocActionParam* pParam = nullptr;
            int index = -1;
            EXPECT_EQ(pBody->addParam(name, TyDbAssocObjectActionParam::desc(), pParam, index), Tyrn::eOk);
            paramId = pParam->objectId();
            pParam->close();
        }
        TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForWrite);
        // The two flags ask for a dependency that reads the object and does not write it.
        EXPECT_EQ(pParam->setObject(objectId, true, false), Tyrn::eOk);
        return pParam->dependencyId();
    }

    void setDependencyStatus(const TyDbObjectId& dependencyId, TyDbAssocStatus status)
    {
        TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForWrite);
        ASSERT_EQ(pDependency->setStatus(status, false), Tyrn::eOk);
    }

    TyDbAssocStatus dependencyStatus(const TyDbObjectId& dependencyId)
    {
        TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForRead);
        return pDependency->status();
    }

    uint32_t flagsOf(GraphView view)
    {
        TyDbObjectPointer<Body> pBody(mGraph[view].bodyId, TyDb::kForRead);
        // These are the alignment bits, such as kAlignmentBroken, kept apart from the dirty bits
        // that dirtyFlagsOf reads.
        return Peer::flags(*pBody);
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    Graph mGraph;
    TyHvRecordingEventReactor mEvents;
    // Count of calls in mEvents already returned by newEvents().
    size_t mEventsSeen = 0;
    // The recording callbacks write into this vector, and it is not emptied between evaluations of
    // one test.
    std::vector<std::string> mTrace;
};
