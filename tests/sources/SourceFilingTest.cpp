// The mechanical-design and cloud-design sources: their data, their filing in both forms and at
// every drawing version, the round-trip section the composition reactor writes before a save,
// the key conversion of older drawings, and undo of a snapshot.
#include "ModelSpaceTestSupport.h"
#include "TyHvRecordingLumbraServiceHost.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "db/TyXrecRoundTrip.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepSource.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHost.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHostForTests.h"

#include <filesystem>
#include <stdlib.h>

namespace {

using Snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot;

// The reading side takes this section out, and the saving test looks for it by this name to prove
// that nothing was left behind.
constexpr const char16_t* kLumbraSection = u"TYRN_ROUNDTRIP_2014_VIEWREP_LUMBRASRC";

// Builds the same content on each call, so tests may compare a result with a second call. The
// context id 0x100000009 needs more than 32 bits: cut to 32 it would come back as 9. The path
// segment has a handle but no object id.
Snapshot cloudSnapshot()
{
    Snapshot snapshot;
    TyDbViewRepModelSpaceBodyRecord record;
    record.setBodyHandle(TyDbHandle(0x51));
    record.setBodyVerGuid(GUID{7, 8, 9, {1, 2, 3, 4, 5, 6, 7, 8}});
    record.setVisualMaterialID(u"Brass");
    snapshot.getBodyRecords().push_back(record);
    TyDbViewRepModelSpaceBodyPath path{TyDbViewRepModelSpaceBodyPathSegment{TyDbObjectId(), TyDbHandle(3), 0x100000009ULL}};
    snapshot.getOccurrences().push_back(TyDbViewRepModelSpaceOccurrence(path, 0, TyGeMatrix3d()));
    return snapshot;
}

// Saves drawings into a temporary folder of their own and reads them back. The service host is
// state shared by the whole process, so it is reset both before and after a test.
class SourceFiling : public ModelSpaceTest {
protected:
    void SetUp() override
    {
        ModelSpaceTest::SetUp();
        // mkdtemp() writes the final name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char folder[] = "/tmp/tysourcefiling.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        mFolder = folder;
        TyDbViewRepUtil::resetTyLumbraServiceHostForTests();
    }

    void TearDown() override
    {
        // A test's host is a local object that is gone by now. Clearing the pointer here also
        // covers a test that left early through a failed assertion.
        TyDbViewRepUtil::setTyLumbraServiceHost(nullptr);
        TyDbViewRepUtil::resetTyLumbraServiceHostForTests();
        ModelSpaceTest::TearDown();
        std::filesystem::remove_all(mFolder);
    }

    // A null snapshot leaves the source without one, which is not the same as giving it an empty
    // one.
    TyDbObjectId addLumbraSource(const TyString& key, const Snapshot* pSnapshot)
    {
        auto* pSource = new TyDbViewRepLumbraSource;
        pSource->setPath(key);
        if (pSnapshot)
            pSource->setBodyOccSnapshot(*pSnapshot);
        return addObject(pSource);
    }

    // The drawing saved at `version` in one form and opened again.
    std::unique_ptr<TyDbDatabase> reopen(bool asText, int version)
    {
        const TyString path = tyFromPosixPath(mFolder + (asText ? "/drawing.tdx" : "/drawing.tyd"));
        // Constructed with false to get an empty database, since its contents are about to come
        // from the file.
        auto pReopened = std::make_unique<TyDbDatabase>(false);
        if (asText) {
            EXPECT_EQ(db()->dxfOut(path.kwszPtr(), version), Tyrn::eOk);
            EXPECT_EQ(pReopened->dxfIn(path.kwszPtr()), Tyrn::eOk);
        } else {
            EXPECT_EQ(db()->saveAs(path.kwszPtr(), version), Tyrn::eOk);
            EXPECT_EQ(pReopened->readDwgFile(path.kwszPtr()), Tyrn::eOk);
        }
        return pReopened;
    }

    // Object ids belong to one open database, but handles are saved with the drawing, so the
    // handle is what leads to the same object in the reopened one.
    static TyDbObjectId sameObjectIn(TyDbDatabase& database, const TyDbObjectId& id)
    {
        TyDbObjectId found;
        EXPECT_EQ(database.getTyDbObjectId(found, false, id.handle()), Tyrn::eOk);
        return found;
    }

    std::string mFolder;
};

TEST_F(SourceFiling, AMechanicalDesignSourceKeepsItsTextsAndFlagsThroughEveryFiling)
{
    auto* pSource = new TyDbViewRepBrontuleSource(u"C:\\models\\arm.asm");
    pSource->setPresentationView(u"Exploded");
    pSource->setLOD(u"Simple");
    pSource->setMemberName(u"Member 2");
    // 0x24 is 0x20 plus 0x4, the flat-pattern and assembly bits. The part bit, 0x2, stays clear,
    // which the flag checks below rely on.
    pSource->setBrontuleSourceFlags(0x24);
    const TyDbObjectId id = addObject(pSource);
    TyDbObjectPointer<TyDbViewRepBrontuleSource> pOriginal(id, TyDb::kForRead);
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        // Reads into a new, empty source, so every value checked below must have come from the
        // record.
        TyDbObjectPointer<TyDbViewRepBrontuleSource> pRead(addObject(new TyDbViewRepBrontuleSource), TyDb::kForWrite);
        if (binary) {
            const std::vector<uint8_t> record = TyHvWholeRecord::binaryRecordOf(pOriginal.object());
            TyDbMemoryDwgFiler filer(db());
            filer.setData(record.data(), record.size());
            ASSERT_EQ(pRead->dwgInFields(&filer), Tyrn::eOk);
        } else {
            TyDbMemoryDxfFiler filer(db());
            ASSERT_EQ(filer.fromText(TyHvWholeRecord::textRecordOf(pOriginal.object())), Tyrn::eOk);
            ASSERT_EQ(pRead->dxfInFields(&filer), Tyrn::eOk);
        }
        EXPECT_EQ(pRead->path(), TyString(u"C:\\models\\arm.asm"));
        EXPECT_EQ(pRead->presentationView(), TyString(u"Exploded"));
        // This text and the weld instance were not set. They must come back empty, which also
        // shows that the neighbouring texts did not slip into the wrong place.
        EXPECT_EQ(pRead->positionalName(), TyString());
        EXPECT_EQ(pRead->LOD(), TyString(u"Simple"));
        EXPECT_EQ(pRead->weldInstance(), TyString());
        EXPECT_EQ(pRead->memberName(), TyString(u"Member 2"));
        EXPECT_EQ(pRead->brontuleSourceFlags(), 0x24u);
        EXPECT_TRUE(pRead->isAssembly());
        EXPECT_TRUE(pRead->hasFlatPattern());
        EXPECT_FALSE(pRead->isPart());
    }
    TyDbObjectPointer<TyDbViewRepBrontuleSource> pTarget(addObject(new TyDbViewRepBrontuleSource), TyDb::kForWrite);
    // Beyond the good record, binary records cut short must be refused, and text reads that fail
    // part way must be answered with an error.
    TyHvWholeRecord::expectEveryCutRefused(pTarget.object(), TyHvWholeRecord::binaryRecordOf(pOriginal.object()));
    TyDbObjectPointer<TyDbViewRepBrontuleSource> pTextTarget(addObject(new TyDbViewRepBrontuleSource), TyDb::kForWrite);
    TyHvWholeRecord::expectEveryFailingReadAnswered(pTextTarget.object(),
                                                    TyHvWholeRecord::textRecordOf(pOriginal.object()));
}

TEST_F(SourceFiling, EachFlagQueryLooksAtItsOwnBitOnly)
{
    using Query = bool (TyDbViewRepBrontuleSource::*)() const;
    const std::pair<uint32_t, Query> queries[] = {
        {0x2, &TyDbViewRepBrontuleSource::isPart},           {0x4, &TyDbViewRepBrontuleSource::isAssembly},
        {0x8, &TyDbViewRepBrontuleSource::isPresentation},   {0x10, &TyDbViewRepBrontuleSource::isSheetMetal},
        {0x20, &TyDbViewRepBrontuleSource::hasFlatPattern},  {0x40, &TyDbViewRepBrontuleSource::isWeldment},
        {0x80, &TyDbViewRepBrontuleSource::isOstrel},        {0x100, &TyDbViewRepBrontuleSource::isVannick},
        {0x200, &TyDbViewRepBrontuleSource::isMultiBody},
    };
    TyDbViewRepBrontuleSource source;
    // 0x1 belongs to none of the queries, 0x2 and 0x200 are the lowest and highest bits asked for,
    // and 0x3FE without 0x40 is 0x3BE, where only the weldment query may say no.
    for (const uint32_t flags : {0x1u, 0x2u, 0x3FEu & ~0x40u, 0x200u}) {
        source.setBrontuleSourceFlags(flags);
        for (const auto& [bit, query] : queries) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << " bit " << bit);
            EXPECT_EQ((source.*query)(), (flags & bit) != 0);
        }
    }
}

// The record is well formed but stops after the fields of the base class, so the refusal can only
// be about what the source itself expects.
TEST_F(SourceFiling, ATextRecordWithoutTheSourceMarkerIsRefused)
{
    TyDbMemoryDxfFiler writing(db());
    TyDbObjectPointer<TyDbObject> pPlain(addObject(new TyDbDictionary), TyDb::kForRead);
    // The qualified call skips the dictionary's own override and writes just the TyDbObject part.
    ASSERT_EQ(pPlain->TyDbObject::dxfOutFields(&writing), Tyrn::eOk);
    TyDbMemoryDxfFiler reading(db());
    ASSERT_EQ(reading.fromText(writing.toText()), Tyrn::eOk);
    TyDbObjectPointer<TyDbViewRepBrontuleSource> pTarget(addObject(new TyDbViewRepBrontuleSource(u"kept")), TyDb::kForWrite);
    EXPECT_EQ(pTarget->dxfInFields(&reading), Tyrn::eMissingDxfField);
    // The refused read must not have touched the path.
    EXPECT_EQ(pTarget->path(), TyString(u"kept"));
}

// Key and snapshot travel in the section the reactor writes before the save; reading takes it out.
TEST_F(SourceFiling, ACloudDesignSourceKeepsKeyAndSnapshotThroughEverySavedDrawing)
{
    const Snapshot snapshot = cloudSnapshot();
    const TyDbObjectId withSnapshot = addLumbraSource(u"design-1", &snapshot);
    const TyDbObjectId withoutSnapshot = addLumbraSource(u"design-2", nullptr);
    for (const bool asText : {false, true})
        for (int version = 29; version <= 32; ++version) {
            SCOPED_TRACE(testing::Message() << (asText ? "text" : "binary") << " version " << version);
            const std::unique_ptr<TyDbDatabase> pReopened = reopen(asText, version);
            {
                // Opened for writing because takeRoundTrip() removes a section from the object it
                // is given.
                TyDbObjectPointer<TyDbViewRepLumbraSource> pRead(sameObjectIn(*pReopened, withSnapshot), TyDb::kForWrite);
                ASSERT_EQ(pRead.openStatus(), Tyrn::eOk);
                EXPECT_EQ(pRead->path(), TyString(u"design-1"));
                ASSERT_NE(pRead->bodyOccSnapshot(), nullptr);
                EXPECT_TRUE(pRead->bodyOccSnapshot()->isLumbraEqualTo(snapshot));
                // Checked separately so that losing the upper half of the 64-bit context id is
                // reported plainly.
                EXPECT_EQ(pRead->bodyOccSnapshot()->getOccurrences()[0].bodyPath()[0].contextId, 0x100000009ULL);
                resbuf* pSection = nullptr;
                // Reading has already consumed the section. Had it stayed, the drawing would carry
                // the same data twice.
                EXPECT_EQ(TyXrecRoundTrip::takeRoundTrip(pRead.object(), kLumbraSection, pSection), Tyrn::eKeyNotFound);
            }
            TyDbObjectPointer<TyDbViewRepLumbraSource> pRead(sameObjectIn(*pReopened, withoutSnapshot), TyDb::kForRead);
            ASSERT_EQ(pRead.openStatus(), Tyrn::eOk);
            EXPECT_EQ(pRead->path(), TyString(u"design-2"));
            // Saving does not preserve the absence of a snapshot: the source comes back with an
            // empty one of version 0. Callers cannot use a null check to tell whether a reopened
            // source ever had one.
            ASSERT_NE(pRead->bodyOccSnapshot(), nullptr);
            EXPECT_EQ(pRead->bodyOccSnapshot()->getVersionNum(), 0);
            EXPECT_TRUE(pRead->bodyOccSnapshot()->getOccurrences().empty());
        }
}

TEST_F(SourceFiling, OlderDrawingsHoldingAFilePathGetTheKeyTheServiceHostNames)
{
    struct Case {
        const char* name;
        const char16_t* stored;
        int version;
        bool host;
        const char16_t* expected;
    };
    // The key is replaced only when three things hold: the version is 31 or lower, the stored text
    // contains a slash or backslash, and a service host is set. The last three cases each break
    // one of them.
    const Case cases[] = {
        {"backslash path, version 31", u"C:\\designs\\arm.lum", 31, true, u"cloud-key"},
        {"slash path, version 29", u"designs/arm.lum", 29, true, u"cloud-key"},
        {"no separator", u"arm", 31, true, u"arm"},
        {"version 32 keeps a path", u"C:\\designs\\arm.lum", 32, true, u"C:\\designs\\arm.lum"},
        {"without a service host", u"C:\\designs\\arm.lum", 31, false, u"C:\\designs\\arm.lum"},
    };
    TyHvRecordingLumbraServiceHost host;
    host.answers.sourceKey = "cloud-key";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TyDbObjectId id = addLumbraSource(c.stored, nullptr);
        // Set before the drawing is saved and read, since the conversion asks whichever host is
        // current at that moment.
        TyDbViewRepUtil::setTyLumbraServiceHost(c.host ? &host : nullptr);
        for (const bool asText : {false, true}) {
            const std::unique_ptr<TyDbDatabase> pReopened = reopen(asText, c.version);
            TyDbObjectPointer<TyDbViewRepLumbraSource> pRead(sameObjectIn(*pReopened, id), TyDb::kForRead);
            ASSERT_EQ(pRead.openStatus(), Tyrn::eOk);
            EXPECT_EQ(pRead->path(), TyString(c.expected));
        }
        TyDbViewRepUtil::setTyLumbraServiceHost(nullptr);
        TyDbObjectPointer<TyDbObject> pSource(id, TyDb::kForWrite);
        // Erased so that the drawings saved for later cases do not carry this source and have it
        // converted again.
        pSource->erase();
    }
}

TEST_F(SourceFiling, TheKindOfCloudDesignIsExtendedDataAndZeroWithoutIt)
{
    TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(addLumbraSource(u"k", nullptr), TyDb::kForWrite);
    // A new source has no extended data, and that must read as "not defined" and not as an error.
    EXPECT_EQ(pSource->getLumbraSourceType(), TyDbViewRepLumbraSource::kLumbraSourceNotDefined);
    ASSERT_EQ(pSource->setLumbraSourceType(TyDbViewRepLumbraSource::kLumbraFlatPattern), Tyrn::eOk);
    EXPECT_EQ(pSource->getLumbraSourceType(), TyDbViewRepLumbraSource::kLumbraFlatPattern);
}

TEST_F(SourceFiling, UndoingTheFirstSnapshotLeavesNoneAndRedoBringsItBack)
{
    // Added before the undo group starts, so that undoing takes back the snapshot and leaves the
    // source itself in place.
    const TyDbObjectId id = addLumbraSource(u"k", nullptr);
    TyDbUndoController* pUndo = db()->undoController();
    pUndo->startUndoGroup();
    {
        // The write is finished and the source closed inside this scope, before the group ends.
        TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(id, TyDb::kForWrite);
        pSource->setBodyOccSnapshot(cloudSnapshot());
    }
    ASSERT_EQ(pUndo->endUndoGroup(), Tyrn::eOk);
    ASSERT_EQ(pUndo->undo(), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(id, TyDb::kForRead);
        // Undo has to restore the null state; an empty snapshot in its place would be a different
        // state.
        EXPECT_EQ(pSource->bodyOccSnapshot(), nullptr);
    }
    ASSERT_EQ(pUndo->redo(), Tyrn::eOk);
    TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(id, TyDb::kForRead);
    ASSERT_NE(pSource->bodyOccSnapshot(), nullptr);
    EXPECT_TRUE(pSource->bodyOccSnapshot()->isLumbraEqualTo(cloudSnapshot()));
}

// In an undo record the snapshot is part of the record itself, so a record that ends early could
// leave half a snapshot behind. Every shorter length is tried to show that it does not.
TEST_F(SourceFiling, AnUndoRecordCutShortLeavesTheSourceAndItsSnapshotAsTheyWere)
{
    const Snapshot snapshot = cloudSnapshot();
    TyDbObjectPointer<TyDbViewRepLumbraSource> pOriginal(addLumbraSource(u"k", &snapshot), TyDb::kForRead);
    TyDbMemoryDwgFiler writing(db(), TyDb::kUndoFiler);
    ASSERT_EQ(pOriginal->dwgOutFields(&writing), Tyrn::eOk);
    const std::vector<uint8_t> record(writing.data(), writing.data() + writing.size());
    // Has the same key as the original but no snapshot, so a snapshot appearing on it can come
    // only from the record.
    TyDbObjectPointer<TyDbViewRepLumbraSource> pTarget(addLumbraSource(u"k", nullptr), TyDb::kForWrite);
    // Runs from no bytes at all up to one byte less than the full record.
    for (size_t cut = 0; cut < record.size(); ++cut) {
        SCOPED_TRACE(cut);
        TyDbMemoryDwgFiler reading(db(), TyDb::kUndoFiler);
        reading.setData(record.data(), cut);
        EXPECT_NE(pTarget->dwgInFields(&reading), Tyrn::eOk);
        // Stops at the first failure, because a snapshot left by one cut would spoil the checks
        // for those that follow.
        ASSERT_EQ(pTarget->bodyOccSnapshot(), nullptr);
    }
    // The complete record is read into the same object, which proves that the record is good and
    // that the refused reads left the target usable.
    TyDbMemoryDwgFiler reading(db(), TyDb::kUndoFiler);
    reading.setData(record.data(), record.size());
    ASSERT_EQ(pTarget->dwgInFields(&reading), Tyrn::eOk);
    ASSERT_NE(pTarget->bodyOccSnapshot(), nullptr);
    EXPECT_TRUE(pTarget->bodyOccSnapshot()->isLumbraEqualTo(snapshot));
}

}
