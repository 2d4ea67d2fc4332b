// The serialised form of geometry: round trips of every kind, the bytes of the layout, and
// streams that are short, damaged or of another kind.
#include "TyGeCurveSamples.h"
#include "TyGeTestFiler.h"
#include "TyGeTestSupport.h"

#include "ge/TyGeFileIO.h"

#include <cstring>
#include <limits>
#include <memory>

namespace {

// Checks that curves written to a byte stream come back the same, that the bytes have a fixed
// layout, and that bad streams are refused with nothing half read. bytesOf writes an object into a
// TestByteFiler, tests then cut or patch those bytes at known offsets, and TyGeFileIO reads them
// back through a filer or straight from memory. The later tests set two ways of reading side by
// side and demand the same status, position and curve for each stream. The patched offsets depend
// on the field order that the layout test fixes, so the two have to change together.
class GeFileIOTest : public GeTest {};

// Also used for points, since outFields is picked by the argument's type. A failed write is
// reported but does not stop the caller, which then goes on with whatever bytes were written.
template <class Curve>
std::vector<uint8_t> bytesOf(const Curve& curve)
{
    TestByteFiler filer;
    EXPECT_EQ(TyGeFileIO::outFields(&filer, curve), TyGeStatus::kOk);
    return filer.bytes();
}

// Appends the four bytes in the machine's own order, so the expected streams match a filer that
// stores values as they lie in memory.
void appendLong(std::vector<uint8_t>& bytes, int32_t value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + 4);
}

void appendDouble(std::vector<uint8_t>& bytes, double value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + 8);
}

// Overwrites four bytes without checking the range, so offset + 4 must not go beyond the end of
// the stream.
void putLongAt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Compares by behaviour: the kind, the interval and sampled points. Stored fields such as knots or
// weights are not looked at, so two descriptions of the same curve pass as equal.
template <class Curve>
void expectSameCurve(const Curve& actual, const Curve& expected)
{
    // Comes first because intervals and points of two different kinds say little about each other.
    // A failure here leaves this helper only; the calling test goes on.
    ASSERT_EQ(actual.type(), expected.type());
    TyGeInterval actualInterval;
    TyGeInterval expectedInterval;
    actual.getInterval(actualInterval);
    expected.getInterval(expectedInterval);
    EXPECT_DOUBLE_EQ(actualInterval.lowerBound(), expectedInterval.lowerBound());
    EXPECT_DOUBLE_EQ(actualInterval.upperBound(), expectedInterval.upperBound());
    for (double t : sampleParams(expectedInterval))
        EXPECT_TRUE(actual.evalPoint(t).isEqualTo(expected.evalPoint(t), looseTol())) << t;
}

TEST_F(GeFileIOTest, EveryCurveKindRoundTrips)
{
    for (const Curve3dSample& sample : boundedCurve3dSamples()) {
        SCOPED_TRACE(sample.name);
        std::unique_ptr<TyGeCurve3d> pCurve = sample.make();
        TestByteFiler filer(bytesOf(*pCurve));
        TyGeCurve3d* pRead = nullptr;
        ASSERT_EQ(TyGeFileIO::inFields(&filer, pRead), TyGeStatus::kOk);
        // The reader hands over a new curve that the caller must delete, so it is given an owner
        // before the checks that follow.
        std::unique_ptr<TyGeCurve3d> pOwned(pRead);
        expectSameCurve(*pRead, *pCurve);
        // The reader has to take exactly what the writer wrote. A field left over here would be
        // read as the start of the next object in a longer stream.
        EXPECT_EQ(filer.bytesLeft(), 0u);
    }
    for (const Curve2dSample& sample : boundedCurve2dSamples()) {
        SCOPED_TRACE(sample.name);
        std::unique_ptr<TyGeCurve2d> pCurve = sample.make();
        TestByteFiler filer(bytesOf(*pCurve));
        TyGeCurve2d* pRead = nullptr;
        ASSERT_EQ(TyGeFileIO::inFields(&filer, pRead), TyGeStatus::kOk);
        std::unique_ptr<TyGeCurve2d> pOwned(pRead);
        expectSameCurve(*pRead, *pCurve);
        EXPECT_EQ(filer.bytesLeft(), 0u);
    }
    // Lines are unbounded, so they are not among the bounded samples and have no finite interval
    // to sample. They are checked at parameter 2 instead: (1, 2, 3) plus twice (0, 1, 0) is (1, 4,
    // 3).
    TyGeLine3d line(TyGePoint3d(1, 2, 3), TyGeVector3d(0, 1, 0));
    TestByteFiler lineFiler(bytesOf(line));
    TyGeLine3d readLine;
    ASSERT_EQ(TyGeFileIO::inFields(&lineFiler, readLine), TyGeStatus::kOk);
    EXPECT_EQ(readLine.evalPoint(2.0), TyGePoint3d(1, 4, 3));
    TyGeLine2d line2d(TyGePoint2d(1, 2), TyGeVector2d(0, 1));
    TestByteFiler line2dFiler(bytesOf(line2d));
    TyGeLine2d readLine2d;
    ASSERT_EQ(TyGeFileIO::inFields(&line2dFiler, readLine2d), TyGeStatus::kOk);
    EXPECT_EQ(readLine2d.evalPoint(2.0), TyGePoint2d(1, 4));
}

TEST_F(GeFileIOTest, ValuesAreTheirCoordinatesAndCurvesStartWithTheirKind)
{
    // Points and vectors carry no tag or count, so the two written one after the other are just
    // five doubles, 40 bytes.
    TestByteFiler filer;
    ASSERT_EQ(TyGeFileIO::outFields(&filer, TyGePoint3d(1, 2, 3)), TyGeStatus::kOk);
    ASSERT_EQ(TyGeFileIO::outFields(&filer, TyGeVector2d(4, 5)), TyGeStatus::kOk);
    std::vector<uint8_t> expected;
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0})
        appendDouble(expected, v);
    EXPECT_EQ(filer.bytes(), expected);

    // A segment is its tag and its two end points, 4 + 48 bytes. The second triple is the end (4,
    // 5, 6) itself and not the direction (3, 3, 3).
    std::vector<uint8_t> seg;
    appendLong(seg, 23);
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0})
        appendDouble(seg, v);
    EXPECT_EQ(bytesOf(TyGeLineSeg3d(TyGePoint3d(1, 2, 3), TyGePoint3d(4, 5, 6))), seg);

    const double knots[] = {0, 0, 1, 1};
    TyGePoint3dArray points = {TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 1)};
    TyGeDoubleArray weights = {2.0, 0.5};
    // After the tag come degree, rational flag, periodic flag and knot count, then the knots, the
    // counted points and the counted weights. The whole is 124 bytes. The knot count thus lies at
    // byte 16 and the first knot at 20, which later tests use.
    std::vector<uint8_t> nurbs;
    appendLong(nurbs, 42);
    appendLong(nurbs, 1);   // degree
    appendLong(nurbs, 1);   // rational
    appendLong(nurbs, 0);   // periodic
    appendLong(nurbs, 4);
    for (double k : knots)
        appendDouble(nurbs, k);
    appendLong(nurbs, 2);
    for (double v : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        appendDouble(nurbs, v);
    appendLong(nurbs, 2);
    appendDouble(nurbs, 2.0);
    appendDouble(nurbs, 0.5);
    EXPECT_EQ(bytesOf(TyGeNurbCurve3d(1, TyGeKnotVector(4, knots), points, weights)), nurbs);
}

TEST_F(GeFileIOTest, DamagedCountsAreRefusedAndNoCurveIsMade)
{
    TyGePoint3dArray points = {TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0), TyGePoint3d(1, 1, 0)};
    std::vector<uint8_t> polyline = bytesOf(TyGePolyline3d(points));
    std::vector<uint8_t> nurbs = bytesOf(cubicNurbs());
    std::vector<uint8_t> composite = bytesOf(*boundedCurve3dSamples().back().make());
    // Four longs come before the knot count. The cubic NURBS has 9 knots of 8 bytes after it, so
    // its point count is at 20 + 72 = 92. Another knot count in cubicNurbs would move this offset.
    constexpr size_t kNurbsKnotCount = 16;
    constexpr size_t kNurbsPointCount = 20 + 9 * 8;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t offset;
        int32_t count;
    };
    // The counts have to be weighed against the bytes that are left before memory is set aside:
    // 2^30 knots alone would take 8 GiB. The polyline holds 72 bytes of points, so a count of 4,
    // needing 96, is already too many. A count of 1 would fit but makes no polyline.
    const Case cases[] = {
        {"polyline of 2^31 - 1 points", polyline, 4, std::numeric_limits<int32_t>::max()},
        {"polyline of one point more than the bytes hold", polyline, 4, 4},
        {"negative polyline count", polyline, 4, -1},
        {"polyline of one point", polyline, 4, 1},
        {"NURBS knot count in the billions", nurbs, kNurbsKnotCount, 1 << 30},
        {"NURBS control point count in the billions", nurbs, kNurbsPointCount, 1 << 30},
        {"composite curve count in the billions", composite, 4, 1 << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = c.bytes;
        putLongAt(bytes, c.offset, c.count);
        TestByteFiler filer(bytes);
        TyGeCurve3d* pRead = nullptr;
        // The status is kInvalidInput and not kEndOfFile: the count itself is at fault, and the
        // reader should not run into the end first.
        EXPECT_EQ(TyGeFileIO::inFields(&filer, pRead), TyGeStatus::kInvalidInput);
        EXPECT_EQ(pRead, nullptr);
    }
}

TEST_F(GeFileIOTest, ShortStreamsAreRefusedAtEveryLength)
{
    for (const Curve3dSample& sample : boundedCurve3dSamples()) {
        SCOPED_TRACE(sample.name);
        std::vector<uint8_t> whole = bytesOf(*sample.make());
        // Starts with an empty stream and stops one byte short of the whole, so each cut falls
        // inside the curve's data.
        for (size_t length = 0; length < whole.size(); ++length) {
            TestByteFiler filer(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
            TyGeCurve3d* pRead = nullptr;
            Tyrn::ErrorStatus es = TyGeFileIO::inFields(&filer, pRead);
            // A cut may leave a value incomplete or leave a count larger than the bytes that
            // remain, so either status is a proper refusal.
            EXPECT_TRUE(es == TyGeStatus::kEndOfFile || es == TyGeStatus::kInvalidInput) << length << ": " << es;
            EXPECT_EQ(pRead, nullptr) << length;
        }
    }
    for (const Curve2dSample& sample : boundedCurve2dSamples()) {
        SCOPED_TRACE(sample.name);
        std::vector<uint8_t> whole = bytesOf(*sample.make());
        for (size_t length = 0; length < whole.size(); ++length) {
            TestByteFiler filer(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
            TyGeCurve2d* pRead = nullptr;
            EXPECT_NE(TyGeFileIO::inFields(&filer, pRead), TyGeStatus::kOk) << length;
            EXPECT_EQ(pRead, nullptr) << length;
        }
    }
    // Sixteen bytes hold two of a point's three coordinates. The target must keep its 7s, so the
    // coordinates may not be stored one by one as they are read.
    TestByteFiler shortPoint(std::vector<uint8_t>(16, 0));
    TyGePoint3d point(7, 7, 7);
    EXPECT_EQ(TyGeFileIO::inFields(&shortPoint, point), TyGeStatus::kEndOfFile);
    EXPECT_EQ(point, TyGePoint3d(7, 7, 7));
}

// Rewrites the double at `index` (counted after the tag) of a curve's stream.
std::vector<uint8_t> withDouble(std::vector<uint8_t> bytes, size_t offset, double value)
{
    // The offset counts bytes from the start of the stream, tag included, which is why callers
    // write sums such as 4 + 72. The bytes were passed by value, so the caller's stream stays
    // whole and can serve further cases.
    std::memcpy(bytes.data() + offset, &value, 8);
    return bytes;
}

TEST_F(GeFileIOTest, DamagedObjectsAreRefusedAndLeaveTheTargetAlone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<uint8_t> arc = bytesOf(TyGeCircArc3d(TyGePoint3d::kOrigin, TyGeVector3d::kZAxis, TyGeVector3d::kXAxis,
                                                     1.0, 0.0, 1.0));
    // An arc is stored as tag, centre, normal, reference vector, radius, start and end. The normal
    // is therefore at byte 28, the reference vector 24 bytes later, the radius at 76, and the
    // start and end 8 and 16 bytes after the radius.
    constexpr size_t kArcNormal = 4 + 24;
    constexpr size_t kArcRadius = 4 + 72;
    std::vector<uint8_t> ellipse = bytesOf(TyGeEllipArc3d(TyGePoint3d::kOrigin, TyGeVector3d::kXAxis,
                                                          TyGeVector3d::kYAxis, 2.0, 1.0, 0.0, 1.0));
    std::vector<uint8_t> nurbs = bytesOf(cubicNurbs());
    std::vector<uint8_t> rationalNurbs = bytesOf(quarterCircleNurbs());
    std::vector<uint8_t> deepComposite;
    // The bound is inclusive, so this writes kMaxNesting + 1 composites of one curve each, with an
    // empty one inside them. Reading must stop at the limit and not go down as deep as the stream
    // asks.
    for (int level = 0; level <= TyGeFileIO::kMaxNesting; ++level) {
        appendLong(deepComposite, 44);
        appendLong(deepComposite, 1);
    }
    appendLong(deepComposite, 44);
    appendLong(deepComposite, 0);
    // The line in it is well formed by itself. What must be refused is its place in a composite,
    // whose pieces need ends.
    std::vector<uint8_t> compositeOfLine;
    appendLong(compositeOfLine, 44);
    appendLong(compositeOfLine, 1);
    std::vector<uint8_t> line = bytesOf(TyGeLine3d());
    compositeOfLine.insert(compositeOfLine.end(), line.begin(), line.end());

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Tyrn::ErrorStatus expected;
    };
    // The arc starts at 0, so an end of 7.0 exceeds one turn of about 6.283. A component of 1e300
    // is finite, but its square overflows to infinity, so no unit vector comes out of it. In the
    // cubic NURBS, byte 20 + 4 * 8 is the fifth knot, set to -1 after a 0. In the rational one,
    // the last 16 bytes are two weights, of which the first is made negative.
    std::vector<Case> cases = {
        {"arc of NaN radius", withDouble(arc, kArcRadius, nan), TyGeStatus::kInvalidInput},
        {"arc of negative radius", withDouble(arc, kArcRadius, -1.0), TyGeStatus::kInvalidInput},
        {"arc sweeping more than a turn", withDouble(arc, kArcRadius + 16, 7.0), TyGeStatus::kInvalidInput},
        {"arc ending before it starts", withDouble(arc, kArcRadius + 16, -0.5), TyGeStatus::kInvalidInput},
        {"arc of infinite start", withDouble(arc, kArcRadius + 8, std::numeric_limits<double>::infinity()),
         TyGeStatus::kInvalidInput},
        {"arc without normal", withDouble(withDouble(arc, kArcNormal + 16, 0.0), kArcNormal + 8, 0.0),
         TyGeStatus::kInvalidInput},
        {"arc whose normal is too long to make a unit vector of", withDouble(arc, kArcNormal + 16, 1e300),
         TyGeStatus::kInvalidInput},
        {"arc whose reference vector is too long to make a unit vector of", withDouble(arc, kArcNormal + 24, 1e300),
         TyGeStatus::kInvalidInput},
        {"ellipse whose major axis is too long to make a unit vector of", withDouble(ellipse, 4 + 24, 1e300),
         TyGeStatus::kInvalidInput},
        {"NURBS of degree 0", [&] { auto b = nurbs; putLongAt(b, 4, 0); return b; }(), TyGeStatus::kInvalidInput},
        {"NURBS of degree 26", [&] { auto b = nurbs; putLongAt(b, 4, 26); return b; }(), TyGeStatus::kInvalidInput},
        {"NURBS with decreasing knots", withDouble(nurbs, 20 + 4 * 8, -1.0), TyGeStatus::kInvalidInput},
        {"NURBS claiming weights it lacks", [&] { auto b = nurbs; putLongAt(b, 8, 1); return b; }(),
         TyGeStatus::kInvalidInput},
        {"NURBS with a negative weight", withDouble(rationalNurbs, rationalNurbs.size() - 16, -0.5),
         TyGeStatus::kInvalidInput},
        {"composites nested too deep", deepComposite, TyGeStatus::kInvalidInput},
        {"composite holding an unbounded line", compositeOfLine, TyGeStatus::kInvalidInput},
        {"unknown kind", [] { std::vector<uint8_t> b; appendLong(b, 99); return b; }(), TyGeStatus::kWrongObjectType},
        {"2D kind in a 3D stream", bytesOf(TyGeLineSeg2d()), TyGeStatus::kWrongObjectType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each stream is read by a filer that hands out values and by one that lends its bytes, as
        // the two must refuse the same things.
        for (TestByteFiler filer : {TestByteFiler(c.bytes), TestByteFiler::lending(c.bytes)}) {
            TyGeCurve3d* pRead = nullptr;
            EXPECT_EQ(TyGeFileIO::inFields(&filer, pRead), c.expected);
            EXPECT_EQ(pRead, nullptr);
        }
    }

    // Reading into an existing curve must not destroy it on failure. The knots are found to be bad
    // only after the degree and flags have been read, so nothing may be stored before the whole
    // definition has been accepted.
    TyGeNurbCurve3d kept = cubicNurbs();
    TestByteFiler damaged(withDouble(nurbs, 20 + 4 * 8, -1.0));
    EXPECT_EQ(TyGeFileIO::inFields(&damaged, kept), TyGeStatus::kInvalidInput);
    EXPECT_EQ(kept.evalPoint(0.3), cubicNurbs().evalPoint(0.3));
}

TEST_F(GeFileIOTest, ReadingIntoACurveDemandsItsKind)
{
    TestByteFiler filer(bytesOf(TyGeLineSeg3d(TyGePoint3d(1, 1, 1), TyGePoint3d(2, 2, 2))));
    TyGeCircArc3d arc;
    EXPECT_EQ(TyGeFileIO::inFields(&filer, arc), TyGeStatus::kWrongObjectType);
    // 1.0 is the radius of a default arc, so the refused segment has left no trace in it.
    EXPECT_EQ(arc.radius(), 1.0);

    TestByteFiler filer2d(bytesOf(TyGeLineSeg2d()));
    TyGePolyline2d polyline;
    EXPECT_EQ(TyGeFileIO::inFields(&filer2d, polyline), TyGeStatus::kWrongObjectType);

    const std::vector<uint8_t> seg = bytesOf(TyGeLineSeg3d());
    // Reading from memory reports how many bytes it used. After a refusal that is 0, so a caller
    // who adds it to a position stays where it was.
    size_t taken = 0;
    EXPECT_EQ(TyGeFileIO::inFields(seg.data(), seg.size(), arc, taken), TyGeStatus::kWrongObjectType);
    EXPECT_EQ(arc.radius(), 1.0);
    EXPECT_EQ(taken, 0u);
}

TEST_F(GeFileIOTest, OnlyTheKnownReleaseIsWrittenOrRead)
{
    const TyGeLibVersion later(1, 0);
    TestByteFiler filer;
    EXPECT_EQ(TyGeFileIO::outFields(&filer, TyGePoint3d(), later), TyGeStatus::kInvalidInput);
    EXPECT_EQ(TyGeFileIO::outFields(&filer, TyGeLineSeg3d(), later), TyGeStatus::kInvalidInput);
    // The release has to be checked before the first byte goes out, or a refused write would leave
    // part of an object in the stream.
    EXPECT_TRUE(filer.bytes().empty());
    // These bytes are valid for the known release, so the refusal can come only from the version
    // passed in.
    TestByteFiler reader(bytesOf(TyGeLineSeg3d()));
    TyGeCurve3d* pRead = nullptr;
    EXPECT_EQ(TyGeFileIO::inFields(&reader, pRead, later), TyGeStatus::kInvalidInput);
    EXPECT_EQ(pRead, nullptr);
}

// Reading from lent bytes takes the same values, refuses the same short and damaged streams
// and leaves the filer at the same place as reading value by value, at every length.
TEST_F(GeFileIOTest, AFilerThatLendsItsBytesReadsAsOneThatHandsValuesOneByOne)
{
    for (const Curve3dSample& sample : boundedCurve3dSamples()) {
        SCOPED_TRACE(sample.name);
        std::vector<uint8_t> whole = bytesOf(*sample.make());
        // One byte beyond the curve shows whether a reader takes more than its own data. The loop
        // includes the full size, so the complete curve is read both with and without that byte
        // behind it.
        whole.push_back(0x5a);
        for (size_t length = 0; length <= whole.size(); ++length) {
            const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length));
            TestByteFiler byValue(bytes);
            TestByteFiler lending = TestByteFiler::lending(bytes);
            TyGeCurve3d* pByValue = nullptr;
            TyGeCurve3d* pLent = nullptr;
            const Tyrn::ErrorStatus expected = TyGeFileIO::inFields(&byValue, pByValue);
            // Each result gets an owner as soon as it is read, because the ASSERT further down may
            // leave the test early.
            const std::unique_ptr<TyGeCurve3d> expectedCurve(pByValue);
            EXPECT_EQ(TyGeFileIO::inFields(&lending, pLent), expected) << length;
            const std::unique_ptr<TyGeCurve3d> lentCurve(pLent);
            // The positions must agree after refusals too, so a lending filer has to be moved as
            // far as reading value by value would have gone before it failed.
            EXPECT_EQ(lending.position(), byValue.position()) << length;
            ASSERT_EQ(lentCurve == nullptr, expectedCurve == nullptr) << length;
            if (lentCurve)
                expectSameCurve(*lentCurve, *expectedCurve);
        }
    }
    const std::vector<uint8_t> point = bytesOf(TyGePoint3d(1, 2, 3));
    TestByteFiler lending = TestByteFiler::lending(point);
    TyGePoint3d read;
    ASSERT_EQ(TyGeFileIO::inFields(&lending, read), TyGeStatus::kOk);
    EXPECT_EQ(read, TyGePoint3d(1, 2, 3));
    // A point must move the lending filer as well, by its full 24 bytes.
    EXPECT_EQ(lending.position(), point.size());
}

// Reading a curve in place from bytes in memory reads as a filer that hands values one by one,
// at every length: the same status, the same curve (a refused read leaves the target as it
// was), and the bytes taken are those the filer moved over.
template <class Samples, class Matrix>
void expectInPlaceReadsAsByValue(const Samples& samples, const Matrix& moved)
{
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.name);
        std::vector<uint8_t> whole = bytesOf(*sample.make());
        whole.push_back(0x5a);
        for (size_t length = 0; length <= whole.size(); ++length) {
            const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length));
            auto byValue = sample.make();
            auto inPlace = sample.make();
            // Both targets are moved away from the sample first. A good read brings them back to
            // it and a refused read leaves them moved, so the comparison below can tell the two
            // apart.
            byValue->transformBy(moved);
            inPlace->transformBy(moved);
            TestByteFiler filer(bytes);
            const Tyrn::ErrorStatus expected = TyGeFileIO::inFields(&filer, *byValue);
            size_t taken = 0;
            EXPECT_EQ(TyGeFileIO::inFields(bytes.data(), bytes.size(), *inPlace, taken), expected) << length;
            // On success the bytes taken equal the filer's position. On a refusal the filer may
            // have moved on some way, but the count for memory must be 0.
            EXPECT_EQ(taken, expected == TyGeStatus::kOk ? filer.position() : 0u) << length;
            expectSameCurve(*inPlace, *byValue);
        }
    }
}

TEST_F(GeFileIOTest, ReadingInPlaceReadsAsAFilerThatHandsValuesOneByOne)
{
    expectInPlaceReadsAsByValue(boundedCurve3dSamples(), TyGeMatrix3d::translation(TyGeVector3d(7, 8, 9)));
    expectInPlaceReadsAsByValue(boundedCurve2dSamples(), TyGeMatrix2d::translation(TyGeVector2d(7, 8)));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TyGeCircArc3d kept(TyGePoint3d(1, 1, 1), TyGeVector3d::kZAxis, 3.0);
    // The centre, normal and reference vector before the radius are valid, so the reader meets the
    // NaN after several good values. The kept centre (1, 1, 1) shows that none of them had been
    // stored.
    const std::vector<uint8_t> damaged = withDouble(bytesOf(TyGeCircArc3d()), 4 + 72, nan);
    TyGeCircArc3d arc = kept;
    size_t taken = 0;
    EXPECT_EQ(TyGeFileIO::inFields(damaged.data(), damaged.size(), arc, taken), TyGeStatus::kInvalidInput);
    EXPECT_EQ(arc.radius(), 3.0);
    EXPECT_EQ(arc.center(), kept.center());
}

TEST_F(GeFileIOTest, AFilerThatCannotTellItsSizeStillReads)
{
    // The second argument makes the filer answer SIZE_MAX for the bytes left. Counts then cannot
    // be weighed against the size of the stream, and a good stream must not be refused for that.
    TestByteFiler filer(bytesOf(cubicNurbs()), false);
    EXPECT_EQ(filer.bytesLeft(), SIZE_MAX);
    TyGeNurbCurve3d read;
    ASSERT_EQ(TyGeFileIO::inFields(&filer, read), TyGeStatus::kOk);
    expectSameCurve(read, cubicNurbs());
}

}

// The readers of one kind in place (a line segment, a 3D arc) answer as the reader of any
// curve: at every length, with each value made infinite or NaN, and under another kind's tag,
// the same status, the same bytes taken and the same curve.
template <class Curve>
void expectOneKindReadsAsAnyCurve(const Curve& sample)
{
    // The streams are made of each cut, each damaged value and one foreign tag. For a segment that
    // is 54 cuts, 6 values times 3 and 1 tag, 73 in all.
    std::vector<uint8_t> whole = bytesOf(sample);
    whole.push_back(0x5a);
    std::vector<std::vector<uint8_t>> streams;
    for (size_t length = 0; length <= whole.size(); ++length)
        streams.emplace_back(whole.begin(), whole.begin() + std::ptrdiff_t(length));
    // Steps through the doubles after the 4-byte tag, which works because segments and arcs hold
    // nothing else. The extra byte at the end makes the strict comparison right: the last double
    // of a segment is at 44, and 44 + 8 is below 53.
    for (size_t offset = 4; offset + 8 < whole.size(); offset += 8)
        for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()})
            streams.push_back(withDouble(whole, offset, bad));
    // Only the tag changes, so the values are still good and the refusal has to come from the
    // kind.
    std::vector<uint8_t> otherKind = whole;
    putLongAt(otherKind, 0, TyGe::kLine3d);
    streams.push_back(otherKind);
    for (const std::vector<uint8_t>& bytes : streams) {
        SCOPED_TRACE(testing::PrintToString(bytes.size()));
        const TyGeMatrix3d moved = TyGeMatrix3d::translation(TyGeVector3d(7, 8, 9));
        // Both start as the same moved copy, so after a refused read they must still agree, and a
        // target that was partly overwritten would differ.
        Curve anyCurve = sample;
        Curve oneKind = sample;
        anyCurve.transformBy(moved);
        oneKind.transformBy(moved);
        size_t anyTaken = 0;
        size_t oneKindTaken = 0;
        // The static type picks the reader. The cast to TyGeCurve3d calls the one for any curve,
        // while the call below passes the curve as its own class and gets the reader for that
        // kind.
        const Tyrn::ErrorStatus expected =
            TyGeFileIO::inFields(bytes.data(), bytes.size(), static_cast<TyGeCurve3d&>(anyCurve), anyTaken);
        EXPECT_EQ(TyGeFileIO::inFields(bytes.data(), bytes.size(), oneKind, oneKindTaken), expected);
        EXPECT_EQ(oneKindTaken, anyTaken);
        expectSameCurve(oneKind, anyCurve);
    }
}

TEST_F(GeFileIOTest, TheReadersOfOneKindInPlaceReadAsTheReaderOfAnyCurve)
{
    expectOneKindReadsAsAnyCurve(TyGeLineSeg3d(TyGePoint3d(1, 2, 3), TyGePoint3d(4, -5, 6)));
    // The normal has length 1, since 0.36 + 0.64 = 1, and is at right angles to x. The sweep of
    // 3.75 is below a full turn. The undamaged stream is thus a valid arc, and refusals come from
    // the cuts and changes alone.
    expectOneKindReadsAsAnyCurve(TyGeCircArc3d(TyGePoint3d(1, 2, 3), TyGeVector3d(0, 0.6, 0.8), TyGeVector3d::kXAxis,
                                               2.5, 0.25, 4.0));
}
