// The model-space source's snapshot: kept, filed with the source, and remapped after the
// drawing was copied, with the fix-up file that tells the interactive side what moved.
#include "ExchangeBytes.h"
#include "ModelSpaceTestSupport.h"
#include "TyHvCaseFolder.h"
#include "TyHvRecordingEventReactor.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "sources/TyDbViewRepModelSpaceSource.h"
#include "sources/TyHvExchangeRecords.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyDbViewRepUtilTempDir.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "win/TyWinFiles.h"
#include "win/TyWinStdio.h"

#include <cstdio>

namespace {

using Source = TyDbObjectPointer<TyDbViewRepModelSpaceSource>;
using Snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot;

// The original solid and block reference and their later copies all exist before each case starts,
// and no case really clones anything. A case fills a TyDbIdMapping by hand with pairs of these ids
// and passes it to the source, so it decides which objects count as copied.
class SnapshotFixupTest : public ModelSpaceTest {
protected:
    // The case's own temporary folder, so that cases run side by side never share a file.
    void SetUp() override
    {
        // Members are built before SetUp() runs, so mCase already exists here, and the reset comes
        // before the first fixupPath() call of the case.
        TyDbViewRepUtil::resetTempDirForTests();
        ModelSpaceTest::SetUp();
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
        mSourceId = addObject(new TyDbViewRepModelSpaceSource);
        mSolidId = appendToModelSpace(new TyDb3dSolid);
        mCopyId = appendToModelSpace(new TyDb3dSolid);
        mReferenceId = appendToModelSpace(new TyDbBlockReference);
        mReferenceCopyId = appendToModelSpace(new TyDbBlockReference);
        // Removes a leftover file so that whatever a case reads later was written by that case.
        // The result is ignored because normally there is no file to delete.
        DeleteFileW(fixupPath());
    }

    void TearDown() override
    {
        DeleteFileW(fixupPath());
        // The manager was given the address of a fixture member, which dies with the fixture, so
        // the pointer must be taken back here.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        ModelSpaceTest::TearDown();
        TyDbViewRepUtil::resetTempDirForTests();
    }

    static TyString fixupPath() { return TyDbViewRepUtil::getTempDirEndsWithBackSlash() + u"Halvorn_OccInfo_Fixup.hvi"; }

    // Returns an empty array both for a file that cannot be opened and for an empty one, so a
    // caller can ask for a file that was not written.
    static Bytes fileBytes(const TyString& path)
    {
        Bytes bytes;
        FILE* pFile = _wfopen(path, u"rb");
        if (!pFile)
            return bytes;
        // The character stays an int until it has been compared with EOF; narrowed earlier, a byte
        // 0xFF could be taken for the end of the file.
        for (int c = std::fgetc(pFile); c != EOF; c = std::fgetc(pFile))
            bytes.push_back(uint8_t(c));
        std::fclose(pFile);
        return bytes;
    }

    // One body directly in model space and its occurrence through one block reference.
    Snapshot snapshotOfSolid()
    {
        Snapshot snapshot;
        TyDbViewRepModelSpaceBodyRecord record(mSolidId, kGuid);
        record.setBoundingBox(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 3));
        snapshot.getBodyRecords().push_back(record);
        TyDbViewRepModelSpaceBodyPathSegment segment;
        segment.objectId = mReferenceId;
        segment.handle = mReferenceId.handle();
        // Index 0 ties the occurrence to the record pushed above. The fix-up can find the body
        // through it even when the occurrence's own body id is null.
        snapshot.getOccurrences().emplace_back(TyDbViewRepModelSpaceBodyPath{segment}, 0, TyGeMatrix3d());
        return snapshot;
    }

    // The source is open for write only within this call, so a case can open it again straight
    // afterwards.
    void storeSnapshot(const Snapshot& snapshot)
    {
        Source pSource(mSourceId, TyDb::kForWrite);
        pSource->setBodyOccSnapshot(snapshot);
    }

    TyHvCaseFolder mCase;
    const GUID kGuid{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
    TyHvRecordingEventReactor mEvents;
    TyDbObjectId mSourceId;
    TyDbObjectId mSolidId;
    TyDbObjectId mCopyId;
    TyDbObjectId mReferenceId;
    TyDbObjectId mReferenceCopyId;
};

// For each filer type one source is written in binary and in text, and each result is read into a
// new source. The comparison builds the snapshot afresh from the same ids, so it shares no data
// with the stored one.
TEST_F(SnapshotFixupTest, TheSnapshotIsKeptAndFiledWithTheSource)
{
    {
        Source pSource(mSourceId, TyDb::kForRead);
        EXPECT_EQ(std::as_const(*pSource).bodyOccSnapshot(), nullptr);
    }
    storeSnapshot(snapshotOfSolid());
    for (const TyDb::FilerType type : {TyDb::kFileFiler, TyDb::kUndoFiler}) {
        SCOPED_TRACE(int(type));
        Source pSource(mSourceId, TyDb::kForRead);
        TyDbMemoryDwgFiler binary(db(), type);
        ASSERT_EQ(pSource->dwgOutFields(&binary), Tyrn::eOk);
        TyDbMemoryDxfFiler text(db(), type);
        ASSERT_EQ(pSource->dxfOutFields(&text), Tyrn::eOk);
        pSource.close();

        Source pBinary(addObject(new TyDbViewRepModelSpaceSource), TyDb::kForWrite);
        // The binary filer that was written is also the one read, so it has to return to its start
        // first. The text takes another way, through toText() and a second filer.
        binary.rewind();
        ASSERT_EQ(pBinary->dwgInFields(&binary), Tyrn::eOk);
        // Stops the case on a null snapshot, which the next line would dereference.
        ASSERT_NE(std::as_const(*pBinary).bodyOccSnapshot(), nullptr);
        EXPECT_TRUE(std::as_const(*pBinary).bodyOccSnapshot()->isEqualTo(snapshotOfSolid()));
        Source pText(addObject(new TyDbViewRepModelSpaceSource), TyDb::kForWrite);
        TyDbMemoryDxfFiler reading(db(), type);
        ASSERT_EQ(reading.fromText(text.toText()), Tyrn::eOk);
        ASSERT_EQ(pText->dxfInFields(&reading), Tyrn::eOk);
        ASSERT_NE(std::as_const(*pText).bodyOccSnapshot(), nullptr);
        EXPECT_TRUE(std::as_const(*pText).bodyOccSnapshot()->isEqualTo(snapshotOfSolid()));
    }
}

TEST_F(SnapshotFixupTest, ACopyOfBodyAndReferenceIsWrittenToTheFixupFileAndAnnounced)
{
    storeSnapshot(snapshotOfSolid());
    TyDbIdMapping mapping;
    mapping.assign(TyDbIdPair(mSolidId, mCopyId, true));
    mapping.assign(TyDbIdPair(mReferenceId, mReferenceCopyId, true));
    {
        Source pSource(mSourceId, TyDb::kForWrite);
        pSource->fixupBodyOccSnapshot(mapping);
        // The reference points into the source's own snapshot, so it is used only while pSource is
        // open in this block.
        const Snapshot& fixed = *std::as_const(*pSource).bodyOccSnapshot();
        EXPECT_EQ(fixed.getBodyRecords()[0].bodyObjId(), mCopyId);
        EXPECT_EQ(fixed.getOccurrences()[0].bodyObjId(), mCopyId);
        EXPECT_EQ(fixed.getOccurrences()[0].bodyPath()[0].objectId, mReferenceCopyId);
    }
    const uint64_t solid = mSolidId.handle().value();
    const uint64_t copy = mCopyId.handle().value();
    Expected expected;
    expected.u32(1);
    // Each body record fills two entries, first with the original's handle and then with the
    // copy's. The GUID and the box corners are the same in both.
    expected.guid(kGuid).u64(solid).point(0, 0, 0).point(1, 2, 3);
    expected.guid(kGuid).u64(copy).point(0, 0, 0).point(1, 2, 3);
    expected.u32(1);
    // The occurrence is paired in the same way: the handle of the reference in its path and the
    // handle of the body both change to those of the copies, while the GUID and the identity
    // transform stay.
    expected.u32(1).u64(mReferenceId.handle().value()).u64(solid).guid(kGuid).identity().u32(1);
    expected.u32(1).u64(mReferenceCopyId.handle().value()).u64(copy).guid(kGuid).identity().u32(1);
    EXPECT_EQ(fileBytes(fixupPath()), expected.bytes);
    const auto calls = mEvents.callsOf("onBodyOccurrenceSnapshotCloned");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texts.at(0), fixupPath());
}

TEST_F(SnapshotFixupTest, NothingCopiedFillsMissingBodyIdsButWritesNoFile)
{
    Snapshot snapshot = snapshotOfSolid();
    // Clears only the body id and leaves record index 0 in place, so the expected mSolidId has to
    // come from the body record.
    snapshot.getOccurrences()[0].setBodyObjId(TyDbObjectId());
    storeSnapshot(snapshot);
    TyDbIdMapping mapping;
    // A pair that is no clone, and one whose copy was erased, remap nothing.
    mapping.assign(TyDbIdPair(mSolidId, mCopyId, false));
    {
        TyDbObjectPointer<TyDbObject> pCopy(mReferenceCopyId, TyDb::kForWrite);
        // The erase comes before the fix-up runs, so although the pair below is marked as cloned,
        // its target is already gone.
        pCopy->erase();
    }
    mapping.assign(TyDbIdPair(mReferenceId, mReferenceCopyId, true));
    {
        Source pSource(mSourceId, TyDb::kForWrite);
        pSource->fixupBodyOccSnapshot(mapping);
        EXPECT_EQ(std::as_const(*pSource).bodyOccSnapshot()->getOccurrences()[0].bodyObjId(), mSolidId);
    }
    EXPECT_TRUE(fileBytes(fixupPath()).empty());
    EXPECT_TRUE(mEvents.callsOf("onBodyOccurrenceSnapshotCloned").empty());
}

}

namespace {

TEST_F(SnapshotFixupTest, AnOccurrenceWithoutRecordIsRemappedThroughItsPathOnly)
{
    Snapshot snapshot = snapshotOfSolid();
    // With index -1 no record can supply the body, so the id set on the next line has to survive
    // the fix-up by itself. The mapping has no pair for the solid either.
    snapshot.getOccurrences()[0].setBodyRecordIndex(-1);
    snapshot.getOccurrences()[0].setBodyObjId(mSolidId);
    storeSnapshot(snapshot);
    TyDbIdMapping mapping;
    mapping.assign(TyDbIdPair(mReferenceId, mReferenceCopyId, true));
    Source pSource(mSourceId, TyDb::kForWrite);
    pSource->fixupBodyOccSnapshot(mapping);
    const TyDbViewRepModelSpaceOccurrence& occurrence = std::as_const(*pSource).bodyOccSnapshot()->getOccurrences()[0];
    EXPECT_EQ(occurrence.bodyObjId(), mSolidId);
    EXPECT_EQ(occurrence.bodyPath()[0].objectId, mReferenceCopyId);
    // A path segment holds both an id and a handle, and the two must be remapped together or they
    // would name different objects.
    EXPECT_EQ(occurrence.bodyPath()[0].handle.value(), mReferenceCopyId.handle().value());
}

}
