/*
 * Checks that bulletin records in the undo history tell the registered events reactor when they
 * are undone and redone. The fixture starts the host, makes a database and registers a recording
 * reactor. The record helpers write one partial undo record inside an undo group, after which the
 * tests step the undo controller and read the calls the reactor noted. A Halvorn record announces
 * 1 for undo and 2 for redo, a Lumbra record 3 and 4, preceded by one call for each changed view.
 * Recording works only while an undo group is open.
 */
#include "TyHvHost.h"
#include "TyHvRecordingEventReactor.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbXrecord.h"
#include "imported/TyDbHalvornBulletin.h"
#include "imported/TyDbLumbraBulletin.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Needs 37 bits, so an id cut to 32 bits on its way through the undo record would be noticed.
constexpr int64_t kTransactionId = 0x1234567890;

class BulletinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mReactor);
    }

    void TearDown() override
    {
        // The registration is a plain pointer to a member of this fixture, so it is withdrawn
        // first. The database goes next, while the host is still running.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        mpDatabase.reset();
        TyHvHost::stop();
    }

    TyDbDatabase* db() { return mpDatabase.get(); }
    TyDbUndoController* undo() { return db()->undoController(); }

    TyDbObjectId addClosed(TyDbObject* pObject)
    {
        TyDbObjectId id;
        EXPECT_EQ(db()->addTyDbObject(id, pObject), Tyrn::eOk);
        // Closing lets the tests open the object by id afterwards. Adding it outside a group
        // leaves no undo group behind, so the helpers' groups hold just the bulletin record.
        pObject->close();
        return id;
    }

    // Ids of closed objects that stand for drawing views, in ascending order.
    std::vector<TyDbObjectId> addViews(int count)
    {
        std::vector<TyDbObjectId> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(addClosed(new TyDbXrecord));
        // The tests index into this list and expect announcements by ascending id, so views[0]
        // must be the lowest.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // A model-documentation change: a bulletin record written inside one undo group.
    TyDbObjectId recordHalvornChange()
    {
        const TyDbObjectId id = addClosed(new TyDbHalvornBulletin);
        // Declared before the pointer so that it is destroyed after it, and the bulletin closes
        // while the group is still open.
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbHalvornBulletin> pBulletin(id, TyDb::kForWrite);
        EXPECT_EQ(pBulletin->recordPartialUndo(TyDbHalvornBulletin::kUndoCode), Tyrn::eOk);
        return id;
    }

    // A cloud-design transaction that changed these views, each reported with its own data, in
    // the order given.
    TyDbObjectId recordLumbraChange(const std::vector<ModifiedViewData>& reports)
    {
        const TyDbObjectId id = addClosed(new TyDbLumbraBulletin);
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbLumbraBulletin> pBulletin(id, TyDb::kForWrite);
        // The views must be reported before recordPartialUndo, which puts them into the undo
        // record together with the transaction.
        for (const ModifiedViewData& report : reports)
            pBulletin->reportViewChange(report);
        EXPECT_EQ(pBulletin->recordPartialUndo(TyDbLumbraBulletin::kUndoCode, kTransactionId, u"Move views"),
                  Tyrn::eOk);
        return id;
    }

    static ModifiedViewData viewData(TyDbObjectId viewId, double seed)
    {
        // The seed goes to a different axis in each of the three values, so swapped fields would
        // not compare equal.
        return {viewId, TyGePoint3d(seed, 0, 0), TyGePoint3d(0, seed, 0), TyGeVector3d(0, 0, seed)};
    }

    std::vector<int64_t> announcedKinds() const
    {
        std::vector<int64_t> kinds;
        // The first integer of the call is the kind, the second the transaction id.
        for (const auto& call : mReactor.callsOf("onBulletinUndoRedo"))
            kinds.push_back(call.integers[0]);
        return kinds;
    }

    TyHvRecordingEventReactor mReactor;
    std::unique_ptr<TyDbDatabase> mpDatabase;
};

TEST_F(BulletinTest, HalvornBulletinAnnouncesUndoThenRedoThenUndoAgain)
{
    recordHalvornChange();

    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    ASSERT_EQ(undo()->redo(), Tyrn::eOk);
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);

    const auto calls = mReactor.callsOf("onBulletinUndoRedo");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(announcedKinds(), (std::vector<int64_t>{1, 2, 1}));
    for (const auto& call : calls) {
        EXPECT_EQ(call.pointers[0], db());
        // A Halvorn record has no transaction, so its id is 0 and its text empty.
        EXPECT_EQ(call.integers[1], 0);
        EXPECT_TRUE(call.texts[0].isEmpty());
    }
    EXPECT_TRUE(mReactor.callsOf("onLumbraViewsUndoRedo").empty());
}

TEST_F(BulletinTest, LumbraBulletinAnnouncesEachViewInIdOrderBeforeTheTransaction)
{
    const std::vector<TyDbObjectId> views = addViews(3);
    // Reported as third, first, second, with seeds that belong to the view and not to the order of
    // reporting. The loop below can therefore expect seed i + 1 for views[i].
    recordLumbraChange({viewData(views[2], 3), viewData(views[0], 1), viewData(views[1], 2)});

    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    ASSERT_EQ(mReactor.calls().size(), 4u);
    for (size_t i = 0; i < views.size(); ++i) {
        const auto& call = mReactor.calls()[i];
        ASSERT_EQ(call.operation, "onLumbraViewsUndoRedo");
        EXPECT_EQ(call.ids[0], views[i]);
        const double seed = static_cast<double>(i + 1);
        EXPECT_EQ(call.points[0], TyGePoint3d(seed, 0, 0));
        EXPECT_EQ(call.points[1], TyGePoint3d(0, seed, 0));
        EXPECT_EQ(call.vectors[0], TyGeVector3d(0, 0, seed));
    }
    const auto& transaction = mReactor.calls()[3];
    ASSERT_EQ(transaction.operation, "onBulletinUndoRedo");
    EXPECT_EQ(transaction.pointers[0], db());
    EXPECT_EQ(transaction.integers, (std::vector<int64_t>{3, kTransactionId}));
    EXPECT_EQ(transaction.texts[0], TyString(u"Move views"));

    ASSERT_EQ(undo()->redo(), Tyrn::eOk);
    // Redo adds four more calls, at 4 to 7. The views come in ascending order again, not reversed,
    // and the transaction last.
    ASSERT_EQ(mReactor.calls().size(), 8u);
    EXPECT_EQ(mReactor.calls()[4].ids[0], views[0]);
    EXPECT_EQ(mReactor.calls()[6].ids[0], views[2]);
    EXPECT_EQ(mReactor.calls()[7].integers, (std::vector<int64_t>{4, kTransactionId}));
    EXPECT_EQ(mReactor.calls()[7].texts[0], TyString(u"Move views"));
}

TEST_F(BulletinTest, ReportingAViewAgainKeepsItsFirstReport)
{
    const std::vector<TyDbObjectId> views = addViews(1);
    // The second report differs only in its seed, 9 against 1, so the points announced tell which
    // of the two was kept.
    recordLumbraChange({viewData(views[0], 1), viewData(views[0], 9)});

    ASSERT_EQ(undo()->undo(), Tyrn::eOk);

    const auto calls = mReactor.callsOf("onLumbraViewsUndoRedo");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].points[0], TyGePoint3d(1, 0, 0));
    EXPECT_EQ(calls[0].vectors[0], TyGeVector3d(0, 0, 1));
}

// Without an events interface the records must still alternate: after an undo and a redo
// unannounced, the next undo is again an undo.
TEST_F(BulletinTest, WithoutEventsInterfaceNothingIsAnnouncedButRecordsStillAlternate)
{
    const std::vector<TyDbObjectId> views = addViews(2);
    recordHalvornChange();
    recordLumbraChange({viewData(views[0], 1), viewData(views[1], 2)});
    // Withdrawn after both records are written, so the four steps below run over real records with
    // nobody to tell.
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);

    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    ASSERT_EQ(undo()->redo(), Tyrn::eOk);
    ASSERT_EQ(undo()->redo(), Tyrn::eOk);
    EXPECT_TRUE(mReactor.calls().empty());

    TyHalvornEventReactorMgr::setHalvornEventReactor(&mReactor);
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    ASSERT_EQ(undo()->undo(), Tyrn::eOk);
    // The last group is undone first, so the Lumbra kind 3 comes before the Halvorn kind 1. Kinds
    // 4 and 2 here would mean that the silent steps had not switched the records over.
    EXPECT_EQ(announcedKinds(), (std::vector<int64_t>{3, 1}));
    EXPECT_EQ(mReactor.callsOf("onLumbraViewsUndoRedo").size(), 2u);
}

TEST_F(BulletinTest, RecordingWhileTheHostRecordsNoUndoAnswersNotApplicableAndLeavesNoGroup)
{
    const TyDbObjectId halvornId = addClosed(new TyDbHalvornBulletin);
    const TyDbObjectId lumbraId = addClosed(new TyDbLumbraBulletin);
    {
        TyDbObjectPointer<TyDbHalvornBulletin> pBulletin(halvornId, TyDb::kForWrite);
        // No TyDbUndoGroup is open here, which is what makes both calls answer eNotApplicable.
        EXPECT_EQ(pBulletin->recordPartialUndo(TyDbHalvornBulletin::kUndoCode), Tyrn::eNotApplicable);
    }
    {
        TyDbObjectPointer<TyDbLumbraBulletin> pBulletin(lumbraId, TyDb::kForWrite);
        EXPECT_EQ(pBulletin->recordPartialUndo(TyDbLumbraBulletin::kUndoCode, kTransactionId, u"x"),
                  Tyrn::eNotApplicable);
    }
    EXPECT_EQ(undo()->numUndoGroups(), 0);
    EXPECT_EQ(undo()->undo(), Tyrn::eNotApplicable);
    EXPECT_TRUE(mReactor.calls().empty());
}

TEST_F(BulletinTest, ATransactionTextTheUndoRecordCouldNotGiveBackIsRefusedAndNothingIsRecorded)
{
    const TyDbObjectId id = addClosed(new TyDbLumbraBulletin);
    {
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbLumbraBulletin> pBulletin(id, TyDb::kForWrite);
        // The length of 10 is given explicitly, 4 + 1 + 5 characters, because a view made from the
        // literal alone would end at the embedded null.
        EXPECT_EQ(pBulletin->recordPartialUndo(TyDbLumbraBulletin::kUndoCode, kTransactionId,
                                               TyString(std::u16string_view(u"Move\0views", 10))),
                  Tyrn::eInvalidInput);
    }
    undo()->undo();
    EXPECT_TRUE(mReactor.callsOf("onBulletinUndoRedo").empty());
}

TEST_F(BulletinTest, RecordOfAnotherClassGoesToTheBaseAndAnnouncesNothing)
{
    TyDbHalvornBulletin halvorn;
    TyDbLumbraBulletin lumbra;
    // A null filer is enough, since no record content takes part: the class descriptor alone leads
    // to eWrongObjectType.
    EXPECT_EQ(halvorn.applyPartialUndo(nullptr, TyDbLumbraBulletin::desc()), Tyrn::eWrongObjectType);
    EXPECT_EQ(lumbra.applyPartialUndo(nullptr, TyDbHalvornBulletin::desc()), Tyrn::eWrongObjectType);
    EXPECT_TRUE(mReactor.calls().empty());
}

}
