#include "TyHvResultFixtures.h"

#include "TyHvResultStreamWriter.h"

#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt2d.h"
#include "ge/TyGeLinearEnt3d.h"

#include <memory>
#include <numbers>

namespace TyHvResultFixtures {

namespace {

using Writer = TyHvResultStreamWriter;

constexpr GUID kBoxGuid{0x6c1f2a30, 0x51b4, 0x4e0a, {0x9d, 0x12, 0x3a, 0x44, 0x5b, 0x66, 0x7c, 0x81}};

// The edges of the box [0, 10] x [0, 20] x [0, 30], each from one corner to another.
struct BoxEdge {
    TyGePoint3d start;
    TyGePoint3d end;
};

std::vector<BoxEdge> boxEdges(double depthY)
{
    const double x = 10.0;
    const double z = 30.0;
    std::vector<BoxEdge> edges;
    for (double y : {0.0, depthY}) {
        edges.push_back({TyGePoint3d(0, y, 0), TyGePoint3d(x, y, 0)});
        edges.push_back({TyGePoint3d(x, y, 0), TyGePoint3d(x, y, z)});
        edges.push_back({TyGePoint3d(x, y, z), TyGePoint3d(0, y, z)});
        edges.push_back({TyGePoint3d(0, y, z), TyGePoint3d(0, y, 0)});
    }
    for (const auto& [cx, cz] : {std::pair{0.0, 0.0}, std::pair{x, 0.0}, std::pair{x, z}, std::pair{0.0, z}})
        edges.push_back({TyGePoint3d(cx, 0, cz), TyGePoint3d(cx, depthY, cz)});
    return edges;
}

bool touchesHiddenCorner(const BoxEdge& edge)
{
    const TyGePoint3d corner(0, 20, 0);
    return edge.start == corner || edge.end == corner;
}

}

std::vector<uint8_t> box()
{
    Writer writer;
    Writer::Header header;
    header.sourceDrawingViewId = 101;
    header.label = u"Box";
    header.eye = TyGePoint3d(50, -50, 50);
    header.upVector = TyGeVector3d(-1, 1, 2);
    writer.header(header);
    Writer::Body body;
    body.bodyId = 1;
    body.guid = kBoxGuid;
    body.occPath = {1};
    writer.body(body);
    std::vector<BoxEdge> edges = boxEdges(20.0);
    for (size_t i = 0; i < edges.size(); ++i) {
        TyGeLineSeg3d seg(edges[i].start, edges[i].end);
        Writer::Edge edge;
        edge.index = int32_t(i);
        edge.featureId = 1;
        edge.pFullCurve = &seg;
        edge.segments = {{&seg, !touchesHiddenCorner(edges[i])}};
        writer.edge(edge);
    }
    writer.endOfEdges().endOfBodies();
    return writer.bytes();
}

std::vector<uint8_t> cylinder()
{
    constexpr double kPi = std::numbers::pi;
    Writer writer;
    Writer::Header header;
    header.sourceDrawingViewId = 102;
    header.label = u"Cylinder";
    header.eye = TyGePoint3d(0, -50, 10);
    header.target = TyGePoint3d(0, 0, 10);
    header.upVector = TyGeVector3d(0, 0, 1);
    header.imagePresent = true;
    header.imagePath = u"C:\\Temp\\Halvorn_Cylinder.png";
    header.imagePoint1 = TyGePoint3d(-5, 0, 0);
    header.imagePoint2 = TyGePoint3d(5, 20, 0);
    writer.header(header);
    Writer::Body body;
    body.bodyId = 7;
    body.flags = 0x20;   // hidden lines shown
    writer.body(body);
    for (int32_t index : {0, 1}) {
        double z = index == 0 ? 20.0 : 0.0;
        TyGeCircArc3d circle(TyGePoint3d(0, 0, z), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 5.0, 0.0, 2 * kPi);
        TyGeCircArc3d back(TyGePoint3d(0, 0, z), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 5.0, 0.0, kPi);
        TyGeCircArc3d front(TyGePoint3d(0, 0, z), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 5.0, kPi, 2 * kPi);
        Writer::Edge edge;
        edge.index = index;
        edge.featureId = 1;
        edge.pFullCurve = &circle;
        edge.segments = {{&front, true}, {&back, false}};
        writer.edge(edge);
    }
    // A silhouette's view edge id is the complement of (face index << 11 | silhouette index).
    for (int32_t silhouette : {0, 1}) {
        double x = silhouette == 0 ? -5.0 : 5.0;
        TyGeLineSeg3d line(TyGePoint3d(x, 0, 0), TyGePoint3d(x, 0, 20));
        Writer::Edge edge;
        edge.index = ~((2 << 11) | silhouette);
        edge.featureId = 1;
        edge.segments = {{&line, true}};
        writer.edge(edge);
    }
    writer.endOfEdges().endOfBodies();
    return writer.bytes();
}

std::vector<uint8_t> section()
{
    Writer writer;
    Writer::Header header;
    header.sourceDrawingViewId = 103;
    header.label = u"Section A-A";
    header.eye = TyGePoint3d(5, -40, 15);
    header.target = TyGePoint3d(5, 10, 15);
    header.upVector = TyGeVector3d(0, 0, 1);
    writer.header(header);
    Writer::Body body;
    body.bodyId = 2;
    body.flags = 0x40;   // may be cut by sections
    writer.body(body);
    std::vector<BoxEdge> edges = boxEdges(10.0);
    std::vector<BoxEdge> cutFace(edges.begin() + 4, edges.begin() + 8);
    for (size_t i = 0; i < cutFace.size(); ++i) {
        TyGeLineSeg3d seg(cutFace[i].start, cutFace[i].end);
        Writer::Edge edge;
        edge.index = int32_t(100 + i);
        edge.featureId = 3;
        edge.segments = {{&seg, true}};
        writer.edge(edge);
    }
    writer.endOfEdges().endOfBodies();
    TyGeLineSeg2d bottom(TyGePoint2d(0, 0), TyGePoint2d(10, 0));
    TyGeLineSeg2d right(TyGePoint2d(10, 0), TyGePoint2d(10, 30));
    TyGeLineSeg2d top(TyGePoint2d(10, 30), TyGePoint2d(0, 30));
    TyGeLineSeg2d left(TyGePoint2d(0, 30), TyGePoint2d(0, 0));
    Writer::Hatch hatch;
    hatch.bodyId = 2;
    Writer::Boundary boundary;
    boundary.normal = TyGeVector3d(0, -1, 0);
    boundary.regions = {{{&bottom, &right, &top, &left}}};
    hatch.boundaries = {boundary};
    writer.hatch(hatch);
    return writer.bytes();
}

std::vector<Named> all()
{
    return {{"box.hvr", box()}, {"cylinder.hvr", cylinder()}, {"section.hvr", section()}};
}

}
