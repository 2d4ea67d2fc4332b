/*
 * Decodes a byte stream into flat vectors of bodies, edges, segments and path values. One cursor
 * walks the bytes front to back: the header, then each body followed by its edges and their
 * segments, so fields must be taken or skipped in stream order. Bodies and edges refer to their
 * parts by start index and count, which stay right when a vector grows. After a failed read the
 * cursor yields only zeros.
 */
#include "BenchPlainDecoder.h"

#include "ge/TyGeEntityId.h"

#include <cstring>

namespace bench {

namespace {

constexpr uint64_t kEndOfBodies = UINT64_MAX;
constexpr uint32_t kEndOfEdges = 0x80000000u;
constexpr uint32_t kNoCurve = 15;

// A cursor that refuses to step past the end: every read checks what is left first.
class Cursor {
public:
    Cursor(const uint8_t* pBytes, size_t size) : mpBytes(pBytes), mLeft(size) {}

    bool ok() const { return mOk; }
    size_t left() const { return mLeft; }

    // Copies with memcpy because a field may start at any offset; the bytes are taken in the
    // machine's own order. Past the end it returns zero, which callers may use as a value until
    // they check ok().
    template <class T> T take()
    {
        T value{};
        if (sizeof(T) > mLeft) {
            fail();
            return value;
        }
        std::memcpy(&value, mpBytes, sizeof(T));
        mpBytes += sizeof(T);
        mLeft -= sizeof(T);
        return value;
    }
    void skip(size_t count)
    {
        if (count > mLeft) {
            fail();
            return;
        }
        mpBytes += count;
        mLeft -= count;
    }
    PlainPoint point() { return {take<double>(), take<double>(), take<double>()}; }
    void fail()
    {
        mOk = false;
        mLeft = 0;
    }

private:
    const uint8_t* mpBytes;
    size_t mLeft;
    bool mOk = true;
};

// After the first code a line takes 4 + 48 bytes and an arc 4 + 72 + 24. A missing curve takes the
// code alone and leaves the other fields as they were, so look at kind first.
void readCurve(Cursor& cursor, PlainCurve& curve)
{
    const uint32_t code = cursor.take<uint32_t>();
    if (code == kNoCurve) {
        curve.kind = PlainCurve::kNone;
        return;
    }
    // The geometry library's own form repeats the kind before the fields.
    if (cursor.take<uint32_t>() != code)
        return cursor.fail();
    if (code == TyGe::kLineSeg3d) {
        curve.kind = PlainCurve::kLine;
        curve.points[0] = cursor.point();
        curve.points[1] = cursor.point();
        return;
    }
    if (code != TyGe::kCircArc3d)
        return cursor.fail();
    curve.kind = PlainCurve::kArc;
    for (PlainPoint& point : curve.points)
        point = cursor.point();
    curve.radius = cursor.take<double>();
    curve.startAngle = cursor.take<double>();
    curve.endAngle = cursor.take<double>();
}

void readHeader(Cursor& cursor)
{
    cursor.skip(8 + 8);
    const uint32_t labelUnits = cursor.take<uint32_t>();
    cursor.skip(size_t(labelUnits) * 2);
    cursor.skip(3 * 24);
    if (cursor.take<uint8_t>() == 0)
        return;
    cursor.skip(size_t(cursor.take<uint32_t>()) * 2);
    cursor.skip(2 * 24);
}

void readBody(Cursor& cursor, PlainResult& result, PlainBody& body)
{
    if (cursor.take<uint8_t>() == 0)
        cursor.skip(16);
    // Bit i of the two masks tells how entry i is stored: A alone means 1, both mean -1, B alone
    // means 0, and neither means a double follows. With A 0x8421 and B 0x7BDE the matrix is the
    // identity and no double is read.
    const uint16_t maskA = cursor.take<uint16_t>();
    const uint16_t maskB = cursor.take<uint16_t>();
    for (int i = 0; i < 16; ++i) {
        const uint16_t bit = uint16_t(1u << i);
        if (maskA & bit)
            body.transform[i] = (maskB & bit) ? -1.0 : 1.0;
        else if (maskB & bit)
            body.transform[i] = 0.0;
        else
            body.transform[i] = cursor.take<double>();
    }
    const uint32_t pathLength = cursor.take<uint32_t>();
    // Checked before the loop so that a bad count cannot grow the vector; 20 bytes left allow 2
    // values.
    if (pathLength > cursor.left() / 8)
        return cursor.fail();
    for (uint32_t i = 0; i < pathLength; ++i)
        result.occPaths.push_back(cursor.take<uint64_t>());
    body.flags = cursor.take<uint8_t>();
}

// One edge record; false at the end-of-edges record.
bool readEdge(Cursor& cursor, PlainResult& result, PlainEdge& edge)
{
    const uint32_t index = cursor.take<uint32_t>();
    edge.index = int32_t(index);
    edge.engineType = cursor.take<uint8_t>();
    edge.featureId = cursor.take<uint32_t>();
    edge.featureBits = cursor.take<uint32_t>();
    readCurve(cursor, edge.fullCurve);
    // Thread data is not among the known kinds.
    if (edge.engineType >= 2 && edge.engineType <= 4)
        cursor.fail();
    // The end record carries the same leading fields and a curve, so these are consumed before the
    // index is tested.
    if (index == kEndOfEdges || !cursor.ok())
        return false;
    const uint32_t count = cursor.take<uint32_t>();
    // A segment takes at least 5 bytes, a curve code and the visible flag, so 23 bytes left allow
    // 4.
    if (count > cursor.left() / 5) {
        cursor.fail();
        return false;
    }
    edge.firstSegment = uint32_t(result.segments.size());
    edge.segmentCount = count;
    for (uint32_t i = 0; i < count && cursor.ok(); ++i) {
        PlainSegment& segment = result.segments.emplace_back();
        readCurve(cursor, segment.curve);
        segment.visible = cursor.take<uint8_t>() != 0;
    }
    return cursor.ok();
}

}

bool plainDecode(const uint8_t* pBytes, size_t size, PlainResult& result)
{
    result.bodies.clear();
    result.edges.clear();
    result.segments.clear();
    result.occPaths.clear();
    Cursor cursor(pBytes, size);
    readHeader(cursor);
    for (;;) {
        const uint64_t bodyId = cursor.take<uint64_t>();
        // A failed take gives 0, not the end mark, so on short input it is ok() that ends the
        // loop.
        if (!cursor.ok() || bodyId == kEndOfBodies)
            break;
        PlainBody& body = result.bodies.emplace_back();
        body.bodyId = bodyId;
        readBody(cursor, result, body);
        body.firstEdge = uint32_t(result.edges.size());
        PlainEdge edge;
        while (readEdge(cursor, result, edge))
            result.edges.push_back(edge);
        body.edgeCount = uint32_t(result.edges.size()) - body.firstEdge;
    }
    return cursor.ok();
}

}
