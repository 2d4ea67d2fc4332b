/*
 * Installs, replaces and clears the shared Lumbra service host and checks that the document event
 * listener follows it. Setting a host hands it a listener, which the recording host keeps in its
 * listener field and lumbraDocEventListenerForTests() reports as well; setting null destroys that
 * listener and takes it back from the host. As the installed host outlives a single case, the
 * fixture resets it before and after each one. The last two cases call through the installed
 * interface to check the recording host itself: what it logs and which outputs it overwrites.
 */
#include "viewutil/TyDbViewRepUtilLumbraServiceHost.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHostForTests.h"

#include "ViewUtilTestSupport.h"
#include "TyHvRecordingLumbraServiceHost.h"

#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"

#include "db/TyDbHostApplicationServices.h"

#include <gtest/gtest.h>

using namespace TyDbViewRepUtil;

namespace {

class LumbraServiceHost : public ViewUtilTest {
protected:
    void SetUp() override
    {
        ViewUtilTest::SetUp();
        resetTyLumbraServiceHostForTests();
    }
    void TearDown() override
    {
        // Runs while mHost still exists: members are destroyed only after TearDown, so a host left
        // installed by the case can be let go before its object goes away.
        resetTyLumbraServiceHostForTests();
        ViewUtilTest::TearDown();
    }

    TyHvRecordingLumbraServiceHost mHost;
};

}

TEST_F(LumbraServiceHost, ClearingWhenNoneWasInstalledLeavesNoListener)
{
    setTyLumbraServiceHost(nullptr);
    EXPECT_EQ(getTyLumbraServiceHost(), nullptr);
    EXPECT_EQ(lumbraDocEventListenerForTests(), nullptr);
}

TEST_F(LumbraServiceHost, ClearingDestroysTheListenerWithoutLeavingTheHostPointingAtIt)
{
    setTyLumbraServiceHost(&mHost);
    EXPECT_EQ(getTyLumbraServiceHost(), &mHost);
    ASSERT_NE(mHost.listener, nullptr);
    EXPECT_EQ(mHost.listener, lumbraDocEventListenerForTests());

    setTyLumbraServiceHost(nullptr);
    EXPECT_EQ(getTyLumbraServiceHost(), nullptr);
    EXPECT_EQ(lumbraDocEventListenerForTests(), nullptr);
    EXPECT_EQ(mHost.listener, nullptr);
}

TEST_F(LumbraServiceHost, ReplacedHostKeepsACallableListener)
{
    TyHvRecordingLumbraServiceHost secondHost;
    setTyLumbraServiceHost(&mHost);
    setTyLumbraServiceHost(&secondHost);
    EXPECT_EQ(getTyLumbraServiceHost(), &secondHost);
    ASSERT_NE(secondHost.listener, nullptr);
    // The second host gets a listener of its own. Sharing or moving the first one would leave the
    // replaced host with a pointer that the later clearing destroys.
    EXPECT_NE(secondHost.listener, mHost.listener);
    EXPECT_EQ(secondHost.listener, lumbraDocEventListenerForTests());

    // The first host was never cleared and may still report to the listener it holds.
    mHost.listener->onDocumentFolderChanged(u"\\work\\first");
    setTyLumbraServiceHost(nullptr);
    EXPECT_EQ(secondHost.listener, nullptr);
    // Clearing takes the listener back only from the host installed at that moment. The replaced
    // host still holds its own, and the call below must reach a live object.
    ASSERT_NE(mHost.listener, nullptr);
    mHost.listener->onDocumentFolderChanged(u"\\work\\first");
}

TEST_F(LumbraServiceHost, FolderReportCreatesNoModelSpaceViewManager)
{
    setTyLumbraServiceHost(&mHost);
    mHost.listener->onDocumentFolderChanged(u"\\work\\no-database");

    tydbHostApplicationServices()->setWorkingDatabase(db());
    mHost.listener->onDocumentFolderChanged(u"\\work\\no-manager");
    // The null answer shows that neither the two reports nor this look-up made a manager for the
    // database.
    EXPECT_EQ(TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(db(), false, TyString()), nullptr);
}

TEST_F(LumbraServiceHost, InstalledStandInRecordsCallsAndGivesTheSetAnswers)
{
    setTyLumbraServiceHost(&mHost);
    mHost.answers.transactionId = 77;
    mHost.answers.transactionText = TyString(u"host text");

    ITyLumbraServiceHost* pHost = getTyLumbraServiceHost();
    ASSERT_NE(pHost, nullptr);
    TyString text = u"caller text";
    // The starting values differ from the answers set above, so outputs left untouched would show.
    int64_t transactionId = -1;
    pHost->beginTransaction(u"Move view", text, transactionId);
    pHost->commitTransaction(transactionId);

    EXPECT_EQ(transactionId, 77);
    EXPECT_EQ(text, TyString(u"host text"));
    ASSERT_EQ(mHost.calls().size(), 2u);
    EXPECT_EQ(mHost.calls()[0].operation, "beginTransaction");
    // The log holds "caller text" although the variable reads "host text" by now: inputs are
    // recorded as they came in, before the answer replaces them.
    EXPECT_EQ(mHost.calls()[0].texts, (std::vector<TyString>{u"Move view", u"caller text"}));
    EXPECT_EQ(mHost.calls()[1].operation, "commitTransaction");
    EXPECT_EQ(mHost.calls()[1].integers, std::vector<int64_t>{77});
}

TEST_F(LumbraServiceHost, StandInLeavesOutputsItWasNotGivenAsTheCallerPassedThem)
{
    setTyLumbraServiceHost(&mHost);
    // The only answer given, so angular goes from 1 to 4 while linear stays 2 and format stays 0.
    mHost.answers.angularPrecision = 4;
    ITyLumbraServiceHost* pHost = getTyLumbraServiceHost();

    int32_t linear = 2, angular = 1, format = 0;
    bool flag1 = false, flag2 = false, flag3 = false;
    pHost->getDisplayPrecision(linear, angular, flag1, flag2, flag3, format);
    EXPECT_EQ(linear, 2);
    EXPECT_EQ(angular, 4);
    EXPECT_EQ(format, 0);

    TyArray<uint64_t> path = {1, 2};
    TyGeCurve3d* pCurve = nullptr;
    EXPECT_EQ(pHost->getEdgeCurve(u"key", 3, pCurve, path, 9), Tyrn::eNotApplicable);
    EXPECT_EQ(pCurve, nullptr);
    EXPECT_EQ(path, (TyArray<uint64_t>{1, 2}));
    TyArray<TyDbObjectId> selected;
    EXPECT_FALSE(pHost->getSelection(selected));
    EXPECT_TRUE(selected.isEmpty());
}
