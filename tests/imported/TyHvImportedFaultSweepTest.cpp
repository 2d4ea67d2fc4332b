// Packing and unpacking a small stored document, and opening a small drawing with mappings in
// both forms, with each allocation made to fail in turn, of the platform heap and of operator
// new: every run answers a failure status or lets the allocation's exception out, the drawing is
// as it was (empty after an open), the file on disk is the old one or the whole new one, and
// nothing leaks (the sanitizer's leak check).
#include "TyHvAllocationSweep.h"
#include "TyHvBrqTestSupport.h"
#include "TyHvMappingsTestSupport.h"

#include "db/TyDbObjectPointer.h"
#include "imported/TyDbBrqSheetMapping.h"
#include "imported/TyDbBrqStorage.h"
#include "imported/TyDbBrqVersion.h"
#include "imported/TyDbHalvornMappings.h"
#include "imported/TyHvBrqStorageUtil.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyHalvornObjEnums.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace Sweep = TyHvAllocationSweep;

namespace {

std::vector<uint8_t> bytesAt(const std::string& posixPath)
{
    std::ifstream in(posixPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> savedBytes(TyDbDatabase* pDatabase, bool asText, const TyString& path)
{
    EXPECT_EQ(asText ? pDatabase->dxfOut(path) : pDatabase->saveAs(path), Tyrn::eOk);
    return bytesAt(tyToPosixPath(path));
}

// Small documents: a class, two streams and a storage with a stream; the second differs in every
// part, so that a sweep can tell the two apart.
TreeNode smallDocument(uint8_t seed)
{
    return storageNode(u"Root Entry", testClsid(seed),
                       {streamNode(u"Contents", patternBytes(40, seed)), streamNode(u"Empty", {}),
                        storageNode(u"Sheets", testClsid(uint8_t(seed + 1)),
                                    {streamNode(u"Sheet1", patternBytes(600, uint32_t(seed) + 7))})});
}

class BrqFaultSweep : public BrqDrawingTest {
protected:
    // A new drawing holding the first document, its version object made.
    void freshDrawingWithDocument()
    {
        mpDb = std::make_unique<TyDbDatabase>();
        ASSERT_EQ(TyHvBrqStorageUtil::pack(db(), mOldDocument), Tyrn::eOk);
    }

    // The stored document as the compound-file reader sees it once unpacked.
    std::vector<std::string> storedDocument()
    {
        const TyString path = mFolder.windowsPath("check.brq");
        EXPECT_EQ(TyHvBrqStorageUtil::unpack(db(), path), Tyrn::eOk);
        TreeNode tree;
        EXPECT_EQ(readFile(path, tree), S_OK);
        return describe(tree);
    }

    void sweepPack(std::initializer_list<Sweep::Source> sources);
    void sweepUnpack(std::initializer_list<Sweep::Source> sources);

    TyString mOldDocument;
    TyString mNewDocument;
};

}

// A pack that fails leaves the drawing as it was: saved in either form it is byte for byte the
// drawing saved before (no erased remains of the partial copy, no entry of it in the
// named-objects dictionary, the handle seed where it was), and it holds the document stored
// before, or none and no version object. One that answers success stored the whole new document.
void BrqFaultSweep::sweepPack(std::initializer_list<Sweep::Source> sources)
{
    mOldDocument = writtenFile("old.brq", smallDocument(1));
    mNewDocument = writtenFile("new.brq", smallDocument(5));
    const std::vector<std::string> oldTree = describe(inCompoundFileOrder(smallDocument(1)));
    const std::vector<std::string> newTree = describe(inCompoundFileOrder(smallDocument(5)));
    const TyString binaryPath = mFolder.windowsPath("saved.dwg");
    const TyString textPath = mFolder.windowsPath("saved.dxf");
    struct Start {
        const char* what;
        bool withDocument;
    };
    const Start starts[] = {{"a drawing holding a document", true}, {"a new drawing", false}};
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        for (Sweep::Source source : sources) {
            SCOPED_TRACE(Sweep::nameOf(source));
            std::vector<uint8_t> binaryBefore;
            std::vector<uint8_t> textBefore;
            const auto prepare = [&] {
                if (start.withDocument)
                    freshDrawingWithDocument();
                else
                    mpDb = std::make_unique<TyDbDatabase>();
                binaryBefore = savedBytes(db(), false, binaryPath);
                textBefore = savedBytes(db(), true, textPath);
            };
            const auto pack = [&] { return TyHvBrqStorageUtil::pack(db(), mNewDocument); };
            const auto started = std::chrono::steady_clock::now();
            const uint64_t runs = Sweep::sweep(source, prepare, pack, [&](uint64_t n, const Sweep::Outcome& outcome) {
                SCOPED_TRACE(n);
                if (!outcome.failed()) {
                    EXPECT_EQ(storedDocument(), newTree);
                    return;
                }
                EXPECT_EQ(savedBytes(db(), false, binaryPath), binaryBefore);
                EXPECT_EQ(savedBytes(db(), true, textPath), textBefore);
                if (start.withDocument) {
                    EXPECT_EQ(storedDocument(), oldTree);
                    return;
                }
                EXPECT_FALSE(TyDbBrqStorage::hasBrqStorage(db()));
                EXPECT_TRUE(TyDbBrqVersion::getVersionObj(db(), false).isNull());
            });
            Sweep::report("pack", source, runs, started);
        }
    }
}

TEST_F(BrqFaultSweep, APackWhoseHeapAllocationFailsLeavesTheDrawingAsItWas)
{
    sweepPack({Sweep::Source::Heap, Sweep::Source::HeapWithHandler});
}

TEST_F(BrqFaultSweep, APackWhoseOperatorNewFailsLeavesTheDrawingAsItWas)
{
    sweepPack({Sweep::Source::OperatorNew});
}

// An unpack that fails leaves a file of the target's name as it was and no part file; one that
// answers success wrote the whole document. The drawing stays as it was in every run.
void BrqFaultSweep::sweepUnpack(std::initializer_list<Sweep::Source> sources)
{
    mOldDocument = writtenFile("old.brq", smallDocument(1));
    const TyString target = writtenFile("target.brq", smallDocument(9));
    const std::string targetPath = tyToPosixPath(target);
    const std::vector<uint8_t> oldFile = bytesAt(targetPath);
    const TyString savedPath = mFolder.windowsPath("saved.dwg");
    freshDrawingWithDocument();
    ASSERT_EQ(TyHvBrqStorageUtil::unpack(db(), mFolder.windowsPath("clean.brq")), Tyrn::eOk);
    const std::vector<uint8_t> newFile = bytesAt(tyToPosixPath(mFolder.windowsPath("clean.brq")));
    ASSERT_NE(newFile, oldFile);
    for (Sweep::Source source : sources) {
        SCOPED_TRACE(Sweep::nameOf(source));
        std::vector<uint8_t> before;
        const auto prepare = [&] {
            freshDrawingWithDocument();
            before = savedBytes(db(), false, savedPath);
            std::ofstream(targetPath, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(oldFile.data()), std::streamsize(oldFile.size()));
        };
        const auto unpack = [&] { return TyHvBrqStorageUtil::unpack(db(), target); };
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = Sweep::sweep(source, prepare, unpack, [&](uint64_t n, const Sweep::Outcome& outcome) {
            SCOPED_TRACE(n);
            const std::vector<uint8_t> onDisk = bytesAt(targetPath);
            if (outcome.failed())
                EXPECT_TRUE(onDisk == oldFile || onDisk == newFile);
            else
                EXPECT_EQ(onDisk, newFile);
            EXPECT_FALSE(std::filesystem::exists(targetPath + ".~part"));
            EXPECT_EQ(savedBytes(db(), false, savedPath), before);
        });
        Sweep::report("unpack", source, runs, started);
    }
}

TEST_F(BrqFaultSweep, AnUnpackThatFailsPartWayKeepsTheOldFileAndTheDrawing)
{
    sweepUnpack({Sweep::Source::Heap, Sweep::Source::HeapWithHandler, Sweep::Source::OperatorNew});
}

namespace {

using namespace TyHalvornObj;

class MappingsOpenSweep : public MappingsTest {
protected:
    // Two sheets, the second with two views, and layers of two kinds.
    void fill()
    {
        const TyDbObjectId layout5 = addPlaceholder();
        const TyDbObjectId layout7 = addPlaceholder();
        const TyDbObjectId viewport = addPlaceholder();
        const TyDbObjectId view = addView((uint64_t(7) << 32) | 1, TyDbViewRep::kBrontuleSource);
        const TyDbObjectId layer = addPlaceholder();
        TyDbObjectPointer<TyDbHalvornMappings> pMappings(mappingsId(), TyDb::kForWrite);
        pMappings->addBrqSheetMapping(5, layout5);
        TyDbBrqSheetMapping* pSheet = pMappings->addBrqSheetMapping(7, layout7);
        pSheet->addBrqViewMapping((uint64_t(7) << 32) | 1, viewport, view);
        pSheet->addBrqViewMapping((uint64_t(7) << 32) | 2, TyDbObjectId(), view);
        pMappings->layerMapping().addLayerId(kHiddenLayer, layer);
        pMappings->layerMapping().addLayerId(kCenterLineLayer, layout5);
    }

    void sweepOpen(bool asText);
};

// An open that fails leaves the database empty; one that answers success read the whole drawing.
void MappingsOpenSweep::sweepOpen(bool asText)
{
    fill();
    // A name of this process's own, so that sweeps run side by side never share the file.
    const std::string name = "tyhv-mappings-sweep-" + std::to_string(::getpid()) + (asText ? ".dxf" : ".dwg");
    const TyString path = tyFromPosixPath((std::filesystem::temp_directory_path() / name).string());
    const TyString againPath = tyFromPosixPath(tyToPosixPath(path) + ".again");
    const std::vector<uint8_t> reference = savedBytes(db(), asText, path);
    for (Sweep::Source source : Sweep::kSources) {
        SCOPED_TRACE(Sweep::nameOf(source));
        std::unique_ptr<TyDbDatabase> pTarget;
        const auto prepare = [&] { pTarget = std::make_unique<TyDbDatabase>(false); };
        const auto open = [&] { return asText ? pTarget->dxfIn(path) : pTarget->readDwgFile(path); };
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = Sweep::sweep(source, prepare, open, [&](uint64_t n, const Sweep::Outcome& outcome) {
            SCOPED_TRACE(n);
            if (!outcome.failed()) {
                EXPECT_EQ(savedBytes(pTarget.get(), asText, againPath), reference);
                return;
            }
            EXPECT_EQ(pTarget->handseed(), TyDbHandle(1));
            EXPECT_TRUE(pTarget->blockTableId().isNull());
            EXPECT_TRUE(pTarget->namedObjectsDictionaryId().isNull());
        });
        pTarget.reset();
        Sweep::report(asText ? "open text" : "open binary", source, runs, started);
    }
    std::filesystem::remove(tyToPosixPath(path));
    std::filesystem::remove(tyToPosixPath(againPath));
}

}

TEST_F(MappingsOpenSweep, ABinaryOpenThatFailsPartWayLeavesTheDatabaseEmptyAndLeaksNothing)
{
    sweepOpen(false);
}

TEST_F(MappingsOpenSweep, ATextOpenThatFailsPartWayLeavesTheDatabaseEmptyAndLeaksNothing)
{
    sweepOpen(true);
}
