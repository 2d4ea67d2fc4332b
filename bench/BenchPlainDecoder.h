#pragma once
// The plain baseline of decoding a projection result: a bounds-checked decoder of the stream's
// layout into plain records, written as directly as the layout allows (no filer, no curve
// objects, records kept from one decoding to the next). It knows the curve kinds the
// benchmarks' results hold (line segments and circular arcs) and refuses any other, so that it
// is the least a decoder of these bytes can cost, not a second implementation of the reader.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

struct PlainPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A line segment (start, end) or a circular arc (center, normal, reference vector, radius,
// start and end angle).
struct PlainCurve {
    enum Kind : uint8_t { kNone, kLine, kArc };
    Kind kind = kNone;
    PlainPoint points[3];
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

struct PlainSegment {
    PlainCurve curve;
    bool visible = false;
};

struct PlainEdge {
    int32_t index = 0;
    uint8_t engineType = 0;
    uint32_t featureId = 0;
    uint32_t featureBits = 0;
    PlainCurve fullCurve;
    uint32_t firstSegment = 0;
    uint32_t segmentCount = 0;
};

struct PlainBody {
    uint64_t bodyId = 0;
    double transform[16] = {};
    uint8_t flags = 0;
    uint32_t firstEdge = 0;
    uint32_t edgeCount = 0;
};

// Every record of one result; decoding empties the vectors and keeps their capacity.
struct PlainResult {
    std::vector<PlainBody> bodies;
    std::vector<PlainEdge> edges;
    std::vector<PlainSegment> segments;
    std::vector<uint64_t> occPaths;
};

// False when the bytes do not hold a whole result of the known kinds.
bool plainDecode(const uint8_t* pBytes, size_t size, PlainResult& result);

}
