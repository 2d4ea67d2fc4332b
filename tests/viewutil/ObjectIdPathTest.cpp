/*
 * Builds small drawings and checks how getObjectIdPathFromHandles turns a chain of handles into
 * object ids. The handles are resolved in order: a block reference leads on to the next one, in
 * the attached drawing if its block stands for one, and a body ends the walk. A handle the current
 * drawing lacks is looked for in the working database. A failing chain must answer its own status
 * and leave the id array empty, whatever it held before. The fixture's helpers return ids of
 * closed objects, because the walk has to open them itself.
 */
#include "ViewUtilTestSupport.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegion.h"
#include "db/TyDbSurface.h"
#include "viewutil/TyDbViewRepUtilObjectIdPath.h"

namespace {

using TyDbViewRepUtil::getObjectIdPathFromHandles;

uint64_t handleOf(TyDbObjectId id)
{
    return id.handle().value();
}

// Lets a whole path be compared in one EXPECT_EQ, which covers order and length together.
std::vector<TyDbObjectId> asVector(const TyDbObjectIdArray& ids)
{
    std::vector<TyDbObjectId> result;
    for (int i = 0; i < ids.length(); ++i)
        result.push_back(ids[i]);
    return result;
}

// Drawings with bodies in model space and in blocks, block references to them, and drawings
// attached to blocks as external references.
class ObjectIdPathTest : public ViewUtilTest {
protected:
    void TearDown() override
    {
        // The working database may be one of the drawings in mXrefDatabases, so it is unset before
        // they are destroyed.
        tydbHostApplicationServices()->setWorkingDatabase(nullptr);
        mXrefDatabases.clear();
        ViewUtilTest::TearDown();
    }

    // Appends the entity to the block (model space for a null block), closed.
    static TyDbObjectId append(TyDbDatabase* pDb, TyDbEntity* pEntity, TyDbObjectId blockId = TyDbObjectId::kNull)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId.isNull() ? pDb->modelSpaceId() : blockId,
                                                       TyDb::kForWrite);
        TyDbObjectId id;
        // EXPECT_EQ, because ASSERT_EQ returns without a value and so cannot be used in a function
        // that returns an id.
        EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
        // Left open for write, the entity could not be opened by the walk, which would then answer
        // eWasOpenForWrite.
        pEntity->close();
        return id;
    }

    static TyDbObjectId addBlock(TyDbDatabase* pDb, const char16_t* name)
    {
        TyDbObjectPointer<TyDbBlockTable> pTable(pDb->blockTableId(), TyDb::kForWrite);
        TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(name);
        TyDbObjectId id;
        EXPECT_EQ(pTable->add(id, pBlock), Tyrn::eOk);
        // Closed so that append() and addXrefBlock() can open the block for write through its id.
        pBlock->close();
        return id;
    }

    static TyDbObjectId addReference(TyDbDatabase* pDb, TyDbObjectId blockId)
    {
        return append(pDb, new TyDbBlockReference(TyGePoint3d(), blockId));
    }

    // A block standing for another drawing (none: a drawing that is not loaded).
    static TyDbObjectId addXrefBlock(TyDbDatabase* pDb, TyDbDatabase* pXrefDb, bool resolved = true)
    {
        // The block name is fixed, so a case calls this once for a drawing.
        const TyDbObjectId id = addBlock(pDb, u"XREF");
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(id, TyDb::kForWrite);
        EXPECT_EQ(pBlock->attachXrefDatabase(pXrefDb, resolved), Tyrn::eOk);
        return id;
    }

    // The fixture owns the drawing. The pointer stays valid until TearDown even when the vector
    // grows, since only the unique_ptr moves and not the drawing.
    TyDbDatabase* newXrefDb()
    {
        mXrefDatabases.push_back(std::make_unique<TyDbDatabase>());
        return mXrefDatabases.back().get();
    }

    static void erase(TyDbObjectId id)
    {
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite);
        ASSERT_EQ(pObject->erase(), Tyrn::eOk);
    }

    std::vector<std::unique_ptr<TyDbDatabase>> mXrefDatabases;
};

// A solid, a surface and a region all count as bodies: one handle gives eOk and one id.
TEST_F(ObjectIdPathTest, EachBodyKindEndsAChainOfOne)
{
    const TyDbObjectId bodies[] = {append(db(), new TyDb3dSolid), append(db(), new TyDbSurface),
                                   append(db(), new TyDbRegion)};
    for (const TyDbObjectId body : bodies) {
        TyDbObjectIdArray ids;
        EXPECT_EQ(getObjectIdPathFromHandles(db(), {handleOf(body)}, ids), Tyrn::eOk);
        EXPECT_EQ(asVector(ids), std::vector<TyDbObjectId>{body});
    }
}

TEST_F(ObjectIdPathTest, NestedReferencesResolveOutermostFirst)
{
    const TyDbObjectId inner = addBlock(db(), u"INNER");
    const TyDbObjectId solid = append(db(), new TyDb3dSolid, inner);
    const TyDbObjectId outer = addBlock(db(), u"OUTER");
    // This reference lies in OUTER and not in model space, so the chain really goes down two
    // levels: model space to OUTER, then OUTER to INNER, where the solid is.
    const TyDbObjectId innerReference = append(db(), new TyDbBlockReference(TyGePoint3d(), inner), outer);
    const TyDbObjectId outerReference = addReference(db(), outer);

    TyDbObjectIdArray ids;
    EXPECT_EQ(getObjectIdPathFromHandles(db(), {handleOf(outerReference), handleOf(innerReference), handleOf(solid)},
                                         ids),
              Tyrn::eOk);
    EXPECT_EQ(asVector(ids), (std::vector<TyDbObjectId>{outerReference, innerReference, solid}));
}

// No object has the handle 0xFFFFFF, which would give eUnknownHandle if it were reached; the solid
// before it ends the walk with eOk. The solid lies in model space and not in block B, so the case
// also shows that an element need not belong to the block referenced before it.
TEST_F(ObjectIdPathTest, HandlesAfterABodyAreNotLookedAt)
{
    const TyDbObjectId block = addBlock(db(), u"B");
    const TyDbObjectId reference = addReference(db(), block);
    const TyDbObjectId solid = append(db(), new TyDb3dSolid);

    TyDbObjectIdArray ids;
    EXPECT_EQ(getObjectIdPathFromHandles(db(), {handleOf(reference), handleOf(solid), 0xFFFFFF}, ids), Tyrn::eOk);
    EXPECT_EQ(asVector(ids), (std::vector<TyDbObjectId>{reference, solid}));
}

TEST_F(ObjectIdPathTest, AChainMayEndWithABlockReference)
{
    const TyDbObjectId reference = addReference(db(), addBlock(db(), u"B"));

    TyDbObjectIdArray ids;
    EXPECT_EQ(getObjectIdPathFromHandles(db(), {handleOf(reference)}, ids), Tyrn::eOk);
    EXPECT_EQ(asVector(ids), std::vector<TyDbObjectId>{reference});
}

TEST_F(ObjectIdPathTest, ExternalReferenceContinuesInTheAttachedDrawing)
{
    TyDbDatabase* pXrefDb = newXrefDb();
    // Handles the main drawing does not have, so that a lookup in the wrong drawing fails.
    for (int i = 0; i < 20; ++i)
        append(pXrefDb, new TyDbViewUtilTestEntity);
    const TyDbObjectId solid = append(pXrefDb, new TyDb3dSolid);
    // The reference lies in the main drawing and the solid in the attached one, so the two ids of
    // the path belong to different databases.
    const TyDbObjectId reference = addReference(db(), addXrefBlock(db(), pXrefDb));

    TyDbObjectIdArray ids;
    EXPECT_EQ(getObjectIdPathFromHandles(db(), {handleOf(reference), handleOf(solid)}, ids), Tyrn::eOk);
    EXPECT_EQ(asVector(ids), (std::vector<TyDbObjectId>{reference, solid}));
    EXPECT_EQ(ids[1].database(), pXrefDb);
}

// An attached database is enough for the walk to go on, even when the block is marked as not
// resolved. Only a null database gives eNoXrefDatabase, as the XrefNotLoaded chain shows.
TEST_F(ObjectIdPathTest, UnresolvedExternalReferenceStillContinuesInItsDrawing)
{
    TyDbDatabase* pXrefDb = newXrefDb();
    for (int i = 0; i < 20; ++i)
        append(pXrefDb, new TyDbViewUtilTestEntity);
    const TyDbObjectId solid = append(pXrefDb, new TyDb3dSolid);
    const TyDbObjectId reference = addReference(db(), addXrefBlock(db(), pXrefDb, false));

    TyDbObjectIdArray ids;
    EXPECT_EQ(getObjectIdPathFromHandles(db(), {handleOf(reference), handleOf(solid)}, ids), Tyrn::eOk);
    EXPECT_EQ(asVector(ids), (std::vector<TyDbObjectId>{reference, solid}));
}

// The walk goes on in the drawing being worked on for a handle the current drawing lacks.
TEST_F(ObjectIdPathTest, HandleUnknownToTheDrawingIsAskedOfTheEntityNameService)
{
    TyDbDatabase* pWorkingDb = newXrefDb();
    for (int i = 0; i < 20; ++i)
        append(pWorkingDb, new TyDbViewUtilTestEntity);
    const TyDbObjectId solid = append(pWorkingDb, new TyDb3dSolid);
    TyDbObjectIdArray ids;
    // The same chain is tried twice with only the working database changed in between, so the
    // second result can come from nothing else.
    EXPECT_EQ(getObjectIdPathFromHandles(db(), {handleOf(solid)}, ids), Tyrn::eUnknownHandle);

    tydbHostApplicationServices()->setWorkingDatabase(pWorkingDb);
    EXPECT_EQ(getObjectIdPathFromHandles(db(), {handleOf(solid)}, ids), Tyrn::eOk);
    EXPECT_EQ(asVector(ids), std::vector<TyDbObjectId>{solid});
}

// A block reference that does not open (here: held open for write) is still part of the path;
// only as the last element does its failure end the call.
TEST_F(ObjectIdPathTest, ReferenceThatDoesNotOpenFailsOnlyAtTheEndOfTheChain)
{
    const TyDbObjectId reference = addReference(db(), addBlock(db(), u"B"));
    const TyDbObjectId solid = append(db(), new TyDb3dSolid);
    // Stays in scope through both calls below, so each of them meets a reference that is already
    // open for write.
    TyDbObjectPointer<TyDbBlockReference> pHeld(reference, TyDb::kForWrite);
    ASSERT_EQ(pHeld.openStatus(), Tyrn::eOk);

    TyDbObjectIdArray ids;
    // The reference's id comes from its handle without opening it. As its block cannot be read,
    // the walk stays in the current drawing, where the solid is found.
    EXPECT_EQ(getObjectIdPathFromHandles(db(), {handleOf(reference), handleOf(solid)}, ids), Tyrn::eOk);
    EXPECT_EQ(asVector(ids), (std::vector<TyDbObjectId>{reference, solid}));

    // With nothing after it the reference itself has to open, so its status is returned. The two
    // ids from the call before are gone as well.
    EXPECT_EQ(getObjectIdPathFromHandles(db(), {handleOf(reference)}, ids), Tyrn::eWasOpenForWrite);
    EXPECT_EQ(ids.length(), 0);
}

// The name selects the chain in chainFor() and also ends the name of the generated test, so it has
// to be unique and made of letters, digits or underscores.
struct FailingChain {
    const char* name;
    Tyrn::ErrorStatus expected;
};

class ObjectIdPathFailureTest : public ObjectIdPathTest, public ::testing::WithParamInterface<FailingChain> {
protected:
    // A chain that starts with a good block reference and ends with the failing element.
    std::vector<uint64_t> chainFor(const std::string& name)
    {
        const uint64_t reference = handleOf(addReference(db(), addBlock(db(), u"B")));
        if (name == "ErasedSolid") {
            const TyDbObjectId solid = append(db(), new TyDb3dSolid);
            // The id and its handle stay usable after erasing. The handle is therefore still
            // found, and the answer is eWasErased rather than eUnknownHandle.
            erase(solid);
            return {reference, handleOf(solid)};
        }
        if (name == "PlainEntity")
            return {reference, handleOf(append(db(), new TyDbViewUtilTestEntity))};
        if (name == "UnknownHandle")
            return {reference, 0xFFFFFF};
        // Reached for XrefNotLoaded, and for any name not matched above. Here the failing element
        // comes first and the good reference second: the walk needs a drawing to look up the
        // second handle in, and the first block has none.
        return {handleOf(addReference(db(), addXrefBlock(db(), nullptr))), reference};
    }
};

TEST_P(ObjectIdPathFailureTest, AnswersItsStatusAndLeavesNoIds)
{
    const std::vector<uint64_t> chain = chainFor(GetParam().name);
    TyDbObjectIdArray ids;
    // Put in beforehand, so that an empty array afterwards shows that the call cleared it and not
    // merely that it added nothing.
    ids.append(db()->modelSpaceId());
    EXPECT_EQ(getObjectIdPathFromHandles(db(), chain, ids), GetParam().expected);
    EXPECT_EQ(ids.length(), 0);
}

INSTANTIATE_TEST_SUITE_P(Chains, ObjectIdPathFailureTest,
                         ::testing::Values(FailingChain{"ErasedSolid", Tyrn::eWasErased},
                                           FailingChain{"PlainEntity", Tyrn::eWrongObjectType},
                                           FailingChain{"UnknownHandle", Tyrn::eUnknownHandle},
                                           FailingChain{"XrefNotLoaded", Tyrn::eNoXrefDatabase}),
                         [](const auto& info) { return std::string(info.param.name); });

// A null database is an error while an empty chain is not: it gives eOk and an empty path. The
// array is filled again before the second call, so that both ways out are seen to clear it.
TEST_F(ObjectIdPathTest, NoDatabaseOrNoHandlesLeavesNoIds)
{
    TyDbObjectIdArray ids;
    ids.append(db()->modelSpaceId());
    EXPECT_EQ(getObjectIdPathFromHandles(nullptr, {1}, ids), Tyrn::eInvalidInput);
    EXPECT_EQ(ids.length(), 0);
    ids.append(db()->modelSpaceId());
    EXPECT_EQ(getObjectIdPathFromHandles(db(), {}, ids), Tyrn::eOk);
    EXPECT_EQ(ids.length(), 0);
}

}
