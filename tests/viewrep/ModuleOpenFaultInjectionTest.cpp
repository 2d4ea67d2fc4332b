// Opening a small drawing of module objects with each allocation made to fail in turn, of the
// platform heap (answering null, or calling a throwing new-handler) and of operator new: every
// run answers a failure status or lets the allocation's exception out, a failed open leaves the
// database empty, one that answers success read the whole drawing (it saves byte for byte as a
// clean open does), and nothing leaks (the sanitizer's check).
#include "TyHvAllocationSweep.h"
#include "TyHvFailingAllocation.h"
#include "ViewRepFilingSupport.h"

#include "action/TyDbAssocViewBorderActionParam.h"
#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewStyleActionParam.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbBrqStream.h"
#include "imported/TyDbRedirectionsStream.h"
#include "output/TyDbViewRepBlockReference.h"
#include "pal/TyHeap.h"
#include "pal/TyPal.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>

namespace Malloc = Korvella::Quillon::PAL::Malloc;

namespace {

using TyHvAllocationSweep::Outcome;
using TyHvAllocationSweep::Source;

std::vector<uint8_t> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The form of the drawing opened, and where its failing allocation comes from.
struct Sweep {
    bool asText;
    Source source;
};

class ModuleOpenFaultInjection : public ViewRepFilingTest, public ::testing::WithParamInterface<Sweep> {
protected:
    void SetUp() override
    {
        ViewRepFilingTest::SetUp();
        char folder[] = "/tmp/tymoduleopenfaults.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        mFolder = folder;
    }
    void TearDown() override
    {
        Malloc::tyResetHeap();
        TyHvFailingAllocation::reset();
        std::filesystem::remove_all(mFolder);
        ViewRepFilingTest::TearDown();
    }

    // A view with its orientation, orientation definition and cut definitions, a section
    // definition of its own, a view action body with two parameters, a view block reference,
    // redirections and a stored document.
    void fill()
    {
        TyDbDatabase& db = *mpDatabase;
        populate(db, mpView);
        closeView();
        auto* pSection = new TyDbViewRepSectionDefinition;
        pSection->setDepth(2.5);
        addToDictionary(db, u"SECTION", pSection);
        addToDictionary(db, u"BODY", new TyDbAssocViewRepActionBody);
        addToDictionary(db, u"BORDER PARAM", new TyDbAssocViewBorderActionParam);
        addToDictionary(db, u"STYLE PARAM", new TyDbAssocViewStyleActionParam);
        auto* pRedirections = new TyDbRedirectionsStream;
        pRedirections->setText(u"a.dwg=b.dwg");
        addToDictionary(db, u"REDIRECTIONS", pRedirections);
        auto* pStream = new TyDbBrqStream;
        const uint8_t bytes[] = {7, 8, 9};
        pStream->setData(3, bytes);
        addToDictionary(db, u"DOCUMENT", pStream);
        TyDbObjectId blockId;
        {
            TyDbObjectPointer<TyDbBlockTable> pBlocks(db.blockTableId(), TyDb::kForWrite);
            auto* pBlock = new TyDbBlockTableRecord;
            pBlock->setName(u"VIEW GEOMETRY");
            ASSERT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
            pBlock->close();
        }
        TyDbObjectPointer<TyDbBlockTableRecord> pModel(db.modelSpaceId(), TyDb::kForWrite);
        auto* pReference = new TyDbViewRepBlockReference(TyGePoint3d(1, 2, 0), blockId);
        TyDbObjectId referenceId;
        ASSERT_EQ(pModel->appendTyDbEntity(referenceId, pReference), Tyrn::eOk);
        pReference->close();
    }

    std::string path(const char* name, bool asText) const { return mFolder + "/" + name + (asText ? ".dxf" : ".dwg"); }

    std::vector<uint8_t> saved(TyDbDatabase& database, bool asText, const char* name)
    {
        const TyString file = tyFromPosixPath(path(name, asText));
        EXPECT_EQ(asText ? database.dxfOut(file.kwszPtr()) : database.saveAs(file.kwszPtr()), Tyrn::eOk);
        return bytesOf(path(name, asText));
    }

    void sweepOpen(bool asText, Source source);

private:
    std::string mFolder;
};

void ModuleOpenFaultInjection::sweepOpen(bool asText, Source source)
{
    fill();
    saved(*mpDatabase, asText, "reference");
    const TyString file = tyFromPosixPath(path("reference", asText));
    std::unique_ptr<TyDbDatabase> pTarget;
    const auto open = [&] {
        pTarget.reset();
        pTarget = std::make_unique<TyDbDatabase>(false);
        return asText ? pTarget->dxfIn(file.kwszPtr()) : pTarget->readDwgFile(file.kwszPtr());
    };
    const auto cleanReference = [&] {
        TyDbDatabase clean(false);
        EXPECT_EQ(asText ? clean.dxfIn(file.kwszPtr()) : clean.readDwgFile(file.kwszPtr()), Tyrn::eOk);
        return saved(clean, asText, "clean");
    };
    const auto started = std::chrono::steady_clock::now();
    // What a whole open saves: every injected open that answers success saves the same.
    std::vector<uint8_t> reference;
    const uint64_t runs = TyHvAllocationSweep::sweep(source, [] {}, open, [&](uint64_t n, const Outcome& outcome) {
        SCOPED_TRACE(n);
        if (reference.empty())
            reference = cleanReference();
        if (!pTarget) {
            EXPECT_TRUE(outcome.threw);
            return;
        }
        if (!outcome.failed()) {
            EXPECT_EQ(saved(*pTarget, asText, "again"), reference);
            return;
        }
        // Empty: no object and no handle given; the next open reads into it as into a new
        // database (one run in a hundred checks it whole).
        EXPECT_EQ(pTarget->handseed(), TyDbHandle(1));
        EXPECT_TRUE(pTarget->blockTableId().isNull());
        EXPECT_TRUE(pTarget->namedObjectsDictionaryId().isNull());
        if (n % 100 != 1)
            return;
        ASSERT_EQ(asText ? pTarget->dxfIn(file.kwszPtr()) : pTarget->readDwgFile(file.kwszPtr()), Tyrn::eOk);
        EXPECT_EQ(saved(*pTarget, asText, "again"), reference);
    });
    pTarget.reset();
    TyHvAllocationSweep::report(asText ? "open text" : "open binary", source, runs, started);
}

}

TEST_P(ModuleOpenFaultInjection, AnOpenThatFailsPartWayLeavesTheDatabaseEmptyAndLeaksNothing)
{
    sweepOpen(GetParam().asText, GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(FormsAndSources, ModuleOpenFaultInjection,
                         ::testing::Values(Sweep{false, Source::Heap}, Sweep{false, Source::HeapWithHandler},
                                           Sweep{false, Source::OperatorNew}, Sweep{true, Source::Heap},
                                           Sweep{true, Source::HeapWithHandler}, Sweep{true, Source::OperatorNew}),
                         [](const ::testing::TestParamInfo<Sweep>& info) {
                             return std::string(info.param.asText ? "Text" : "Binary") +
                                    (info.param.source == Source::Heap              ? "Heap"
                                     : info.param.source == Source::HeapWithHandler ? "HeapWithHandler"
                                                                                    : "OperatorNew");
                         });
