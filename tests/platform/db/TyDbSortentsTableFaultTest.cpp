// Reordering a block's entities with each allocation made to fail in turn, of the platform heap
// and of operator new: every run answers a failure status or lets the allocation's exception
// out with the table's order as it was, or answers success with the new order.
#include "TyDbTestFixture.h"
#include "TyHvAllocationSweep.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSortentsTable.h"

#include <chrono>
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
        for (int i = 0; i < 6; ++i)
            mIds.push_back(addToModelSpace(db(), new TyDbPoint({double(i), 0, 0})));
    }

    // Sets the relative order of the entities of the given indexes; the table is closed also
    // when an allocation's exception comes out.
    Tyrn::ErrorStatus reorder(const std::vector<int>& indexes)
    {
        TyArray<TyDbObjectId> ids;
        for (int index : indexes)
            ids.append(mIds[size_t(index)]);
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(db()->modelSpaceId(), TyDb::kForWrite);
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
        return opened.pTable->setRelativeDrawOrder(ids);
    }

    // The draw order as indexes into mIds.
    std::vector<int> drawOrder()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(db()->modelSpaceId(), TyDb::kForRead);
        TyDbSortentsTable* pTable = nullptr;
        EXPECT_EQ(pBlock->getSortentsTable(pTable, TyDb::kForRead, false), Tyrn::eOk);
        if (!pTable)
            return {};
        TyArray<TyDbObjectId> ids;
        EXPECT_EQ(pTable->getFullDrawOrder(ids), Tyrn::eOk);
        pTable->close();
        std::vector<int> order;
        for (const TyDbObjectId& id : ids) {
            TyDbObjectPointer<TyDbPoint> pPoint(id, TyDb::kForRead);
            order.push_back(int(pPoint->position().x));
        }
        return order;
    }

    std::vector<TyDbObjectId> mIds;
};

TEST_F(SortentsFaultTest, AReorderThatFailsPartWayLeavesTheOrderAsItWas)
{
    const std::vector<int> start{3, 1, 5, 0, 4, 2};
    const auto prepare = [&] { ASSERT_EQ(reorder(start), Tyrn::eOk); };
    const auto change = [&] { return reorder({2, 0, 5}); };
    for (Source source : kSources) {
        SCOPED_TRACE(nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = TyHvAllocationSweep::sweep(source, prepare, change, [&](uint64_t n,
                                                                                     const Outcome& outcome) {
            SCOPED_TRACE(n);
            EXPECT_EQ(drawOrder(), outcome.failed() ? start : (std::vector<int>{3, 1, 2, 0, 4, 5}));
        });
        TyHvAllocationSweep::report("a reorder", source, runs, started);
        EXPECT_GT(runs, 0u);
    }
}
