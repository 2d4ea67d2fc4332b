// Fuzz target of the projection-result stream: any bytes are decoded into a recording receiver,
// and read again as one geometry object of the geometry library's serialised form. Nothing may
// crash, leak or allocate beyond what the bytes can hold, and every body begun must be ended.
#include "TyHvRecordingOutput.h"
#include "ge/TyGeFileIO.h"
#include "output/TyHvResultReader.h"
#include "viewutil/TyHvBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void decodeResult(const uint8_t* pData, size_t size)
{
    tybr::DVO::ResultReader::resetCurrentRecords();
    TyHvRecordingOutput output(TyHvRecordingOutput::Detail::kCounts);
    tybr::DVO::ResultReader reader(pData, size, &output);
    reader.readAll();
    if (output.counts().bodies != output.counts().bodyEnds)
        __builtin_trap();
    tybr::DVO::ResultReader::resetCurrentRecords();
}

void decodeGeometry(const uint8_t* pData, size_t size)
{
    tybr::Buffer buffer3d(pData, size);
    tybr::BufferFiler filer3d(&buffer3d);
    TyGeCurve3d* pCurve3d = nullptr;
    TyGeFileIO::inFields(&filer3d, pCurve3d);
    std::unique_ptr<TyGeCurve3d> pOwned3d(pCurve3d);
    if (pCurve3d) {
        pCurve3d->orthoBoundBlock();
        TyGeInterval interval;
        pCurve3d->getInterval(interval);
        if (interval.isBounded())
            pCurve3d->length(interval.lowerBound(), interval.upperBound(), 1e-6);
    }
    tybr::Buffer buffer2d(pData, size);
    tybr::BufferFiler filer2d(&buffer2d);
    TyGeCurve2d* pCurve2d = nullptr;
    TyGeFileIO::inFields(&filer2d, pCurve2d);
    delete pCurve2d;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    decodeResult(pData, size);
    decodeGeometry(pData, size);
    return 0;
}
