// Orthographic projection of generated view curves onto their view plane, the full-edge test,
// and the transforms from a viewport's model space to its layout.
#include "viewutil/TyDbViewRepUtilOrthoProjection.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbViewRepGeometryProjector.h"
#include "db/TyDbCurve.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSpline.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGePlane.h"
#include "ge/TyGePoint2d.h"
#include "output/TyDbEdgeRep.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepLogical.h"
#include "perssubent/TyDbSourceEdgeRef.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"
#include "viewutil/TyDbViewRepUtilViewEdges.h"

#include <memory>

namespace {

constexpr Tyrn::ErrorStatus kNoProjectedCurve = Tyrn::ErrorStatus(153);
constexpr double kFullEdgeVectorTolerance = 1e-9;
constexpr double kSplineToleranceFactor = 10.0;

using GeCurvePtr = std::unique_ptr<TyGeCurve3d>;

// The full model edge behind an edge path of an open view: null when the view has no
// implementation, logical tree, edge rep for the path or full edge curve.
GeCurvePtr fullEdgeCurveOf(const TyDbViewRep* pView, const TyDbViewEdgePath& path)
{
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
    const TyDbViewRepLogical* pLogical = pImp ? pImp->logical() : nullptr;
    const TyDbEdgeRep* pEdge = pLogical ? pLogical->getEdgeRep(path) : nullptr;
    return GeCurvePtr(pEdge ? pEdge->fullEdgeCurve() : nullptr);
}

// The curve through the view's projector, as a new database curve.
Tyrn::ErrorStatus projectToDbCurve(TyDbViewRepGeometryProjector* pProjector, const TyGeCurve3d& curve,
                                   TyDbCurve*& pCurve)
{
    TyGeCurve3d* pProjected = nullptr;
    if (const Tyrn::ErrorStatus es = pProjector->projectCurve(&curve, true, pProjected); es != Tyrn::eOk)
        return es;
    const GeCurvePtr pOwned(pProjected);
    return tydbConvertGelibCurveToTyDbCurve(*pOwned, pCurve, nullptr, TyGeContext::gTol);
}

// The persistent-id holder of the curve's body, looked up without making one; false when the body
// has none.
bool findHolder(const TyDbEntity* pEntity, TyDbObjectId& holderId)
{
    return TyDbViewRepUtil::getHolderFromViewRepCurveEntity(pEntity, holderId, false) == Tyrn::eOk
        && !holderId.isNull();
}

// The route through the holder: the holder's own geometry of the edge sub-entity it keeps for
// the curve's source edge. `taken` false sends the caller on to the edge rep.
Tyrn::ErrorStatus projectThroughHolder(const TyDbEntity* pEntity, const TyDbObjectId& holderId, TyDbCurve*&,
                                       bool& taken)
{
    taken = true;
    TyDbSourceEdgeRef sourceEdgeRef;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::getSourceEdgeRefFromViewRepCurveEntity(pEntity, sourceEdgeRef);
        es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbEntity> pHolder(holderId, TyDb::kForRead);
    if (pHolder.openStatus() != Tyrn::eOk)
        return pHolder.openStatus();
    // Not built yet: the projected-entity holder class (whether it contains the reference, its
    // edge sub-entities for it and their geometry); a holder is taken as one that does not
    // contain the reference, and the edge rep answers.
    taken = false;
    return Tyrn::eOk;
}

// The edge-rep route: the full model edge of the curve's edge path, through the view's
// projector.
Tyrn::ErrorStatus projectThroughEdgeRep(const TyDbEntity* pEntity, TyDbCurve*& pCurve)
{
    TyDbViewEdgePath path;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::getEdgePathFromObject(pEntity, path); es != Tyrn::eOk)
        return es;
    TyDbObjectId viewId;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::getViewRepId(pEntity, viewId); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    const GeCurvePtr pFull = fullEdgeCurveOf(pView, path);
    if (!pFull)
        return Tyrn::eNoGeometry;
    return projectToDbCurve(TyDbImpViewRep::of(pView)->projector(), *pFull, pCurve);
}

GeCurvePtr geCurveOf(const TyDbCurve* pCurve)
{
    TyGeCurve3d* pGeCurve = nullptr;
    if (pCurve->getGeCurve(pGeCurve, TyGeContext::gTol) != Tyrn::eOk)
        return nullptr;
    return GeCurvePtr(pGeCurve);
}

// The full model edge of the view curve; null when its path, view or edge cannot be found.
GeCurvePtr fullEdgeCurveOfCurve(const TyDbCurve* pCurve)
{
    TyDbViewEdgePath path;
    TyDbObjectId viewId;
    if (TyDbViewRepUtil::getEdgePathFromObject(pCurve, path) != Tyrn::eOk
        || TyDbViewRepUtil::getViewRepId(pCurve, viewId) != Tyrn::eOk)
        return nullptr;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return nullptr;
    return fullEdgeCurveOf(pView, path);
}

TyGeTol fullEdgeTolerance(const TyDbCurve* pCurve, double pointTolerance)
{
    TyGeTol tol;
    tol.setEqualPoint(TyDbSpline::cast(pCurve) ? pointTolerance * kSplineToleranceFactor : pointTolerance);
    tol.setEqualVector(kFullEdgeVectorTolerance);
    return tol;
}

// The block transform of a view block reference opened for read.
Tyrn::ErrorStatus viewBlockTransform(const TyDbObjectId& referenceId, TyGeMatrix3d& transform,
                                     TyDbObjectId* pBlockId = nullptr)
{
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceId, TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk)
        return pReference.openStatus();
    transform = pReference->blockTransform();
    if (pBlockId)
        *pBlockId = pReference->blockTableRecord();
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::getOrthoProjectedCurve(const TyDbEntity* pEntity, TyDbCurve*& pCurve)
{
    pCurve = nullptr;
    TyDbViewEdgePath path;
    if (!pEntity || !pEntity->database() || getEdgePathFromObject(pEntity, path) != Tyrn::eOk)
        return Tyrn::eInvalidInput;
    // While undo replays, the holder may not be what the curve was made from: only the edge
    // rep is asked then.
    TyDbObjectId holderId;
    if (TyDbUndoController::isUndoRecordingForObjectAllowed(pEntity) && findHolder(pEntity, holderId)) {
        bool taken = false;
        const Tyrn::ErrorStatus es = projectThroughHolder(pEntity, holderId, pCurve, taken);
        if (taken)
            return es;
    }
    return projectThroughEdgeRep(pEntity, pCurve);
}

Tyrn::ErrorStatus TyDbViewRepUtil::getOrthoProjectedCurveSegment(const TyDbCurve* pCurve, TyGeCurve3d*& pGeCurve)
{
    pGeCurve = nullptr;
    TyDbObjectId viewId;
    if (const Tyrn::ErrorStatus es = getViewRepId(pCurve, viewId); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
    if (!pImp)
        return Tyrn::eNoGeometry;
    TyGeCurve3d* pOwn = nullptr;
    if (const Tyrn::ErrorStatus es = pCurve->getGeCurve(pOwn, TyGeContext::gTol); es != Tyrn::eOk)
        return es;
    const GeCurvePtr pUnprojected(pOwn);
    TyGeCurve3d* pProjected = nullptr;
    if (const Tyrn::ErrorStatus es = pImp->projector()->projectCurve(pUnprojected.get(), true, pProjected);
        es != Tyrn::eOk)
        return es;
    if (!pProjected)
        return kNoProjectedCurve;
    pGeCurve = pProjected;
    return Tyrn::eOk;
}

bool TyDbViewRepUtil::isEqualToFullEdgeCurve(const TyDbCurve* pCurve, double pointTolerance)
{
    if (!pCurve || pCurve->isClosed())
        return true;
    const GeCurvePtr pGeCurve = geCurveOf(pCurve);
    TyGePoint3d start;
    TyGePoint3d end;
    if (!pGeCurve || !pGeCurve->hasStartPoint(start) || !pGeCurve->hasEndPoint(end))
        return true;
    const TyGeTol tol = fullEdgeTolerance(pCurve, pointTolerance);
    if (start.isEqualTo(end, tol))
        return true;
    const GeCurvePtr pFull = fullEdgeCurveOfCurve(pCurve);
    if (!pFull)
        return true;
    if (pFull->isClosed(TyGeContext::gTol))
        return false;
    TyGePoint3d fullStart;
    TyGePoint3d fullEnd;
    if (!pFull->hasStartPoint(fullStart) || !pFull->hasEndPoint(fullEnd))
        return true;
    return start.isEqualTo(fullStart, tol) && end.isEqualTo(fullEnd, tol);
}

TyGeMatrix3d TyDbViewRepUtil::modelToPaperSpaceTransform(const TyDbObjectId& viewportId)
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return TyGeMatrix3d();
    const TyGePoint2d viewCenter = pViewport->viewCenter();
    const TyGePoint3d center = pViewport->centerPoint();
    const TyGeMatrix3d toPlane = TyGeMatrix3d::worldToPlane(TyGePlane(pViewport->viewTarget(), pViewport->viewDirection()));
    const TyGeMatrix3d twist = TyGeMatrix3d::rotation(pViewport->twistAngle(), TyGeVector3d::kZAxis);
    const TyGeMatrix3d scale =
        TyGeMatrix3d::scaling(pViewport->customScale(), TyGePoint3d(viewCenter.x, viewCenter.y, 0.0));
    const TyGeMatrix3d move =
        TyGeMatrix3d::translation(TyGeVector3d(center.x - viewCenter.x, center.y - viewCenter.y, 0.0));
    return move * scale * twist * toPlane;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getTransformFromInnerBtrToLayout(const TyDbObjectId& viewportId,
                                                                    TyDbObjectId& blockId, TyGeMatrix3d& transform)
{
    blockId = TyDbObjectId();
    transform.setToIdentity();
    TyDbObjectId viewId;
    if (const Tyrn::ErrorStatus es = TyDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(viewportId, viewId);
        es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
    if (!pImp)
        return Tyrn::eNoGeometry;
    const TyRxSketchManager* pSketches = pImp->getSketchManager();
    TyGeMatrix3d sketchTransform;
    if (const Tyrn::ErrorStatus es =
            viewBlockTransform(pSketches ? pSketches->sketchBlockReference() : TyDbObjectId(), sketchTransform);
        es != Tyrn::eOk)
        return es;
    TyGeMatrix3d viewTransform;
    TyDbObjectId geometryBlockId;
    if (const Tyrn::ErrorStatus es = viewBlockTransform(pImp->blockReference(), viewTransform, &geometryBlockId);
        es != Tyrn::eOk)
        return es;
    blockId = geometryBlockId;
    transform = modelToPaperSpaceTransform(viewportId) * sketchTransform * viewTransform;
    return Tyrn::eOk;
}
