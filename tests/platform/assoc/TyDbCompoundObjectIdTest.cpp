/*
 * Checks an id that names an object together with the block references leading to it: how it is
 * set, compared and judged valid. Every test starts from a new drawing with three xrecords, whose
 * ids serve as outer reference, inner reference and leaf. A value is given as a leaf alone, as a
 * full path ending in the leaf, or as references and leaf apart. Setting refuses null ids but
 * takes ids with no object behind them; validity is judged when asked, so a later erase changes
 * the answer.
 */
#include "assoc/TyDbCompoundObjectId.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A drawing with three objects of its own to stand for two nested block references and the
// object they lead to.
class CompoundObjectIdTest : public ::testing::Test {
protected:
    // The runtime and the host are started and reset before the database is made, so that nothing
    // an earlier test registered reaches it.
    void SetUp() override
    {
        tyrxInitRuntime();
        tyrxResetRuntimeForTests();
        tydbInitHost();
        tydbResetHostForTests();
        mpDatabase = std::make_unique<TyDbDatabase>();
        mOuter = addObject();
        mInner = addObject();
        mLeaf = addObject();
    }

    // Runs against the order of the set-up: the database goes first, while the host and the
    // runtime it was built on still stand.
    void TearDown() override
    {
        mpDatabase.reset();
        tydbResetHostForTests();
        tyrxResetRuntimeForTests();
    }

    TyDbObjectId addObject()
    {
        TyDbObjectId id;
        TyDbXrecord* pRecord = new TyDbXrecord;
        EXPECT_EQ(mpDatabase->addTyDbObject(id, pRecord), Tyrn::eOk);
        pRecord->close();
        return id;
    }

    // The object closes when the helper returns, so a check made after the call sees the erase
    // finished. A failed assertion leaves only this helper, not the calling test.
    void erase(TyDbObjectId id)
    {
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite);
        ASSERT_EQ(pObject.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pObject->erase(), Tyrn::eOk);
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbObjectId mOuter;
    TyDbObjectId mInner;
    TyDbObjectId mLeaf;
};

// Turns the out parameter into a result, so that a path can be compared within one expectation.
TyDbObjectIdArray pathOf(const TyDbCompoundObjectId& compoundId)
{
    TyDbObjectIdArray path;
    compoundId.getPath(path);
    return path;
}

}

TEST_F(CompoundObjectIdTest, PlainIdHasLeafAndNoPath)
{
    const TyDbCompoundObjectId compoundId(mLeaf);
    EXPECT_EQ(compoundId.leafId(), mLeaf);
    EXPECT_TRUE(pathOf(compoundId).isEmpty());
    EXPECT_FALSE(compoundId.isEmpty());
    EXPECT_TRUE(compoundId.isValid());
}

TEST_F(CompoundObjectIdTest, EmptyCompoundIdIsNotValid)
{
    const TyDbCompoundObjectId made;
    const TyDbCompoundObjectId fromNull(TyDbObjectId::kNull);
    EXPECT_TRUE(made.isEmpty());
    EXPECT_TRUE(fromNull.isEmpty());
    EXPECT_FALSE(made.isValid());
    EXPECT_EQ(made, fromNull);
}

TEST_F(CompoundObjectIdTest, FullPathSplitsIntoReferencesAndLeaf)
{
    TyDbCompoundObjectId compoundId;
    // The last entry is split off as the leaf: outer, inner, leaf gives the path outer, inner and
    // the leaf by itself.
    ASSERT_EQ(compoundId.set(TyDbObjectIdArray{mOuter, mInner, mLeaf}), Tyrn::eOk);
    EXPECT_EQ(compoundId.leafId(), mLeaf);
    EXPECT_EQ(pathOf(compoundId), (TyDbObjectIdArray{mOuter, mInner}));
    EXPECT_TRUE(compoundId.isValid());

    TyDbCompoundObjectId sameInTwoParts;
    ASSERT_EQ(sameInTwoParts.set(TyDbObjectIdArray{mOuter, mInner}, mLeaf), Tyrn::eOk);
    EXPECT_EQ(sameInTwoParts, compoundId);
}

TEST_F(CompoundObjectIdTest, SettingAPlainIdDropsThePath)
{
    TyDbCompoundObjectId compoundId;
    ASSERT_EQ(compoundId.set(TyDbObjectIdArray{mOuter}, mLeaf), Tyrn::eOk);
    // Had the outer reference stayed behind, the comparison with a plain id would fail, because
    // equality looks at the path too.
    ASSERT_EQ(compoundId.set(mInner), Tyrn::eOk);
    EXPECT_EQ(compoundId, TyDbCompoundObjectId(mInner));
    // A full path with no entries has no leaf to split off. It is accepted and empties the id,
    // whereas a null entry is refused.
    ASSERT_EQ(compoundId.set(TyDbObjectIdArray{}), Tyrn::eOk);
    EXPECT_TRUE(compoundId.isEmpty());
}

TEST_F(CompoundObjectIdTest, NullIdInAPathIsRefusedAndLeavesTheIdUnchanged)
{
    const TyDbObjectId null;
    // asFullPath picks the overload of set; for a full path the leaf member is not used, as the
    // leaf is the last entry.
    struct Case { const char* what; TyDbObjectIdArray path; TyDbObjectId leaf; bool asFullPath; };
    const Case cases[] = {
        {"null reference in a full path", {mOuter, null, mLeaf}, null, true},
        {"null leaf of a full path", {mOuter, null}, null, true},
        {"null reference", {null}, mLeaf, false},
        {"null leaf behind a reference", {mOuter}, null, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbCompoundObjectId compoundId;
        // Starts from a filled id, so that a refusal which cleared it or stored half of the new
        // value would show.
        ASSERT_EQ(compoundId.set(TyDbObjectIdArray{mInner}, mLeaf), Tyrn::eOk);
        const TyDbCompoundObjectId before = compoundId;
        const Tyrn::ErrorStatus es = c.asFullPath ? compoundId.set(c.path) : compoundId.set(c.path, c.leaf);
        EXPECT_EQ(es, Tyrn::eNullObjectId);
        EXPECT_EQ(compoundId, before);
    }
}

TEST_F(CompoundObjectIdTest, ErasedOrUnreadObjectMakesItInvalid)
{
    TyDbObjectId unread;
    // Passing true makes an id for a handle that no object has. It is not null, so set accepts it,
    // yet there is nothing to open.
    ASSERT_EQ(mpDatabase->getTyDbObjectId(unread, true, TyDbHandle(uint64_t(0xFFFF0))), Tyrn::eOk);
    struct Case { const char* what; TyDbObjectId outer; TyDbObjectId leaf; };
    const Case cases[] = {
        {"leaf never read", mOuter, unread},
        {"reference never read", unread, mLeaf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbCompoundObjectId compoundId;
        ASSERT_EQ(compoundId.set(TyDbObjectIdArray{c.outer}, c.leaf), Tyrn::eOk);
        EXPECT_FALSE(compoundId.isValid());
    }

    TyDbCompoundObjectId throughInner;
    ASSERT_EQ(throughInner.set(TyDbObjectIdArray{mOuter, mInner}, mLeaf), Tyrn::eOk);
    // Only the middle of the path is erased; outer reference and leaf still stand, so one lost
    // reference is enough to make the whole invalid.
    erase(mInner);
    EXPECT_FALSE(throughInner.isValid());
    // The same leaf without a path is still valid, which places the failure above in the path.
    EXPECT_TRUE(TyDbCompoundObjectId(mLeaf).isValid());
    erase(mLeaf);
    EXPECT_FALSE(TyDbCompoundObjectId(mLeaf).isValid());
}

TEST_F(CompoundObjectIdTest, EqualityComparesLeafAndPath)
{
    TyDbCompoundObjectId throughOuter;
    TyDbCompoundObjectId throughInner;
    TyDbCompoundObjectId throughOuterAgain;
    ASSERT_EQ(throughOuter.set(TyDbObjectIdArray{mOuter}, mLeaf), Tyrn::eOk);
    ASSERT_EQ(throughInner.set(TyDbObjectIdArray{mInner}, mLeaf), Tyrn::eOk);
    // Uses the full-path form, so the equality below also holds across the two ways of setting.
    ASSERT_EQ(throughOuterAgain.set(TyDbObjectIdArray{mOuter, mLeaf}), Tyrn::eOk);
    EXPECT_EQ(throughOuter, throughOuterAgain);
    EXPECT_NE(throughOuter, throughInner);
    EXPECT_NE(throughOuter, TyDbCompoundObjectId(mLeaf));
}
