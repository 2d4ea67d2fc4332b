/*
 * Keeps a polyline as flat vertices in the plane given by a unit normal and an elevation, and
 * turns them into world points and curves on demand. Each vertex carries the bulge and widths of
 * the segment that starts at it. Drawing and getGeCurve both build their segments through
 * Imp::segmentCurve, and sub-entities and markers share one numbering from 1. Edits check their
 * input before they ask for write access. The readers fill a separate Imp and swap it in only when
 * the whole record is valid, and they must take fields in the order the writers put them.
 */
#include "db/TyDbPolyline.h"

#include "TyDbCurveFiling.h"
#include "TyDbCurveFrame.h"
#include "db/TyDbSubentId.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCompositeCurve3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeMatrix3d.h"
#include "gi/TyGiWorldDraw.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

TYRX_DXF_DEFINE_MEMBERS(TyDbPolyline, TyDbCurve, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"LWPOLYLINE",
                        u"TyDb");

namespace {

constexpr int kClosedGroup = 290;
constexpr int kElevationGroup = 38;
constexpr int kNormalGroup = 210;
constexpr int kBulgeGroup = 42;
constexpr int kStartWidthGroup = 40;
constexpr int kEndWidthGroup = 41;
// A vertex in binary: its point and three doubles.
constexpr size_t kVertexBytes = 5 * sizeof(double);
// Text holds no byte count to check a vertex count against.
constexpr int32_t kMaxTextVertices = 1 << 20;
// A bulge this small is a straight segment.
constexpr double kStraightBulge = 1e-12;
// The chord angle of a drawn arc at most.
constexpr double kDrawnChordAngle = std::numbers::pi / 32.0;

// The point is in plane coordinates, not world ones. The bulge is the tangent of a quarter of the
// arc's sweep, positive for a counterclockwise turn about the normal: 0 is straight and 1 a half
// circle. On the last vertex of an open polyline the bulge and widths are stored but belong to no
// segment.
struct Vertex {
    TyGePoint2d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

bool isFinite(const TyGePoint2d& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// A zero vector has no direction and could not be brought to unit length, so it is refused along
// with infinities and NaN.
bool isValidNormal(const TyGeVector3d& normal)
{
    return std::isfinite(normal.x) && std::isfinite(normal.y) && std::isfinite(normal.z) && !normal.isZeroLength();
}

bool isValid(const Vertex& vertex)
{
    return isFinite(vertex.point) && std::isfinite(vertex.bulge) && std::isfinite(vertex.startWidth)
        && std::isfinite(vertex.endWidth) && vertex.startWidth >= 0.0 && vertex.endWidth >= 0.0;
}

// Only addVertexAt uses this, where a negative width counts as zero. A NaN is not below zero, so
// it passes through unchanged and isValid refuses it.
double givenWidth(double width)
{
    return width < 0.0 ? 0.0 : width;
}

// The axes of the polyline's plane: x by the frame rule of its normal, y completing it.
struct PlaneAxes {
    TyGeVector3d x;
    TyGeVector3d y;
};

// The axes are worked out from the normal each time and not stored, so they cannot disagree with
// it. With normal (0,0,1) and x (1,0,0) the cross product gives y as (0,1,0). The normal must have
// unit length, or y would be scaled.
PlaneAxes axesOf(const TyGeVector3d& normal)
{
    const TyGeVector3d xAxis = tydbFrameXAxis(normal);
    return {xAxis, normal.crossProduct(xAxis)};
}

// The points a segment is drawn through: the ends of a line, chords of an arc.
int sampleCount(const TyGeCurve3d& segment)
{
    if (!segment.isKindOf(TyGe::kCircArc3d))
        return 2;
    const auto& arc = static_cast<const TyGeCircArc3d&>(segment);
    // A half circle sweeps pi, which is 32 steps of pi/32, so 34 points are asked for. That makes
    // 33 chords, one more than needed, which keeps the chord angle under the limit.
    return 2 + int(std::ceil((arc.endAng() - arc.startAng()) / kDrawnChordAngle));
}

}

// The geometry sits behind one pointer, which lets copying, transforming and reading work on a
// whole Imp and assign it in one step. Its normal is kept at unit length by setNormal and by both
// readers, and toWorld relies on that.
struct TyDbPolyline::Imp {
    std::vector<Vertex> mVertices;
    bool mClosed = false;
    TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    double mElevation = 0.0;

    bool hasVertex(unsigned int index) const { return index < mVertices.size(); }

    // Four vertices give three segments when open and four when closed. Two closed vertices give
    // two segments, there and back. A lone vertex gives none, even when closed.
    unsigned int segmentCount() const
    {
        const auto count = static_cast<unsigned int>(mVertices.size());
        if (count < 2)
            return 0;
        return mClosed ? count : count - 1;
    }

    // Counts from the world origin: along the two axes by the point's coordinates, then along the
    // normal by the elevation. With the world axes as frame, the point (3,4) at elevation 2 lands
    // on (3,4,2).
    TyGePoint3d toWorld(const TyGePoint2d& point) const
    {
        const PlaneAxes axes = axesOf(mNormal);
        return TyGePoint3d::kOrigin + axes.x * point.x + axes.y * point.y + mNormal * mElevation;
    }

    // Segment i, from vertex i to the next one: a line segment, or the arc of its bulge.
    std::unique_ptr<TyGeCurve3d> segmentCurve(unsigned int index) const
    {
        const Vertex& from = mVertices[index];
        // The remainder leads the closing segment from the last vertex back to vertex 0. The index
        // must be below segmentCount(), which also rules out an empty list and a division by zero.
        const Vertex& to = mVertices[(index + 1) % mVertices.size()];
        const TyGePoint3d start = toWorld(from.point);
        const TyGePoint3d end = toWorld(to.point);
        // Coincident ends have no chord to place a centre by, so they give a line of no length
        // whatever the bulge.
        if (std::fabs(from.bulge) <= kStraightBulge || from.point == to.point)
            return std::make_unique<TyGeLineSeg3d>(start, end);
        const TyGeVector2d chord = to.point - from.point;
        // The centre stands off the chord's middle, to its left for a positive bulge.
        const double offset = (1.0 - from.bulge * from.bulge) / (4.0 * from.bulge);
        // For a chord from (0,0) to (2,0) with bulge 0.5 the offset is 0.75 / 2 = 0.375, and the
        // centre is (1, 0.75) with radius 1.25. With bulge 1 the offset is 0 and the centre is the
        // chord's middle. Beyond 1 the offset changes sign, as the arc is then more than a half
        // circle.
        const TyGePoint2d center2d = from.point + chord * 0.5 + chord.perpVector() * offset;
        const TyGePoint3d center = toWorld(center2d);
        const TyGeVector3d radial = start - center;
        const double sweep = 4.0 * std::atan(std::fabs(from.bulge));
        // Angles run from 0 at the start point up to a positive sweep, so a clockwise arc is made
        // by turning about the opposite normal. Bulge 0.5 sweeps 4 * atan(0.5), about 126.9
        // degrees.
        const TyGeVector3d turning = from.bulge > 0.0 ? mNormal : -mNormal;
        return std::make_unique<TyGeCircArc3d>(center, turning, radial.normal(), radial.length(), 0.0, sweep);
    }
};

TyDbPolyline::TyDbPolyline() : mpImp(new Imp) {}

TyDbPolyline::~TyDbPolyline()
{
    delete mpImp;
}

unsigned int TyDbPolyline::numVerts() const
{
    assertReadEnabled();
    return static_cast<unsigned int>(mpImp->mVertices.size());
}

Tyrn::ErrorStatus TyDbPolyline::addVertexAt(unsigned int index, const TyGePoint2d& point, double bulge,
                                            double startWidth, double endWidth)
{
    // An index equal to the vertex count is allowed and appends.
    if (index > mpImp->mVertices.size())
        return Tyrn::eInvalidIndex;
    const Vertex vertex{point, bulge, givenWidth(startWidth), givenWidth(endWidth)};
    if (!isValid(vertex))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    // Later vertices move up by one, each with its own bulge and widths. The segment before the
    // new vertex keeps its bulge but now ends here, so its arc is spread over a different chord.
    mpImp->mVertices.insert(mpImp->mVertices.begin() + index, vertex);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPolyline::removeVertexAt(unsigned int index)
{
    if (!mpImp->hasVertex(index))
        return Tyrn::eInvalidIndex;
    assertWriteEnabled();
    // The segment that started here goes with its bulge and widths. The one before it keeps its
    // own and now runs to the following vertex.
    mpImp->mVertices.erase(mpImp->mVertices.begin() + index);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPolyline::getPointAt(unsigned int index, TyGePoint2d& point) const
{
    assertReadEnabled();
    if (!mpImp->hasVertex(index))
        return Tyrn::eInvalidIndex;
    point = mpImp->mVertices[index].point;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPolyline::getPointAt(unsigned int index, TyGePoint3d& point) const
{
    assertReadEnabled();
    if (!mpImp->hasVertex(index))
        return Tyrn::eInvalidIndex;
    // The world point follows from the current normal and elevation, so it changes with either
    // although the stored vertex does not.
    point = mpImp->toWorld(mpImp->mVertices[index].point);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPolyline::setPointAt(unsigned int index, const TyGePoint2d& point)
{
    if (!mpImp->hasVertex(index))
        return Tyrn::eInvalidIndex;
    if (!isFinite(point))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mVertices[index].point = point;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPolyline::getBulgeAt(unsigned int index, double& bulge) const
{
    assertReadEnabled();
    if (!mpImp->hasVertex(index))
        return Tyrn::eInvalidIndex;
    bulge = mpImp->mVertices[index].bulge;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPolyline::setBulgeAt(unsigned int index, double bulge)
{
    if (!mpImp->hasVertex(index))
        return Tyrn::eInvalidIndex;
    if (!std::isfinite(bulge))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mVertices[index].bulge = bulge;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const
{
    assertReadEnabled();
    if (!mpImp->hasVertex(index))
        return Tyrn::eInvalidIndex;
    startWidth = mpImp->mVertices[index].startWidth;
    endWidth = mpImp->mVertices[index].endWidth;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth)
{
    if (!mpImp->hasVertex(index))
        return Tyrn::eInvalidIndex;
    // Both widths are tried on a copy, so neither is stored if one is bad. A negative width is
    // refused here, where addVertexAt would make it zero.
    Vertex vertex = mpImp->mVertices[index];
    vertex.startWidth = startWidth;
    vertex.endWidth = endWidth;
    if (!isValid(vertex))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mVertices[index] = vertex;
    return Tyrn::eOk;
}

TyDbPolyline::SegType TyDbPolyline::segType(unsigned int index) const
{
    assertReadEnabled();
    if (!mpImp->hasVertex(index))
        return kEmpty;
    // Tested before the segment count, which is 0 for a lone vertex and would make it kEmpty.
    if (mpImp->mVertices.size() == 1)
        return kPoint;
    // The last vertex of an open polyline starts no segment.
    if (index >= mpImp->segmentCount())
        return kEmpty;
    const Vertex& from = mpImp->mVertices[index];
    // Coincidence is tested before the bulge, in line with segmentCurve, which makes no arc
    // between equal points.
    if (from.point == mpImp->mVertices[(index + 1) % mpImp->mVertices.size()].point)
        return kCoincident;
    return std::fabs(from.bulge) <= kStraightBulge ? kLine : kArc;
}

bool TyDbPolyline::isClosed() const
{
    assertReadEnabled();
    return mpImp->mClosed;
}

void TyDbPolyline::setClosed(bool closed)
{
    assertWriteEnabled();
    // Only the closing segment comes or goes. The last vertex keeps its bulge and widths while the
    // polyline is open, so closing it again brings back the same segment.
    mpImp->mClosed = closed;
}

TyGeVector3d TyDbPolyline::normal() const
{
    assertReadEnabled();
    return mpImp->mNormal;
}

Tyrn::ErrorStatus TyDbPolyline::setNormal(const TyGeVector3d& normal)
{
    if (!isValidNormal(normal))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    // Vertices keep their plane coordinates, so a new normal moves the polyline in the world. Unit
    // length is needed because toWorld multiplies the normal by the elevation.
    mpImp->mNormal = normal.normal();
    return Tyrn::eOk;
}

double TyDbPolyline::elevation() const
{
    assertReadEnabled();
    return mpImp->mElevation;
}

Tyrn::ErrorStatus TyDbPolyline::setElevation(double elevation)
{
    if (!std::isfinite(elevation))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mElevation = elevation;
    return Tyrn::eOk;
}

// On success the caller owns the new curve; with no vertices it gets eNotApplicable and a null
// pointer.
Tyrn::ErrorStatus TyDbPolyline::getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol&) const
{
    assertReadEnabled();
    pCurve = nullptr;
    if (mpImp->mVertices.empty())
        return Tyrn::eNotApplicable;
    std::vector<std::unique_ptr<TyGeCurve3d>> segments;
    for (unsigned int i = 0; i < mpImp->segmentCount(); ++i)
        segments.push_back(mpImp->segmentCurve(i));
    // A lone vertex has no segment, so a line of no length stands in for it and the composite
    // still has one curve.
    if (segments.empty()) {
        const TyGePoint3d point = mpImp->toWorld(mpImp->mVertices.front().point);
        segments.push_back(std::make_unique<TyGeLineSeg3d>(point, point));
    }
    // The list holds bare pointers; the segments vector owns the curves until this method returns.
    TyArray<const TyGeCurve3d*> curves;
    for (const auto& pSegment : segments)
        curves.append(pSegment.get());
    auto pComposite = std::make_unique<TyGeCompositeCurve3d>();
    pComposite->setCurveList(curves);
    pCurve = pComposite.release();
    return Tyrn::eOk;
}

// Copies the contents of the other Imp, not the pointer to it, so the two polylines share no
// vertices and each deletes its own.
Tyrn::ErrorStatus TyDbPolyline::copyFrom(const TyRxObject* pOther)
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    *mpImp = *TyDbPolyline::cast(pOther)->mpImp;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPolyline::subTransformBy(const TyGeMatrix3d& transform)
{
    double factor = 0.0;
    // Only uniform scaling is let through, since under any other an arc would stop being circular
    // and no bulge could describe it.
    if (!tydbIsSimilarity(transform, factor))
        return Tyrn::eInvalidInput;
    const PlaneAxes axes = axesOf(mpImp->mNormal);
    // Changes go to a copy because the loop below still calls mpImp->toWorld, which needs the old
    // normal and elevation.
    Imp moved = *mpImp;
    moved.mNormal = tydbMappedNormal(transform, axes.x, axes.y);
    const PlaneAxes movedAxes = axesOf(moved.mNormal);
    TyGePoint3d planePoint = TyGePoint3d::kOrigin + mpImp->mNormal * mpImp->mElevation;
    // One point of the old plane is moved and measured along the new normal. At elevation 2 with
    // normal (0,0,1), a shift by (5,0,3) takes (0,0,2) to (5,0,5), so the new elevation is 5.
    moved.mElevation = planePoint.transformBy(transform).asVector().dotProduct(moved.mNormal);
    for (Vertex& vertex : moved.mVertices) {
        TyGePoint3d world = mpImp->toWorld(vertex.point);
        const TyGeVector3d position = world.transformBy(transform).asVector();
        // The new x axis comes from the new normal by rule and need not be the image of the old
        // one, so each point goes through world space and is projected afresh. Bulges stay as they
        // are, since a similarity keeps an arc's sweep.
        vertex.point = TyGePoint2d(position.dotProduct(movedAxes.x), position.dotProduct(movedAxes.y));
        vertex.startWidth *= factor;
        vertex.endWidth *= factor;
    }
    assertWriteEnabled();
    *mpImp = std::move(moved);
    return Tyrn::eOk;
}

bool TyDbPolyline::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    TyGiGeometry& geometry = pWorldDraw->geometry();
    for (unsigned int i = 0; i < mpImp->segmentCount(); ++i) {
        const std::unique_ptr<TyGeCurve3d> pSegment = mpImp->segmentCurve(i);
        TyGePoint3dArray points;
        pSegment->getSamplePoints(sampleCount(*pSegment), points);
        // Each segment goes out as its own polyline under marker i + 1, the number the sub-entity
        // methods below expect. A true result from the geometry ends the drawing early.
        if (geometry.polyline(static_cast<uint32_t>(points.length()), points.asArrayPtr(), &mpImp->mNormal,
                              TyGsMarker(i + 1)))
            return true;
    }
    return true;
}

Tyrn::ErrorStatus TyDbPolyline::subGetGsMarkersAtSubentPath(const TyDbFullSubentPath& path,
                                                            TyArray<TyGsMarker>& markers) const
{
    const TyDbSubentId& subent = path.subentId();
    const int64_t segments = mpImp->segmentCount();
    const int64_t index = subent.index();
    if (subent.type() == TyDb::kEdgeSubentType && index >= 1 && index <= segments) {
        markers.append(index);
        return Tyrn::eOk;
    }
    // A vertex has no graphics of its own and answers with the segment that starts at it. The last
    // vertex of an open polyline takes the segment that ends there: with 3 vertices and 2
    // segments, vertex 3 gives marker 2. A lone vertex draws nothing and is refused.
    if (subent.type() == TyDb::kVertexSubentType && segments > 0 && index >= 1
        && index <= int64_t(mpImp->mVertices.size())) {
        markers.append(index <= segments ? index : segments);
        return Tyrn::eOk;
    }
    return Tyrn::eInvalidInput;
}

Tyrn::ErrorStatus TyDbPolyline::subGetSubentPathsAtGsMarker(TyDb::SubentType type, TyGsMarker marker,
                                                            const TyGePoint3d&, const TyGeMatrix3d&,
                                                            TyArray<TyDbFullSubentPath>& paths,
                                                            const TyDbObjectIdArray& entityAndInsertStack) const
{
    if (type != TyDb::kEdgeSubentType && type != TyDb::kVertexSubentType)
        return Tyrn::eInvalidInput;
    if (marker < 1 || marker > int64_t(mpImp->segmentCount()))
        return Tyrn::eInvalidInput;
    // The marker serves directly as the sub-entity index. For a vertex this means the segment's
    // start, so marker 2 gives vertex 2.
    const TyDbSubentId subent(type, marker);
    // Without a stack of inserts the path leads to this object alone; otherwise the given stack is
    // used as it is.
    if (entityAndInsertStack.isEmpty())
        paths.append(TyDbFullSubentPath(objectId(), subent));
    else
        paths.append(TyDbFullSubentPath(entityAndInsertStack, subent));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPolyline::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The order from here on is the file format: version, closed flag, elevation, normal, count,
    // vertices. A change must be made in dwgInFields as well, or older data will be misread.
    tydbDwgOutClassVersion(pFiler);
    pFiler->writeBool(mpImp->mClosed);
    pFiler->writeDouble(mpImp->mElevation);
    pFiler->writeVector3d(mpImp->mNormal);
    pFiler->writeInt32(static_cast<int32_t>(mpImp->mVertices.size()));
    for (const Vertex& vertex : mpImp->mVertices) {
        pFiler->writePoint2d(vertex.point);
        pFiler->writeDouble(vertex.bulge);
        pFiler->writeDouble(vertex.startWidth);
        pFiler->writeDouble(vertex.endWidth);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbPolyline::dwgInFields(TyDbDwgFiler* pFiler)
{
    // The host part is held aside and stored only at the end, so a record that fails halfway
    // leaves the whole polyline untouched.
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    Imp read;
    pFiler->readBool(&read.mClosed);
    pFiler->readDouble(&read.mElevation);
    pFiler->readVector3d(&read.mNormal);
    int32_t count = 0;
    // The reads above are not tested one by one, so the status is checked before a count is
    // allowed to size the vertex list.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // A vertex takes 40 bytes: five doubles of 8.
    if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, kVertexBytes, count); es != Tyrn::eOk)
        return es;
    read.mVertices.resize(size_t(count));
    for (Vertex& vertex : read.mVertices) {
        pFiler->readPoint2d(&vertex.point);
        pFiler->readDouble(&vertex.bulge);
        pFiler->readDouble(&vertex.startWidth);
        pFiler->readDouble(&vertex.endWidth);
        if (pFiler->filerStatus() != Tyrn::eOk)
            return pFiler->filerStatus();
        if (!isValid(vertex))
            return Tyrn::eInvalidInput;
    }
    if (!isValidNormal(read.mNormal) || !std::isfinite(read.mElevation))
        return Tyrn::eInvalidInput;
    // Scaled only after the check above has ruled out a zero or infinite normal.
    read.mNormal = tydbUnitNormal(read.mNormal);
    storeHostPart(hostPart);
    *mpImp = std::move(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbPolyline::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbCurve::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, u"TyDbPolyline");
    // The count comes first in text, ahead of the flag, elevation and normal, unlike in binary.
    // dxfInFields reads in this order.
    pFiler->writeInt32(TyDb::kDxfInt32, static_cast<int32_t>(mpImp->mVertices.size()));
    pFiler->writeBool(kClosedGroup, mpImp->mClosed);
    pFiler->writeDouble(kElevationGroup, mpImp->mElevation);
    pFiler->writeVector3d(kNormalGroup, mpImp->mNormal);
    for (const Vertex& vertex : mpImp->mVertices) {
        // The z is a filler, as the point is in plane coordinates and the height is filed once as
        // the elevation.
        pFiler->writePoint3d(TyDb::kDxfXCoord, TyGePoint3d(vertex.point.x, vertex.point.y, 0.0));
        pFiler->writeDouble(kBulgeGroup, vertex.bulge);
        pFiler->writeDouble(kStartWidthGroup, vertex.startWidth);
        pFiler->writeDouble(kEndWidthGroup, vertex.endWidth);
    }
    return pFiler->filerStatus();
}

namespace {

// Expects the point, bulge, start width and end width in exactly the order dxfOutFields writes
// them. The point's z is dropped.
Tyrn::ErrorStatus dxfInVertex(TyDbDxfFiler* pFiler, Vertex& vertex)
{
    TyGePoint3d point;
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, TyDb::kDxfXCoord, point); es != Tyrn::eOk)
        return es;
    vertex.point = TyGePoint2d(point.x, point.y);
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kBulgeGroup, vertex.bulge); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kStartWidthGroup, vertex.startWidth); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kEndWidthGroup, vertex.endWidth); es != Tyrn::eOk)
        return es;
    return isValid(vertex) ? Tyrn::eOk : Tyrn::eInvalidInput;
}

}

Tyrn::ErrorStatus TyDbPolyline::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, u"TyDbPolyline"); es != Tyrn::eOk)
        return es;
    Imp read;
    int32_t count = 0;
    // At most 1 << 20, or 1048576, vertices are accepted.
    if (const Tyrn::ErrorStatus es = tydbDxfInCount(pFiler, TyDb::kDxfInt32, kMaxTextVertices, count);
        es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kClosedGroup, read.mClosed); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kElevationGroup, read.mElevation); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInVector(pFiler, kNormalGroup, read.mNormal); es != Tyrn::eOk)
        return es;
    if (!isValidNormal(read.mNormal) || !std::isfinite(read.mElevation))
        return Tyrn::eInvalidInput;
    for (int32_t i = 0; i < count; ++i) {
        Vertex vertex;
        if (const Tyrn::ErrorStatus es = dxfInVertex(pFiler, vertex); es != Tyrn::eOk)
            return es;
        // Vertices are added as they are read rather than sized from the count, so memory grows
        // only with data that is present.
        read.mVertices.push_back(vertex);
    }
    read.mNormal = tydbUnitNormal(read.mNormal);
    storeHostPart(hostPart);
    *mpImp = std::move(read);
    return Tyrn::eOk;
}
