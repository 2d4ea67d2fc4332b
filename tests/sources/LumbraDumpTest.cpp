// Writing the occurrence information of the active cloud design: the design read from its
// design-information file against the snapshot its persistent source keeps, as whole files
// written out by hand, and no body files.
#include "GoldenBytes.h"
#include "ModelSpaceTestSupport.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSource.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "sources/TyMemLumbraSource.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <stdlib.h>

namespace {

// One body occurrence of the design: entity 5 under component (segment 7, entity `component`),
// moved `x` centimetres along x, its box (0,0,0)-(1,2,3) centimetres.
std::string designLine(int component, int x, const std::string& guid)
{
    // The component's entity id is the part of the path that tells occurrences apart, since the
    // segment and the body's entity are the same on each line. The closing newline matters because
    // the lines are joined to make a design of several occurrences.
    return "{\"transform\":[[1,0,0," + std::to_string(x) + "],[0,1,0,0],[0,0,1,0],[0,0,0,1]],\"Entity Id\":5,"
           "\"bbox\":{\"startPoint\":{\"x\":0,\"y\":0,\"z\":0},\"endPoint\":{\"x\":1,\"y\":2,\"z\":3}},"
           "\"path\":[{\"segId\":7,\"entityId\":" + std::to_string(component) + "}],\"revisionGuid\":\"" + guid +
           "\",\"file\":\"part.f3d\",\"bodySourceType\":1}\n";
}

// The two GUIDs differ in their first field only, 1 against 15, which is enough to tell the two
// body records apart.
const std::string kFirstGuid = "{00000001-0002-0003-0405-060708090a0b}";
const std::string kSecondGuid = "{0000000f-0002-0003-0405-060708090a0b}";

// The two bodies as filed in a metric drawing: GUID field, entity id 5, box (0,0,0)-(10,20,30).
const std::string kBoxMax = "0000000000002440 0000000000003440 0000000000003E40";
// Each field is little-endian: Data1 = 1 becomes 01000000 and entity id 5 becomes eight bytes
// beginning with 05. The box corner at 1, 2, 3 centimetres is filed as the doubles 10, 20, 30.
const std::string kFirstBody = "00 01000000 0200 0300 0405060708090A0B 0500000000000000 " + kOrigin + " " + kBoxMax;
const std::string kSecondBody = "00 0F000000 0200 0300 0405060708090A0B 0500000000000000 " + kOrigin + " " + kBoxMax;
// The occurrences' paths (component, then the body) and body handle.
const std::string kFirstPath = "02000000 6500000000000000 0500000000000000 0500000000000000";
// The leading 2 counts the path entries 0x66 = 102 and 5, and the last 5 is the body handle. The
// segment id 7 of the design line is not filed.
const std::string kSecondPath = "02000000 6600000000000000 0500000000000000 0500000000000000";
const std::string kFirstGuidField = "00 01000000 0200 0300 0405060708090A0B";
const std::string kSecondGuidField = "00 0F000000 0200 0300 0405060708090A0B";

class LumbraDumpTest : public ModelSpaceTest {
protected:
    // The loops below also call this by hand, so it has to set up everything a case relies on,
    // including the three members it assigns.
    void SetUp() override
    {
        ModelSpaceTest::SetUp();
        char folder[] = "/tmp/tylumbradump.XXXXXX";
        // mkdtemp writes the generated name back into its argument, so the template has to be a
        // writable array and not a string literal.
        ASSERT_NE(mkdtemp(folder), nullptr);
        mFolder = folder;
        // A metric drawing turns the design's centimetres into tens of units: x = 1 is filed as
        // 10.
        db()->setMeasurement(TyDb::kMetric);
        mpManager = TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(db(), true, tyFromPosixPath(mFolder));
        ASSERT_NE(mpManager, nullptr);
        // The key names the design file, design.txt in the folder, and is also the path of the
        // persistent source that storeDesign adds. The stored and the current design are matched
        // through it.
        mpSource = mpManager->addMemLumbraSource(u"design");
        // The dump works on the active source; with none it answers eNotApplicable.
        mpManager->setActiveLumbraSource(mpSource);
    }

    void TearDown() override
    {
        // The base goes first, so that the drawing is gone before the folder its manager worked in
        // is deleted.
        ModelSpaceTest::TearDown();
        std::filesystem::remove_all(mFolder);
    }

    // The design file's lines, read again at the next question.
    void writeDesign(const std::string& text)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the cached reading is dropped.
        std::ofstream(std::filesystem::path(mFolder) / "design.txt", std::ios::binary | std::ios::trunc) << text;
        mpSource->invalidateSnapshotCache();
    }

    // The persistent source of the design's key keeps what the design reads now, as after its
    // views were generated.
    void storeDesign()
    {
        // Call this after writeDesign, because it stores whatever the in-memory source reads from
        // the file at this moment. An ASSERT that fails here leaves this helper only; the calling
        // test goes on.
        TyDbObjectId managerId;
        ASSERT_EQ(TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(db(), managerId, true), Tyrn::eOk);
        auto* pSource = new TyDbViewRepLumbraSource;
        pSource->setPath(u"design");
        const TyDbObjectId id = addObject(pSource);
        {
            // The inner scope closes the source manager, which is open for write, before the
            // snapshot is stored.
            TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId, TyDb::kForWrite);
            pManager->addLumbraSourceId(id);
        }
        ASSERT_EQ(TyDbViewRepSourceMgrUtil::setLumbraViewSnapshot(id, *mpSource->getLumbraOccurrenceSnapshot(db())),
                  Tyrn::eOk);
    }

    Bytes manifest() const { return tyhvFileBytes(tyToPosixPath(mpManager->lumbraManifestFilePath())); }

    bool anyBodyFile() const
    {
        // rfind with position 0 can match at the start only, so this is a prefix test on the file
        // name.
        for (const auto& entry : std::filesystem::directory_iterator(mFolder))
            if (entry.path().filename().string().rfind("Halvorn_Body_", 0) == 0)
                return true;
        return false;
    }

    std::string mFolder;
    TyDbViewRepModelSpaceViewMgr* mpManager = nullptr;
    TyMemLumbraSource* mpSource = nullptr;
};

TEST_F(LumbraDumpTest, TheDesignIsListedAgainstWhatItsViewsWereMadeFrom)
{
    const std::string twoComponents = designLine(101, 1, kFirstGuid) + designLine(102, 2, kSecondGuid);
    // Both lines have the same path and GUID and differ in x alone, so only the transform can tell
    // them apart.
    const std::string samePathTwice = designLine(101, 1, kFirstGuid) + designLine(101, 2, kFirstGuid);
    struct Case {
        const char* what;
        // The design its views were made from; nothing stored for none.
        std::string stored;
        std::string design;
        // When set, unchanged occurrences and their bodies are listed too.
        bool force;
        std::vector<std::string> expected;
    };
    // Each list reads: unit word, body count, bodies, occurrence count, occurrences. An occurrence
    // ends in its change code: 1 unchanged, 2 added, 3 removed, 4 changed. With one path used
    // twice, the line at x = 1 equals the first stored line and is left out, while the line at x =
    // 2 is compared with that same stored line and is listed as changed. In the last case the
    // removed occurrence has the null GUID field 01, keeps its stored x of 10 and brings no body
    // record, so one body stands beside two occurrences.
    const Case cases[] = {
        {"nothing stored: every occurrence added, GUIDs as read",
         "", twoComponents, false,
         {"01000000", "02000000", kFirstBody, kSecondBody, "02000000",
          kFirstPath, kFirstGuidField, kAtX10, "02000000",
          kSecondPath, kSecondGuidField, kAtX20, "02000000"}},
        {"nothing changed: unit, no body, no occurrence",
         twoComponents, twoComponents, false,
         {"01000000", "00000000", "00000000"}},
        {"forced: every occurrence unchanged",
         twoComponents, twoComponents, true,
         {"01000000", "02000000", kFirstBody, kSecondBody, "02000000",
          kFirstPath, kFirstGuidField, kAtX10, "01000000",
          kSecondPath, kSecondGuidField, kAtX20, "01000000"}},
        {"two lines on one path, unchanged: both compare with the first, so the second changed; none removed",
         samePathTwice, samePathTwice, false,
         {"01000000", "01000000", kFirstBody, "01000000", kFirstPath, kFirstGuidField, kAtX20, "04000000"}},
        {"the second component moved to 3 cm and the first one gone",
         twoComponents, designLine(102, 3, kSecondGuid), false,
         {"01000000", "01000000", kSecondBody, "02000000",
          kFirstPath, "01", kAtX10, "03000000",
          kSecondPath, kSecondGuidField, "2184 D67B 0000000000003E40", "04000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once and will run TearDown at the end, so tearing
        // down first keeps the calls paired. Each case gets a new drawing and folder, and no
        // stored design is carried over from the case before.
        TearDown();
        SetUp();
        // The order is fixed: the old design is written and stored first, and the new text then
        // replaces it in the same file. An empty string leaves the drawing without a persistent
        // source.
        if (!c.stored.empty()) {
            writeDesign(c.stored);
            storeDesign();
        }
        writeDesign(c.design);
        ASSERT_EQ(mpManager->dumpLumbraToSAB(c.force), Tyrn::eOk);
        const Bytes bytes = manifest();
        // None of the words uses a "$name", so the name table is empty. The decoded records are
        // printed only when the bytes differ.
        EXPECT_EQ(bytes, golden(c.expected, {})) << described(bytes, false);
        EXPECT_FALSE(anyBodyFile());
    }
}

TEST_F(LumbraDumpTest, WithoutDesignOrFolderNothingIsListed)
{
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*prepare)(TyDbViewRepModelSpaceViewMgr*);
        Tyrn::ErrorStatus expected;
    };
    // SetUp activates a source but writes no design file, so every case runs without one. The last
    // case still answers eInvalidInput, so the missing folder decides the result there and not the
    // missing file.
    const Case cases[] = {
        {"no active design", [](TyDbViewRepModelSpaceViewMgr* p) { p->setActiveLumbraSource(nullptr); },
         Tyrn::eNotApplicable},
        {"no design-information file", [](TyDbViewRepModelSpaceViewMgr*) {}, Tyrn::eNotApplicable},
        {"no working folder", [](TyDbViewRepModelSpaceViewMgr* p) { p->setDirectory(TyString()); }, Tyrn::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.prepare(mpManager);
        // Forcing rules out the other reason for an empty list, that nothing has changed.
        EXPECT_EQ(mpManager->dumpLumbraToSAB(true), c.expected);
        EXPECT_TRUE(std::filesystem::is_empty(mFolder));
    }
}

TEST_F(LumbraDumpTest, AListThatCannotBeWrittenIsAFailure)
{
    writeDesign(designLine(101, 1, kFirstGuid));
    const std::string list = tyToPosixPath(mpManager->lumbraManifestFilePath());
    // A directory in the place of the list makes opening that path for writing fail, whatever
    // rights the user running the tests has.
    ASSERT_TRUE(std::filesystem::create_directory(list));
    EXPECT_EQ(mpManager->dumpLumbraToSAB(false), Tyrn::eFileAccessErr);
    std::filesystem::remove(list);
    // The same manager succeeds once the path is free, so an earlier failure leaves nothing behind
    // that blocks the next dump.
    EXPECT_EQ(mpManager->dumpLumbraToSAB(false), Tyrn::eOk);
}

}
