// A block taking entities over from the blocks that own them: the lists and owners after the
// move, undo and redo of it, what the reactors hear, and refusals that move nothing.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"

#include <map>
#include <vector>

namespace {

// Builds blocks, circles and references in the test drawing and moves entities between blocks with
// assumeOwnershipOf. The helpers open what they need and close it before returning, so a test can
// chain them, but they must not be called for a block the test itself holds open for write.
class BlockOwnership : public DbTest {
protected:
    TyDbObjectId addBlock()
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
        TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
        // The table completes this name with a number, so the helper can be called repeatedly
        // without a clash.
        pBlock->setName(u"*S");
        TyDbObjectId id;
        EXPECT_EQ(pBlocks->add(id, pBlock), Tyrn::eOk);
        // The table has taken the block over but left it open; closing it lets the other helpers
        // open it.
        pBlock->close();
        return id;
    }

    TyDbObjectId addCircle(TyDbObjectId blockId, const char16_t* label)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        auto* pCircle = new TyDbTestCircle(TyGePoint3d::kOrigin, 1.0, TyString(label));
        TyDbObjectId id;
        EXPECT_EQ(pBlock->appendTyDbEntity(id, pCircle), Tyrn::eOk);
        pCircle->close();
        return id;
    }

    // The owner comes first and the block shown second. Both are plain ids, so a swapped call
    // still compiles.
    TyDbObjectId addReference(TyDbObjectId ownerId, TyDbObjectId blockId)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pOwner(ownerId, TyDb::kForWrite);
        auto* pReference = new TyDbBlockReference(TyGePoint3d::kOrigin, blockId);
        TyDbObjectId id;
        EXPECT_EQ(pOwner->appendTyDbEntity(id, pReference), Tyrn::eOk);
        pReference->close();
        return id;
    }

    static TyDbObjectIdArray entitiesOf(TyDbObjectId blockId)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
        return pBlock->entityIds();
    }

    static TyDbObjectId ownerOf(TyDbObjectId id)
    {
        // The last argument admits erased entities as well.
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead, true);
        return pObject->ownerId();
    }

    Tyrn::ErrorStatus take(TyDbObjectId blockId, const TyDbObjectIdArray& ids)
    {
        // The group is declared before the pointer and so ends after it: the block is closed
        // inside the group, and one undo takes back the whole move.
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        return pBlock->assumeOwnershipOf(ids);
    }

    // Every block's list and every entity's owner, so that a refusal is seen to move nothing.
    std::map<TyDbObjectId, TyDbObjectIdArray> layoutOf(const std::vector<TyDbObjectId>& blockIds)
    {
        // One map holds both kinds of key: a block leads to its entities, an entity to a list of
        // one, its owner.
        std::map<TyDbObjectId, TyDbObjectIdArray> layout;
        for (const TyDbObjectId& blockId : blockIds) {
            layout[blockId] = entitiesOf(blockId);
            // Adding to the map inside the loop is allowed because std::map leaves references to
            // its other values valid; a container that moves its values would break the iteration.
            for (const TyDbObjectId& id : layout[blockId])
                layout[id] = TyDbObjectIdArray{ownerOf(id)};
        }
        return layout;
    }
};

TEST_F(BlockOwnership, EntitiesMoveToTheEndOfTheTakingBlockAndUndoPutsThemBack)
{
    const TyDbObjectId taker = addBlock();
    const TyDbObjectId other = addBlock();
    const TyDbObjectId kept = addCircle(taker, u"kept");
    const TyDbObjectId first = addCircle(db()->modelSpaceId(), u"first");
    const TyDbObjectId stays = addCircle(db()->modelSpaceId(), u"stays");
    const TyDbObjectId second = addCircle(other, u"second");
    const TyDbObjectId last = addCircle(db()->modelSpaceId(), u"last");

    // The order asked for differs from the order of creation, and kept is already in the taking
    // block. It keeps its place at the front, and the other three follow in the order asked for.
    ASSERT_EQ(take(taker, {second, first, kept, last}), Tyrn::eOk);

    EXPECT_EQ(entitiesOf(taker), (TyDbObjectIdArray{kept, second, first, last}));
    EXPECT_EQ(entitiesOf(db()->modelSpaceId()), (TyDbObjectIdArray{stays}));
    EXPECT_EQ(entitiesOf(other), TyDbObjectIdArray());
    for (const TyDbObjectId& id : {kept, second, first, last})
        EXPECT_EQ(ownerOf(id), taker);

    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    EXPECT_EQ(entitiesOf(taker), (TyDbObjectIdArray{kept}));
    // Undo restores positions too: first returns ahead of stays, and last behind it.
    EXPECT_EQ(entitiesOf(db()->modelSpaceId()), (TyDbObjectIdArray{first, stays, last}));
    EXPECT_EQ(entitiesOf(other), (TyDbObjectIdArray{second}));
    EXPECT_EQ(ownerOf(first), db()->modelSpaceId());
    EXPECT_EQ(ownerOf(second), other);

    ASSERT_EQ(db()->undoController()->redo(), Tyrn::eOk);
    EXPECT_EQ(entitiesOf(taker), (TyDbObjectIdArray{kept, second, first, last}));
    EXPECT_EQ(ownerOf(first), taker);
}

TEST_F(BlockOwnership, TheEntityAndBothBlocksTellTheirReactors)
{
    const TyDbObjectId taker = addBlock();
    const TyDbObjectId entity = addCircle(db()->modelSpaceId(), u"moved");
    std::vector<TyDbObjectId> listeners;
    for (const TyDbObjectId& heard : {taker, db()->modelSpaceId(), entity}) {
        // The running count gives each listener a key of its own, listener0 to listener2.
        const TyString key = TyString::format(u"listener%d", int(listeners.size()));
        const TyDbObjectId listener = addToDictionary(db(), key.constPtr(), new TyDbTestNote);
        TyDbObjectPointer<TyDbObject> pHeard(heard, TyDb::kForWrite);
        pHeard->addPersistentReactor(listener);
        listeners.push_back(listener);
    }

    const auto heard = [](TyDbObjectId listener) {
        TyDbObjectPointer<TyDbTestNote> pListener(listener, TyDb::kForRead);
        return pListener->mModifiedHeard;
    };
    // The counts may already have grown while the test was set up, so the move is measured from
    // here. Each listener must hear exactly one change.
    std::vector<int> heardBefore;
    for (const TyDbObjectId& listener : listeners)
        heardBefore.push_back(heard(listener));

    ASSERT_EQ(take(taker, {entity}), Tyrn::eOk);

    for (size_t i = 0; i < listeners.size(); ++i)
        EXPECT_EQ(heard(listeners[i]), heardBefore[i] + 1) << i;
}

// The sketch block takes the reference over while its caller holds model space, the block the
// reference leaves, open for write.
TEST_F(BlockOwnership, ABlockTheCallerHoldsOpenForWriteGivesItsEntityUp)
{
    const TyDbObjectId viewBlock = addBlock();
    const TyDbObjectId reference = addReference(db()->modelSpaceId(), viewBlock);
    const TyDbObjectId sketchBlock = addBlock();
    {
        // The take helper is not used here, since both blocks have to stay open for write during
        // the move.
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(db()->modelSpaceId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbBlockTableRecord> pSketchBlock(sketchBlock, TyDb::kForWrite);
        ASSERT_EQ(pSketchBlock->assumeOwnershipOf({reference}), Tyrn::eOk);
        // The list is read through the pointer already held, as entitiesOf would try to open model
        // space a second time.
        EXPECT_FALSE(pModelSpace->entityIds().contains(reference));
    }
    EXPECT_EQ(entitiesOf(sketchBlock), (TyDbObjectIdArray{reference}));
    EXPECT_EQ(ownerOf(reference), sketchBlock);
}

TEST_F(BlockOwnership, ARefusalMovesNothingAndMarksNothingModified)
{
    const TyDbObjectId taker = addBlock();
    const TyDbObjectId outer = addBlock();
    const TyDbObjectId movable = addCircle(db()->modelSpaceId(), u"movable");
    const TyDbObjectId erased = addCircle(db()->modelSpaceId(), u"erased");
    {
        TyDbObjectPointer<TyDbEntity> pErased(erased, TyDb::kForWrite);
        ASSERT_EQ(pErased->erase(), Tyrn::eOk);
    }
    const TyDbObjectId note = addToDictionary(db(), u"note", new TyDbTestNote);
    TyDbObjectId ownerless;
    // Added to the database directly, not appended to a block, so no block owns it.
    auto* pOwnerless = new TyDbTestCircle;
    ASSERT_EQ(db()->addTyDbObject(ownerless, pOwnerless), Tyrn::eOk);
    pOwnerless->close();
    // Two ways to a cycle: the first reference shows the taking block itself, the second shows
    // outer, which contains a reference to it. Either one moved into the taker would make that
    // block contain itself.
    const TyDbObjectId insertsTaker = addReference(db()->modelSpaceId(), taker);
    addReference(outer, taker);
    const TyDbObjectId insertsTakerThroughOuter = addReference(db()->modelSpaceId(), outer);
    TyDbDatabase otherDatabase;
    const TyDbObjectId foreign = addCircle(otherDatabase.modelSpaceId(), u"foreign");

    struct Case {
        const char* what;
        TyDbObjectIdArray ids;
        Tyrn::ErrorStatus expected;
    };
    // A movable entity comes first in each row, so a call that moved ids while still checking them
    // would be caught by the layout.
    const Case cases[] = {
        {"null id after a movable one", {movable, TyDbObjectId()}, Tyrn::eNullObjectId},
        {"id of another database", {movable, foreign}, Tyrn::eWrongDatabase},
        {"erased entity", {movable, erased}, Tyrn::eWasErased},
        {"object that is no entity", {movable, note}, Tyrn::eNotThatKindOfClass},
        {"entity given twice", {movable, movable}, Tyrn::eInvalidInput},
        {"entity no block owns", {movable, ownerless}, Tyrn::eInvalidInput},
        {"reference to the taking block", {movable, insertsTaker}, Tyrn::eInvalidInput},
        {"reference through another block", {movable, insertsTakerThroughOuter}, Tyrn::eInvalidInput},
    };
    const std::vector<TyDbObjectId> blocks{taker, outer, db()->modelSpaceId()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = layoutOf(blocks);
        // Cleared before each call, so the flag speaks for this refusal alone. It has to stay
        // clear although take opens the block for write inside an undo group.
        db()->setModified(false);

        EXPECT_EQ(take(taker, c.ids), c.expected);

        EXPECT_EQ(layoutOf(blocks), before);
        EXPECT_FALSE(db()->isModified());
    }
}

}
