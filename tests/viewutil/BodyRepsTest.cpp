// The projected bodies behind a view and a body id: body and edge reps, occurrence paths,
// section participation, and when the holders of a view's bodies take provisional ids.
#include "viewutil/TyDbViewRepUtilBodyReps.h"

#include "ViewEdgesTestSupport.h"

#include "TyHvRecordingEventReactor.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepLogical.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TyDbViewRepUtil;

namespace {

class BodyReps : public ViewEdgesTest {
protected:
    // The body of the view's logical tree, made when missing; the view is open for write while
    // `change` runs.
    template <class Change>
    void changeBody(const TyDbObjectId& viewId, uint64_t bodyId, const Change& change)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        // A failed open ends this helper but not the test that called it: `change` is then not
        // run, and the pointers it would have set stay null.
        ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
        TyDbViewRepLogical* pLogical = TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(pView));
        change(*pLogical->addBodyInstanceRep(bodyId));
    }
};

// Feature 9 gets edge 7 before feature 2 does, so the expected edge of feature 2 shows that the
// feature id decides and not the order of insertion.
TEST_F(BodyReps, AnEdgeIndexHeldByTwoFeaturesAnswersTheLowerFeaturesEdge)
{
    const TyDbObjectId viewId = addViewOnLayout(TyDbViewRep::kBaseView);
    TyDbEdgeRep* pLower = nullptr;
    TyDbEdgeRep* pOnlyInHigher = nullptr;
    changeBody(viewId, 42, [&](TyDbBodyInstanceRep& body) {
        body.addFeatureRep(9)->addEdgeRep(7);
        pOnlyInHigher = body.addFeatureRep(9)->addEdgeRep(8);
        pLower = body.addFeatureRep(2)->addEdgeRep(7);
    });
    // Addresses are compared after the view was closed: the lookup has to hand out the rep held in
    // the tree, not a copy. Edge 8 was added to feature 9 alone, so the search must not end at
    // feature 2.
    EXPECT_EQ(getEdgeRep(viewId, 42, 7), pLower);
    EXPECT_EQ(getEdgeRep(viewId, 42, 8), pOnlyInHigher);
    EXPECT_EQ(getEdgeRep(viewId, 42, 6), nullptr);
    EXPECT_EQ(getEdgeRep(viewId, 43, 7), nullptr);
    EXPECT_EQ(getBodyRep(viewId, 42)->id(), 42u);
}

TEST_F(BodyReps, ViewsThatCannotAnswerGiveNoBody)
{
    const TyDbObjectId withoutTree = addViewOnLayout(TyDbViewRep::kBaseView);
    // A view given no bodies, a block table record that is no view, and a null id: each must get
    // the empty answer from every lookup.
    for (const TyDbObjectId& viewId : {withoutTree, db()->modelSpaceId(), TyDbObjectId()}) {
        EXPECT_EQ(getBodyRep(viewId, 1), nullptr);
        EXPECT_EQ(getEdgeRep(viewId, 1, 0), nullptr);
        EXPECT_EQ(getBodySectionParticipation(viewId, 1), tybr::ViewEnums::eNoSectionParticipation);
        EXPECT_EQ(getLumbraCutBodyId(viewId, 1), 0);
        TyArray<uint64_t> path;
        // Filled beforehand, so that an empty path afterwards proves that the call cleared it.
        path.append(5);
        getBodyOccPath(viewId, 1, path);
        EXPECT_TRUE(path.isEmpty());
    }
}

// The second id needs all 64 bits; narrowed to 32 it would turn into 1. The 99 put in first must
// be replaced, not followed, hence the length of 3.
TEST_F(BodyReps, ABodyWithoutCutBodiesHasExactlyItsOccurrencePath)
{
    const TyDbObjectId viewId = addViewOnLayout(TyDbViewRep::kBaseView);
    const std::vector<uint64_t> occurrence = {0x10, 0xFFFFFFFF00000001ull, 7};
    changeBody(viewId, 5, [&](TyDbBodyInstanceRep& body) { body.setOccPath(occurrence); });
    TyArray<uint64_t> path;
    path.append(99);
    getBodyOccPath(viewId, 5, path);
    ASSERT_EQ(path.length(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(path[i], occurrence[size_t(i)]);
}

TEST_F(BodyReps, SectionParticipationFollowsTheCutBitBeforeTheSliceBit)
{
    const TyDbObjectId viewId = addViewOnLayout(TyDbViewRep::kBaseView);
    struct Case { uint8_t flags; tybr::ViewEnums::EAllowSectionParticipation expected; };
    const Case cases[] = {
        {TyDbBodyInstanceRep::kAllowCut | TyDbBodyInstanceRep::kAllowSlice, tybr::ViewEnums::eAllowCut},
        {TyDbBodyInstanceRep::kAllowCut, tybr::ViewEnums::eAllowCut},
        {TyDbBodyInstanceRep::kAllowSlice, tybr::ViewEnums::eAllowSlice},
        {TyDbBodyInstanceRep::kReference | TyDbBodyInstanceRep::kShowHiddenLine,
         tybr::ViewEnums::eNoSectionParticipation},
    };
    // A body of its own for each row keeps the flags of one row out of the next.
    uint64_t bodyId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.flags));
        changeBody(viewId, bodyId, [&](TyDbBodyInstanceRep& body) { body.setFlags(c.flags); });
        EXPECT_EQ(getBodySectionParticipation(viewId, bodyId), c.expected);
        ++bodyId;
    }
}

// With a null id the view type decides alone. The last check passes a base view along with the
// projected type, and the answer stays false.
TEST_F(BodyReps, OnlyCutViewsAndViewsBelowThemLoadBodiesFromTheBodyFile)
{
    for (const TyDbViewRep::ViewType type : {TyDbViewRep::kBaseView, TyDbViewRep::ViewType(1),
                                             TyDbViewRep::kProjectedView})
        EXPECT_FALSE(needLoadBodiesFromBrn(type, TyDbObjectId()));
    for (const TyDbViewRep::ViewType type : {TyDbViewRep::kDetailView, TyDbViewRep::kSectionView})
        EXPECT_TRUE(needLoadBodiesFromBrn(type, TyDbObjectId()));
    const TyDbObjectId baseId = addViewOnLayout(TyDbViewRep::kBaseView);
    EXPECT_FALSE(needLoadBodiesFromBrn(TyDbViewRep::kProjectedView, baseId));
}

TEST_F(BodyReps, ProvisionalIdsAreUsedUnlessTheModelDocumentationSideIsActiveAndTheViewIdle)
{
    const TyDbObjectId viewId = addViewOnLayout(TyDbViewRep::kBaseView);
    EXPECT_TRUE(useProvisionalPersSubentIds(viewId, db()));

    TyHvRecordingEventReactor events;
    TyHalvornEventReactorMgr::setHalvornEventReactor(&events);
    struct Case { bool active; bool pending; bool busy; bool expected; };
    // Of these combinations, active with nothing pending and not busy is the one that gives false;
    // either pending or busy turns the answer back to true.
    const Case cases[] = {
        {false, false, false, true},
        {true, false, false, false},
        {true, true, false, true},
        {true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << c.pending << c.busy);
        events.answers.dezirOzoActive = c.active;
        events.answers.viewRepUpdatePending = c.pending;
        events.answers.viewRepBusy = c.busy;
        EXPECT_EQ(useProvisionalPersSubentIds(viewId, db()), c.expected);
    }
    // The manager was given the address of a local, so it must let go before `events` is
    // destroyed. The loop uses EXPECT, so a failed row still gets here.
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
}

TEST_F(BodyReps, HolderSwitchesRefuseANullHolder)
{
    // Starts at 9, so that the 0 expected below proves the output is reset even when the holder is
    // refused.
    uint64_t bodyId = 9;
    EXPECT_EQ(getBodyIdFromHolder(nullptr, bodyId), Tyrn::eInvalidInput);
    EXPECT_EQ(bodyId, 0u);
    EXPECT_EQ(updateHolderSources(nullptr), Tyrn::eInvalidInput);
    EXPECT_EQ(setHolderSourceForEdgeRef(nullptr), Tyrn::eInvalidInput);
    EXPECT_FALSE(hasProvisionalPersSubentIds(addViewOnLayout(TyDbViewRep::kBaseView)));
}

}
