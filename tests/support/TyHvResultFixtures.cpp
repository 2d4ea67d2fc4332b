/*
 * Builds small result streams with known geometry, as bytes, for a box, a cylinder, a cut box and
 * several views of a plate with a hole. Each builder writes the header, then one body, its edges
 * and the end marks, and in the section views a hatch after those. The curves are local objects
 * that live just around the write call, so the writer has to be done with them when it returns.
 * The box, cylinder and cut box go to the stream writer as they are, while the plate goes through
 * PlateWriter, which scales it first. The function all pairs the results with file names.
 */
#include "TyHvResultFixtures.h"

#include "TyHvResultStreamWriter.h"

#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt2d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeMatrix2d.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace TyHvResultFixtures {

namespace {

using Writer = TyHvResultStreamWriter;

// A fixed id keeps the bytes of box() the same from run to run.
constexpr GUID kBoxGuid{0x6c1f2a30, 0x51b4, 0x4e0a, {0x9d, 0x12, 0x3a, 0x44, 0x5b, 0x66, 0x7c, 0x81}};

// The edges of the box [0, 10] x [0, 20] x [0, 30], each from one corner to another.
struct BoxEdge {
    TyGePoint3d start;
    TyGePoint3d end;
};

// The position in the list serves as the edge number: 0 to 3 go round the face y = 0, 4 to 7 round
// the face y = depthY, and 8 to 11 join the two. section() picks 4 to 7 by position, so the order
// must stay.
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
    // The corners are visited in the order in which the faces above start their edges, so edge 8
    // joins the starts of edges 0 and 4.
    for (const auto& [cx, cz] : {std::pair{0.0, 0.0}, std::pair{x, 0.0}, std::pair{x, z}, std::pair{0.0, z}})
        edges.push_back({TyGePoint3d(cx, 0, cz), TyGePoint3d(cx, depthY, cz)});
    return edges;
}

// The corner is the one farthest from the eye that box() sets at (50, -50, 50). Three edges meet
// there, numbers 4, 7 and 8, and are hidden; the other nine are visible. The fixed y of 20 fits
// only a box of that depth.
bool touchesHiddenCorner(const BoxEdge& edge)
{
    const TyGePoint3d corner(0, 20, 0);
    return edge.start == corner || edge.end == corner;
}

constexpr GUID kPlateGuid{0x2b7d9e41, 0x0c63, 0x4f58, {0xa1, 0x07, 0x5e, 0x92, 0x3d, 0xc4, 0x18, 0x6f}};
constexpr uint64_t kPlateBodyId = 5;
// The feature ids tell the edges apart by origin: the block, the hole, and what a view adds by
// cutting, which covers both the section's cut face and the arcs round the detail.
constexpr uint32_t kPlateFeature = 1;
constexpr uint32_t kHoleFeature = 2;
constexpr uint32_t kCutFeature = 3;
// The block has twelve edges, numbered 0 to 11, so the hole's circles continue at 12 and 13.
constexpr int32_t kHoleTopCircle = 12;
constexpr int32_t kHoleBottomCircle = 13;
constexpr int32_t kHoleFace = 6;
// The section cuts the plate in the plane y = 30, through the middle of the hole.
constexpr double kCutY = 30.0;
// The hole and the detail boundary, seen from the front, are centred half-way up the plate.
constexpr double kMidHeight = kPlateThickness / 2;

// The edges of the plate's block, numbered as the model numbers them: the front face (y = 0),
// the back face (y = 60), then the four edges along y.
std::vector<BoxEdge> plateEdges()
{
    const double x = kPlateLength;
    const double z = kPlateThickness;
    std::vector<BoxEdge> edges;
    // Each pass adds bottom, right, top and left. In the front face the bottom is thus edge 0,
    // running along x, and the top is edge 2, running against x; plateDetail depends on both the
    // numbers and the directions.
    for (double y : {0.0, kPlateWidth}) {
        edges.push_back({TyGePoint3d(0, y, 0), TyGePoint3d(x, y, 0)});
        edges.push_back({TyGePoint3d(x, y, 0), TyGePoint3d(x, y, z)});
        edges.push_back({TyGePoint3d(x, y, z), TyGePoint3d(0, y, z)});
        edges.push_back({TyGePoint3d(0, y, z), TyGePoint3d(0, y, 0)});
    }
    for (const auto& [cx, cz] : {std::pair{0.0, 0.0}, std::pair{x, 0.0}, std::pair{x, z}, std::pair{0.0, z}})
        edges.push_back({TyGePoint3d(cx, 0, cz), TyGePoint3d(cx, kPlateWidth, cz)});
    return edges;
}

// A writer of the plate's results: the plate is drawn in millimetres here and written in the
// engine's centimetres, points, curves and fills alike.
class PlateWriter {
public:
    // The header is taken by value, so scaling doesn't touch the caller's. Only the eye and the
    // target are converted: the up vector is a direction, and the image corners must already be in
    // centimetres.
    void header(Writer::Header header)
    {
        header.eye = toEngine(header.eye);
        header.target = toEngine(header.target);
        mWriter.header(header);
    }
    void body(const Writer::Body& body) { mWriter.body(body); }
    void edge(Writer::Edge edge)
    {
        // Owns the scaled copies until the writer has read them; the edge holds bare pointers into
        // it. A curve used both as full curve and as segment is copied twice, which does no harm
        // to the written values.
        std::vector<std::unique_ptr<TyGeCurve3d>> curves;
        edge.pFullCurve = toEngine(edge.pFullCurve, curves);
        for (auto& segment : edge.segments)
            segment.first = toEngine(segment.first, curves);
        mWriter.edge(edge);
    }
    void hatch(Writer::Hatch hatch)
    {
        std::vector<std::unique_ptr<TyGeCurve2d>> curves;
        for (Writer::Boundary& boundary : hatch.boundaries)
            for (auto& region : boundary.regions)
                for (auto& loop : region)
                    for (const TyGeCurve2d*& pCurve : loop)
                        pCurve = toEngine(pCurve, curves);
        mWriter.hatch(hatch);
    }
    // Edges have to be written before this call and a hatch after it, as plateSection does.
    void endBodies() { mWriter.endOfEdges().endOfBodies(); }
    const std::vector<uint8_t>& bytes() const { return mWriter.bytes(); }

private:
    // With this factor the cut plane at y = 30 is written at y = 3.
    static constexpr double kCentimetresPerMillimetre = 0.1;

    static TyGePoint3d toEngine(const TyGePoint3d& point)
    {
        return TyGePoint3d(point.x * kCentimetresPerMillimetre, point.y * kCentimetresPerMillimetre,
                           point.z * kCentimetresPerMillimetre);
    }
    // Scales a copy, so the caller's curve stays in millimetres and can be used again. The copy
    // belongs to keep, and the returned pointer stays valid while keep grows, because only the
    // owning pointers move. Null stays null, which lets an edge without a full curve pass through
    // unchanged.
    template <class Curve, class Matrix>
    static const Curve* scaled(const Curve* pCurve, std::vector<std::unique_ptr<Curve>>& keep, const Matrix& scaling)
    {
        if (!pCurve)
            return nullptr;
        keep.emplace_back(static_cast<Curve*>(pCurve->copy()));
        keep.back()->transformBy(scaling);
        return keep.back().get();
    }
    static const TyGeCurve3d* toEngine(const TyGeCurve3d* pCurve, std::vector<std::unique_ptr<TyGeCurve3d>>& keep)
    {
        return scaled(pCurve, keep, TyGeMatrix3d::scaling(kCentimetresPerMillimetre));
    }
    static const TyGeCurve2d* toEngine(const TyGeCurve2d* pCurve, std::vector<std::unique_ptr<TyGeCurve2d>>& keep)
    {
        return scaled(pCurve, keep, TyGeMatrix2d::scaling(kCentimetresPerMillimetre));
    }

    Writer mWriter;
};

// Starts a stream and returns it with the header and the body already written, ready for edges.
// Every plate view looks at the middle of the plate and uses the same body id and guid, so the
// views differ in eye, up vector, label and flags but show one and the same body.
PlateWriter plateWriter(uint64_t viewId, const char16_t* label, const TyGePoint3d& eye, const TyGeVector3d& up,
                        uint8_t flags, const TyString* pImagePath = nullptr)
{
    PlateWriter writer;
    Writer::Header header;
    if (pImagePath) {
        // The front face as the engine's image covers it, in the engine's centimetres about the
        // view's middle.
        header.imagePresent = true;
        header.imagePath = *pImagePath;
        // Dividing by 20 halves the size and turns millimetres into centimetres in one step: a
        // length of 100 would span -5 to 5. PlateWriter::header leaves these points alone, so they
        // must not be given in millimetres.
        header.imagePoint1 = TyGePoint3d(-kPlateLength / 20, -kPlateThickness / 20, 0);
        header.imagePoint2 = TyGePoint3d(kPlateLength / 20, kPlateThickness / 20, 0);
    }
    header.sourceDrawingViewId = viewId;
    header.label = label;
    header.eye = eye;
    header.target = TyGePoint3d(kPlateLength / 2, kPlateWidth / 2, kMidHeight);
    header.upVector = up;
    writer.header(header);
    Writer::Body body;
    body.bodyId = kPlateBodyId;
    body.guid = kPlateGuid;
    body.occPath = {1};
    body.flags = flags;
    writer.body(body);
    return writer;
}

// Seen from the front: the eye in front of the plate's middle, z up.
PlateWriter frontWriter(uint64_t viewId, const char16_t* label, uint8_t flags, const TyString* pImagePath = nullptr)
{
    // The front face lies at y = 0, so a negative y puts the eye before it, at the height of the
    // target, looking straight along y.
    return plateWriter(viewId, label, TyGePoint3d(kPlateLength / 2, -70, kMidHeight), TyGeVector3d(0, 0, 1), flags,
                       pImagePath);
}

// Each plate edge whose two ends satisfy `keep`, as one visible segment of its model edge.
void writePlateEdges(PlateWriter& writer, bool (*keep)(const TyGePoint3d& point))
{
    const std::vector<BoxEdge> edges = plateEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        // Both ends must pass, which drops the edges that only touch the face. The front face
        // keeps edges 0 to 3, the top face edges 2, 6, 10 and 11.
        if (!keep(edges[i].start) || !keep(edges[i].end))
            continue;
        TyGeLineSeg3d seg(edges[i].start, edges[i].end);
        Writer::Edge edge;
        // The number is the position among all plate edges, not among those written, so an edge
        // has the same index in each view that shows it.
        edge.index = int32_t(i);
        edge.featureId = kPlateFeature;
        edge.pFullCurve = &seg;
        edge.segments = {{&seg, true}};
        writer.edge(edge);
    }
}

// The hole's silhouette lines seen from the front, behind the front face: the lines of the hole
// wall at its left and right, from the bottom face to the top face.
void writeHiddenHoleSilhouettes(PlateWriter& writer, double holeX)
{
    for (int32_t silhouette : {0, 1}) {
        const double x = holeX + (silhouette == 0 ? -kPlateHoleRadius : kPlateHoleRadius);
        TyGeLineSeg3d line(TyGePoint3d(x, kCutY, 0), TyGePoint3d(x, kCutY, kPlateThickness));
        Writer::Edge edge;
        // For face 6 the packed value is 12288 or 12289, and its complement -12289 or -12290. The
        // result is negative, so it can't collide with the index of a model edge. No full curve is
        // set, as the line depends on the view direction and is no edge of the model.
        edge.index = ~((kHoleFace << 11) | silhouette);
        edge.featureId = kHoleFeature;
        edge.segments = {{&line, false}};
        writer.edge(edge);
    }
}

// Angles start along x and turn towards y, so 0 to pi is the half with y from 30 up, away from the
// front, and 0 to 2 pi is the whole circle.
TyGeCircArc3d holeCircle(double holeX, double z, double startAngle, double endAngle)
{
    return TyGeCircArc3d(TyGePoint3d(holeX, kCutY, z), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, kPlateHoleRadius,
                         startAngle, endAngle);
}

bool onFrontFace(const TyGePoint3d& point)
{
    // Exact comparison works because the points are tested in millimetres, before any scaling, and
    // carry the very constant they were built from.
    return point.y == 0.0;
}

bool onTopFace(const TyGePoint3d& point)
{
    return point.z == kPlateThickness;
}

// The two rectangles of the cut face either side of the hole, corner after corner in the cut
// plane's (x, z).
std::vector<std::vector<TyGePoint2d>> cutFaceLoops(double holeX)
{
    const double z = kPlateThickness;
    // The hole must lie inside the plate's length, with left above 0 and right below kPlateLength;
    // otherwise a rectangle would collapse or turn over.
    const double left = holeX - kPlateHoleRadius;
    const double right = holeX + kPlateHoleRadius;
    return {{TyGePoint2d(0, 0), TyGePoint2d(left, 0), TyGePoint2d(left, z), TyGePoint2d(0, z)},
            {TyGePoint2d(right, 0), TyGePoint2d(kPlateLength, 0), TyGePoint2d(kPlateLength, z), TyGePoint2d(right, z)}};
}

}

std::vector<uint8_t> box()
{
    Writer writer;
    Writer::Header header;
    header.sourceDrawingViewId = 101;
    header.label = u"Box";
    header.eye = TyGePoint3d(50, -50, 50);
    // The up vector is at right angles to the line from the origin to the eye: -50 - 50 + 100 = 0.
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
        // The model edge and its single segment are the same line, so only the flag tells a hidden
        // edge from a visible one.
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
    // This header goes straight to the stream writer, so the corners are written as they stand: 10
    // wide and 20 high, the size of the cylinder seen from the front.
    header.imagePoint1 = TyGePoint3d(-5, 0, 0);
    header.imagePoint2 = TyGePoint3d(5, 20, 0);
    writer.header(header);
    Writer::Body body;
    body.bodyId = 7;
    body.flags = 0x20;   // hidden lines shown
    writer.body(body);
    // Index 0 is the top circle at z = 20, index 1 the bottom one at z = 0.
    for (int32_t index : {0, 1}) {
        double z = index == 0 ? 20.0 : 0.0;
        TyGeCircArc3d circle(TyGePoint3d(0, 0, z), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 5.0, 0.0, 2 * kPi);
        // The eye is at y = -50, so the half from 0 to pi, where y is positive, lies behind and is
        // hidden; the half from pi to 2 pi faces the eye. Together they cover the full circle
        // without overlap.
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
        // With face 2 the ids are -4097 for the left line and -4098 for the right one.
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
    // A depth of 10 ends the box at the cutting plane, half-way through the full 20, so its back
    // face, edges 4 to 7, is the outline of the cut.
    std::vector<BoxEdge> edges = boxEdges(10.0);
    std::vector<BoxEdge> cutFace(edges.begin() + 4, edges.begin() + 8);
    for (size_t i = 0; i < cutFace.size(); ++i) {
        TyGeLineSeg3d seg(cutFace[i].start, cutFace[i].end);
        Writer::Edge edge;
        // Numbers from 100 keep the cut edges apart from the model's 0 to 11. They have no full
        // curve, since the cut makes them and the model doesn't contain them.
        edge.index = int32_t(100 + i);
        edge.featureId = 3;
        edge.segments = {{&seg, true}};
        writer.edge(edge);
    }
    writer.endOfEdges().endOfBodies();
    // The loop uses the cut plane's own axes, x and z, and each line starts where the one before
    // ends, so the four close the outline.
    TyGeLineSeg2d bottom(TyGePoint2d(0, 0), TyGePoint2d(10, 0));
    TyGeLineSeg2d right(TyGePoint2d(10, 0), TyGePoint2d(10, 30));
    TyGeLineSeg2d top(TyGePoint2d(10, 30), TyGePoint2d(0, 30));
    TyGeLineSeg2d left(TyGePoint2d(0, 30), TyGePoint2d(0, 0));
    Writer::Hatch hatch;
    hatch.bodyId = 2;
    Writer::Boundary boundary;
    // The normal points against y, towards the eye at y = -40.
    boundary.normal = TyGeVector3d(0, -1, 0);
    // The braces stand for one region holding one loop of four lines.
    boundary.regions = {{{&bottom, &right, &top, &left}}};
    hatch.boundaries = {boundary};
    writer.hatch(hatch);
    return writer.bytes();
}

std::vector<uint8_t> plateBase(double holeX)
{
    PlateWriter writer = frontWriter(kPlateBaseViewId, u"Front", 0x20);
    writePlateEdges(writer, onFrontFace);
    // Only these two lines depend on holeX: from the front, moving the hole leaves the plate's
    // outline as it is.
    writeHiddenHoleSilhouettes(writer, holeX);
    writer.endBodies();
    return writer.bytes();
}

std::vector<uint8_t> plateBaseShaded(const TyString& imagePath)
{
    // Apart from the image in the header this matches plateBase() for a hole at kPlateHoleX. The
    // bytes depend on the path given, and all() doesn't list them.
    PlateWriter writer = frontWriter(kPlateBaseViewId, u"Front", 0x20, &imagePath);
    writePlateEdges(writer, onFrontFace);
    writeHiddenHoleSilhouettes(writer, kPlateHoleX);
    writer.endBodies();
    return writer.bytes();
}

std::vector<uint8_t> plateModelSpace()
{
    // Same geometry as the front view under another view id and label, so the two can be told
    // apart by the header alone.
    PlateWriter writer = frontWriter(kPlateModelSpaceViewId, u"Model", 0x20);
    writePlateEdges(writer, onFrontFace);
    writeHiddenHoleSilhouettes(writer, kPlateHoleX);
    writer.endBodies();
    return writer.bytes();
}

std::vector<uint8_t> plateProjected(double holeX)
{
    constexpr double kPi = std::numbers::pi;
    // The eye is above the plate's middle and looks down, so z can't serve as the up direction and
    // y takes its place.
    PlateWriter writer = plateWriter(kPlateProjectedViewId, u"Top", TyGePoint3d(kPlateLength / 2, kPlateWidth / 2, 105),
                                TyGeVector3d(0, 1, 0), 0x20);
    writePlateEdges(writer, onTopFace);
    TyGeCircArc3d circle = holeCircle(holeX, kPlateThickness, 0.0, 2 * kPi);
    Writer::Edge edge;
    edge.index = kHoleTopCircle;
    edge.featureId = kHoleFeature;
    edge.pFullCurve = &circle;
    edge.segments = {{&circle, true}};
    writer.edge(edge);
    writer.endBodies();
    return writer.bytes();
}

std::vector<uint8_t> plateSection(double holeX)
{
    constexpr double kPi = std::numbers::pi;
    PlateWriter writer = frontWriter(kPlateSectionViewId, u"Section A-A", 0x40);
    const std::vector<std::vector<TyGePoint2d>> loops = cutFaceLoops(holeX);
    // The counter runs on across both rectangles, giving 100 to 107, so that no two cut edges
    // share an index.
    int32_t index = 100;
    for (const std::vector<TyGePoint2d>& loop : loops) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const TyGePoint2d& from = loop[i];
            // The remainder closes the loop: after corner 3 comes corner 0. The second coordinate
            // of these points is the height, which is why from.y goes to z below.
            const TyGePoint2d& to = loop[(i + 1) % loop.size()];
            TyGeLineSeg3d seg(TyGePoint3d(from.x, kCutY, from.y), TyGePoint3d(to.x, kCutY, to.y));
            Writer::Edge edge;
            edge.index = index++;
            edge.featureId = kCutFeature;
            edge.segments = {{&seg, true}};
            writer.edge(edge);
        }
    }
    // Behind the cut the far half of each hole circle (y from 30 up) shows through the gap.
    for (int32_t circleIndex : {kHoleTopCircle, kHoleBottomCircle}) {
        const double z = circleIndex == kHoleTopCircle ? kPlateThickness : 0.0;
        // The full curve is the whole model circle, while the only segment is the half that can be
        // seen; the near half was cut away.
        TyGeCircArc3d circle = holeCircle(holeX, z, 0.0, 2 * kPi);
        TyGeCircArc3d farHalf = holeCircle(holeX, z, 0.0, kPi);
        Writer::Edge edge;
        edge.index = circleIndex;
        edge.featureId = kHoleFeature;
        edge.pFullCurve = &circle;
        edge.segments = {{&farHalf, true}};
        writer.edge(edge);
    }
    writer.endBodies();
    Writer::Boundary boundary;
    boundary.normal = TyGeVector3d(0, -1, 0);
    // Owns the hatch lines, as the boundary stores bare pointers. It must outlive the call to
    // writer.hatch, and holding each line by pointer keeps its address fixed while the vector
    // grows.
    std::vector<std::unique_ptr<TyGeLineSeg2d>> sides;
    for (const std::vector<TyGePoint2d>& loop : loops) {
        std::vector<const TyGeCurve2d*> curves;
        for (size_t i = 0; i < loop.size(); ++i) {
            sides.push_back(std::make_unique<TyGeLineSeg2d>(loop[i], loop[(i + 1) % loop.size()]));
            curves.push_back(sides.back().get());
        }
        // Each rectangle becomes a region of its own with a single loop, because the hole
        // separates them completely.
        boundary.regions.push_back({curves});
    }
    Writer::Hatch hatch;
    hatch.bodyId = kPlateBodyId;
    hatch.boundaries = {boundary};
    writer.hatch(hatch);
    return writer.bytes();
}

// Shows the part of the front face inside a circle, bounded by two clipped edges and two arcs. The
// radius must be larger than half the thickness, or the circle would not cross the edges and the
// root and the arcsine below would have no proper value. With a half thickness of 3 and a radius
// of 5, the half chord would be 4.
std::vector<uint8_t> plateDetail(double holeX)
{
    constexpr double kPi = std::numbers::pi;
    // The circle stays at the original hole position whatever holeX is, so a moved hole shifts
    // within the detail and doesn't take the frame along.
    const double centreX = kPlateHoleX;
    PlateWriter writer = frontWriter(kPlateDetailViewId, u"Detail B", 0x20);
    // The circle cuts the bottom and top edges of the front face half a thickness from its centre.
    const double halfChord = std::sqrt(kPlateDetailRadius * kPlateDetailRadius - kMidHeight * kMidHeight);
    const std::vector<BoxEdge> edges = plateEdges();
    const int32_t bottomEdge = 0;
    const int32_t topEdge = 2;
    for (int32_t index : {bottomEdge, topEdge}) {
        const BoxEdge& model = edges[size_t(index)];
        const double z = model.start.z;
        // The part inside keeps the direction of the model edge.
        const double direction = model.end.x > model.start.x ? 1.0 : -1.0;
        TyGeLineSeg3d full(model.start, model.end);
        // The top edge runs against x, so direction is -1 and the segment goes from centreX +
        // halfChord to centreX - halfChord; the bottom edge goes the other way.
        TyGeLineSeg3d inside(TyGePoint3d(centreX - direction * halfChord, 0, z),
                             TyGePoint3d(centreX + direction * halfChord, 0, z));
        Writer::Edge edge;
        edge.index = index;
        edge.featureId = kPlateFeature;
        edge.pFullCurve = &full;
        edge.segments = {{&inside, true}};
        writer.edge(edge);
    }
    writeHiddenHoleSilhouettes(writer, holeX);
    // The boundary's arcs on the front face: angle 0 along x, a quarter turn up z.
    const double halfAngle = std::asin(kMidHeight / kPlateDetailRadius);
    int32_t index = 200;
    // The arc about angle 0 closes the right side and the one about pi the left. Each reaches
    // halfAngle to both sides, which puts its ends at z = 0 and at the full thickness, exactly
    // where the clipped edges end.
    for (double middle : {0.0, kPi}) {
        TyGeCircArc3d arc(TyGePoint3d(centreX, 0, kMidHeight), TyGeVector3d(0, -1, 0), TyGeVector3d::kXAxis,
                          kPlateDetailRadius, middle - halfAngle, middle + halfAngle);
        Writer::Edge edge;
        edge.index = index++;
        edge.featureId = kCutFeature;
        edge.featureBits = 2;
        edge.segments = {{&arc, true}};
        writer.edge(edge);
    }
    writer.endBodies();
    return writer.bytes();
}

std::vector<Named> all()
{
    // Each call builds all streams anew. The base, projected, section and detail views appear
    // twice, with the default hole position and with the moved one, so that a test can compare a
    // view before and after the change.
    return {
        {"box.hvr", box()},
        {"cylinder.hvr", cylinder()},
        {"section.hvr", section()},
        {"plate_base.hvr", plateBase()},
        {"plate_projected.hvr", plateProjected()},
        {"plate_section.hvr", plateSection()},
        {"plate_detail.hvr", plateDetail()},
        {"plate_base_moved.hvr", plateBase(kPlateMovedHoleX)},
        {"plate_projected_moved.hvr", plateProjected(kPlateMovedHoleX)},
        {"plate_section_moved.hvr", plateSection(kPlateMovedHoleX)},
        {"plate_detail_moved.hvr", plateDetail(kPlateMovedHoleX)},
        {"plate_model_space.hvr", plateModelSpace()},
    };
}

}
