// Opening and saving a small drawing of host objects with each allocation made to fail in turn,
// of the platform heap and of operator new: every run answers a failure status or lets the
// allocation's exception out, the database is as it was (empty after an open), the file on disk
// is the old one or the whole new one, and nothing leaks (the sanitizer's leak check).
#include "TyDbTestFixture.h"
#include "TyHvAllocationSweep.h"
#include "TyHvFailingAllocation.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"
#include "pal/TyHeap.h"
#include "pal/TyPal.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>

namespace {

struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

using TyHvAllocationSweep::kSources;
using TyHvAllocationSweep::nameOf;
using TyHvAllocationSweep::Outcome;
using TyHvAllocationSweep::Source;

// How many injected runs a sweep made and how long it took, for the test log.
void report(const char* operation, bool asText, Source source, uint64_t runs,
            std::chrono::steady_clock::time_point started)
{
    const std::string what = std::string(operation) + (asText ? " text" : " binary");
    TyHvAllocationSweep::report(what.c_str(), source, runs, started);
}

class FaultInjectionTest : public DbTest {
protected:
    // Three entities of model space (a line with an extension dictionary that holds an
    // xrecord, a point with extended data), a block with a line and a reference to it, an
    // xrecord in the named-objects dictionary; the default layouts.
    void fill(TyDbDatabase* pDatabase)
    {
        TyDbLine* pLine = new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(3, 4, 0));
        const TyDbObjectId line = addToModelSpace(pDatabase, pLine);
        {
            TyDbObjectPointer<TyDbLine> pOpen(line, TyDb::kForWrite);
            ASSERT_EQ(pOpen->createExtensionDictionary(), Tyrn::eOk);
            TyDbObjectPointer<TyDbDictionary> pExtension(pOpen->extensionDictionary(), TyDb::kForWrite);
            TyDbXrecord* pRecord = new TyDbXrecord;
            Chain pChain(tyutBuildList(1, u"kept", 90, 12, 0));
            ASSERT_EQ(pRecord->setFromRbChain(*pChain), Tyrn::eOk);
            TyDbObjectId recordId;
            ASSERT_EQ(pExtension->setAt(u"Note", pRecord, recordId), Tyrn::eOk);
            pRecord->close();
        }
        TyDbPoint* pPoint = new TyDbPoint;
        pPoint->setPosition(TyGePoint3d(1, 2, 3));
        const TyDbObjectId point = addToModelSpace(pDatabase, pPoint);
        registerApp(pDatabase, u"TY_SWEEP");
        {
            TyDbObjectPointer<TyDbPoint> pOpen(point, TyDb::kForWrite);
            Chain pXData(tyutBuildList(1001, u"TY_SWEEP", 1000, u"tagged", 1071, 7, 1040, 0.5, 0));
            ASSERT_EQ(pOpen->setXData(pXData.get()), Tyrn::eOk);
        }

        TyDbObjectId blockId;
        {
            TyDbObjectPointer<TyDbBlockTable> pBlocks(pDatabase->blockTableId(), TyDb::kForWrite);
            TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
            pBlock->setName(u"Bolt");
            ASSERT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
            TyDbLine* pInside = new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(0, 1, 0));
            TyDbObjectId insideId;
            ASSERT_EQ(pBlock->appendTyDbEntity(insideId, pInside), Tyrn::eOk);
            pInside->close();
            pBlock->close();
        }
        addToModelSpace(pDatabase, new TyDbBlockReference(TyGePoint3d(5, 5, 0), blockId));

        TyDbXrecord* pData = new TyDbXrecord;
        Chain pChain(tyutBuildList(1, u"data", 40, 2.5, 0));
        ASSERT_EQ(pData->setFromRbChain(*pChain), Tyrn::eOk);
        addToDictionary(pDatabase, u"TY_SWEEP", pData);
    }

    // The drawing saved in the form asked for, as bytes.
    std::vector<uint8_t> savedBytes(TyDbDatabase* pDatabase, bool asText, const char* fileName)
    {
        const TyString path = pathOf(fileName);
        EXPECT_EQ(asText ? pDatabase->dxfOut(path) : pDatabase->saveAs(path), Tyrn::eOk);
        return bytesOf(fileName);
    }

    void sweepOpen(bool asText);
    void sweepSave(bool asText);

    // Runs `operation` once cleanly to count its allocations from the source, then once for
    // each N with the N-th of them failing; `check` sees every injected run. Answers the
    // number of injected runs.
    uint64_t sweep(Source source, const std::function<Tyrn::ErrorStatus()>& operation,
                   const std::function<void(uint64_t, const Outcome&)>& check)
    {
        return TyHvAllocationSweep::sweep(source, [] {}, operation, check);
    }
};

// An open that fails leaves the database empty, so that opening again into it works; one that
// answers success read the whole drawing.
void FaultInjectionTest::sweepOpen(bool asText)
{
    fill(db());
    const std::vector<uint8_t> reference = savedBytes(db(), asText, "reference");
    const TyString path = pathOf("reference");
    for (Source source : kSources) {
        SCOPED_TRACE(nameOf(source));
        std::unique_ptr<TyDbDatabase> pTarget;
        const auto open = [&] {
            pTarget.reset();
            pTarget = std::make_unique<TyDbDatabase>(false);
            return asText ? pTarget->dxfIn(path) : pTarget->readDwgFile(path);
        };
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = sweep(source, open, [&](uint64_t n, const Outcome& outcome) {
            SCOPED_TRACE(n);
            if (!pTarget) {
                EXPECT_TRUE(outcome.threw);
                return;
            }
            if (outcome.status == Tyrn::eOk) {
                EXPECT_EQ(savedBytes(pTarget.get(), asText, "again"), reference);
                return;
            }
            // Empty: no object, no handle given, no fixed object; the next open reads into it
            // as into a new database (one run in a hundred checks it whole).
            EXPECT_EQ(pTarget->handseed(), TyDbHandle(1));
            EXPECT_TRUE(pTarget->blockTableId().isNull());
            EXPECT_TRUE(pTarget->namedObjectsDictionaryId().isNull());
            if (n % 100 != 1)
                return;
            ASSERT_EQ(asText ? pTarget->dxfIn(path) : pTarget->readDwgFile(path), Tyrn::eOk);
            EXPECT_EQ(savedBytes(pTarget.get(), asText, "again"), reference);
        });
        pTarget.reset();
        report("open", asText, source, runs, started);
    }
}

// A save that fails leaves the file it was to replace whole (the old one, or the new one when
// only a step after the replacement failed) and the database as it was; one that answers
// success wrote the whole drawing.
void FaultInjectionTest::sweepSave(bool asText)
{
    fill(db());
    const std::vector<uint8_t> reference = savedBytes(db(), asText, "reference");
    // The old file on disk is another drawing, so that the sweep can tell the two apart.
    TyDbDatabase older;
    const std::vector<uint8_t> old = savedBytes(&older, asText, "target");
    const TyString target = pathOf("target");
    for (Source source : kSources) {
        SCOPED_TRACE(nameOf(source));
        const auto save = [&] { return asText ? db()->dxfOut(target) : db()->saveAs(target); };
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = sweep(source, save, [&](uint64_t n, const Outcome& outcome) {
            SCOPED_TRACE(n);
            const std::vector<uint8_t> onDisk = bytesOf("target");
            if (outcome.status == Tyrn::eOk)
                EXPECT_EQ(onDisk, reference);
            else
                EXPECT_TRUE(onDisk == old || onDisk == reference);
            EXPECT_EQ(savedBytes(db(), asText, "again"), reference);
            if (onDisk != old)
                writeBytes("target", old);
        });
        report("save", asText, source, runs, started);
    }
}

TEST_F(FaultInjectionTest, AnAdditionThatFailsLeavesTheObjectTheCallersAndTheDatabaseAsItWas)
{
    // An addition allocates through operator new only (its stub, its opening, the undo record).
    db()->undoController()->startUndoGroup();
    {
        std::unique_ptr<TyDbXrecord> pRecord;
        const auto add = [&] {
            pRecord = std::make_unique<TyDbXrecord>();
            TyDbObjectId id;
            const Tyrn::ErrorStatus es = db()->addTyDbObject(id, pRecord.get());
            if (es != Tyrn::eOk)
                return es;
            // The database owns it now: erased and closed, it stays there.
            pRecord.release()->erase();
            db()->undoController()->endUndoGroup();
            db()->undoController()->startUndoGroup();
            return id.objectClass() == TyDbXrecord::desc() ? Tyrn::eOk : Tyrn::eWrongObjectType;
        };
        sweep(Source::OperatorNew, add, [&](uint64_t n, const Outcome& outcome) {
            SCOPED_TRACE(n);
            if (!outcome.threw) {
                EXPECT_EQ(outcome.status, Tyrn::eOk);
                return;
            }
            if (!pRecord)
                return;
            const TyDbHandle seed = db()->handseed();
            EXPECT_TRUE(pRecord->objectId().isNull());
            TyDbObjectId unknown;
            EXPECT_EQ(db()->getTyDbObjectId(unknown, false, seed), Tyrn::eUnknownHandle);
            pRecord.reset();
        });
    }
    db()->undoController()->endUndoGroup();
}

TEST_F(FaultInjectionTest, AnOwnershipTransferThatFailsPartWayMovesNothing)
{
    const TyDbObjectId taker = [&] {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
        TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"*S");
        TyDbObjectId id;
        EXPECT_EQ(pBlocks->add(id, pBlock), Tyrn::eOk);
        pBlock->close();
        return id;
    }();
    const TyDbObjectId stays = addToModelSpace(db(), new TyDbPoint(TyGePoint3d(1, 0, 0)));
    const TyDbObjectId moved = addToModelSpace(db(), new TyDbPoint(TyGePoint3d(2, 0, 0)));
    const auto entitiesOf = [](TyDbObjectId blockId) {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
        return pBlock->entityIds();
    };
    const auto ownerOf = [](TyDbObjectId id) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        return pEntity->ownerId();
    };
    const auto giveBack = [&] {
        if (ownerOf(moved) != taker)
            return;
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(db()->modelSpaceId(), TyDb::kForWrite);
        pModelSpace->assumeOwnershipOf({moved});
    };
    const auto take = [&] {
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbBlockTableRecord> pTaker(taker, TyDb::kForWrite);
        return pTaker->assumeOwnershipOf({moved});
    };
    const uint64_t runs = TyHvAllocationSweep::sweep(Source::OperatorNew, giveBack, take, [&](uint64_t n,
                                                                                             const Outcome& outcome) {
        SCOPED_TRACE(n);
        if (!outcome.failed()) {
            EXPECT_EQ(entitiesOf(taker), TyDbObjectIdArray{moved});
            return;
        }
        EXPECT_EQ(entitiesOf(taker), TyDbObjectIdArray());
        EXPECT_EQ(entitiesOf(db()->modelSpaceId()), (TyDbObjectIdArray{stays, moved}));
        EXPECT_EQ(ownerOf(moved), db()->modelSpaceId());
    });
    EXPECT_GT(runs, 0u);
}

// A change of several steps inside a take-back scope (a layer added and made current, a line
// with an extension dictionary appended, an entry of the named-objects dictionary replaced and
// the xrecord it named erased), with each allocation failing in turn: the scope takes back the steps before the
// failing one, so that the drawing saves in both forms as it did before; one that answers success
// made every step.
TEST_F(FaultInjectionTest, AChangeInATakeBackScopeThatFailsPartWayLeavesTheDrawingAsItWas)
{
    std::unique_ptr<TyDbDatabase> pDatabase;
    std::vector<uint8_t> binaryBefore;
    std::vector<uint8_t> textBefore;
    const auto prepare = [&] {
        pDatabase = std::make_unique<TyDbDatabase>();
        fill(pDatabase.get());
        binaryBefore = savedBytes(pDatabase.get(), false, "before.dwg");
        textBefore = savedBytes(pDatabase.get(), true, "before.dxf");
    };
    const auto change = [&] {
        TyDbTakeBackScope takeBack(pDatabase.get());
        TyDbObjectId layerId;
        {
            TyDbObjectPointer<TyDbLayerTable> pLayers(pDatabase->layerTableId(), TyDb::kForWrite);
            TyDbObjectPointer<TyDbLayerTableRecord> pLayer;
            pLayer.create();
            pLayer->setName(u"Swept");
            if (const Tyrn::ErrorStatus es = pLayers->add(layerId, pLayer.object()); es != Tyrn::eOk)
                return es;
        }
        if (const Tyrn::ErrorStatus es = pDatabase->setClayer(layerId); es != Tyrn::eOk)
            return es;
        {
            TyDbObjectPointer<TyDbBlockTableRecord> pSpace(pDatabase->modelSpaceId(), TyDb::kForWrite);
            TyDbObjectPointer<TyDbLine> pLine;
            pLine.create();
            TyDbObjectId lineId;
            if (const Tyrn::ErrorStatus es = pSpace->appendTyDbEntity(lineId, pLine.object()); es != Tyrn::eOk)
                return es;
            if (const Tyrn::ErrorStatus es = pLine->createExtensionDictionary(); es != Tyrn::eOk)
                return es;
        }
        TyDbObjectPointer<TyDbDictionary> pNamed(pDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbDictionary> pReplacement;
        pReplacement.create();
        TyDbObjectId replacementId;
        if (const Tyrn::ErrorStatus es = pNamed->setAt(u"TY_SWEEP", pReplacement.object(), replacementId);
            es != Tyrn::eOk)
            return es;
        takeBack.keep();
        return Tyrn::eOk;
    };
    for (Source source : kSources) {
        SCOPED_TRACE(nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = TyHvAllocationSweep::sweep(source, prepare, change, [&](uint64_t n,
                                                                                     const Outcome& outcome) {
            SCOPED_TRACE(n);
            if (!outcome.failed()) {
                TyDbObjectPointer<TyDbLayerTableRecord> pLayer(pDatabase->clayer(), TyDb::kForRead);
                EXPECT_EQ(pLayer->name(), TyString(u"Swept"));
                return;
            }
            EXPECT_EQ(savedBytes(pDatabase.get(), false, "after.dwg"), binaryBefore);
            EXPECT_EQ(savedBytes(pDatabase.get(), true, "after.dxf"), textBefore);
        });
        TyHvAllocationSweep::report("a change in a take-back scope", source, runs, started);
    }
}

// Tagging an object again under a registered application, with the registered-application
// table read in place and with it paged out (so that the check opens it): a tag that fails part
// way leaves the object's extended data as it was.
TEST_F(FaultInjectionTest, ATagThatFailsPartWayLeavesTheExtendedDataAsItWas)
{
    registerApp(db(), u"TY_SWEEP");
    TyDbPoint* pPoint = new TyDbPoint;
    const TyDbObjectId point = addToModelSpace(db(), pPoint);
    const auto tag = [&](const char16_t* text) {
        TyDbObjectPointer<TyDbPoint> pOpen(point, TyDb::kForWrite);
        Chain pXData(tyutBuildList(1001, u"TY_SWEEP", 1000, text, 1071, 7, 0));
        return pOpen->setXData(pXData.get());
    };
    const auto textOf = [&] {
        TyDbObjectPointer<TyDbPoint> pOpen(point, TyDb::kForRead);
        Chain pXData(pOpen->xData(u"TY_SWEEP"));
        return TyString(pXData->rbnext->resval.rstring).utf8();
    };
    for (const bool pagedOut : {false, true}) {
        SCOPED_TRACE(pagedOut ? "table paged out" : "table in place");
        // Extended data lives on the platform heap: the tag makes no operator-new allocation.
        for (Source source : {Source::Heap, Source::HeapWithHandler}) {
            SCOPED_TRACE(nameOf(source));
            const auto prepare = [&] {
                ASSERT_EQ(tag(u"old"), Tyrn::eOk);
                if (pagedOut) {
                    ASSERT_EQ(tydbPageOutForTests(db()->regAppTableId()), Tyrn::eOk);
                }
            };
            const auto started = std::chrono::steady_clock::now();
            const uint64_t runs = TyHvAllocationSweep::sweep(
                source, prepare, [&] { return tag(u"a new text, longer than the old one"); },
                [&](uint64_t n, const Outcome& outcome) {
                    SCOPED_TRACE(n);
                    EXPECT_EQ(textOf(), outcome.failed() ? "old" : "a new text, longer than the old one");
                });
            TyHvAllocationSweep::report("tagging again", source, runs, started);
            EXPECT_GT(runs, 0u);
        }
    }
}

TEST_F(FaultInjectionTest, ABinaryOpenThatFailsPartWayLeavesTheDatabaseEmptyAndLeaksNothing)
{
    sweepOpen(false);
}

TEST_F(FaultInjectionTest, ATextOpenThatFailsPartWayLeavesTheDatabaseEmptyAndLeaksNothing)
{
    sweepOpen(true);
}

TEST_F(FaultInjectionTest, ABinarySaveThatFailsPartWayKeepsTheOldFileAndTheDatabase)
{
    sweepSave(false);
}

TEST_F(FaultInjectionTest, ATextSaveThatFailsPartWayKeepsTheOldFileAndTheDatabase)
{
    sweepSave(true);
}

}

// The drawing reader takes the whole file before it reads a record, so a read that fails
// leaves the database as a refused file does; a file that ends early, where a read stopped or
// the file was cut between the saving and the opening, is refused wherever it ends.
TEST_F(FaultInjectionTest, ADrawingFileThatEndsEarlyOrCannotBeReadLeavesTheDatabaseEmpty)
{
    fill(db());
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const std::vector<uint8_t> whole = savedBytes(db(), asText, "whole");
        const TyString path = pathOf("cut");
        const auto open = [&](TyDbDatabase& target) {
            return asText ? target.dxfIn(path) : target.readDwgFile(path);
        };
        const auto expectEmpty = [&](TyDbDatabase& target) {
            EXPECT_EQ(target.handseed(), TyDbHandle(1));
            EXPECT_TRUE(target.blockTableId().isNull());
            EXPECT_TRUE(target.namedObjectsDictionaryId().isNull());
        };
        // Every length of the first records, then every 97th: each length ends the file inside
        // a different record or value.
        for (size_t length = 0; length < whole.size(); length += length < 600 ? 1 : 97) {
            SCOPED_TRACE(length);
            writeBytes("cut", std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(length)));
            TyDbDatabase target(false);
            EXPECT_NE(open(target), Tyrn::eOk);
            expectEmpty(target);
        }
        // A name whose reads fail: the file is a folder.
        std::filesystem::create_directory(tyToPosixPath(pathOf("folder")));
        TyDbDatabase target(false);
        EXPECT_EQ(asText ? target.dxfIn(pathOf("folder")) : target.readDwgFile(pathOf("folder")), Tyrn::eFileAccessErr);
        expectEmpty(target);
        writeBytes("cut", whole);
        ASSERT_EQ(open(target), Tyrn::eOk) << "the database a failed open left takes the next one";
        EXPECT_EQ(savedBytes(&target, asText, "again"), whole);
    }
}
