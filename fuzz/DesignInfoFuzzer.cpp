// Fuzz target of design-information files: any bytes are the design file of an in-memory
// cloud-design source, which reads it into its snapshot. The file exists, so a snapshot must come
// back; every occurrence must name a body record read before it and end with that record's body;
// reading the same bytes again must give the same design. Nothing may crash, hang or leak.
#include "FuzzHost.h"

#include "db/TyDbDatabase.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyMemLumbraSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace {

using Snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot;

// Says which property failed, then stops the run as a crash the fuzzer keeps.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "design-information property failed: %s\n", what);
    __builtin_trap();
}

void writeDesign(const uint8_t* pData, size_t size)
{
    std::ofstream out(TyHvFuzzHost::workFolder() + "/design.txt", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pData), std::streamsize(size));
}

void checkOccurrences(const Snapshot& snapshot)
{
    const TyDbViewRepModelSpaceBodyRecordList& records = snapshot.getBodyRecords();
    for (const TyDbViewRepModelSpaceOccurrence& occurrence : snapshot.getOccurrences()) {
        const int32_t index = occurrence.bodyRecordIndex();
        if (index < 0 || size_t(index) >= records.size())
            fail("an occurrence names a body record that is not there");
        if (occurrence.bodyPath().empty() || occurrence.bodyPath().back().handle != records[size_t(index)].bodyHandle())
            fail("an occurrence does not end with its body");
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    TyHvFuzzHost::startOnce();
    writeDesign(pData, size);
    TyDbDatabase database;
    TyDbViewRepModelSpaceViewMgr* pManager = TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(
        &database, true, tyFromPosixPath(TyHvFuzzHost::workFolder()));
    if (!pManager)
        fail("no manager for the drawing");
    TyMemLumbraSource* pSource = pManager->addMemLumbraSource(u"design");
    const Snapshot* pSnapshot = pSource->getLumbraOccurrenceSnapshot(&database);
    if (!pSnapshot)
        fail("an existing file gave no design");
    checkOccurrences(*pSnapshot);
    const size_t occurrences = pSnapshot->getOccurrences().size();
    const size_t records = pSnapshot->getBodyRecords().size();
    if (!pSource->isLumbraSnapshotOutOfDate())
        fail("a design without stored snapshot is up to date");
    pManager->clearMapViewRepObjId2Dirty();
    pSnapshot = pSource->getLumbraOccurrenceSnapshot(&database);
    if (!pSnapshot || pSnapshot->getOccurrences().size() != occurrences || pSnapshot->getBodyRecords().size() != records)
        fail("the same bytes read again gave another design");
    return 0;
}
