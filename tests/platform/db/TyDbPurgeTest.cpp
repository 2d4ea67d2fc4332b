// The purge of a list of ids: what stays is what no other live object of the drawing refers to
// by a hard pointer.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSortentsTable.h"

namespace {

// Builds small webs of references in the fixture's drawing and gives lists of ids to purge(),
// which shortens the list in place and leaves the objects alone. Notes filed in a dictionary hold
// one reference each, while addBlock() and addReference() make blocks nested in one another.
// Erasing a referrer and purging again shows which ids it had held back. References held by an
// object that is itself in the list do not count against the others.
class Purge : public DbTest {
protected:
    // Without a second argument the reference is null and the note points to nothing.
    TyDbObjectId addNote(const char16_t* key, TyDbObjectId reference = TyDbObjectId())
    {
        auto* pNote = new TyDbTestNote;
        pNote->setReference(reference);
        return addToDictionary(db(), key, pNote);
    }

    // A failed ASSERT leaves only this helper; the calling test runs on.
    void erase(TyDbObjectId id)
    {
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite);
        ASSERT_EQ(pObject->erase(), Tyrn::eOk);
    }

    // One test calls this three times with the same name, and each add() must succeed; the blocks
    // are told apart by id alone.
    TyDbObjectId addBlock()
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
        TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"*S");
        TyDbObjectId id;
        EXPECT_EQ(pBlocks->add(id, pBlock), Tyrn::eOk);
        pBlock->close();
        return id;
    }

    // A reference to the block in `ownerId`, whose draw-order table then lists it.
    TyDbObjectId addReference(TyDbObjectId ownerId, TyDbObjectId blockId)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pOwner(ownerId, TyDb::kForWrite);
        auto* pReference = new TyDbBlockReference(TyGePoint3d::kOrigin, blockId);
        TyDbObjectId id;
        EXPECT_EQ(pOwner->appendTyDbEntity(id, pReference), Tyrn::eOk);
        pReference->close();
        TyDbSortentsTable* pTable = nullptr;
        EXPECT_EQ(pOwner->getSortentsTable(pTable, TyDb::kForWrite, true), Tyrn::eOk);
        EXPECT_EQ(pTable->setRelativeDrawOrder({id}), Tyrn::eOk);
        pTable->close();
        return id;
    }
};

TEST_F(Purge, KeepsOnlyWhatNoLiveObjectPointsTo)
{
    const TyDbObjectId unreferenced = addNote(u"unreferenced");
    const TyDbObjectId referenced = addNote(u"referenced");
    addNote(u"referrer", referenced);
    const TyDbObjectId referencedByErased = addNote(u"referencedByErased");
    erase(addNote(u"erasedReferrer", referencedByErased));
    const TyDbObjectId referencedByCandidate = addNote(u"referencedByCandidate");
    const TyDbObjectId candidateReferrer = addNote(u"candidateReferrer", referencedByCandidate);

    // Only referenced drops out, since its referrer is live and not in the list.
    // referencedByErased stays because its referrer is erased, and referencedByCandidate because
    // the note pointing to it is listed too. The remaining ids keep their order.
    TyDbObjectIdArray ids{unreferenced, referenced, referencedByErased, referencedByCandidate, candidateReferrer};
    ASSERT_EQ(db()->purge(ids), Tyrn::eOk);

    EXPECT_EQ(ids, (TyDbObjectIdArray{unreferenced, referencedByErased, referencedByCandidate, candidateReferrer}));
}

TEST_F(Purge, DropsNullAndErasedIdsAndOwnershipDoesNotKeepAnObject)
{
    const TyDbObjectId erased = addNote(u"erased");
    erase(erased);
    // Held by the named-objects dictionary, which owns it: still purgeable.
    const TyDbObjectId owned = addNote(u"owned");

    // Null and erased ids are dropped quietly; they do not make the call fail.
    TyDbObjectIdArray ids{TyDbObjectId(), erased, owned};
    ASSERT_EQ(db()->purge(ids), Tyrn::eOk);

    EXPECT_EQ(ids, (TyDbObjectIdArray{owned}));
}

TEST_F(Purge, LeavesTheObjectsThemselvesAlone)
{
    const TyDbObjectId referenced = addNote(u"referenced");
    const TyDbObjectId referrer = addNote(u"referrer", referenced);
    TyDbObjectIdArray ids{referenced, TyDbObjectId()};
    db()->purge(ids);

    EXPECT_FALSE(referenced.isErased());
    TyDbObjectPointer<TyDbTestNote> pReferrer(referrer, TyDb::kForRead);
    ASSERT_EQ(pReferrer.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pReferrer->reference(), referenced);
}

// A block shown only inside another block becomes purgeable once the outer block is erased:
// erasing a block erases the references it holds.
TEST_F(Purge, ABlockNestedInAnErasedBlockIsPurgeableInTheNextPass)
{
    const TyDbObjectId outer = addBlock();
    const TyDbObjectId inner = addBlock();
    const TyDbObjectId shared = addBlock();
    // The chain is model space, outer, inner, then shared twice; erasing this reference cuts it at
    // the top.
    const TyDbObjectId outerReference = addReference(db()->modelSpaceId(), outer);
    addReference(outer, inner);
    addReference(inner, shared);
    addReference(inner, shared);
    erase(outerReference);

    // Listing outer and inner does not free what they show: the pointer to inner is held by a
    // block reference inside outer, a separate object that is not in the list. So each pass frees
    // one level, and erasing that block opens the next.
    TyDbObjectIdArray ids{outer, inner, shared, shared};
    ASSERT_EQ(db()->purge(ids), Tyrn::eOk);
    EXPECT_EQ(ids, (TyDbObjectIdArray{outer}));

    erase(outer);
    ids = {inner, shared, shared};
    ASSERT_EQ(db()->purge(ids), Tyrn::eOk);
    EXPECT_EQ(ids, (TyDbObjectIdArray{inner}));

    erase(inner);
    ids = {shared, shared};
    ASSERT_EQ(db()->purge(ids), Tyrn::eOk);
    EXPECT_EQ(ids, (TyDbObjectIdArray{shared, shared})) << "an id listed twice stays twice";
}

}
