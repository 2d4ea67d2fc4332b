// The draw-order table of a block: made on demand in the block's extension dictionary, entities
// reordered among themselves while the others keep their places, moved below another, refused
// lists, lists handed over a table that holds the whole order, and the order filed, read back
// and undone.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbObjectReactor.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSortentsTable.h"
#include "db/TyDbUndoController.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the draw-order table of one block of five points, small enough for the expected orders to
// be written out. The point of index i stands at x = i, so drawOrder() recognises entities by
// their position, even in a database read back from a file where the ids are others. reorder()
// makes the table when there is none, while drawOrder() expects to find one, so a test has to
// reorder or otherwise make the table before it reads. The reactor logs what the table announces,
// to show that a list changing nothing stays silent.
class RecordingReactor : public TyDbObjectReactor {
public:
    void openedForModify(const TyDbObject*) override { mEvents.push_back("openedForModify"); }
    void modified(const TyDbObject*) override { mEvents.push_back("modified"); }
    std::vector<std::string> mEvents;
};

}

class SortentsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForRead);
        pBlocks->getAt(kTyDbModelSpace, mBlockId);
        // The x coordinate is the point's identity for drawOrder(), so it must equal the index in
        // mIds. Points added later by the tests keep to this.
        for (int i = 0; i < 5; ++i)
            mIds.push_back(addToModelSpace(db(), new TyDbPoint({double(i), 0, 0})));
    }

    // Sets the relative order of the entities of the given indexes; *pModified tells whether
    // that modified the table.
    Tyrn::ErrorStatus reorder(const std::vector<int>& indexes, bool* pModified = nullptr)
    {
        // Making a missing table needs the block open for write, even though an existing one could
        // be reached without it.
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForWrite);
        TyDbSortentsTable* pTable = nullptr;
        if (const Tyrn::ErrorStatus es = pBlock->getSortentsTable(pTable, TyDb::kForWrite, true); es != Tyrn::eOk)
            return es;
        TyArray<TyDbObjectId> ids;
        for (int index : indexes)
            ids.append(mIds[size_t(index)]);
        const Tyrn::ErrorStatus es = pTable->setRelativeDrawOrder(ids);
        // Asked while the table is still open, since the answer concerns this opening. If the
        // table could not be had, *pModified keeps the caller's value.
        if (pModified)
            *pModified = pTable->isModified();
        pTable->close();
        return es;
    }

    // The draw order as indexes into mIds.
    std::vector<int> drawOrder(TyDbObjectId blockId)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
        TyDbSortentsTable* pTable = nullptr;
        EXPECT_EQ(pBlock->getSortentsTable(pTable, TyDb::kForRead, false), Tyrn::eOk);
        // EXPECT_EQ records a failure but goes on, so the null pointer has to be caught here.
        if (!pTable)
            return {};
        TyArray<TyDbObjectId> ids;
        EXPECT_EQ(pTable->getFullDrawOrder(ids), Tyrn::eOk);
        pTable->close();
        std::vector<int> order;
        for (const TyDbObjectId& id : ids) {
            TyDbObjectPointer<TyDbPoint> pPoint(id, TyDb::kForRead);
            // An id that does not open as a point becomes -1, which no expected order contains.
            // The cast is exact because the coordinates are small whole numbers.
            order.push_back(pPoint.openStatus() == Tyrn::eOk ? int(pPoint->position().x) : -1);
        }
        return order;
    }

    std::vector<int> drawOrder() { return drawOrder(mBlockId); }

    TyDbObjectId addBlock()
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        // All blocks are added under this one name and add() is expected to take it each time, so
        // a test can call this as often as it likes.
        pBlock->setName(u"*U");
        TyDbObjectId blockId;
        EXPECT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
        pBlock->close();
        return blockId;
    }

    TyDbObjectId addPoint(TyDbObjectId blockId, double x)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        auto* pPoint = new TyDbPoint({x, 0, 0});
        TyDbObjectId pointId;
        EXPECT_EQ(pBlock->appendTyDbEntity(pointId, pPoint), Tyrn::eOk);
        pPoint->close();
        return pointId;
    }

    // Points 0 to 4 in a new block, the one the helpers order from then on.
    void useNewBlock()
    {
        // Both members change together: the indexes in mIds have to belong to the block that
        // reorder() and drawOrder() open. The earlier block stays in the database with its own
        // points.
        mBlockId = addBlock();
        mIds.clear();
        for (int i = 0; i < 5; ++i)
            mIds.push_back(addPoint(mBlockId, double(i)));
    }

    // Makes the table if there is none, hence the write opening of the block. Table and block are
    // closed again on return, so the caller is free to open the table itself.
    TyDbObjectId tableId()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForWrite);
        TyDbSortentsTable* pTable = nullptr;
        EXPECT_EQ(pBlock->getSortentsTable(pTable, TyDb::kForRead, true), Tyrn::eOk);
        if (!pTable)
            return TyDbObjectId();
        const TyDbObjectId id = pTable->objectId();
        pTable->close();
        return id;
    }

    TyDbObjectId mBlockId;
    std::vector<TyDbObjectId> mIds;
};

TEST_F(SortentsTest, AMissingTableIsKeyNotFoundUnlessItIsToBeMade)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForWrite);
    TyDbSortentsTable* pTable = nullptr;
    EXPECT_EQ(pBlock->getSortentsTable(pTable, TyDb::kForRead, false), Tyrn::eKeyNotFound);
    EXPECT_EQ(pTable, nullptr);
    ASSERT_EQ(pBlock->getSortentsTable(pTable, TyDb::kForRead, true), Tyrn::eOk);
    // The opening asked for decides how the table is handed back, also when the call has just made
    // it: it was written to, yet comes back readable only.
    EXPECT_TRUE(pTable->isReadEnabled());
    EXPECT_FALSE(pTable->isWriteEnabled());
    EXPECT_EQ(pTable->blockId(), mBlockId);
    const TyDbObjectId tableId = pTable->objectId();
    pTable->close();
    TyDbObjectPointer<TyDbDictionary> pExtension(pBlock->extensionDictionary(), TyDb::kForRead);
    TyDbObjectId entered;
    ASSERT_EQ(pExtension->getAt(kTyDbSortentsKey, entered), Tyrn::eOk);
    EXPECT_EQ(entered, tableId);
    // Asking again with the make flag set must find the entry just made and not put a second table
    // in its place.
    ASSERT_EQ(pBlock->getSortentsTable(pTable, TyDb::kForRead, true), Tyrn::eOk);
    EXPECT_EQ(pTable->objectId(), tableId);
    pTable->close();
}

TEST_F(SortentsTest, MakingATableNeedsTheBlockOpenForWrite)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForRead);
    TyDbSortentsTable* pTable = nullptr;
    EXPECT_EQ(pBlock->getSortentsTable(pTable, TyDb::kForWrite, true), Tyrn::eWasNotOpenForWrite);
    EXPECT_EQ(pTable, nullptr);
    // The refusal comes before anything is made, so not even an empty extension dictionary is left
    // on the block.
    EXPECT_TRUE(pBlock->extensionDictionary().isNull());
}

TEST_F(SortentsTest, TheGivenEntitiesFillTheirOwnPlacesInTheGivenOrder)
{
    // An empty list is accepted and is enough to make the table, which then gives the order in
    // which the points were appended.
    ASSERT_EQ(reorder({}), Tyrn::eOk);
    EXPECT_EQ(drawOrder(), (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(reorder({3, 1}), Tyrn::eOk);
    EXPECT_EQ(drawOrder(), (std::vector<int>{0, 3, 2, 1, 4}));
    // In {0, 3, 2, 1, 4} the entities 0, 2 and 4 hold the first, middle and last places. These are
    // filled with 4, 2 and 0 in turn, so 2 lands where it was while 3 and 1 are not touched.
    ASSERT_EQ(reorder({4, 2, 0}), Tyrn::eOk);
    EXPECT_EQ(drawOrder(), (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST_F(SortentsTest, AReorderRefusedForABadListChangesNothing)
{
    // Swaps 0 and 2 to give {2, 1, 0, 3, 4}. Starting from an order other than the appended one
    // lets the last check tell an unchanged table from a reset one.
    ASSERT_EQ(reorder({2, 0}), Tyrn::eOk);
    EXPECT_EQ(reorder({1, 1}), Tyrn::eInvalidInput);
    const TyDbObjectId elsewhere = addToDictionary(db(), u"note", new TyDbTestNote);
    // Index 5 now names an object that lives in a dictionary and not in the block. The same slot
    // is then overwritten with a null id for the third refusal.
    mIds.push_back(elsewhere);
    EXPECT_EQ(reorder({5, 1}), Tyrn::eInvalidInput);
    mIds.back() = TyDbObjectId();
    EXPECT_EQ(reorder({5}), Tyrn::eInvalidInput);
    EXPECT_EQ(drawOrder(), (std::vector<int>{2, 1, 0, 3, 4}));
}

// An order set again as the table holds it, as regenerations do, leaves the table unmodified;
// one that changes the order, or meets an entity the table does not list yet, modifies it.
TEST_F(SortentsTest, OnlyAnOrderThatChangesTheTableModifiesIt)
{
    const std::vector<int> reversed{4, 3, 2, 1, 0};
    ASSERT_EQ(reorder(reversed), Tyrn::eOk);
    // Starts as the opposite of what is expected, so that a reorder() that never set it would fail
    // the check. The same is done below before the true case.
    bool modified = true;
    ASSERT_EQ(reorder(reversed, &modified), Tyrn::eOk);
    EXPECT_FALSE(modified);
    EXPECT_EQ(drawOrder(), reversed);
    ASSERT_EQ(reorder({3, 4, 2, 1, 0}, &modified), Tyrn::eOk);
    EXPECT_TRUE(modified);
    EXPECT_EQ(drawOrder(), (std::vector<int>{3, 4, 2, 1, 0}));
    // The list that follows equals the order already held, so the new point, which it leaves out,
    // is the sole reason for the table to be modified.
    mIds.push_back(addToModelSpace(db(), new TyDbPoint({5, 0, 0})));
    modified = false;
    ASSERT_EQ(reorder({3, 4, 2, 1, 0}, &modified), Tyrn::eOk);
    EXPECT_TRUE(modified);
    EXPECT_EQ(drawOrder(), (std::vector<int>{3, 4, 2, 1, 0, 5}));
}

// A list handed to a table that holds the whole order, as every regeneration from the third on
// hands it. Index 5 of a list is the id the case adds. The same order again changes nothing and
// tells no reactor; a changed order is set; a list refused leaves the order as it was, also when
// the entities it names are the ones the table lists in that order.
TEST_F(SortentsTest, AListOverAHeldOrderIsSetOrRefusedAsTheBlockStands)
{
    // The reverse of the appended order, so a table that lost its entries and fell back on the
    // block's own order would be noticed.
    const std::vector<int> held{4, 3, 2, 1, 0};
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<int> list;
        Tyrn::ErrorStatus status;
        std::vector<int> order;
        bool modifies;
    };
    // ASSERT_EQ returns from the function it stands in, which must therefore return void. A
    // failure here ends the lambda and not the test.
    const auto erase = [this](int index) {
        TyDbObjectPointer<TyDbPoint> pPoint(mIds[size_t(index)], TyDb::kForWrite);
        ASSERT_EQ(pPoint->erase(), Tyrn::eOk);
    };
    // The entity is not erased and can still be opened. It merely has another owner, which must be
    // enough to refuse a list naming it.
    const auto giveAway = [this](int index) {
        TyDbObjectPointer<TyDbBlockTableRecord> pOther(addBlock(), TyDb::kForWrite);
        TyDbObjectIdArray given;
        given.append(mIds[size_t(index)]);
        ASSERT_EQ(pOther->assumeOwnershipOf(given), Tyrn::eOk);
    };
    // The expected order and the modifies flag are separate on purpose. The lists {3, 1} and {}
    // leave the drawn order as it was and still count as a modification; of the accepted lists,
    // only the full held order passes as no change. In the refused cases with entity 2 erased or
    // given away, the order reads {4, 3, 1, 0} because reading leaves it out, not because the list
    // was applied.
    const Case cases[] = {
        {"the held order again", [] {}, held, Tyrn::eOk, held, false},
        {"one entity moved", [] {}, {3, 4, 2, 1, 0}, Tyrn::eOk, {3, 4, 2, 1, 0}, true},
        {"a subset in the held order", [] {}, {3, 1}, Tyrn::eOk, held, true},
        {"the empty list", [] {}, {}, Tyrn::eOk, held, true},
        {"an id twice", [] {}, {4, 3, 2, 1, 1}, Tyrn::eInvalidInput, held, false},
        {"a null id", [this] { mIds.push_back(TyDbObjectId()); }, {4, 3, 2, 1, 0, 5}, Tyrn::eInvalidInput, held,
         false},
        {"an object that is no entity", [this] { mIds.push_back(addToDictionary(db(), u"note", new TyDbTestNote)); },
         {4, 3, 2, 1, 0, 5}, Tyrn::eInvalidInput, held, false},
        {"an entity of another block", [this] { mIds.push_back(addPoint(addBlock(), 5)); }, {4, 3, 2, 1, 0, 5},
         Tyrn::eInvalidInput, held, false},
        {"an erased entity of the held order", [&] { erase(2); }, held, Tyrn::eInvalidInput, {4, 3, 1, 0}, false},
        {"an entity the block gave to another", [&] { giveAway(2); }, held, Tyrn::eInvalidInput, {4, 3, 1, 0},
         false},
        {"the held order without an erased entity", [&] { erase(2); }, {4, 3, 1, 0}, Tyrn::eOk, {4, 3, 1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new block for each case, so that an erased point or an extra id from one case cannot
        // reach the next.
        useNewBlock();
        ASSERT_EQ(reorder(held), Tyrn::eOk);
        // Comes after the held order is set, so the table still lists what the case then erases or
        // gives away.
        c.change();
        RecordingReactor reactor;
        {
            // Attached after the first reorder, so its events are not logged. The inner scope
            // closes the table before reorder() opens it for write.
            TyDbObjectPointer<TyDbSortentsTable> pTable(tableId(), TyDb::kForRead);
            pTable->addReactor(&reactor);
        }
        bool modified = false;
        EXPECT_EQ(reorder(c.list, &modified), c.status);
        EXPECT_EQ(drawOrder(), c.order);
        EXPECT_EQ(modified, c.modifies);
        // Silence is the condition for an unmodified table: not even openedForModify may be heard.
        // For a modified one, some event is enough.
        EXPECT_EQ(reactor.mEvents.empty(), !c.modifies);
        TyDbObjectPointer<TyDbSortentsTable> pTable(tableId(), TyDb::kForRead);
        // The reactor is a local of the loop body, so it must be detached before the pass ends or
        // the table would keep a pointer to a destroyed object.
        pTable->removeReactor(&reactor);
    }
}

TEST_F(SortentsTest, EntitiesMovedBelowATargetAreDrawnJustBeforeIt)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForWrite);
    TyDbSortentsTable* pTable = nullptr;
    ASSERT_EQ(pBlock->getSortentsTable(pTable, TyDb::kForWrite, true), Tyrn::eOk);
    TyArray<TyDbObjectId> moving;
    moving.append(mIds[4]);
    moving.append(mIds[2]);
    // The moved entities keep their order among themselves as drawn, 2 before 4, although the list
    // names 4 first. Placed just before 1 they give {0, 2, 4, 1, 3}.
    EXPECT_EQ(pTable->moveBelow(moving, mIds[1]), Tyrn::eOk);
    // The target is one of the entities being moved, so there is no place to put them before. The
    // order from the call above must survive the refusal.
    EXPECT_EQ(pTable->moveBelow(moving, mIds[2]), Tyrn::eInvalidInput);
    // Table and block were opened for write here and are closed before drawOrder() opens both for
    // read.
    pTable->close();
    pBlock.close();
    EXPECT_EQ(drawOrder(), (std::vector<int>{0, 2, 4, 1, 3}));
}

TEST_F(SortentsTest, ErasedEntitiesLeaveTheOrderAndNewOnesComeLast)
{
    // Gives {4, 1, 2, 3, 0}. Erasing 2 closes the gap without moving the others, and the new point
    // goes behind 0 although no list has named it.
    ASSERT_EQ(reorder({4, 0}), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbPoint> pPoint(mIds[2], TyDb::kForWrite);
        ASSERT_EQ(pPoint->erase(), Tyrn::eOk);
    }
    mIds.push_back(addToModelSpace(db(), new TyDbPoint({5, 0, 0})));
    EXPECT_EQ(drawOrder(), (std::vector<int>{4, 1, 3, 0, 5}));
}

TEST_F(SortentsTest, TheOrderIsFiledAndReadBackInBothForms)
{
    // The places of 0, 1 and 3 are filled with 3, 0 and 1, giving {3, 0, 2, 1, 4}, which differs
    // from the order in which the file's entities were appended.
    ASSERT_EQ(reorder({3, 0, 1}), Tyrn::eOk);
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf(asText ? "order.tdx" : "order.tyd");
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        TyDbDatabase reopened(false, true);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        TyDbObjectPointer<TyDbBlockTable> pBlocks(reopened.blockTableId(), TyDb::kForRead);
        TyDbObjectId modelSpaceId;
        ASSERT_EQ(pBlocks->getAt(kTyDbModelSpace, modelSpaceId), Tyrn::eOk);
        pBlocks.close();
        // The block id has to come from the reopened database, as mBlockId belongs to the one that
        // was saved.
        EXPECT_EQ(drawOrder(modelSpaceId), (std::vector<int>{3, 0, 2, 1, 4}));
    }
}

// A drawing file holds no erased object: the order saved lists the entities left, and an erased
// one does not come back as an entry naming nothing.
TEST_F(SortentsTest, ASavedOrderLeavesErasedEntitiesOut)
{
    // Gives {3, 1, 2, 0, 4}. Entity 2 then goes from the middle, so an entry left behind in the
    // file would show as an extra -1 between 1 and 0.
    ASSERT_EQ(reorder({3, 2, 0}), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbPoint> pPoint(mIds[2], TyDb::kForWrite);
        ASSERT_EQ(pPoint->erase(), Tyrn::eOk);
    }
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf(asText ? "erased.tdx" : "erased.tyd");
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        TyDbDatabase reopened(false, true);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        TyDbObjectPointer<TyDbBlockTable> pBlocks(reopened.blockTableId(), TyDb::kForRead);
        TyDbObjectId modelSpaceId;
        ASSERT_EQ(pBlocks->getAt(kTyDbModelSpace, modelSpaceId), Tyrn::eOk);
        pBlocks.close();
        EXPECT_EQ(drawOrder(modelSpaceId), (std::vector<int>{3, 1, 0, 4}));
    }
}

TEST_F(SortentsTest, UndoPutsTheEarlierOrderBack)
{
    ASSERT_EQ(reorder({1, 0}), Tyrn::eOk);
    {
        // The group must end before undo() is called, hence the inner scope. The reorder before it
        // lies outside the group, so one undo leads back to {1, 0, 2, 3, 4} and not to the
        // appended order.
        TyDbUndoGroup group(db());
        ASSERT_EQ(reorder({4, 1}), Tyrn::eOk);
    }
    EXPECT_EQ(drawOrder(), (std::vector<int>{4, 0, 2, 3, 1}));
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    EXPECT_EQ(drawOrder(), (std::vector<int>{1, 0, 2, 3, 4}));
}
