// The drawing view's blocks: a new block and its reference under a free name, the blocks nested
// under a reference, and the erasing of references, blocks and generated entities.
#include "ViewTransformsSupport.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepBlockReference.h"
#include "rx/TyRxClass.h"

#include <vector>

namespace {

// The helpers close what they create before returning and hand out ids only, so a later call can
// open the same block or entity again, for write if need be.
class ViewRepBlocksTest : public ViewTransformsTest {
protected:
    // The new record is still open after it joins the table, hence the explicit close; the table
    // itself is closed when its pointer leaves scope.
    TyDbObjectId addBlock(const char16_t* name)
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(mpDatabase->blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(name);
        TyDbObjectId id;
        EXPECT_EQ(pBlocks->add(id, pBlock), Tyrn::eOk);
        pBlock->close();
        return id;
    }

    // Takes a newly made entity, which the owner block holds from here on; the caller keeps just
    // the id and must not use the pointer again.
    TyDbObjectId append(const TyDbObjectId& ownerId, TyDbEntity* pEntity)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pOwner(ownerId, TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pOwner->appendTyDbEntity(id, pEntity), Tyrn::eOk);
        pEntity->close();
        return id;
    }

    TyDbObjectId addReference(const TyDbObjectId& ownerId, const TyDbObjectId& blockId)
    {
        return append(ownerId, new TyDbBlockReference(TyGePoint3d::kOrigin, blockId));
    }

    TyDbObjectId addLine(const TyDbObjectId& ownerId)
    {
        return append(ownerId, new TyDbLine(TyGePoint3d::kOrigin, TyGePoint3d(1, 0, 0)));
    }

    TyString nameOf(const TyDbObjectId& blockId)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
        EXPECT_EQ(pBlock.openStatus(), Tyrn::eOk);
        return pBlock->name();
    }

    // The walk also meets blocks the tests did not add, such as the model space, so the number is
    // useful only when compared with an earlier count.
    int blockCount()
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(mpDatabase->blockTableId(), TyDb::kForRead);
        TyDbSymbolTableIterator* pIterator = nullptr;
        EXPECT_EQ(pBlocks->newIterator(pIterator), Tyrn::eOk);
        int count = 0;
        for (; !pIterator->done(); pIterator->step())
            ++count;
        // The iterator is handed to the caller, who has to delete it.
        delete pIterator;
        return count;
    }

    // The model space is open for write only during the call, so a test can open the new reference
    // or its owner straight afterwards.
    Tyrn::ErrorStatus createInModelSpace(const char16_t* name, TyDbImpViewRep::BlockType type, TyDbObjectId& blockId,
                                         TyDbObjectId& referenceId)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
        return imp().createAndInsertBlock(name, TyGePoint3d(4, 5, 6), pSpace, type, blockId, referenceId);
    }
};

struct NamingCase {
    const char* name;
    std::vector<const char16_t*> taken;
    const char16_t* expected;
};

}

TEST_F(ViewRepBlocksTest, ANewBlockTakesTheFirstFreeNumberedName)
{
    // Numbering starts at 0 and the first gap wins. In the last case the lower-case `plate`
    // already blocks `Plate`, since block names are compared without regard to case; (0) and (1)
    // are taken as well, which leaves `Plate (2)`.
    const NamingCase cases[] = {
        {"free name", {}, u"Plate"},
        {"name taken", {u"Plate"}, u"Plate (0)"},
        {"first numbers taken", {u"plate", u"Plate (0)", u"Plate (1)"}, u"Plate (2)"},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TyDbObjectId> takenIds;
        for (const char16_t* taken : c.taken)
            takenIds.push_back(addBlock(taken));
        TyDbObjectId blockId;
        TyDbObjectId referenceId;
        ASSERT_EQ(createInModelSpace(u"Plate", TyDbImpViewRep::kViewRepBlockReference, blockId, referenceId),
                  Tyrn::eOk);
        EXPECT_EQ(nameOf(blockId), TyString(c.expected));
        TyDbObjectPointer<TyDbBlockReference> pReference(referenceId, TyDb::kForRead);
        ASSERT_EQ(pReference.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pReference->blockTableRecord(), blockId);
        EXPECT_EQ(pReference->ownerId(), mpDatabase->modelSpaceId());
        EXPECT_EQ(pReference->layerId(), mpDatabase->clayer());
        // The reference has to be closed before the clean-up below, which erases it.
        pReference.close();
        takenIds.push_back(blockId);
        // Everything is erased so that the next case starts with these names free; a leftover
        // `Plate` would change the number the next case gets.
        for (const TyDbObjectId& id : takenIds)
            erase(id);
        erase(referenceId);
    }
}

TEST_F(ViewRepBlocksTest, TheReferenceIsAViewBlockReferenceOnlyForThatKind)
{
    TyDbObjectId blockId;
    TyDbObjectId viewReferenceId;
    // Both calls pass the same name and have to succeed; the kind argument decides the class of
    // the reference, which is read from its id without opening it.
    ASSERT_EQ(createInModelSpace(u"*S", TyDbImpViewRep::kViewRepBlockReference, blockId, viewReferenceId), Tyrn::eOk);
    EXPECT_EQ(viewReferenceId.objectClass(), TyDbViewRepBlockReference::desc());
    TyDbObjectId plainReferenceId;
    ASSERT_EQ(createInModelSpace(u"*S", TyDbImpViewRep::kPlainBlockReference, blockId, plainReferenceId), Tyrn::eOk);
    EXPECT_EQ(plainReferenceId.objectClass(), TyDbBlockReference::desc());
}

TEST_F(ViewRepBlocksTest, NoFreeNameUpToTheLastNumberGives151AndLeavesNoBlock)
{
    addBlock(u"Plate");
    // The bound is inclusive because 10000 is the last number tried. With a loop ending at 9999,
    // `Plate (10000)` would be free and the call would succeed.
    for (int counter = 0; counter <= 10000; ++counter)
        addBlock(TyString::format(u"Plate (%d)", counter));
    // The count is taken after the 10002 blocks above are in place, so a block left behind by the
    // failed call would show as one more.
    const int before = blockCount();
    TyDbObjectId blockId;
    TyDbObjectId referenceId;
    EXPECT_EQ(createInModelSpace(u"Plate", TyDbImpViewRep::kViewRepBlockReference, blockId, referenceId),
              Tyrn::eNoFreeBlockName);
    EXPECT_TRUE(blockId.isNull());
    EXPECT_TRUE(referenceId.isNull());
    EXPECT_EQ(blockCount(), before);
}

TEST_F(ViewRepBlocksTest, NestedBlocksAreListedOncePerReferenceAndNeverAlongACycle)
{
    const TyDbObjectId sketchBlockId = addBlock(u"Sketch");
    const TyDbObjectId viewBlockId = addBlock(u"View");
    // Two references to the same block, plus a line that leads to no block at all.
    addReference(sketchBlockId, viewBlockId);
    addReference(sketchBlockId, viewBlockId);
    addLine(sketchBlockId);
    const TyDbObjectId topId = addReference(mpDatabase->modelSpaceId(), sketchBlockId);
    TyDbObjectIdArray blockIds;
    EXPECT_EQ(TyDbImpViewRep::getAllBTRs(topId, blockIds), Tyrn::eOk);
    // The list follows references and not distinct blocks, so the view block appears twice, after
    // the block that holds it. Callers that act once per block have to allow for the repeats.
    EXPECT_EQ(blockIds, (TyDbObjectIdArray{sketchBlockId, viewBlockId, viewBlockId}));

    // A block that holds a reference to itself, and two that hold references to each other.
    const TyDbObjectId selfId = addBlock(u"Self");
    addReference(selfId, selfId);
    const TyDbObjectId aId = addBlock(u"A");
    const TyDbObjectId bId = addBlock(u"B");
    addReference(aId, bId);
    addReference(bId, aId);
    // Emptied before each further call, so the comparison sees the result of that call alone.
    blockIds.removeAll();
    EXPECT_EQ(TyDbImpViewRep::getAllBTRs(addReference(mpDatabase->modelSpaceId(), selfId), blockIds), Tyrn::eOk);
    // The block's reference to itself is not followed again, so the walk ends after one entry.
    EXPECT_EQ(blockIds, (TyDbObjectIdArray{selfId}));
    blockIds.removeAll();
    EXPECT_EQ(TyDbImpViewRep::getAllBTRs(addReference(mpDatabase->modelSpaceId(), aId), blockIds), Tyrn::eOk);
    // The walk goes from A to B and stops where B leads back to A, a block it is already inside.
    EXPECT_EQ(blockIds, (TyDbObjectIdArray{aId, bId}));
}

TEST_F(ViewRepBlocksTest, ErasingTheTopReferenceErasesEveryNestedBlockOnce)
{
    const TyDbObjectId sketchBlockId = addBlock(u"Sketch");
    const TyDbObjectId viewBlockId = addBlock(u"View");
    // The view block is reached through two references, so the erasing meets it twice and must
    // still finish with eOk.
    const TyDbObjectId firstId = addReference(sketchBlockId, viewBlockId);
    const TyDbObjectId secondId = addReference(sketchBlockId, viewBlockId);
    const TyDbObjectId curveId = addLine(viewBlockId);
    const TyDbObjectId topId = addReference(mpDatabase->modelSpaceId(), sketchBlockId);

    // A null id means there is nothing to erase and counts as success.
    EXPECT_EQ(imp().eraseBlockReferenceAndBlockTableRecord(TyDbObjectId()), Tyrn::eOk);
    EXPECT_EQ(imp().eraseBlockReferenceAndBlockTableRecord(topId), Tyrn::eOk);
    // Contents go with their blocks: the two inner references and the line are erased along with
    // the blocks that held them.
    for (const TyDbObjectId& id : {topId, sketchBlockId, firstId, secondId, viewBlockId, curveId})
        EXPECT_TRUE(id.isErased());
}

TEST_F(ViewRepBlocksTest, ABlockStillReferencedElsewhereStays)
{
    const TyDbObjectId sketchBlockId = addBlock(u"Sketch");
    const TyDbObjectId viewBlockId = addBlock(u"View");
    addReference(sketchBlockId, viewBlockId);
    // This reference lies outside the sketch block, so erasing the top reference leaves the view
    // block with one user. It must then be kept, while the sketch block has no user left and goes.
    const TyDbObjectId otherId = addReference(mpDatabase->modelSpaceId(), viewBlockId);
    const TyDbObjectId topId = addReference(mpDatabase->modelSpaceId(), sketchBlockId);

    EXPECT_EQ(imp().eraseBlockReferenceAndBlockTableRecord(topId), Tyrn::eOk);
    EXPECT_TRUE(sketchBlockId.isErased());
    EXPECT_FALSE(viewBlockId.isErased());
    EXPECT_FALSE(otherId.isErased());
}

TEST_F(ViewRepBlocksTest, ErasingGeneratedEntitiesTakesAllOrTheListedOnes)
{
    const TyDbObjectId viewBlockId = addBlock(u"View");
    // The generated entities are found through the view's block reference, so this has to be set
    // before eraseGraphicEntities has a block to look in.
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), addReference(mpDatabase->modelSpaceId(), viewBlockId));
    const TyDbObjectId firstId = addLine(viewBlockId);
    const TyDbObjectId secondId = addLine(viewBlockId);
    const TyDbObjectId thirdId = addLine(viewBlockId);

    // An empty list and a null pointer are opposites: the empty list erases nothing, null erases
    // everything in the view's block. A caller with no entities to erase must not pass null.
    const TyDbObjectIdArray none;
    imp().eraseGraphicEntities(&none);
    EXPECT_FALSE(firstId.isErased() || secondId.isErased() || thirdId.isErased());

    // The second id is the model space, which is not an entity of the view's block; it must not
    // keep the listed line from being erased or touch the others.
    const TyDbObjectIdArray listed{secondId, mpDatabase->modelSpaceId()};
    imp().eraseGraphicEntities(&listed);
    EXPECT_FALSE(firstId.isErased());
    EXPECT_TRUE(secondId.isErased());
    EXPECT_FALSE(thirdId.isErased());

    // One line is already erased by now; the call still has to take the remaining two.
    imp().eraseGraphicEntities(nullptr);
    EXPECT_TRUE(firstId.isErased());
    EXPECT_TRUE(thirdId.isErased());
}
