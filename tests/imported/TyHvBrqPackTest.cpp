// Compound documents packed into a drawing and unpacked again: identical trees, bytes and
// class ids after saving, cloning and undo; damaged files refused with the stored document kept.
#include "TyHvBrqTestSupport.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "imported/TyDbBrqStorage.h"
#include "imported/TyDbBrqStream.h"
#include "imported/TyDbBrqVersion.h"
#include "imported/TyHvBrqStorageUtil.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

using Damage = std::function<void(CompoundFileDamage&)>;

// Each test begins with a fresh drawing and the reference document on disk as reference.brq.
// Nothing is packed beforehand, so a test that needs a stored document packs it itself.
class BrqPacking : public BrqDrawingTest {
protected:
    void SetUp() override
    {
        // The base must run first: it starts the host and creates the drawing before the first
        // file is written.
        BrqDrawingTest::SetUp();
        mReference = referenceDocument();
        // A fatal assertion inside a helper leaves only that helper. The wrapper passes the
        // failure on, so set-up stops and googletest does not run the test body.
        ASSERT_NO_FATAL_FAILURE(mReferencePath = writtenFile("reference.brq", mReference));
    }

    // The file holds `expected` exactly, as the stand-in reads it and, where python3 has the
    // olefile module, as the independent reader does.
    void expectFileHolds(const std::string& name, const TreeNode& expected)
    {
        TreeNode tree;
        ASSERT_EQ(readFile(mFolder.windowsPath(name), tree), S_OK);
        EXPECT_EQ(describe(tree), describe(expected));
        std::vector<std::string> lines;
        std::string skipReason;
        const bool read = independentDump(mFolder.path() + "/" + name, lines, skipReason);
        // A missing reader ends the helper quietly and does not skip the test, because the
        // comparison above has already checked the file.
        if (!skipReason.empty())
            return;
        // With no skip reason, false means that the reader ran and failed; `lines` then holds its
        // error output, which is why it is printed.
        ASSERT_TRUE(read) << testing::PrintToString(lines);
        EXPECT_EQ(lines, describe(expected)) << "as the independent reader sees it";
    }
    // The drawing's stored document, unpacked into a new file, is `expected` exactly.
    void expectStored(TyDbDatabase* pDatabase, const TreeNode& expected)
    {
        // The counter gives each call its own file, unpacked1.brq, then unpacked2.brq, so a later
        // check in the same test cannot read what an earlier one wrote.
        const std::string name = "unpacked" + std::to_string(++mUnpacked) + ".brq";
        // This assertion ends only the helper. A test that must not go on after a mismatch wraps
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(TyHvBrqStorageUtil::unpack(pDatabase, mFolder.windowsPath(name)), Tyrn::eOk);
        expectFileHolds(name, expected);
    }

    // A copy of the reference file with damage done to its bytes.
    TyString damagedFile(const Damage& damage)
    {
        // The damage is done to bytes in memory and written under another name. reference.brq
        // stays intact, so each call starts from undamaged bytes and several damages never add up.
        CompoundFileDamage file(fileBytes(mFolder.path() + "/reference.brq"));
        damage(file);
        writeFileBytes(mFolder.path() + "/damaged.brq", file.bytes());
        return mFolder.windowsPath("damaged.brq");
    }

    // The drawing saved in both forms, binary then text.
    std::pair<std::vector<uint8_t>, std::vector<uint8_t>> savedDrawing(TyDbDatabase* pDatabase)
    {
        // The same two names are overwritten on each call; the bytes are read before returning, so
        // an earlier result stays valid for comparison. Comparing two results relies on an
        // unchanged drawing being saved to the same bytes each time.
        EXPECT_EQ(pDatabase->saveAs(mFolder.windowsPath("drawing.dwg")), Tyrn::eOk);
        EXPECT_EQ(pDatabase->dxfOut(mFolder.windowsPath("drawing.dxf")), Tyrn::eOk);
        return {fileBytes(mFolder.path() + "/drawing.dwg"), fileBytes(mFolder.path() + "/drawing.dxf")};
    }

    TyDbObjectId rootId(TyDbDatabase* pDatabase)
    {
        // EXPECT is used because googletest's fatal assertions need a function that returns void.
        // After a failure the test goes on with whatever id is held here.
        TyDbObjectId id;
        EXPECT_EQ(TyDbBrqStorage::rootDictId(pDatabase, false, id), Tyrn::eOk);
        return id;
    }

    // Results are compared with this description in memory and not with the file written from it,
    // so an error in writing the file would show as well.
    TreeNode mReference;
    TyString mReferencePath;
    int mUnpacked = 0;
};

}

TEST_F(BrqPacking, UnpackGivesTheSameTreeBytesAndClassIds)
{
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    EXPECT_TRUE(TyDbBrqStorage::hasBrqStorage(db()));
    // A successful pack leaves a version object beside the document; a refused pack of a missing
    // file is expected to leave none.
    EXPECT_FALSE(TyDbBrqVersion::getVersionObj(db(), false).isNull());
    expectStored(db(), mReference);
}

TEST_F(BrqPacking, TheIndependentReaderSeesTheOriginalTree)
{
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    ASSERT_EQ(TyHvBrqStorageUtil::unpack(db(), mFolder.windowsPath("unpacked.brq")), Tyrn::eOk);
    std::vector<std::string> lines;
    std::string skipReason;
    const bool read = independentDump(mFolder.path() + "/unpacked.brq", lines, skipReason);
    // Here the independent reader is the whole point, so its absence is reported as a skipped
    // test, whereas expectFileHolds passes over it silently.
    if (!skipReason.empty())
        GTEST_SKIP() << skipReason;
    ASSERT_TRUE(read) << testing::PrintToString(lines);
    EXPECT_EQ(lines, describe(mReference));
}

TEST_F(BrqPacking, TheTreeStandsInDictionariesUnderItsKeys)
{
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    TyDbObjectPointer<TyDbDictionary> pRoot(rootId(db()), TyDb::kForRead);
    ASSERT_EQ(pRoot.openStatus(), Tyrn::eOk);
    // A storage's key is "$" followed by its name. A stream's key has no such mark, so characters
    // that would confuse the encoding are written as their decimal code in braces: the stream
    // "{65}" becomes "{123}65{125}", "$dollar" becomes "{36}dollar", and the leading character 5
    // becomes "{5}".
    EXPECT_TRUE(pRoot->has(u"$sizes"));
    EXPECT_TRUE(pRoot->has(u"$level 1"));
    EXPECT_TRUE(pRoot->has(u"{123}65{125}"));
    EXPECT_TRUE(pRoot->has(u"{36}dollar"));
    EXPECT_TRUE(pRoot->has(u"{5}SummaryInformation"));

    TyDbObjectId classId;
    // The class id is kept as a stream of text inside the storage's own dictionary, under a
    // reserved key beside the entries for its children.
    ASSERT_EQ(pRoot->getAt(TyDbBrqStorage::classIdKey(), classId), Tyrn::eOk);
    TyDbObjectPointer<TyDbBrqStream> pClassId(classId, TyDb::kForRead);
    int32_t length = 0;
    const uint8_t* pBytes = nullptr;
    pClassId->getData(length, pBytes);
    // The text is built from the reported length, so the comparison does not depend on a
    // terminating zero after the bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pBytes), size_t(length)), clsidText(testClsid(1)));

    TyDbObjectId level1Id;
    ASSERT_EQ(pRoot->getAt(u"$level 1", level1Id), Tyrn::eOk);
    TyDbObjectPointer<TyDbDictionary> pLevel1Dictionary(level1Id, TyDb::kForRead);
    TyDbObjectId level2Id;
    // The storage is named "$level 2". The first "$" is the storage mark and the second belongs to
    // the name, which needs no braces here because the mark already comes first.
    ASSERT_EQ(pLevel1Dictionary->getAt(u"$$level 2", level2Id), Tyrn::eOk);
    TyDbObjectPointer<TyDbDictionary> pLevel2(level2Id, TyDb::kForRead);
    EXPECT_FALSE(pLevel2->has(TyDbBrqStorage::classIdKey())) << "a storage without class has no class-id entry";
    // "$x" is a stream, so its "$" has to be encoded; left plain, the key would look like that of
    // a storage named "x".
    EXPECT_TRUE(pLevel2->has(u"{36}x"));
}

TEST_F(BrqPacking, SavingAndReopeningTheDrawingKeepsEveryByte)
{
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        // Each round loads into a new database, so the document checked below has come through the
        // saved file and not from the drawing still in memory.
        std::unique_ptr<TyDbDatabase> pReopened = reopened(db(), asText);
        EXPECT_TRUE(TyDbBrqStorage::hasBrqStorage(pReopened.get()));
        EXPECT_EQ(TyDbBrqVersion::getFileVersion(pReopened.get()), 1u);
        expectStored(pReopened.get(), mReference);
    }
}

TEST_F(BrqPacking, ADeepCloneOfTheStoredTreeKeepsEveryByte)
{
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    const TyDbObjectId originalId = rootId(db());
    TyDbObjectId holderId;
    {
        // The clone needs an owner of its own, since the original still occupies the document's
        // key in the named-objects dictionary. The block ends the write access of both pointers
        // before the cloning starts.
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbDictionary> pHolder;
        pHolder.create();
        ASSERT_EQ(pNamedObjects->setAt(u"holder", pHolder.object(), holderId), Tyrn::eOk);
    }
    TyDbIdMapping idMap;
    ASSERT_EQ(db()->deepCloneObjects({originalId}, holderId, idMap), Tyrn::eOk);
    // The pair is looked up by the original's id, and compute fills in the clone's id, which the
    // rest of the test uses.
    TyDbIdPair pair(originalId);
    ASSERT_TRUE(idMap.compute(pair));
    ASSERT_TRUE(pair.isCloned());

    // The clone takes the original's place as the stored document.
    ASSERT_EQ(TyDbBrqStorage::clearRootStorageFromDb(db(), false), Tyrn::eOk);
    // The clone still exists under "holder" at this point; a document counts as stored only under
    // its proper root name.
    EXPECT_FALSE(TyDbBrqStorage::hasBrqStorage(db()));
    {
        TyDbObjectPointer<TyDbDictionary> pHolder(holderId, TyDb::kForWrite);
        // The clone is taken out of its temporary owner first, so that it ends up listed in one
        // dictionary only.
        ASSERT_EQ(pHolder->remove(pair.value()), Tyrn::eOk);
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbDictionary> pClone(pair.value(), TyDb::kForWrite);
        TyDbObjectId placedId;
        ASSERT_EQ(pNamedObjects->setAt(TyDbBrqStorage::dictionaryRootName(), pClone.object(), placedId), Tyrn::eOk);
    }
    // Placing an existing object under the root name must keep its id, which shows that the
    // document unpacked next is the clone and not a new object.
    EXPECT_EQ(rootId(db()), pair.value());
    expectStored(db(), mReference);
}

TEST_F(BrqPacking, AWblockCloneIntoAnotherDrawingKeepsEveryByte)
{
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    TyDbDatabase destination;
    TyDbIdMapping idMap;
    // The destination's named-objects dictionary is the new owner, so the clone must arrive there
    // under the root name without being placed by hand, unlike in the deep clone test.
    ASSERT_EQ(db()->wblockCloneObjects({rootId(db())}, destination.namedObjectsDictionaryId(), idMap), Tyrn::eOk);
    EXPECT_TRUE(TyDbBrqStorage::hasBrqStorage(&destination));
    expectStored(&destination, mReference);
}

TEST_F(BrqPacking, UndoOfARepackGivesTheFirstDocumentBackAndRedoTheSecond)
{
    const TreeNode other = otherDocument();
    TyString otherPath;
    ASSERT_NO_FATAL_FAILURE(otherPath = writtenFile("other.brq", other));
    {
        // Each pack gets an undo group of its own, so one undo takes back a whole pack and not
        // just one of its many changes. The states are none, reference, other; the steps below go
        // back one, forward one, then back two to none.
        TyDbUndoGroup group(db());
        ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    }
    {
        TyDbUndoGroup group(db());
        ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), otherPath), Tyrn::eOk);
    }
    ASSERT_NO_FATAL_FAILURE(expectStored(db(), other));
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    // This unpacks between an undo and its redo, so the redo below can work only if unpacking a
    // stored document records no change in the drawing.
    expectStored(db(), mReference);
    ASSERT_EQ(db()->undoController()->redo(), Tyrn::eOk);
    expectStored(db(), other);
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    EXPECT_FALSE(TyDbBrqStorage::hasBrqStorage(db()));
}

TEST_F(BrqPacking, PackingAgainReplacesTheFirstDocumentCompletely)
{
    const TreeNode other = otherDocument();
    TyString otherPath;
    ASSERT_NO_FATAL_FAILURE(otherPath = writtenFile("other.brq", other));
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    // The id is kept from before the second pack to show that the old root is erased and a new
    // object takes its place, rather than the old dictionary being refilled.
    const TyDbObjectId firstRoot = rootId(db());
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), otherPath), Tyrn::eOk);
    EXPECT_TRUE(firstRoot.isErased());
    EXPECT_NE(rootId(db()), firstRoot);
    expectStored(db(), other);
}

TEST_F(BrqPacking, DamagedFilesAreRefusedAndTheStoredDocumentStaysAsItWas)
{
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    const TyDbObjectId storedRoot = rootId(db());
    struct Case {
        const char* what;
        Damage damage;
    };
    // The cases range from cut-off files through false header values to broken sector chains. For
    // the sector size, byte 30 holds a power of two: 20 gives 1,048,576 bytes.
    const Case cases[] = {
        {"only the header", [](CompoundFileDamage& f) { f.bytes().resize(512); }},
        {"cut in half", [](CompoundFileDamage& f) { f.bytes().resize(f.bytes().size() / 2); }},
        {"last sector missing", [](CompoundFileDamage& f) { f.bytes().resize(f.bytes().size() - 512); }},
        {"empty", [](CompoundFileDamage& f) { f.bytes().clear(); }},
        {"a wrong signature", [](CompoundFileDamage& f) { f.bytes()[0] ^= 0x20; }},
        {"a sector size of a megabyte", [](CompoundFileDamage& f) { f.bytes()[30] = 20; }},
        {"the directory's chain looping", [](CompoundFileDamage& f) {
             // The directory's first sector now names itself as its successor, so a reader that
             // follows the chain without a limit would never reach its end.
             f.setNextSector(f.directoryStart(), f.directoryStart());
         }},
        {"a stream's chain looping", [](CompoundFileDamage& f) {
             // 100000 bytes take 196 sectors of 512. Adding to the start relies on the writer
             // having laid these sectors one after another; the fourth then leads back to the
             // second, and the chain circles through three sectors.
             const uint32_t start = f.startSector(u"size 100000");
             f.setNextSector(start + 3, start + 1);
         }},
        {"a stream's chain looping on one sector", [](CompoundFileDamage& f) {
             // "leaf" has 5000 bytes, above the 4096 under which a compound file keeps streams in
             // its small-block area, so its start is a true sector number that the sector chain
             // table can be changed for.
             const uint32_t start = f.startSector(u"leaf");
             f.setNextSector(start, start);
         }},
        {"a stream's chain ending early", [](CompoundFileDamage& f) {
             // The chain now stops after four sectors, 2048 bytes, while the directory entry still
             // promises 100000.
             f.setNextSector(f.startSector(u"size 100000") + 3, CompoundFileDamage::kEndOfChain);
         }},
    };
    // All cases run against the same stored document, with no new pack in between. Checking it
    // after each one names the case that first harmed it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TyHvBrqStorageUtil::pack(db(), damagedFile(c.damage)), Tyrn::eStorageError);
        EXPECT_EQ(rootId(db()), storedRoot);
        expectStored(db(), mReference);
    }
}

// A stream that fails to read comes first in the storage: the streams after it read well and
// must not turn the pack into a success.
TEST_F(BrqPacking, AFailedPackDoesNotLoseTheOldDocumentNorLeaveAPartialOne)
{
    // "A" has 5000 bytes, ten sectors, so it lies outside the small-block area and its chain can
    // be cut. Ending it after the third sector leaves 1536 readable bytes.
    const TreeNode failing = storageNode(u"", testClsid(20), {
        streamNode(u"A", patternBytes(5000, 20)),
        streamNode(u"later, well", patternBytes(5000, 21)),
        storageNode(u"later storage", testClsid(21), {streamNode(u"inner", patternBytes(10, 22))}),
    });
    ASSERT_NO_FATAL_FAILURE(writtenFile("failing.brq", failing));
    CompoundFileDamage file(fileBytes(mFolder.path() + "/failing.brq"));
    // The file opens; reading "A" fails after its third sector.
    file.setNextSector(file.startSector(u"A") + 2, CompoundFileDamage::kEndOfChain);
    writeFileBytes(mFolder.path() + "/failing.brq", file.bytes());
    const TyString failingPath = mFolder.windowsPath("failing.brq");

    // Whole saved drawings are compared because leftovers of a failed pack, such as a stray
    // object, need not show through hasBrqStorage.
    const auto newDrawing = savedDrawing(db());
    EXPECT_EQ(TyHvBrqStorageUtil::pack(db(), failingPath), Tyrn::eStorageError);
    EXPECT_FALSE(TyDbBrqStorage::hasBrqStorage(db())) << "no partial document is reported as stored";
    EXPECT_EQ(savedDrawing(db()), newDrawing);

    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    const TyDbObjectId storedRoot = rootId(db());
    const auto drawingWithDocument = savedDrawing(db());
    // The same failure is repeated with a document stored: the first half shows that nothing is
    // left behind, this half that nothing is lost.
    EXPECT_EQ(TyHvBrqStorageUtil::pack(db(), failingPath), Tyrn::eStorageError);
    EXPECT_EQ(savedDrawing(db()), drawingWithDocument);
    EXPECT_EQ(rootId(db()), storedRoot);
    EXPECT_FALSE(storedRoot.isErased());
    expectStored(db(), mReference);
}

// Damaged files are refused by the structure check before the stored document is touched; a
// read that fails after the check must be refused as well, wherever it falls. The reference
// document is read in more than one piece.
TEST_F(BrqPacking, AReadThatFailsAnywhereWhilePackingIsRefusedAndKeepsTheStoredDocument)
{
    TyString otherPath;
    ASSERT_NO_FATAL_FAILURE(otherPath = writtenFile("other.brq", otherDocument()));
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), otherPath), Tyrn::eOk);
    const TyDbObjectId storedRoot = rootId(db());
    // The stored document differs from the one packed in the loop, so a partial replacement would
    // change these bytes.
    ASSERT_EQ(TyHvBrqStorageUtil::unpack(db(), mFolder.windowsPath("stored.brq")), Tyrn::eOk);
    const std::vector<uint8_t> storedBytes = fileBytes(mFolder.path() + "/stored.brq");
    int reads = 0;
    {
        // This pack only counts the reads a successful run makes. It uses a database of its own,
        // so the drawing under test keeps the other document.
        TyDbDatabase counted;
        FailingReads counting;
        ASSERT_EQ(TyHvBrqStorageUtil::pack(&counted, mReferencePath), Tyrn::eOk);
        reads = counting.reads();
    }
    // With a single read, the loop would never try a failure that comes after a read that worked.
    ASSERT_GT(reads, 1);
    const auto drawingBefore = savedDrawing(db());
    // The failure point moves through every read of the counted run, from the very first to the
    // last.
    for (int failFrom = 1; failFrom <= reads; ++failFrom) {
        SCOPED_TRACE(testing::Message() << "reads failing from " << failFrom << " of " << reads);
        {
            // The inner block ends the failing reads before the checks, which read files
            // themselves and must not be disturbed.
            FailingReads failing(failFrom);
            EXPECT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eStorageError);
        }
        EXPECT_EQ(savedDrawing(db()), drawingBefore);
        EXPECT_EQ(rootId(db()), storedRoot);
        ASSERT_EQ(TyHvBrqStorageUtil::unpack(db(), mFolder.windowsPath("unpacked.brq")), Tyrn::eOk);
        EXPECT_EQ(fileBytes(mFolder.path() + "/unpacked.brq"), storedBytes);
    }
    {
        // As a control, the failure is set one past the last read and must never be reached. It
        // shows that the count was right and that the refusals above came from the failing reads.
        FailingReads pastTheLast(reads + 1);
        ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    }
    expectStored(db(), mReference);
}

TEST_F(BrqPacking, AFileThatCannotBeOpenedStoresNothing)
{
    EXPECT_EQ(TyHvBrqStorageUtil::pack(db(), mFolder.windowsPath("missing.brq")), Tyrn::eStorageError);
    // This file exists and can be read but is no compound file, so it is refused for its content,
    // while the one above is refused for its absence.
    mFolder.writeFile("plain.txt", "not a compound file");
    EXPECT_EQ(TyHvBrqStorageUtil::pack(db(), mFolder.windowsPath("plain.txt")), Tyrn::eStorageError);
    EXPECT_FALSE(TyDbBrqStorage::hasBrqStorage(db()));
    EXPECT_TRUE(TyDbBrqVersion::getVersionObj(db(), false).isNull());
    // The path is that of a good file, so the answer can come only from the null database.
    EXPECT_EQ(TyHvBrqStorageUtil::pack(nullptr, mReferencePath), Tyrn::eNoDatabase);
}

TEST_F(BrqPacking, UnpackingADrawingWithoutDocumentAnswersKeyNotFoundAndWritesNothing)
{
    EXPECT_EQ(TyHvBrqStorageUtil::unpack(db(), mFolder.windowsPath("nothing.brq")), Tyrn::eKeyNotFound);
    TreeNode tree;
    // The file does exist after the failed unpack: it is a valid compound file whose root has no
    // class and no entries. "Writes nothing" refers to its content.
    ASSERT_EQ(readFile(mFolder.windowsPath("nothing.brq"), tree), S_OK);
    EXPECT_TRUE(tree.children.empty());
    EXPECT_TRUE(IsEqualCLSID(tree.clsid, CLSID_NULL));
    EXPECT_FALSE(TyDbBrqVersion::getVersionObj(db(), false).isNull()) << "unpack makes sure the version object exists";
    EXPECT_EQ(TyHvBrqStorageUtil::unpack(nullptr, mFolder.windowsPath("none.brq")), Tyrn::eNoDatabase);
    EXPECT_EQ(TyHvBrqStorageUtil::unpack(db(), TyString()), Tyrn::eStorageError);
}

// The class id of the storage "sizes" is damaged in the drawing: that storage loses its class
// and keeps its streams, every other part is written, and the answer says something was lost.
TEST_F(BrqPacking, AClassIdThatCannotBeReadBackDoesNotLoseTheStoragesEntries)
{
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    TyDbObjectId sizesId;
    {
        TyDbObjectPointer<TyDbDictionary> pRoot(rootId(db()), TyDb::kForRead);
        ASSERT_EQ(pRoot->getAt(u"$sizes", sizesId), Tyrn::eOk);
        TyDbObjectPointer<TyDbDictionary> pSizes(sizesId, TyDb::kForRead);
        TyDbObjectId classId;
        ASSERT_EQ(pSizes->getAt(TyDbBrqStorage::classIdKey(), classId), Tyrn::eOk);
        // The entry remains a stream and only its text stops being a class id, so the failure
        // arises while that text is interpreted and not while the object is opened.
        TyDbObjectPointer<TyDbBrqStream> pClassId(classId, TyDb::kForWrite);
        const std::string damaged = "{not a class id}";
        ASSERT_TRUE(pClassId->setData(int32_t(damaged.size()), reinterpret_cast<const uint8_t*>(damaged.data())));
    }
    TreeNode expected = mReference;
    for (TreeNode& child : expected.children) {
        if (child.name == u"sizes")
            child.clsid = CLSID_NULL;
    }
    // An error from unpack does not mean that there is no file: here it reports a partial loss,
    // and the file is still complete apart from the one class id.
    EXPECT_EQ(TyHvBrqStorageUtil::unpack(db(), mFolder.windowsPath("unpacked.brq")), Tyrn::eStorageError);
    expectFileHolds("unpacked.brq", expected);
}

TEST_F(BrqPacking, AnEntryThatShouldBeAStreamAndIsNotIsRefused)
{
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbDictionary> pRoot(rootId(db()), TyDb::kForWrite);
        TyDbObjectPointer<TyDbDictionary> pStranger;
        pStranger.create();
        TyDbObjectId id;
        // The key has no "$" mark and so stands for a stream, but the object under it is a
        // dictionary. Unpacking must notice that key and object disagree.
        ASSERT_EQ(pRoot->setAt(u"stranger", pStranger.object(), id), Tyrn::eOk);
    }
    EXPECT_EQ(TyHvBrqStorageUtil::unpack(db(), mFolder.windowsPath("unpacked.brq")), Tyrn::eIllegalEntityType);
}

TEST_F(BrqPacking, ClearingRemovesTheStoredDocumentAndCanMakeAnEmptyOne)
{
    // Without the request to make an empty document, clearing a drawing that has none answers
    // eKeyNotFound; with it, the same situation below answers eOk.
    EXPECT_EQ(TyDbBrqStorage::clearRootStorageFromDb(db(), false), Tyrn::eKeyNotFound);
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    const TyDbObjectId packedRoot = rootId(db());
    ASSERT_EQ(TyDbBrqStorage::clearRootStorageFromDb(db(), false), Tyrn::eOk);
    EXPECT_TRUE(packedRoot.isErased());
    EXPECT_FALSE(TyDbBrqStorage::hasBrqStorage(db()));
    EXPECT_EQ(TyHvBrqStorageUtil::unpack(db(), mFolder.windowsPath("none.brq")), Tyrn::eKeyNotFound);

    ASSERT_EQ(TyDbBrqStorage::clearRootStorageFromDb(db(), true), Tyrn::eOk);
    EXPECT_TRUE(TyDbBrqStorage::hasBrqStorage(db()));
    // An empty document is still a stored one: it unpacks to a root without class or entries,
    // where a drawing with no document answers eKeyNotFound.
    expectStored(db(), storageNode(u"", CLSID_NULL, {}));
    TyDbObjectId id;
    EXPECT_EQ(TyDbBrqStorage::rootDictId(nullptr, true, id), Tyrn::eNoDatabase);
}

TEST_F(BrqPacking, StoragesNestedTooDeepAreRefusedBeforeTheWalkRunsOutOfStack)
{
    const auto nested = [](int depth) {
        TreeNode node = storageNode(u"n", testClsid(30), {streamNode(u"leaf", patternBytes(10, 30))});
        // Counting starts at 1 because the innermost storage already exists. nested(3) wraps it
        // twice, giving three storages below the root, and the root itself is not counted.
        for (int level = 1; level < depth; ++level)
            node = storageNode(u"n", CLSID_NULL, {std::move(node)});
        return storageNode(u"", CLSID_NULL, {std::move(node)});
    };
    // 128 levels are the most that is accepted and 129 the first refused, so the two packs pin the
    // limit from both sides. The refused one must leave the deepest document stored.
    const TreeNode deepest = nested(128);
    TyString path;
    ASSERT_NO_FATAL_FAILURE(path = writtenFile("deepest.brq", deepest));
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), path), Tyrn::eOk);
    expectStored(db(), deepest);

    ASSERT_NO_FATAL_FAILURE(path = writtenFile("too_deep.brq", nested(129)));
    EXPECT_EQ(TyHvBrqStorageUtil::pack(db(), path), Tyrn::eStorageError);
    expectStored(db(), deepest);
}

// A damaged drawing can hold a dictionary among its own entries.
TEST_F(BrqPacking, ADictionaryThatHoldsItselfIsRefusedInsteadOfRecursingForever)
{
    ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mReferencePath), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbDictionary> pRoot(rootId(db()), TyDb::kForWrite);
        TyDbObjectId id;
        // The "$" mark makes the entry count as a storage, so unpacking descends into it and meets
        // the same root again.
        ASSERT_EQ(pRoot->setAt(u"$loop", pRoot.object(), id), Tyrn::eOk);
    }
    EXPECT_EQ(TyHvBrqStorageUtil::unpack(db(), mFolder.windowsPath("unpacked.brq")), Tyrn::eStorageError);
}
