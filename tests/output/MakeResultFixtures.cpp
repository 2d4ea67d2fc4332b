// Writes the projection results of tests/fixtures and the seed corpus of the result-stream
// fuzzer: make_result_fixtures FIXTURES_DIR [CORPUS_DIR]. The files are committed; the fixture
// test checks that they still match what this program writes.
#include "TyHvResultFixtures.h"
#include "TyHvResultStreamWriter.h"

#include "ge/TyGeCircArc2d.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeEllipArc2d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt2d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve2d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePolyline2d.h"
#include "ge/TyGePolyline3d.h"

#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>

namespace {

using Writer = TyHvResultStreamWriter;

// A file that cannot be opened leaves the stream in a failed state, so the write does nothing and
// the result is false. The folder must already exist, as the stream does not create it.
bool save(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    // Binary mode keeps a byte of value 10 from being expanded to two bytes on Windows.
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

Writer headerOnly()
{
    Writer writer;
    Writer::Header header;
    header.label = u"Seed";
    header.upVector = TyGeVector3d(0, 1, 0);
    writer.header(header);
    return writer;
}

// One edge with a segment of every 3D kind, a thread, and a hatch of every 2D kind.
std::vector<uint8_t> everyKind()
{
    constexpr double kPi = std::numbers::pi;
    // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. Repeating each end value three
    // times makes the curve start at the first control point and end at the last.
    const double knots[] = {0, 0, 0, 1, 1, 1};
    TyGeLineSeg3d seg;
    TyGeLine3d line;
    TyGeCircArc3d arc;
    TyGeEllipArc3d ellipse(TyGePoint3d::kOrigin, TyGeVector3d::kXAxis, TyGeVector3d::kYAxis, 2, 1, 0, kPi);
    TyGePolyline3d polyline(TyGePoint3dArray{TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 1)});
    TyGeNurbCurve3d nurbs(2, TyGeKnotVector(6, knots), TyGePoint3dArray{TyGePoint3d(1, 0, 0), TyGePoint3d(1, 1, 0), TyGePoint3d(0, 1, 0)},
                          TyGeDoubleArray{1.0, 0.7, 1.0});
    TyGeLineSeg2d seg2d;
    TyGeLine2d line2d;
    TyGeCircArc2d arc2d;
    TyGeEllipArc2d ellipse2d;
    TyGePolyline2d polyline2d(TyGePoint2dArray{TyGePoint2d(0, 0), TyGePoint2d(1, 1)});
    TyGeNurbCurve2d nurbs2d(2, TyGeKnotVector(6, knots), TyGePoint2dArray{TyGePoint2d(1, 0), TyGePoint2d(1, 1), TyGePoint2d(0, 1)});

    Writer writer = headerOnly();
    Writer::Body body;
    body.bodyId = 3;
    body.occPath = {1, 2, 3};
    body.transform = TyGeMatrix3d::rotation(0.5, TyGeVector3d::kZAxis);
    writer.body(body);
    Writer::Edge edge;
    edge.engineType = 3;
    // The edge and the hatch hold only the addresses of the curves above, so they must be written
    // before this function returns.
    edge.pFullCurve = &nurbs;
    edge.thread.pairs = {{1, 2}};
    // The last segment has no curve, so that a reader also meets a null one.
    edge.segments = {{&seg, true}, {&line, false}, {&arc, true}, {&ellipse, true}, {&polyline, false}, {&nurbs, true}, {nullptr, true}};
    // Hatches come after the end of the bodies and refer back to a body by its id, here 3.
    writer.edge(edge).endOfEdges().endOfBodies();
    Writer::Hatch hatch;
    hatch.bodyId = 3;
    Writer::Boundary boundary;
    boundary.regions = {{{&seg2d, &line2d, &arc2d}, {&ellipse2d, &polyline2d, &nurbs2d}}};
    hatch.boundaries = {boundary};
    writer.hatch(hatch);
    return writer.bytes();
}

// Writes the edge field by field, since Writer::Edge takes its segments as a list. The final count
// claims 4294967280 entries, yet only the end of the bodies follows.
std::vector<uint8_t> damagedSegmentCount()
{
    Writer writer = headerOnly();
    Writer::Body body;
    body.bodyId = 4;
    writer.body(body).u32(0).u8(0).u32(1).u32(0).curve3d(nullptr).u32(0xFFFFFFF0).endOfBodies();
    return writer.bytes();
}

}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_result_fixtures FIXTURES_DIR [CORPUS_DIR]\n");
        return 2;
    }
    bool ok = true;
    for (const TyHvResultFixtures::Named& fixture : TyHvResultFixtures::all())
        ok = save(argv[1], fixture.fileName, fixture.bytes) && ok;
    if (argc < 3)
        return ok ? 0 : 1;
    for (const TyHvResultFixtures::Named& fixture : TyHvResultFixtures::all())
        ok = save(argv[2], fixture.fileName, fixture.bytes) && ok;
    // The corpus also gets streams that are not fixtures, from eight zero bytes to a header
    // directly followed by the end of the bodies.
    ok = save(argv[2], "reserved_only.hvr", std::vector<uint8_t>(8, 0)) && ok;
    ok = save(argv[2], "terminator_only.hvr", headerOnly().endOfBodies().bytes()) && ok;
    ok = save(argv[2], "every_kind.hvr", everyKind()) && ok;
    ok = save(argv[2], "damaged_segment_count.hvr", damagedSegmentCount()) && ok;
    return ok ? 0 : 1;
}
