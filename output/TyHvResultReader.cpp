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

#include <cassert>
#include <cstring>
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

// The fixed head of an edge record, taken with one check: the edge index, the engine edge type,
// the feature id, the feature-type bits and the full curve's kind code.
constexpr uint64_t kEdgeHeadBytes = 4 + 1 + 4 + 4 + 4;

// Values taken in order from bytes checked beforehand to hold them all.
class CheckedBytes {
public:
    CheckedBytes(const uint8_t* pBytes, uint64_t size) : mpBytes(pBytes), mpEnd(pBytes + size) {}

    template <class T> T next()
    {
        assert(sizeof(T) <= size_t(mpEnd - mpBytes) && "more values taken than were checked");
        T value;
        std::memcpy(&value, mpBytes, sizeof value);
        mpBytes += sizeof value;
        return value;
    }

private:
    const uint8_t* mpBytes;
    const uint8_t* mpEnd;
};

// The segment curves, kept from edge to edge to be read into again instead of being made anew.
// Slot i holds the curve of the last edge's segment i with its kind, which most edges repeat; a
// segment of another kind puts the slot's curve among the spares of that curve's kind and takes
// a spare of its own kind, or a new curve when there is none. The curves stay the reader's: an
// edge's segments lend them to the receiver.
class SegmentCurves {
public:
    SegmentCurves() = default;
    SegmentCurves(const SegmentCurves&) = delete;
    SegmentCurves& operator=(const SegmentCurves&) = delete;
    ~SegmentCurves()
    {
        for (const Slot& slot : mSlots)
            delete slot.pCurve;
        for (std::vector<TyGeCurve3d*>& spares : mSpares)
            for (TyGeCurve3d* pCurve : spares)
                delete pCurve;
    }

    // Makes a slot, empty until a curve is put in it, for each of an edge's `count` segments, so
    // that curveFor needs no check of its own. A failed allocation throws.
    void holdSlots(size_t count)
    {
        if (count > mSlots.size())
            mSlots.resize(count);
    }

    // The curve that segment `index` (below the count given to holdSlots), of kind `code`, is to
    // be read into; null for a code that names no curve of the stream (kind 15 or an unlisted
    // code). A failed allocation throws.
    TyGeCurve3d* curveFor(size_t index, uint32_t code)
    {
        assert(index < mSlots.size() && "a segment without a slot held for it");
        Slot& slot = mSlots[index];
        if (slot.kind == code)
            return slot.pCurve;
        return refillSlot(slot, code);
    }

private:
    struct Slot {
        TyGeCurve3d* pCurve = nullptr;
        uint32_t kind = 0;
    };

    TyGeCurve3d* refillSlot(Slot& slot, uint32_t code)
    {
        std::vector<TyGeCurve3d*>* pWanted = sparesOf(code);
        if (!pWanted)
            return nullptr;
        if (slot.pCurve) {
            sparesOf(slot.kind)->push_back(slot.pCurve);
            slot = Slot();
        }
        if (pWanted->empty()) {
            slot = {newCurveOf(code), code};
            return slot.pCurve;
        }
        slot = {pWanted->back(), code};
        pWanted->pop_back();
        return slot.pCurve;
    }

    std::vector<TyGeCurve3d*>* sparesOf(uint32_t kind)
    {
        switch (kind) {
        case TyGe::kLineSeg3d: return &mSpares[0];
        case TyGe::kCircArc3d: return &mSpares[1];
        case TyGe::kEllipArc3d: return &mSpares[2];
        case TyGe::kLine3d: return &mSpares[3];
        case TyGe::kPolyline3d: return &mSpares[4];
        case TyGe::kNurbCurve3d: return &mSpares[5];
        default: return nullptr;
        }
    }

    static TyGeCurve3d* newCurveOf(uint32_t kind)
    {
        switch (kind) {
        case TyGe::kLineSeg3d: return new TyGeLineSeg3d;
        case TyGe::kCircArc3d: return new TyGeCircArc3d;
        case TyGe::kEllipArc3d: return new TyGeEllipArc3d;
        case TyGe::kLine3d: return new TyGeLine3d;
        case TyGe::kPolyline3d: return new TyGePolyline3d;
        default: return new TyGeNurbCurve3d;   // the last kind sparesOf lists
        }
    }

    std::vector<Slot> mSlots;
    std::vector<TyGeCurve3d*> mSpares[6];
};

}

// The body, edge and hatch records shared by every reading, made on first use.
struct ResultReader::CurrentRecords {
    BodyInstanceInfo body;
    EdgeInfo edge;
    BodyHatch hatch;
    SegmentCurves segmentCurves;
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

// Reads a curve of the kind of `curve` (its tagged form) in place at the cursor, leaving the
// cursor where it is; `taken` is set to the bytes it took. False, with the buffer failed, when it
// does not read whole.
template <class Curve>
bool readCurveAtCursor(Buffer& buffer, Curve& curve, size_t& taken)
{
    if (Tyrn::ErrorStatus es = TyGeFileIO::inFields(buffer.cursor(), size_t(buffer.bytesLeft()), curve, taken);
        es != 0) {
        buffer.fail(es);
        return false;
    }
    return true;
}

// Reads a curve as readCurveAtCursor does and moves past it.
template <class Curve>
bool readCurveInPlace(Buffer& buffer, Curve& curve)
{
    size_t taken = 0;
    return readCurveAtCursor(buffer, curve, taken) && buffer.skip(taken);
}

template <class Curve, class Base>
void readCurveFields(Buffer& buffer, Base*& pCurve)
{
    std::unique_ptr<Curve> pNew(new (std::nothrow) Curve);
    if (!pNew) {
        buffer.fail(Tyrn::eOutOfMemory);
        return;
    }
    if (readCurveInPlace(buffer, *pNew))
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
void resetEdge(EdgeInfo& edge)
{
    edge.mEdgeIndex = EdgeInfo::kEndOfEdges;
    edge.mEdgeType = EdgeInfo::kModelEdge;
    edge.mFeatureId = 0;
    edge.mFeatureTypeBits = 0;
    edge.mSegments.removeAll();
    edge.mpFullCurve = nullptr;
    edge.mpThreadInfo = nullptr;
}

// A kept curve of kind `code` read at the cursor: the kinds most segments are of straight by
// their own kind's reader, the others by the curve's.
bool readKeptCurve(Buffer& buffer, uint32_t code, TyGeCurve3d& curve, size_t& taken)
{
    switch (code) {
    case TyGe::kLineSeg3d: return readCurveAtCursor(buffer, static_cast<TyGeLineSeg3d&>(curve), taken);
    case TyGe::kCircArc3d: return readCurveAtCursor(buffer, static_cast<TyGeCircArc3d&>(curve), taken);
    default: return readCurveAtCursor(buffer, curve, taken);
    }
}

// Segment `index` whole: its curve by the rules of readCurve3d, read into the kept curve of its
// slot (null for kind 15 and an unlisted code, which read no more), then its visible flag, taken
// with the bytes of the curve under one check. A segment that does not read whole fails the
// buffer and answers no curve.
EdgeInfo::Segment readSegment(Buffer& buffer, SegmentCurves& curves, size_t index)
{
    uint32_t code = 0;
    if (!buffer.readValue(code))
        return {nullptr, false};
    TyGeCurve3d* pKept = curves.curveFor(index, code);
    size_t taken = 0;
    if (pKept && !readKeptCurve(buffer, code, *pKept, taken))
        return {nullptr, false};
    const uint8_t* pSegment = buffer.take(taken + 1);
    if (!pSegment)
        return {nullptr, false};
    return {pKept, pSegment[taken] != 0};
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
        resetEdge(pCurrent->edge);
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
        resetEdge(edge);
    }
    resetEdge(edge);
}

// Reads one edge record; true when it is a whole edge to hand on, false for the end-of-edges
// record or a failure, whose curves are then discarded.
bool ResultReader::readEdgeRecord(CurrentRecords& current)
{
    EdgeInfo& edge = current.edge;
    const uint8_t* pHead = mBuffer.take(kEdgeHeadBytes);
    if (!pHead)
        return false;
    CheckedBytes head(pHead, kEdgeHeadBytes);
    edge.mEdgeIndex = head.next<int32_t>();
    edge.mEdgeType = head.next<uint8_t>();
    edge.mFeatureId = head.next<uint32_t>();
    edge.mFeatureTypeBits = head.next<uint32_t>();
    readCurve3dOfCode(mBuffer, head.next<uint32_t>(), edge.mpFullCurve);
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
    current.segmentCurves.holdSlots(segmentCount);
    edge.mSegments.setPhysicalLength(int(segmentCount));
    for (uint32_t i = 0; i < segmentCount; ++i)
        edge.mSegments.append(readSegment(mBuffer, current.segmentCurves, i));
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

// A 3D curve of a kind other than none after its code, by the rules of readCurve3d: kept apart
// from readCurve3dOfCode, so that the edges without a full curve pay for no more than a test.
void readNewCurve3d(Buffer& buffer, uint32_t code, TyGeCurve3d*& pCurve)
{
    switch (code) {
    case TyGe::kCircArc3d: readCurveFields<TyGeCircArc3d>(buffer, pCurve); break;
    case TyGe::kEllipArc3d: readCurveFields<TyGeEllipArc3d>(buffer, pCurve); break;
    case TyGe::kLine3d: readCurveFields<TyGeLine3d>(buffer, pCurve); break;
    case TyGe::kLineSeg3d: readCurveFields<TyGeLineSeg3d>(buffer, pCurve); break;
    case TyGe::kPolyline3d: readCurveFields<TyGePolyline3d>(buffer, pCurve); break;
    case TyGe::kNurbCurve3d: readCurveFields<TyGeNurbCurve3d>(buffer, pCurve); break;
    default: break;
    }
}

void readCurve3dOfCode(Buffer& buffer, uint32_t code, TyGeCurve3d*& pCurve)
{
    if (code == kNoCurve3d) {
        pCurve = nullptr;
        return;
    }
    readNewCurve3d(buffer, code, pCurve);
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
