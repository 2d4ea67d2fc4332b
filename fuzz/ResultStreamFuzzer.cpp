// Fuzz target of the projection-result stream: any bytes are decoded into a recording receiver,
// and read again as one geometry object of the geometry library's serialised form. Nothing may
// crash, leak or allocate beyond what the bytes can hold, and every body begun must be ended;
// a curve read in place from the bytes must read as one whose values are handed one by one.
#include "TyHvRecordingOutput.h"
#include "ge/TyGeCircArc2d.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeEllipArc2d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeFileIO.h"
#include "ge/TyGeLinearEnt2d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve2d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePolyline2d.h"
#include "ge/TyGePolyline3d.h"
#include "output/TyHvResultReader.h"
#include "viewutil/TyHvBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The buffer's filer with its bytes not lent: the geometry reader takes every value one by one.
class ValueByValueFiler : public tybr::BufferFiler {
public:
    using tybr::BufferFiler::BufferFiler;
    const uint8_t* lentBytes() const override { return nullptr; }
};

// An empty curve of the kind the leading tag names, null for a tag of no curve.
template <class Curve> std::unique_ptr<Curve> curveOfTag(const uint8_t* pData, size_t size);

template <> std::unique_ptr<TyGeCurve3d> curveOfTag<TyGeCurve3d>(const uint8_t* pData, size_t size)
{
    int32_t tag = 0;
    if (size >= sizeof tag)
        std::memcpy(&tag, pData, sizeof tag);
    switch (tag) {
    case TyGe::kLineSeg3d: return std::make_unique<TyGeLineSeg3d>();
    case TyGe::kLine3d: return std::make_unique<TyGeLine3d>();
    case TyGe::kCircArc3d: return std::make_unique<TyGeCircArc3d>();
    case TyGe::kEllipArc3d: return std::make_unique<TyGeEllipArc3d>();
    case TyGe::kPolyline3d: return std::make_unique<TyGePolyline3d>();
    case TyGe::kNurbCurve3d: return std::make_unique<TyGeNurbCurve3d>();
    default: return nullptr;
    }
}

template <> std::unique_ptr<TyGeCurve2d> curveOfTag<TyGeCurve2d>(const uint8_t* pData, size_t size)
{
    int32_t tag = 0;
    if (size >= sizeof tag)
        std::memcpy(&tag, pData, sizeof tag);
    switch (tag) {
    case TyGe::kLineSeg2d: return std::make_unique<TyGeLineSeg2d>();
    case TyGe::kLine2d: return std::make_unique<TyGeLine2d>();
    case TyGe::kCircArc2d: return std::make_unique<TyGeCircArc2d>();
    case TyGe::kEllipArc2d: return std::make_unique<TyGeEllipArc2d>();
    case TyGe::kPolyline2d: return std::make_unique<TyGePolyline2d>();
    case TyGe::kNurbCurve2d: return std::make_unique<TyGeNurbCurve2d>();
    default: return nullptr;
    }
}

template <class Curve> std::vector<uint8_t> layoutOf(const Curve& curve)
{
    tybr::Buffer buffer;
    tybr::BufferFiler filer(&buffer);
    TyGeFileIO::outFields(&filer, curve);
    return std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

// Reads the bytes as a curve of the kind of their tag in place and value by value: the same
// status, and on success the same curve and the same bytes taken.
template <class Curve> void compareInPlaceReading(const uint8_t* pData, size_t size)
{
    std::unique_ptr<Curve> pByValue = curveOfTag<Curve>(pData, size);
    std::unique_ptr<Curve> pInPlace = curveOfTag<Curve>(pData, size);
    if (!pByValue)
        return;
    tybr::Buffer buffer(pData, size);
    ValueByValueFiler filer(&buffer);
    const Tyrn::ErrorStatus expected = TyGeFileIO::inFields(&filer, *pByValue);
    size_t taken = 0;
    if (TyGeFileIO::inFields(pData, size, *pInPlace, taken) != expected)
        __builtin_trap();
    if (expected == Tyrn::eOk && (taken != buffer.position() || layoutOf(*pInPlace) != layoutOf(*pByValue)))
        __builtin_trap();
}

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
    compareInPlaceReading<TyGeCurve3d>(pData, size);
    compareInPlaceReading<TyGeCurve2d>(pData, size);
    return 0;
}
