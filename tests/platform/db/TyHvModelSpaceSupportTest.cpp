// The tests' model-space builder and the reader of the occurrence files: what the builder makes
// is what model-space views are tested on, and what the reader decodes is what golden checks
// compare, so both are pinned here.
#include "TyDbTestFixture.h"
#include "TyHvModelSpaceBuilder.h"
#include "TyHvOccurrenceFiles.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRevisionGuid.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Builds small drawings and walks their blocks to see which entities they hold, then feeds
// hand-made bytes to the readers of occurrence files and compares the decoded text. append() and
// appendDouble() lay down the bytes, and sampleInfo() puts them together into the 175-byte file
// that both the decoding test and the damage test start from. The expected positions and texts
// depend on that layout, so a change to it means changing them too.
TyDbObjectIdArray walked(TyDbObjectId blockId)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    TyDbBlockTableRecordIterator* pIterator = nullptr;
    pBlock->newIterator(pIterator);
    // newIterator leaves the iterator to the caller, and the unique_ptr deletes it after the walk.
    std::unique_ptr<TyDbBlockTableRecordIterator> pOwned(pIterator);
    TyDbObjectIdArray ids;
    for (; !pIterator->done(); pIterator->step()) {
        TyDbObjectId id;
        pIterator->getEntityId(id);
        ids.append(id);
    }
    return ids;
}

// Writes the low byte first, so 0x8421 in two bytes becomes 21 84. Bytes of the value beyond the
// size are dropped.
void append(std::vector<uint8_t>& bytes, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

void appendDouble(std::vector<uint8_t>& bytes, double value)
{
    uint64_t bits = 0;
    // Copying the memory keeps the bits of the double, where a cast would turn 10.0 into the
    // integer 10.
    std::memcpy(&bits, &value, sizeof bits);
    append(bytes, bits, 8);
}

// A file of one body (GUID {01020304-0506-0708-090A-0B0C0D0E0F10}, handle 0x1A, box (0,0,0)-(1,2,3))
// and two occurrences: one removed (null GUID, identity), one changed (moved by 10 along x).
std::vector<uint8_t> sampleInfo()
{
    std::vector<uint8_t> bytes;
    append(bytes, 1, 4);
    append(bytes, 1, 4);
    // A zero byte says that the 16 bytes of a GUID follow. For the removed occurrence the byte is
    // 1 and no GUID bytes come after it.
    bytes.push_back(0);
    for (int i = 1; i <= 16; ++i)
        bytes.push_back(uint8_t(i));
    append(bytes, 0x1A, 8);
    for (double coordinate : {0.0, 0.0, 0.0, 1.0, 2.0, 3.0})
        appendDouble(bytes, coordinate);
    append(bytes, 2, 4);
    // Removed: path [0x2A], body 0x1A, null GUID, identity in four bytes, code 3.
    append(bytes, 1, 4);
    append(bytes, 0x2A, 8);
    append(bytes, 0x1A, 8);
    bytes.push_back(1);
    append(bytes, 0x8421, 2);
    append(bytes, 0x7BDE, 2);
    append(bytes, 3, 4);
    // Changed: path [0x2F, 0x30], translation 10 in entry 3, code 4.
    append(bytes, 2, 4);
    append(bytes, 0x2F, 8);
    append(bytes, 0x30, 8);
    append(bytes, 0x1A, 8);
    bytes.push_back(0);
    for (int i = 1; i <= 16; ++i)
        bytes.push_back(uint8_t(i));
    append(bytes, 0x8421, 2);
    // Compared with 0x7BDE above, bit 3 is clear and one double follows. Entries count from zero
    // along the rows, so entry 3 is the last number of the first row.
    append(bytes, 0x7BD6, 2);
    appendDouble(bytes, 10.0);
    append(bytes, 4, 4);
    return bytes;
}

}

TEST_F(DbTest, TheNestedAssemblyHoldsOneSolidInFiveOccurrences)
{
    TyHvModelSpaceBuilder builder(db());
    const TyHvModelSpaceBuilder::NestedAssembly assembly = builder.addNestedAssembly();
    // The walk does not go down into blocks, so five is what lies directly in model space. The
    // part block holds the solid alone, and the group block holds only partInGroup.
    EXPECT_EQ(walked(db()->modelSpaceId()).length(), 5);
    EXPECT_EQ(walked(assembly.partBlock), TyDbObjectIdArray{assembly.solid});
    EXPECT_EQ(walked(assembly.groupBlock), TyDbObjectIdArray{assembly.partInGroup});
    TyDbObjectPointer<TyDbBlockReference> pGroup(assembly.groupReferences[1], TyDb::kForRead);
    EXPECT_EQ(pGroup->blockTableRecord(), assembly.groupBlock);
    EXPECT_EQ(pGroup->blockTransform(), TyGeMatrix3d::translation(TyGeVector3d(0, 200, 0)));
    TyDbObjectPointer<TyDb3dSolid> pSolid(assembly.solid, TyDb::kForRead);
    auto* pRevision = TyDbRevisionGuidPE::cast(pSolid->queryX(TyDbRevisionGuidPE::desc()));
    EXPECT_TRUE(pRevision->isEnabled(pSolid));
}

TEST_F(DbTest, AnAttachedDrawingsSolidsAreMetThroughItsBlock)
{
    TyHvModelSpaceBuilder builder(db());
    const TyHvModelSpaceBuilder::Xref xref = builder.attachXref(u"BRACKET", u"C:\\models\\bracket.dwg");
    // The solid goes into the model space of the attached drawing, not of the host. Walking the
    // host's block for the attachment has to give this same id, which still belongs to the
    // attached database.
    const TyDbObjectId solidId =
        builder.addSolid(xref.pDatabase->modelSpaceId(), TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 1), false);
    builder.addReference(builder.modelSpace(), xref.blockId);
    EXPECT_EQ(walked(xref.blockId), TyDbObjectIdArray{solidId});
    EXPECT_EQ(solidId.database(), xref.pDatabase);

    const TyHvModelSpaceBuilder::Xref missing =
        builder.attachXref(u"GONE", u"C:\\models\\gone.dwg", TyHvModelSpaceBuilder::Attachment::notLoaded);
    TyDbObjectPointer<TyDbBlockTableRecord> pMissing(missing.blockId, TyDb::kForRead);
    EXPECT_EQ(pMissing->xrefStatus(), TyDb::kXrfUnloaded);
    EXPECT_THROW(builder.addReference(TyDbObjectId(), xref.blockId), std::runtime_error);
}

TEST_F(DbTest, OccurrenceInformationIsDecodedWholeIntoItsRecords)
{
    TyHvOccurrenceInfo info;
    std::string error;
    ASSERT_TRUE(tyhvReadOccurrenceInfo(sampleInfo(), info, error)) << error;
    // The GUID bytes 1 to 16 read 04030201-0605-0807 at the start because the first three fields
    // are stored low byte first; the last eight bytes keep their order.
    EXPECT_EQ(tyhvDescribe(info),
              "unit 1\n"
              "body {04030201-0605-0807-090A-0B0C0D0E0F10} h=1A min=(0,0,0) max=(1,2,3)\n"
              "occ code=3 path=[2A] body=1A {null} t=[1,0,0,0;0,1,0,0;0,0,1,0;0,0,0,1]\n"
              "occ code=4 path=[2F,30] body=1A {04030201-0605-0807-090A-0B0C0D0E0F10} "
              "t=[1,0,0,10;0,1,0,0;0,0,1,0;0,0,0,1]\n");
}

TEST_F(DbTest, DamagedOccurrenceFilesAreRefusedWithWhereTheyFail)
{
    const std::vector<uint8_t> good = sampleInfo();
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        TyHvOccurrenceInfo info;
        // The 77 marks the output: a refused read must leave info as it was, even when the cut
        // comes long after the unit flag.
        info.unitFlag = 77;
        std::string error;
        EXPECT_FALSE(tyhvReadOccurrenceInfo(std::vector<uint8_t>(good.begin(), good.begin() + long(cut)), info, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(info.unitFlag, 77u);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<uint8_t> leftOver = good;
    leftOver.push_back(0);
    std::vector<uint8_t> hugeCount = good;
    // Byte 4 is the low byte of the body count, which turns from 1 into 255. Only 167 bytes follow
    // the count, so it can be refused before any body is read.
    hugeCount[4] = 0xFF;
    const Case cases[] = {
        {"left over", leftOver, "end at byte 175: bytes left over"},
        {"huge body count", hugeCount, "body count at byte 4: count larger than the bytes left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyHvOccurrenceInfo info;
        std::string error;
        EXPECT_FALSE(tyhvReadOccurrenceInfo(c.bytes, info, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(DbTest, AFixupFileIsDecodedAsPairs)
{
    std::vector<uint8_t> bytes;
    append(bytes, 1, 4);
    // The two handles are the two sides of one pair, so the count written before the loop is 1.
    // The occurrences below are laid out the same way.
    for (uint64_t handle : {0x1Au, 0x5Bu}) {
        bytes.push_back(1);
        append(bytes, handle, 8);
        for (int i = 0; i < 6; ++i)
            appendDouble(bytes, 0.5);
    }
    append(bytes, 1, 4);
    for (uint64_t handle : {0x2Au, 0x6Cu}) {
        append(bytes, 1, 4);
        append(bytes, handle, 8);
        // The body handle is worked out from the path: 2A gives 1A and 6C gives 5C. The bodies
        // above are 1A and 5B, so decoding does not depend on an occurrence naming a listed body.
        append(bytes, handle - 0x10, 8);
        bytes.push_back(1);
        append(bytes, 0x8421, 2);
        append(bytes, 0x7BDE, 2);
        append(bytes, 1, 4);
    }
    TyHvOccurrenceFixup fixup;
    std::string error;
    ASSERT_TRUE(tyhvReadOccurrenceFixup(bytes, fixup, error)) << error;
    EXPECT_EQ(tyhvDescribe(fixup),
              "body {null} h=1A min=(0.5,0.5,0.5) max=(0.5,0.5,0.5) -> body {null} h=5B min=(0.5,0.5,0.5) "
              "max=(0.5,0.5,0.5)\n"
              "occ code=1 path=[2A] body=1A {null} t=[1,0,0,0;0,1,0,0;0,0,1,0;0,0,0,1] -> "
              "occ code=1 path=[6C] body=5C {null} t=[1,0,0,0;0,1,0,0;0,0,1,0;0,0,0,1]\n");
}
