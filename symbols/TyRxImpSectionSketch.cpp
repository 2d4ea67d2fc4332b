// The section sketch's rules: its definition is an open polyline of straight segments that
// neither crosses nor overlaps itself.
#include "TyRxImpSketchObject.h"

#include "TyRxSymbolSketchRules.h"
#include "assoc/TyDbAssocPersSubentIdPE.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "symbols/TyDbViewSymbolGeomChecker.h"

namespace {

// Whether every vertex from the second on lies on the first (true with fewer than two).
bool allVerticesCoincide(const TyDbPolyline& polyline)
{
    // An empty polyline fails this first read, so it counts as coincident and both callers treat
    // it as having no shape.
    TyGePoint3d first;
    if (polyline.getPointAt(0, first) != Tyrn::eOk)
        return true;
    // Each vertex is held against the first one, not against its neighbour. Points A, B, A give
    // false at B, although the line ends where it began.
    for (unsigned int i = 1; i < polyline.numVerts(); ++i) {
        TyGePoint3d point;
        polyline.getPointAt(i, point);
        if (!point.isEqualTo(first))
            return false;
    }
    return true;
}

}

// The checks run from the cheapest to the dearest and the first failure is returned. Later steps
// rely on earlier ones: once the coincidence test has passed there are at least two vertices, so
// the segment loop runs at least once.
TyHvSketchObjValidateStatus TyRxImpSectionSketch::validate()
{
    if (definitionMissing())
        return TyRxSketchObject::kSketchNoDefinition;
    if (symbolObjId().isNull())
        return TyRxSketchObject::kSketchNoSymbol;
    TyDbObjectPointer<TyDbPolyline> pPolyline(definitionEntityId(), TyDb::kForRead);
    if (pPolyline.openStatus() != Tyrn::eOk)
        return TyRxSketchObject::kSketchWrongGeometry;
    // Tested before the closed flag, so a closed polyline with all its vertices in one spot is
    // reported as degenerate.
    if (allVerticesCoincide(*pPolyline))
        return TyRxSketchObject::kSketchDegenerate;
    if (pPolyline->isClosed())
        return TyRxSketchObject::kSketchNotOpenChain;
    TyDbViewSymbolGeomChecker checker(false);
    // A mark of an arc or of a segment that is no segment is reported after the chain check,
    // a later one overwriting an earlier one.
    bool marked = false;
    TyHvSketchObjValidateStatus pending = TyRxSketchObject::kSketchValid;
    TyHvSketchObjValidateStatus last = TyRxSketchObject::kSketchValid;
    // Segment i - 1 joins vertices i - 1 and i: four vertices give segments 0 to 2. A closing
    // segment need not be considered, since closed polylines have already been turned away.
    for (unsigned int i = 1; i < pPolyline->numVerts(); ++i) {
        const TyDbPolyline::SegType type = pPolyline->segType(i - 1);
        if (type == TyDbPolyline::kArc) {
            marked = true;
            // The walk goes on after a mark, and the arc is handed to the checker as its chord. A
            // self-intersection further along can therefore still take precedence over the arc.
            pending = TyRxSketchObject::kSketchHasArc;
        } else if (type == TyDbPolyline::kPoint || type == TyDbPolyline::kEmpty) {
            marked = true;
            pending = TyRxSketchObject::kSketchWrongGeometry;
        }
        TyGePoint3d start, end;
        pPolyline->getPointAt(i - 1, start);
        pPolyline->getPointAt(i, end);
        last = checker.addSegment(start, end);
        if (last == TyRxSketchObject::kSketchSelfIntersecting)
            return last;
    }
    TyArray<TyGePoint3d> chain;
    // Only the success matters here; the points put into the chain are not used. A failure
    // outranks the marks collected above.
    if (!checker.getPolyline(chain))
        return TyRxSketchObject::kSketchNotOpenChain;
    // With an arc at segment 0 and a point at segment 2, the result is kSketchWrongGeometry,
    // because the later mark replaced the first.
    return marked ? pending : last;
}

bool TyRxImpSectionSketch::repair()
{
    if (definitionMissing())
        return false;
    TyDbObjectPointer<TyDbPolyline> pPolyline(definitionEntityId(), TyDb::kForWrite, true);
    if (pPolyline.openStatus() != Tyrn::eOk)
        return false;
    // Opening the line comes before the end points are compared, so a closed polyline whose first
    // and last vertices differ just loses its closing segment and is mended below.
    pPolyline->setClosed(false);
    const unsigned int n = pPolyline->numVerts();
    TyGePoint3d first, last;
    pPolyline->getPointAt(0, first);
    // The conditional keeps n - 1 from wrapping round to a huge unsigned index when there are no
    // vertices.
    pPolyline->getPointAt(n == 0 ? 0 : n - 1, last);
    // A line that comes back to its start cannot be mended segment by segment: it takes back
    // the definition as it was last evaluated.
    if (n == 0 || allVerticesCoincide(*pPolyline) || first.isEqualTo(last)) {
        // The polyline is released first, so that restoreEntity does not meet a definition still
        // held open for write here.
        pPolyline.close();
        return restoreEntity() == Tyrn::eOk;
    }
    // Walking backwards keeps the indices still to be visited valid when a vertex is removed. With
    // five vertices i runs from 3 to 0, and removing vertex 3 leaves segments 0 to 2 untouched.
    // The index is signed so that the loop can end below zero.
    for (int i = int(n) - 2; i >= 0; --i) {
        const TyDbPolyline::SegType type = pPolyline->segType(unsigned(i));
        if (type == TyDbPolyline::kEmpty)
            return false;
        // The start vertex of a zero-length segment goes and its twin stays, so the drawn shape is
        // unchanged. An arc keeps both ends and becomes its chord, as a bulge of zero is a
        // straight segment.
        if (type == TyDbPolyline::kCoincident)
            pPolyline->removeVertexAt(unsigned(i));
        else if (type == TyDbPolyline::kArc)
            pPolyline->setBulgeAt(unsigned(i), 0.0);
    }
    return true;
}

bool TyRxImpSectionSketch::isDefinitionDifferentWithLastEvaluated() const
{
    if (definitionMissing())
        return false;
    TyDbObjectPointer<TyDbPolyline> pPolyline(definitionEntityId(), TyDb::kForRead);
    const TyDbPolyline* pCopy = TyDbPolyline::cast(lastEvaluatedCopy());
    // False also covers the case where no comparison is possible: the definition does not open, or
    // there is no copy that is a polyline.
    if (pPolyline.openStatus() != Tyrn::eOk || !pCopy)
        return false;
    return tyhvPolylinesDiffer(*pPolyline, *pCopy);
}

Tyrn::ErrorStatus TyRxImpSectionSketch::getGeometry(TyArray<TyGeCurve3d*>& curves)
{
    if (definitionMissing())
        return Tyrn::eMissingCompanion;
    TyDbObjectPointer<TyDbPolyline> pPolyline(definitionEntityId(), TyDb::kForRead);
    if (pPolyline.openStatus() != Tyrn::eOk)
        return pPolyline.openStatus();
    // The caller's array may already hold curves, so success is judged by growth. Two curves
    // before and five after give eOk; two before and two after give eInvalidInput.
    const int before = curves.length();
    tyhvAppendSegmentCurves(*pPolyline, curves);
    return curves.length() == before ? Tyrn::eInvalidInput : Tyrn::eOk;
}

Tyrn::ErrorStatus TyRxImpSectionSketch::createDefinitionConstraints()
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyRxImpSectionSketch::getSubentIdsAtPoint(const TyGePoint3d& point, TyDbSubentId& vertex,
                                                            TyDbSubentId& otherVertex, TyDbSubentId& edge)
{
    // Cleared first, so that every failing return hands back null ids.
    vertex = otherVertex = edge = TyDbSubentId();
    TyDbObjectPointer<TyDbEntity> pEntity(definitionEntityId(), TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk)
        return pEntity.openStatus();
    TyDbAssocPersSubentIdPE* pProtocol = nullptr;
    TyArray<TyDbSubentId> edges;
    if (const Tyrn::ErrorStatus es = tyhvDefinitionEdges(*pEntity, pProtocol, edges); es != Tyrn::eOk)
        return es;
    // The first edge with an end at the point wins. With edges AB and BC listed in that order,
    // point B yields the end vertex of AB with A as the other vertex. Point A matches a start, and
    // then the other vertex stays null.
    for (const TyDbSubentId& candidate : edges) {
        TyDbSubentId start, end;
        TyArray<TyDbSubentId> others;
        if (pProtocol->getEdgeVertexSubentities(pEntity, candidate, start, end, others) != Tyrn::eOk)
            continue;
        if (start.type() == TyDb::kNullSubentType || end.type() == TyDb::kNullSubentType)
            continue;
        TyGePoint3d startPosition, endPosition;
        pProtocol->getVertexSubentityGeometry(pEntity, start, startPosition);
        pProtocol->getVertexSubentityGeometry(pEntity, end, endPosition);
        if (point.isEqualTo(startPosition)) {
            vertex = start;
            edge = candidate;
            return Tyrn::eOk;
        }
        if (point.isEqualTo(endPosition)) {
            vertex = end;
            otherVertex = start;
            edge = candidate;
            return Tyrn::eOk;
        }
    }
    return Tyrn::eNotApplicable;
}
