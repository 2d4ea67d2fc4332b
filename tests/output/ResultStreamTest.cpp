// The projection-result stream: the exact calls a stream makes on the output interface, the
// header, and streams that are cut off or carry damaged counts.
#include "ResultStreamTestSupport.h"

#include "ge/TyGeCircArc2d.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt2d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePolyline3d.h"
#include "output/TyHvViewEdgeType.h"

#include "TyHvAllocationSweep.h"
#include "TyHvFailingAllocation.h"
#include <algorithm>
#include <functional>
#include <numbers>

namespace {

using Writer = TyHvResultStreamWriter;
using Lines = std::vector<std::string>;

// The writer takes the curves by address. As constants of the file they outlive each stream built
// from them.
const TyGeLineSeg3d kSeg(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
const TyGeLineSeg3d kSeg2(TyGePoint3d(1, 0, 0), TyGePoint3d(1, 2, 0));
// A quarter circle of radius 2 from (2,0,0) to (0,2,0). The computed cosine of pi / 2 is not quite
// 0, which is why the expected texts give the end's x as 1.22465e-16.
const TyGeCircArc3d kArc(TyGePoint3d(0, 0, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 0.0,
                         std::numbers::pi / 2);
// Half an ellipse from (3,0,0) to (-3,0,0), where the rounded sine of pi leaves 1.22465e-16 in y.
const TyGeEllipArc3d kEllipse(TyGePoint3d(0, 0, 0), TyGeVector3d::kXAxis, TyGeVector3d::kYAxis, 3.0, 1.0, 0.0,
                              std::numbers::pi);
// Unbounded, so its recorded text has no end points.
const TyGeLine3d kLine(TyGePoint3d(1, 1, 1), TyGeVector3d::kZAxis);
const TyGePolyline3d kPolyline(TyGePoint3dArray{TyGePoint3d(0, 0, 0), TyGePoint3d(0, 1, 0), TyGePoint3d(0, 1, 1)});
// Degree 1 with two control points needs 2 + 1 + 1 = 4 knots; the doubled end knots make the curve
// start and end on its control points.
const double kKnots[] = {0, 0, 1, 1};
const TyGeNurbCurve3d kNurbs(1, TyGeKnotVector(4, kKnots), TyGePoint3dArray{TyGePoint3d(0, 0, 0), TyGePoint3d(4, 0, 0)});
const TyGeLineSeg2d kSeg2d(TyGePoint2d(0, 0), TyGePoint2d(1, 0));
const TyGeCircArc2d kArc2d(TyGePoint2d(0, 0), 1.0, 0.0, std::numbers::pi);

// A body with nothing but its id set. For id 5 its recorded form is kPlainBegin.
Writer::Body body(uint64_t id)
{
    Writer::Body b;
    b.bodyId = id;
    return b;
}

// Feature 7 is fixed here, which is why the expected texts read feature=7. A curve pointer in
// segments may be null; the reader then hands on a segment without a curve.
Writer::Edge edge(int32_t index, std::vector<std::pair<const TyGeCurve3d*, bool>> segments, uint8_t type = 0)
{
    Writer::Edge e;
    e.index = index;
    e.engineType = type;
    e.featureId = 7;
    e.segments = std::move(segments);
    return e;
}

// Writes the common header and lets rest add the records after it, so callers start at the first
// body. The writer's status is checked so that a failure to write is not taken for a failure to
// read.
std::vector<uint8_t> stream(const std::function<void(Writer&)>& rest)
{
    Writer writer;
    writer.header(viewHeader());
    rest(writer);
    EXPECT_EQ(writer.status(), 0);
    return writer.bytes();
}

// The recorded begin of body(5). The zero GUID is what an absent one reads as.
const std::string kPlainBegin = "begin body=5 guid=00000000-0000-0000-0000-000000000000 xform=identity path=[] flags=0";

// The recorded calls are compared as whole lists, so an extra, a missing or a reordered call fails
// just as a wrong value does.
TEST_F(ResultStreamTest, StreamsMakeExactlyTheirCalls)
{
    GUID guid{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Lines expected;
    };
    const Case cases[] = {
        {"terminator only", stream([](Writer& w) { w.endOfBodies(); }), {}},
        {"a body without edges", stream([](Writer& w) { w.body(body(5)).endOfEdges().endOfBodies(); }),
         {kPlainBegin, "end"}},
        {"a body with its GUID, path, flags and a placed transform", stream([&](Writer& w) {
             // The id 0x100000002 needs more than 32 bits and must come back as 4294967298. The
             // shift appears in the fourth column of the printed matrix, and the flags 0x21 read
             // as 33.
             Writer::Body b = body(0x100000002);
             b.guid = guid;
             b.occPath = {11, 12, 13};
             b.flags = 0x21;
             b.transform = TyGeMatrix3d::translation(TyGeVector3d(0.5, 0, 2));
             w.body(b).endOfEdges().endOfBodies();
         }),
         {"begin body=4294967298 guid=01020304-0506-0708-090a-0b0c0d0e0f10 xform=[1,0,0,0.5,0,1,0,0,0,0,1,2,0,0,0,1] "
          "path=[11,12,13] flags=33",
          "end"}},
        {"every curve kind as a segment", stream([](Writer& w) {
             // The last segment of the second edge has a null curve. It is still handed on, as
             // none with its flag, so the positions of the segments are kept.
             w.body(body(5))
                 .edge(edge(0, {{&kSeg, true}, {&kArc, false}, {&kEllipse, true}}))
                 .edge(edge(1, {{&kLine, true}, {&kPolyline, true}, {&kNurbs, false}, {nullptr, true}}))
                 .endOfEdges()
                 .endOfBodies();
         }),
         {kPlainBegin,
          "edge index=0 type=0 feature=7 bits=0 full=none thread=none segments=[LineSeg3d (0,0,0)-(1,0,0) visible; "
          "CircArc3d (2,0,0)-(1.22465e-16,2,0) hidden; EllipArc3d (3,0,0)-(-3,1.22465e-16,0) visible]",
          "edge index=1 type=0 feature=7 bits=0 full=none thread=none segments=[Line3d visible; Polyline3d "
          "(0,0,0)-(0,1,1) visible; NurbCurve3d (0,0,0)-(4,0,0) hidden; none visible]",
          "end"}},
        {"a full curve, a silhouette index and feature bits", stream([](Writer& w) {
             // The index is signed and must come back negative. The feature bits 0x12 print as 18.
             Writer::Edge e = edge(-2049, {{&kSeg2, true}}, 5);
             e.pFullCurve = &kArc;
             e.featureBits = 0x12;
             w.body(body(5)).edge(e).endOfEdges().endOfBodies();
         }),
         {kPlainBegin,
          "edge index=-2049 type=5 feature=7 bits=18 full=CircArc3d (2,0,0)-(1.22465e-16,2,0) thread=none "
          "segments=[LineSeg3d (1,0,0)-(1,2,0) visible]",
          "end"}},
        {"a thread edge", stream([](Writer& w) {
             // Face id and pair members are unsigned: 0xFFFFF7FF comes back as 4294965247 and
             // 0xFFFFFFFF as 4294967295.
             Writer::Edge e = edge(3, {{&kSeg, true}}, 3);
             e.thread.faceId = 0xFFFFF7FF;
             e.thread.pairs = {{1, 2}, {3, 0xFFFFFFFF}};
             e.thread.axisPoint = TyGePoint3d(1, 2, 3);
             e.thread.axisDirection = TyGeVector3d(0, 0, 1);
             w.body(body(5)).edge(e).endOfEdges().endOfBodies();
         }),
         {kPlainBegin,
          "edge index=3 type=3 feature=7 bits=0 full=none thread=face 4294965247 pairs [1:2,3:4294967295] axis "
          "(1,2,3) (0,0,1) segments=[LineSeg3d (0,0,0)-(1,0,0) visible]",
          "end"}},
        {"an end-of-edges record of thread type consumes its thread", stream([](Writer& w) {
             // The closing record has the fields of an edge, so here it carries a full curve and,
             // being of type 3, a thread. The reader has to read past both although it hands no
             // edge on; otherwise body 6 would be read from the wrong place.
             Writer::Edge end;
             end.engineType = 3;
             end.pFullCurve = &kSeg;
             end.thread.pairs = {{4, 5}};
             w.body(body(5)).endOfEdges(end).body(body(6)).endOfEdges().endOfBodies();
         }),
         {kPlainBegin, "end", "begin body=6 guid=00000000-0000-0000-0000-000000000000 xform=identity path=[] flags=0",
          "end"}},
        {"section fills after the bodies", stream([](Writer& w) {
             // Fills nest as boundary, region, loop and curve. The first boundary has a region of
             // two loops and a region of one; the second is left at its defaults and comes back
             // with normal (1,0,0) and no regions. A fill without boundaries still makes its call.
             Writer::Hatch hatch;
             hatch.bodyId = 5;
             Writer::Boundary boundary;
             boundary.normal = TyGeVector3d(0, 0, 1);
             boundary.regions = {{{&kSeg2d, &kArc2d}, {&kSeg2d}}, {{&kArc2d}}};
             hatch.boundaries = {boundary, Writer::Boundary()};
             Writer::Hatch empty;
             empty.bodyId = 6;
             w.body(body(5)).endOfEdges().endOfBodies().hatch(hatch).hatch(empty);
         }),
         {kPlainBegin, "end",
          "hatch body=5 boundaries=[normal (0,0,1) regions [[[LineSeg2d (0,0)-(1,0), CircArc2d (1,0)-(-1,1.22465e-16)] "
          "[LineSeg2d (0,0)-(1,0)]] [[CircArc2d (1,0)-(-1,1.22465e-16)]]]; normal (1,0,0) regions []]",
          "hatch body=6 boundaries=[]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded decoded = decode(c.bytes);
        EXPECT_EQ(decoded.status, Tyrn::eOk);
        EXPECT_EQ(decoded.lines, c.expected);
    }
}

TEST_F(ResultStreamTest, HeaderIsReadByTheConstructorAlone)
{
    Writer::Header header = viewHeader();
    header.imagePresent = true;
    header.imagePath = u"C:\\Temp\\view 1.png";
    header.imagePoint1 = TyGePoint3d(1, 2, 0);
    header.imagePoint2 = TyGePoint3d(3, 4, 0);
    Writer writer;
    writer.header(header).endOfBodies();
    // No output is passed and the checks run before readAll, so what they see was read by the
    // constructor. The reader works on the writer's bytes, so the writer has to stay alive beside
    // it.
    tybr::DVO::ResultReader reader(writer.bytes().data(), writer.size(), nullptr);
    EXPECT_EQ(reader.status(), Tyrn::eOk);
    EXPECT_EQ(reader.sourceDrawingViewId(), 0x1122334455667788u);
    EXPECT_EQ(reader.label(), TyString(u"Front"));
    EXPECT_EQ(reader.eye(), TyGePoint3d(0, 0, 10));
    EXPECT_EQ(reader.target(), TyGePoint3d(0, 0, 0));
    EXPECT_EQ(reader.upVector(), TyGeVector3d(0, 1, 0));
    EXPECT_TRUE(reader.imageInfo().mPresent);
    EXPECT_EQ(reader.imageInfo().mPath, TyString(u"C:\\Temp\\view 1.png"));
    EXPECT_EQ(reader.imageInfo().mPoint2, TyGePoint3d(3, 4, 0));
    reader.readAll();   // no output: nothing to drive

    Writer noImage;
    noImage.header(viewHeader()).endOfBodies();
    tybr::DVO::ResultReader plain(noImage.bytes().data(), noImage.size(), nullptr);
    EXPECT_FALSE(plain.imageInfo().mPresent);
    EXPECT_TRUE(plain.imageInfo().mPath.isEmpty());
}

TEST_F(ResultStreamTest, ReservedBytesAloneGiveAnEmptyHeaderAndNoCalls)
{
    // Eight bytes cover just the reserved start of the header, and the data ends before the view
    // id. The filling 0xAA must not turn up in a field: the id stays 0.
    std::vector<uint8_t> reserved(8, 0xAA);
    TyHvRecordingOutput output;
    tybr::DVO::ResultReader reader(reserved.data(), reserved.size(), &output);
    EXPECT_EQ(reader.sourceDrawingViewId(), 0u);
    EXPECT_TRUE(reader.label().isEmpty());
    EXPECT_EQ(reader.eye(), TyGePoint3d::kOrigin);
    EXPECT_EQ(reader.target(), TyGePoint3d::kOrigin);
    EXPECT_EQ(reader.upVector(), TyGeVector3d::kIdentity);
    EXPECT_FALSE(reader.imageInfo().mPresent);
    reader.readAll();
    EXPECT_TRUE(output.lines().empty());
    // The fields have their defaults, but the reading is still reported as cut short.
    EXPECT_EQ(reader.status(), Tyrn::eEndOfFile);
}

TEST_F(ResultStreamTest, AStreamWithoutItsEndOfBodiesMakesNoCallAndFails)
{
    // A header and nothing else. The end of the bodies is a record of its own, so its absence
    // counts as a cut-off even when no body was begun.
    Decoded decoded = decode(stream([](Writer&) {}));
    EXPECT_TRUE(decoded.lines.empty());
    EXPECT_EQ(decoded.status, Tyrn::eEndOfFile);
}

TEST_F(ResultStreamTest, GuidAbsentByteDecidesWhetherSixteenBytesFollow)
{
    // A GUID-absent byte of 2 also means absent: the flags come right after the occurrence path.
    Writer writer;
    // A body written field by field: id, GUID byte, two 16-bit values in the transform's place, an
    // empty path, then the flags. If 2 were taken to mean present, the next sixteen bytes would go
    // into the GUID and the flags would be read from the wrong place.
    writer.header(viewHeader()).u64(5).u8(2).u16(0xFFFF).u16(0).uint64List({}).u8(4).endOfEdges().endOfBodies();
    Decoded decoded = decode(writer.bytes());
    ASSERT_EQ(decoded.status, Tyrn::eOk);
    ASSERT_EQ(decoded.lines.size(), 2u);
    EXPECT_EQ(decoded.lines[0],
              "begin body=5 guid=00000000-0000-0000-0000-000000000000 xform=[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1] path=[] "
              "flags=4");
}

TEST_F(ResultStreamTest, EngineEdgeCodesBecomeViewEdgeTypes)
{
    // Codes 0 to 14 map to 1 << code. Code 15 breaks the pattern: it gives 65536, which is 1 <<
    // 16, and 32768 is skipped. Larger codes fall back to 1, the type of code 0.
    const std::pair<uint32_t, uint32_t> table[] = {
        {0, 1},     {1, 2},     {2, 4},      {3, 8},      {4, 16},     {5, 32},    {6, 64},    {7, 128},
        {8, 256},   {9, 512},   {10, 1024},  {11, 2048},  {12, 4096},  {13, 8192}, {14, 16384}, {15, 65536},
        {16, 1},    {255, 1},   {0xFFFFFFFF, 1},
    };
    for (const auto& [engineCode, viewType] : table)
        EXPECT_EQ(TyHalvornObj::viewEdgeTypeOfEngineCode(engineCode), viewType) << engineCode;

    // The reader hands the engine code on as it stands; codes above 15 carry no thread.
    Decoded decoded = decode(stream([](Writer& w) {
        // The second edge has no segments and is handed on all the same: dropping such an edge is
        // left to the receiver.
        w.body(body(5)).edge(edge(0, {{&kSeg, true}}, 15)).edge(edge(1, {}, 255)).endOfEdges().endOfBodies();
    }));
    ASSERT_EQ(decoded.status, Tyrn::eOk);
    ASSERT_EQ(decoded.lines.size(), 4u);
    EXPECT_EQ(decoded.lines[1].substr(0, 20), "edge index=0 type=15");
    EXPECT_EQ(decoded.lines[2], "edge index=1 type=255 feature=7 bits=0 full=none thread=none segments=[]");
}

TEST_F(ResultStreamTest, TheReceiverKeepsTheFullCurveAndThreadItWasGiven)
{
    // Type 2 brings a thread even though it has no pairs. The edge written after this one has
    // neither a thread nor a full curve.
    Writer::Edge e = edge(3, {{&kSeg, true}}, 2);
    e.pFullCurve = &kPolyline;
    e.thread.axisPoint = TyGePoint3d(4, 5, 6);
    std::vector<uint8_t> bytes = stream([&](Writer& w) { w.body(body(5)).edge(e).edge(edge(4, {})).endOfEdges().endOfBodies(); });
    TyHvRecordingOutput output;
    tybr::DVO::ResultReader reader(bytes.data(), bytes.size(), &output);
    reader.readAll();
    // Looked at after the whole reading, when a later edge has already been read: what was handed
    // over must not have changed with it. Null entries are recorded as well, so the positions
    // match the edges.
    ASSERT_EQ(output.fullCurves().size(), 2u);
    ASSERT_NE(output.fullCurves()[0], nullptr);
    EXPECT_EQ(output.fullCurves()[0]->type(), TyGe::kPolyline3d);
    EXPECT_EQ(output.fullCurves()[1], nullptr);
    ASSERT_NE(output.threads()[0], nullptr);
    EXPECT_EQ(output.threads()[0]->mAxisPoint, TyGePoint3d(4, 5, 6));
    EXPECT_EQ(output.threads()[1], nullptr);
}

TEST_F(ResultStreamTest, AStreamEndingAfterItsBodiesMakesNoHatchCall)
{
    // Fills are optional, so data that stops right after the end of the bodies is complete.
    Decoded decoded = decode(stream([](Writer& w) { w.body(body(5)).endOfEdges().endOfBodies(); }));
    EXPECT_EQ(decoded.lines, (Lines{kPlainBegin, "end"}));
}

// A result with something of everything, for the cut-off tests, and the lengths at which it may
// end whole: hatch records run to the end of the data, so a stream cut between two of them
// cannot be told from a shorter one.
struct RichStream {
    std::vector<uint8_t> bytes;
    // Holds the length before the first fill and the one between the two fills. The full length is
    // not in it, since the cut-off loop stops one byte short of that.
    std::vector<size_t> wholeLengths;
};

RichStream richStream()
{
    // Read whole, this makes nine calls: begin, two edges and end for body 5, begin, one edge and
    // end for body 6, and two fills.
    Writer writer;
    Writer::Header header = viewHeader();
    header.imagePresent = true;
    header.imagePath = u"img.png";
    writer.header(header);
    Writer::Body first = body(5);
    first.guid = GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    first.occPath = {1, 2};
    first.transform = TyGeMatrix3d::rotation(0.3, TyGeVector3d::kZAxis);
    // An edge with a thread, a pair, a full curve and two segments gives the cut-off test many
    // places to end inside one record.
    Writer::Edge thread = edge(2, {{&kArc, true}, {&kSeg, false}}, 4);
    thread.pFullCurve = &kNurbs;
    thread.thread.pairs = {{1, 2}};
    writer.body(first).edge(edge(0, {{&kSeg, true}})).edge(thread).endOfEdges();
    writer.body(body(6)).edge(edge(1, {{&kPolyline, true}, {&kEllipse, false}})).endOfEdges();
    writer.endOfBodies();
    Writer::Hatch hatch;
    hatch.bodyId = 5;
    Writer::Boundary boundary;
    boundary.regions = {{{&kSeg2d, &kArc2d}}};
    hatch.boundaries = {boundary};
    RichStream rich;
    // The order matters here: each length is taken before the next fill is added, so that it marks
    // the end of a whole record.
    rich.wholeLengths.push_back(writer.size());
    writer.hatch(hatch);
    rich.wholeLengths.push_back(writer.size());
    writer.hatch(hatch);
    EXPECT_EQ(writer.status(), 0);
    rich.bytes = writer.bytes();
    return rich;
}

TEST_F(ResultStreamTest, ACutOffStreamHandsOnOnlyWholeRecordsAndClosesItsBody)
{
    RichStream rich = richStream();
    const std::vector<uint8_t>& whole = rich.bytes;
    Decoded complete = decode(whole);
    ASSERT_EQ(complete.status, Tyrn::eOk);
    ASSERT_EQ(complete.lines.size(), 9u);
    // Tries each prefix, from no bytes at all to one byte short of the whole.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        // The prefix is copied into a vector of its own, so the bytes after the cut are not there
        // for the reader to run on into.
        Decoded cut = decode(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        bool endsWhole = std::find(rich.wholeLengths.begin(), rich.wholeLengths.end(), length) != rich.wholeLengths.end();
        EXPECT_EQ(cut.status == Tyrn::eOk, endsWhole);
        // An ASSERT because the loop below uses the same index in both lists.
        ASSERT_LE(cut.lines.size(), complete.lines.size());
        int open = 0;
        for (size_t i = 0; i < cut.lines.size(); ++i) {
            // A cut inside a body makes the reader close it early, and that last end need not
            // match the full list at its position. With the cut in the second edge of body 5 the
            // calls are begin, edge, end, while the full list has another edge in third place.
            bool closesCutBody = i + 1 == cut.lines.size() && cut.lines[i] == "end" && open == 1;
            if (!closesCutBody) {
                EXPECT_EQ(cut.lines[i], complete.lines[i]);
            }
            // Number of open bodies: a begin adds 1 and an end takes 1 away, so 0 after the loop
            // means that no body was left open.
            open += cut.lines[i].starts_with("begin") ? 1 : (cut.lines[i] == "end" ? -1 : 0);
        }
        EXPECT_EQ(open, 0);
    }
}

TEST_F(ResultStreamTest, DamagedCountIsRefusedWithoutAllocating)
{
    // Each case writes a stream whose count at one place claims more than can follow; the
    // read fails with nothing sized to that count, after the calls the whole records before it
    // made.
    const uint32_t kHuge = 0xFFFFFFFF;
    struct Case {
        const char* what;
        std::function<void(Writer&)> write;
        Lines expected;
    };
    // Overwrites the count at the front of a field once everything is written, so the bytes around
    // it are those of a well-formed stream. This works for a field that begins with a 32-bit
    // count.
    auto patchedCountAt = [](Writer& w, std::function<void(Writer&)> before, std::function<void(Writer&)> field,
                             std::function<void(Writer&)> after, uint32_t value) {
        before(w);
        size_t offset = w.size();
        field(w);
        after(w);
        w.patchUInt32(offset, value);
    };
    const Case cases[] = {
        {"label", [&](Writer& w) {
             // The header written by hand: reserved bytes, view id, then the label's length, so it
             // is the constructor that meets the bad count.
             w.u64(0).u64(1).u32(kHuge).point(TyGePoint3d()).point(TyGePoint3d()).vector(TyGeVector3d()).u8(0).endOfBodies();
         }, {}},
        {"occurrence path", [&](Writer& w) {
             Writer::Body b = body(5);
             b.occPath = {1};
             // The path has one real entry, and its count of 1 is then replaced by kHuge. The path
             // comes before the flags, so the body's record is not whole and no begin is made.
             patchedCountAt(w, [](Writer& v) { v.header(viewHeader()).u64(5).u8(1).u16(0xFFFF).u16(0); },
                            [](Writer& v) { v.uint64List({1}); },
                            [](Writer& v) { v.u8(0).endOfEdges().endOfBodies(); }, kHuge);
         }, {}},
        {"segments", [&](Writer& w) {
             w.header(viewHeader()).body(body(5)).edge(edge(0, {{&kSeg, true}}));
             // The edge before this is whole and is handed on. This one claims 0x10000000 segments
             // and brings one; it is dropped with that one segment, and the body is still closed.
             w.u32(1).u8(0).u32(7).u32(0).curve3d(nullptr).u32(0x10000000).curve3d(&kSeg).u8(1);
             w.endOfEdges().endOfBodies();
         }, {kPlainBegin, "edge index=0 type=0 feature=7 bits=0 full=none thread=none segments=[LineSeg3d (0,0,0)-(1,0,0) visible]", "end"}},
        {"thread pairs", [&](Writer& w) {
             w.header(viewHeader()).body(body(5));
             // A pair is two 32-bit values, 8 bytes, so 0x20000000 of them come to exactly 2^32
             // bytes: a size worked out in 32 bits would wrap to 0 and pass for a small one.
             w.u32(0).u8(3).u32(7).u32(0).curve3d(nullptr).u32(9).u32(0x20000000).u32(1).u32(2);
             w.endOfEdges().endOfBodies();
         }, {kPlainBegin, "end"}},
        {"points of a segment's polyline", [&](Writer& w) {
             w.header(viewHeader()).body(body(5));
             // Here the count sits inside a segment's curve, below the edge's own fields, and the
             // whole edge is refused with it.
             w.u32(0).u8(0).u32(7).u32(0).curve3d(nullptr).u32(1).u32(40).u32(40).u32(0x40000000);
             w.point(TyGePoint3d()).point(TyGePoint3d()).u8(1).endOfEdges().endOfBodies();
         }, {kPlainBegin, "end"}},
        {"hatch boundaries", [&](Writer& w) {
             // Fills come after the end of the bodies, so a failure here has no body to close and
             // leaves no calls at all.
             w.header(viewHeader()).endOfBodies().u64(5).u32(kHuge).vector(TyGeVector3d()).u32(0);
         }, {}},
        {"hatch regions", [&](Writer& w) {
             w.header(viewHeader()).endOfBodies().u64(5).u32(1).vector(TyGeVector3d()).u32(0x7FFFFFFF).u32(0);
         }, {}},
        {"hatch loops", [&](Writer& w) {
             // The boundary and region counts are sound and the loop count is not: from row to row
             // the damage moves one level deeper into the fill.
             w.header(viewHeader()).endOfBodies().u64(5).u32(1).vector(TyGeVector3d()).u32(1).u32(0x7FFFFFFF).u32(0);
         }, {}},
        {"hatch curves after a whole hatch", [&](Writer& w) {
             // The whole fill has been handed on before the damage is met, and that call stands.
             // The damaged one makes no call, although it does bring one readable curve.
             Writer::Hatch whole;
             whole.bodyId = 4;
             w.header(viewHeader()).endOfBodies().hatch(whole);
             w.u64(5).u32(1).vector(TyGeVector3d()).u32(1).u32(1).u32(0x3FFFFFFF).curve2d(&kSeg2d);
         }, {"hatch body=4 boundaries=[]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer writer;
        c.write(writer);
        TyHvRecordingOutput output;
        tybr::DVO::ResultReader reader(writer.bytes().data(), writer.size(), &output);
        // Reset after the writer has finished and the reader is set up, so the largest size
        // measured belongs to readAll and to what the output records during it.
        TyHvFailingAllocation::reset();
        reader.readAll();
        EXPECT_LT(TyHvFailingAllocation::largestSize(), 4096u) << "nothing is sized to the count";
        EXPECT_EQ(reader.status(), Tyrn::eInvalidInput);
        EXPECT_EQ(output.lines(), c.expected);
        // Empty is the answer for the row with the damaged label, Front for the rows whose header
        // is whole.
        EXPECT_TRUE(reader.label().isEmpty() || reader.label() == TyString(u"Front"));
    }
}

TEST_F(ResultStreamTest, UnknownCurveKindsReadNothingAndCurveKindsMustMatchTheirFields)
{
    // Kind 99 is no curve: the reader reads nothing for it, so the next bytes are the flag.
    Decoded unknown = decode(stream([](Writer& w) {
        // In order: index 0, type 0, feature 7, bits 0, a full curve of kind 99, one segment of
        // kind 99, visible. If the reader took further bytes for an unknown kind, all that follows
        // would shift.
        w.body(body(5)).u32(0).u8(0).u32(7).u32(0).u32(99).u32(1).u32(99).u8(1).endOfEdges().endOfBodies();
    }));
    EXPECT_EQ(unknown.status, Tyrn::eOk);
    EXPECT_EQ(unknown.lines,
              (Lines{kPlainBegin, "edge index=0 type=0 feature=7 bits=0 full=none thread=none segments=[none visible]", "end"}));

    // A line-segment code whose fields are an arc's.
    Decoded mismatched = decode(stream([](Writer& w) {
        w.body(body(5)).u32(0).u8(0).u32(7).u32(0).u32(23);
        Writer arcFields;
        arcFields.curve3d(&kArc);
        // Starts at 4 to leave out the arc's own kind, a 32-bit value, whose place the
        // line-segment code has taken.
        for (size_t i = 4; i < arcFields.size(); ++i)
            w.u8(arcFields.bytes()[i]);
        w.u32(0).endOfEdges().endOfBodies();
    }));
    // The mismatch ends the reading inside the edge: the edge is not handed on, and the body is
    // closed.
    EXPECT_EQ(mismatched.status, Tyrn::eWrongObjectType);
    EXPECT_EQ(mismatched.lines, (Lines{kPlainBegin, "end"}));
}

// Segments are read into curves the reader keeps from edge to edge and reading to reading: with
// the kinds and counts of the edges before changing, and a receiver that moves every segment
// curve in place as the view's sink does, each edge still hands on exactly its own segments.
TEST_F(ResultStreamTest, KeptSegmentCurvesCarryOnlyTheirOwnEdgesSegments)
{
    struct MovingOutput : TyHvRecordingOutput {
        void outputEdge(tybr::DVO::EdgeInfo& edge) override
        {
            // Recorded first and moved after; the other way round the texts would show the shift.
            TyHvRecordingOutput::outputEdge(edge);
            for (const tybr::DVO::EdgeInfo::Segment& segment : edge.mSegments)
                if (segment.first)
                    segment.first->transformBy(TyGeMatrix3d::translation(TyGeVector3d(100, 0, 0)));
        }
    };
    const std::vector<uint8_t> bytes = stream([](Writer& w) {
        // The segment counts go 2, 3, 1, 3, 4, and the first place alone holds a line, an arc, a
        // line, nothing and a line. Kept curves therefore have to be reused, passed over and added
        // to.
        w.body(body(5))
            .edge(edge(0, {{&kSeg, true}, {&kArc, false}}))
            .edge(edge(1, {{&kArc, true}, {&kSeg2, true}, {&kSeg, false}}))
            .edge(edge(2, {{&kSeg2, false}}))
            .edge(edge(3, {{nullptr, true}, {&kEllipse, true}, {&kArc, true}}))
            .edge(edge(4, {{&kSeg, true}, {&kSeg2, true}, {&kSeg, true}, {&kSeg2, false}}))
            .endOfEdges()
            .endOfBodies();
    });
    const std::string seg = "LineSeg3d (0,0,0)-(1,0,0)";
    const std::string seg2 = "LineSeg3d (1,0,0)-(1,2,0)";
    const std::string arc = "CircArc3d (2,0,0)-(1.22465e-16,2,0)";
    const std::string ellipse = "EllipArc3d (3,0,0)-(-3,1.22465e-16,0)";
    const std::string head = " type=0 feature=7 bits=0 full=none thread=none segments=[";
    const Lines expected = {
        kPlainBegin,
        "edge index=0" + head + seg + " visible; " + arc + " hidden]",
        "edge index=1" + head + arc + " visible; " + seg2 + " visible; " + seg + " hidden]",
        "edge index=2" + head + seg2 + " hidden]",
        "edge index=3" + head + "none visible; " + ellipse + " visible; " + arc + " visible]",
        "edge index=4" + head + seg + " visible; " + seg2 + " visible; " + seg + " visible; " + seg2 + " hidden]",
        "end",
    };
    // The records are not reset in between, so the second reading begins with curves that the
    // first one kept and MovingOutput shifted by 100. One that is not fully overwritten would show
    // in its x.
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        MovingOutput output;
        tybr::DVO::ResultReader reader(bytes.data(), bytes.size(), &output);
        reader.readAll();
        EXPECT_EQ(reader.status(), Tyrn::eOk);
        EXPECT_EQ(output.lines(), expected);
    }
}

TEST_F(ResultStreamTest, OneReadingAtATimeInTheWholeProcess)
{
    std::vector<uint8_t> inner = stream([](Writer& w) { w.body(body(9)).endOfEdges().endOfBodies(); });
    struct NestingOutput : TyHvRecordingOutput {
        const std::vector<uint8_t>* pInner = nullptr;
        // Starts as eOk so that the eInvalidOpenState expected below proves that the nested
        // reading was tried.
        Tyrn::ErrorStatus innerStatus = Tyrn::eOk;
        size_t innerLines = 0;
        void beginBodyInstance(const tybr::DVO::BodyInstanceInfo& info) override
        {
            TyHvRecordingOutput::beginBodyInstance(info);
            TyHvRecordingOutput nested;
            // Started from inside a call of the outer reading, when that one is certainly under
            // way. The attempt is refused through its status and makes no call on its own output.
            tybr::DVO::ResultReader reader(pInner->data(), pInner->size(), &nested);
            reader.readAll();
            innerStatus = reader.status();
            innerLines = nested.lines().size();
        }
    } output;
    output.pInner = &inner;
    std::vector<uint8_t> outer = stream([](Writer& w) { w.body(body(5)).edge(edge(0, {{&kSeg, true}})).endOfEdges().endOfBodies(); });
    tybr::DVO::ResultReader reader(outer.data(), outer.size(), &output);
    reader.readAll();
    EXPECT_EQ(reader.status(), Tyrn::eOk);
    // Begin, edge and end: the refused attempt has not disturbed the outer reading.
    EXPECT_EQ(output.lines().size(), 3u);
    EXPECT_EQ(output.innerStatus, Tyrn::eInvalidOpenState);
    EXPECT_EQ(output.innerLines, 0u);

    // The outer reader object still exists here, so what blocks a second reading ends with readAll
    // and not with the reader.
    Decoded afterwards = decode(inner);
    EXPECT_EQ(afterwards.status, Tyrn::eOk);
    EXPECT_EQ(afterwards.lines.size(), 2u);
}


// A reading that runs out of memory at any of its allocations (the current records, the kept
// segment curves and their slots, the full curves, from each source) answers so, closes the body
// it began, hands on only whole edges and leaks nothing; one that answers success made every call
// of the clean reading.
TEST_F(ResultStreamTest, AReadingThatRunsOutOfMemoryHandsOnOnlyWholeEdges)
{
    const std::vector<uint8_t> bytes = stream([](Writer& w) {
        // The segment counts run 1, 3, 1, 2, so the kept curves both grow in number and are used
        // again within the swept reading.
        Writer::Edge withFullCurve = edge(2, {{&kArc, true}, {&kSeg, false}, {&kSeg2, true}});
        withFullCurve.pFullCurve = &kArc;
        w.body(body(5)).edge(edge(1, {{&kSeg, true}})).edge(withFullCurve).edge(edge(3, {{&kArc, false}}));
        w.edge(edge(4, {{&kPolyline, true}, {&kSeg, true}})).endOfEdges().endOfBodies();
    });
    using Counts = TyHvRecordingOutput::Counts;
    // Passes the counts out through the reference on both ways of ending, since an exception
    // leaves no return value. The exception goes on to the sweep, where it is part of the outcome.
    const auto read = [&](Counts& counts) {
        TyHvRecordingOutput output(TyHvRecordingOutput::Detail::kCounts);
        tybr::DVO::ResultReader reader(bytes.data(), bytes.size(), &output);
        try {
            reader.readAll();
        } catch (...) {
            counts = output.counts();
            throw;
        }
        counts = output.counts();
        return reader.status();
    };
    Counts clean;
    // The clean run sets what a successful reading has to deliver. It must have no null segment
    // itself, or the check for them in the sweep would prove nothing.
    ASSERT_EQ(read(clean), Tyrn::eOk);
    ASSERT_EQ(clean.edges, 4);
    ASSERT_EQ(clean.nullSegments, 0);
    for (TyHvAllocationSweep::Source source : TyHvAllocationSweep::kSources) {
        SCOPED_TRACE(TyHvAllocationSweep::nameOf(source));
        Counts counts;
        // The first callback prepares a run, the second reads, the third judges. Preparing drops
        // the records kept by the run before; otherwise a later run would find its curves already
        // allocated and have fewer allocations that could fail.
        const uint64_t runs = TyHvAllocationSweep::sweep(
            source, [&] { tybr::DVO::ResultReader::resetCurrentRecords(); counts = Counts(); },
            [&] { return read(counts); },
            [&](uint64_t n, const TyHvAllocationSweep::Outcome& outcome) {
                SCOPED_TRACE(n);
                EXPECT_EQ(counts.bodyEnds, counts.bodies) << "the body begun is closed";
                EXPECT_EQ(counts.nullSegments, 0) << "an edge missing a curve was handed on";
                // A run that reports success has to match the clean one in full; part of a result
                // must not pass as eOk.
                if (!outcome.failed()) {
                    EXPECT_EQ(counts.edges, clean.edges);
                    EXPECT_EQ(counts.segments, clean.segments);
                    return;
                }
                EXPECT_EQ(outcome.status, Tyrn::eOutOfMemory);
                // Strictly fewer: running out of memory has to cost at least one edge, so a
                // failure reported after all 4 were handed on would not pass.
                EXPECT_LT(counts.edges, clean.edges);
            });
        // Guards against a sweep that tried nothing and so passed without a single check.
        EXPECT_GT(runs, 0u);
    }
}

}
