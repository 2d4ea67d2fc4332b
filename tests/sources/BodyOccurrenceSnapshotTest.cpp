// The body-occurrence snapshot: the order of its occurrences, its two comparisons, its lookups
// and every form in which it is filed.
#include "ModelSpaceTestSupport.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "sources/TyHvExchangeRecords.h"
#include "win/TyWinCom.h"

#include <memory>

namespace {

using Snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot;
using Occurrence = TyDbViewRepModelSpaceOccurrence;
using Record = TyDbViewRepModelSpaceBodyRecord;
using Segment = TyDbViewRepModelSpaceBodyPathSegment;
using Path = TyDbViewRepModelSpaceBodyPath;

// Two ids that differ in the first field already; tests use the second as a changed or a second
// body version.
constexpr GUID kGuid{0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kOtherGuid{0x87654321, 1, 2, {8, 7, 6, 5, 4, 3, 2, 1}};

// Segments get no object id and a context of 0, so a path built here is told apart by its handles
// alone.
Path pathOfHandles(std::initializer_list<uint64_t> handles)
{
    Path path;
    for (const uint64_t handle : handles)
        path.push_back(Segment{TyDbObjectId(), TyDbHandle(handle), 0});
    return path;
}

TyGeMatrix3d translation(double x)
{
    TyGeMatrix3d matrix;
    // Sets the x offset, the last column of the first row.
    matrix.entry[0][3] = x;
    return matrix;
}

// A cloud-design snapshot: entity ids as handles, segment ids as contexts, no object ids.
Snapshot cloudSnapshot(const std::vector<Path>& paths)
{
    Snapshot snapshot;
    Record record;
    // The single record has index 0, which the occurrences below all name. Each transform moves by
    // the number of path segments, so {9, 1} gets an offset of 2 and {10} an offset of 1.
    record.setBodyHandle(TyDbHandle(0x77));
    record.setBodyVerGuid(kGuid);
    record.setVisualMaterialID(u"Steel");
    snapshot.getBodyRecords().push_back(record);
    for (const Path& path : paths)
        snapshot.getOccurrences().push_back(Occurrence(path, 0, translation(double(path.size()))));
    return snapshot;
}

TEST(BodyOccurrenceOrder, KeysCompareAsTextOfDecimalHandles)
{
    struct Case {
        const char* name;
        Path first;
        Path second;
        bool firstIsLess;
    };
    // The keys behave like decimal handles joined by hyphens: "10" sorts before "9" by its first
    // character, and "1-2" before "12" because a hyphen sorts before a digit. Comparing the
    // handles as numbers would turn the first two cases round.
    const Case cases[] = {
        {"10 before 9", pathOfHandles({10}), pathOfHandles({9}), true},
        {"9 not before 10", pathOfHandles({9}), pathOfHandles({10}), false},
        {"a hyphen before a digit", pathOfHandles({1, 2}), pathOfHandles({12}), true},
        {"empty before any", Path(), pathOfHandles({1}), true},
        {"a prefix before a longer path", pathOfHandles({4}), pathOfHandles({4, 1}), true},
        {"never less than itself", pathOfHandles({3, 5}), pathOfHandles({3, 5}), false},
        {"empty not less than empty", Path(), Path(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Record index and transform are the same on both sides, so the path alone decides.
        EXPECT_EQ(Occurrence(c.first, 0, TyGeMatrix3d()) < Occurrence(c.second, 0, TyGeMatrix3d()), c.firstIsLess);
    }
}

TEST(BodyOccurrenceSnapshotCloud, OrderDoesNotCountButEveryRecordFieldDoes)
{
    const Snapshot snapshot = cloudSnapshot({pathOfHandles({10}), pathOfHandles({9, 1})});
    const Snapshot reversed = cloudSnapshot({pathOfHandles({9, 1}), pathOfHandles({10})});
    // The same two occurrences in the opposite order pass this comparison, while isEqualTo goes by
    // position and fails.
    EXPECT_TRUE(snapshot.isLumbraEqualTo(reversed));
    EXPECT_FALSE(snapshot.isEqualTo(reversed));

    struct Change {
        const char* name;
        void (*apply)(Snapshot&);
    };
    // Each change goes into a fresh copy, so one difference at a time has to be noticed. Steel
    // against steel shows that case counts, and index 3 lies beyond the single record. The
    // transform case turns the first occurrence's offset of 1.0 into 0.001.
    const Change changes[] = {
        {"material", [](Snapshot& s) { s.getBodyRecords()[0].setVisualMaterialID(u"steel"); }},
        {"version", [](Snapshot& s) { s.getBodyRecords()[0].setBodyVerGuid(kOtherGuid); }},
        {"entity id", [](Snapshot& s) { s.getBodyRecords()[0].setBodyHandle(TyDbHandle(0x78)); }},
        {"segment id", [](Snapshot& s) { s.getOccurrences()[0].bodyPath()[0].contextId = 5; }},
        {"transform", [](Snapshot& s) { s.getOccurrences()[0].setTransform(translation(1e-3)); }},
        {"index naming no record", [](Snapshot& s) { s.getOccurrences()[0].setBodyRecordIndex(3); }},
        {"one occurrence less", [](Snapshot& s) { s.getOccurrences().pop_back(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Snapshot changed = snapshot;
        change.apply(changed);
        EXPECT_FALSE(snapshot.isLumbraEqualTo(changed));
    }
    Snapshot nearlySame = snapshot;
    // A difference of 1e-9 in the offset is within the comparison's tolerance, so transforms are
    // not compared bit by bit.
    nearlySame.getOccurrences()[0].setTransform(translation(1.0 + 1e-9));
    EXPECT_TRUE(snapshot.isLumbraEqualTo(nearlySame));
}

class ModelSpaceSnapshot : public ModelSpaceTest {
protected:
    void SetUp() override
    {
        ModelSpaceTest::SetUp();
        // Builds a block holding one solid, a reference to that block in model space and a second
        // solid directly in model space. The block has to be in the table first, as both the solid
        // and the reference need its id.
        TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"Holder");
        TyDbObjectPointer<TyDbBlockTable> pTable(db()->blockTableId(), TyDb::kForWrite);
        ASSERT_EQ(pTable->add(mHolderId, pBlock), Tyrn::eOk);
        // After a successful add the database owns the record, so it is closed and not deleted.
        // The table is closed too before appendToBlock works on the new block.
        pBlock->close();
        pTable.close();
        mSolidId = appendToBlock(mHolderId, new TyDb3dSolid);
        auto* pReference = new TyDbBlockReference(TyGePoint3d(), mHolderId);
        mReferenceId = appendToModelSpace(pReference);
        mLooseSolidId = appendToModelSpace(new TyDb3dSolid);
    }

    // Two occurrences: the solid through the reference, and the loose solid.
    Snapshot modelSpaceSnapshot() const
    {
        Snapshot snapshot;
        snapshot.getBodyRecords().push_back(Record(mSolidId, kGuid));
        snapshot.getBodyRecords().push_back(Record(mLooseSolidId, kOtherGuid));
        // The path runs from the outermost object inwards: the reference in model space first,
        // then the solid inside its block.
        Path throughReference{Segment{mReferenceId, mReferenceId.handle(), 0}, Segment{mSolidId, mSolidId.handle(), 0}};
        snapshot.getOccurrences().push_back(Occurrence(throughReference, 0, translation(2.0)));
        snapshot.getOccurrences().push_back(Occurrence(Path(), 1, TyGeMatrix3d()));
        // An empty path does not name a body, so the loose solid's id is set on the occurrence
        // itself.
        snapshot.getOccurrences().back().setBodyObjId(mLooseSolidId);
        return snapshot;
    }

    TyDbObjectId mHolderId;
    TyDbObjectId mSolidId;
    TyDbObjectId mReferenceId;
    TyDbObjectId mLooseSolidId;
};

TEST_F(ModelSpaceSnapshot, ACopyIsEqualUntilOneOfItsObjectsIsErased)
{
    const Snapshot snapshot = modelSpaceSnapshot();
    EXPECT_TRUE(snapshot.isEqualTo(Snapshot(snapshot)));
    Snapshot reordered = snapshot;
    // Same contents, other order: enough for isEqualTo to fail.
    std::swap(reordered.getOccurrences()[0], reordered.getOccurrences()[1]);
    EXPECT_FALSE(snapshot.isEqualTo(reordered));

    // Once with the reference on the path erased and once with the loose body.
    for (const TyDbObjectId& erasedId : {mReferenceId, mLooseSolidId}) {
        TyDbObjectPointer<TyDbEntity> pEntity(erasedId, TyDb::kForWrite);
        ASSERT_EQ(pEntity->erase(), Tyrn::eOk);
        // Closed before the comparison, which would otherwise run while the object is still open
        // for write.
        pEntity.close();
        // The copy holds the very same data, so the erased object alone makes the result false.
        EXPECT_FALSE(snapshot.isEqualTo(Snapshot(snapshot)));
        // The last argument allows an erased object to be opened, and erase(false) brings it back.
        // Without that the second round and the final check would fail because of the first
        // erasure.
        pEntity.open(erasedId, TyDb::kForWrite, true);
        ASSERT_EQ(pEntity->erase(false), Tyrn::eOk);
    }
    EXPECT_TRUE(snapshot.isEqualTo(Snapshot(snapshot)));
}

TEST_F(ModelSpaceSnapshot, SubOccurrencesAreThoseUnderTheTopObjectsAndFoundByPathAndBody)
{
    const Snapshot snapshot = modelSpaceSnapshot();
    TyDbViewRepModelSpaceOccurrenceList all;
    // An empty list of top objects means no restriction, so both occurrences come back.
    ASSERT_EQ(snapshot.getSubOccurrences(TyDbObjectIdArray(), all), Tyrn::eOk);
    EXPECT_EQ(all.size(), 2u);
    TyDbViewRepModelSpaceOccurrenceList loose;
    // This occurrence has no path; it is found because its body is itself the top object.
    snapshot.getSubOccurrences(TyDbObjectIdArray{mLooseSolidId}, loose);
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_TRUE(loose[0].bodyPath().empty());

    // The result points into the snapshot's own list, so it is compared by address and stays
    // usable while that list is unchanged.
    EXPECT_EQ(snapshot.findOccurrence(Path(), mLooseSolidId), &snapshot.getOccurrences()[1]);
    // The solid exists but lies under the reference, so an empty path with its id matches nothing.
    EXPECT_EQ(snapshot.findOccurrence(Path(), mSolidId), nullptr);
    // Only the loose solid's occurrence is compared, so a changed transform elsewhere is not seen.
    Snapshot moved = snapshot;
    moved.getOccurrences()[0].setTransform(translation(3.0));
    EXPECT_FALSE(snapshot.isEqualTo(moved));
    EXPECT_TRUE(snapshot.isEqualTo(moved, TyDbObjectIdArray{mLooseSolidId}));
}

TEST_F(ModelSpaceSnapshot, ExchangeRecordsTakeCurrentHandlesAndStoredFormsTheRecordsHandle)
{
    Snapshot snapshot = modelSpaceSnapshot();
    // The 7 set here reaches neither exchange form: both checks below expect a source type with
    // all bits set, which is -1.
    snapshot.getBodyRecords()[0].setBodySourceType(7);
    snapshot.getBodyRecords()[0].setNormalNode(TyGeVector3d(0.0, 0.0, 1.0));
    // Refers into the snapshot's list, so the list must not grow while this is in use.
    const Occurrence& occurrence = snapshot.getOccurrences()[0];

    tybr::DWGBodyOccurrence current;
    // With the last argument false the path handles, the version id and the normal are filled in
    // along with the body handle.
    ASSERT_EQ(occurrence.transfer2DWGOccurrence(snapshot.getBodyRecords(), &current, false), Tyrn::eOk);
    ASSERT_EQ(current.path.length(), 2);
    EXPECT_EQ(current.path[0], uint64_t(mReferenceId.handle()));
    EXPECT_EQ(current.bodyHandle, uint64_t(mSolidId.handle()));
    EXPECT_TRUE(IsEqualGUID(current.guid, kGuid));
    EXPECT_EQ(uint32_t(current.bodySourceType), 0xFFFFFFFFu);
    EXPECT_EQ(current.normal, TyGeVector3d(0.0, 0.0, 1.0));

    tybr::DWGBodyOccurrence stored;
    // With true the body handle is still filled in, but the version id stays all zero.
    ASSERT_EQ(occurrence.transfer2DWGOccurrence(snapshot.getBodyRecords(), &stored, true), Tyrn::eOk);
    EXPECT_EQ(stored.bodyHandle, uint64_t(mSolidId.handle()));
    EXPECT_TRUE(IsEqualGUID(stored.guid, GUID{}));
    EXPECT_EQ(stored.bodySourceType, -1);

    // A null target is answered with a status and not written through.
    EXPECT_EQ(occurrence.transfer2DWGOccurrence(snapshot.getBodyRecords(), nullptr, false), Tyrn::eInvalidInput);
    EXPECT_EQ(snapshot.getBodyRecords()[0].transfer2DWGBodyRecord(nullptr), Tyrn::eInvalidInput);
}

// Writes and reads the snapshot through a binary or text memory filer of that kind and version.
Tyrn::ErrorStatus fileThrough(TyDbDatabase* pDb, bool binary, TyDb::FilerType type, int version, const Snapshot& written,
                              Snapshot& read)
{
    // The binary branch reads back from the same filer, so it must be rewound to the start first.
    // The text branch turns the output into text and parses it with a second filer, which needs
    // the same version set. Writing is checked here; the status of reading is left to the caller.
    if (binary) {
        TyDbMemoryDwgFiler filer(pDb, type);
        filer.setDwgVersion(TyDb::TyDbDwgVersion(version));
        EXPECT_EQ(written.dwgOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        return read.dwgInFields(&filer);
    }
    TyDbMemoryDxfFiler filer(pDb, type);
    filer.setDwgVersion(TyDb::TyDbDwgVersion(version));
    EXPECT_EQ(written.dxfOutFields(&filer), Tyrn::eOk);
    TyDbMemoryDxfFiler reading(pDb, type);
    reading.setDwgVersion(TyDb::TyDbDwgVersion(version));
    EXPECT_EQ(reading.fromText(filer.toText()), Tyrn::eOk);
    return read.dxfInFields(&reading);
}

TEST_F(ModelSpaceSnapshot, EveryFilingKeepsTheRecordsAsTheirFormAllows)
{
    Snapshot written = modelSpaceSnapshot();
    // A body inside an external reference: its id is found again from its handle, not filed.
    Record inXRef(mSolidId, kOtherGuid, mHolderId);
    // The handle has to be set by hand here, since it is what fixObjId later uses to find the
    // body's id again.
    inXRef.setBodyHandle(mSolidId.handle());
    inXRef.setVisualMaterialID(u"Oak");
    inXRef.setBoundingBox(TyGePoint3d(1, 2, 3), TyGePoint3d(4, 5, 6));
    written.getBodyRecords().push_back(inXRef);
    // The context object marks the segment as lying inside the holder block; its occurrence names
    // body record 2, the one added above.
    Segment inContext{mSolidId, mSolidId.handle(), 0};
    inContext.setContextObjectId(mHolderId);
    written.getOccurrences().push_back(Occurrence(Path{inContext}, 2, translation(5.0)));
    // 0x80000000 is one more than a signed 32-bit number can hold, so a filing that went through
    // such a number would change the handle.
    written.getOccurrences().push_back(Occurrence(pathOfHandles({0x80000000}), 0, TyGeMatrix3d()));
    written.getXRefFiles().push_back(TyDbViewRepModelSpaceXRefFileRecord{mHolderId, u"C:\\x.dwg", kGuid});

    // Two forms, two filer kinds and four versions make 16 round trips of the same snapshot.
    for (const bool binary : {true, false})
        for (const TyDb::FilerType type : {TyDb::kFileFiler, TyDb::kUndoFiler})
            for (int version = 29; version <= 32; ++version) {
                SCOPED_TRACE(testing::Message() << (binary ? "binary" : "text") << " filer " << int(type) << " version "
                                                << version);
                // Starts at version 0, so the 1 expected below must come from the filing.
                Snapshot read(0);
                ASSERT_EQ(fileThrough(db(), binary, type, version, written, read), Tyrn::eOk);
                EXPECT_EQ(read.getVersionNum(), 1);
                ASSERT_EQ(read.getBodyRecords().size(), 3u);
                const Record& xref = read.getBodyRecords()[2];
                EXPECT_EQ(xref.bodyHandle(), mSolidId.handle());
                EXPECT_TRUE(IsEqualGUID(xref.bodyVerGuid(), kOtherGuid));
                EXPECT_EQ(xref.blockDefObjId(), mHolderId);
                // Right after reading, the body inside the external reference has a handle and a
                // block but no id, while the plain record beside it has its id already.
                EXPECT_TRUE(xref.bodyObjId().isNull());
                EXPECT_EQ(read.getBodyRecords()[0].bodyObjId(), mSolidId);
                // The material is kept by the undo filer and comes back empty from the file filer.
                EXPECT_EQ(xref.visualMaterialID(), type == TyDb::kUndoFiler ? TyString(u"Oak") : TyString());
                // The nines show that boundingBox really assigns both points: the box set before
                // writing comes back as the default points and not as leftovers.
                TyGePoint3d minPoint(9, 9, 9), maxPoint(9, 9, 9);
                xref.boundingBox(minPoint, maxPoint);
                EXPECT_EQ(minPoint, TyGePoint3d());
                EXPECT_EQ(maxPoint, TyGePoint3d());

                ASSERT_EQ(read.getOccurrences().size(), 4u);
                EXPECT_EQ(read.getOccurrences()[3].bodyPath()[0].handle, TyDbHandle(0x80000000));
                EXPECT_EQ(read.getOccurrences()[0].bodyPath(), written.getOccurrences()[0].bodyPath());
                EXPECT_EQ(read.getOccurrences()[0].transform(), translation(2.0));
                const Segment& segment = read.getOccurrences()[2].bodyPath()[0];
                EXPECT_EQ(segment.handle, mSolidId.handle());
                EXPECT_EQ(segment.contextObjectId(), mHolderId);
                EXPECT_TRUE(segment.objectId.isNull());
                ASSERT_EQ(read.getXRefFiles().size(), 1u);
                EXPECT_EQ(read.getXRefFiles()[0].pathName, TyString(u"C:\\x.dwg"));

                // Looks the missing ids up from handle and context block, for the body record as
                // well as for the path segment.
                read.fixObjId();
                EXPECT_EQ(read.getBodyRecords()[2].bodyObjId(), mSolidId);
                EXPECT_EQ(read.getOccurrences()[2].bodyPath()[0].objectId, mSolidId);
            }
}

TEST_F(ModelSpaceSnapshot, AnIdInsideAnUnresolvedReferenceIsNotFoundAndTheOthersStillAre)
{
    {
        // The braces close the block record before fixObjId has to look at it.
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mHolderId, TyDb::kForWrite);
        ASSERT_EQ(pBlock->attachXrefDatabase(db(), false), Tyrn::eOk);
    }
    Snapshot snapshot;
    // Without an id and with a block given, this record can be resolved through that block alone.
    Record inXRef(TyDbObjectId(), kGuid, mHolderId);
    inXRef.setBodyHandle(mSolidId.handle());
    snapshot.getBodyRecords().push_back(inXRef);
    Record plain(mLooseSolidId, kGuid);
    snapshot.getBodyRecords().push_back(plain);
    // Names record 1 and has neither a path nor a body id, so fixObjId has to take the id from
    // that record.
    snapshot.getOccurrences().push_back(Occurrence(Path(), 1, TyGeMatrix3d()));
    // The error of the first record is reported, yet the work goes on: the occurrence that depends
    // on the second record still gets its id.
    EXPECT_EQ(snapshot.fixObjId(), Tyrn::eNoXrefDatabase);
    EXPECT_TRUE(snapshot.getBodyRecords()[0].bodyObjId().isNull());
    EXPECT_EQ(snapshot.getOccurrences()[0].bodyObjId(), mLooseSolidId);
}

TEST_F(ModelSpaceSnapshot, ARecordCutShortOrCountingMoreThanItHoldsLeavesTheSnapshotAsItWas)
{
    const Snapshot written = modelSpaceSnapshot();
    TyDbMemoryDwgFiler filer(db());
    ASSERT_EQ(written.dwgOutFields(&filer), Tyrn::eOk);
    const std::vector<uint8_t> record(filer.data(), filer.data() + filer.size());
    // Tries each proper prefix of the record, from no bytes to all but the last.
    for (size_t cut = 0; cut < record.size(); ++cut) {
        SCOPED_TRACE(cut);
        TyDbMemoryDwgFiler reading(db());
        reading.setData(record.data(), cut);
        // The target starts with contents of its own, so a read that assigned part of the record
        // before failing would show in the comparison below.
        Snapshot target = cloudSnapshot({pathOfHandles({4})});
        EXPECT_NE(target.dwgInFields(&reading), Tyrn::eOk);
        ASSERT_TRUE(target.isLumbraEqualTo(cloudSnapshot({pathOfHandles({4})})));
    }
    // A record that counts far more occurrences than it holds.
    TyDbMemoryDwgFiler damaged(db());
    damaged.writeUInt16(1);
    // The count is 2147483647 with nothing after it. The read has to end with eEndOfFile and leave
    // the list empty, so the count cannot be taken at its word.
    damaged.writeUInt32(0x7FFFFFFF);
    damaged.rewind();
    Snapshot target;
    EXPECT_EQ(target.dwgInFields(&damaged), Tyrn::eEndOfFile);
    EXPECT_TRUE(target.getOccurrences().empty());
}

struct ChainDeleter {
    // Frees the whole chain from its head, so the owner must keep the first link while other
    // pointers walk along it.
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};

TEST(BodyOccurrenceSnapshotRoundTrip, CarriesRecordsAndWholeSegmentIdsButNoExternalReferenceFiles)
{
    Snapshot written = cloudSnapshot({pathOfHandles({0x80000000}), pathOfHandles({3, 4})});
    // Needs more than 32 bits: its low half alone would come back as 0x34567890.
    written.getOccurrences()[0].bodyPath()[0].contextId = 0x1234567890ULL;
    written.getXRefFiles().push_back(TyDbViewRepModelSpaceXRefFileRecord{});
    // The link with the key gives roundTripOut something to append to. It is skipped when reading,
    // which starts at the link after it.
    std::unique_ptr<resbuf, ChainDeleter> pChain(tyutBuildList(1, u"key", 0));
    resbuf* pLast = pChain.get();
    ASSERT_EQ(written.roundTripOut(pLast), Tyrn::eOk);

    resbuf* pCurrent = pChain->rbnext;
    Snapshot read(0);
    ASSERT_EQ(read.roundTripIn(pCurrent), Tyrn::eOk);
    // Null means that the reader moved its pointer past the last link, so nothing written was left
    // unread.
    EXPECT_EQ(pCurrent, nullptr);
    // The version stays at the 0 the reader was constructed with.
    EXPECT_EQ(read.getVersionNum(), 0);
    EXPECT_TRUE(read.isLumbraEqualTo(written));
    EXPECT_EQ(read.getOccurrences()[0].bodyPath()[0].contextId, 0x1234567890ULL);
    EXPECT_TRUE(read.getXRefFiles().empty());
}

// A chain of older writers: the segment id only as its low half, and the chain ending early.
TEST(BodyOccurrenceSnapshotRoundTrip, ReadsOlderAndShortChainsLeniently)
{
    // tyutBuildList takes a variable argument list, so the integers are given their exact type and
    // the final 0 ends the list. The chain stops after a single matrix entry, before any body
    // record.
    std::unique_ptr<resbuf, ChainDeleter> pChain(tyutBuildList(
        90, int32_t(1), 90, int32_t(1),                                     // version, one occurrence
        90, int32_t(0), 90, int32_t(0), 90, int32_t(1),                     // occurrence, path, one segment
        90, int32_t(1), 5, u"2A", 90, int32_t(1), 90, int32_t(77), 90, int32_t(0),  // segment
        90, int32_t(0), 40, 2.0,                                            // index, one matrix entry
        0));
    resbuf* pCurrent = pChain.get();
    Snapshot read(0);
    ASSERT_EQ(read.roundTripIn(pCurrent), Tyrn::eOk);
    ASSERT_EQ(read.getOccurrences().size(), 1u);
    const Occurrence& occurrence = read.getOccurrences()[0];
    // The handle travels as hexadecimal text: 2A is 42.
    EXPECT_EQ(occurrence.bodyPath()[0].handle, TyDbHandle(0x2A));
    EXPECT_EQ(occurrence.bodyPath()[0].contextId, 77u);
    // The one entry given replaces the first of the matrix; entries the chain did not reach keep
    // their identity values, as the 1.0 on the diagonal shows.
    EXPECT_EQ(occurrence.transform().entry[0][0], 2.0);
    EXPECT_EQ(occurrence.transform().entry[1][1], 1.0);
    EXPECT_TRUE(read.getBodyRecords().empty());
}

}
