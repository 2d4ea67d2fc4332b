// Following the parent view on the graph of views: a moved base view carries its aligned
// projected views across their lines only, a broken one stays; dragging a child's own border
// breaks its alignment when the drag ends and dragging it back repairs it; under ROTATE section
// and detail views turn about their centres; a child with nothing to move is not written. Also the
// angle a view is given when it is made, whatever its size.
#include "ActionSupport.h"
#include "TyHvCaseFolder.h"
#include "TyHvEditingModuleStandIn.h"
#include "TyHvHost.h"
#include "TyHvRecordingEvaluationCallback.h"
#include "TyHvRecordingEventReactor.h"
#include "TyHvViewGraph.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocDragDriver.h"
#include "assoc/TyDbAssocManager.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyPal.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxService.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace TyHvViewGraph;
using Body = TyDbAssocViewRepActionBody;
using Peer = TyDbAssocViewRepActionBodyTestPeer;

constexpr double kPi = std::numbers::pi;

TEST(AlignmentAngle, AHugeAngleIsFoldedAtOnceAndOneThatIsNotFiniteLeavesTheViewUnaligned)
{
    struct Case {
        double given;
        bool aligned;
    };
    const Case cases[] = {
        {2.0 * kPi * std::ldexp(1.0, 40), true},
        {-2.0 * kPi * std::ldexp(1.0, 50), true},
        {1e300, true},
        {-1e300, true},
        {std::numeric_limits<double>::max(), true},
        {std::numeric_limits<double>::infinity(), false},
        {-std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        Body body;
        Peer::setFlags(body, Body::kAlignmentBroken);
        Peer::setAlignmentAngle(body, 0.25);
        body.updateConstraintType(true, c.given);
        EXPECT_EQ(body.isAligned(), c.aligned);
        if (!c.aligned) {
            EXPECT_EQ(Peer::flags(body), uint32_t(Body::kNoAlignment));
            EXPECT_EQ(body.alignmentAngle(), 0.25);
            continue;
        }
        EXPECT_EQ(Peer::flags(body), 0u);
        EXPECT_GE(body.alignmentAngle(), 0.0);
        EXPECT_LT(body.alignmentAngle(), 2.0 * kPi);
    }
    Body exact;
    exact.updateConstraintType(true, 2.0 * kPi * std::ldexp(1.0, 40));
    EXPECT_EQ(exact.alignmentAngle(), 0.0) << "a whole number of turns is no turn";
}

class Following : public ::testing::Test {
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
        if (mEditingModuleLoaded) {
            tyrxUnloadModule(TyHvEditingModuleStandIn::kFileName);
            delete tyrxServiceDictionary()->remove(u"TyDezirOzoOE");
            mEditingModuleLoaded = false;
        }
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(nullptr);
        mpDatabase.reset();
        TyHvHost::stop();
    }

    // The editing module answers the command the test names.
    void runCommand(const char16_t* command)
    {
        if (!mEditingModuleLoaded) {
            mFolder.copySibling("TyDezirOzoOE.emod");
            TyModuleSearchPath::addFolder(mFolder.path().string());
            ASSERT_NE(tyrxRegisterService(u"TyDezirOzoOE"), nullptr);
            ASSERT_TRUE(tyrxLoadModule(TyHvEditingModuleStandIn::kFileName, false));
            mEditingModuleLoaded = true;
        }
        ASSERT_TRUE(TyHvEditingModuleStandIn::setCurrentDocumentCommand(command));
    }

    // Moves the border as the user's move does and evaluates as the host does after it.
    void moveAndEvaluate(GraphView view, const TyGeVector3d& offset)
    {
        ASSERT_EQ(transformBorder(mGraph[view].borderId, TyGeMatrix3d::translation(offset)), Tyrn::eOk);
        ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get()), Tyrn::eOk);
    }

    // Drags the border through the samples, each counted from the start, and drops it at the last.
    void drag(GraphView view, const std::vector<TyGeMatrix3d>& samples)
    {
        TyDbAssocDragDriver driver;
        ASSERT_EQ(driver.start({mGraph[view].borderId}), Tyrn::eOk);
        for (const TyGeMatrix3d& sample : samples)
            ASSERT_EQ(driver.sample(sample), Tyrn::eOk);
        ASSERT_EQ(driver.end(), Tyrn::eOk);
    }

    bool isAligned(GraphView view)
    {
        TyDbObjectPointer<Body> pBody(mGraph[view].bodyId, TyDb::kForRead);
        return pBody.openStatus() == Tyrn::eOk && pBody->isAligned();
    }

    void breakAlignment(GraphView view)
    {
        TyDbObjectPointer<Body> pBody(mGraph[view].bodyId, TyDb::kForWrite);
        ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
        ASSERT_TRUE(pBody->breakAlignment());
        pBody->notifyAlignmentChange();
    }

    // Runs the following step of the view's body in the dragging state, as its evaluation does.
    void follow(GraphView view, TyDbAssocDraggingState state)
    {
        TyDbObjectPointer<Body> pBody(mGraph[view].bodyId, TyDb::kForWrite);
        ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
        Peer::followParentViewBorder(*pBody, state);
    }

    // The reports of alignment changes: (view, aligned).
    std::vector<std::pair<TyDbObjectId, bool>> alignmentReports() const
    {
        std::vector<std::pair<TyDbObjectId, bool>> reports;
        for (const TyHvRecordingEventReactor::Call& call : mEvents.callsOf("onViewAlignmentChanged"))
            reports.emplace_back(call.ids.at(0), call.flags.at(0));
        return reports;
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    Graph mGraph;
    TyHvRecordingEventReactor mEvents;
    TyHvCaseFolder mFolder;
    bool mEditingModuleLoaded = false;
};

TEST_F(Following, AnAlignedProjectedViewMovesOnlyAcrossItsLineAndABrokenOneNotAtAll)
{
    struct Case {
        const char* what;
        bool breakTop;
        TyGePoint2d top;
        TyGePoint2d left;
    };
    // The base view goes from (110, 150) to (140, 110); the top view stands above it on the
    // vertical line, the left view beside it on the horizontal one.
    const Case cases[] = {
        {"both aligned", false, TyGePoint2d(140, 230), TyGePoint2d(kLeftCenterX, 110)},
        {"top view broken", true, TyGePoint2d(110, 230), TyGePoint2d(kLeftCenterX, 110)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.breakTop)
            breakAlignment(kTop);
        moveAndEvaluate(kBase, TyGeVector3d(30, -40, 0));
        EXPECT_TRUE(borderCenter(mGraph[kBase].borderId).isEqualTo(TyGePoint2d(140, 110)));
        EXPECT_TRUE(borderCenter(mGraph[kTop].borderId).isEqualTo(c.top)) << borderCenter(mGraph[kTop].borderId).x;
        EXPECT_TRUE(borderCenter(mGraph[kLeft].borderId).isEqualTo(c.left));
        EXPECT_EQ(isAligned(kTop), !c.breakTop);
        EXPECT_TRUE(isAligned(kLeft));
    }
}

TEST_F(Following, DraggingAChildsOwnBorderBreaksItsAlignmentAtTheLastSampleAndDraggingItBackRepairsIt)
{
    const TyDbObjectId topId = mGraph[kTop].viewId;
    // Off the line: the samples leave the alignment and the real border alone, the drop breaks
    // the alignment and reports it.
    {
        TyDbAssocDragDriver driver;
        ASSERT_EQ(driver.start({mGraph[kTop].borderId}), Tyrn::eOk);
        ASSERT_EQ(driver.sample(TyGeMatrix3d::translation({10, 5, 0})), Tyrn::eOk);
        ASSERT_EQ(driver.sample(TyGeMatrix3d::translation({25, 10, 0})), Tyrn::eOk);
        EXPECT_TRUE(isAligned(kTop));
        EXPECT_TRUE(borderCenter(mGraph[kTop].borderId).isEqualTo(TyGePoint2d(110, 230)));
        EXPECT_TRUE(alignmentReports().empty());
        ASSERT_EQ(driver.end(), Tyrn::eOk);
    }
    EXPECT_TRUE(borderCenter(mGraph[kTop].borderId).isEqualTo(TyGePoint2d(135, 240)));
    EXPECT_FALSE(isAligned(kTop));
    EXPECT_EQ(alignmentReports(), (std::vector<std::pair<TyDbObjectId, bool>>{{topId, false}}));

    // A broken view does not follow its parent.
    moveAndEvaluate(kBase, TyGeVector3d(0, -20, 0));
    EXPECT_TRUE(borderCenter(mGraph[kTop].borderId).isEqualTo(TyGePoint2d(135, 240)));

    // Dragged back near its line, unturned, it is aligned again and snaps onto the line.
    drag(kTop, {TyGeMatrix3d::translation({-20, 0, 0}), TyGeMatrix3d::translation({-23, -10, 0})});
    EXPECT_TRUE(isAligned(kTop));
    EXPECT_TRUE(borderCenter(mGraph[kTop].borderId).isEqualTo(TyGePoint2d(110, 230)))
        << borderCenter(mGraph[kTop].borderId).x << " " << borderCenter(mGraph[kTop].borderId).y;
    EXPECT_EQ(alignmentReports(), (std::vector<std::pair<TyDbObjectId, bool>>{{topId, false}, {topId, true}}));
}

TEST_F(Following, UnderRotateSectionAndDetailViewsTurnAboutTheirCentresByTheParentsTurnSinceTheStart)
{
    struct Case {
        const char16_t* command;
        bool turns;
    };
    const Case cases[] = {
        {u"ROTATE", true},
        {u"rotate", true},
        {u"MOVE", false},
        {u"ROTATE3D", false},
    };
    const double turn = 0.3;
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.command).utf8());
        TearDown();
        SetUp();
        runCommand(c.command);
        for (GraphView view : {kSection, kDetail}) {
            TyDbObjectPointer<Body> pBody(mGraph[view].bodyId, TyDb::kForWrite);
            Peer::setFlags(*pBody, 0);
        }
        const TyGePoint2d sectionCenter = borderCenter(mGraph[kSection].borderId);
        const TyGePoint2d detailCenter = borderCenter(mGraph[kDetail].borderId);
        follow(kSection, kFirstSampleAssocDraggingState);
        follow(kDetail, kFirstSampleAssocDraggingState);
        const TyGePoint2d baseCenter = borderCenter(mGraph[kBase].borderId);
        ASSERT_EQ(transformBorder(mGraph[kBase].borderId,
                                  TyGeMatrix3d::rotation(turn, TyGeVector3d::kZAxis,
                                                         TyGePoint3d(baseCenter.x, baseCenter.y, 0))),
                  Tyrn::eOk);
        follow(kSection, kLastSampleAssocDraggingState);
        follow(kDetail, kLastSampleAssocDraggingState);
        for (GraphView view : {kSection, kDetail}) {
            SCOPED_TRACE(int(view));
            EXPECT_NEAR(borderRotation(mGraph[view].borderId), c.turns ? turn : 0.0, 1e-9);
        }
        EXPECT_TRUE(borderCenter(mGraph[kSection].borderId).isEqualTo(sectionCenter));
        EXPECT_TRUE(borderCenter(mGraph[kDetail].borderId).isEqualTo(detailCenter));
    }
}

TEST_F(Following, AChildWithNothingToMoveOpensNothingForWrite)
{
    std::vector<std::string> trace;
    TyHvRecordingEvaluationCallback callback(trace);
    callback.name(mGraph[kLeft].actionId, "left");
    callback.name(mGraph[kLeft].borderId, "left border");
    {
        TyDbObjectPointer<TyDbAssocAction> pAction(mGraph[kLeft].actionId, TyDb::kForWrite);
        ASSERT_EQ(pAction->setStatus(kChangedDirectlyAssocStatus, true), Tyrn::eOk);
    }
    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get(), &callback), Tyrn::eOk);

    EXPECT_NE(std::find(trace.begin(), trace.end(), "use left left border"), trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "use left left border write"), trace.end());
    EXPECT_TRUE(borderCenter(mGraph[kLeft].borderId).isEqualTo(TyGePoint2d(kLeftCenterX, 150)));
}

}
