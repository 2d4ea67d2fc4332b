// The queue of objects to be drawn again: what it keeps, in which order, in whose database, and
// what it refuses.
#include "TyDbTestFixture.h"

#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegenQueue.h"

namespace {

// Queues ids through both forms of tydbQueueForRegen(), an array with a count and a single id, and
// reads them back for each database. Each id goes to the queue of its own database, so one call
// can fill several. Null, erased and already queued ids are passed over without an error.
class RegenQueue : public DbTest {
protected:
    TyDbObjectId addCircle(TyDbDatabase* pDatabase) { return addToModelSpace(pDatabase, new TyDbTestCircle); }
};

TEST_F(RegenQueue, KeepsEachLiveIdOnceInOrderInItsOwnDatabase)
{
    const TyDbObjectId first = addCircle(db());
    const TyDbObjectId second = addCircle(db());
    const TyDbObjectId erased = addCircle(db());
    {
        TyDbObjectPointer<TyDbEntity> pErased(erased, TyDb::kForWrite);
        ASSERT_EQ(pErased->erase(), Tyrn::eOk);
    }
    TyDbDatabase other;
    const TyDbObjectId foreign = addCircle(&other);

    // second stands before first, so the expected result shows the order of queueing and not of
    // creation. Queueing second again below neither repeats nor moves it.
    const TyDbObjectId ids[] = {second, TyDbObjectId(), erased, foreign, first};
    ASSERT_EQ(tydbQueueForRegen(ids, 5), Tyrn::eOk);
    ASSERT_EQ(tydbQueueForRegen(second), Tyrn::eOk);

    EXPECT_EQ(tydbRegenQueue(db()), (TyDbObjectIdArray{second, first}));
    EXPECT_EQ(tydbRegenQueue(&other), TyDbObjectIdArray{foreign});

    tydbClearRegenQueue(db());
    EXPECT_EQ(tydbRegenQueue(db()), TyDbObjectIdArray());
    EXPECT_EQ(tydbRegenQueue(&other), TyDbObjectIdArray{foreign});
}

TEST_F(RegenQueue, RefusesACountItCannotReadAndQueuesNothing)
{
    const TyDbObjectId id = addCircle(db());
    struct Case {
        const char* what;
        const TyDbObjectId* pIds;
        int count;
        Tyrn::ErrorStatus expected;
    };
    // A null pointer is refused only when the count promises ids.
    const Case cases[] = {
        {"negative count", &id, -1, Tyrn::eInvalidInput},
        {"no ids for a count", nullptr, 1, Tyrn::eInvalidInput},
        {"no ids and nothing to queue", nullptr, 0, Tyrn::eOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tydbQueueForRegen(c.pIds, c.count), c.expected);
        EXPECT_EQ(tydbRegenQueue(db()), TyDbObjectIdArray());
    }
}

}
