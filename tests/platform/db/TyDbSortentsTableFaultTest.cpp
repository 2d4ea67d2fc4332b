// Reordering a block's entities with each allocation made to fail in turn, of the platform heap
// and of operator new: every run answers a failure status or lets the allocation's exception
// out with the table's order as it was, or answers success with the new order. The reorders
// cover a table that lists the whole order, one that does not list every entity, the order it
// holds handed again, entities moved below another, and the first order set in a block.
#include "TyDbTestFixture.h"
#include "TyHvAllocationSweep.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSortentsTable.h"

#include <chrono>
#include <functional>
#include <vector>

using TyHvAllocationSweep::kSources;
using TyHvAllocationSweep::nameOf;
using TyHvAllocationSweep::Outcome;
using TyHvAllocationSweep::Source;

class SortentsFaultTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        mBlockId = db()->modelSpaceId();
        for (int i = 0; i < 6; ++i)
            mIds.push_back(addToModelSpace(db(), new TyDbPoint({double(i), 0, 0})));
    }

    // Points 0 to 5 in a new block without draw-order table, the one the helpers use from then on.
    void useNewBlock()
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock;
        pBlock.create();
        pBlock->setName(u"*U");
        ASSERT_EQ(pBlocks->add(mBlockId, pBlock.object()), Tyrn::eOk);
        for (int i = 0; i < 6; ++i) {
            TyDbObjectPointer<TyDbPoint> pPoint;
            pPoint.create();
            pPoint->setPosition({double(i), 0, 0});
            ASSERT_EQ(pBlock->appendTyDbEntity(mIds[size_t(i)], pPoint.object()), Tyrn::eOk);
        }
    }

    // Runs `operation` on the block's draw-order table, open for write; the table is closed also
    // when an allocation's exception comes out.
    Tyrn::ErrorStatus withTable(const std::function<Tyrn::ErrorStatus(TyDbSortentsTable&)>& operation)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForWrite);
        struct Opened {
            TyDbSortentsTable* pTable = nullptr;
            ~Opened()
            {
                if (pTable)
                    pTable->close();
            }
        } opened;
        if (const Tyrn::ErrorStatus es = pBlock->getSortentsTable(opened.pTable, TyDb::kForWrite, true);
            es != Tyrn::eOk)
            return es;
        return operation(*opened.pTable);
    }

    TyArray<TyDbObjectId> idsOf(const std::vector<int>& indexes) const
    {
        TyArray<TyDbObjectId> ids;
        for (int index : indexes)
            ids.append(mIds[size_t(index)]);
        return ids;
    }

    // Sets the relative order of the entities of the given indexes.
    Tyrn::ErrorStatus reorder(const std::vector<int>& indexes)
    {
        const TyArray<TyDbObjectId> ids = idsOf(indexes);
        return withTable([&](TyDbSortentsTable& table) { return table.setRelativeDrawOrder(ids); });
    }

    Tyrn::ErrorStatus moveBelow(const std::vector<int>& indexes, int target)
    {
        const TyArray<TyDbObjectId> ids = idsOf(indexes);
        return withTable([&](TyDbSortentsTable& table) { return table.moveBelow(ids, mIds[size_t(target)]); });
    }

    Tyrn::ErrorStatus erase(int index)
    {
        TyDbObjectPointer<TyDbPoint> pPoint(mIds[size_t(index)], TyDb::kForWrite);
        return pPoint->erase();
    }

    // The draw order as indexes into mIds: block order while the block has no table.
    std::vector<int> drawOrder()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForRead);
        TyDbSortentsTable* pTable = nullptr;
        TyArray<TyDbObjectId> ids = pBlock->entityIds();
        if (pBlock->getSortentsTable(pTable, TyDb::kForRead, false) == Tyrn::eOk) {
            EXPECT_EQ(pTable->getFullDrawOrder(ids), Tyrn::eOk);
            pTable->close();
        }
        std::vector<int> order;
        for (const TyDbObjectId& id : ids) {
            TyDbObjectPointer<TyDbPoint> pPoint(id, TyDb::kForRead);
            order.push_back(int(pPoint->position().x));
        }
        return order;
    }

    TyDbObjectId mBlockId;
    std::vector<TyDbObjectId> mIds;
};

TEST_F(SortentsFaultTest, AReorderThatFailsPartWayLeavesTheOrderAsItWas)
{
    const std::vector<int> start{3, 1, 5, 0, 4, 2};
    struct Case {
        const char* what;
        // Puts the state the change starts from; the order it draws is `start`.
        std::function<void()> prepare;
        std::function<Tyrn::ErrorStatus()> change;
        std::vector<int> changed;
    };
    const auto listStart = [&] { ASSERT_EQ(reorder(start), Tyrn::eOk); };
    // Entity 5 is a new one, drawn last by its own handle, which the table does not list; the
    // one before it is erased.
    const auto listAllBut5 = [&] {
        ASSERT_EQ(erase(5), Tyrn::eOk);
        ASSERT_EQ(reorder({3, 1, 0, 4, 2}), Tyrn::eOk);
        mIds[5] = addToModelSpace(db(), new TyDbPoint({5, 0, 0}));
    };
    const Case cases[] = {
        {"a subset over a table that lists the whole order", listStart, [&] { return reorder({2, 0, 5}); },
         {3, 1, 2, 0, 4, 5}},
        {"a subset over a table that does not list every entity", listAllBut5, [&] { return reorder({5, 3}); },
         {5, 1, 0, 4, 2, 3}},
        {"the order the table holds", listStart, [&] { return reorder(start); }, start},
        {"entities moved below another", listStart, [&] { return moveBelow({2, 1}, 0); }, {3, 5, 1, 2, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> before = [&] {
            c.prepare();
            return drawOrder();
        }();
        for (Source source : kSources) {
            SCOPED_TRACE(nameOf(source));
            const auto started = std::chrono::steady_clock::now();
            const uint64_t runs =
                TyHvAllocationSweep::sweep(source, c.prepare, c.change, [&](uint64_t n, const Outcome& outcome) {
                    SCOPED_TRACE(n);
                    EXPECT_EQ(drawOrder(), outcome.failed() ? before : c.changed);
                });
            TyHvAllocationSweep::report(c.what, source, runs, started);
            EXPECT_GT(runs, 0u);
        }
    }
}

// The first order set in a block, whose new table takes the order's own room.
TEST_F(SortentsFaultTest, AFirstOrderThatFailsPartWayLeavesTheBlockOrder)
{
    for (Source source : kSources) {
        SCOPED_TRACE(nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = TyHvAllocationSweep::sweep(
            source, [&] { useNewBlock(); }, [&] { return reorder({2, 0, 5}); },
            [&](uint64_t n, const Outcome& outcome) {
                SCOPED_TRACE(n);
                const std::vector<int> blockOrder{0, 1, 2, 3, 4, 5};
                const std::vector<int> reordered{2, 1, 0, 3, 4, 5};
                EXPECT_EQ(drawOrder(), outcome.failed() ? blockOrder : reordered);
            });
        TyHvAllocationSweep::report("a first order", source, runs, started);
        EXPECT_GT(runs, 0u);
    }
}
