// The in-memory cloud-design source: reading design-information files (good lines and every kind
// of bad one), the unit factor, the cached design and the out-of-date answers against the snapshot
// the persistent source stores, the manager's sources by key, and cloud-design views finding
// their persistent source through the active one.
#include "ModelSpaceTestSupport.h"

#include "TyHvAllocationSweep.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSource.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "sources/TyMemLumbraSource.h"
#include "viewrep/TyDbViewRepInfo.h"

#include <chrono>
#include <set>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <stdlib.h>

namespace {

using Snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot;

// Fixtures are copied from here into each test's own folder, so a test may overwrite a design or
// change its time without touching the originals.
const std::filesystem::path kFixtures = std::filesystem::path(TYHV_FIXTURES_DIR) / "design-info";

// One good line: entity `entityId` under the path's (segId, entityId) pairs, translated by `x`
// centimetres, with the extra members `extra` (each starting with a comma).
std::string designLine(int entityId, const std::string& path, double x, const std::string& guid,
                       const std::string& extra = ",\"file\":\"part.f3d\"")
{
    // The translation stands last in the first row of the matrix, which is why the tests look for
    // it in entry[0][3]. The box runs from (1,2,3) to (4,5,6) centimetres, and `path` comes
    // without its square brackets, so an empty string gives an empty array.
    return "{\"transform\":[[1,0,0," + std::to_string(x) + "],[0,1,0,0],[0,0,1,0],[0,0,0,1]],\"Entity Id\":"
        + std::to_string(entityId)
        + ",\"bbox\":{\"startPoint\":{\"x\":1,\"y\":2,\"z\":3},\"endPoint\":{\"x\":4,\"y\":5,\"z\":6}},\"path\":["
        + path + "],\"revisionGuid\":\"" + guid + "\",\"bodySourceType\":1" + extra + "}";
}

// `text` with its first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // `from` must occur in the text: otherwise find gives npos and replace throws
    // std::out_of_range, so a pattern that no longer matches designLine stops the test instead of
    // passing the line on unchanged.
    return text.replace(text.find(from), from.size(), to);
}

// The two GUIDs differ in the case of their hexadecimal letters, 0a0b here and 0A0B below, so that
// lines with either spelling are read.
const std::string kGuid1 = "{00000001-0002-0003-0405-060708090a0b}";
const std::string kGuid2 = "{0000000F-0002-0003-0405-060708090A0B}";

// A good line padded through its "file" member to exactly `length` characters.
std::string lineOfLength(size_t length)
{
    // The line with an empty "file" gives the length of everything else, and the rest is filled
    // with x. `length` must not be less than that, or the unsigned subtraction wraps around.
    const std::string bare = designLine(5, "", 0, kGuid1, ",\"file\":\"\"");
    return designLine(5, "", 0, kGuid1, ",\"file\":\"" + std::string(length - bare.size(), 'x') + "\"");
}

// The handles of each occurrence's path, outermost first.
std::vector<std::vector<uint64_t>> pathHandles(const Snapshot& snapshot)
{
    // The last handle of each path is the body itself, the line's "Entity Id"; the ones before it
    // come from the line's "path". Entity 5 under entityId 8 gives {8, 5}, and an empty path gives
    // {5}.
    std::vector<std::vector<uint64_t>> paths;
    for (const TyDbViewRepModelSpaceOccurrence& occurrence : snapshot.getOccurrences()) {
        std::vector<uint64_t> handles;
        for (const TyDbViewRepModelSpaceBodyPathSegment& segment : occurrence.bodyPath())
            handles.push_back(segment.handle.value());
        paths.push_back(handles);
    }
    return paths;
}

// Entity ids are signed in the file and handles are unsigned 64-bit values, so -2 is expected with
// its sign extended, 0xFFFFFFFFFFFFFFFE, and not as the 32-bit pattern 0xFFFFFFFE.
constexpr uint64_t kMinusTwo = uint64_t(int64_t(-2));

// Gives each test a metric drawing, a fresh temporary folder, a manager working in that folder and
// one source with the key "design". No design file exists at the start; a test writes or copies
// one before it asks for the design.
class MemLumbraSource : public ModelSpaceTest {
protected:
    void SetUp() override
    {
        ModelSpaceTest::SetUp();
        // mkdtemp replaces the X characters in place, so this has to be a writable array, and the
        // folder's name can be taken from it only after the call.
        char folder[] = "/tmp/tymemlumbra.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        mFolder = folder;
        // With metric set, one centimetre in a design file becomes ten drawing units. The expected
        // numbers of most tests here rest on this.
        db()->setMeasurement(TyDb::kMetric);
        mpManager = TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(db(), true, tyFromPosixPath(mFolder));
        ASSERT_NE(mpManager, nullptr);
        // The key also names the file: this source reads design.txt in the manager's folder, the
        // path that designFile() gives.
        mpSource = mpManager->addMemLumbraSource(u"design");
    }

    void TearDown() override
    {
        ModelSpaceTest::TearDown();
        // This also takes the drawings that the saving test writes beside the design file. It
        // comes after the base class has finished, so the folder is there for as long as the
        // drawing is.
        std::filesystem::remove_all(mFolder);
    }

    std::filesystem::path designFile() const { return std::filesystem::path(mFolder) / "design.txt"; }

    void writeDesign(const std::string& text)
    {
        // Binary mode keeps carriage returns and zero bytes as the cases spell them. The stream
        // closes when the function returns, so the whole text is in the file before a source reads
        // it.
        std::ofstream out(designFile(), std::ios::binary | std::ios::trunc);
        out << text;
    }

    void copyFixture(const char* name)
    {
        std::filesystem::copy_file(kFixtures / name, designFile(), std::filesystem::copy_options::overwrite_existing);
    }

    // Moves the file's last-write time by whole seconds, its content unchanged.
    void touchDesign(int seconds)
    {
        // The shift counts from the time the file has now, so it adds to earlier shifts. The
        // growing shifts of 5, 10 and 15 seconds keep successive designs apart in time even when
        // they are copied in the same moment.
        std::filesystem::last_write_time(designFile(),
                                         std::filesystem::last_write_time(designFile()) + std::chrono::seconds(seconds));
    }

    // A persistent source of the key, registered with the drawing's source manager.
    TyDbObjectId addPersistentSource(const TyString& key)
    {
        TyDbObjectId managerId;
        // A fatal ASSERT returns without a value and does not compile in a function that returns
        // an id, hence EXPECT.
        EXPECT_EQ(TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(db(), managerId, true), Tyrn::eOk);
        auto* pSource = new TyDbViewRepLumbraSource;
        pSource->setPath(key);
        // The source has to be in the drawing first, because the manager registers it by the id
        // that addObject gives.
        const TyDbObjectId id = addObject(pSource);
        TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId, TyDb::kForWrite);
        pManager->addLumbraSourceId(id);
        return id;
    }

    // The source registry's answer for a new cloud-design base view.
    Tyrn::ErrorStatus createCloudSource(TyDbObjectId& sourceId)
    {
        // No key is passed: the drawing and the kind of source are all that is set, and the key
        // comes from the manager's active source. Without an active source the answer is
        // eNotApplicable.
        TyDbViewRepInfo info;
        info.setDatabase(db());
        info.setSourceType(TyDbViewRep::kLumbraSource);
        return TyDbViewRepSourceMgrUtil::createViewRepSource(&info, sourceId);
    }

    // Held as a POSIX path for std::filesystem, and converted with tyFromPosixPath wherever the
    // library takes it.
    std::string mFolder;
    TyDbViewRepModelSpaceViewMgr* mpManager = nullptr;
    TyMemLumbraSource* mpSource = nullptr;
};

// Every fixture ends with the same good line (entity -2, empty path): each bad line is passed
// over and the reading goes on.
TEST_F(MemLumbraSource, EachKindOfBadLineIsPassedOverAndReadingGoesOn)
{
    struct Case {
        const char* file;
        std::vector<std::vector<uint64_t>> paths;
    };
    // In good.txt and not-json.txt other lines survive beside the closing one. The other four
    // files keep the closing line alone, so their expected result is a single path.
    const Case cases[] = {
        {"good.txt", {{11, 101}, {12, 101}, {kMinusTwo}}},
        {"not-json.txt", {{11, 101}, {kMinusTwo}}},
        {"missing-member.txt", {{kMinusTwo}}},
        {"wrong-type.txt", {{kMinusTwo}}},
        {"bad-guid.txt", {{kMinusTwo}}},
        {"long-line.txt", {{kMinusTwo}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        copyFixture(c.file);
        // Each case puts another file under the same name, and the source goes on answering from
        // its cache until told to drop it. Without this call every case after the first would see
        // the design of good.txt.
        mpSource->invalidateSnapshotCache();
        const Snapshot* pSnapshot = mpSource->getLumbraOccurrenceSnapshot(db());
        ASSERT_NE(pSnapshot, nullptr);
        EXPECT_EQ(pathHandles(*pSnapshot), c.paths);
        // The paths within a file differ from each other, so there is one body record for each
        // occurrence. LineTable covers a path that occurs twice.
        EXPECT_EQ(pSnapshot->getBodyRecords().size(), c.paths.size());
    }
}

TEST_F(MemLumbraSource, GoodLinesBecomeBodyRecordsAndOccurrencesInDrawingUnits)
{
    copyFixture("good.txt");
    const Snapshot* pSnapshot = mpSource->getLumbraOccurrenceSnapshot(db());
    ASSERT_NE(pSnapshot, nullptr);
    const auto& occurrences = pSnapshot->getOccurrences();
    const auto& records = pSnapshot->getBodyRecords();
    // These stop the test on a wrong count, because the lines below index both arrays directly.
    ASSERT_EQ(occurrences.size(), 3u);
    ASSERT_EQ(records.size(), 3u);

    const TyDbViewRepModelSpaceBodyPath& path = occurrences[0].bodyPath();
    ASSERT_EQ(path.size(), 2u);
    // The bodies live in the cloud design and not in this drawing, so object ids stay null and a
    // body is known by its handles and context ids alone.
    EXPECT_TRUE(path[0].objectId.isNull());
    EXPECT_EQ(path[0].contextId, 7u);
    // The last segment is the body itself. It has no segId of its own in the line, and its context
    // id is 0.
    EXPECT_EQ(path[1].contextId, 0u);
    // Already in millimetres: the reader multiplies the file's centimetres by ten, so 50 stands
    // for 5 cm and 25 for 2.5 cm.
    const double translations[] = {0.0, 50.0, 25.0};
    for (size_t i = 0; i < occurrences.size(); ++i) {
        EXPECT_EQ(occurrences[i].bodyRecordIndex(), int32_t(i));
        EXPECT_TRUE(occurrences[i].bodyObjId().isNull());
        EXPECT_DOUBLE_EQ(occurrences[i].transform().entry[0][3], translations[i]);
        // Only the translation is a length. The rotation and scale part of the matrix must come
        // through without the unit factor, so this entry stays 1.
        EXPECT_DOUBLE_EQ(occurrences[i].transform().entry[0][0], 1.0);
    }

    // The first three groups of the GUID's text become numbers, and the remaining eight bytes fill
    // Data4 in the order they are written. The structure has no padding, so comparing its memory
    // compares just the value.
    const GUID first = {0x1a2b3c4d, 0x0001, 0x4abc, {0x8d, 0xef, 0, 0, 0, 0, 0, 0x01}};
    EXPECT_EQ(std::memcmp(&records[0].bodyVerGuid(), &first, sizeof(GUID)), 0);
    EXPECT_EQ(records[0].bodyHandle().value(), 101u);
    EXPECT_EQ(records[0].visualMaterialID(), TyString(u"Steel"));
    EXPECT_EQ(records[0].getNormalNode(), TyGeVector3d(0, 0, 1));
    TyGePoint3d minPoint;
    TyGePoint3d maxPoint;
    records[0].boundingBox(minPoint, maxPoint);
    EXPECT_EQ(maxPoint, TyGePoint3d(10, 20, 30));
    // Material and normal are optional members of a line. Without them the record holds an empty
    // string and the zero vector, which a caller can tell from a real direction.
    EXPECT_TRUE(records[1].visualMaterialID().isEmpty());
    EXPECT_EQ(records[1].getNormalNode(), TyGeVector3d(0, 0, 0));
    EXPECT_EQ(records[2].bodyHandle().value(), kMinusTwo);
    EXPECT_EQ(records[2].bodyVerGuid().Data1, 0x1A2B3C4Du);
    EXPECT_EQ(records[2].getBodySourceType(), TyDbViewRepModelSpaceBodyRecord::BodySourceType(-1));
    for (const TyDbViewRepModelSpaceBodyRecord& record : records) {
        EXPECT_TRUE(record.bodyObjId().isNull());
        EXPECT_TRUE(record.blockDefObjId().isNull());
    }
}

// Lines made here, each with what it gives: the occurrences' paths and the number of body records.
TEST_F(MemLumbraSource, LineTable)
{
    // An outer segment with entityId 8. Together with body 5 the expected path is {8, 5}; the
    // segId does not show in pathHandles.
    const std::string path = "{\"segId\":3,\"entityId\":8}";
    struct Case {
        const char* what;
        // A std::string, because one case starts with a zero byte. That case passes its length of
        // 4 explicitly, since a plain literal would end at the zero.
        std::string text;
        std::vector<std::vector<uint64_t>> paths;
        // Counted apart from the paths because the two can differ: a path given twice makes two
        // occurrences that point to one record.
        size_t records;
    };
    // A case that expects {} has its only line dropped. Where a good line for entity 6 follows the
    // bad one, the result {6} shows that reading found the start of the next line again, also
    // after a line of 4096 characters, one more than fits.
    const Case cases[] = {
        {"the same path twice shares one record, the second GUID unread",
         designLine(5, path, 0, kGuid1) + "\n" + designLine(5, path, 1, "not a GUID") + "\n", {{8, 5}, {8, 5}}, 1},
        {"an empty path is the body alone", designLine(5, "", 0, kGuid2) + "\n", {{5}}, 1},
        {"a line without \"file\" is dropped", designLine(5, "", 0, kGuid1, "") + "\n", {}, 0},
        {"the last line needs no line end", designLine(5, "", 0, kGuid1), {{5}}, 1},
        {"a carriage return ends a line too", designLine(5, "", 0, kGuid1) + "\r\n", {{5}}, 1},
        {"empty lines are passed over", "\n\r\n\n" + designLine(6, "", 0, kGuid1) + "\n\n", {{6}}, 1},
        {"4095 characters fit", lineOfLength(4095) + "\n", {{5}}, 1},
        {"4096 characters do not", lineOfLength(4096) + "\n" + designLine(6, "", 0, kGuid1) + "\n", {{6}}, 1},
        {"an entity id beyond 32 bits", replaced(designLine(5, "", 0, kGuid1), "\"Entity Id\":5", "\"Entity Id\":5000000000") + "\n", {}, 0},
        {"a normal of the wrong type", designLine(5, "", 0, kGuid1, ",\"file\":\"f\",\"normal\":[0,0,1]") + "\n", {}, 0},
        {"a material of the wrong type", designLine(5, "", 0, kGuid1, ",\"file\":\"f\",\"visualMaterialID\":3") + "\n",
         {}, 0},
        {"a transform of three rows",
         replaced(designLine(5, "", 0, kGuid1), ",[0,0,0,1]]", "]") + "\n", {}, 0},
        {"a member twice", designLine(5, "", 0, kGuid1, ",\"file\":\"f\",\"file\":\"g\"") + "\n", {}, 0},
        {"a comment", designLine(5, "", 0, kGuid1) + " // note\n", {}, 0},
        {"text after the object", designLine(5, "", 0, kGuid1) + " {}\n", {}, 0},
        {"nesting deeper than the reader goes", std::string(2000, '[') + std::string(2000, ']') + "\n", {}, 0},
        {"bytes that are not text", std::string("\0\xff{\x01", 4) + "\n" + designLine(6, "", 0, kGuid1), {{6}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeDesign(c.text);
        mpSource->invalidateSnapshotCache();
        const Snapshot* pSnapshot = mpSource->getLumbraOccurrenceSnapshot(db());
        // A file that exists but has no good line still gives a design, an empty one. Null is kept
        // for a file that cannot be read, so the two must not be mixed up.
        ASSERT_NE(pSnapshot, nullptr);
        EXPECT_EQ(pathHandles(*pSnapshot), c.paths);
        EXPECT_EQ(pSnapshot->getBodyRecords().size(), c.records);
    }
}

TEST_F(MemLumbraSource, LengthsAreCentimetresInEveryDrawingUnit)
{
    struct Case {
        TyDb::MeasurementValue measurement;
        double translation;
        double maxX;
    };
    // The line moves the body by 10 cm, and its box ends at x = 4 cm. In metric that is 100 and 40
    // millimetres; in English units it is 10 / 2.54 = 3.937 and 4 / 2.54 = 1.575 inches.
    const Case cases[] = {{TyDb::kMetric, 100.0, 40.0}, {TyDb::kEnglish, 3.9370078740157477, 4 / 2.54}};
    writeDesign(designLine(5, "", 10, kGuid1, ",\"file\":\"f\",\"normal\":{\"x\":0,\"y\":0,\"z\":1}") + "\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.measurement));
        db()->setMeasurement(c.measurement);
        // The file stays the same between the cases. Dropping the cache makes the source read it
        // again under the new unit.
        mpSource->invalidateSnapshotCache();
        const Snapshot* pSnapshot = mpSource->getLumbraOccurrenceSnapshot(db());
        ASSERT_NE(pSnapshot, nullptr);
        ASSERT_EQ(pSnapshot->getOccurrences().size(), 1u);
        EXPECT_DOUBLE_EQ(pSnapshot->getOccurrences()[0].transform().entry[0][3], c.translation);
        EXPECT_DOUBLE_EQ(pSnapshot->getOccurrences()[0].transform().entry[0][0], 1.0);
        TyGePoint3d minPoint;
        TyGePoint3d maxPoint;
        pSnapshot->getBodyRecords()[0].boundingBox(minPoint, maxPoint);
        EXPECT_DOUBLE_EQ(maxPoint.x, c.maxX);
        // A normal is a direction and not a length, so it has to stay (0,0,1) in both units.
        EXPECT_EQ(pSnapshot->getBodyRecords()[0].getNormalNode(), TyGeVector3d(0, 0, 1));
    }
}

// Without a drawing named, the lengths follow the host's working drawing.
TEST_F(MemLumbraSource, WithoutADrawingTheWorkingDrawingGivesTheUnits)
{
    writeDesign(designLine(5, "", 10, kGuid1) + "\n");
    TyDbHostApplicationServices* pServices = tydbHostApplicationServices();
    TyDbDatabase* pWorking = pServices->workingDatabase();
    TyDbDatabase metric;
    metric.setMeasurement(TyDb::kMetric);
    pServices->setWorkingDatabase(&metric);
    const Snapshot* pSnapshot = mpSource->getLumbraOccurrenceSnapshot(nullptr);
    // The old working drawing is put back before any assertion. A failing ASSERT leaves the
    // function at once, and the host would be left with a pointer to the local `metric` after it
    // is destroyed.
    pServices->setWorkingDatabase(pWorking);
    ASSERT_NE(pSnapshot, nullptr);
    ASSERT_EQ(pSnapshot->getOccurrences().size(), 1u);
    EXPECT_DOUBLE_EQ(pSnapshot->getOccurrences()[0].transform().entry[0][3], 100.0);
}

TEST_F(MemLumbraSource, AMissingFileGivesNoDesignAndIsNotOutOfDate)
{
    // The library's paths use the backslash, so the file name is joined with one even though the
    // folder comes from a POSIX path.
    EXPECT_EQ(mpSource->DesignInfoFileName(), tyFromPosixPath(mFolder) + u"\\design.txt");
    EXPECT_EQ(mpSource->getLumbraOccurrenceSnapshot(db()), nullptr);
    SYSTEMTIME time{};
    EXPECT_FALSE(mpSource->getLumbraDesignLastUpdateTime(time));
    // With no file there is nothing newer to offer, so the design does not count as out of date.
    // Called with a null snapshot, as in the next line, the answer is true even without a file.
    EXPECT_FALSE(mpSource->isLumbraSnapshotOutOfDate());
    EXPECT_TRUE(mpSource->isLumbraSnapshotOutOfDate(nullptr));

    // A directory of the file's name exists but cannot be read as a design, and must give null
    // just as the missing file does.
    std::filesystem::create_directory(designFile());
    EXPECT_EQ(mpSource->getLumbraOccurrenceSnapshot(db()), nullptr);
}

TEST_F(MemLumbraSource, TheDesignIsReadOnceUntilTheCacheIsDropped)
{
    copyFixture("good.txt");
    const Snapshot* pSnapshot = mpSource->getLumbraOccurrenceSnapshot(db());
    ASSERT_NE(pSnapshot, nullptr);
    SYSTEMTIME fileTime{};
    SYSTEMTIME saved{};
    ASSERT_TRUE(mpSource->getLumbraDesignLastUpdateTime(fileTime));
    // Reading the design also records the file's time in the source, so right after a read the
    // saved time equals the file's own.
    mpSource->getSavedLumbraDesignLastUpdateTime(saved);
    EXPECT_EQ(std::memcmp(&saved, &fileTime, sizeof(SYSTEMTIME)), 0);

    copyFixture("bad-guid.txt");
    // The file now holds a design with one occurrence, but the source still answers with the three
    // it has cached.
    EXPECT_EQ(mpSource->getLumbraOccurrenceSnapshot(db())->getOccurrences().size(), 3u);
    // Taken while the cache still holds three occurrences. The copy has to carry that design with
    // it and keep it when the original drops its own.
    const TyMemLumbraSource copy = *mpSource;
    // Through the manager this drops the cached design of its source too, so the next request
    // reads bad-guid.txt and finds its one good line.
    mpManager->clearMapViewRepObjId2Dirty();
    EXPECT_EQ(mpSource->getLumbraOccurrenceSnapshot(db())->getOccurrences().size(), 1u);

    // With the file gone, the three occurrences can come only from the copy's cache. Once that is
    // dropped as well, the answer is null.
    std::filesystem::remove(designFile());
    TyMemLumbraSource cachedCopy = copy;
    ASSERT_NE(cachedCopy.getLumbraOccurrenceSnapshot(db()), nullptr);
    EXPECT_EQ(cachedCopy.getLumbraOccurrenceSnapshot(db())->getOccurrences().size(), 3u);
    cachedCopy.invalidateSnapshotCache();
    EXPECT_EQ(cachedCopy.getLumbraOccurrenceSnapshot(db()), nullptr);
}

TEST_F(MemLumbraSource, WithoutStoredSnapshotTheDesignIsOutOfDateWhileItsFileExists)
{
    copyFixture("good.txt");
    // Asked twice, so that anything the first call reads or remembers cannot turn the second
    // answer around.
    EXPECT_TRUE(mpSource->isLumbraSnapshotOutOfDate());
    EXPECT_TRUE(mpSource->isLumbraSnapshotOutOfDate());
    // A persistent source of the same key is not enough: as long as no snapshot is stored in it,
    // the design counts as out of date.
    addPersistentSource(u"design");
    EXPECT_TRUE(mpSource->isLumbraSnapshotOutOfDate());
    std::filesystem::remove(designFile());
    EXPECT_FALSE(mpSource->isLumbraSnapshotOutOfDate());
}

TEST_F(MemLumbraSource, OutOfDateFollowsTheFileTimeAndContent)
{
    copyFixture("good.txt");
    const TyDbObjectId persistentId = addPersistentSource(u"design");
    // The two sources find each other by key, here "design" on both sides.
    EXPECT_EQ(mpSource->getLumbraSourceId(), persistentId);
    // This stores the three occurrences of good.txt as the state that all the later answers are
    // compared with.
    ASSERT_EQ(TyDbViewRepSourceMgrUtil::setLumbraViewSnapshot(persistentId, *mpSource->getLumbraOccurrenceSnapshot(db())),
              Tyrn::eOk);
    EXPECT_FALSE(mpSource->isLumbraSnapshotOutOfDate());

    // A new time with the same content: read again, and still the stored design.
    touchDesign(5);
    EXPECT_FALSE(mpSource->isLumbraSnapshotOutOfDate());

    // New content under an unchanged time keeps the answer until the cache is dropped.
    const auto time = std::filesystem::last_write_time(designFile());
    // The copy changes the file's time, so the time taken before it is put back afterwards. Only
    // the content then differs: two occurrences instead of the stored three.
    copyFixture("not-json.txt");
    std::filesystem::last_write_time(designFile(), time);
    EXPECT_FALSE(mpSource->isLumbraSnapshotOutOfDate());
    mpManager->clearMapViewRepObjId2Dirty();
    EXPECT_TRUE(mpSource->isLumbraSnapshotOutOfDate());

    // New content under a new time is seen at once.
    copyFixture("good.txt");
    // Back to the stored content under a new time: the design is read again and compared as equal,
    // so the answer returns to false without a new snapshot being stored.
    touchDesign(10);
    EXPECT_FALSE(mpSource->isLumbraSnapshotOutOfDate());
    copyFixture("missing-member.txt");
    touchDesign(15);
    EXPECT_TRUE(mpSource->isLumbraSnapshotOutOfDate());
}

TEST_F(MemLumbraSource, TheManagerKeepsOneSourcePerKeyAndOneActive)
{
    // Keys are compared with their case: "Design" and "design" are two sources, and "DESIGN" finds
    // neither. Adding a key that is already there returns the existing source.
    TyMemLumbraSource* pOther = mpManager->addMemLumbraSource(u"Design");
    EXPECT_NE(pOther, mpSource);
    EXPECT_EQ(mpManager->addMemLumbraSource(u"design"), mpSource);
    EXPECT_EQ(mpManager->getMemLumbraSource(u"Design"), pOther);
    EXPECT_EQ(mpManager->getMemLumbraSource(u"DESIGN"), nullptr);
    EXPECT_EQ(pOther->database(), db());
    std::vector<TyString> keys;
    for (const auto& [key, pSource] : mpManager->memLumbraSources())
        keys.push_back(key);
    // The map is ordered by key and not by time of adding: capital D sorts before small d,
    // although "design" was added first.
    EXPECT_EQ(keys, (std::vector<TyString>{u"Design", u"design"}));

    EXPECT_EQ(mpManager->activeLumbraSource(), nullptr);
    mpManager->setActiveLumbraSource(pOther);
    EXPECT_EQ(mpManager->activeLumbraSource(), pOther);
    // The manager accepts only its own sources as active. One made outside it is ignored and the
    // earlier choice stays, whereas null clears the choice.
    TyMemLumbraSource stranger(db(), u"stranger");
    mpManager->setActiveLumbraSource(&stranger);
    EXPECT_EQ(mpManager->activeLumbraSource(), pOther);
    mpManager->addMemLumbraSource(u"third");
    EXPECT_EQ(mpManager->activeLumbraSource(), pOther);
    mpManager->setActiveLumbraSource(nullptr);
    EXPECT_EQ(mpManager->activeLumbraSource(), nullptr);

    copyFixture("good.txt");
    EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::getLumbraOccurrenceSnapshot(db(), nullptr), nullptr);
    // Both calls must give the same pointer: the manager hands out the source's cached snapshot
    // and does not build another.
    EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::getLumbraOccurrenceSnapshot(db(), mpSource),
              mpSource->getLumbraOccurrenceSnapshot(db()));
}

TEST_F(MemLumbraSource, CloudDesignViewsShareTheSourceOfTheActiveDesign)
{
    TyDbObjectId sourceId;
    // No source is active yet, so there is no key to create a persistent source from, and the id
    // must stay null. This test never writes a design file; creating the source needs only the
    // key.
    EXPECT_EQ(createCloudSource(sourceId), Tyrn::eNotApplicable);
    EXPECT_TRUE(sourceId.isNull());

    mpManager->setActiveLumbraSource(mpSource);
    ASSERT_EQ(createCloudSource(sourceId), Tyrn::eOk);
    {
        // The inner block closes the persistent source again before the calls below look it up and
        // reuse it.
        TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(sourceId, TyDb::kForRead);
        ASSERT_EQ(pSource.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pSource->path(), TyString(u"design"));
    }
    EXPECT_EQ(mpSource->getLumbraSourceId(), sourceId);
    TyDbObjectId again;
    ASSERT_EQ(createCloudSource(again), Tyrn::eOk);
    EXPECT_EQ(again, sourceId);

    // Another active key leads to another persistent source. The one created for "design" is not
    // reused.
    mpManager->setActiveLumbraSource(mpManager->addMemLumbraSource(u"other"));
    TyDbObjectId other;
    ASSERT_EQ(createCloudSource(other), Tyrn::eOk);
    EXPECT_NE(other, sourceId);
}

// A read with any one allocation failing answers no design, or the whole design; a failed read
// caches nothing, so the next read is whole.
TEST_F(MemLumbraSource, AReadWithAFailingAllocationKeepsNothingOfIt)
{
    using TyHvAllocationSweep::Outcome;
    using TyHvAllocationSweep::Source;
    copyFixture("good.txt");
    for (const Source source : TyHvAllocationSweep::kSources) {
        SCOPED_TRACE(TyHvAllocationSweep::nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = TyHvAllocationSweep::sweep(
            source,
            [&] {
                mpSource->invalidateSnapshotCache();
                // A zero time is set before each run as a marker: if the year is still 0 after a
                // failed read, that read has not recorded the file's time.
                mpSource->setSavedLumbraDesignLastUpdateTime(SYSTEMTIME{});
            },
            [&] {
                // The source reports a failed read only by a null pointer, so it is turned into
                // the error status that the sweep expects.
                return mpSource->getLumbraOccurrenceSnapshot(db()) ? Tyrn::eOk : Tyrn::eOutOfMemory;
            },
            [&](uint64_t n, const Outcome& outcome) {
                SCOPED_TRACE(n);
                if (!outcome.failed()) {
                    EXPECT_EQ(mpSource->getLumbraOccurrenceSnapshot(db())->getOccurrences().size(), 3u);
                    return;
                }
                SYSTEMTIME saved{};
                mpSource->getSavedLumbraDesignLastUpdateTime(saved);
                EXPECT_EQ(saved.wYear, 0);
                // The file was good all along, so the next read has to find all three occurrences
                // and records, with nothing left over from the broken attempt.
                const Snapshot* pRead = mpSource->getLumbraOccurrenceSnapshot(db());
                ASSERT_NE(pRead, nullptr);
                EXPECT_EQ(pRead->getOccurrences().size(), 3u);
                EXPECT_EQ(pRead->getBodyRecords().size(), 3u);
            });
        // Without this, a sweep that never ran the read would pass unnoticed.
        EXPECT_GT(runs, 0u);
        TyHvAllocationSweep::report("reading a design", source, runs, started);
    }
}

// The classes of the drawing's objects that are not erased, each as often as it occurs.
std::multiset<std::string> liveClassesOf(TyDbDatabase& database)
{
    // Walks the handles from 1 up to, but not including, the handle seed, the next one to be given
    // out. Handles without an object are skipped. Being a multiset, it shows a second copy of an
    // object as a higher count.
    std::multiset<std::string> classes;
    for (uint64_t handle = 1; handle < database.handseed().value(); ++handle) {
        TyDbObjectId id;
        if (database.getTyDbObjectId(id, false, TyDbHandle(handle)) != Tyrn::eOk || id.isErased())
            continue;
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
        if (pObject.openStatus() == Tyrn::eOk)
            classes.insert(TyString(pObject->isA()->name()).utf8());
    }
    return classes;
}

// The round-trip sections written before every save are taken out on reading: opening and saving
// again and again neither piles them up nor grows the file.
TEST_F(MemLumbraSource, OpeningAndSavingAgainKeepsTheDrawingAsItWas)
{
    copyFixture("good.txt");
    mpManager->setActiveLumbraSource(mpSource);
    TyDbObjectId sourceId;
    ASSERT_EQ(createCloudSource(sourceId), Tyrn::eOk);
    // A stored snapshot gives the drawing real design data to carry through each save.
    ASSERT_EQ(TyDbViewRepSourceMgrUtil::setLumbraViewSnapshot(sourceId, *mpSource->getLumbraOccurrenceSnapshot(db())),
              Tyrn::eOk);
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const std::string extension = asText ? ".dxt" : ".tyd";
        TyDbDatabase* pCurrent = db();
        // Each round saves the drawing that the round before opened, so all of them are kept alive
        // here. Otherwise pCurrent would point to a destroyed drawing at the next save.
        std::vector<std::unique_ptr<TyDbDatabase>> opened;
        std::vector<uintmax_t> sizes;
        std::vector<std::multiset<std::string>> classes;
        for (int round = 0; round < 3; ++round) {
            const std::string file = mFolder + "/round" + std::to_string(round) + extension;
            const TyString path = tyFromPosixPath(file);
            ASSERT_EQ(asText ? pCurrent->dxfOut(path.kwszPtr()) : pCurrent->saveAs(path.kwszPtr()), Tyrn::eOk);
            sizes.push_back(std::filesystem::file_size(file));
            opened.push_back(std::make_unique<TyDbDatabase>(false));
            pCurrent = opened.back().get();
            ASSERT_EQ(asText ? pCurrent->dxfIn(path.kwszPtr()) : pCurrent->readDwgFile(path.kwszPtr()), Tyrn::eOk);
            classes.push_back(liveClassesOf(*pCurrent));
        }
        // The rounds are compared with the first drawing read back, not with the one in memory.
        // Anything added on each save would show as a higher count in the second or third round.
        EXPECT_EQ(classes[1], classes[0]);
        EXPECT_EQ(classes[2], classes[0]);
        EXPECT_EQ(classes[0].count("TyDbXrecord"), 0u);
        // Sizes are compared for the binary format only; for text the classes alone decide.
        if (!asText) {
            EXPECT_EQ(sizes[1], sizes[0]);
            EXPECT_EQ(sizes[2], sizes[0]);
        }
    }
}

}
