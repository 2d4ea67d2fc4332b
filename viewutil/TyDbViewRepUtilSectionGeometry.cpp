/*
 * Answers questions about section and detail views: whether a view may carry cross hatch, which
 * curves its cuts follow, and where a child view's symbol lies in its parent. Symbol geometry
 * takes one path: the parent's sketch manager finds the sketch by the child view's id, the sketch
 * exports its curves, and these move into view space on request. Section lines also get vertex and
 * edge tags, read from the outline entity. Curves handed out belong to the caller, who releases
 * them through cleanSectionCurves or cleanSectionSymbol.
 */
#include "viewutil/TyDbViewRepUtilSectionGeometry.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "assoc/TyDbAssocPersSubentId.h"
#include "assoc/TyDbAssocPersSubentIdPE.h"
#include "assoc/TyDbCompoundObjectId.h"
#include "db/TyDbCircle.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeCurve3d.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyDbViewRepUtilSketchGeometry.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyDbViewRepUtilViewEnums.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <algorithm>
#include <memory>

namespace {

// Detail views count too, because their records can hold cut curves of their own.
bool isCutView(TyDbViewRep::ViewType type)
{
    return type == TyDbViewRep::kDetailView || type == TyDbViewRep::kSectionView;
}

// The persistent vertex identifier of one vertex of the polyline; eWrongObjectType when the
// protocol names the vertex otherwise. Midpoints and arc centres carry no vertex of their own.
Tyrn::ErrorStatus appendVertexTag(TyDbAssocPersSubentIdPE& protocol, TyDbEntity* pEntity,
                                  const TyDbSubentId& vertex, TyArray<int32_t>& vertexTags)
{
    // The identifier is made for this one question and freed on return; only the number taken from
    // it outlives the call.
    const std::unique_ptr<TyDbAssocPersSubentId> pId(protocol.createNewPersSubent(
        pEntity, pEntity->database(), TyDbCompoundObjectId(pEntity->objectId()), vertex));
    const TyDbAssocEdgePersSubentId* pEdgeId = TyDbAssocEdgePersSubentId::cast(pId.get());
    if (!pEdgeId)
        return Tyrn::eWrongObjectType;
    // A midpoint or arc centre is passed over with eOk, so the caller's loop goes on and the tags
    // may be fewer than the vertices.
    if (!pEdgeId->isSegmentMidpoint() && !pEdgeId->isSegmentArcCenter())
        vertexTags.append(int32_t(pEdgeId->index1()));
    return Tyrn::eOk;
}

// The curves of the child view's symbol sketch in the parent view, as the sketch exports them
// for its symbol: in the parent's view model space.
Tyrn::ErrorStatus symbolSketchCurves(const TyDbObjectId& parentViewId, const TyDbObjectId& childViewId,
                                     const TyRxClass* pSketchClass, TyArray<TyGeCurve3d*>& curves,
                                     TyDbObjectId& definitionId)
{
    TyDbObjectPointer<TyDbViewRep> pParent(parentViewId, TyDb::kForRead);
    if (pParent.openStatus() != Tyrn::eOk || !pParent->getSketchManager())
        return Tyrn::eInvalidInput;
    // The class check keeps the two kinds of symbol apart: asking for a section line with the
    // child id of a detail gives eInvalidInput, not the detail's boundary.
    TyRxSymbolSketch* pSketch = pParent->getSketchManager()->getSymbolSketchFromChildViewId(childViewId);
    if (!pSketch || !pSketch->isKindOf(pSketchClass))
        return Tyrn::eInvalidInput;
    // Set before the export, so the id is filled in even when the export fails.
    definitionId = pSketch->definitionEntityId();
    return pSketch->exportGeometry(curves);
}

// From the parent's view model space into its view space, in engine units.
void moveIntoViewSpace(const TyDbObjectId& parentViewId, TyArray<TyGeCurve3d*>& curves)
{
    const double unitFactor = TyDbViewRepUtil::getUnitConversionFactor(parentViewId.database());
    // Dividing by the unit factor brings lengths to engine units: with a factor of 2, a length of
    // 10 becomes 5. The curves are changed in place, so they must pass here only once.
    const TyGeMatrix3d transform = TyGeMatrix3d::scaling(1.0 / unitFactor) *
                                   TyDbViewRepUtil::viewSpaceToViewModelSpaceXform(parentViewId).inverse();
    for (TyGeCurve3d* pCurve : curves)
        pCurve->transformBy(transform);
}

// Works on a local array, so that `curves` gains the whole set or, on failure, nothing. Curves
// left by a failed export are deleted here; after success the caller owns them. With `inViewSpace`
// false they stay in the parent's view model space.
Tyrn::ErrorStatus symbolGeometry(const TyDbObjectId& parentViewId, const TyDbObjectId& childViewId,
                                 const TyRxClass* pSketchClass, TyArray<TyGeCurve3d*>& curves, bool inViewSpace,
                                 TyDbObjectId& definitionId)
{
    TyArray<TyGeCurve3d*> sketchCurves;
    if (const Tyrn::ErrorStatus es =
            symbolSketchCurves(parentViewId, childViewId, pSketchClass, sketchCurves, definitionId);
        es != Tyrn::eOk) {
        TyDbViewRepUtil::cleanSectionCurves(sketchCurves);
        return es;
    }
    if (inViewSpace)
        moveIntoViewSpace(parentViewId, sketchCurves);
    curves.append(sketchCurves);
    return Tyrn::eOk;
}

// The cut curves of one section or detail record, in engine units, with its view direction.
void collectOwnCutCurves(const TyDbViewRepInfo& info, TyArray<TyArray<TyGeCurve3d*>>& curveSets,
                         TyArray<TyGeVector3d>& viewDirections)
{
    // A record without cut curves adds neither a set nor a direction, which keeps the two arrays
    // in step: entry i of one belongs to entry i of the other.
    if (!isCutView(info.viewType()) || info.cutCurves().isEmpty())
        return;
    // Points from the target back to the eye, and is neither made unit nor scaled to engine units.
    viewDirections.append(info.eye() - info.target());
    const TyGeMatrix3d toEngine =
        TyGeMatrix3d::scaling(1.0 / TyDbViewRepUtil::getUnitConversionFactor(info.database()));
    TyArray<TyGeCurve3d*> copies;
    for (const TyGeCurve3d* pCurve : info.cutCurves()) {
        // Only copies are transformed: the record keeps its own curves, and the result outlives
        // the ancestor records, which are freed during the climb.
        auto* pCopy = static_cast<TyGeCurve3d*>(pCurve->copy());
        pCopy->transformBy(toEngine);
        copies.append(pCopy);
    }
    curveSets.append(copies);
}

}

// A view counts when it is a section itself or descends from one, as a detail taken from a section
// does. An ancestor that cannot be opened ends the search with false, even if a section lies
// further up.
bool TyDbViewRepUtil::mayHaveCrossHatch(const TyDbViewRepInfo* pInfo)
{
    if (!pInfo)
        return false;
    if (pInfo->viewType() == TyDbViewRep::kSectionView)
        return true;
    // A damaged drawing may chain its views into a loop; each ancestor is asked once.
    TyDbObjectIdArray visited;
    for (TyDbObjectId id = pInfo->parentViewRepId(); !id.isNull() && !visited.contains(id);
         id = TyDbAssocViewRepActionBodyUtil::parentViewRepId(id)) {
        visited.append(id);
        TyDbObjectPointer<TyDbViewRep> pView(id, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return false;
        if (TyDbImpViewRep::of(pView.object())->viewType() == TyDbViewRep::kSectionView)
            return true;
    }
    return false;
}

// The lists are emptied before the first check, so no earlier tags survive a failure. Tags read
// before a failing vertex do stay in `vertexTags`, so a caller must discard them on error, as
// getSectionLineGeometry does.
Tyrn::ErrorStatus TyDbViewRepUtil::getAllTagsForPolylineOrCircle(TyDbEntity* pEntity, TyArray<int32_t>& vertexTags,
                                                                 TyArray<int32_t>& edgeTags, TyArray<int32_t>* pUnused)
{
    vertexTags.removeAll();
    edgeTags.removeAll();
    if (pUnused)
        pUnused->removeAll();
    if (!pEntity)
        return Tyrn::eNullEntityPointer;
    const TyDbPolyline* pPolyline = TyDbPolyline::cast(pEntity);
    if (!pPolyline && !TyDbCircle::cast(pEntity))
        return Tyrn::eWrongObjectType;
    auto* pProtocol = TyDbAssocPersSubentIdPE::cast(pEntity->queryX(TyDbAssocPersSubentIdPE::desc()));
    if (!pProtocol)
        return Tyrn::eWrongObjectType;
    TyArray<TyDbSubentId> vertices;
    if (const Tyrn::ErrorStatus es = pProtocol->getAllSubentities(pEntity, TyDb::kVertexSubentType, vertices);
        es != Tyrn::eOk)
        return es;
    // A circle is not numbered vertex by vertex: it gets the fixed tag 1 for both its vertex and
    // its edge.
    if (!pPolyline) {
        vertexTags.append(1);
        edgeTags.append(1);
        return Tyrn::eOk;
    }
    for (const TyDbSubentId& vertex : vertices) {
        if (const Tyrn::ErrorStatus es = appendVertexTag(*pProtocol, pEntity, vertex, vertexTags); es != Tyrn::eOk)
            return es;
    }
    // Each vertex starts an edge, but the last vertex of an open polyline ends one instead.
    edgeTags = vertexTags;
    // With vertex tags 1, 2, 3 a closed polyline has the edges 1, 2, 3 and an open one the edges
    // 1, 2. A lone tag is kept in either case.
    if (edgeTags.length() > 1 && !pPolyline->isClosed())
        edgeTags.removeLast();
    return Tyrn::eOk;
}

// The children are filtered by isNotDetailView as they are gathered, so a single id left in the
// array is enough for true.
bool TyDbViewRepUtil::hasChildViewButNotDetail(const TyDbObjectId& viewId)
{
    TyDbObjectIdArray childIds;
    TyDbAssocViewRepActionBodyUtil::childViewRepIdsByParentViewRepId(viewId, childIds, false, &isNotDetailView);
    return !childIds.isEmpty();
}

// Climbs from the given record through its ancestors in a loop. A missing record or an ancestor
// that cannot be read just ends the gathering: what was found so far is kept and the result is
// still true.
bool TyDbViewRepUtil::collectSectionSymbolInfoRecursive(const TyDbViewRepInfo* pInfo,
                                                        TyArray<TyArray<TyGeCurve3d*>>& curveSets,
                                                        TyArray<TyGeVector3d>& viewDirections)
{
    if (!pInfo)
        return true;
    collectOwnCutCurves(*pInfo, curveSets, viewDirections);
    // Without an events interface no ancestor's record can be had.
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    // Owns the ancestor record that `pCurrent` points to, while `pInfo` stays the caller's.
    // Replacing it frees the previous ancestor, so `pCurrent` must be moved on at once.
    std::unique_ptr<TyDbViewRepInfo> pAncestor;
    const TyDbViewRepInfo* pCurrent = pInfo;
    TyDbObjectIdArray visited;
    while (pEvents && !pCurrent->parentViewRepId().isNull() && !visited.contains(pCurrent->parentViewRepId())) {
        visited.append(pCurrent->parentViewRepId());
        auto pParent = std::make_unique<TyDbViewRepInfo>();
        if (pEvents->getViewRepInfo(pCurrent->parentViewRepId(), pParent.get()) != Tyrn::eOk)
            break;
        collectOwnCutCurves(*pParent, curveSets, viewDirections);
        pAncestor = std::move(pParent);
        pCurrent = pAncestor.get();
    }
    // The climb meets the innermost view first, and the callers get the outermost first: a detail
    // D of section B, itself cut from section A, is collected as D, B, A and returned as A, B, D.
    // The whole arrays are turned, including entries present before the call.
    std::reverse(curveSets.begin(), curveSets.end());
    std::reverse(viewDirections.begin(), viewDirections.end());
    return true;
}

// Deletes the curves but leaves their pointers in the sets, so the caller must not use or clean
// the same sets again.
void TyDbViewRepUtil::cleanSectionSymbol(TyArray<TyArray<TyGeCurve3d*>>& curveSets)
{
    for (TyArray<TyGeCurve3d*>& curves : curveSets) {
        for (TyGeCurve3d* pCurve : curves)
            delete pCurve;
    }
}

// The array is passed by value: the caller's own array still holds the deleted pointers
// afterwards.
void TyDbViewRepUtil::cleanSectionCurves(TyArray<TyGeCurve3d*> curves)
{
    for (TyGeCurve3d* pCurve : curves)
        delete pCurve;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getSectionLineGeometry(const TyDbObjectId& parentViewId,
                                                          const TyDbObjectId& childViewId,
                                                          tybr::ViewSketchGeometries& geometries, bool inViewSpace)
{
    TyArray<TyGeCurve3d*> curves;
    TyDbObjectId outlineId;
    if (const Tyrn::ErrorStatus es =
            symbolGeometry(parentViewId, childViewId, TyRxSectionSketch::desc(), curves, inViewSpace, outlineId);
        es != Tyrn::eOk)
        return es;
    TyArray<int32_t> vertexTags;
    TyArray<int32_t> edgeTags;
    {
        // Tags are an extra to the curves: if the outline cannot be opened or tagged, both tag
        // lists stay empty and the call still succeeds. The block closes the outline before the
        // results are handed over.
        TyDbObjectPointer<TyDbEntity> pOutline(outlineId, TyDb::kForWrite);
        if (pOutline.openStatus() == Tyrn::eOk
            && getAllTagsForPolylineOrCircle(pOutline.object(), vertexTags, edgeTags) != Tyrn::eOk) {
            vertexTags.removeAll();
            edgeTags.removeAll();
        }
    }
    // Results are added behind whatever `geometries` already holds, and only once nothing can fail
    // any more.
    geometries.curves.insert(geometries.curves.end(), curves.begin(), curves.end());
    geometries.edgeTags.insert(geometries.edgeTags.end(), edgeTags.begin(), edgeTags.end());
    geometries.vertexTags.insert(geometries.vertexTags.end(), vertexTags.begin(), vertexTags.end());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getSectionLineGeometry(const TyDbObjectId& parentViewId,
                                                          const TyDbObjectId& childViewId,
                                                          TyArray<TyGeCurve3d*>& curves, bool inViewSpace)
{
    tybr::ViewSketchGeometries geometries;
    const Tyrn::ErrorStatus es = getSectionLineGeometry(parentViewId, childViewId, geometries, inViewSpace);
    // After a failure the local geometries hold no curves, so nothing is appended. The tags are
    // dropped here.
    for (TyGeCurve3d* pCurve : geometries.curves)
        curves.append(pCurve);
    return es;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getDetailBoundaryGeometry(const TyDbObjectId& parentViewId,
                                                             const TyDbObjectId& childViewId,
                                                             TyArray<TyGeCurve3d*>& curves, bool inViewSpace)
{
    TyDbObjectId boundaryId;
    return symbolGeometry(parentViewId, childViewId, TyRxDetailSketch::desc(), curves, inViewSpace, boundaryId);
}

// Reduces the boundary to two points, its centre and a point that fixes its size. The exported
// curves serve only as a means and are deleted before returning.
Tyrn::ErrorStatus TyDbViewRepUtil::getDetailBoundaryGeometry(const TyDbObjectId& parentViewId,
                                                             const TyDbObjectId& childViewId,
                                                             TyArray<TyGePoint3d>& points, bool inViewSpace)
{
    TyArray<TyGeCurve3d*> curves;
    if (const Tyrn::ErrorStatus es = getDetailBoundaryGeometry(parentViewId, childViewId, curves, inViewSpace);
        es != Tyrn::eOk)
        return es;
    tybr::ViewEnums::EDetailViewFenceType fenceType = tybr::ViewEnums::eRectangularFence;
    getBoundaryPointsFromCurve(curves, points, fenceType);
    cleanSectionCurves(curves);
    // The points are either both found or both absent, so their count stands in for the unused
    // return value of getBoundaryPointsFromCurve.
    return points.length() == 2 ? Tyrn::eOk : Tyrn::eInvalidInput;
}
