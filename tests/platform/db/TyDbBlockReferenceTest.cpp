// Block references: the block transform against matrices worked out by hand, the transform
// taken apart again, transforming a reference, filing both forms, and the references a block
// finds of itself.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2.0;

// Rows 0 to 2 of an affine matrix; row 3 is (0, 0, 0, 1).
TyGeMatrix3d fromRows(const double (&rows)[3][4])
{
    TyGeMatrix3d matrix;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            matrix(row, col) = rows[row][col];
    }
    return matrix;
}

std::string text(const TyGeMatrix3d& matrix)
{
    std::ostringstream out;
    for (int row = 0; row < 4; ++row) {
        out << "[";
        for (int col = 0; col < 4; ++col)
            out << " " << matrix(row, col);
        out << " ]";
    }
    return out.str();
}

}

// Places references to blocks in a test drawing and checks their transforms, their filing and how
// a block finds them. The helpers close the objects they create, so a test opens them again by id
// with the access it needs. References made on the stack serve where membership in the database is
// not needed.
class BlockReferenceTest : public DbTest {
protected:
    // A new anonymous block with that origin.
    TyDbObjectId addBlock(const TyGePoint3d& origin = TyGePoint3d::kOrigin)
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
        TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
        // Each call gets a name of its own, since the table numbers blocks asked for as *S.
        pBlock->setName(u"*S");
        pBlock->setOrigin(origin);
        TyDbObjectId id;
        EXPECT_EQ(pBlocks->add(id, pBlock), Tyrn::eOk);
        pBlock->close();
        return id;
    }

    // A reference to the block, appended to `ownerId` (model space when null).
    TyDbObjectId addReference(TyDbObjectId blockId, TyDbObjectId ownerId = TyDbObjectId())
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pOwner(ownerId.isNull() ? db()->modelSpaceId() : ownerId,
                                                       TyDb::kForWrite);
        TyDbBlockReference* pReference = new TyDbBlockReference(TyGePoint3d::kOrigin, blockId);
        TyDbObjectId id;
        EXPECT_EQ(pOwner->appendTyDbEntity(id, pReference), Tyrn::eOk);
        pReference->close();
        return id;
    }
};

TEST_F(BlockReferenceTest, ANewReferenceIsPlacedAtItsPositionAndNothingElse)
{
    const TyDbObjectId block = addBlock();
    TyDbBlockReference reference(TyGePoint3d(1, 2, 3), block);
    EXPECT_EQ(reference.blockTableRecord(), block);
    EXPECT_EQ(reference.position(), TyGePoint3d(1, 2, 3));
    EXPECT_EQ(reference.scaleFactors(), TyGeScale3d(1.0));
    EXPECT_EQ(reference.rotation(), 0.0);
    EXPECT_EQ(reference.normal(), TyGeVector3d::kZAxis);
    EXPECT_TRUE(reference.blockTransform().isEqualTo(TyGeMatrix3d::translation(TyGeVector3d(1, 2, 3))));
}

// Each case gives the parts of a placement and the matrix they must produce. The matrix is then
// given to a second reference, which must find the same parts, so both directions are checked
// against the same numbers.
TEST_F(BlockReferenceTest, TheBlockTransformIsTheOneWorkedOutByHand)
{
    struct Case {
        const char* what;
        TyGePoint3d position;
        TyGeScale3d scale;
        double rotation;
        TyGeVector3d normal;
        TyGePoint3d origin;
        double rows[3][4];
    };
    // The first three columns are where the block's x, y and z axes go, and the last one is the
    // shift. Block origin: the position less the scaled origin, (10, 0, 0) - 2 * (1, 2, 3) = (8,
    // -4, -6). Normal along x: the plane's own axes are y and z, so the quarter turn sends the
    // block's x to z and its y to -y. All together: the block's x goes to 2y and its y to -2x.
    const Case cases[] = {
        {"translation", {3, -4, 5}, TyGeScale3d(1.0), 0.0, TyGeVector3d::kZAxis, {0, 0, 0},
         {{1, 0, 0, 3}, {0, 1, 0, -4}, {0, 0, 1, 5}}},
        {"rotation about the normal", {10, 20, 0}, TyGeScale3d(1.0), kQuarterTurn, TyGeVector3d::kZAxis, {0, 0, 0},
         {{0, -1, 0, 10}, {1, 0, 0, 20}, {0, 0, 1, 0}}},
        {"scale", {0, 0, 0}, TyGeScale3d(2, 3, 4), 0.0, TyGeVector3d::kZAxis, {0, 0, 0},
         {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}}},
        {"normal along -z", {0, 0, 0}, TyGeScale3d(1.0), 0.0, {0, 0, -1}, {0, 0, 0},
         {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}}},
        {"normal along x, turned a quarter", {0, 0, 0}, TyGeScale3d(1.0), kQuarterTurn, TyGeVector3d::kXAxis,
         {0, 0, 0}, {{0, 0, 1, 0}, {0, -1, 0, 0}, {1, 0, 0, 0}}},
        {"block origin", {10, 0, 0}, TyGeScale3d(2.0), 0.0, TyGeVector3d::kZAxis, {1, 2, 3},
         {{2, 0, 0, 8}, {0, 2, 0, -4}, {0, 0, 2, -6}}},
        {"all together", {5, 6, 7}, TyGeScale3d(2.0), kQuarterTurn, TyGeVector3d::kZAxis, {0, 0, 0},
         {{0, -2, 0, 5}, {2, 0, 0, 6}, {0, 0, 2, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyGeMatrix3d expected = fromRows(c.rows);
        const TyDbObjectId block = addBlock(c.origin);
        const TyDbObjectId placedId = addReference(block);
        TyDbObjectPointer<TyDbBlockReference> pPlaced(placedId, TyDb::kForWrite);
        ASSERT_EQ(pPlaced->setPosition(c.position), Tyrn::eOk);
        ASSERT_EQ(pPlaced->setScaleFactors(c.scale), Tyrn::eOk);
        ASSERT_EQ(pPlaced->setRotation(c.rotation), Tyrn::eOk);
        ASSERT_EQ(pPlaced->setNormal(c.normal), Tyrn::eOk);
        EXPECT_TRUE(pPlaced->blockTransform().isEqualTo(expected)) << text(pPlaced->blockTransform());

        // Taken apart again, the matrix gives back the parts it was made of.
        TyDbObjectPointer<TyDbBlockReference> pSet(addReference(block), TyDb::kForWrite);
        // This reference shares only the block with the first, so its values come from the matrix.
        // The block's origin has to be added back: a shift of 8 plus 2 * 1 gives position 10.
        ASSERT_EQ(pSet->setBlockTransform(expected), Tyrn::eOk);
        EXPECT_TRUE(pSet->blockTransform().isEqualTo(expected)) << text(pSet->blockTransform());
        EXPECT_EQ(pSet->position(), c.position);
        EXPECT_EQ(pSet->scaleFactors(), c.scale);
        EXPECT_NEAR(pSet->rotation(), c.rotation, 1e-12);
        EXPECT_EQ(pSet->normal(), c.normal);
    }
}

TEST_F(BlockReferenceTest, AMirroringTransformIsKeptAsANegativeFactor)
{
    TyDbBlockReference reference(TyGePoint3d::kOrigin, addBlock());
    const TyGeMatrix3d mirror = TyGeMatrix3d::scaling(TyGeScale3d(-1, 1, 1));
    ASSERT_EQ(reference.setBlockTransform(mirror), Tyrn::eOk);
    EXPECT_TRUE(reference.blockTransform().isEqualTo(mirror)) << text(reference.blockTransform());
    // Only the sign of the product is checked, because a mirror can be split in several ways: -1
    // along x equals -1 along y followed by half a turn about z.
    EXPECT_LT(reference.scaleFactors().sx * reference.scaleFactors().sy * reference.scaleFactors().sz, 0.0);
}

TEST_F(BlockReferenceTest, AMatrixNoReferenceCanTakeIsRefusedAndChangesNothing)
{
    // Its y axis becomes (0.5, 1, 0), no longer at a right angle to x, which a scale along the
    // block's axes followed by a rotation cannot give.
    TyGeMatrix3d shear;
    shear(0, 1) = 0.5;
    // Row 3 is then (1, 0, 0, 1), so the matrix is not affine.
    TyGeMatrix3d projection;
    projection(3, 0) = 1.0;
    struct Case {
        const char* what;
        TyGeMatrix3d matrix;
    };
    // The last case turns first and scales x afterwards. With c and s for the cosine and sine, its
    // x and y columns are (2c, s) and (-2s, c), whose dot product -3cs is -1.5 at 45 degrees. They
    // are not at right angles, although each of the two factors alone would be accepted.
    const Case cases[] = {
        {"shear", shear},
        {"projection", projection},
        {"zero axis", TyGeMatrix3d::scaling(TyGeScale3d(0, 1, 1))},
        {"non-uniform scaling across a rotation",
         TyGeMatrix3d::scaling(TyGeScale3d(2, 1, 1))
             * TyGeMatrix3d::rotation(std::numbers::pi / 4, TyGeVector3d::kZAxis)},
    };
    const TyDbObjectId id = addReference(addBlock());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectPointer<TyDbBlockReference> pReference(id, TyDb::kForWrite);
        ASSERT_EQ(pReference->setPosition(TyGePoint3d(1, 2, 3)), Tyrn::eOk);
        const TyGeMatrix3d before = pReference->blockTransform();
        EXPECT_EQ(pReference->setBlockTransform(c.matrix), Tyrn::eInvalidInput);
        // The reference is only shifted here, which does not mend the matrix, so the product is
        // refused as well.
        EXPECT_EQ(pReference->transformBy(c.matrix), Tyrn::eInvalidInput);
        EXPECT_TRUE(pReference->blockTransform().isEqualTo(before));
    }
}

TEST_F(BlockReferenceTest, SettersRefuseZeroScalesAndNormals)
{
    TyDbBlockReference reference;
    EXPECT_EQ(reference.setScaleFactors(TyGeScale3d(1, 0, 1)), Tyrn::eInvalidInput);
    EXPECT_EQ(reference.setNormal(TyGeVector3d()), Tyrn::eInvalidInput);
    EXPECT_EQ(reference.setBlockTableRecord(TyDbObjectId()), Tyrn::eNullObjectId);
    // The id is not null, but it names the layer table and not a block.
    EXPECT_EQ(reference.setBlockTableRecord(db()->layerTableId()), Tyrn::eInvalidInput);
    EXPECT_EQ(reference.scaleFactors(), TyGeScale3d(1.0));
    EXPECT_EQ(reference.normal(), TyGeVector3d::kZAxis);
    EXPECT_TRUE(reference.blockTableRecord().isNull());

    // A normal of length 5 is accepted and kept as a unit vector.
    ASSERT_EQ(reference.setNormal(TyGeVector3d(0, 0, 5)), Tyrn::eOk);
    EXPECT_EQ(reference.normal(), TyGeVector3d::kZAxis);
}

TEST_F(BlockReferenceTest, TransformByAppliesTheMatrixAfterTheBlockTransform)
{
    TyDbObjectPointer<TyDbBlockReference> pReference(addReference(addBlock()), TyDb::kForWrite);
    ASSERT_EQ(pReference->setPosition(TyGePoint3d(1, 0, 0)), Tyrn::eOk);
    const TyGeMatrix3d turn = TyGeMatrix3d::rotation(kQuarterTurn, TyGeVector3d::kZAxis);
    // Worked out before the call, which changes blockTransform. The matrix stands on the left, so
    // it acts last: position (1, 0, 0) turns to (0, 1, 0).
    const TyGeMatrix3d expected = turn * pReference->blockTransform();
    ASSERT_EQ(pReference->transformBy(turn), Tyrn::eOk);
    EXPECT_TRUE(pReference->blockTransform().isEqualTo(expected));
    EXPECT_EQ(pReference->position(), TyGePoint3d(0, 1, 0));
    EXPECT_NEAR(pReference->rotation(), kQuarterTurn, 1e-12);

    TyDbTestCircle circle;
    EXPECT_EQ(circle.transformBy(turn), Tyrn::eNotApplicable) << "an entity without geometry to move";
}

TEST_F(BlockReferenceTest, BothFilingFormsCarryEveryField)
{
    const TyDbObjectId block = addBlock();
    const TyDbObjectId id = addReference(block);
    {
        TyDbObjectPointer<TyDbBlockReference> pReference(id, TyDb::kForWrite);
        pReference->setPosition(TyGePoint3d(1.5, -2.25, 0.1));
        pReference->setScaleFactors(TyGeScale3d(2, -3, 0.5));
        pReference->setRotation(0.3);
        // This normal is scaled to unit length when set, so expectSame compares it with the source
        // reference and not with a written number.
        pReference->setNormal(TyGeVector3d(1, 1, 1));
        pReference->setColorIndex(3);
    }
    TyDbObjectPointer<TyDbBlockReference> pReference(id, TyDb::kForRead);
    // Shared by both forms. It refers to pReference, which has to stay open while it is used. The
    // doubles are compared exactly: 0.1 and 0.3 have no exact binary form, so a filer that rounded
    // them would be noticed.
    auto expectSame = [&pReference, block](const TyDbBlockReference& read) {
        EXPECT_EQ(read.blockTableRecord(), block);
        EXPECT_EQ(read.position().x, 1.5);
        EXPECT_EQ(read.position().y, -2.25);
        EXPECT_EQ(read.position().z, 0.1);
        EXPECT_EQ(read.scaleFactors().sy, -3.0);
        EXPECT_EQ(read.rotation(), 0.3);
        EXPECT_EQ(read.normal().x, pReference->normal().x);
        EXPECT_EQ(read.colorIndex(), 3);
        EXPECT_TRUE(read.blockTransform().isEqualTo(pReference->blockTransform()));
    };
    {
        SCOPED_TRACE("binary");
        TyDbMemoryDwgFiler filer(db());
        ASSERT_EQ(pReference->dwgOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        TyDbBlockReference read;
        ASSERT_EQ(read.dwgInFields(&filer), Tyrn::eOk);
        // The reader has to take in as much as the writer put out; a field missing on the reading
        // side would leave bytes here.
        EXPECT_EQ(filer.bytesLeft(), 0u);
        expectSame(read);
    }
    {
        SCOPED_TRACE("groups");
        TyDbMemoryDxfFiler filer(db());
        ASSERT_EQ(pReference->dxfOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        TyDbBlockReference read;
        ASSERT_EQ(read.dxfInFields(&filer), Tyrn::eOk);
        EXPECT_TRUE(filer.atEOF());
        expectSame(read);
    }
}

TEST_F(BlockReferenceTest, FiledZeroScalesAndNormalsAreRefusedWithTheReferenceUnchanged)
{
    const TyDbObjectId block = addBlock();
    TyDbObjectPointer<TyDbBlockReference> pSource(addReference(block), TyDb::kForRead);
    {
        SCOPED_TRACE("binary, zero factor");
        TyDbMemoryDwgFiler filer(db());
        // The entity's part is written by the base class and the rest by hand, in the order
        // dwgInFields reads it: block, position, factors, rotation, normal. A field added to the
        // filing has to be added here too.
        pSource->TyDbEntity::dwgOutFields(&filer);
        filer.writeHardPointerId(block);
        filer.writePoint3d(TyGePoint3d(9, 9, 9));
        // The bad factor follows a good block id and position, so a reader that stored fields as
        // they came would already have changed both.
        filer.writeScale3d(TyGeScale3d(0, 1, 1));
        filer.writeDouble(0.0);
        filer.writeVector3d(TyGeVector3d::kZAxis);
        filer.rewind();
        TyDbBlockReference read(TyGePoint3d(1, 2, 3), TyDbObjectId());
        EXPECT_EQ(read.dwgInFields(&filer), Tyrn::eInvalidInput);
        EXPECT_EQ(read.position(), TyGePoint3d(1, 2, 3));
        EXPECT_TRUE(read.blockTableRecord().isNull());
    }
    {
        SCOPED_TRACE("groups, zero normal");
        TyDbMemoryDxfFiler filer(db());
        pSource->TyDbEntity::dxfOutFields(&filer);
        filer.writeSubclassData(u"TyDbBlockReference");
        filer.writeObjectId(340, block);
        filer.writePoint3d(10, TyGePoint3d(9, 9, 9));
        for (int code : {41, 42, 43})
            filer.writeDouble(code, 1.0);
        filer.writeDouble(50, 0.0);
        // The groups before it are acceptable; only this zero vector is to be refused.
        filer.writeVector3d(210, TyGeVector3d());
        filer.rewind();
        TyDbBlockReference read(TyGePoint3d(1, 2, 3), TyDbObjectId());
        EXPECT_EQ(read.dxfInFields(&filer), Tyrn::eInvalidInput);
        EXPECT_EQ(read.position(), TyGePoint3d(1, 2, 3));
    }
}

TEST_F(BlockReferenceTest, ABlockFindsTheReferencesThatInsertItDirectlyOrThroughOtherBlocks)
{
    const TyDbObjectId inner = addBlock();
    const TyDbObjectId outer = addBlock();
    // Four ways to refer to inner: from model space, from within outer, through a reference to
    // outer, and by an erased reference, which must stay out of both listings.
    const TyDbObjectId direct = addReference(inner);
    const TyDbObjectId nested = addReference(inner, outer);
    const TyDbObjectId throughOuter = addReference(outer);
    const TyDbObjectId erased = addReference(inner);
    {
        TyDbObjectPointer<TyDbBlockReference> pErased(erased, TyDb::kForWrite);
        ASSERT_EQ(pErased->erase(), Tyrn::eOk);
    }
    TyDbObjectPointer<TyDbBlockTableRecord> pInner(inner, TyDb::kForRead);
    TyDbObjectIdArray ids;
    ASSERT_EQ(pInner->getBlockReferenceIds(ids), Tyrn::eOk);
    EXPECT_EQ(ids, (TyDbObjectIdArray{direct, nested}));
    // With false the references that show inner through other blocks are listed too. The array is
    // filled anew: three ids, not the two from before and three more.
    ASSERT_EQ(pInner->getBlockReferenceIds(ids, false), Tyrn::eOk);
    EXPECT_EQ(ids, (TyDbObjectIdArray{direct, nested, throughOuter}));

    // No reference shows model space, and the ids left from the last call must be gone.
    TyDbObjectPointer<TyDbBlockTableRecord> pSpace(db()->modelSpaceId(), TyDb::kForRead);
    ASSERT_EQ(pSpace->getBlockReferenceIds(ids, false), Tyrn::eOk);
    EXPECT_TRUE(ids.isEmpty());
}

// A listing keeps what it learnt of the drawing's references for the next one: every change of
// which references show the block must show in the listing after it.
TEST_F(BlockReferenceTest, ListingsFollowEveryChangeOfTheReferencesShowingABlock)
{
    const TyDbObjectId block = addBlock();
    const TyDbObjectId other = addBlock();
    const auto listed = [&]() {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(block, TyDb::kForRead);
        TyDbObjectIdArray ids;
        EXPECT_EQ(pBlock->getBlockReferenceIds(ids), Tyrn::eOk);
        return ids;
    };
    const TyDbObjectId first = addReference(block);
    EXPECT_EQ(listed(), (TyDbObjectIdArray{first}));

    const TyDbObjectId second = addReference(block);
    const TyDbObjectId elsewhere = addReference(other);
    EXPECT_EQ(listed(), (TyDbObjectIdArray{first, second}));
    {
        TyDbObjectPointer<TyDbBlockReference> pMoved(elsewhere, TyDb::kForWrite);
        ASSERT_EQ(pMoved->setBlockTableRecord(block), Tyrn::eOk);
    }
    // The expected lists keep the ids in order of creation, also after the change of target here
    // and the return from erasure below.
    EXPECT_EQ(listed(), (TyDbObjectIdArray{first, second, elsewhere}));
    {
        TyDbObjectPointer<TyDbBlockReference> pErased(first, TyDb::kForWrite);
        ASSERT_EQ(pErased->erase(), Tyrn::eOk);
    }
    EXPECT_EQ(listed(), (TyDbObjectIdArray{second, elsewhere}));
    {
        // The last argument lets an erased reference be opened, so that it can be brought back.
        TyDbObjectPointer<TyDbBlockReference> pBack(first, TyDb::kForWrite, true);
        ASSERT_EQ(pBack->erase(false), Tyrn::eOk);
    }
    EXPECT_EQ(listed(), (TyDbObjectIdArray{first, second, elsewhere}));
    {
        // What is done in this scope is undone at its end. One reference comes and one goes, so 3
        // are listed inside; afterwards second is back and the new one is gone.
        TyDbTakeBackScope takeBack(db());
        addReference(block);
        {
            TyDbObjectPointer<TyDbBlockReference> pMoved(second, TyDb::kForWrite);
            ASSERT_EQ(pMoved->setBlockTableRecord(other), Tyrn::eOk);
        }
        EXPECT_EQ(listed().length(), 3);
    }
    EXPECT_EQ(listed(), (TyDbObjectIdArray{first, second, elsewhere}));
    const TyDbObjectId last = addReference(block);
    EXPECT_EQ(listed(), (TyDbObjectIdArray{first, second, elsewhere, last}));
}

TEST_F(BlockReferenceTest, BlocksThatInsertEachOtherEndTheSearch)
{
    const TyDbObjectId first = addBlock();
    const TyDbObjectId second = addBlock();
    // From first the search finds firstInSecond, goes on to second and finds secondInFirst, which
    // lies in first again. That block has been dealt with, so the search has to stop there, with
    // each reference listed once.
    const TyDbObjectId firstInSecond = addReference(first, second);
    const TyDbObjectId secondInFirst = addReference(second, first);
    TyDbObjectPointer<TyDbBlockTableRecord> pFirst(first, TyDb::kForRead);
    TyDbObjectIdArray ids;
    ASSERT_EQ(pFirst->getBlockReferenceIds(ids, false), Tyrn::eOk);
    EXPECT_EQ(ids, (TyDbObjectIdArray{firstInSecond, secondInFirst}));
}

TEST_F(BlockReferenceTest, AnonymousBlocksAreNumberedPastTheNamesInUse)
{
    struct Case {
        const char16_t* requested;
        const char16_t* given;
    };
    // The rows build on each other and must keep their order. *S2 is taken as given, so the next
    // *S becomes *S3. *U counts for itself. *s shares its numbers with *S but keeps its small
    // letter: *s4, then *S5.
    const Case cases[] = {
        {u"*S", u"*S1"}, {u"*S2", u"*S2"}, {u"*S", u"*S3"}, {u"*U", u"*U1"}, {u"*s", u"*s4"}, {u"*S", u"*S5"},
    };
    TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.requested).utf8());
        TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(c.requested);
        ASSERT_EQ(pBlocks->add(pBlock), Tyrn::eOk);
        // The table changes the name while adding, so it is read back from the block, which is
        // still open.
        EXPECT_EQ(pBlock->name(), c.given);
        EXPECT_TRUE(pBlock->isAnonymous());
        EXPECT_FALSE(pBlock->isLayout());
        pBlock->close();
    }
}
