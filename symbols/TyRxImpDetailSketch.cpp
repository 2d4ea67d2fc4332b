// The detail sketch's rules: its definition is a circle, or a closed polyline of four straight
// sides at right angles whose first side runs along an axis of the view's viewport; which of
// the two the detail symbol's boundary type says.
#include "TyRxImpSketchObject.h"

#include "TyRxSymbolSketchRules.h"
#include "assoc/TyDbAssoc2dConstraintGroup.h"
#include "assoc/TyDbAssocPersSubentIdPE.h"
#include "db/TyDbArc.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeTol.h"
#include "symbols/TyDbDetailSymbol.h"

#include <cmath>
#include <memory>

namespace {

// One value serves two scales, the cosine between adjoining sides and the distances between two
// circles, so changing it moves both tests.
constexpr double kCompareTolerance = 1e-6;

// The end index wraps: side 3 of a four-vertex polyline runs from vertex 3 back to vertex 0, as (3
// + 1) % 4 = 0. The vector keeps the side's length. The polyline must have a vertex, since the
// count is the divisor.
TyGeVector3d sideDirection(const TyDbPolyline& polyline, unsigned int i)
{
    TyGePoint3d start, end;
    polyline.getPointAt(i, start);
    polyline.getPointAt((i + 1) % polyline.numVerts(), end);
    return end - start;
}

// Compared with exact zero, so the slightest curvature counts. The last vertex is asked too, whose
// bulge belongs to the closing side, even while the polyline is open.
bool hasBulge(const TyDbPolyline& polyline)
{
    for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
        double bulge = 0.0;
        polyline.getBulgeAt(i, bulge);
        if (bulge != 0.0)
            return true;
    }
    return false;
}

// Expects four vertices. Three corners are measured; in a plane four-sided figure the fourth is
// then right as well.
bool sidesAtRightAngles(const TyDbPolyline& polyline)
{
    for (unsigned int i = 0; i < 3; ++i) {
        // Tested before the directions are normalized, so a zero-length side is turned away while
        // it still has no direction to compare.
        if (polyline.segType(i) != TyDbPolyline::kLine || polyline.segType(i + 1) != TyDbPolyline::kLine)
            return false;
        // Unit vectors make the dot product a cosine: sides (4, 0) and (0, 3) give 0 and pass, (4,
        // 0) and (1, 3) give about 0.316 and fail.
        const double cosine = sideDirection(polyline, i).normal().dotProduct(sideDirection(polyline, i + 1).normal());
        // Written as a negated range so that a cosine that is not a number fails too.
        if (!(cosine > -kCompareTolerance && cosine < kCompareTolerance))
            return false;
    }
    return true;
}

// Radii 5 and 5.0000005 count as equal, 5 and 5.00001 do not. Circles that coincide but have
// opposite normals differ.
bool circlesDiffer(const TyDbCircle& definition, const TyDbCircle& copy)
{
    TyGeTol tol;
    tol.setEqualPoint(kCompareTolerance);
    tol.setEqualVector(kCompareTolerance);
    return !definition.center().isEqualTo(copy.center(), tol) ||
           std::fabs(definition.radius() - copy.radius()) > kCompareTolerance ||
           !definition.normal().isEqualTo(copy.normal(), tol);
}

// Constrained geometry and constraints the group holds already count as made.
bool isDone(Tyrn::ErrorStatus es)
{
    return es == Tyrn::eOk || es == Tyrn::eAlreadyInGroup || es == Tyrn::eConstraintAlreadyHolds;
}

}

// The type is written only on success, so callers must look at the status before using it.
Tyrn::ErrorStatus TyRxImpDetailSketch::boundaryType(int& type) const
{
    TyDbObjectPointer<TyDbDetailSymbol> pSymbol(symbolObjId(), TyDb::kForRead);
    if (pSymbol.openStatus() != Tyrn::eOk)
        return pSymbol.openStatus();
    type = pSymbol->boundaryType();
    return Tyrn::eOk;
}

// The first broken rule decides the status. A symbol that cannot be read is reported as wrong
// geometry, and a boundary type other than the two handled here passes as valid, although repair()
// refuses it.
TyHvSketchObjValidateStatus TyRxImpDetailSketch::validate()
{
    if (definitionMissing())
        return TyRxSketchObject::kSketchNoDefinition;
    if (symbolObjId().isNull())
        return TyRxSketchObject::kSketchNoSymbol;
    int type = 0;
    if (boundaryType(type) != Tyrn::eOk)
        return TyRxSketchObject::kSketchWrongGeometry;
    if (type == kRectangular)
        return validateRectangle();
    if (type != kCircular)
        return TyRxSketchObject::kSketchValid;
    // Opening it as a circle is the whole test: an arc in the circle's place fails here, which is
    // the case repairCircle mends.
    TyDbObjectPointer<TyDbCircle> pCircle(definitionEntityId(), TyDb::kForRead);
    return pCircle.openStatus() == Tyrn::eOk ? TyRxSketchObject::kSketchValid : TyRxSketchObject::kSketchWrongGeometry;
}

// The order of the tests matters: sidesAtRightAngles reads sides 0 to 3 and relies on the vertex
// count and the closure checked before it.
TyHvSketchObjValidateStatus TyRxImpDetailSketch::validateRectangle() const
{
    // Kept outside the scope so that the polyline is closed again before the viewport's axes are
    // asked for.
    TyGeVector3d firstSide;
    {
        TyDbObjectPointer<TyDbPolyline> pPolyline(definitionEntityId(), TyDb::kForRead);
        if (pPolyline.openStatus() != Tyrn::eOk)
            return TyRxSketchObject::kSketchWrongGeometry;
        if (pPolyline->numVerts() != 4)
            return TyRxSketchObject::kSketchNotFourVertices;
        if (!pPolyline->isClosed())
            return TyRxSketchObject::kSketchNotClosed;
        if (hasBulge(*pPolyline))
            return TyRxSketchObject::kSketchHasBulge;
        if (!sidesAtRightAngles(*pPolyline))
            return TyRxSketchObject::kSketchNotRectangle;
        firstSide = sideDirection(*pPolyline, 0);
    }
    if (!owner() || !owningViewRepId().isValid())
        return TyRxSketchObject::kSketchWrongGeometry;
    TyGePoint3d origin;
    TyGeVector3d xAxis, yAxis;
    if (viewportUcs(origin, xAxis, yAxis) != Tyrn::eOk)
        return TyRxSketchObject::kSketchWrongGeometry;
    // A copy, so the global tolerance stays as it is. The limit is much tighter than the one for
    // the corners.
    TyGeTol tol = TyGeContext::gTol;
    tol.setEqualVector(1e-9);
    // One side is enough, since the others are parallel or perpendicular to it. A rectangle turned
    // by 30 degrees is refused although its corners are right; turned by 90 degrees it passes on
    // the other axis.
    if (firstSide.isParallelTo(xAxis, tol) || firstSide.isParallelTo(yAxis, tol))
        return TyRxSketchObject::kSketchValid;
    return TyRxSketchObject::kSketchNotRectangle;
}

// False does not prove the definition wrong: a proper circle also gives false, because
// repairCircle accepts only an arc, while a proper rectangle gives true.
bool TyRxImpDetailSketch::repair()
{
    if (definitionMissing() || symbolObjId().isNull())
        return false;
    int type = 0;
    if (boundaryType(type) != Tyrn::eOk)
        return false;
    if (type == kRectangular)
        return repairRectangle();
    if (type == kCircular)
        return repairCircle();
    return false;
}

// Mends two things, surplus vertices and a missing closure. Too few vertices or a bulge are
// refused before anything is written.
bool TyRxImpDetailSketch::repairRectangle()
{
    {
        TyDbObjectPointer<TyDbPolyline> pPolyline(definitionEntityId(), TyDb::kForRead);
        if (pPolyline.openStatus() != Tyrn::eOk)
            return false;
        if (pPolyline->numVerts() < 4 || hasBulge(*pPolyline))
            return false;
        // Read access is raised only when there is something to change, so a closed polyline of
        // four vertices is never opened for writing.
        const bool needsWrite = pPolyline->numVerts() > 4 || !pPolyline->isClosed();
        if (needsWrite && pPolyline->upgradeOpen() != Tyrn::eOk)
            return false;
        // Removing from the end leaves the lower indices valid: of six vertices, 5 goes first,
        // then 4. The count is at least 4 here, so the unsigned index stops at 3 and cannot wrap
        // below zero.
        for (unsigned int i = pPolyline->numVerts() - 1; i >= 4; --i)
            pPolyline->removeVertexAt(i);
        // Covers the sides between consecutive vertices; a closing side of zero length is caught
        // by validateRectangle, where it is no line.
        for (unsigned int i = 0; i + 1 < pPolyline->numVerts(); ++i) {
            if (pPolyline->segType(i) == TyDbPolyline::kCoincident)
                return false;
        }
        if (!pPolyline->isClosed())
            pPolyline->setClosed(true);
    }
    // The scope above has closed the polyline, which is opened anew here. Skewed corners or a
    // turned first side are not mended and still give false.
    return validateRectangle() == TyRxSketchObject::kSketchValid;
}

// A circular boundary the user replaced by an arc becomes the circle the arc lies on.
bool TyRxImpDetailSketch::repairCircle()
{
    // Opened for writing because the arc is erased at the end; a definition that is no arc fails
    // to open and is left alone.
    TyDbObjectPointer<TyDbArc> pArc(definitionEntityId(), TyDb::kForWrite);
    if (pArc.openStatus() != Tyrn::eOk)
        return false;
    // Owned here until the block takes it, so a block that cannot be opened or a failed append
    // frees the circle.
    auto pCircle = std::make_unique<TyDbCircle>(pArc->center(), pArc->normal(), pArc->radius());
    TyDbObjectId circleId;
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pArc->blockId(), TyDb::kForWrite);
        if (pBlock.openStatus() != Tyrn::eOk)
            return false;
        if (pBlock->appendTyDbEntity(circleId, pCircle.get()) != Tyrn::eOk)
            return false;
    }
    // Once appended, the circle belongs to the database: the pointer gives it up and it is closed,
    // not deleted.
    pCircle.release()->close();
    TyArray<TyDbObjectId> ids;
    ids.append(circleId);
    addEntities(ids);
    // The definition moves to the circle before the arc is erased, so the sketch is not left
    // naming an erased entity.
    replaceDefinitionEntityId(circleId);
    pArc->erase(true);
    return true;
}

// A missing or unreadable definition, or one of another class, counts as unchanged. With a
// readable circle or polyline, having no copy or a copy of the other class counts as changed.
bool TyRxImpDetailSketch::isDefinitionDifferentWithLastEvaluated() const
{
    if (definitionMissing())
        return false;
    TyDbObjectPointer<TyDbEntity> pDefinition(definitionEntityId(), TyDb::kForRead);
    if (pDefinition.openStatus() != Tyrn::eOk)
        return false;
    if (const TyDbCircle* pCircle = TyDbCircle::cast(pDefinition.object())) {
        const TyDbCircle* pCopy = TyDbCircle::cast(lastEvaluatedCopy());
        return !pCopy || circlesDiffer(*pCircle, *pCopy);
    }
    if (const TyDbPolyline* pPolyline = TyDbPolyline::cast(pDefinition.object())) {
        const TyDbPolyline* pCopy = TyDbPolyline::cast(lastEvaluatedCopy());
        return !pCopy || tyhvPolylinesDiffer(*pPolyline, *pCopy);
    }
    return false;
}

// The circle's curve is made with new and added behind whatever the array already holds; nothing
// here keeps or frees it, so that falls to the receiver.
Tyrn::ErrorStatus TyRxImpDetailSketch::getGeometry(TyArray<TyGeCurve3d*>& curves)
{
    if (definitionMissing())
        return Tyrn::eMissingCompanion;
    TyDbObjectPointer<TyDbEntity> pDefinition(definitionEntityId(), TyDb::kForRead);
    if (pDefinition.openStatus() != Tyrn::eOk)
        return pDefinition.openStatus();
    if (const TyDbCircle* pCircle = TyDbCircle::cast(pDefinition.object())) {
        curves.append(new TyGeCircArc3d(pCircle->center(), pCircle->normal(), pCircle->radius()));
        return Tyrn::eOk;
    }
    if (const TyDbPolyline* pPolyline = TyDbPolyline::cast(pDefinition.object())) {
        tyhvAppendSegmentCurves(*pPolyline, curves);
        return Tyrn::eOk;
    }
    return Tyrn::eInvalidInput;
}

Tyrn::ErrorStatus TyRxImpDetailSketch::createDefinitionConstraints()
{
    if (symbolObjId().isNull() || definitionEntityId().isNull())
        return Tyrn::eNullBlockName;
    int type = 0;
    if (const Tyrn::ErrorStatus es = boundaryType(type); es != Tyrn::eOk)
        return es;
    // A circle needs no constraints to keep its shape, so doing nothing is a success.
    if (type != kRectangular)
        return Tyrn::eOk;
    return createRectangleConstraints();
}

// Perpendicular first and second sides, parallel opposite sides and a horizontal second side
// keep the boundary a rectangle square to the group's work plane.
Tyrn::ErrorStatus TyRxImpDetailSketch::createRectangleConstraints()
{
    TyArray<TyDbSubentId> edges;
    TyDbObjectId groupId;
    {
        TyDbObjectPointer<TyDbPolyline> pPolyline(definitionEntityId(), TyDb::kForRead);
        if (pPolyline.openStatus() != Tyrn::eOk)
            return pPolyline.openStatus();
        getConstraintGroup(groupId, true);
        // The returned status is not looked at; a null id is what tells that there is no group.
        if (groupId.isNull())
            return Tyrn::eNullObjectId;
        TyDbAssocPersSubentIdPE* pProtocol = nullptr;
        // A status of eNotApplicable passes here because the edge count below settles that case
        // with the same status.
        if (const Tyrn::ErrorStatus es = tyhvDefinitionEdges(*pPolyline, pProtocol, edges);
            es != Tyrn::eOk && es != Tyrn::eNotApplicable)
            return es;
    }
    // The definition is closed again before the group depends on it.
    TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(groupId, TyDb::kForWrite);
    if (pGroup.openStatus() != Tyrn::eOk)
        return pGroup.openStatus();
    // The indices 0 to 3 used from here on depend on this test.
    if (edges.length() != 4)
        return Tyrn::eNotApplicable;
    TyArray<TyDbFullSubentPath> e;
    for (const TyDbSubentId& edge : edges)
        e.append(TyDbFullSubentPath(definitionEntityId(), edge));
    const auto pair = [&e](int a, int b) {
        TyArray<TyDbFullSubentPath> paths;
        paths.append(e[a]);
        paths.append(e[b]);
        return paths;
    };
    // The group's own axes, with their cross product as the third, form the system handed over
    // with each constraint; the horizontal one takes its direction from it.
    TyGePoint3d origin;
    TyGeVector3d u, v;
    pGroup->getWorkPlane().getCoordSystem(origin, u, v);
    TyGeMatrix3d workPlaneSystem;
    workPlaneSystem.setCoordSystem(origin, u, v, u.crossProduct(v));
    TyArray<TyDbFullSubentPath> second;
    second.append(e[1]);
    // An index of -1 means that the step has no second edge.
    struct Step {
        int geometry[2];
        TyGeomConstraint::GeomConstraintType type;
        TyArray<TyDbFullSubentPath> paths;
    };
    // Parallel opposite sides make a parallelogram, one right angle makes it a rectangle and the
    // horizontal side fixes its turn. Size and position stay free.
    const Step steps[] = {
        {{0, 1}, TyGeomConstraint::kPerpendicular, pair(0, 1)},
        {{0, 2}, TyGeomConstraint::kParallel, pair(0, 2)},
        {{1, 3}, TyGeomConstraint::kParallel, pair(1, 3)},
        {{1, -1}, TyGeomConstraint::kHorizontal, second},
    };
    // Edges enter the group before the constraint that names them. Edge 1 occurs in three steps
    // and edge 0 in two, so isDone must accept geometry already present. The first real failure
    // ends the run without taking back earlier steps.
    for (const Step& step : steps) {
        for (const int index : step.geometry) {
            if (index < 0)
                continue;
            if (const Tyrn::ErrorStatus es = pGroup->addConstrainedGeometry(e[index]); !isDone(es))
                return es;
        }
        if (const Tyrn::ErrorStatus es = pGroup->addGeometricalConstraint(step.type, step.paths, workPlaneSystem);
            !isDone(es))
            return es;
    }
    return Tyrn::eOk;
}

// The ids are cleared first, so a failed call leaves none from an earlier one. Edges are tried in
// the order listed, and a point that fits none gives eNotApplicable.
Tyrn::ErrorStatus TyRxImpDetailSketch::getSubentIdsAtPoint(const TyGePoint3d& point, TyDbSubentId& vertex,
                                                           TyDbSubentId& otherVertex, TyDbSubentId& edge)
{
    vertex = otherVertex = edge = TyDbSubentId();
    TyDbObjectPointer<TyDbEntity> pEntity(definitionEntityId(), TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk)
        return pEntity.openStatus();
    if (!TyDbCircle::cast(pEntity.object()) && !TyDbPolyline::cast(pEntity.object()))
        return Tyrn::eNotThatKindOfClass;
    TyDbAssocPersSubentIdPE* pProtocol = nullptr;
    TyArray<TyDbSubentId> edges;
    if (const Tyrn::ErrorStatus es = tyhvDefinitionEdges(*pEntity, pProtocol, edges); es != Tyrn::eOk)
        return es;
    for (const TyDbSubentId& candidate : edges) {
        TyDbSubentId start, end;
        TyArray<TyDbSubentId> others;
        if (pProtocol->getEdgeVertexSubentities(pEntity, candidate, start, end, others) != Tyrn::eOk)
            continue;
        // The edge's bounds come before its other vertices; a bound of null type is left out, as
        // it has no position to compare.
        TyArray<TyDbSubentId> listed;
        for (const TyDbSubentId& bound : {start, end}) {
            if (bound.type() != TyDb::kNullSubentType)
                listed.append(bound);
        }
        listed.append(others);
        TyGeCurve3d* pEdgeCurve = nullptr;
        pProtocol->getEdgeSubentityGeometry(pEntity, candidate, pEdgeCurve);
        // Takes over the curve so that it is freed on every way out of the round; it may be null
        // and is tested before use.
        const std::unique_ptr<TyGeCurve3d> pCurve(pEdgeCurve);
        for (const TyDbSubentId& listedVertex : listed) {
            TyGePoint3d position;
            if (pProtocol->getVertexSubentityGeometry(pEntity, listedVertex, position) == Tyrn::eOk &&
                point.isEqualTo(position)) {
                vertex = listedVertex;
                edge = candidate;
                return Tyrn::eOk;
            }
            if (pCurve && pCurve->isOn(point)) {
                edge = candidate;
                return Tyrn::eOk;
            }
        }
    }
    return Tyrn::eNotApplicable;
}
