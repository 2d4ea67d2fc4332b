// The section-line geometry check: segments in the plane z = 0, linked at shared end points.
#include "symbols/TyDbViewSymbolGeomChecker.h"

#include "db/TyDb2dPolyline.h"
#include "db/TyDb2dVertex.h"
#include "db/TyDbLine.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeContext.h"
#include "ge/TyGeVector3d.h"

#include <algorithm>
#include <cmath>

using Status = TyRxSketchObject::TyHvSketchObjValidateStatus;
using Segment = TyDbViewSymbolGeomChecker::Segment;

namespace {

// The comparison is strict: a z of exactly this size already counts as off the plane. The same
// number is the smallest bulge that vertexMark treats as an arc.
constexpr double kPlaneTolerance = 1e-6;

// Which end of a segment a joint is at.
enum class End { kNone, kStart, kEnd };

// Returns a reference to the link itself so that callers can assign through it. Anything other
// than kStart selects the end link, so a joint must be set before it is passed here.
Segment*& linkAt(Segment& segment, End end)
{
    return end == End::kStart ? segment.pStartLink : segment.pEndLink;
}

// What the two segments have in common, seen in the xy plane.
struct Intersection {
    // When this is set, points stays empty: a shared stretch is reported by the flag alone.
    bool overlaps = false;
    TyArray<TyGePoint3d> points;
};

// The size of the result is the product of both lengths and the sine of the angle between them,
// which is what the parallel test in intersect relies on.
double cross2d(const TyGeVector3d& a, const TyGeVector3d& b)
{
    return a.x * b.y - a.y * b.x;
}

TyGeVector3d flat(const TyGeVector3d& v)
{
    return TyGeVector3d(v.x, v.y, 0.0);
}

TyGePoint3d flat(const TyGePoint3d& p)
{
    return TyGePoint3d(p.x, p.y, 0.0);
}

// Collinear segments share a stretch, a single end point, or nothing.
Intersection collinearIntersection(const Segment& s, const Segment& t, const TyGeTol& tol)
{
    Intersection result;
    const TyGePoint3d p = flat(s.startPoint);
    const TyGeVector3d d = flat(s.endPoint - s.startPoint);
    const double length = d.length();
    // The ends of t as fractions along s, with 0 at its start and 1 at its end. For s from (0,0)
    // to (10,0) and t from (4,0) to (14,0), ta is 0.4 and tb 1.4, so the shared part runs from 0.4
    // to 1 and is 6 long: an overlap. s must not have zero length, since its length is divided by.
    const double ta = (flat(t.startPoint) - p).dotProduct(d) / (length * length);
    const double tb = (flat(t.endPoint) - p).dotProduct(d) / (length * length);
    const double from = std::max(0.0, std::min(ta, tb));
    const double to = std::min(1.0, std::max(ta, tb));
    const double shared = (to - from) * length;
    if (shared > tol.equalPoint()) {
        result.overlaps = true;
        return result;
    }
    // A shared length near zero means the ends touch; a clearly negative one is a gap, as with t
    // from (12,0) to (20,0), which gives -2. Rounding can put from slightly above 1, hence the
    // clamp.
    if (shared >= -tol.equalPoint())
        result.points.append(s.startPoint + (s.endPoint - s.startPoint) * std::clamp(from, 0.0, 1.0));
    return result;
}

Intersection intersect(const Segment& s, const Segment& t, const TyGeTol& tol)
{
    Intersection result;
    const TyGeVector3d ds = flat(s.endPoint - s.startPoint);
    const TyGeVector3d dt = flat(t.endPoint - t.startPoint);
    const TyGeVector3d between = flat(t.startPoint - s.startPoint);
    const double denominator = cross2d(ds, dt);
    // Scaling by both lengths makes this a test of the angle alone, so long and short segments are
    // judged alike.
    if (std::fabs(denominator) <= tol.equalVector() * ds.length() * dt.length()) {
        // Parallel segments are compared further only if the distance between their lines is
        // within the point tolerance.
        if (std::fabs(cross2d(between, ds)) / ds.length() > tol.equalPoint())
            return result;
        return collinearIntersection(s, t, tol);
    }
    // u and v are the positions of the crossing along s and t. For s (0,0)-(10,0) and t
    // (5,-5)-(5,5), the denominator is 100 and both numerators are 50, so u = v = 0.5 and the
    // point is (5,0).
    const double u = cross2d(between, dt) / denominator;
    const double v = cross2d(between, ds) / denominator;
    // The point tolerance is a distance while u and v are fractions, so it is divided by each
    // length: 1e-6 on a segment 10 long allows 1e-7 beyond either end.
    const double slackS = tol.equalPoint() / ds.length();
    const double slackT = tol.equalPoint() / dt.length();
    if (u < -slackS || u > 1.0 + slackS || v < -slackT || v > 1.0 + slackT)
        return result;
    result.points.append(s.startPoint + (s.endPoint - s.startPoint) * std::clamp(u, 0.0, 1.0));
    return result;
}

bool samePoint(const TyGePoint3d& a, const TyGePoint3d& b, const TyGeTol& tol)
{
    return flat(a).isEqualTo(flat(b), tol);
}

bool inPlane(const TyGePoint3d& point)
{
    return std::fabs(point.z) < kPlaneTolerance;
}

// The mark of the vertices examined so far: an arc prevails over a vertex off the plane.
Status markedWith(Status mark, Status vertexMark)
{
    return mark == TyRxSketchObject::kSketchHasArc ? mark : vertexMark;
}

// What a vertex at `position` with `bulge` marks the polyline with, given the mark so far.
Status vertexMark(Status mark, const TyGePoint3d& position, double bulge)
{
    // The bulge is tested before the plane, so a vertex with bulge 0.5 at z = 2 is marked as an
    // arc: markedWith then keeps that mark.
    if (std::fabs(bulge) >= kPlaneTolerance)
        mark = TyRxSketchObject::kSketchHasArc;
    if (!inPlane(position))
        mark = markedWith(mark, TyRxSketchObject::kSketchWrongGeometry);
    return mark;
}

// The position and bulge of the vertex the iterator is at; false for a vertex that cannot be
// opened or a spline control vertex, which the walk passes over.
bool takenVertex(const TyDb2dVertexIterator& iterator, TyGePoint3d& position, double& bulge)
{
    TyDb2dVertex* pVertex = nullptr;
    if (iterator.getVertex(pVertex, TyDb::kForRead) != Tyrn::eOk)
        return false;
    const bool taken = pVertex->vertexType() != TyDb::k2dSplineCtlVertex;
    position = pVertex->position();
    bulge = pVertex->bulge();
    // The vertex was opened for read and has to be closed here, also when it is a control vertex
    // that the caller will skip.
    pVertex->close();
    return taken;
}

}

TyDbViewSymbolGeomChecker::TyDbViewSymbolGeomChecker(bool closedAllowed) : mSegments(0, 8), mClosedAllowed(closedAllowed)
{
    mTol.setEqualPoint(1e-6);
    mTol.setEqualVector(1e-6);
}

TyDbViewSymbolGeomChecker::~TyDbViewSymbolGeomChecker()
{
    for (Segment* pSegment : mSegments)
        delete pSegment;
}

// Tests the new segment against the stored ones and links it where end points meet. The links
// found are kept on the new segment alone until the loop is over, so an early return frees it and
// leaves mSegments and its links as they were.
Status TyDbViewSymbolGeomChecker::addSegment(const TyGePoint3d& start, const TyGePoint3d& end)
{
    auto pNew = std::make_unique<Segment>();
    pNew->pCurve = std::make_unique<TyGeLineSeg3d>(start, end);
    pNew->startPoint = start;
    pNew->endPoint = end;
    Segment& s = *pNew;
    // The joint of each of s's links: which end of the linked segment met s.
    End startJoint = End::kNone;
    End endJoint = End::kNone;
    const bool sIsPoint = start.isEqualTo(end);
    for (Segment* pT : mSegments) {
        Segment& t = *pT;
        const bool tIsPoint = t.startPoint.isEqualTo(t.endPoint);
        // A segment of zero length is joined at its point, without an intersection test.
        if (sIsPoint || tIsPoint) {
            if (start.isEqualTo(t.endPoint)) {
                s.pStartLink = &t;
                startJoint = End::kEnd;
                break;
            }
            if (end.isEqualTo(t.startPoint)) {
                s.pEndLink = &t;
                endJoint = End::kStart;
                break;
            }
            continue;
        }
        const Intersection found = intersect(s, t, mTol);
        if (found.overlaps)
            return TyRxSketchObject::kSketchOverlapping;
        if (found.points.length() > 2)
            return TyRxSketchObject::kSketchSelfIntersecting;
        for (const TyGePoint3d& x : found.points) {
            const bool atStart = samePoint(x, start, mTol);
            // Segments may meet only at end points of both; a crossing inside either one is
            // refused.
            if (!atStart && !samePoint(x, end, mTol))
                return TyRxSketchObject::kSketchSelfIntersecting;
            End& joint = atStart ? startJoint : endJoint;
            Segment*& link = atStart ? s.pStartLink : s.pEndLink;
            if (samePoint(x, t.startPoint, mTol)) {
                // With t from (0,0) to (10,0) and s from (10,0) to (10,5), the shared point is the
                // start of s and the end of t, so s.pStartLink becomes t and startJoint kEnd. An
                // end of t that already has a link keeps it, and this pair adds none.
                if (!t.pStartLink) {
                    link = &t;
                    joint = End::kStart;
                }
            } else if (samePoint(x, t.endPoint, mTol)) {
                if (!t.pEndLink) {
                    link = &t;
                    joint = End::kEnd;
                }
            } else {
                return TyRxSketchObject::kSketchSelfIntersecting;
            }
        }
    }
    // Now that nothing can fail any more, the linked segments get their links back to s, at the
    // end recorded in the joint.
    if (s.pStartLink)
        linkAt(*s.pStartLink, startJoint) = &s;
    if (s.pEndLink)
        linkAt(*s.pEndLink, endJoint) = &s;
    // From here mSegments owns the segment and the destructor deletes it.
    mSegments.append(pNew.release());
    return TyRxSketchObject::kSketchValid;
}

Status TyDbViewSymbolGeomChecker::addSegment(const TyDbObject* pObject)
{
    // Remembered so that an object failing halfway can be undone without touching the segments
    // added before it.
    const int count = mSegments.length();
    Status status = TyRxSketchObject::kSketchValid;
    if (const TyDbLine* pLine = TyDbLine::cast(pObject)) {
        if (!inPlane(pLine->startPoint()) || !inPlane(pLine->endPoint()))
            return TyRxSketchObject::kSketchWrongGeometry;
        // A line needs no rollback, since a refused segment is never stored.
        return addSegment(pLine->startPoint(), pLine->endPoint());
    }
    if (const TyDbPolyline* pPolyline = TyDbPolyline::cast(pObject))
        status = addPolyline(*pPolyline);
    else if (const TyDb2dPolyline* p2dPolyline = TyDb2dPolyline::cast(pObject))
        status = add2dPolyline(*p2dPolyline);
    // A polyline may have stored some segments before one was refused, or all of them before its
    // mark turned out bad; either way they are removed again.
    if (status != TyRxSketchObject::kSketchValid)
        dropSegmentsFrom(count);
    return status;
}

Status TyDbViewSymbolGeomChecker::addPolyline(const TyDbPolyline& polyline)
{
    // A normal pointing along -Z fails as well, as codirectional means the same direction and not
    // merely parallel.
    if (!polyline.normal().isCodirectionalTo(TyGeVector3d::kZAxis))
        return TyRxSketchObject::kSketchWrongGeometry;
    if (polyline.isClosed() && !mClosedAllowed)
        return TyRxSketchObject::kSketchNotOpenChain;
    Status mark = TyRxSketchObject::kSketchValid;
    bool first = true;
    TyGePoint3d previous;
    for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
        TyGePoint3d position;
        double bulge = 0.0;
        if (polyline.getPointAt(i, position) != Tyrn::eOk || polyline.getBulgeAt(i, bulge) != Tyrn::eOk) {
            mark = markedWith(mark, TyRxSketchObject::kSketchWrongGeometry);
            continue;
        }
        mark = vertexMark(mark, position, bulge);
        if (!first) {
            // A refused segment ends the walk at once and its status wins over any mark collected
            // so far, while a mark alone lets the walk go on, so that a later arc can still
            // replace it.
            const Status added = addSegment(previous, position);
            if (added != TyRxSketchObject::kSketchValid)
                return added;
        }
        first = false;
        previous = position;
    }
    return mark;
}

Status TyDbViewSymbolGeomChecker::add2dPolyline(const TyDb2dPolyline& polyline)
{
    if (!polyline.normal().isCodirectionalTo(TyGeVector3d::kZAxis) || polyline.elevation() != 0.0)
        return TyRxSketchObject::kSketchWrongGeometry;
    if (polyline.isClosed() && !mClosedAllowed)
        return TyRxSketchObject::kSketchNotOpenChain;
    Status mark = TyRxSketchObject::kSketchValid;
    bool first = true;
    TyGePoint3d previous;
    // The iterator is handed over to the caller, so the smart pointer frees it on each return
    // path.
    std::unique_ptr<TyDb2dVertexIterator> pIterator(polyline.vertexIterator());
    for (; !pIterator->done(); pIterator->step()) {
        TyGePoint3d position;
        double bulge = 0.0;
        // previous is left as it is, so the next segment runs from the last taken vertex to the
        // next taken one.
        if (!takenVertex(*pIterator, position, bulge))
            continue;
        mark = vertexMark(mark, position, bulge);
        if (!first) {
            const Status added = addSegment(previous, position);
            if (added != TyRxSketchObject::kSketchValid)
                return added;
        }
        first = false;
        previous = position;
    }
    return mark;
}

// Removes segments from the back until count remain. Older segments may be linked to a dropped
// one, so those links are cleared before the delete; otherwise they would point at freed memory.
// The freed ends can then be linked again.
void TyDbViewSymbolGeomChecker::dropSegmentsFrom(int count)
{
    while (mSegments.length() > count) {
        Segment* pDropped = mSegments.last();
        for (Segment* pLinked : {pDropped->pStartLink, pDropped->pEndLink}) {
            if (!pLinked)
                continue;
            if (pLinked->pStartLink == pDropped)
                pLinked->pStartLink = nullptr;
            if (pLinked->pEndLink == pDropped)
                pLinked->pEndLink = nullptr;
        }
        mSegments.removeLast();
        delete pDropped;
    }
}

bool TyDbViewSymbolGeomChecker::addSegments(const TyArray<TyDbObject*>& objects)
{
    // Stops at the first object refused; segments of the objects before it stay stored.
    return std::all_of(objects.begin(), objects.end(),
                       [this](const TyDbObject* pObject) { return addSegment(pObject) == TyRxSketchObject::kSketchValid; });
}

bool TyDbViewSymbolGeomChecker::addSegments(const TyArray<TyGePoint3d>& points)
{
    // Each point after the first adds one segment, so three points give two. An empty list or a
    // single point in the plane succeeds and adds nothing.
    for (int i = 0; i < points.length(); ++i) {
        if (std::fabs(points[i].z) >= kPlaneTolerance)
            return false;
        if (i > 0 && addSegment(points[i - 1], points[i]) != TyRxSketchObject::kSketchValid)
            return false;
    }
    return true;
}

// Walks the links from a free end and appends the chain's points in order. Segments (0,0)-(10,0)
// and (10,5)-(10,0) give (0,0), (10,0), (10,5), the second being walked backwards. The list is not
// cleared first, and points appended before a failure stay in it.
bool TyDbViewSymbolGeomChecker::getPolyline(TyArray<TyGePoint3d>& points) const
{
    if (mSegments.isEmpty())
        return false;
    // An open chain has to be entered at one of its ends, or the walk would miss the part behind
    // the entry. If no end is free, the segments form rings, which need mClosedAllowed.
    const auto freeEnd = std::find_if(mSegments.begin(), mSegments.end(),
                                      [](const Segment* p) { return !p->pStartLink || !p->pEndLink; });
    if (freeEnd == mSegments.end() && !mClosedAllowed)
        return false;
    const Segment* pFirst = freeEnd == mSegments.end() ? mSegments.first() : *freeEnd;
    const int firstAppended = points.length();
    const Segment* pNext = nullptr;
    // If only the end is free, the first segment is walked backwards so that the walk leaves
    // through its linked start.
    if (!pFirst->pStartLink || pFirst->pEndLink) {
        points.append(pFirst->startPoint);
        points.append(pFirst->endPoint);
        pNext = pFirst->pEndLink;
    } else {
        points.append(pFirst->endPoint);
        points.append(pFirst->startPoint);
        pNext = pFirst->pStartLink;
    }
    int visited = 1;
    const Segment* pPrevious = pFirst;
    while (pNext && pNext != pFirst) {
        const Segment* pCurrent = pNext;
        // Entered through its end, a segment contributes its start, and the other way round; the
        // shared point was appended already. A closed ring therefore repeats its first point as
        // the last.
        if (pCurrent->pEndLink == pPrevious) {
            points.append(pCurrent->startPoint);
            pNext = pCurrent->pStartLink;
        } else {
            points.append(pCurrent->endPoint);
            pNext = pCurrent->pEndLink;
        }
        pPrevious = pCurrent;
        ++visited;
        // Links that lead back to a segment other than the first would keep the loop running for
        // ever; the count breaks it off.
        if (visited > mSegments.length())
            return false;
    }
    // Fewer visits than segments means that some are not connected to this chain.
    if (visited != mSegments.length())
        return false;
    if (mClosedAllowed)
        return true;
    const int appended = points.length() - firstAppended;
    // Where closing is not allowed, a chain without a closing link still fails if its first and
    // last points coincide.
    return appended < 2 || !points[firstAppended].isEqualTo(points.last(), mTol);
}
