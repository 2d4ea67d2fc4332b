// Per-object binary data: stored by name, replaced, told apart from none, refused on objects that
// cannot hold it, checked against its stored length, and kept through saving and opening.
#include "TyDbTestFixture.h"

#include "db/TyDbBinaryData.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"

#include <vector>

namespace {

// The same name is the key of the xrecord in the extension dictionary, where runOf looks it up.
constexpr const char16_t* kName = u"TYTEST_PIXELS";

// Bytes that show their order and pass the largest chunk a run is cut into.
std::vector<uint8_t> patternOf(size_t size)
{
    // The term i * 7 alone repeats every 256 bytes, so a chunk put in the wrong place could go
    // unseen; i / 251 shifts the pattern. Byte 0 is 0, while byte 256 is 1792 + 1 = 1793, cut to
    // 1.
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + i / 251);
    return bytes;
}

}

// Stores runs of bytes on a note and reads them back. A run lives in an xrecord in the note's
// extension dictionary; runOf reaches it there so that a test can change it without
// tydbSetBinaryData.
class BinaryDataTest : public DbTest {
protected:
    TyDbObjectId addNote() { return addToDictionary(db(), u"Note", new TyDbTestNote); }

    // The xrecord that holds the run of the note.
    TyDbObjectId runOf(const TyDbObjectId& noteId)
    {
        // Needs a run stored beforehand, as the extension dictionary and its entry are expected to
        // exist. Both pointers close on return, which lets the caller open the xrecord for write.
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForRead);
        TyDbObjectPointer<TyDbDictionary> pExtension(pNote->extensionDictionary(), TyDb::kForRead);
        TyDbObjectId id;
        EXPECT_EQ(pExtension->getAt(kName, id), Tyrn::eOk);
        return id;
    }
};

TEST_F(BinaryDataTest, ARunIsReadBackAsStoredAndReplacedByTheNextOne)
{
    const TyDbObjectId noteId = addNote();
    // The sizes run against one note, so each run replaces the one before. The last step, from
    // 100003 down to 5, would show a tail of the longer run left behind.
    for (const size_t size : {size_t(1), size_t(127), size_t(128), size_t(100003), size_t(5)}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> stored = patternOf(size);
        {
            TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
            ASSERT_EQ(tydbSetBinaryData(pNote.object(), kName, stored.data(), int64_t(size)), Tyrn::eOk);
        }
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForRead);
        std::vector<uint8_t> read;
        ASSERT_EQ(tydbGetBinaryData(pNote.object(), kName, read), Tyrn::eOk);
        EXPECT_EQ(read, stored);
    }
}

TEST_F(BinaryDataTest, AnEmptyRunIsTellableFromNone)
{
    TyDbObjectPointer<TyDbTestNote> pNote(addNote(), TyDb::kForWrite);
    // The byte put in beforehand shows that the vector is emptied even when the name is not found.
    std::vector<uint8_t> read = {1};
    EXPECT_EQ(tydbGetBinaryData(pNote.object(), kName, read), Tyrn::eKeyNotFound);
    EXPECT_TRUE(read.empty());
    // Null bytes are accepted with size 0; the same null with size 1 is refused in the next test.
    ASSERT_EQ(tydbSetBinaryData(pNote.object(), kName, nullptr, 0), Tyrn::eOk);
    read = {1};
    EXPECT_EQ(tydbGetBinaryData(pNote.object(), kName, read), Tyrn::eOk);
    EXPECT_TRUE(read.empty());
}

TEST_F(BinaryDataTest, WhatCannotHoldARunIsRefusedAndWhatWasStoredStays)
{
    const TyDbObjectId noteId = addNote();
    const std::vector<uint8_t> stored = patternOf(10);
    {
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
        ASSERT_EQ(tydbSetBinaryData(pNote.object(), kName, stored.data(), 10), Tyrn::eOk);
    }
    TyDbTestNote outside;
    // One refused call. pOutside, when set, takes the place of the note as the target, and
    // nullObject overrides both.
    struct Case {
        const char* what;
        bool forWrite;
        bool nullObject;
        TyDbObject* pOutside;
        const char16_t* name;
        const void* pBytes;
        int64_t size;
        Tyrn::ErrorStatus expected;
    };
    const uint8_t byte = 0;
    // Each row departs from a good call in one respect, so the status can be traced to it.
    const Case cases[] = {
        {"null object", true, true, nullptr, kName, &byte, 1, Tyrn::eNullObjectPointer},
        {"empty name", true, false, nullptr, u"", &byte, 1, Tyrn::eInvalidInput},
        {"null bytes", true, false, nullptr, kName, nullptr, 1, Tyrn::eInvalidInput},
        {"negative size", true, false, nullptr, kName, &byte, -1, Tyrn::eInvalidInput},
        {"not open for write", false, false, nullptr, kName, &byte, 1, Tyrn::eWasNotOpenForWrite},
        {"outside a database", true, false, &outside, kName, &byte, 1, Tyrn::eNotInDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, c.forWrite ? TyDb::kForWrite : TyDb::kForRead);
        TyDbObject* pTarget = c.pOutside ? c.pOutside : pNote.object();
        if (c.nullObject)
            pTarget = nullptr;
        EXPECT_EQ(tydbSetBinaryData(pTarget, c.name, c.pBytes, c.size), c.expected);
        // The run is read from the note even when the call was aimed elsewhere, and must still be
        // the ten bytes stored first.
        std::vector<uint8_t> read;
        ASSERT_EQ(tydbGetBinaryData(pNote.object(), kName, read), Tyrn::eOk);
        EXPECT_EQ(read, stored);
    }
}

// A run whose length group disagrees with its chunks, or that holds other groups, is damage.
TEST_F(BinaryDataTest, ARunThatDisagreesWithItsLengthIsRefused)
{
    const TyDbObjectId noteId = addNote();
    {
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
        const uint8_t bytes[4] = {1, 2, 3, 4};
        ASSERT_EQ(tydbSetBinaryData(pNote.object(), kName, bytes, 4), Tyrn::eOk);
    }
    char chunkBytes[4] = {1, 2, 3, 4};
    const TyResbufBinary chunk{4, chunkBytes};
    struct Case {
        const char* what;
        resbuf* pChain;
    };
    // Group 160 gives the length, 310 a chunk of bytes, and 0 ends the list. With four bytes in
    // the chunk, a length of 4 would agree. The last row has that length, so only the extra group
    // 90 is left to be refused.
    const Case cases[] = {
        {"length above the bytes", tyutBuildList(160, int64_t(5), 310, &chunk, 0)},
        {"length below the bytes", tyutBuildList(160, int64_t(3), 310, &chunk, 0)},
        {"negative length", tyutBuildList(160, int64_t(-4), 310, &chunk, 0)},
        {"no length", tyutBuildList(310, &chunk, 0)},
        {"another group among the chunks", tyutBuildList(160, int64_t(4), 310, &chunk, 90, int32_t(1), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Writing the chain straight into the xrecord goes round tydbSetBinaryData, which
            // would store a matching length.
            TyDbObjectPointer<TyDbXrecord> pRun(runOf(noteId), TyDb::kForWrite);
            ASSERT_EQ(pRun->setFromRbChain(*c.pChain), Tyrn::eOk);
        }
        tyutRelRb(c.pChain);
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForRead);
        std::vector<uint8_t> read = {9};
        EXPECT_EQ(tydbGetBinaryData(pNote.object(), kName, read), Tyrn::eInvalidInput);
        EXPECT_TRUE(read.empty());
    }
}

TEST_F(BinaryDataTest, ARunTravelsWithItsObjectThroughBothFileForms)
{
    const TyDbObjectId noteId = addNote();
    // 70001 bytes are more than a 16-bit count can express, whose limit is 65535.
    const std::vector<uint8_t> stored = patternOf(70001);
    {
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
        ASSERT_EQ(tydbSetBinaryData(pNote.object(), kName, stored.data(), int64_t(stored.size())), Tyrn::eOk);
    }
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf(asText ? "run.txt" : "run.tyd");
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        TyDbDatabase reopened(false);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        TyDbObjectId reopenedId;
        // Ids belong to one database, so the note is found again by its handle. With false the
        // lookup does not make an id for a handle the file did not bring.
        ASSERT_EQ(reopened.getTyDbObjectId(reopenedId, false, noteId.handle()), Tyrn::eOk);
        TyDbObjectPointer<TyDbTestNote> pNote(reopenedId, TyDb::kForRead);
        std::vector<uint8_t> read;
        ASSERT_EQ(tydbGetBinaryData(pNote.object(), kName, read), Tyrn::eOk);
        EXPECT_EQ(read, stored);
    }
}
