// The alignment a view keeps to its parent: its stored and current type, breaking, repairing,
// the angle it is given when made, and the report of a change to the events interface.
#include "ActionSupport.h"

#include "TyHvRecordingEventReactor.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbObjectPointer.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <numbers>

namespace {

using Body = TyDbAssocViewRepActionBody;
using Peer = TyDbAssocViewRepActionBodyTestPeer;
using Util = TyDbAssocViewRepActionBodyUtil;

// Checks how a view action body turns its stored flags and angle into an alignment type, and how
// breaking and repairing change those flags. The first tests use bare bodies and set their state
// directly through Peer. The Alignment tests build views in a database and go through Util, which
// works from view and action ids. A break or repair leaves a pending bit that a later notify call
// clears, so those tests align first, then break or repair, then notify.
constexpr double kPi = std::numbers::pi;

TEST(AlignmentType, ComesFromTheStoredFlagsAndAngle)
{
    struct Case {
        uint32_t flags;
        double angle;
        Body::AlignmentTypeEnum original;
        bool aligned;
        bool horizontal;
    };
    // The angles sit on both sides of a tolerance: 5e-7 away from 0 or pi/2 still counts as
    // horizontal or vertical, 2e-6 does not. In the last row the broken flag leaves the original
    // type horizontal, while both aligned queries turn false.
    const Case cases[] = {
        {Body::kNoAlignment, 0.0, Body::kAlignmentNone, false, false},
        {0, 0.0, Body::kAlignmentHorizontal, true, true},
        {0, 5e-7, Body::kAlignmentHorizontal, true, true},
        {0, kPi / 2.0 - 5e-7, Body::kAlignmentVertical, true, false},
        {0, 2e-6, Body::kAlignmentOther, true, false},
        {0, 0.7, Body::kAlignmentOther, true, false},
        {Body::kAlignmentBroken, 0.0, Body::kAlignmentHorizontal, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Body body;
        Peer::setFlags(body, c.flags);
        Peer::setAlignmentAngle(body, c.angle);
        EXPECT_EQ(body.getOriginalAlignmentType(), c.original);
        // A broken alignment can still be repaired, so this follows the original type and not
        // isAligned.
        EXPECT_EQ(body.canBreakOrRepairAlignment(), c.original != Body::kAlignmentNone);
        EXPECT_EQ(body.isAligned(), c.aligned);
        EXPECT_EQ(body.isHorizontalAligned(), c.horizontal);
    }
}

TEST(AlignmentType, GivenAngleIsFoldedOntoOneSideOfTheParent)
{
    struct Case {
        double given;
        double stored;
    };
    // Angles that differ by a multiple of pi are stored as one: 3 pi/2 less pi and -pi/2 plus pi
    // both give pi/2. A remainder just under pi for the 5 pi row would fail, since 0 is expected
    // within 1e-9.
    const Case cases[] = {
        {0.0, 0.0},
        {kPi, 0.0},
        {2.0 * kPi, 0.0},
        {kPi / 2.0, kPi / 2.0},
        {3.0 * kPi / 2.0, kPi / 2.0},
        {-kPi / 2.0, kPi / 2.0},
        {5.0 * kPi, 0.0},
        {0.3, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        Body body;
        // Both flags start set, so the zero expected below shows that aligning clears the two of
        // them.
        Peer::setFlags(body, Body::kNoAlignment | Body::kAlignmentBroken);
        body.updateConstraintType(true, c.given);
        EXPECT_NEAR(body.alignmentAngle(), c.stored, 1e-9);
        EXPECT_EQ(Peer::flags(body), 0u);
    }
    Body unaligned;
    Peer::setFlags(unaligned, Body::kAlignmentBroken);
    Peer::setAlignmentAngle(unaligned, 0.3);
    // Without alignment the given 1.0 is ignored: the old angle 0.3 stays, and the broken flag
    // gives way to kNoAlignment alone.
    unaligned.updateConstraintType(false, 1.0);
    EXPECT_EQ(Peer::flags(unaligned), uint32_t(Body::kNoAlignment));
    EXPECT_EQ(unaligned.alignmentAngle(), 0.3);
}

TEST(AlignmentType, BreakingAndRepairingLeaveAChangeToReport)
{
    Body body;
    // A new body has no alignment, so neither call may change the flags or leave a change pending.
    EXPECT_FALSE(body.breakAlignment());
    body.repairAlignment();
    EXPECT_EQ(Peer::flags(body), uint32_t(Body::kNoAlignment));

    body.updateConstraintType(true, kPi / 2.0);
    EXPECT_TRUE(body.breakAlignment());
    EXPECT_EQ(Peer::flags(body), uint32_t(Body::kAlignmentBroken | Body::kAlignmentChangeToReport));
    EXPECT_FALSE(body.breakAlignment());
    EXPECT_FALSE(body.isAligned());

    // Drops the pending bit left by the break, so that the one seen next can only come from the
    // repair.
    Peer::setFlags(body, Body::kAlignmentBroken);
    body.repairAlignment();
    EXPECT_EQ(Peer::flags(body), uint32_t(Body::kAlignmentChangeToReport));
    EXPECT_TRUE(body.isAligned());
}

class Alignment : public ActionTest {
protected:
    void TearDown() override
    {
        // The reactor is a local of the test body and is gone by now, so the manager must let go
        // of it before the base class takes the fixture down.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        ActionTest::TearDown();
    }

    void align(const TestView& view, double angle)
    {
        TyDbObjectPointer<Body> pBody(view.bodyId, TyDb::kForWrite);
        pBody->updateConstraintType(true, angle);
    }
};

TEST_F(Alignment, ChangeIsReportedOnceAndOnlyWhenPending)
{
    TyHvRecordingEventReactor events;
    TyHalvornEventReactorMgr::setHalvornEventReactor(&events);
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TestView projected = makeView(TyDbViewRep::kProjectedView, &base);
    align(projected, 0.0);
    ASSERT_EQ(Util::breakAlignment(projected.viewId), Tyrn::eOk);
    {
        // The first call reports and clears the pending bit; the second finds nothing pending,
        // hence the single recorded call.
        TyDbObjectPointer<Body> pBody(projected.bodyId, TyDb::kForWrite);
        pBody->notifyAlignmentChange();
        pBody->notifyAlignmentChange();
    }
    const auto calls = events.callsOf("onViewAlignmentChanged");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ids, std::vector<TyDbObjectId>{projected.viewId});
    EXPECT_EQ(calls[0].flags, std::vector<bool>{false});
    EXPECT_EQ(flagsOf(projected.bodyId), uint32_t(Body::kAlignmentBroken));
}

TEST_F(Alignment, UtilityWorksByViewAndBreaksOnlyImmediateProjectedChildren)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TestView projected = makeView(TyDbViewRep::kProjectedView, &base);
    const TestView section = makeView(TyDbViewRep::kSectionView, &base);
    const TestView grandchild = makeView(TyDbViewRep::kProjectedView, &projected);
    // The base view is left out and so has no alignment to break or repair.
    for (const TestView* pView : {&projected, &section, &grandchild})
        align(*pView, 0.0);
    EXPECT_TRUE(Util::isHorizontalAligned(projected.viewId));
    EXPECT_TRUE(Util::canBreakOrRepairAlignment(section.viewId));
    EXPECT_FALSE(Util::canBreakOrRepairAlignment(base.viewId));

    bool anyBroken = false;
    // Only the projected view meets both conditions: the section is an immediate child of another
    // kind, and the grandchild is a projected view one level further down.
    ASSERT_EQ(Util::breakAlignmentOfImmediateProjectedChildrenViewReps(base.actionId, anyBroken), Tyrn::eOk);
    EXPECT_TRUE(anyBroken);
    EXPECT_FALSE(Util::isAligned(projected.viewId));
    EXPECT_TRUE(Util::isAligned(section.viewId));
    EXPECT_TRUE(Util::isAligned(grandchild.viewId));

    ASSERT_EQ(Util::repairAlignment(projected.viewId), Tyrn::eOk);
    EXPECT_TRUE(Util::isAligned(projected.viewId));
    // The break and the repair both went unreported until here; notifying from the parent's action
    // clears the child's pending bit.
    ASSERT_EQ(Util::notifyAlignmentChangeOfImmediateChildrenViewReps(base.actionId), Tyrn::eOk);
    EXPECT_EQ(flagsOf(projected.bodyId) & Body::kAlignmentChangeToReport, 0u);
}

}
