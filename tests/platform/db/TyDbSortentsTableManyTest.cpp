// The draw-order table over a block of thousands of entities: rounds of reorders of scattered
// subsets against a plain model of the rule (the given entities fill the places they held, in
// the order given), also with entities erased and added between them, and refused lists that
// change nothing.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSortentsTable.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// Drives a draw-order table of 2000 points and a plain vector, mModel, through the same reorders
// and compares the two. Both speak in indexes into mIds: reorder() turns a list of indexes into
// ids for the table, reorderModel() applies the list to the vector, and drawOrder() turns the
// table's ids back into indexes. So mIds may grow but must not shrink or be reordered; an erased
// entity leaves mModel and keeps its slot in mIds.
constexpr int kEntityCount = 2000;

// A fixed sequence of pseudo-random numbers, so that every run reorders the same subsets.
class Sequence {
public:
    uint32_t next(uint32_t bound)
    {
        // The unsigned product wraps modulo 2 to the 64th, which is defined. The low bits of such
        // a generator repeat quickly, so the result is taken from the top 31. A bound of 0 would
        // divide by zero.
        mState = mState * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(mState >> 33) % bound;
    }

private:
    uint64_t mState = 42;
};

}

class ManySortentsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForRead);
        pBlocks->getAt(kTyDbModelSpace, mModelSpaceId);
        pBlocks.close();
        for (int i = 0; i < kEntityCount; ++i) {
            mIds.push_back(addToModelSpace(db(), new TyDbPoint({double(i), 0, 0})));
            mModel.push_back(i);
        }
    }

    // The block is opened for write because the first call makes the table. A negative index is
    // sent as a null id, which is how the refusal test damages a list.
    Tyrn::ErrorStatus reorder(const std::vector<int>& indexes)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mModelSpaceId, TyDb::kForWrite);
        TyDbSortentsTable* pTable = nullptr;
        if (const Tyrn::ErrorStatus es = pBlock->getSortentsTable(pTable, TyDb::kForWrite, true); es != Tyrn::eOk)
            return es;
        TyArray<TyDbObjectId> ids;
        for (int index : indexes)
            ids.append(index < 0 ? TyDbObjectId() : mIds[size_t(index)]);
        const Tyrn::ErrorStatus es = pTable->setRelativeDrawOrder(ids);
        // The table comes back open through a raw pointer, so it is closed here after a refusal
        // too.
        pTable->close();
        return es;
    }

    // The rule applied to the model.
    void reorderModel(const std::vector<int>& indexes)
    {
        // With the model {0, 1, 2, 3, 4} and the list {3, 1}, places 1 and 3 are the held ones and
        // the result is {0, 3, 2, 1, 4}. The list must hold distinct entries that are all in the
        // model; otherwise the walk uses up fewer of them than were given.
        const std::set<int> given(indexes.begin(), indexes.end());
        size_t next = 0;
        for (int& entry : mModel) {
            if (given.count(entry))
                entry = indexes[next++];
        }
    }

    // A table that cannot be opened gives an empty order and an id outside mIds gives -1, so
    // either shows up as a mismatch with the model.
    std::vector<int> drawOrder()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mModelSpaceId, TyDb::kForRead);
        TyDbSortentsTable* pTable = nullptr;
        if (pBlock->getSortentsTable(pTable, TyDb::kForRead, false) != Tyrn::eOk)
            return {};
        TyArray<TyDbObjectId> ids;
        EXPECT_EQ(pTable->getFullDrawOrder(ids), Tyrn::eOk);
        pTable->close();
        std::vector<int> order;
        for (const TyDbObjectId& id : ids) {
            const auto found = std::find(mIds.begin(), mIds.end(), id);
            order.push_back(found == mIds.end() ? -1 : int(found - mIds.begin()));
        }
        return order;
    }

    // A subset of `count` distinct entities in a scattered order.
    std::vector<int> scatteredSubset(Sequence& sequence, int count)
    {
        std::vector<int> all(kEntityCount);
        for (int i = 0; i < kEntityCount; ++i)
            all[size_t(i)] = i;
        // A shuffle stopped early: step i settles place i with one of the entries not yet taken,
        // so no index comes twice. The count may be at most kEntityCount; at i = 1999 the bound is
        // still 1.
        for (int i = 0; i < count; ++i)
            std::swap(all[size_t(i)], all[size_t(i) + sequence.next(uint32_t(kEntityCount - i))]);
        all.resize(size_t(count));
        return all;
    }

    TyDbObjectId mModelSpaceId;
    std::vector<TyDbObjectId> mIds;
    std::vector<int> mModel;
};

TEST_F(ManySortentsTest, RoundsOfScatteredReordersFollowTheRule)
{
    Sequence sequence;
    // The full list comes first, when the table is new, and again last, over an order that the
    // partial lists have mixed.
    for (const int count : {kEntityCount, 1, 700, kEntityCount / 2, 3, kEntityCount}) {
        SCOPED_TRACE(count);
        const std::vector<int> indexes = scatteredSubset(sequence, count);
        ASSERT_EQ(reorder(indexes), Tyrn::eOk);
        reorderModel(indexes);
        ASSERT_EQ(drawOrder(), mModel);
    }
}

// Erased entities leave the order and new ones come last; reorders between follow the rule, the
// whole order handed again as it is drawn included.
TEST_F(ManySortentsTest, RoundsOverErasedAndAddedEntitiesFollowTheRule)
{
    Sequence sequence;
    ASSERT_EQ(reorder(scatteredSubset(sequence, kEntityCount)), Tyrn::eOk);
    // The start is read from the table, so this test judges only what happens after it.
    mModel = drawOrder();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 50; ++i) {
            // This is a place in the draw order, not an index into mIds. Erased entities are gone
            // from mModel, so none is picked twice.
            const size_t at = sequence.next(uint32_t(mModel.size()));
            TyDbObjectPointer<TyDbPoint> pPoint(mIds[size_t(mModel[at])], TyDb::kForWrite);
            ASSERT_EQ(pPoint->erase(), Tyrn::eOk);
            mModel.erase(mModel.begin() + std::ptrdiff_t(at));
        }
        for (int i = 0; i < 20; ++i) {
            // The size of mIds before the append is the index the new point gets, so the model
            // entry must be pushed first.
            mModel.push_back(int(mIds.size()));
            mIds.push_back(addToModelSpace(db(), new TyDbPoint({double(mIds.size()), 0, 0})));
        }
        // Read before any reorder, so the table itself must drop the erased points and add the new
        // ones.
        ASSERT_EQ(drawOrder(), mModel);
        std::vector<int> subset = mModel;
        for (size_t i = 0; i + 1 < subset.size(); ++i)
            std::swap(subset[i], subset[i + sequence.next(uint32_t(subset.size() - i))]);
        subset.resize(subset.size() / 3);
        ASSERT_EQ(reorder(subset), Tyrn::eOk);
        reorderModel(subset);
        ASSERT_EQ(drawOrder(), mModel);
        ASSERT_EQ(reorder(mModel), Tyrn::eOk);
        ASSERT_EQ(drawOrder(), mModel);
    }
}

TEST_F(ManySortentsTest, ARefusedListChangesNothingHoweverLong)
{
    Sequence sequence;
    const std::vector<int> first = scatteredSubset(sequence, kEntityCount);
    ASSERT_EQ(reorder(first), Tyrn::eOk);
    reorderModel(first);
    struct Case {
        const char* what;
        std::vector<int> (*damage)(std::vector<int>);
    };
    const Case cases[] = {
        {"the first entity again at the end",
         [](std::vector<int> list) { list.push_back(list.front()); return list; }},
        {"a null id at the end", [](std::vector<int> list) { list.push_back(-1); return list; }},
        {"a null id first", [](std::vector<int> list) { list.insert(list.begin(), -1); return list; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is one short of the block, so the added entry brings it to exactly 2000. A
        // check of the length alone would let it through.
        EXPECT_EQ(reorder(c.damage(scatteredSubset(sequence, kEntityCount - 1))), Tyrn::eInvalidInput);
        EXPECT_EQ(drawOrder(), mModel);
    }
}
