// Cloud-design transactions: one host transaction per outermost level of a database, the flags
// that choose commit, cancel or abort, and the change bulletin a commit leaves for undo.
#include "TyHvHost.h"
#include "TyHvRecordingEventReactor.h"
#include "TyHvRecordingLumbraServiceHost.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbXrecord.h"
#include "pal/TyPal.h"
#include "sources/TyHvLumbraTransaction.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHost.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The recording host hands this out as the id of a transaction it begins; the checks look for it
// again in the ending call and in the events.
constexpr int64_t kHostTransactionId = 0x51;

// Runs a hook of the test while the host hands a bulletin's record back, that is while it undoes.
class UndoHookEventReactor : public TyHvRecordingEventReactor {
public:
    std::function<void()> whileUndoing;

    void onBulletinUndoRedo(TyDbDatabase* pDb, int32_t kind, int64_t transactionId, const TyString& text) override
    {
        // The call is recorded before the hook runs, so the announcement is counted even when the
        // hook starts a transaction of its own.
        TyHvRecordingEventReactor::onBulletinUndoRedo(pDb, kind, transactionId, text);
        if (whileUndoing)
            whileUndoing();
    }
};

// The transaction's protected steps, for counting what a nested level does to the count.
class ProbedTransaction : public TyHvLumbraTransaction {
public:
    using TyHvLumbraTransaction::TyHvLumbraTransaction;
};

// Both recorders are members registered through global pointers, so their calls add up over a
// whole test. Tests that loop over cases remember how many calls there were and look at the later
// ones.
class LumbraTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        tySetIsLumbraDoc(true);
        mpDatabase = std::make_unique<TyDbDatabase>();
        // This has to be in place before a transaction is made, because beginTransaction is called
        // from the constructor.
        mHost.answers.transactionId = kHostTransactionId;
        TyDbViewRepUtil::setTyLumbraServiceHost(&mHost);
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    }

    void TearDown() override
    {
        // The recorders are unregistered before the fixture's members die, since the global
        // pointers would otherwise outlive them. The database goes next, while the host it was
        // created under is still running.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        TyDbViewRepUtil::setTyLumbraServiceHost(nullptr);
        mpDatabase.reset();
        TyHvHost::stop();
    }

    TyDbDatabase* db() { return mpDatabase.get(); }

    // Ids of closed objects that stand for drawing views, in ascending order.
    std::vector<TyDbObjectId> addViews(int count)
    {
        std::vector<TyDbObjectId> ids;
        for (int i = 0; i < count; ++i) {
            // A plain record is enough, because the transaction is handed the id of a view and not
            // the view itself.
            auto* pRecord = new TyDbXrecord;
            TyDbObjectId id;
            EXPECT_EQ(db()->addTyDbObject(id, pRecord), Tyrn::eOk);
            pRecord->close();
            ids.push_back(id);
        }
        // Undo announces the views in ascending id order, so sorted ids let a test compare by
        // index.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The operations called from the `from`th call on.
    template <class Calls>
    static std::vector<std::string> operations(const Calls& calls, size_t from = 0)
    {
        // A start at or past the end gives an empty list, which is how a test shows that no
        // further call was made.
        std::vector<std::string> names;
        for (size_t i = from; i < calls.size(); ++i)
            names.push_back(calls[i].operation);
        return names;
    }

    std::vector<std::string> hostOperations(size_t from = 0) const { return operations(mHost.calls(), from); }
    std::vector<std::string> eventOperations(size_t from = 0) const { return operations(mEvents.calls(), from); }

    size_t announcedBulletins() const { return mEvents.callsOf("onBulletinUndoRedo").size(); }

    TyHvRecordingLumbraServiceHost mHost;
    UndoHookEventReactor mEvents;
    std::unique_ptr<TyDbDatabase> mpDatabase;
};

TEST_F(LumbraTransactionTest, CopyingCannotEndTheHostTransactionTwice)
{
    // The destructor ends the host transaction, so a copy would end it a second time.
    static_assert(!std::is_copy_constructible_v<TyHvLumbraTransaction>);
    static_assert(!std::is_copy_assignable_v<TyHvLumbraTransaction>);
    {
        TyHvLumbraTransaction transaction(u"Move", u"Move views", db());
        EXPECT_TRUE(transaction.isTransactionStarted());
    }
    // Leaving the scope commits although no view was reported, so a commit does not depend on
    // there being changes.
    EXPECT_EQ(hostOperations(), (std::vector<std::string>{"beginTransaction", "commitTransaction"}));
}

TEST_F(LumbraTransactionTest, NestedLevelsOnOneDatabaseShareOneHostTransaction)
{
    // Declared outside the block so that it outlives the transaction made on it.
    TyDbDatabase other;
    {
        ProbedTransaction outer(u"Outer", u"outer text", db());
        {
            ProbedTransaction inner(u"Inner", u"inner text", db());
            EXPECT_TRUE(outer.isTransactionStarted());
            EXPECT_FALSE(inner.isTransactionStarted());
            // The count belongs to the database: outer makes it 1, inner 2, and this call 3. Each
            // probe is undone at once, because the destructors rely on the count to tell which
            // level is the outermost.
            EXPECT_EQ(inner.incrementCount(), 3);
            EXPECT_EQ(inner.decrementCount(), 2);
            ProbedTransaction elsewhere(u"Other", u"other text", &other);
            // The second database starts its own count at 1, whatever the depth on the first one.
            EXPECT_EQ(elsewhere.incrementCount(), 2);
            EXPECT_EQ(elsewhere.decrementCount(), 1);
        }
        EXPECT_EQ(outer.incrementCount(), 2);
        EXPECT_EQ(outer.decrementCount(), 1);
        EXPECT_TRUE(outer.isTransactionStarted());
    }
    // Locals die in reverse order: elsewhere commits first, inner merely lowers the count from 2
    // to 1, and outer commits last. The name and text of inner never reach the host.
    const std::vector<std::string> oneOnEach = {"beginTransaction", "beginTransaction", "commitTransaction",
                                                "commitTransaction"};
    EXPECT_EQ(hostOperations(), oneOnEach);
    ASSERT_EQ(mHost.callsOf("beginTransaction")[0].texts, (std::vector<TyString>{u"Outer", u"outer text"}));
    EXPECT_EQ(mHost.callsOf("beginTransaction")[1].texts[0], TyString(u"Other"));

    // Every count went back to nothing: the next transaction talks to the host again.
    ProbedTransaction next(u"Next", u"", db());
    EXPECT_EQ(mHost.callsOf("beginTransaction").size(), 3u);
    // The constructor made the count 1, so the first decrement reaches 0. One more answers -1, the
    // same answer a transaction without a count gives.
    EXPECT_EQ(next.decrementCount(), 0);
    EXPECT_EQ(next.decrementCount(), -1);
}

TEST_F(LumbraTransactionTest, FlagsChooseCommitCancelOrAbort)
{
    struct Case {
        const char* what;
        // The flags taken away before the destructor runs; 0 leaves the defaults on.
        uint32_t cleared;
        std::vector<std::string> host;
        std::vector<std::string> events;
        bool bulletin;
    };
    // The end flag is decisive: without it the host transaction is aborted and no closing event is
    // sent, whatever the bulletin flag says. With it, the bulletin flag chooses between a commit
    // and a cancel, and a cancel is an abort on the host that is still announced as ended.
    const Case cases[] = {
        {"all flags: commit with a bulletin", 0, {"beginTransaction", "commitTransaction"},
         {"onLumbraTransactionStarted", "onLumbraTransactionCommitted"}, true},
        {"no bulletin flag: cancel although views were reported", TyHvLumbraTransaction::kWriteBulletin,
         {"beginTransaction", "abortTransaction"}, {"onLumbraTransactionStarted", "onLumbraTransactionEnded"}, false},
        {"no end flag: abort, unannounced", TyHvLumbraTransaction::kEndOnDestruction,
         {"beginTransaction", "abortTransaction"}, {"onLumbraTransactionStarted"}, false},
        {"neither: abort, unannounced",
         TyHvLumbraTransaction::kEndOnDestruction | TyHvLumbraTransaction::kWriteBulletin,
         {"beginTransaction", "abortTransaction"}, {"onLumbraTransactionStarted"}, false},
    };
    const std::vector<TyDbObjectId> views = addViews(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t hostFrom = mHost.calls().size();
        const size_t eventsFrom = mEvents.calls().size();
        // With the undo history emptied, the undo further down cannot reach the bulletin of an
        // earlier case.
        db()->undoController()->clear();
        {
            // Declared before the transaction, so it is destroyed after it and is still open when
            // the transaction's destructor writes the bulletin.
            TyDbUndoGroup group(db());
            TyHvLumbraTransaction transaction(u"Move", u"Move views", db());
            EXPECT_TRUE(transaction.isFlagOn(TyHvLumbraTransaction::kInteractiveMark));
            // All cases report a view, so a missing bulletin comes from the flags and not from a
            // lack of changes.
            transaction.reportViewChange(views[0], TyGePoint3d(1, 2, 3), TyGePoint3d(4, 5, 6), TyGeVector3d(0, 0, 1));
            transaction.unsetFlag(c.cleared);
            EXPECT_EQ(transaction.isFlagOn(c.cleared), false);
        }
        EXPECT_EQ(hostOperations(hostFrom), c.host);
        // The ending call, whether commit or abort, has to name the transaction the host began.
        EXPECT_EQ(mHost.calls().back().integers, (std::vector<int64_t>{kHostTransactionId}));
        EXPECT_EQ(eventOperations(eventsFrom), c.events);
        for (size_t i = eventsFrom; i < mEvents.calls().size(); ++i)
            EXPECT_EQ(mEvents.calls()[i].integers[0], kHostTransactionId);
        // The recorder keeps the announcements of earlier cases, so the difference is what counts.
        const size_t bulletinsBefore = announcedBulletins();
        db()->undoController()->undo();
        EXPECT_EQ(announcedBulletins() - bulletinsBefore, c.bulletin ? 1u : 0u);
    }
}

TEST_F(LumbraTransactionTest, CommittedBulletinAnnouncesTheFirstReportOfEachViewWithTheHostsText)
{
    const std::vector<TyDbObjectId> views = addViews(2);
    // This differs from the text given to the constructor, so the checks can tell that the host's
    // version is the one announced and filed.
    mHost.answers.transactionText = TyString(u"Move views (host)");
    {
        TyDbUndoGroup group(db());
        TyHvLumbraTransaction transaction(u"Move", u"Move views", db());
        // The views are reported in descending order, and views[1] twice. The report with the
        // nines has to be ignored, because undo goes back to where the view was first.
        transaction.reportViewChange(views[1], TyGePoint3d(2, 0, 0), TyGePoint3d(0, 2, 0), TyGeVector3d(0, 0, 2));
        transaction.reportViewChange(views[0], TyGePoint3d(1, 0, 0), TyGePoint3d(0, 1, 0), TyGeVector3d(0, 0, 1));
        transaction.reportViewChange(views[1], TyGePoint3d(9, 9, 9), TyGePoint3d(9, 9, 9), TyGeVector3d(9, 9, 9));
    }
    ASSERT_EQ(mEvents.callsOf("onLumbraTransactionStarted").size(), 1u);
    EXPECT_EQ(mEvents.callsOf("onLumbraTransactionStarted")[0].texts[0], TyString(u"Move views (host)"));

    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);

    const auto viewCalls = mEvents.callsOf("onLumbraViewsUndoRedo");
    ASSERT_EQ(viewCalls.size(), 2u);
    for (size_t i = 0; i < views.size(); ++i) {
        // The reports are numbered to match: views[0] was reported with ones and views[1] with
        // twos, so index 1 expects (2, 0, 0) and (0, 2, 0).
        const double seed = double(i + 1);
        EXPECT_EQ(viewCalls[i].ids[0], views[i]);
        EXPECT_EQ(viewCalls[i].points, (std::vector<TyGePoint3d>{{seed, 0, 0}, {0, seed, 0}}));
        EXPECT_EQ(viewCalls[i].vectors[0], TyGeVector3d(0, 0, seed));
    }
    const auto bulletinCalls = mEvents.callsOf("onBulletinUndoRedo");
    ASSERT_EQ(bulletinCalls.size(), 1u);
    // The first integer of this call is the kind, so the transaction id comes second; in the
    // transaction events it comes first.
    EXPECT_EQ(bulletinCalls[0].integers[1], kHostTransactionId);
    EXPECT_EQ(bulletinCalls[0].texts[0], TyString(u"Move views (host)"));
}

TEST_F(LumbraTransactionTest, WritingTheBulletinKeepsTheDrawingsModificationFlag)
{
    // Both a clean and an already modified drawing are tried, so a bulletin that merely cleared
    // the flag, or merely set it, would fail one of them.
    for (const int16_t before : {int16_t(0), kTyDbDbmodObjects}) {
        SCOPED_TRACE(before);
        const std::vector<TyDbObjectId> views = addViews(1);
        {
            TyDbUndoGroup group(db());
            TyHvLumbraTransaction transaction(u"Move", u"Move views", db());
            transaction.reportViewChange(views[0], TyGePoint3d(), TyGePoint3d(), TyGeVector3d());
            // Set as the last step in the block, because adding the views above changes the
            // drawing too. What follows is the destructor's work alone.
            ASSERT_EQ(tydbSetDbmod(db(), before), Tyrn::eOk);
        }
        EXPECT_EQ(tydbGetDbmod(db()), before);
        // Shows that the commit did take place; without it an unchanged flag would prove nothing.
        EXPECT_EQ(mHost.calls().back().operation, "commitTransaction");
    }
}

TEST_F(LumbraTransactionTest, WithoutServiceHostTheCountIsKeptAndTheBulletinWrittenButNothingIsAnnounced)
{
    TyDbViewRepUtil::setTyLumbraServiceHost(nullptr);
    const std::vector<TyDbObjectId> views = addViews(1);
    {
        TyDbUndoGroup group(db());
        ProbedTransaction transaction(u"Move", u"Move views", db());
        // Started means that the host began a transaction, so it stays false here although the
        // count is already 1.
        EXPECT_FALSE(transaction.isTransactionStarted());
        EXPECT_EQ(transaction.incrementCount(), 2);
        EXPECT_EQ(transaction.decrementCount(), 1);
        transaction.reportViewChange(views[0], TyGePoint3d(), TyGePoint3d(), TyGeVector3d());
    }
    EXPECT_TRUE(mEvents.calls().empty());

    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    const auto bulletinCalls = mEvents.callsOf("onBulletinUndoRedo");
    ASSERT_EQ(bulletinCalls.size(), 1u);
    // No host gave out an id, so the bulletin is filed with -1 and with the text passed to the
    // constructor.
    EXPECT_EQ(bulletinCalls[0].integers[1], -1);
    EXPECT_EQ(bulletinCalls[0].texts[0], TyString(u"Move views"));
}

TEST_F(LumbraTransactionTest, TransactionsThatNeverReachTheHost)
{
    struct Case {
        const char* what;
        bool cloudDesign;
        const char16_t* name;
        bool withDatabase;
        bool flagsSet;
    };
    // Outside a cloud design the flags stay off as well. An empty name or a missing database
    // leaves them on, so the flags alone do not tell whether a transaction is running.
    const Case cases[] = {
        {"not a cloud-design document", false, u"Move", true, false},
        {"empty name", true, u"", true, true},
        {"no database", true, u"Move", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tySetIsLumbraDoc(c.cloudDesign);
        {
            ProbedTransaction transaction(c.name, u"text", c.withDatabase ? db() : nullptr);
            EXPECT_FALSE(transaction.isTransactionStarted());
            EXPECT_EQ(transaction.isFlagOn(TyHvLumbraTransaction::kEndOnDestruction), c.flagsSet);
            // No count was raised for this transaction, so there is none to lower.
            EXPECT_EQ(transaction.decrementCount(), -1);
            // Reporting has to be harmless here even with a null id, because callers do not first
            // ask whether the transaction started.
            transaction.reportViewChange(TyDbObjectId(), TyGePoint3d(), TyGePoint3d(), TyGeVector3d());
        }
        EXPECT_TRUE(mHost.calls().empty());
        EXPECT_TRUE(mEvents.calls().empty());
        // Restored for the next case, which expects a cloud-design document.
        tySetIsLumbraDoc(true);
    }
    tySetIsLumbraDoc(false);
    ProbedTransaction outside(u"Move", u"text", db());
    EXPECT_EQ(outside.incrementCount(), -1);
}

TEST_F(LumbraTransactionTest, ATransactionMadeWhileTheHostUndoesLeavesTheCountAlone)
{
    const std::vector<TyDbObjectId> views = addViews(1);
    {
        TyDbUndoGroup group(db());
        TyHvLumbraTransaction first(u"Move", u"Move views", db());
        first.reportViewChange(views[0], TyGePoint3d(), TyGePoint3d(), TyGeVector3d());
    }
    // Made after the first one committed, so the count is 1 and a host transaction is open while
    // the undo runs.
    ProbedTransaction outer(u"Outer", u"outer text", db());
    const size_t hostFrom = mHost.calls().size();
    // Starts as true so that the check below also fails if the hook is never called.
    bool startedWhileUndoing = true;
    // The hook holds references to locals of this test, so no undo may run it after the body has
    // ended.
    mEvents.whileUndoing = [&] {
        ProbedTransaction during(u"During", u"during text", db());
        startedWhileUndoing = during.isTransactionStarted();
    };

    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);

    EXPECT_FALSE(startedWhileUndoing);
    EXPECT_EQ(announcedBulletins(), 1u);
    EXPECT_TRUE(hostOperations(hostFrom).empty());
    // The count was still 1, so the transaction made during the undo neither raised it nor lowered
    // it when it ended.
    EXPECT_EQ(outer.incrementCount(), 2);
    EXPECT_EQ(outer.decrementCount(), 1);
}

}
