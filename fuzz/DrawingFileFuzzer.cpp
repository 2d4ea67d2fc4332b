// Fuzz target of drawing files, built once for each form (TYHV_DRAWING_TEXT 0: the binary
// format, 1: the group-code text form) and for each fuzz host (FuzzHost.h: the host's classes,
// or the module's too): any bytes are opened into an empty database. A drawing that opens must save in both forms and open again from each with the
// same objects (its binary save byte for byte). The input is then opened again with one
// allocation of the platform heap failing, chosen by the input among the allocations of the
// clean open: that open must fail (by a status or the allocation's exception) and leave the
// database empty, or open the same drawing. Nothing may crash or leak.
#include "FuzzHost.h"

#include "db/TyDbDatabase.h"
#include "pal/TyHeap.h"
#include "pal/TyPal.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#ifndef TYHV_DRAWING_TEXT
#error "TYHV_DRAWING_TEXT chooses the form: 0 binary, 1 text"
#endif

namespace Malloc = Korvella::Quillon::PAL::Malloc;

namespace {

// Says which property failed, then stops the run as a crash the fuzzer keeps.
[[noreturn]] void fail(const char* what, int status)
{
    std::fprintf(stderr, "drawing property failed: %s (status %d)\n", what, status);
    __builtin_trap();
}

TyString pathOf(const char* fileName)
{
    return tyFromPosixPath(TyHvFuzzHost::workFolder() + "/" + fileName);
}

std::vector<uint8_t> bytesOf(const char* fileName)
{
    std::ifstream in(TyHvFuzzHost::workFolder() + "/" + fileName, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Tyrn::ErrorStatus open(TyDbDatabase& database, bool asText, const TyString& path)
{
    return asText ? database.dxfIn(path.constPtr()) : database.readDwgFile(path.constPtr());
}

Tyrn::ErrorStatus save(TyDbDatabase& database, bool asText, const TyString& path)
{
    return asText ? database.dxfOut(path.constPtr()) : database.saveAs(path.constPtr());
}

// The drawing's binary save, which holds every object, handle and value.
std::vector<uint8_t> binaryOf(TyDbDatabase& database)
{
    if (const Tyrn::ErrorStatus es = database.saveAs(pathOf("compare.tyd").constPtr()); es != Tyrn::eOk)
        fail("an open drawing saves", es);
    return bytesOf("compare.tyd");
}

// What opened saves in both forms and opens again from each with the same objects.
void checkRoundTrip(TyDbDatabase& opened)
{
    const std::vector<uint8_t> expected = binaryOf(opened);
    for (const bool asText : {false, true}) {
        const TyString path = pathOf(asText ? "saved.dxt" : "saved.tyd");
        if (const Tyrn::ErrorStatus es = save(opened, asText, path); es != Tyrn::eOk)
            fail(asText ? "it saves as text" : "it saves in binary", es);
        TyDbDatabase reopened(false);
        if (const Tyrn::ErrorStatus es = open(reopened, asText, path); es != Tyrn::eOk)
            fail(asText ? "its text copy opens" : "its binary copy opens", es);
        if (binaryOf(reopened) != expected)
            fail(asText ? "its text copy holds the same objects" : "its binary copy holds the same objects", 0);
    }
}

// An open with the n-th heap allocation failing ends as a clean open would or leaves the
// database empty.
void checkFailingOpen(const TyString& input, uint64_t n, const std::vector<uint8_t>* pExpected)
{
    TyDbDatabase target(false);
    Tyrn::ErrorStatus es = Tyrn::eOutOfMemory;
    Malloc::tyFailAllocationAt(n);
    try {
        es = open(target, TYHV_DRAWING_TEXT != 0, input);
    } catch (const std::bad_alloc&) {
    }
    Malloc::tyFailAllocationAt(0);
    if (es == Tyrn::eOk) {
        if (!pExpected || binaryOf(target) != *pExpected)
            fail("an open that answers success with a failing allocation read the whole drawing", 0);
        return;
    }
    if (target.handseed() != TyDbHandle(1) || !target.blockTableId().isNull())
        fail("an open that fails leaves the database empty", es);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    TyHvFuzzHost::startOnce();
    const TyString input = pathOf(TYHV_DRAWING_TEXT ? "input.dxt" : "input.tyd");
    {
        std::ofstream out(TyHvFuzzHost::workFolder() + (TYHV_DRAWING_TEXT ? "/input.dxt" : "/input.tyd"),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData), std::streamsize(size));
    }
    std::unique_ptr<std::vector<uint8_t>> pExpected;
    uint64_t allocations = 0;
    {
        TyDbDatabase opened(false);
        const uint64_t before = Malloc::tyAllocationCount();
        const Tyrn::ErrorStatus es = open(opened, TYHV_DRAWING_TEXT != 0, input);
        allocations = Malloc::tyAllocationCount() - before;
        if (es == Tyrn::eOk) {
            checkRoundTrip(opened);
            pExpected = std::make_unique<std::vector<uint8_t>>(binaryOf(opened));
        }
    }
    if (allocations == 0)
        return 0;
    uint64_t choice = 0;
    for (size_t i = 0; i < size; ++i)
        choice = choice * 131 + pData[i];
    checkFailingOpen(input, choice % allocations + 1, pExpected.get());
    return 0;
}
