// The whole files a dump hands to the projection engine, byte for byte, after each kind of change
// to model space, and the fix-up file written after model-space objects were copied. The expected
// bytes are written out by hand from the layout of the files (little-endian, no padding); only the
// values a drawing makes at run time (handles, revision GUIDs) are filled in by name.
#include "GoldenBytes.h"
#include "TyHvCaseFolder.h"
#include "TyHvHost.h"
#include "TyHvModelSpaceBuilder.h"
#include "TyHvOccurrenceFiles.h"
#include "TyHvRecordingEventReactor.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRevisionGuid.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "sources/TyHvOccurrenceSnapshotDiff.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyDbViewRepUtilTempDir.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The corners of the part's solid and of the pin, and the second reference moved to x = 25.
const std::string kPartMax = "000000000000F03F 0000000000000040 0000000000000840";  // (1, 2, 3)
const std::string kPinMin = "0000000000003E40 0000000000000000 0000000000000000";   // (30, 0, 0)
const std::string kPinMax = "0000000000003F40 000000000000F03F 000000000000F03F";   // (31, 1, 1)
const std::string kAtX25 = "2184 D67B 0000000000003940";

// The solid's revision GUID; the null GUID once it is erased.
GUID guidOf(const TyDbObjectId& solidId)
{
    TyDbObjectPointer<TyDbObject> pSolid(solidId, TyDb::kForRead);
    if (pSolid.openStatus() != Tyrn::eOk)
        return GUID{};
    return TyDbRevisionGuidPE::cast(pSolid->queryX(TyDbRevisionGuidPE::desc()))->getGuid(pSolid.object());
}

std::string bodyFileName(const GUID& guid)
{
    char name[64];
    std::snprintf(name, sizeof name, "Halvorn_Body_{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}.sab",
                  unsigned(guid.Data1), unsigned(guid.Data2), unsigned(guid.Data3), guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return name;
}

// A metric drawing with a model-space source: a block "PART" holding a solid that tracks its
// revisions, referenced at x = 10 and x = 20, and after them a solid "PIN" directly in model space
// that does not track its revisions until the first walk of model space gives it a GUID. The
// manager writes into a folder of its own.
class DumpedDrawing {
public:
    explicit DumpedDrawing(const TyString& folder) : mpDatabase(std::make_unique<TyDbDatabase>()), mBuilder(db())
    {
        db()->setMeasurement(TyDb::kMetric);
        TyDbViewRepInfo info;
        info.setDatabase(db());
        info.setSourceType(TyDbViewRep::kModelSpaceSource);
        TyDbObjectId sourceId;
        EXPECT_EQ(TyDbViewRepSourceMgrUtil::createViewRepSource(&info, sourceId), Tyrn::eOk);
        mpManager = TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(db(), true, folder);
        mpManager->setDirectory(folder);
        const TyDbObjectId part = mBuilder.addBlock(u"PART");
        mPartSolid = mBuilder.addSolid(part, TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 3));
        for (const double x : {10.0, 20.0})
            mReferences.push_back(
                mBuilder.addReference(mBuilder.modelSpace(), part, TyGeMatrix3d::translation(TyGeVector3d(x, 0, 0))));
        mPin = mBuilder.addSolid(mBuilder.modelSpace(), TyGePoint3d(30, 0, 0), TyGePoint3d(31, 1, 1), false);
    }

    TyDbDatabase* db() const { return mpDatabase.get(); }
    TyDbViewRepModelSpaceViewMgr* manager() const { return mpManager; }
    const TyHvModelSpaceBuilder& builder() const { return mBuilder; }

    // The names the expected bytes use: the solids' GUID fields and the handles.
    Names names() const
    {
        return {{"G", guidField(guidOf(mPartSolid))}, {"N", guidField(guidOf(mPin))},
                {"S", handleBytes(mPartSolid)},       {"P", handleBytes(mPin)},
                {"R1", handleBytes(mReferences[0])},  {"R2", handleBytes(mReferences[1])}};
    }

    void storeCurrentSnapshot() const
    {
        ASSERT_EQ(TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(db(), *mpManager->getOccurrenceSnapshot()),
                  Tyrn::eOk);
    }

    Bytes manifest() const { return tyhvFileBytes(tyToPosixPath(mpManager->manifestFilePath())); }

    // The body files in the working folder, by name, and whether each holds anything.
    std::map<std::string, bool> bodyFiles() const
    {
        std::map<std::string, bool> files;
        for (const auto& entry :
             std::filesystem::directory_iterator(tyToPosixPath(mpManager->getDirectoryEndsWithBackSlash()))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Halvorn_Body_", 0) == 0)
                files[name] = entry.file_size() > 0;
        }
        return files;
    }
    // Empties every body file, so that the next dump shows which it wrote again.
    void emptyBodyFiles() const
    {
        for (const auto& [name, holds] : bodyFiles())
            std::filesystem::resize_file(tyToPosixPath(mpManager->getDirectoryEndsWithBackSlash()) + name, 0);
    }

    TyDbObjectId mPartSolid;
    TyDbObjectId mPin;
    std::vector<TyDbObjectId> mReferences;

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyHvModelSpaceBuilder mBuilder;
    TyDbViewRepModelSpaceViewMgr* mpManager = nullptr;
};

class DumpGoldenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyDbViewRepUtil::resetTempDirForTests();
        TyHvHost::start();
    }
    void TearDown() override
    {
        TyHvHost::stop();
        TyDbViewRepUtil::resetTempDirForTests();
    }

    // A working folder of the case's own inside its temporary folder.
    static TyString folder(const char16_t* name)
    {
        const TyString path = TyDbViewRepUtil::getTempDirEndsWithBackSlash() + name;
        std::filesystem::create_directories(tyToPosixPath(path));
        return path;
    }

    TyHvCaseFolder mCase;
};

TEST_F(DumpGoldenTest, AFirstDumpListsEveryOccurrenceAsAddedAndWritesEveryBody)
{
    DumpedDrawing drawing(folder(u"first"));
    ASSERT_EQ(drawing.manager()->dumpToSAB(false, {}, 0), Tyrn::eOk);
    const Bytes expected = golden(
        {
            "01000000",                                     // metric
            "02000000",                                     // two bodies
            "$G $S", kOrigin, kPartMax,                     //   the part's solid
            "$N $P", kPinMin, kPinMax,                      //   the pin, with the GUID the walk gave it
            "03000000",                                     // three occurrences
            "01000000 $R1 $S $G", kAtX10, "02000000",       //   added through the first reference
            "01000000 $R2 $S $G", kAtX20, "02000000",       //   added through the second
            "00000000 $P $N", kIdentity, "02000000",        //   the pin itself, added
        },
        drawing.names());
    const Bytes bytes = drawing.manifest();
    EXPECT_EQ(bytes, expected) << described(bytes, false);
    const GUID part = guidOf(drawing.mPartSolid);
    const std::map<std::string, bool> files{{bodyFileName(part), true}, {bodyFileName(guidOf(drawing.mPin)), true}};
    EXPECT_EQ(drawing.bodyFiles(), files);
}

TEST_F(DumpGoldenTest, EachChangeSinceTheViewsWereMadeGivesItsWholeFile)
{
    struct Change {
        const char* what;
        void (*change)(DumpedDrawing&);
        bool force;
        bool namePart;
        bool namePin;
        std::vector<std::string> expected;
        // Body files after the dump: "G" the part's first GUID, "G2" its new one, "N" the pin's,
        // each true when this dump wrote it.
        std::map<std::string, bool> files;
    };
    const auto nothing = [](DumpedDrawing&) {};
    const Change cases[] = {
        {"nothing changed: unit, no body, no occurrence",
         nothing, false, false, false,
         {"01000000", "00000000", "00000000"},
         {{"G", false}, {"N", false}}},
        {"the second reference moved by 5 along x",
         [](DumpedDrawing& d) { d.builder().move(d.mReferences[1], TyGeVector3d(5, 0, 0)); }, false, false, false,
         {"01000000", "01000000", "$G $S", kOrigin, kPartMax, "01000000", "01000000 $R2 $S $G", kAtX25, "04000000"},
         {{"G", false}, {"N", false}}},
        {"the part's solid got a new revision GUID",
         [](DumpedDrawing& d) {
             TyDbObjectPointer<TyDbObject> pSolid(d.mPartSolid, TyDb::kForWrite);
             TyDbRevisionGuidPE::cast(pSolid->queryX(TyDbRevisionGuidPE::desc()))->generateDifferent(pSolid.object());
         },
         false, false, false,
         {"01000000", "01000000", "$G2 $S", kOrigin, kPartMax, "02000000", "01000000 $R1 $S $G2", kAtX10, "04000000",
          "01000000 $R2 $S $G2", kAtX20, "04000000"},
         {{"G", false}, {"G2", true}, {"N", false}}},
        {"the part's solid erased: stored handle, one-byte null GUID, no body record",
         [](DumpedDrawing& d) {
             TyDbObjectPointer<TyDbObject> pSolid(d.mPartSolid, TyDb::kForWrite);
             pSolid->erase();
         },
         false, false, false,
         {"01000000", "00000000", "02000000", "01000000 $R1 $S 01", kAtX10, "03000000", "01000000 $R2 $S 01", kAtX20,
          "03000000"},
         {{"G", false}, {"N", false}}},
        {"forced: every occurrence unchanged, existing body files kept",
         nothing, true, false, false,
         {"01000000", "02000000", "$G $S", kOrigin, kPartMax, "$N $P", kPinMin, kPinMax, "03000000",
          "01000000 $R1 $S $G", kAtX10, "01000000", "01000000 $R2 $S $G", kAtX20, "01000000", "00000000 $P $N",
          kIdentity, "01000000"},
         {{"G", false}, {"N", false}}},
        {"the part's solid named: its occurrences unchanged, its file written again",
         nothing, false, true, false,
         {"01000000", "01000000", "$G $S", kOrigin, kPartMax, "02000000", "01000000 $R1 $S $G", kAtX10, "01000000",
          "01000000 $R2 $S $G", kAtX20, "01000000"},
         {{"G", true}, {"N", false}}},
        {"the pin named: it keeps the GUID, and so the file, the first walk gave it",
         nothing, false, false, true,
         {"01000000", "01000000", "$N $P", kPinMin, kPinMax, "01000000", "00000000 $P $N", kIdentity, "01000000"},
         {{"G", false}, {"N", true}}},
    };
    int index = 0;
    for (const Change& c : cases) {
        SCOPED_TRACE(c.what);
        DumpedDrawing drawing(folder(TyString::format(u"change%d", index++)));
        ASSERT_EQ(drawing.manager()->dumpToSAB(false, {}, 0), Tyrn::eOk);
        drawing.storeCurrentSnapshot();
        drawing.emptyBodyFiles();
        Names names = drawing.names();
        const GUID first = guidOf(drawing.mPartSolid);
        const GUID pin = guidOf(drawing.mPin);
        c.change(drawing);
        TyDbObjectIdArray named;
        if (c.namePart)
            named.append(drawing.mPartSolid);
        if (c.namePin)
            named.append(drawing.mPin);
        ASSERT_EQ(drawing.manager()->dumpToSAB(c.force, named, 0), Tyrn::eOk);

        names["G2"] = guidField(guidOf(drawing.mPartSolid));
        const Bytes bytes = drawing.manifest();
        EXPECT_EQ(bytes, golden(c.expected, names)) << described(bytes, false);
        std::map<std::string, bool> files;
        for (const auto& [which, written] : c.files) {
            const GUID guid = which == "G" ? first : which == "N" ? pin : guidOf(drawing.mPartSolid);
            files[bodyFileName(guid)] = written;
        }
        EXPECT_EQ(drawing.bodyFiles(), files);
    }
}

// A solid of an attached drawing that tracks no revisions cannot be given a GUID of its own: the
// dump gives it one and keeps it, so that a later dump names the same body file.
TEST_F(DumpGoldenTest, ABodyOfAnAttachedDrawingWithoutGuidKeepsTheOneTheDumpGaveIt)
{
    DumpedDrawing drawing(folder(u"xref"));
    TyHvModelSpaceBuilder builder(drawing.db());
    const TyHvModelSpaceBuilder::Xref xref = builder.attachXref(u"BRACKET", u"C:\\models\\bracket.dwg");
    const TyDbObjectId bracket =
        builder.addSolid(xref.pDatabase->modelSpaceId(), TyGePoint3d(0, 0, 0), TyGePoint3d(2, 2, 2), false);
    {
        TyDbObjectPointer<TyDbObject> pPart(drawing.mPartSolid, TyDb::kForWrite);
        ASSERT_EQ(pPart->erase(), Tyrn::eOk);
        TyDbObjectPointer<TyDbObject> pPin(drawing.mPin, TyDb::kForWrite);
        ASSERT_EQ(pPin->erase(), Tyrn::eOk);
    }
    const TyDbObjectId reference = builder.addReference(builder.modelSpace(), xref.blockId);
    ASSERT_EQ(drawing.manager()->dumpToSAB(false, {}, 0), Tyrn::eOk);
    EXPECT_TRUE(tydbIsNullGuid(guidOf(bracket)));
    const GUID given =
        drawing.manager()->getNullGuidBodyMgr()->getGuid(TyDbViewRepModelSpaceBodyRecord(bracket, GUID{}));
    const Names names{{"N", guidField(given)}, {"B", handleBytes(bracket)}, {"X", handleBytes(reference)}};
    const std::string kBracketMax = "0000000000000040 0000000000000040 0000000000000040";  // (2, 2, 2)
    Bytes bytes = drawing.manifest();
    EXPECT_EQ(bytes, golden({"01000000", "01000000", "$N $B", kOrigin, kBracketMax, "01000000",
                             "01000000 $X $B $N", kIdentity, "02000000"},
                            names))
        << described(bytes, false);

    drawing.storeCurrentSnapshot();
    drawing.emptyBodyFiles();
    ASSERT_EQ(drawing.manager()->dumpToSAB(false, {bracket}, 0), Tyrn::eOk);
    bytes = drawing.manifest();
    EXPECT_EQ(bytes, golden({"01000000", "01000000", "$N $B", kOrigin, kBracketMax, "01000000",
                             "01000000 $X $B $N", kIdentity, "01000000"},
                            names))
        << described(bytes, false);
    EXPECT_EQ(drawing.bodyFiles(), (std::map<std::string, bool>{{bodyFileName(given), true}}));
}

// Copying the first reference and the pin within the drawing: the stored snapshot is remapped to
// the copies and the engine is told each record before and after, both with the stored GUID; the
// second reference was not copied and is not listed.
TEST_F(DumpGoldenTest, ACopyOfAReferenceAndABodyGivesTheirPairsInTheFixupFile)
{
    DumpedDrawing drawing(folder(u"copy"));
    drawing.storeCurrentSnapshot();
    const TyString fixupPath = TyDbViewRepUtil::getTempDirEndsWithBackSlash() + u"Halvorn_OccInfo_Fixup.hvi";
    TyHvRecordingEventReactor events;
    events.answers.dezirOzoActive = true;
    TyHalvornEventReactorMgr::setHalvornEventReactor(&events);
    TyDbIdMapping mapping;
    ASSERT_EQ(drawing.db()->deepCloneObjects({drawing.mReferences[0], drawing.mPin}, drawing.db()->modelSpaceId(),
                                             mapping),
              Tyrn::eOk);
    TyDbIdPair reference(drawing.mReferences[0], TyDbObjectId(), false);
    TyDbIdPair pin(drawing.mPin, TyDbObjectId(), false);
    ASSERT_TRUE(mapping.compute(reference) && mapping.compute(pin));
    const Tyrn::ErrorStatus fixed = TyDbViewRepSourceMgrUtil::fixupModelSpaceViewSnapshot(drawing.db(), mapping);
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    ASSERT_EQ(fixed, Tyrn::eOk);

    Names names = drawing.names();
    names["R1c"] = handleBytes(reference.value());
    names["Pc"] = handleBytes(pin.value());
    const Bytes expected = golden(
        {
            "01000000",                                       // one body pair
            "$N $P", kPinMin, kPinMax,                        //   the pin before
            "$N $Pc", kPinMin, kPinMax,                       //   and its copy
            "02000000",                                       // two occurrence pairs
            "01000000 $R1 $S $G", kAtX10, "01000000",         //   through the first reference
            "01000000 $R1c $S $G", kAtX10, "01000000",        //   through its copy
            "00000000 $P $N", kIdentity, "01000000",          //   the pin
            "00000000 $Pc $N", kIdentity, "01000000",         //   its copy
        },
        names);
    const Bytes bytes = tyhvFileBytes(tyToPosixPath(fixupPath));
    EXPECT_EQ(bytes, expected) << described(bytes, true);
}

}
