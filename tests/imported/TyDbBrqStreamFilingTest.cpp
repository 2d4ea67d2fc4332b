// The stream and version objects of a stored document through every filer kind, both filing
// forms, undo and cloning.
#include "TyHvBrqTestSupport.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "imported/TyDbBrqStream.h"
#include "imported/TyDbBrqVersion.h"

#include "TyHvFailingAllocation.h"
#include <climits>

namespace {

// Opens the stream for read, so it must be called when nobody holds that object open for write.
// The bytes are copied out before the pointer closes, so the result outlives the object being
// open. A failed open is recorded as a test failure and gives an empty vector.
std::vector<uint8_t> bytesOf(TyDbObjectId id)
{
    TyDbObjectPointer<TyDbBrqStream> pStream(id, TyDb::kForRead);
    EXPECT_EQ(pStream.openStatus(), Tyrn::eOk);
    if (pStream.openStatus() != Tyrn::eOk)
        return {};
    int32_t length = -1;
    const uint8_t* pBytes = nullptr;
    EXPECT_TRUE(pStream->getData(length, pBytes));
    // An empty stream hands out a null pointer with length 0, and a null pointer appears in no
    // other case. The range built from it is then simply empty.
    EXPECT_EQ(pBytes == nullptr, length == 0);
    return std::vector<uint8_t>(pBytes, pBytes + length);
}

// Moves past the base data's groups and the class's subclass marker.
bool skipToSubclassMarker(TyDbDxfFiler& filer)
{
    // The marker itself is consumed, so the next readItem gives the class's first own group, the
    // version. The answer is false when the record ends without the marker.
    resbuf item{};
    while (filer.readItem(&item) == Tyrn::eOk) {
        if (item.restype == TyDb::kDxfSubclass && TyString(item.resval.rstring) == u"TyDbBrqStream")
            return true;
    }
    return false;
}

// Both filing forms run through this list in the round-trip test. A kind left out of it is not
// covered there.
const TyDb::FilerType kEveryFilerKind[] = {
    TyDb::kFileFiler,    TyDb::kCopyFiler,       TyDb::kUndoFiler, TyDb::kBagFiler,          TyDb::kIdXlateFiler,
    TyDb::kPageFiler,    TyDb::kDeepCloneFiler,  TyDb::kIdFiler,   TyDb::kWblockCloneFiler,
};

class BrqStreamFiling : public BrqDrawingTest {
protected:
    // A stream holding `bytes`, under `key` of the named-objects dictionary.
    TyDbObjectId addStream(const char16_t* key, const std::vector<uint8_t>& bytes)
    {
        // The loops below call this again and again with the key "source", so they work with the
        // id of the latest call and keep no earlier one.
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbBrqStream> pStream;
        pStream.create();
        // For an empty vector data() may be null. setData accepts that together with length 0, but
        // refuses a null pointer with a positive length.
        EXPECT_TRUE(pStream->setData(int32_t(bytes.size()), bytes.data()));
        TyDbObjectId id;
        EXPECT_EQ(pNamedObjects->setAt(key, pStream.object(), id), Tyrn::eOk);
        return id;
    }

    // What a stream's binary record holds after the base data, written by hand.
    struct Tail {
        uint32_t version;
        // Files the same number through writeUInt32 instead of writeInt32. The reader is expected
        // to answer eFilerError to this, so the type of a filed value matters and not just its
        // bits.
        bool lengthAsUnsigned;
        int32_t length;
        // Independent of `length`, so a record can promise more than it holds. With 0 no byte
        // block is written at all.
        size_t bytesWritten;
    };
    void writeRecord(TyDbDwgFiler& filer, const Tail& tail)
    {
        TyDbObjectPointer<TyDbBrqStream> pBase(mTargetId, TyDb::kForRead);
        // The qualified call bypasses the stream's own override, so just the base data is written
        // and the fields below can be damaged at will. It comes from the target itself, which
        // later reads it back.
        ASSERT_EQ(pBase->TyDbObject::dwgOutFields(&filer), Tyrn::eOk);
        filer.writeUInt32(tail.version);
        if (tail.lengthAsUnsigned)
            filer.writeUInt32(uint32_t(tail.length));
        else
            filer.writeInt32(tail.length);
        if (tail.bytesWritten > 0) {
            const std::vector<uint8_t> bytes = patternBytes(tail.bytesWritten, 3);
            filer.writeBytes(bytes.data(), bytes.size());
        }
    }

    Tyrn::ErrorStatus readInto(TyDbObjectId id, TyDbDwgFiler& filer)
    {
        // The write-open ends when the function returns. Only then can bytesOf open the same
        // stream for read, so callers must not keep the target open themselves.
        TyDbObjectPointer<TyDbBrqStream> pStream(id, TyDb::kForWrite);
        EXPECT_EQ(pStream.openStatus(), Tyrn::eOk);
        return pStream->dwgInFields(&filer);
    }
    Tyrn::ErrorStatus readInto(TyDbObjectId id, TyDbDxfFiler& filer)
    {
        TyDbObjectPointer<TyDbBrqStream> pStream(id, TyDb::kForWrite);
        EXPECT_EQ(pStream.openStatus(), Tyrn::eOk);
        return pStream->dxfInFields(&filer);
    }

    void SetUp() override
    {
        BrqDrawingTest::SetUp();
        // 77 bytes fit into one text chunk. The tests of refused records compare with this copy,
        // so a partly applied read would show as a difference.
        mKept = patternBytes(77, 70);
        mTargetId = addStream(u"target", mKept);
    }

    std::vector<uint8_t> mKept;
    TyDbObjectId mTargetId;
};

}

TEST_F(BrqStreamFiling, NoFilerKindLosesTheBytesOrLeavesPartOfTheRecordUnread)
{
    // 127 and 128 lie on both sides of the text chunk limit. 100000 bytes make 787 full chunks,
    // which is 99949 bytes, and a last one of 51.
    for (size_t size : {0, 1, 127, 128, 4097, 100000}) {
        const std::vector<uint8_t> bytes = patternBytes(size, uint32_t(size));
        const TyDbObjectId sourceId = addStream(u"source", bytes);
        for (TyDb::FilerType kind : kEveryFilerKind) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", filer kind " << int(kind));
            TyDbMemoryDwgFiler binary(db(), kind);
            TyDbMemoryDxfFiler text(db(), kind);
            {
                // Both forms are written from one read-open, and the block closes the source
                // before the target is read.
                TyDbObjectPointer<TyDbBrqStream> pSource(sourceId, TyDb::kForRead);
                ASSERT_EQ(pSource->dwgOutFields(&binary), Tyrn::eOk);
                ASSERT_EQ(pSource->dxfOutFields(&text), Tyrn::eOk);
            }
            binary.rewind();
            ASSERT_EQ(readInto(mTargetId, binary), Tyrn::eOk);
            // In a drawing the next data would follow directly, so a correct reader has to stop
            // exactly at the end of its record.
            EXPECT_EQ(binary.bytesLeft(), 0u);
            EXPECT_EQ(bytesOf(mTargetId), bytes);

            // The filer now stands at its end, so a second read has no base data to start from and
            // must report the end instead of success.
            ASSERT_EQ(readInto(mTargetId, binary), Tyrn::eEndOfFile);
            text.rewind();
            ASSERT_EQ(readInto(mTargetId, text), Tyrn::eOk);
            EXPECT_TRUE(text.atEOF());
            EXPECT_EQ(bytesOf(mTargetId), bytes);
        }
    }
    // This explains why the kFileFiler reads above succeed: version 0 stands for a drawing without
    // version object, and its streams are accepted.
    EXPECT_EQ(TyDbBrqVersion::getFileVersion(db()), 0u) << "a drawing without version object reads its streams";
}

TEST_F(BrqStreamFiling, DamagedBinaryRecordsAreRefusedWithoutAllocatingAndTheStreamKeepsItsBytes)
{
    struct Case {
        const char* what;
        Tail tail;
        Tyrn::ErrorStatus expected;
    };
    // The version has to be exactly 1, so 0 is refused with the same status as 2. A negative
    // length gets its own status, distinct from the end of the record. Too few bytes give either
    // status: a length of 10 with 5 bytes filed is eFilerError, while 1 with none filed and
    // INT32_MAX with 10 are eEndOfFile.
    const Case cases[] = {
        {"a newer version", {2, false, 3, 3}, Tyrn::eVersionTooNew},
        {"version 0", {0, false, 3, 3}, Tyrn::eVersionTooNew},
        {"a negative length", {1, false, -1, 0}, Tyrn::eNegativeCount},
        {"the lowest length", {1, false, INT32_MIN, 0}, Tyrn::eNegativeCount},
        {"a length beyond what the record holds", {1, false, INT32_MAX, 10}, Tyrn::eEndOfFile},
        {"fewer bytes than the length", {1, false, 10, 5}, Tyrn::eFilerError},
        {"no bytes after a length", {1, false, 1, 0}, Tyrn::eEndOfFile},
        {"the length as an unsigned value", {1, true, 3, 3}, Tyrn::eFilerError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDwgFiler filer(db(), TyDb::kFileFiler);
        // An ASSERT inside a helper leaves only that helper. The wrapper makes the test stop too,
        // instead of reading a half-written record.
        ASSERT_NO_FATAL_FAILURE(writeRecord(filer, c.tail));
        filer.rewind();
        // Reset after the record has been written, so that the allocations of writing it do not
        // count towards the read.
        TyHvFailingAllocation::reset();
        EXPECT_EQ(readInto(mTargetId, filer), c.expected);
        // The limit leaves room for small allocations of the read itself, while a buffer sized to
        // INT32_MAX would be about 2 GB.
        EXPECT_LT(TyHvFailingAllocation::largestSize(), 4096u) << "nothing is sized to the length";
        EXPECT_EQ(bytesOf(mTargetId), mKept);
    }
}

TEST_F(BrqStreamFiling, AStreamOfADrawingWhoseVersionObjectDoesNotOpenIsRefused)
{
    // With true the version object is made if the drawing has none. It must exist here, because a
    // drawing without one reports version 0 and its streams would be read.
    const TyDbObjectId versionId = TyDbBrqVersion::getVersionObj(db(), true);
    ASSERT_FALSE(versionId.isNull());
    TyDbMemoryDwgFiler fromFile(db(), TyDb::kFileFiler);
    TyDbMemoryDwgFiler fromUndo(db(), TyDb::kUndoFiler);
    ASSERT_NO_FATAL_FAILURE(writeRecord(fromFile, {1, false, 3, 3}));
    ASSERT_NO_FATAL_FAILURE(writeRecord(fromUndo, {1, false, 3, 3}));
    fromFile.rewind();
    fromUndo.rewind();

    // Holding the object for write makes the read-open inside getFileVersion fail. The pointer has
    // to stay open across both reads below, since closing it would make the version readable
    // again.
    TyDbObjectPointer<TyDbBrqVersion> pHeld(versionId, TyDb::kForWrite);
    ASSERT_EQ(pHeld.openStatus(), Tyrn::eOk);
    EXPECT_EQ(TyDbBrqVersion::getFileVersion(db()), TyDbBrqVersion::kNoFileVersion);
    EXPECT_EQ(readInto(mTargetId, fromFile), Tyrn::eVersionTooNew);
    // The refusal is left on the filer as well, so code that looks at the filer instead of the
    // return value learns of it.
    EXPECT_EQ(fromFile.filerStatus(), Tyrn::eVersionTooNew);
    EXPECT_EQ(bytesOf(mTargetId), mKept);
    EXPECT_EQ(readInto(mTargetId, fromUndo), Tyrn::eOk) << "only reading a drawing asks for the version object";
    // The undo record replaced the 77 original bytes by its 3, which shows that the read was
    // carried out and not just reported as eOk.
    EXPECT_EQ(bytesOf(mTargetId), patternBytes(3, 3));
}

TEST_F(BrqStreamFiling, ATextRecordOfADrawingWhoseVersionObjectDoesNotOpenIsRefusedAsInTheBinaryForm)
{
    const std::vector<uint8_t> filed = patternBytes(3, 3);
    const TyDbObjectId sourceId = addStream(u"source", filed);
    const TyDbObjectId versionId = TyDbBrqVersion::getVersionObj(db(), true);
    ASSERT_FALSE(versionId.isNull());
    TyDbMemoryDxfFiler fromFile(db(), TyDb::kFileFiler);
    TyDbMemoryDxfFiler fromUndo(db(), TyDb::kUndoFiler);
    {
        TyDbObjectPointer<TyDbBrqStream> pSource(sourceId, TyDb::kForRead);
        // The records come from a real stream this time, so their content is valid and the refusal
        // below can come only from the version object.
        ASSERT_EQ(pSource->dxfOutFields(&fromFile), Tyrn::eOk);
        ASSERT_EQ(pSource->dxfOutFields(&fromUndo), Tyrn::eOk);
    }
    fromFile.rewind();
    fromUndo.rewind();

    // As in the binary test, the write-open blocks reading the version and must last until both
    // records have been read.
    TyDbObjectPointer<TyDbBrqVersion> pHeld(versionId, TyDb::kForWrite);
    ASSERT_EQ(pHeld.openStatus(), Tyrn::eOk);
    EXPECT_EQ(readInto(mTargetId, fromFile), Tyrn::eVersionTooNew);
    EXPECT_EQ(bytesOf(mTargetId), mKept);
    EXPECT_EQ(readInto(mTargetId, fromUndo), Tyrn::eOk) << "only reading a drawing asks for the version object";
    EXPECT_EQ(bytesOf(mTargetId), filed);
}

TEST_F(BrqStreamFiling, TextFormCarriesTheBytesInChunksOfAtMost127)
{
    struct Case {
        size_t size;
        std::vector<int> chunks;
    };
    // 300 bytes split into 127 + 127 + 46. An exact 127 gets no empty chunk after it, and an empty
    // stream writes no chunk at all, just its length of 0.
    const Case cases[] = {{300, {127, 127, 46}}, {0, {}}, {127, {127}}, {128, {127, 1}}, {1, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        const std::vector<uint8_t> bytes = patternBytes(c.size, 5);
        const TyDbObjectId sourceId = addStream(u"source", bytes);
        TyDbMemoryDxfFiler filer(db(), TyDb::kFileFiler);
        // The temporary pointer lives until the end of this statement, so the source is closed
        // again before its record is examined.
        ASSERT_EQ(TyDbObjectPointer<TyDbBrqStream>(sourceId, TyDb::kForRead)->dxfOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        ASSERT_TRUE(skipToSubclassMarker(filer));
        resbuf item{};
        ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
        // Version and length share group code 90 and differ only by position: first the version,
        // 1, then the length.
        EXPECT_EQ(item.restype, 90);
        EXPECT_EQ(item.resval.rlong, 1);
        ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
        EXPECT_EQ(item.restype, 90);
        EXPECT_EQ(item.resval.rlong, int32_t(c.size));
        std::vector<int> chunks;
        // Chunks are the last groups of the record, so the loop runs until reading fails. Another
        // group among them would fail the code check.
        while (filer.readItem(&item) == Tyrn::eOk) {
            EXPECT_EQ(item.restype, 310);
            chunks.push_back(item.resval.rbinary.clen);
        }
        EXPECT_EQ(chunks, c.chunks);
        filer.rewind();
        // The loop above ended on a failed read, so the filer status is cleared along with the
        // position before the same record is read as a whole.
        filer.resetFilerStatus();
        ASSERT_EQ(readInto(mTargetId, filer), Tyrn::eOk);
        EXPECT_EQ(bytesOf(mTargetId), bytes);
    }
}

TEST_F(BrqStreamFiling, DamagedTextRecordsAreRefusedAndTheStreamKeepsItsBytes)
{
    struct Group {
        int code;
        int32_t value;  // the value of 90 and 70, the size of 310
    };
    struct Case {
        const char* what;
        // False leaves out the subclass marker, so the class's groups follow the base data
        // directly.
        bool marker;
        std::vector<Group> groups;
        Tyrn::ErrorStatus expected;
        int pushedBack;  // the group the next read gives again, 0 for none
    };
    // A chunk must have exactly the size due at its place: 127, or the rest if that is smaller. In
    // the first case 127 + 126 + 47 does add up to 300, yet the second chunk is refused because
    // 127 were due. With length 130 the last chunk must hold 3 bytes, so 2 are refused.
    const Case cases[] = {
        {"second chunk one byte short", true, {{90, 1}, {90, 300}, {310, 127}, {310, 126}, {310, 47}},
         Tyrn::eBadChunkSize, 0},
        {"a chunk too long", true, {{90, 1}, {90, 100}, {310, 127}}, Tyrn::eBadChunkSize, 0},
        {"a short last chunk", true, {{90, 1}, {90, 130}, {310, 127}, {310, 2}}, Tyrn::eBadChunkSize, 0},
        {"another group in place of a chunk", true, {{90, 1}, {90, 10}, {70, 10}}, Tyrn::eBadChunkSize, 0},
        {"the chunks end early", true, {{90, 1}, {90, 300}, {310, 127}}, Tyrn::eEndOfFile, 0},
        {"a length far beyond the chunks", true, {{90, 1}, {90, INT32_MAX}, {310, 127}}, Tyrn::eEndOfFile, 0},
        {"a newer version", true, {{90, 2}, {90, 0}}, Tyrn::eVersionTooNew, 0},
        {"a negative length", true, {{90, 1}, {90, -5}}, Tyrn::eNegativeCount, 0},
        {"no subclass marker", false, {{90, 1}, {90, 0}}, Tyrn::eMissingDxfField, 0},
        {"the version under another group", true, {{70, 1}, {90, 0}}, Tyrn::eBadDxfSequence, 70},
        {"the length under another group", true, {{90, 1}, {70, 0}}, Tyrn::eBadDxfSequence, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDxfFiler filer(db(), TyDb::kFileFiler);
        {
            TyDbObjectPointer<TyDbBrqStream> pBase(mTargetId, TyDb::kForRead);
            // Only the base data is taken from the stream. The marker and groups of the case
            // follow by hand, so each fault sits in the class's own part.
            ASSERT_EQ(pBase->TyDbObject::dxfOutFields(&filer), Tyrn::eOk);
        }
        if (c.marker)
            filer.writeSubclassData(u"TyDbBrqStream");
        for (const Group& group : c.groups) {
            if (group.code == 310) {
                const std::vector<uint8_t> chunk = patternBytes(size_t(group.value), 8);
                filer.writeBinaryChunk(310, chunk.data(), group.value);
            } else if (group.code == 70) {
                filer.writeInt16(70, int16_t(group.value));
            } else {
                filer.writeInt32(group.code, group.value);
            }
        }
        // Makes sure the filer accepted the damaged groups, so that the status checked below comes
        // from reading them.
        ASSERT_EQ(filer.filerStatus(), Tyrn::eOk);
        filer.rewind();
        EXPECT_EQ(readInto(mTargetId, filer), c.expected);
        EXPECT_EQ(bytesOf(mTargetId), mKept);
        // A group with an unexpected code goes back to the filer, so the next reader gets it
        // instead of losing it.
        if (c.pushedBack != 0) {
            resbuf item{};
            ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
            EXPECT_EQ(item.restype, c.pushedBack);
        }
    }
}

TEST_F(BrqStreamFiling, SetDataCopiesAndANegativeLengthChangesNothing)
{
    TyDbObjectPointer<TyDbBrqStream> pStream(mTargetId, TyDb::kForWrite);
    // Both refusals come before the buffer is touched: a negative length, and a missing pointer
    // for a positive length. The checks below still find the original 77 bytes.
    EXPECT_FALSE(pStream->setData(-1, mKept.data()));
    EXPECT_FALSE(pStream->setData(5, nullptr));
    int32_t length = 0;
    const uint8_t* pFirst = nullptr;
    const uint8_t* pSecond = nullptr;
    pStream->getData(length, pFirst);
    pStream->getData(length, pSecond);
    EXPECT_EQ(pFirst, pSecond) << "the object's own buffer, not a copy";
    EXPECT_EQ(std::vector<uint8_t>(pFirst, pFirst + length), mKept);

    std::vector<uint8_t> given = patternBytes(10, 9);
    EXPECT_TRUE(pStream->setData(10, given.data()));
    // Changing the caller's buffer after the call must not reach the stream, which has to hold a
    // copy.
    given[0] ^= 0xFF;
    pStream->getData(length, pFirst);
    EXPECT_NE(pFirst, given.data());
    EXPECT_EQ(std::vector<uint8_t>(pFirst, pFirst + length), patternBytes(10, 9));
    // Length 0 is the one case where a null pointer is allowed. It empties the stream, and getData
    // then gives null.
    EXPECT_TRUE(pStream->setData(0, nullptr));
    pStream->getData(length, pFirst);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(pFirst, nullptr);
}

TEST_F(BrqStreamFiling, UndoOfAStreamChangeDoesNotKeepTheNewBytes)
{
    const std::vector<uint8_t> changed = patternBytes(5000, 12);
    {
        // The group is declared before the pointer and is therefore destroyed after it, so the
        // stream is closed while the group is still open.
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbBrqStream> pStream(mTargetId, TyDb::kForWrite);
        ASSERT_TRUE(pStream->setData(int32_t(changed.size()), changed.data()));
    }
    ASSERT_EQ(bytesOf(mTargetId), changed);
    // The sizes differ, 77 against 5000 bytes, so undo and redo must restore the length together
    // with the content.
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    EXPECT_EQ(bytesOf(mTargetId), mKept);
    ASSERT_EQ(db()->undoController()->redo(), Tyrn::eOk);
    EXPECT_EQ(bytesOf(mTargetId), changed);
}

TEST_F(BrqStreamFiling, ClonedStreamsDoNotArriveEmpty)
{
    // The clone needs an owner other than the original's, here a dictionary made for the purpose
    // and closed again before cloning starts.
    TyDbObjectId holderId;
    {
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbDictionary> pHolder;
        pHolder.create();
        ASSERT_EQ(pNamedObjects->setAt(u"holder", pHolder.object(), holderId), Tyrn::eOk);
    }
    TyDbIdMapping deepMap;
    ASSERT_EQ(db()->deepCloneObjects({mTargetId}, holderId, deepMap), Tyrn::eOk);
    TyDbIdPair deepPair(mTargetId);
    // compute looks up the key given to the pair and fills in the id of the clone.
    ASSERT_TRUE(deepMap.compute(deepPair));
    EXPECT_NE(deepPair.value(), mTargetId);
    EXPECT_EQ(bytesOf(deepPair.value()), mKept);

    // Declared before the map, so the destination database outlives it and is still there for the
    // checks.
    TyDbDatabase destination;
    TyDbIdMapping wblockMap;
    ASSERT_EQ(db()->wblockCloneObjects({mTargetId}, destination.namedObjectsDictionaryId(), wblockMap), Tyrn::eOk);
    TyDbIdPair wblockPair(mTargetId);
    ASSERT_TRUE(wblockMap.compute(wblockPair));
    EXPECT_EQ(wblockPair.value().database(), &destination);
    EXPECT_EQ(bytesOf(wblockPair.value()), mKept);
    // The clone is entered in the destination's dictionary under the key it had in the source
    // drawing.
    EXPECT_EQ(namedObject(&destination, u"target"), wblockPair.value());
}

namespace {

class BrqVersionObject : public BrqDrawingTest {};

}

TEST_F(BrqVersionObject, IsMadeOnceAndReportsVersionZeroUntilTheDrawingIsReopened)
{
    // With false the call just looks, so a fresh drawing answers null and gets no object.
    EXPECT_TRUE(TyDbBrqVersion::getVersionObj(db(), false).isNull());
    const TyDbObjectId id = TyDbBrqVersion::getVersionObj(db(), true);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(TyDbBrqVersion::getVersionObj(db(), true), id);
    EXPECT_EQ(namedObject(db(), u"HV_BRQ_VERSION"), id);
    // An object made in this session carries 0 in its field, although 1 is what gets filed. The
    // drawing therefore reports 1 only after it has been written and read back.
    EXPECT_EQ(TyDbBrqVersion::getFileVersion(db()), 0u);
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        std::unique_ptr<TyDbDatabase> pReopened = reopened(db(), asText);
        EXPECT_EQ(TyDbBrqVersion::getFileVersion(pReopened.get()), 1u);
        EXPECT_EQ(TyDbBrqVersion::getVersionObj(pReopened.get(), false),
                  namedObject(pReopened.get(), u"HV_BRQ_VERSION"));
    }
}

TEST_F(BrqVersionObject, FileVersionWithoutDatabaseOrWithAnObjectThatDoesNotOpen)
{
    EXPECT_EQ(TyDbBrqVersion::getFileVersion(nullptr), TyDbBrqVersion::kNoFileVersion);
    EXPECT_TRUE(TyDbBrqVersion::getVersionObj(nullptr, true).isNull());
    // No version object gives 0, which is an answer. kNoFileVersion is kept for a version that
    // cannot be determined, as with a null database or an object that does not open.
    EXPECT_EQ(TyDbBrqVersion::getFileVersion(db()), 0u);
    const TyDbObjectId id = TyDbBrqVersion::getVersionObj(db(), true);
    TyDbObjectPointer<TyDbBrqVersion> pHeld(id, TyDb::kForWrite);
    EXPECT_EQ(TyDbBrqVersion::getFileVersion(db()), TyDbBrqVersion::kNoFileVersion);
    pHeld.close();
    // The failure under the write-open was not remembered. Once the object can be opened the
    // normal answer returns.
    EXPECT_EQ(TyDbBrqVersion::getFileVersion(db()), 0u);
}

TEST_F(BrqVersionObject, CacheForgetsADrawingWhenItsVersionObjectGoes)
{
    TyDbBrqVersion::getVersionObj(db(), true);
    // The cache is keyed by the database pointer. An entry that outlived its drawing could be
    // taken for that of a later drawing at the same address.
    EXPECT_EQ(TyDbBrqVersion::mVersionCache.count(db()), 1u);
    mpDb.reset();
    EXPECT_TRUE(TyDbBrqVersion::mVersionCache.empty());
}

TEST_F(BrqVersionObject, FilesTheCurrentVersionForFilesAndClonesAndTheFieldForUndoAndCopies)
{
    // Two objects with different fields are needed: newId holds 0 because it was made in this
    // session, readId holds 1 because it came from a file.
    const TyDbObjectId newId = TyDbBrqVersion::getVersionObj(db(), true);
    ASSERT_EQ(TyDbBrqVersion::getFileVersion(db()), 0u);
    std::unique_ptr<TyDbDatabase> pReopened = reopened(db(), false);
    const TyDbObjectId readId = TyDbBrqVersion::getVersionObj(pReopened.get(), false);
    ASSERT_EQ(TyDbBrqVersion::getFileVersion(pReopened.get()), 1u);

    struct Case {
        TyDb::FilerType kind;
        TyDbObjectId from;
        uint32_t expected;
    };
    // Undo and copy must give back the object as it is, so newId files 0 and readId files 1. File,
    // deep-clone and bag filers write the current version, 1, even from newId.
    const Case cases[] = {
        {TyDb::kFileFiler, newId, 1}, {TyDb::kDeepCloneFiler, newId, 1}, {TyDb::kBagFiler, newId, 1},
        {TyDb::kUndoFiler, newId, 0}, {TyDb::kCopyFiler, newId, 0},      {TyDb::kUndoFiler, readId, 1},
        {TyDb::kWblockCloneFiler, readId, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filer kind " << int(c.kind) << (c.from == readId ? ", read" : ", new"));
        TyDbMemoryDwgFiler binary(c.from.database(), c.kind);
        TyDbMemoryDxfFiler text(c.from.database(), c.kind);
        {
            TyDbObjectPointer<TyDbBrqVersion> pFrom(c.from, TyDb::kForRead);
            ASSERT_EQ(pFrom->dwgOutFields(&binary), Tyrn::eOk);
            ASSERT_EQ(pFrom->dxfOutFields(&text), Tyrn::eOk);
        }
        binary.rewind();
        text.rewind();
        // The receivers stand outside a database, and a new one is made for each case, so no
        // earlier value can pass for the one just read.
        TyDbBrqVersion fromBinary;
        TyDbBrqVersion fromText;
        ASSERT_EQ(fromBinary.dwgInFields(&binary), Tyrn::eOk);
        ASSERT_EQ(fromText.dxfInFields(&text), Tyrn::eOk);
        EXPECT_EQ(fromBinary.getVersion(), c.expected);
        EXPECT_EQ(fromText.getVersion(), c.expected);
        EXPECT_EQ(binary.bytesLeft(), 0u);
        EXPECT_TRUE(text.atEOF());
    }
}
