/*
 * Writes points, vectors and curves to a filer and reads them back, from a filer or from bytes in
 * memory. A point or vector is its bare coordinates; a curve is a tag giving its kind, then that
 * kind's fields in a fixed order with no names, so each writer and its reader must keep the same
 * order. Writing goes through FieldWriter, reading through TyGeFieldReader or TyGeLentFields,
 * which keep the first failure as the status to return. Composites hold whole tagged curves, so
 * their writing, checking and reading recurse.
 */
#include "ge/TyGeFileIO.h"

#include "TyGeFieldReader.h"
#include "ge/TyGeCircArc2d.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCompositeCurve3d.h"
#include "ge/TyGeContext.h"
#include "ge/TyGeEllipArc2d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt2d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve2d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePolyline2d.h"
#include "ge/TyGePolyline3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <utility>

const TyGeLibVersion TyGeLibVersion::kRelease0_95(0, 95);

namespace {

using TyGeFieldCheck::allFinite;
using TyGeFieldCheck::isFinite;

// The least a curve in its tagged form can take: its tag.
constexpr size_t kMinCurveBytes = 4;
// The tag goes out through writeLong and is read by readLong, which takes 4 bytes.
constexpr size_t kTagBytes = 4;

// Asked before a filer is touched or a byte decoded, so an unknown version gives kInvalidInput and
// leaves the stream and the caller's object as they were.
bool isKnownRelease(const TyGeLibVersion& version)
{
    return version == TyGeLibVersion::kRelease0_95;
}

// Of finite angles: a sweep of at most one turn.
bool isSweep(double startAngle, double endAngle)
{
    // The factor leaves about 6.3e-12 radians of slack, so that a full turn whose end angle was
    // rounded up a little still passes. Angles 0 and 7 are refused, since 7 is more than 6.283;
    // equal angles pass as an empty sweep.
    constexpr double kOneTurn = 2.0 * std::numbers::pi * (1.0 + 1e-12);
    return endAngle >= startAngle && endAngle - startAngle <= kOneTurn;
}

// For readers that have not yet found the angles finite; readCircArcFields has by then, and asks
// isSweep directly.
bool isArcSweep(double startAngle, double endAngle)
{
    return std::isfinite(startAngle) && std::isfinite(endAngle) && isSweep(startAngle, endAngle);
}

// Zero is accepted, so an arc shrunk to a point can be read.
bool isRadius(double radius)
{
    return std::isfinite(radius) && radius >= 0.0;
}

// A vector an arc keeps as a unit vector: of a length that is neither zero nor beyond the
// doubles, whose unit vector would come out zero and be written as a curve no read accepts.
// The length is taken once: it is what isZeroLength compares with the tolerance. A finite
// length also finds every coordinate finite: an infinite or NaN one makes the length so.
template <class Vector>
bool isUnitizable(const Vector& v)
{
    const double length = v.length();
    return std::isfinite(length) && length > TyGeContext::gTol.equalVector();
}

// The writing side: values handed to the filer in order, the first failure kept.
class FieldWriter {
public:
    explicit FieldWriter(TyGeFiler* pFiler) : mpFiler(pFiler) {}

    Tyrn::ErrorStatus status() const { return mStatus; }
    // Goes through keep, so an error the filer gave earlier is not replaced.
    void refuse(Tyrn::ErrorStatus status) { keep(status); }

    void writeLong(int32_t v) { keep(mpFiler->writeLong(v)); }
    void writeDouble(double v) { keep(mpFiler->writeDouble(v)); }
    void writeBool(bool v) { keep(mpFiler->writeBool(v)); }
    void write(const TyGePoint3d& p) { keep(mpFiler->writePoint3d(p)); }
    void write(const TyGeVector3d& v) { keep(mpFiler->writeVector3d(v)); }
    void write(const TyGePoint2d& p) { keep(mpFiler->writePoint2d(p)); }
    void write(const TyGeVector2d& v) { keep(mpFiler->writeVector2d(v)); }

private:
    // Only the status is frozen by a failure: later write calls still reach the filer, and their
    // results are dropped.
    void keep(Tyrn::ErrorStatus es)
    {
        if (mStatus == TyGeStatus::kOk)
            mStatus = es;
    }

    TyGeFiler* mpFiler;
    Tyrn::ErrorStatus mStatus = TyGeStatus::kOk;
};

// The count goes first, because readPoints needs it to know where the points end.
template <class Points>
void writePoints(FieldWriter& w, const Points& points)
{
    w.writeLong(points.length());
    for (const auto& p : points)
        w.write(p);
}

template <class LineSeg>
void writeLineSeg(FieldWriter& w, const LineSeg& c)
{
    w.write(c.startPoint());
    w.write(c.endPoint());
}

template <class Line>
void writeLine(FieldWriter& w, const Line& c)
{
    w.write(c.pointOnLine());
    w.write(c.direction());
}

// Serves both spaces, as the two arc classes share their accessors. readEllipArc takes these seven
// fields back by position, so a change of order here has to be made there too.
template <class EllipArc>
void writeEllipArc(FieldWriter& w, const EllipArc& c)
{
    w.write(c.center());
    w.write(c.majorAxis());
    w.write(c.minorAxis());
    w.writeDouble(c.majorRadius());
    w.writeDouble(c.minorRadius());
    w.writeDouble(c.startAng());
    w.writeDouble(c.endAng());
}

// Degree and two flags, then three arrays, each led by its own count: knots, control points,
// weights.
template <class Nurbs>
void writeNurbs(FieldWriter& w, const Nurbs& c)
{
    w.writeLong(c.degree());
    w.writeBool(c.isRational());
    w.writeBool(c.isPeriodic());
    w.writeLong(c.knots().length());
    for (double knot : c.knots().knots())
        w.writeDouble(knot);
    w.writeLong(c.numControlPoints());
    for (int i = 0; i < c.numControlPoints(); ++i)
        w.write(c.controlPointAt(i));
    // The weight count is written even when there are none, so the reader finds a count there in
    // both cases. With four control points, a rational curve ends in 4 and four weights, any other
    // in a single 0.
    w.writeLong(c.isRational() ? c.numControlPoints() : 0);
    // The rational test stands in the loop condition so that weightAt is not called on a curve
    // without weights.
    for (int i = 0; c.isRational() && i < c.numControlPoints(); ++i)
        w.writeDouble(c.weightAt(i));
}

// The tag decides the cast, so type() must name the object's real class. Each case writes the
// fields in the order its reader takes them.
void writeCurve(FieldWriter& w, const TyGeCurve3d& curve)
{
    w.writeLong(curve.type());
    switch (curve.type()) {
    case TyGe::kLineSeg3d:
        writeLineSeg(w, static_cast<const TyGeLineSeg3d&>(curve));
        return;
    case TyGe::kLine3d:
        writeLine(w, static_cast<const TyGeLine3d&>(curve));
        return;
    case TyGe::kCircArc3d: {
        const auto& c = static_cast<const TyGeCircArc3d&>(curve);
        w.write(c.center());
        w.write(c.normal());
        w.write(c.refVec());
        w.writeDouble(c.radius());
        w.writeDouble(c.startAng());
        w.writeDouble(c.endAng());
        return;
    }
    case TyGe::kEllipArc3d:
        writeEllipArc(w, static_cast<const TyGeEllipArc3d&>(curve));
        return;
    case TyGe::kPolyline3d:
        writePoints(w, static_cast<const TyGePolyline3d&>(curve).fitPoints());
        return;
    case TyGe::kNurbCurve3d:
        writeNurbs(w, static_cast<const TyGeNurbCurve3d&>(curve));
        return;
    case TyGe::kCompositeCrv3d: {
        const auto& c = static_cast<const TyGeCompositeCurve3d&>(curve);
        // Each part is written with its own tag, which is how readNewCurve learns what to build; a
        // part that is itself a composite recurses.
        w.writeLong(c.numCurves());
        for (const TyGeCurve3d* pCurve : c.curveList())
            writeCurve(w, *pCurve);
        return;
    }
    default:
        // The tag is already out by now. writeAnyCurve asks isWritable first, so an unknown kind
        // is turned away before this point.
        w.refuse(TyGeStatus::kWrongObjectType);
    }
}

// There is no composite case in the plane, and a circular arc carries a clockwise flag where the
// 3D one carries a normal.
void writeCurve(FieldWriter& w, const TyGeCurve2d& curve)
{
    w.writeLong(curve.type());
    switch (curve.type()) {
    case TyGe::kLineSeg2d:
        writeLineSeg(w, static_cast<const TyGeLineSeg2d&>(curve));
        return;
    case TyGe::kLine2d:
        writeLine(w, static_cast<const TyGeLine2d&>(curve));
        return;
    case TyGe::kCircArc2d: {
        const auto& c = static_cast<const TyGeCircArc2d&>(curve);
        w.write(c.center());
        w.write(c.refVec());
        w.writeDouble(c.radius());
        w.writeDouble(c.startAng());
        w.writeDouble(c.endAng());
        w.writeBool(c.isClockWise());
        return;
    }
    case TyGe::kEllipArc2d:
        writeEllipArc(w, static_cast<const TyGeEllipArc2d&>(curve));
        return;
    case TyGe::kPolyline2d:
        writePoints(w, static_cast<const TyGePolyline2d&>(curve).fitPoints());
        return;
    case TyGe::kNurbCurve2d:
        writeNurbs(w, static_cast<const TyGeNurbCurve2d&>(curve));
        return;
    default:
        w.refuse(TyGeStatus::kWrongObjectType);
    }
}

// Each reader below takes the fields into locals and changes the curve only when the whole
// object has been read and found sound. The curves of a fixed size read their fields through
// TyGeFieldReader::readFixedSize, from the reader it hands them (`f`). Each kind's reader stays
// a function of its own (not inlined), so that readBody stays a bare jump to it and a curve of
// one kind does not pay for setting up the others' locals.

template <class Fields>
bool refuse(Fields& r)
{
    // Returning false lets a reader refuse and leave in one expression. A failure already recorded
    // stays, since refuse keeps the first.
    r.refuse(TyGeStatus::kInvalidInput);
    return false;
}

// A field's own type, taken from the curve's accessor for it, so that one reader serves a curve
// kind in both spaces.
template <class Accessed> using Field = std::remove_cvref_t<Accessed>;

// What a value takes in the layout: its coordinates as doubles, 4 bytes a bool.
constexpr size_t layoutBytes(const TyGePoint2d&) { return 16; }
// The argument serves only to pick the overload, so layoutBytes(Point()) gives a size at compile
// time from the type alone.
constexpr size_t layoutBytes(const TyGePoint3d&) { return 24; }
constexpr size_t layoutBytes(const TyGeVector2d&) { return 16; }
constexpr size_t layoutBytes(const TyGeVector3d&) { return 24; }
constexpr size_t kDoubleBytes = 8;
constexpr size_t kBoolBytes = 4;

// The fields of a line segment, taken from either kind of reader (`f`); inlined into the reader
// of lent bytes, where the values then go straight from the bytes to the curve.
template <class Curve, class Fields>
[[gnu::always_inline]] inline bool readLineSegFields(Fields& f, Curve& c)
{
    using Point = Field<decltype(c.startPoint())>;
    Point start;
    Point end;
    f.read(start);
    f.read(end);
    // One test after both reads is enough: once a read fails, TyGeFieldReader skips the later
    // ones. It has to come before the finite test, or a short stream would be judged by values
    // that were not read.
    if (!f.ok())
        return false;
    if (!allFinite(start, end))
        return refuse(f);
    c.set(start, end);
    return true;
}

// 2 * 16 = 32 bytes in the plane, 2 * 24 = 48 in space. This must equal what readLineSegFields
// takes, because readFixedSize moves on by this amount whatever the fields used.
template <class Curve>
constexpr size_t lineSegBytes = 2 * layoutBytes(Field<decltype(std::declval<const Curve&>().startPoint())>());

// The lambda takes auto& because readFixedSize chooses at run time between the lent bytes and the
// reader itself, so the field reader is compiled for both.
template <class Curve>
[[gnu::noinline]] bool readLineSeg(TyGeFieldReader& r, Curve& c)
{
    return r.readFixedSize(lineSegBytes<Curve>, [&c](auto& f) { return readLineSegFields(f, c); });
}

template <class Curve>
[[gnu::noinline]] bool readLine(TyGeFieldReader& r, Curve& c)
{
    using Point = Field<decltype(c.pointOnLine())>;
    using Vector = Field<decltype(c.direction())>;
    return r.readFixedSize(layoutBytes(Point()) + layoutBytes(Vector()), [&c](auto& f) {
        Point point;
        Vector direction;
        f.read(point);
        f.read(direction);
        if (!f.ok())
            return false;
        // A zero vector gives a line no direction, so it is refused as damaged. The finite tests
        // come first, so the length is only asked of finite coordinates.
        if (!isFinite(point) || !isFinite(direction) || direction.isZeroLength())
            return refuse(f);
        c.set(point, direction);
        return true;
    });
}

// The fields of a 3D circular arc, taken from either kind of reader (`f`); inlined as those of
// a line segment are.
template <class Fields>
[[gnu::always_inline]] inline bool readCircArcFields(Fields& f, TyGeCircArc3d& c)
{
    TyGePoint3d center;
    TyGeVector3d normal;
    TyGeVector3d refVec;
    f.read(center);
    f.read(normal);
    f.read(refVec);
    double radius = f.readDouble();
    double startAngle = f.readDouble();
    double endAngle = f.readDouble();
    if (!f.ok())
        return false;
    // The values that have no length to check finite in one pass, then what they must be of an arc.
    if (!allFinite(center, radius, startAngle, endAngle) || !isUnitizable(normal) || !isUnitizable(refVec)
        || refVec.crossProduct(normal).isZeroLength() || radius < 0.0 || !isSweep(startAngle, endAngle))
        return refuse(f);
    // Here the reference vector is known not to lie along the normal: (0, 0, 2) with normal (0, 0,
    // 1) has a zero cross product and was refused, since it gives no direction in the arc's plane.
    c.set(center, normal, refVec, radius, startAngle, endAngle);
    return true;
}

// 24 + 2 * 24 + 3 * 8 = 96 bytes: center, normal and reference vector, radius and two angles.
constexpr size_t kCircArc3dBytes = layoutBytes(TyGePoint3d()) + 2 * layoutBytes(TyGeVector3d()) + 3 * kDoubleBytes;

[[gnu::noinline]] bool readCircArc(TyGeFieldReader& r, TyGeCircArc3d& c)
{
    return r.readFixedSize(kCircArc3dBytes, [&c](auto& f) { return readCircArcFields(f, c); });
}

[[gnu::noinline]] bool readCircArc(TyGeFieldReader& r, TyGeCircArc2d& c)
{
    // 16 + 16 + 24 + 4 = 60 bytes, the last 4 being the clockwise flag.
    constexpr size_t kBytes = layoutBytes(TyGePoint2d()) + layoutBytes(TyGeVector2d()) + 3 * kDoubleBytes + kBoolBytes;
    return r.readFixedSize(kBytes, [&c](auto& f) {
        TyGePoint2d center;
        TyGeVector2d refVec;
        f.read(center);
        f.read(refVec);
        double radius = f.readDouble();
        double startAngle = f.readDouble();
        double endAngle = f.readDouble();
        bool clockWise = f.readBool();
        if (!f.ok())
            return false;
        if (!isFinite(center) || !isUnitizable(refVec) || !isRadius(radius) || !isArcSweep(startAngle, endAngle))
            return refuse(f);
        // The argument order differs from the stream's: the reference vector is read second but
        // passed fifth.
        c.set(center, radius, startAngle, endAngle, refVec, clockWise);
        return true;
    });
}

template <class Curve>
[[gnu::noinline]] bool readEllipArc(TyGeFieldReader& r, Curve& c)
{
    using Point = Field<decltype(c.center())>;
    using Vector = Field<decltype(c.majorAxis())>;
    // One point, two axes, two radii and two angles: 80 bytes in the plane, 104 in space.
    constexpr size_t kBytes = layoutBytes(Point()) + 2 * layoutBytes(Vector()) + 4 * kDoubleBytes;
    return r.readFixedSize(kBytes, [&c](auto& f) {
        Point center;
        Vector majorAxis;
        Vector minorAxis;
        f.read(center);
        f.read(majorAxis);
        f.read(minorAxis);
        double majorRadius = f.readDouble();
        double minorRadius = f.readDouble();
        double startAngle = f.readDouble();
        double endAngle = f.readDouble();
        if (!f.ok())
            return false;
        if (!isFinite(center) || !isUnitizable(majorAxis) || !isUnitizable(minorAxis) || !isRadius(majorRadius)
            || !isRadius(minorRadius) || !isArcSweep(startAngle, endAngle))
            return refuse(f);
        // set makes the axes unit length, which is why each had to pass isUnitizable, and folds
        // the angles, so the arc may hold other angles than the stream did.
        c.set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
        return true;
    });
}

template <class Point>
bool readPoints(TyGeFieldReader& r, TyArray<Point>& points, int minimum)
{
    // The count is held against the bytes left before the array is sized by it: with 100 bytes
    // left and 24 a point, a count of 5 is refused. After a failure n is 0, so the loop does not
    // run.
    int n = r.readCount(layoutBytes(Point()), minimum);
    points.setPhysicalLength(n);
    // The status is tested on each pass because the filer can still fail on a value whose bytes
    // were counted as present.
    for (int i = 0; i < n && r.ok(); ++i) {
        Point p;
        r.read(p);
        points.append(p);
    }
    if (!r.ok())
        return false;
    // Only reached when the whole array was read, so a stream that ends early keeps its own error
    // and is not reported as invalid input.
    for (const Point& p : points)
        if (!isFinite(p))
            return refuse(r);
    return true;
}

template <class Curve>
[[gnu::noinline]] bool readPolyline(TyGeFieldReader& r, Curve& c)
{
    Field<decltype(c.fitPoints())> points;
    // A polyline needs two points, so a count of 0 or 1 is refused.
    if (!readPoints(r, points, 2))
        return false;
    c.setFitPoints(points);
    return true;
}

// Reads a counted array as readPoints does, at 8 bytes a value; an empty one is accepted, as a
// curve without weights needs.
bool readDoubles(TyGeFieldReader& r, TyArray<double>& values)
{
    int n = r.readCount(8, 0);
    values.setPhysicalLength(n);
    for (int i = 0; i < n && r.ok(); ++i)
        values.append(r.readDouble());
    return r.ok();
}

template <class Curve>
[[gnu::noinline]] bool readNurbs(TyGeFieldReader& r, Curve& c)
{
    int degree = r.readLong();
    bool rational = r.readBool();
    bool periodic = r.readBool();
    if (!r.ok())
        return false;
    // Tested before the arrays, so a damaged degree is refused without reading or sizing them.
    if (degree < 1 || degree > Curve::kMaxDegree)
        return refuse(r);
    TyArray<double> knots;
    TyArray<Field<decltype(c.controlPointAt(0))>> points;
    TyArray<double> weights;
    // The order of these calls is the order of the arrays in the stream, and || stops at the first
    // that fails, leaving its status in the reader.
    if (!readDoubles(r, knots) || !readPoints(r, points, 0) || !readDoubles(r, weights))
        return false;
    // The flag and the weights must agree: a rational curve with no weights is refused, and so is
    // a non-rational one with some.
    if (rational != !weights.isEmpty())
        return refuse(r);
    // Whether degree, knots, points and weights fit together is left to the curve's own set; its
    // refusal becomes kInvalidInput.
    if (!c.set(degree, TyGeKnotVector(knots), points, weights, periodic))
        return refuse(r);
    return true;
}

// A curve's fields after its tag, `tag` the curve's own kind; `depth` counts the composites
// around it.
bool readBody(TyGeFieldReader& r, TyGeCurve3d& curve, int32_t tag, int depth);
// Both are declared ahead because the calls form a circle: readBody reaches readComposite, which
// calls readNewCurve, which calls readBody again.
bool readBody(TyGeFieldReader& r, TyGeCurve2d& curve, int32_t tag, int depth);

// Gives a default curve of the kind named by the tag, for readBody to fill, or null for a kind
// this space does not have. The caller owns it.
template <class Curve> Curve* newCurve(int32_t tag);

template <> TyGeCurve3d* newCurve<TyGeCurve3d>(int32_t tag)
{
    switch (tag) {
    case TyGe::kLineSeg3d: return new TyGeLineSeg3d;
    case TyGe::kLine3d: return new TyGeLine3d;
    case TyGe::kCircArc3d: return new TyGeCircArc3d;
    case TyGe::kEllipArc3d: return new TyGeEllipArc3d;
    case TyGe::kPolyline3d: return new TyGePolyline3d;
    case TyGe::kNurbCurve3d: return new TyGeNurbCurve3d;
    case TyGe::kCompositeCrv3d: return new TyGeCompositeCurve3d;
    default: return nullptr;
    }
}

template <> TyGeCurve2d* newCurve<TyGeCurve2d>(int32_t tag)
{
    switch (tag) {
    case TyGe::kLineSeg2d: return new TyGeLineSeg2d;
    case TyGe::kLine2d: return new TyGeLine2d;
    case TyGe::kCircArc2d: return new TyGeCircArc2d;
    case TyGe::kEllipArc2d: return new TyGeEllipArc2d;
    case TyGe::kPolyline2d: return new TyGePolyline2d;
    case TyGe::kNurbCurve2d: return new TyGeNurbCurve2d;
    default: return nullptr;
    }
}

// Reads a tag, builds that kind and fills it. The caller owns the curve returned; null means a
// failure whose reason is in the reader, and nothing is left allocated.
template <class Curve>
Curve* readNewCurve(TyGeFieldReader& r, int depth)
{
    int32_t tag = r.readLong();
    if (!r.ok())
        return nullptr;
    Curve* pCurve = newCurve<Curve>(tag);
    if (!pCurve) {
        r.refuse(TyGeStatus::kWrongObjectType);
        return nullptr;
    }
    // The half-read curve has no other owner yet, so it is deleted here.
    if (!readBody(r, *pCurve, tag, depth)) {
        delete pCurve;
        return nullptr;
    }
    return pCurve;
}

[[gnu::noinline]] bool readComposite(TyGeFieldReader& r, TyGeCompositeCurve3d& c, int depth)
{
    // Bounds the recursion, whose depth the stream decides. The outermost composite has depth 0,
    // so with a limit of 2 the depths 0 and 1 are read and a composite inside those is refused
    // before its count is taken.
    if (depth >= TyGeFileIO::kMaxNesting)
        return refuse(r);
    // Each part takes at least its tag, so 40 bytes left allow a count of 10 at most.
    int n = r.readCount(kMinCurveBytes, 0);
    TyArray<TyGeCurve3d*> curves;
    curves.setPhysicalLength(n);
    // A part that fails comes back null and leaves its error in the reader, which ends the loop;
    // only finished curves are in the array.
    for (int i = 0; i < n && r.ok(); ++i)
        if (TyGeCurve3d* pCurve = readNewCurve<TyGeCurve3d>(r, depth + 1))
            curves.append(pCurve);
    // Once adoptCurveList answers true the parts belong to the composite and must not be deleted
    // here.
    if (r.ok() && c.adoptCurveList(curves))
        return true;
    // Reached when a part failed or the list was not adopted: this function still owns the parts
    // read so far.
    for (TyGeCurve3d* pCurve : curves)
        delete pCurve;
    // A failed read keeps its own error; when the reading went well, it was the composite that
    // turned the list down, which counts as invalid input.
    return r.ok() ? refuse(r) : false;
}

// The casts rely on the tag being the curve's real kind. Both callers see to it: readCurveInto
// compares the tag with type(), and readNewCurve builds the curve from the tag.
bool readBody(TyGeFieldReader& r, TyGeCurve3d& curve, int32_t tag, int depth)
{
    switch (tag) {
    case TyGe::kLineSeg3d: return readLineSeg(r, static_cast<TyGeLineSeg3d&>(curve));
    case TyGe::kLine3d: return readLine(r, static_cast<TyGeLine3d&>(curve));
    case TyGe::kCircArc3d: return readCircArc(r, static_cast<TyGeCircArc3d&>(curve));
    case TyGe::kEllipArc3d: return readEllipArc(r, static_cast<TyGeEllipArc3d&>(curve));
    case TyGe::kPolyline3d: return readPolyline(r, static_cast<TyGePolyline3d&>(curve));
    case TyGe::kNurbCurve3d: return readNurbs(r, static_cast<TyGeNurbCurve3d&>(curve));
    case TyGe::kCompositeCrv3d: return readComposite(r, static_cast<TyGeCompositeCurve3d&>(curve), depth);
    default:
        r.refuse(TyGeStatus::kWrongObjectType);
        return false;
    }
}

// The depth goes unused, as the plane has no composite; it is there so that the templates can call
// either overload alike.
bool readBody(TyGeFieldReader& r, TyGeCurve2d& curve, int32_t tag, int)
{
    switch (tag) {
    case TyGe::kLineSeg2d: return readLineSeg(r, static_cast<TyGeLineSeg2d&>(curve));
    case TyGe::kLine2d: return readLine(r, static_cast<TyGeLine2d&>(curve));
    case TyGe::kCircArc2d: return readCircArc(r, static_cast<TyGeCircArc2d&>(curve));
    case TyGe::kEllipArc2d: return readEllipArc(r, static_cast<TyGeEllipArc2d&>(curve));
    case TyGe::kPolyline2d: return readPolyline(r, static_cast<TyGePolyline2d&>(curve));
    case TyGe::kNurbCurve2d: return readNurbs(r, static_cast<TyGeNurbCurve2d&>(curve));
    default:
        r.refuse(TyGeStatus::kWrongObjectType);
        return false;
    }
}

// A point or vector is written without a tag, so the reader must already know which type comes
// next.
template <class Value>
Tyrn::ErrorStatus writeValue(TyGeFiler* pFiler, const Value& value, const TyGeLibVersion& version)
{
    if (!isKnownRelease(version))
        return TyGeStatus::kInvalidInput;
    FieldWriter w(pFiler);
    w.write(value);
    return w.status();
}

template <class Value>
Tyrn::ErrorStatus readValue(TyGeFiler* pFiler, Value& value, const TyGeLibVersion& version)
{
    if (!isKnownRelease(version))
        return TyGeStatus::kInvalidInput;
    TyGeFieldReader r(pFiler);
    // Read into a local first, so the caller's value stays unchanged on failure.
    Value read;
    r.read(read);
    if (r.ok())
        value = read;
    return r.status();
}

// A curve is refused before its first byte is written when it holds a kind the layout does
// not know, so that a stream never holds half a curve.
bool isWritable(const TyGeCurve3d& curve)
{
    switch (curve.type()) {
    case TyGe::kLineSeg3d:
    case TyGe::kLine3d:
    case TyGe::kCircArc3d:
    case TyGe::kEllipArc3d:
    case TyGe::kPolyline3d:
    case TyGe::kNurbCurve3d:
        return true;
    case TyGe::kCompositeCrv3d: {
        const TyArray<TyGeCurve3d*>& curves = static_cast<const TyGeCompositeCurve3d&>(curve).curveList();
        // One unknown part at any depth makes the whole composite unwritable; an empty composite
        // passes.
        return std::all_of(curves.begin(), curves.end(), [](const TyGeCurve3d* p) { return isWritable(*p); });
    }
    default:
        return false;
    }
}

bool isWritable(const TyGeCurve2d& curve)
{
    return curve.type() == TyGe::kLineSeg2d || curve.type() == TyGe::kLine2d || curve.type() == TyGe::kCircArc2d
        || curve.type() == TyGe::kEllipArc2d || curve.type() == TyGe::kPolyline2d
        || curve.type() == TyGe::kNurbCurve2d;
}

// Fills a curve the caller already has. The tag must match its type before readBody casts it. The
// result of readBody is not needed, because a failed reading leaves its error in the reader.
template <class Curve>
void readCurveInto(TyGeFieldReader& r, Curve& curve)
{
    int32_t tag = r.readLong();
    if (r.ok() && tag != curve.type())
        r.refuse(TyGeStatus::kWrongObjectType);
    if (r.ok())
        readBody(r, curve, tag, 0);
}

template <class Curve>
Tyrn::ErrorStatus readCurveInto(TyGeFiler* pFiler, Curve& curve, const TyGeLibVersion& version)
{
    if (!isKnownRelease(version))
        return TyGeStatus::kInvalidInput;
    // When the filer lends its bytes, it is moved past those taken only as this reader is
    // destroyed, so the reader must not outlive the call.
    TyGeFieldReader r(pFiler);
    readCurveInto(r, curve);
    return r.status();
}

template <class Curve>
Tyrn::ErrorStatus readCurveInPlace(const uint8_t* pBytes, size_t size, Curve& curve, size_t& taken,
                                   const TyGeLibVersion& version)
{
    if (!isKnownRelease(version))
        return TyGeStatus::kInvalidInput;
    TyGeFieldReader r(pBytes, size);
    readCurveInto(r, curve);
    // The count is handed out on success only; after a failure the caller's `taken` is as it was.
    if (r.ok())
        taken = r.lentTaken();
    return r.status();
}

// A curve read in place value by value, kept out of the readers of one kind so that they set up
// nothing for it.
template <class Curve>
[[gnu::noinline]] Tyrn::ErrorStatus readShortCurveInPlace(const uint8_t* pBytes, size_t size, Curve& curve,
                                                          size_t& taken, const TyGeLibVersion& version)
{
    return readCurveInPlace(pBytes, size, curve, taken, version);
}

// A curve of the one kind `kind`, of `fieldBytes` after its tag, read in place by `readFields`:
// when the bytes hold the whole curve they are checked once and the tag and fields taken with
// no check of their own; else it is read value by value, which answers where the bytes end.
template <class Curve, class ReadFields>
Tyrn::ErrorStatus readFixedKindInPlace(const uint8_t* pBytes, size_t size, Curve& curve, size_t& taken,
                                       const TyGeLibVersion& version, int32_t kind, size_t fieldBytes,
                                       ReadFields readFields)
{
    const size_t bytes = kTagBytes + fieldBytes;
    // For a 3D segment the whole is 4 + 48 = 52 bytes. Given 30, the slower path reads the tag and
    // the start point, has 2 bytes left for the end point and answers kEndOfFile. An unknown
    // version is refused there too.
    if (size < bytes || !isKnownRelease(version))
        return readShortCurveInPlace(pBytes, size, curve, taken, version);
    TyGeLentFields f(pBytes, bytes);
    // The tag is taken from the same checked block, which leaves `f` at the first field for
    // readFields.
    if (f.readLong() != kind)
        return TyGeStatus::kWrongObjectType;
    // The field reader has refused the values, so its status is returned with `taken` unset and
    // the curve unchanged.
    if (!readFields(f, curve))
        return f.status();
    taken = bytes;
    return TyGeStatus::kOk;
}

// On success the caller gets a new curve to own; on failure the pointer it passed is not touched.
template <class Curve>
Tyrn::ErrorStatus readCurveNew(TyGeFiler* pFiler, Curve*& pNewCurve, const TyGeLibVersion& version)
{
    if (!isKnownRelease(version))
        return TyGeStatus::kInvalidInput;
    TyGeFieldReader r(pFiler);
    if (Curve* pCurve = readNewCurve<Curve>(r, 0))
        pNewCurve = pCurve;
    return r.status();
}

template <class Curve>
Tyrn::ErrorStatus writeAnyCurve(TyGeFiler* pFiler, const Curve& curve, const TyGeLibVersion& version)
{
    if (!isKnownRelease(version))
        return TyGeStatus::kInvalidInput;
    // Has to come before the writer is used, since writeCurve puts out the tag before it looks at
    // the kind.
    if (!isWritable(curve))
        return TyGeStatus::kWrongObjectType;
    FieldWriter w(pFiler);
    writeCurve(w, curve);
    return w.status();
}

}

Tyrn::ErrorStatus TyGeFileIO::outFields(TyGeFiler* pFiler, const TyGePoint2d& point, const TyGeLibVersion& version)
{
    return writeValue(pFiler, point, version);
}

Tyrn::ErrorStatus TyGeFileIO::outFields(TyGeFiler* pFiler, const TyGePoint3d& point, const TyGeLibVersion& version)
{
    return writeValue(pFiler, point, version);
}

Tyrn::ErrorStatus TyGeFileIO::outFields(TyGeFiler* pFiler, const TyGeVector2d& vector, const TyGeLibVersion& version)
{
    return writeValue(pFiler, vector, version);
}

Tyrn::ErrorStatus TyGeFileIO::outFields(TyGeFiler* pFiler, const TyGeVector3d& vector, const TyGeLibVersion& version)
{
    return writeValue(pFiler, vector, version);
}

// The curve's type() picks the layout, so a reference to the base class is enough to write any
// supported kind.
Tyrn::ErrorStatus TyGeFileIO::outFields(TyGeFiler* pFiler, const TyGeCurve3d& curve, const TyGeLibVersion& version)
{
    return writeAnyCurve(pFiler, curve, version);
}

Tyrn::ErrorStatus TyGeFileIO::outFields(TyGeFiler* pFiler, const TyGeCurve2d& curve, const TyGeLibVersion& version)
{
    return writeAnyCurve(pFiler, curve, version);
}

Tyrn::ErrorStatus TyGeFileIO::inFields(TyGeFiler* pFiler, TyGePoint2d& point, const TyGeLibVersion& version)
{
    return readValue(pFiler, point, version);
}

Tyrn::ErrorStatus TyGeFileIO::inFields(TyGeFiler* pFiler, TyGePoint3d& point, const TyGeLibVersion& version)
{
    return readValue(pFiler, point, version);
}

Tyrn::ErrorStatus TyGeFileIO::inFields(TyGeFiler* pFiler, TyGeVector2d& vector, const TyGeLibVersion& version)
{
    return readValue(pFiler, vector, version);
}

Tyrn::ErrorStatus TyGeFileIO::inFields(TyGeFiler* pFiler, TyGeVector3d& vector, const TyGeLibVersion& version)
{
    return readValue(pFiler, vector, version);
}

// The given curve must already be of the kind in the stream; another kind answers
// kWrongObjectType. When the kind is not known beforehand, the overloads taking a pointer
// reference build the curve from the tag.
Tyrn::ErrorStatus TyGeFileIO::inFields(TyGeFiler* pFiler, TyGeCurve3d& curve, const TyGeLibVersion& version)
{
    return readCurveInto(pFiler, curve, version);
}

Tyrn::ErrorStatus TyGeFileIO::inFields(TyGeFiler* pFiler, TyGeCurve2d& curve, const TyGeLibVersion& version)
{
    return readCurveInto(pFiler, curve, version);
}

Tyrn::ErrorStatus TyGeFileIO::inFields(TyGeFiler* pFiler, TyGeCurve3d*& pNewCurve, const TyGeLibVersion& version)
{
    return readCurveNew(pFiler, pNewCurve, version);
}

Tyrn::ErrorStatus TyGeFileIO::inFields(TyGeFiler* pFiler, TyGeCurve2d*& pNewCurve, const TyGeLibVersion& version)
{
    return readCurveNew(pFiler, pNewCurve, version);
}

// Reads from memory with no filer to advance, so the caller uses `taken` to find where the next
// object starts.
Tyrn::ErrorStatus TyGeFileIO::inFields(const uint8_t* pBytes, size_t size, TyGeCurve3d& curve, size_t& taken,
                                       const TyGeLibVersion& version)
{
    return readCurveInPlace(pBytes, size, curve, taken, version);
}

Tyrn::ErrorStatus TyGeFileIO::inFields(const uint8_t* pBytes, size_t size, TyGeCurve2d& curve, size_t& taken,
                                       const TyGeLibVersion& version)
{
    return readCurveInPlace(pBytes, size, curve, taken, version);
}

// Chosen by the static type of the argument: a segment passed as TyGeCurve3d& goes to the general
// overload above. Knowing the kind beforehand, this one checks the size once and skips the switch
// over kinds.
Tyrn::ErrorStatus TyGeFileIO::inFields(const uint8_t* pBytes, size_t size, TyGeLineSeg3d& curve, size_t& taken,
                                       const TyGeLibVersion& version)
{
    return readFixedKindInPlace(pBytes, size, curve, taken, version, TyGe::kLineSeg3d, lineSegBytes<TyGeLineSeg3d>,
                                [](TyGeLentFields& f, TyGeLineSeg3d& c) { return readLineSegFields(f, c); });
}

// The same short path for a circular arc, used when at least 4 + 96 = 100 bytes are given.
Tyrn::ErrorStatus TyGeFileIO::inFields(const uint8_t* pBytes, size_t size, TyGeCircArc3d& curve, size_t& taken,
                                       const TyGeLibVersion& version)
{
    return readFixedKindInPlace(pBytes, size, curve, taken, version, TyGe::kCircArc3d, kCircArc3dBytes,
                                [](TyGeLentFields& f, TyGeCircArc3d& c) { return readCircArcFields(f, c); });
}
