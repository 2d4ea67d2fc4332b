#include "output/TyHvResultReader.h"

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

#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace tybr::DVO {

namespace {

constexpr uint64_t kEndOfBodies = UINT64_MAX;
constexpr uint64_t kReservedHeaderBytes = 8;
constexpr uint32_t kNoCurve3d = 15;
constexpr uint32_t kNoCurve2d = 14;

// The least bytes one element of each counted list takes, for checking a count against what
// remains: a segment is a curve code and a flag, a curve at least its code, a region or loop at
// least its own count, a boundary a normal and a region count.
constexpr uint64_t kSegmentMinBytes = 4 + 1;
constexpr uint64_t kCurveMinBytes = 4;
constexpr uint64_t kListMinBytes = 4;
constexpr uint64_t kBoundaryMinBytes = 24 + 4;

// The segment curves of edges already handed on, by kind, kept to be read into again: most
// edges of a result have segments of the kinds the edge before had, so a reading allocates
// curves only for the most segments of a kind one edge holds.
class SpareCurves {
public:
    SpareCurves() = default;
    SpareCurves(const SpareCurves&) = delete;
    SpareCurves& operator=(const SpareCurves&) = delete;
    ~SpareCurves()
    {
        for (std::vector<TyGeCurve3d*>& curves : mByKind)
            for (TyGeCurve3d* pCurve : curves)
                delete pCurve;
    }

    // A kept curve of the kind, taken out; null when there is none.
    TyGeCurve3d* take(uint32_t kind)
    {
        std::vector<TyGeCurve3d*>* pCurves = curvesOf(kind);
        if (!pCurves || pCurves->empty())
            return nullptr;
        TyGeCurve3d* pCurve = pCurves->back();
        pCurves->pop_back();
        return pCurve;
    }
    // Keeps the curve for a later segment, or deletes it when it cannot be kept.
    void keep(TyGeCurve3d* pCurve)
    {
        std::vector<TyGeCurve3d*>* pCurves = curvesOf(uint32_t(pCurve->type()));
        try {
            if (pCurves) {
                pCurves->push_back(pCurve);
                return;
            }
        } catch (const std::bad_alloc&) {
        }
        delete pCurve;
    }

private:
    std::vector<TyGeCurve3d*>* curvesOf(uint32_t kind)
    {
        switch (kind) {
        case TyGe::kLineSeg3d: return &mByKind[0];
        case TyGe::kCircArc3d: return &mByKind[1];
        case TyGe::kEllipArc3d: return &mByKind[2];
        case TyGe::kLine3d: return &mByKind[3];
        case TyGe::kPolyline3d: return &mByKind[4];
        case TyGe::kNurbCurve3d: return &mByKind[5];
        default: return nullptr;
        }
    }

    std::vector<TyGeCurve3d*> mByKind[6];
};

}

// The body, edge and hatch records shared by every reading, made on first use.
struct ResultReader::CurrentRecords {
    BodyInstanceInfo body;
    EdgeInfo edge;
    BodyHatch hatch;
    SpareCurves spareCurves;
};

namespace {

using CurrentRecords = ResultReader::CurrentRecords;

std::unique_ptr<CurrentRecords>& currentRecords()
{
    static std::unique_ptr<CurrentRecords> records;
    return records;
}

// Null when memory is exhausted.
CurrentRecords* records()
{
    std::unique_ptr<CurrentRecords>& pRecords = currentRecords();
    if (!pRecords)
        pRecords.reset(new (std::nothrow) CurrentRecords);
    return pRecords.get();
}

bool gReading = false;

// Closes the body whose edges are being read on every way out, a failure included.
class BodyScope {
public:
    explicit BodyScope(DrawingViewOutputInterface* pOutput) : mpOutput(pOutput) {}
    ~BodyScope() { mpOutput->endBodyInstance(); }
    BodyScope(const BodyScope&) = delete;
    BodyScope& operator=(const BodyScope&) = delete;

private:
    DrawingViewOutputInterface* mpOutput;
};

// Marks the one readAll that may run at a time.
class ReadingScope {
public:
    ReadingScope() { gReading = true; }
    ~ReadingScope() { gReading = false; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
};

// A count is accepted when that many elements of at least `elementBytes` each can still follow
// (and the count fits the arrays' int lengths); a refused count fails the buffer.
bool acceptCount(Buffer& buffer, uint32_t count, uint64_t elementBytes)
{
    if (count <= buffer.bytesLeft() / elementBytes && count <= uint32_t(std::numeric_limits<int>::max()))
        return true;
    buffer.fail(Tyrn::eInvalidInput);
    return false;
}

bool readCount(Buffer& buffer, uint64_t elementBytes, uint32_t& count)
{
    return buffer.readValue(count) && acceptCount(buffer, count, elementBytes);
}

// A 3D curve after its kind code, by the rules of readCurve3d.
void readCurve3dOfCode(Buffer& buffer, uint32_t code, TyGeCurve3d*& pCurve);

template <class Curve, class Base>
void readCurveFields(Buffer& buffer, Base*& pCurve)
{
    std::unique_ptr<Curve> pNew(new (std::nothrow) Curve);
    if (!pNew) {
        buffer.fail(Tyrn::eOutOfMemory);
        return;
    }
    BufferFiler filer(&buffer);
    if (Tyrn::ErrorStatus es = TyGeFileIO::inFields(&filer, *pNew); es != 0) {
        buffer.fail(es);
        return;
    }
    pCurve = pNew.release();
}

// An edge record's curves and thread, deleted: the end-of-edges record and a record that
// failed are not handed on.
void discardEdgeGeometry(EdgeInfo& edge)
{
    delete edge.mpFullCurve;
    delete edge.mpThreadInfo;
    edge.mpFullCurve = nullptr;
    edge.mpThreadInfo = nullptr;
}

// Back to the record's resting state between edges. The full curve and the thread info were
// handed over and are forgotten; the segment curves stay the reader's, kept for later edges.
void resetEdge(EdgeInfo& edge, SpareCurves& spareCurves)
{
    edge.mEdgeIndex = EdgeInfo::kEndOfEdges;
    edge.mEdgeType = EdgeInfo::kModelEdge;
    edge.mFeatureId = 0;
    edge.mFeatureTypeBits = 0;
    for (EdgeInfo::Segment& segment : edge.mSegments) {
        if (segment.first)
            spareCurves.keep(segment.first);
    }
    edge.mSegments.removeAll();
    edge.mpFullCurve = nullptr;
    edge.mpThreadInfo = nullptr;
}

// A segment's curve by the rules of readCurve3d, read into a kept curve of its kind when there
// is one. A curve that fails to read goes back to the spares; `pCurve` stays null then.
void readSegmentCurve(Buffer& buffer, SpareCurves& spareCurves, TyGeCurve3d*& pCurve)
{
    uint32_t code = 0;
    if (!buffer.readValue(code))
        return;
    TyGeCurve3d* pSpare = spareCurves.take(code);
    if (!pSpare) {
        readCurve3dOfCode(buffer, code, pCurve);
        return;
    }
    BufferFiler filer(&buffer);
    if (Tyrn::ErrorStatus es = TyGeFileIO::inFields(&filer, *pSpare); es != 0) {
        spareCurves.keep(pSpare);
        buffer.fail(es);
        return;
    }
    pCurve = pSpare;
}

}

ResultReader::ResultReader(const void* pData, uint64_t size, DrawingViewOutputInterface* pOutput)
    : mBuffer(pData, size), mpOutput(pOutput)
{
    readHeader();
}

void ResultReader::readHeader()
{
    mBuffer.skip(kReservedHeaderBytes);
    mBuffer.readValue(mSourceDrawingViewId);
    readWideString(mBuffer, mLabel);
    readBufferPoint3d(mBuffer, mEye);
    readBufferPoint3d(mBuffer, mTarget);
    readBufferVector3d(mBuffer, mUpVector);
    uint8_t imagePresent = 0;
    if (!mBuffer.readValue(imagePresent) || imagePresent == 0)
        return;
    ImageInfo image;
    image.mPresent = true;
    readWideString(mBuffer, image.mPath);
    readBufferPoint3d(mBuffer, image.mPoint1);
    readBufferPoint3d(mBuffer, image.mPoint2);
    if (mBuffer.status() == Tyrn::eOk)
        mImageInfo = image;
}

void ResultReader::readAll()
{
    if (gReading) {
        mBuffer.fail(Tyrn::eInvalidOpenState);
        return;
    }
    if (!mpOutput || mBuffer.status() != Tyrn::eOk)
        return;
    ReadingScope scope;
    CurrentRecords* pCurrent = records();
    if (!pCurrent) {
        mBuffer.fail(Tyrn::eOutOfMemory);
        return;
    }
    // A record being read when memory ran out is dropped like a damaged one; the host's
    // out-of-memory exception, which is not a std::bad_alloc, goes on to its handler after it.
    const auto dropRecord = [&] {
        discardEdgeGeometry(pCurrent->edge);
        resetEdge(pCurrent->edge, pCurrent->spareCurves);
        pCurrent->hatch.clear();
    };
    try {
        readBodies(*pCurrent);
    } catch (const std::bad_alloc&) {
        dropRecord();
        mBuffer.fail(Tyrn::eOutOfMemory);
    } catch (...) {
        dropRecord();
        mBuffer.fail(Tyrn::eOutOfMemory);
        throw;
    }
}

void ResultReader::readBodies(CurrentRecords& current)
{
    for (;;) {
        uint64_t bodyId = kEndOfBodies;
        if (!mBuffer.readValue(bodyId) || bodyId == kEndOfBodies)
            break;
        if (!readBodyBlock(bodyId, current.body))
            return;
        mpOutput->beginBodyInstance(current.body);
        const BodyScope body(mpOutput);
        readEdges(current);
        if (mBuffer.status() != Tyrn::eOk)
            return;
    }
    readHatches(current.hatch);
}

bool ResultReader::readBodyBlock(uint64_t bodyId, BodyInstanceInfo& body)
{
    body.mBodyId = bodyId;
    uint8_t guidAbsent = 0;
    if (!mBuffer.readValue(guidAbsent))
        return false;
    GUID guid{};
    if (guidAbsent == 0 && !mBuffer.read(&guid, sizeof guid))
        return false;
    body.mGuid = guid;
    readCompactMatrix3d(mBuffer, body.mTransform);
    readUInt64Vector(mBuffer, body.mOccPath);
    mBuffer.readValue(body.mFlags);
    return mBuffer.status() == Tyrn::eOk;
}

void ResultReader::readEdges(CurrentRecords& current)
{
    EdgeInfo& edge = current.edge;
    while (readEdgeRecord(current)) {
        mpOutput->outputEdge(edge);
        resetEdge(edge, current.spareCurves);
    }
    resetEdge(edge, current.spareCurves);
}

// Reads one edge record; true when it is a whole edge to hand on, false for the end-of-edges
// record or a failure, whose curves are then discarded.
bool ResultReader::readEdgeRecord(CurrentRecords& current)
{
    EdgeInfo& edge = current.edge;
    uint32_t index = 0;
    if (mBuffer.readValue(index))
        edge.mEdgeIndex = int32_t(index);
    uint8_t engineType = 0;
    mBuffer.readValue(engineType);
    edge.mEdgeType = engineType;
    mBuffer.readValue(edge.mFeatureId);
    mBuffer.readValue(edge.mFeatureTypeBits);
    readCurve3d(mBuffer, edge.mpFullCurve);
    if (edge.carriesThreadInfo()) {
        edge.mpThreadInfo = new (std::nothrow) ThreadInfo;
        if (edge.mpThreadInfo)
            readThreadInfo(mBuffer, *edge.mpThreadInfo);
        else
            mBuffer.fail(Tyrn::eOutOfMemory);
    }
    uint32_t segmentCount = 0;
    if (mBuffer.status() != Tyrn::eOk || edge.mEdgeIndex == EdgeInfo::kEndOfEdges
        || !readCount(mBuffer, kSegmentMinBytes, segmentCount)) {
        discardEdgeGeometry(edge);
        return false;
    }
    edge.mSegments.setLogicalLength(int(segmentCount));
    for (EdgeInfo::Segment& segment : edge.mSegments) {
        segment = {nullptr, false};
        readSegmentCurve(mBuffer, current.spareCurves, segment.first);
        uint8_t visible = 0;
        mBuffer.readValue(visible);
        segment.second = visible != 0;
    }
    if (mBuffer.status() == Tyrn::eOk)
        return true;
    discardEdgeGeometry(edge);
    return false;
}

void ResultReader::readHatches(BodyHatch& hatch)
{
    while (!mBuffer.atEnd()) {
        readBodyHatch(mBuffer, hatch);
        if (mBuffer.status() == Tyrn::eOk)
            mpOutput->outputBodyHatch(hatch);
        hatch.clear();
    }
}

void ResultReader::resetCurrentRecords()
{
    currentRecords().reset();
    gReading = false;
}

Buffer& readCurve3d(Buffer& buffer, TyGeCurve3d*& pCurve)
{
    uint32_t code = 0;
    buffer.readValue(code);
    readCurve3dOfCode(buffer, code, pCurve);
    return buffer;
}

namespace {

void readCurve3dOfCode(Buffer& buffer, uint32_t code, TyGeCurve3d*& pCurve)
{
    switch (code) {
    case kNoCurve3d: pCurve = nullptr; break;
    case TyGe::kCircArc3d: readCurveFields<TyGeCircArc3d>(buffer, pCurve); break;
    case TyGe::kEllipArc3d: readCurveFields<TyGeEllipArc3d>(buffer, pCurve); break;
    case TyGe::kLine3d: readCurveFields<TyGeLine3d>(buffer, pCurve); break;
    case TyGe::kLineSeg3d: readCurveFields<TyGeLineSeg3d>(buffer, pCurve); break;
    case TyGe::kPolyline3d: readCurveFields<TyGePolyline3d>(buffer, pCurve); break;
    case TyGe::kNurbCurve3d: readCurveFields<TyGeNurbCurve3d>(buffer, pCurve); break;
    default: break;
    }
}

}

Buffer& readCurve2d(Buffer& buffer, TyGeCurve2d*& pCurve)
{
    uint32_t code = 0;
    buffer.readValue(code);
    switch (code) {
    case kNoCurve2d: pCurve = nullptr; break;
    case TyGe::kCircArc2d: readCurveFields<TyGeCircArc2d>(buffer, pCurve); break;
    case TyGe::kEllipArc2d: readCurveFields<TyGeEllipArc2d>(buffer, pCurve); break;
    case TyGe::kLine2d: readCurveFields<TyGeLine2d>(buffer, pCurve); break;
    case TyGe::kLineSeg2d: readCurveFields<TyGeLineSeg2d>(buffer, pCurve); break;
    case TyGe::kPolyline2d: readCurveFields<TyGePolyline2d>(buffer, pCurve); break;
    case TyGe::kNurbCurve2d: readCurveFields<TyGeNurbCurve2d>(buffer, pCurve); break;
    default: break;
    }
    return buffer;
}

Buffer& readCompactMatrix3d(Buffer& buffer, TyGeMatrix3d& matrix)
{
    uint16_t maskA = 0;
    uint16_t maskB = 0;
    if (!buffer.readValue(maskA) || !buffer.readValue(maskB))
        return buffer;
    TyGeMatrix3d read;
    for (int i = 0; i < 16; ++i) {
        uint16_t bit = uint16_t(1u << i);
        double& entry = read.entry[i / 4][i % 4];
        if (maskA & bit)
            entry = (maskB & bit) ? -1.0 : 1.0;
        else if (maskB & bit)
            entry = 0.0;
        else if (!buffer.readValue(entry))
            return buffer;
    }
    matrix = read;
    return buffer;
}

Buffer& readWideString(Buffer& buffer, TyString& text)
{
    uint32_t count = 0;
    if (!buffer.readValue(count))
        return buffer;
    if (!acceptCount(buffer, count, sizeof(char16_t))) {
        text.setEmpty();
        return buffer;
    }
    std::u16string units(count, u'\0');
    if (buffer.read(units.data(), uint64_t(count) * sizeof(char16_t)))
        text = TyString(std::u16string_view(units));
    return buffer;
}

Buffer& readUInt64Vector(Buffer& buffer, TyArray<uint64_t>& values)
{
    uint32_t count = 0;
    if (!buffer.readValue(count))
        return buffer;
    if (!acceptCount(buffer, count, sizeof(uint64_t))) {
        values.removeAll();
        return buffer;
    }
    values.setLogicalLength(int(count));
    buffer.read(values.asArrayPtr(), uint64_t(count) * sizeof(uint64_t));
    return buffer;
}

Buffer& readThreadInfo(Buffer& buffer, ThreadInfo& thread)
{
    buffer.readValue(thread.mFaceId);
    uint32_t count = 0;
    if (!buffer.readValue(count))
        return buffer;
    if (!acceptCount(buffer, count, 2 * sizeof(uint32_t))) {
        thread.mPairs.removeAll();
        return buffer;
    }
    thread.resizePairs(int(count));
    for (std::pair<uint32_t, uint32_t>& pair : thread.mPairs) {
        buffer.readValue(pair.first);
        buffer.readValue(pair.second);
    }
    readBufferPoint3d(buffer, thread.mAxisPoint);
    readBufferVector3d(buffer, thread.mAxisDirection);
    return buffer;
}

namespace {

void readLoop(Buffer& buffer, HatchBoundary::Loop& loop)
{
    uint32_t count = 0;
    if (!readCount(buffer, kCurveMinBytes, count))
        return;
    loop.setLogicalLength(int(count));
    for (TyGeCurve2d*& pCurve : loop) {
        pCurve = nullptr;
        if (buffer.status() == Tyrn::eOk)
            readCurve2d(buffer, pCurve);
    }
}

void readRegion(Buffer& buffer, HatchBoundary::Region& region)
{
    uint32_t count = 0;
    if (!readCount(buffer, kListMinBytes, count))
        return;
    region.setLogicalLength(int(count));
    for (HatchBoundary::Loop& loop : region)
        if (buffer.status() == Tyrn::eOk)
            readLoop(buffer, loop);
}

void readBoundary(Buffer& buffer, HatchBoundary& boundary)
{
    readBufferVector3d(buffer, boundary.mNormal);
    uint32_t count = 0;
    if (!readCount(buffer, kListMinBytes, count))
        return;
    boundary.mRegions.setLogicalLength(int(count));
    for (HatchBoundary::Region& region : boundary.mRegions)
        if (buffer.status() == Tyrn::eOk)
            readRegion(buffer, region);
}

}

Buffer& readBodyHatch(Buffer& buffer, BodyHatch& hatch)
{
    hatch.clear();
    buffer.readValue(hatch.mBodyId);
    uint32_t count = 0;
    if (!readCount(buffer, kBoundaryMinBytes, count))
        return buffer;
    hatch.mBoundaries.setPhysicalLength(int(count));
    for (uint32_t i = 0; i < count && buffer.status() == Tyrn::eOk; ++i) {
        auto* pBoundary = new HatchBoundary;
        hatch.mBoundaries.append(pBoundary);
        readBoundary(buffer, *pBoundary);
    }
    return buffer;
}

Buffer& readBufferPoint3d(Buffer& buffer, TyGePoint3d& point)
{
    BufferFiler filer(&buffer);
    if (Tyrn::ErrorStatus es = TyGeFileIO::inFields(&filer, point); es != 0)
        buffer.fail(es);
    return buffer;
}

Buffer& readBufferVector3d(Buffer& buffer, TyGeVector3d& vector)
{
    BufferFiler filer(&buffer);
    if (Tyrn::ErrorStatus es = TyGeFileIO::inFields(&filer, vector); es != 0)
        buffer.fail(es);
    return buffer;
}

}
