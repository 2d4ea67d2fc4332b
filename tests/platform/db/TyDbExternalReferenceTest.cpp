// Blocks that stand for other drawings: their status and path, and the walk of a resolved one,
// which meets the referenced drawing's own objects.
#include "TyDbTestFixture.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"

#include <memory>

// Attaches other databases to block records of the test drawing and checks what such a block
// reports and what walking it yields. addXrefBlock adds a named block to the block table, attaches
// the database, sets a path and closes the block; walked then opens it by id and collects the
// entity ids its iterator meets. For a resolved block these ids belong to the attached database,
// while the block's own entity list stays empty.
class ExternalReferenceTest : public DbTest {
protected:
    TyDbObjectId addXrefBlock(const char16_t* name, TyDbDatabase* pXref, bool resolved)
    {
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(name);
        TyDbObjectPointer<TyDbBlockTable> pTable(db()->blockTableId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pTable->add(id, pBlock), Tyrn::eOk);
        EXPECT_EQ(pBlock->attachXrefDatabase(pXref, resolved), Tyrn::eOk);
        // The path can be set only after the attachment: a block that stands for no other drawing
        // answers eNotApplicable, as the model space test shows.
        EXPECT_EQ(pBlock->setPathName(u"C:\\models\\part.dwg"), Tyrn::eOk);
        pBlock->close();
        return id;
    }
    static TyDbObjectIdArray walked(TyDbObjectId blockId)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
        TyDbBlockTableRecordIterator* pIterator = nullptr;
        EXPECT_EQ(pBlock->newIterator(pIterator), Tyrn::eOk);
        // The caller owns the iterator that newIterator hands out, so it is wrapped here to be
        // deleted on return.
        std::unique_ptr<TyDbBlockTableRecordIterator> pOwned(pIterator);
        TyDbObjectIdArray ids;
        for (; !pIterator->done(); pIterator->step()) {
            TyDbObjectId id;
            pIterator->getEntityId(id);
            ids.append(id);
        }
        return ids;
    }
};

TEST_F(ExternalReferenceTest, StatusPathAndWalkFollowHowTheDrawingIsAttached)
{
    TyDbDatabase xref;
    const TyDbObjectId solidId = addToModelSpace(&xref, new TyDb3dSolid);
    struct Case {
        const char* what;
        const char16_t* name;
        TyDbDatabase* pXref;
        bool resolved;
        TyDb::XrefStatus status;
        bool database;
        bool walked;
    };
    // The last case passes resolved as true with no database; the missing database decides, and
    // the status is unloaded.
    const Case cases[] = {
        {"resolved", u"RESOLVED", &xref, true, TyDb::kXrfResolved, true, true},
        {"unresolved", u"UNRESOLVED", &xref, false, TyDb::kXrfUnresolved, false, false},
        {"not loaded", u"UNLOADED", nullptr, true, TyDb::kXrfUnloaded, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyDbObjectId blockId = addXrefBlock(c.name, c.pXref, c.resolved);
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
        EXPECT_TRUE(pBlock->isFromExternalReference());
        EXPECT_EQ(pBlock->xrefStatus(), c.status);
        EXPECT_EQ(pBlock->xrefDatabase() != nullptr, c.database);
        // With true the call also answers an attached database that is not resolved. For
        // UNRESOLVED the plain call gives null and this one gives &xref.
        EXPECT_EQ(pBlock->xrefDatabase(true), c.pXref);
        TyString path;
        EXPECT_EQ(pBlock->pathName(path), Tyrn::eOk);
        EXPECT_EQ(path, TyString(u"C:\\models\\part.dwg"));
        pBlock.close();
        const TyDbObjectIdArray ids = walked(blockId);
        // The expected id is that of the solid in the other database's model space, so the walk
        // crosses into that drawing instead of listing copies.
        EXPECT_EQ(ids, c.walked ? TyDbObjectIdArray{solidId} : TyDbObjectIdArray());
        // The block owns nothing of the referenced drawing.
        TyDbObjectPointer<TyDbBlockTableRecord> pAgain(blockId, TyDb::kForRead);
        EXPECT_EQ(pAgain->entityIds().length(), 0);
    }
    EXPECT_EQ(solidId.database(), &xref);
}

TEST_F(ExternalReferenceTest, ABlockOfTheDrawingItselfHasNoPath)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(db()->modelSpaceId(), TyDb::kForWrite);
    EXPECT_EQ(pModelSpace->xrefStatus(), TyDb::kXrfNotAnXref);
    // The string starts filled, so the check for an empty one proves that a refused pathName still
    // clears its output.
    TyString path(u"left");
    EXPECT_EQ(pModelSpace->pathName(path), Tyrn::eNotApplicable);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(pModelSpace->setPathName(u"x.dwg"), Tyrn::eNotApplicable);
}
