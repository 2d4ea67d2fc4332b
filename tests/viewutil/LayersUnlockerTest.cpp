/*
 * Checks the two scope-bound layer unlockers against a real drawing by reading the lock flag
 * before, during and after their lifetimes. The first kind takes a database and shares a count of
 * live instances, so only the outermost one unlocks and relocks; the second is told layer by layer
 * what to unlock. Because that count outlives a single object, the fixture resets it around each
 * case. Reactors attached to layers count openings for modification, which shows when a layer was
 * left alone.
 */
#include "viewutil/TyDbViewRepLayersUnlocker.h"
#include "viewutil/TyDbViewRepLayersUnlockerForTests.h"

#include "ViewUtilTestSupport.h"

#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>

namespace {

// A drawing whose view-edge layers are not recorded yet: the unlockers find only its default
// layer "0", beside which the cases add layers of their own.
class LayersUnlocker : public ViewUtilTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so the database exists for as
        // long as a case's unlockers may need it.
        ViewUtilTest::SetUp();
        tyhvResetLayersUnlockersForTests();
    }
    void TearDown() override
    {
        tyhvResetLayersUnlockersForTests();
        ViewUtilTest::TearDown();
    }

    TyDbObjectId defaultLayer()
    {
        TyDbObjectPointer<TyDbLayerTable> pTable(db()->layerTableId(), TyDb::kForRead);
        TyDbObjectId layerId;
        EXPECT_EQ(pTable->getAt(u"0", layerId), Tyrn::eOk);
        return layerId;
    }

    TyDbObjectId addLayer(const char16_t* name, bool locked)
    {
        TyDbObjectPointer<TyDbLayerTable> pTable(db()->layerTableId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer;
        // The record is created in memory, filled in, and only then added to the table, which
        // hands back its id. Both pointers close their objects on return, so a case can open the
        // layer again at once.
        pLayer.create();
        EXPECT_EQ(pLayer->setName(name), Tyrn::eOk);
        pLayer->setIsLocked(locked);
        TyDbObjectId layerId;
        EXPECT_EQ(pTable->add(layerId, pLayer.object()), Tyrn::eOk);
        return layerId;
    }

    void setLocked(TyDbObjectId layerId, bool locked)
    {
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForWrite);
        ASSERT_EQ(pLayer.openStatus(), Tyrn::eOk);
        pLayer->setIsLocked(locked);
    }

    bool isLocked(TyDbObjectId layerId)
    {
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForRead);
        EXPECT_EQ(pLayer.openStatus(), Tyrn::eOk);
        // A layer that fails to open reads as unlocked, but the expectation above has already
        // failed the case by then.
        return pLayer && pLayer->isLocked();
    }

    // Counts from now on how often the layer is opened to be changed.
    const TyDbModifyCounter& countChangesOf(TyDbObjectId layerId)
    {
        // The layer keeps a plain pointer to the counter and the caller a reference, so each
        // counter has its own allocation: growing the vector moves the owning pointers, not the
        // counters.
        mCounters.push_back(std::make_unique<TyDbModifyCounter>());
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForRead);
        pLayer->addReactor(mCounters.back().get());
        return *mCounters.back();
    }

private:
    std::vector<std::unique_ptr<TyDbModifyCounter>> mCounters;
};

}

TEST_F(LayersUnlocker, CopiesCannotRelockLayersEarlyOrWrapTheCount)
{
    // Each destructor counts down once, so a copy that had not counted up would bring the count to
    // zero too soon, or below it.
    static_assert(!std::is_copy_constructible_v<TyDbViewRepLayersUnlocker>);
    static_assert(!std::is_copy_assignable_v<TyDbViewRepLayersUnlocker>);
    static_assert(!std::is_copy_constructible_v<TyDbViewRepLayersUnlocker2>);
    static_assert(!std::is_copy_assignable_v<TyDbViewRepLayersUnlocker2>);

    const TyDbObjectId layerId = defaultLayer();
    setLocked(layerId, true);
    // Later rounds show that the count really returned to zero: otherwise the next outer unlocker
    // would take itself for a nested one and leave the layer locked.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        {
            const TyDbViewRepLayersUnlocker outer(db());
            {
                const TyDbViewRepLayersUnlocker inner(db());
                const TyDbViewRepLayersUnlocker innermost(db());
                EXPECT_EQ(tyhvLiveLayersUnlockersForTests(), 3u);
            }
            // Two of three unlockers have ended here, and the layer must stay unlocked for the one
            // still alive.
            EXPECT_FALSE(isLocked(layerId));
        }
        EXPECT_EQ(tyhvLiveLayersUnlockersForTests(), 0u);
        EXPECT_TRUE(isLocked(layerId));
    }
}

TEST_F(LayersUnlocker, NestedUnlockersRelockOnceWhenTheOutermostEnds)
{
    const TyDbObjectId layerId = defaultLayer();
    setLocked(layerId, true);
    // An optional lets the case end each unlocker at a chosen line, since reset() runs the
    // destructor.
    std::optional<TyDbViewRepLayersUnlocker> outer(std::in_place, db());
    EXPECT_FALSE(isLocked(layerId));

    // The inner unlocker changes nothing: a layer locked again inside the outer scope stays so.
    setLocked(layerId, true);
    std::optional<TyDbViewRepLayersUnlocker> inner(std::in_place, db());
    EXPECT_TRUE(isLocked(layerId));
    // Unlocked by hand, so that a lock seen after inner.reset() could only come from the inner
    // unlocker.
    setLocked(layerId, false);

    inner.reset();
    EXPECT_FALSE(isLocked(layerId));
    outer.reset();
    EXPECT_TRUE(isLocked(layerId));
}

TEST_F(LayersUnlocker, NullDatabaseUnlocksNothingButCountsAsLive)
{
    const TyDbObjectId layerId = defaultLayer();
    setLocked(layerId, true);
    {
        // The null database makes this the outermost unlocker with nothing to unlock. The one
        // below has a real database but is nested, so it does not unlock either.
        const TyDbViewRepLayersUnlocker outer(nullptr);
        const TyDbViewRepLayersUnlocker inner(db());
        EXPECT_EQ(tyhvLiveLayersUnlockersForTests(), 2u);
        EXPECT_TRUE(isLocked(layerId));
    }
    EXPECT_EQ(tyhvLiveLayersUnlockersForTests(), 0u);
    EXPECT_TRUE(isLocked(layerId));
}

TEST_F(LayersUnlocker, LayersTheUserLeftUnlockedStaySoAndOthersAreNotTouched)
{
    const TyDbObjectId defaultLayerId = defaultLayer();
    const TyDbObjectId userLayerId = addLayer(u"User", true);
    const TyDbModifyCounter& defaultChanges = countChangesOf(defaultLayerId);
    {
        const TyDbViewRepLayersUnlocker unlocker(db());
        EXPECT_TRUE(isLocked(userLayerId));
    }
    EXPECT_FALSE(isLocked(defaultLayerId));
    EXPECT_TRUE(isLocked(userLayerId));
    // Zero openings for modification means the lock flag was tested without opening the layer for
    // write, both at the start and at the end of the scope.
    EXPECT_EQ(defaultChanges.mOpenedForModify, 0);
}

TEST_F(LayersUnlocker, LayerThatCannotBeOpenedForWriteIsNotRemembered)
{
    const TyDbObjectId layerId = defaultLayer();
    setLocked(layerId, true);
    std::optional<TyDbViewRepLayersUnlocker> unlocker;
    {
        // An open reader makes opening for write fail, so the unlocker has to leave the layer
        // locked. The reader closes at the end of the block, before setLocked needs the layer for
        // write.
        TyDbObjectPointer<TyDbLayerTableRecord> pOtherReader(layerId, TyDb::kForRead);
        unlocker.emplace(db());
        EXPECT_TRUE(pOtherReader->isLocked());
    }
    // Unlocked by someone else meanwhile, the layer is not the unlocker's to lock again.
    setLocked(layerId, false);
    unlocker.reset();
    EXPECT_FALSE(isLocked(layerId));
}

TEST_F(LayersUnlocker, SingleLayerUnlockerRelocksExactlyWhatItUnlocked)
{
    const TyDbObjectId lockedId = addLayer(u"Locked", true);
    const TyDbObjectId openId = addLayer(u"Open", false);
    const TyDbObjectId untouchedId = addLayer(u"Untouched", true);
    const TyDbModifyCounter& lockedChanges = countChangesOf(lockedId);
    const TyDbModifyCounter& openChanges = countChangesOf(openId);
    {
        TyDbViewRepLayersUnlocker2 unlocker;
        unlocker.unlock(lockedId);
        // The second call must not record the layer again, or the end of the scope would open it
        // twice and the final count would be 3.
        unlocker.unlock(lockedId);
        unlocker.unlock(openId);
        // A null id has to be passed over without disturbing the layers already remembered.
        unlocker.unlock(TyDbObjectId());
        EXPECT_FALSE(isLocked(lockedId));
        EXPECT_EQ(lockedChanges.mOpenedForModify, 1);
    }
    EXPECT_TRUE(isLocked(lockedId));
    // Remembered once: one change to unlock it, one to lock it again.
    EXPECT_EQ(lockedChanges.mOpenedForModify, 2);
    EXPECT_FALSE(isLocked(openId));
    EXPECT_EQ(openChanges.mOpenedForModify, 0);
    EXPECT_TRUE(isLocked(untouchedId));
}
