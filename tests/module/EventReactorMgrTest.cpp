/*
 * Checks the slot that holds the installed event reactor, and the recording reactor that other
 * tests put into it. The slot keeps a plain pointer to an object the test owns, and installing
 * another reactor replaces the one before. The recorder is called through its interface, and its
 * list of calls is then compared with what was passed.
 */
#include "viewutil/TyHalvornEventReactorMgr.h"

#include "TyHvRecordingEventReactor.h"

#include <gtest/gtest.h>

namespace {

class EventReactorMgr : public ::testing::Test {
protected:
    // Runs even when a test stops at a failed ASSERT, so the next test again starts with no
    // reactor installed.
    void TearDown() override { TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr); }
};

TEST_F(EventReactorMgr, HoldsWhatIsInstalledUnchangedUntilNullIsInstalled)
{
    EXPECT_EQ(TyHalvornEventReactorMgr::halvornEventReactor(), nullptr);
    TyHvRecordingEventReactor first;
    TyHvRecordingEventReactor second;
    TyHalvornEventReactorMgr::setHalvornEventReactor(&first);
    EXPECT_EQ(TyHalvornEventReactorMgr::halvornEventReactor(), &first);
    TyHalvornEventReactorMgr::setHalvornEventReactor(&second);
    EXPECT_EQ(TyHalvornEventReactorMgr::halvornEventReactor(), &second);
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    EXPECT_EQ(TyHalvornEventReactorMgr::halvornEventReactor(), nullptr);
    // Installing and replacing only move the pointer: neither reactor has received a call.
    EXPECT_TRUE(first.calls().empty());
    EXPECT_TRUE(second.calls().empty());
}

TEST_F(EventReactorMgr, ReplaceBrontuleIsFalseUnlessAnImplementationSaysOtherwise)
{
    TyHvRecordingEventReactor reactor;
    ITyHalvornEventReactor& asInterface = reactor;
    EXPECT_FALSE(asInterface.isReplaceBrontule());
    reactor.answers.replaceBrontule = true;
    EXPECT_TRUE(asInterface.isReplaceBrontule());
    // Both queries are recorded, whichever answer they gave.
    EXPECT_EQ(reactor.callsOf("isReplaceBrontule").size(), 2u);
}

// Every later test relies on the stand-in recording what reaches it through the interface.
TEST_F(EventReactorMgr, TheRecordingStandInKeepsCallsInOrderWithTheirArguments)
{
    TyHvRecordingEventReactor reactor;
    reactor.answers.dezirOzoActive = true;
    ITyHalvornEventReactor& asInterface = reactor;

    EXPECT_TRUE(asInterface.isDezirOzoActive(nullptr));
    asInterface.onLumbraTransactionStarted(42, u"text");
    asInterface.onLumbraViewsUndoRedo(TyDbObjectId(), TyGePoint3d(1, 2, 3), TyGePoint3d(4, 5, 6),
                                      TyGeVector3d(0, 0, 1));
    // With no answer set for it, the recorder returns eNotApplicable, yet the call still counts as
    // the fourth.
    EXPECT_EQ(asInterface.getViewRepInfo(TyDbObjectId(), nullptr), Tyrn::eNotApplicable);

    const auto& calls = reactor.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].operation, "isDezirOzoActive");
    EXPECT_EQ(calls[0].pointers, std::vector<const void*>{nullptr});
    EXPECT_EQ(calls[1].operation, "onLumbraTransactionStarted");
    EXPECT_EQ(calls[1].integers, std::vector<int64_t>{42});
    EXPECT_EQ(calls[1].texts, std::vector<TyString>{TyString(u"text")});
    EXPECT_EQ(calls[2].operation, "onLumbraViewsUndoRedo");
    // The size is asserted first because the next check indexes the second point, (4, 5, 6), whose
    // x is 4.
    ASSERT_EQ(calls[2].points.size(), 2u);
    EXPECT_EQ(calls[2].points[1].x, 4.0);
    EXPECT_EQ(calls[2].vectors[0].z, 1.0);
    EXPECT_EQ(calls[3].operation, "getViewRepInfo");
}

}
