// The border sub-entity paths of view curves and bodies, their classification, and the camera of
// the model space's current view.
#include "viewutil/TyDbViewRepUtilSubentPaths.h"

#include "TyDbViewRepUtilViewOfViewport.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewportTable.h"
#include "ge/TyGeTol.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepLogical.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepCamera.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

namespace {

// Border sub-entities 1 to 4 are the frame; view geometry starts above them.
constexpr int64_t kLastFrameSubentIndex = 4;
// A view direction this short has no direction: the view looks down the z axis.
constexpr double kShortestViewDirection = 1e-10;
// The camera's vectors are made unit however short they are.
constexpr double kCameraTolerance = 1e-99;
// A model-space path runs through the sketch block reference and the view block reference to the
// curve.
constexpr int kModelSpacePathLength = 3;

// The border's component class belongs to another part of the module and is found by name: a
// lookup that finds nothing is not kept, so that the class is found once it is registered.
TyRxClass* componentSubEntityClass()
{
    static TyRxClass* pClass = nullptr;
    if (!pClass)
        pClass = tyrxFindTyRxClass(u"TyDbViewBorderComponentSubEntity");
    return pClass;
}

bool isComponentClass(const TyRxClass* pClass)
{
    const TyRxClass* pComponent = componentSubEntityClass();
    return pClass && pComponent && pClass->isDerivedFrom(pComponent);
}

// The view whose viewport the top block reference of a model-space path is drawn in; null when
// any step finds nothing.
TyDbObjectId viewOfTopReference(const TyDbObjectId& topReferenceId)
{
    TyDbObjectId viewportId;
    {
        accessTyDbObjectForRead<TyDbViewRepBlockReference> pReference(topReferenceId);
        if (pReference.openStatus() != Tyrn::eOk)
            return TyDbObjectId();
        viewportId = pReference->ownerViewportId();
    }
    TyDbObjectId viewId;
    if (viewportId.isNull() || tyhvViewOfViewport(viewportId, viewId) != Tyrn::eOk)
        return TyDbObjectId();
    return viewId;
}

// The edge path of the curve a model-space path names, and the view its top reference shows;
// false when the path is not of that shape or either is not found.
bool viewAndEdgeOfPath(const TyDbObjectIdArray& modelSpacePath, TyDbObjectId& viewId, TyDbViewEdgePath& edgePath)
{
    if (modelSpacePath.length() != kModelSpacePathLength)
        return false;
    if (!IsDerivedFromViewRepBlockReference(modelSpacePath[0].objectClass())
        || !IsDerivedFromViewRepBlockReference(modelSpacePath[1].objectClass()))
        return false;
    if (TyDbViewRepUtil::getEdgePathFromObjectId(modelSpacePath[2], edgePath) != Tyrn::eOk)
        return false;
    viewId = viewOfTopReference(modelSpacePath[0]);
    return !viewId.isNull();
}

// The model space's current view: target, direction and twist.
struct ModelView {
    TyGePoint3d target;
    TyGeVector3d direction;
    double twist = 0.0;
};

// The view of the "*Active" viewport record.
Tyrn::ErrorStatus activeViewportView(TyDbDatabase* pDatabase, ModelView& view)
{
    TyDbObjectId recordId;
    {
        TyDbObjectPointer<TyDbViewportTable> pTable(pDatabase->viewportTableId(), TyDb::kForRead);
        if (pTable.openStatus() != Tyrn::eOk)
            return pTable.openStatus();
        if (const Tyrn::ErrorStatus es = pTable->getAt(kTyDbActiveViewportName, recordId); es != Tyrn::eOk)
            return es;
    }
    TyDbObjectPointer<TyDbViewportTableRecord> pRecord(recordId, TyDb::kForRead);
    if (pRecord.openStatus() != Tyrn::eOk)
        return pRecord.openStatus();
    view = {pRecord->target(), pRecord->viewDirection(), pRecord->viewTwist()};
    return Tyrn::eOk;
}

// The model layout's current view when the host keeps one, else the active viewport's.
Tyrn::ErrorStatus currentModelView(TyDbDatabase* pDatabase, ModelView& view)
{
    TyDbObjectId modelSpaceId;
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(pDatabase->blockTableId(), TyDb::kForRead);
        if (pBlocks.openStatus() != Tyrn::eOk)
            return pBlocks.openStatus();
        if (const Tyrn::ErrorStatus es = pBlocks->getAt(kTyDbModelSpace, modelSpaceId); es != Tyrn::eOk)
            return es;
    }
    TyDbObjectId layoutId;
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(modelSpaceId, TyDb::kForRead);
        if (pModelSpace.openStatus() != Tyrn::eOk)
            return pModelSpace.openStatus();
        layoutId = pModelSpace->getLayoutId();
    }
    {
        TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
        if (pLayout.openStatus() != Tyrn::eOk)
            return pLayout.openStatus();
        if (pLayout->getCurrentView(view.target, view.direction, view.twist))
            return Tyrn::eOk;
    }
    return activeViewportView(pDatabase, view);
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::getCurrentModelViewCamera(TyDbDatabase* pDatabase, TyDbViewRepCamera& camera)
{
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    ModelView view;
    if (const Tyrn::ErrorStatus es = currentModelView(pDatabase, view); es != Tyrn::eOk)
        return es;
    if (view.direction.length() <= kShortestViewDirection)
        view.direction = TyGeVector3d(0, 0, 1);
    TyGeTol tolerance;
    tolerance.setEqualPoint(kCameraTolerance);
    tolerance.setEqualVector(kCameraTolerance);
    const TyGeVector3d normal = view.direction.normal(tolerance);
    TyGeVector3d up = normal.crossProduct(normal.perpVector()).normal(tolerance);
    up.rotateBy(-view.twist, normal);
    camera.setEyeTargetUpVector(view.target + view.direction, view.target, up);
    return Tyrn::eOk;
}

bool TyDbViewRepUtil::getViewBorderEdgeSubentPath(const TyDbObjectIdArray& modelSpacePath,
                                                  TyDbFullSubentPath& borderPath)
{
    TyDbObjectId viewId;
    TyDbViewEdgePath edgePath;
    if (!viewAndEdgeOfPath(modelSpacePath, viewId, edgePath))
        return false;
    accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
    const TyDbObjectId borderId = pImp->viewBorderId();
    const TyDbViewRepLogical* pLogical = pImp->logical();
    const TyDbEdgeRep* pEdge = pLogical ? pLogical->getEdgeRep(edgePath) : nullptr;
    if (borderId.isNull() || !pEdge)
        return false;
    const int64_t marker = pEdge->getGsMarker();
    if (marker == 0)
        return false;
    borderPath = TyDbFullSubentPath(borderId, TyDbSubentId(TyDb::kEdgeSubentType, marker));
    return true;
}

bool TyDbViewRepUtil::getViewBorderBodySubentPath(const TyDbObjectIdArray& modelSpacePath,
                                                  TyDbFullSubentPath& borderPath, TyDbObjectIdArray* pSegmentIds)
{
    TyDbObjectId viewId;
    TyDbViewEdgePath edgePath;
    if (!viewAndEdgeOfPath(modelSpacePath, viewId, edgePath) || edgePath.mBodyId == 0)
        return false;
    accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
    const TyDbObjectId borderId = pImp->viewBorderId();
    const TyDbViewRepLogical* pLogical = pImp->logical();
    const TyDbBodyInstanceRep* pBody = pLogical ? pLogical->getBodyInstanceRep(edgePath.mBodyId) : nullptr;
    if (borderId.isNull() || !pBody || pBody->getGsMarker() == 0)
        return false;
    if (pSegmentIds) {
        pSegmentIds->removeAll();
        pBody->getSegments(*pSegmentIds, false);
    }
    borderPath = TyDbFullSubentPath(borderId, TyDbSubentId(componentSubEntityClass(), pBody->getGsMarker()));
    return true;
}

bool TyDbViewRepUtil::isViewEdgeSubentity(const TyDbSubentId& subentId)
{
    return subentId.type() == TyDb::kEdgeSubentType && subentId.index() > kLastFrameSubentIndex;
}

bool TyDbViewRepUtil::isViewComponentSubentity(const TyDbSubentId& subentId)
{
    return isComponentClass(subentId.typeClass());
}

bool TyDbViewRepUtil::getBodyIdFromSubentPath(const TyDbFullSubentPath& borderPath, uint64_t& bodyId)
{
    bodyId = 0;
    const TyDbObjectIdArray& objectIds = borderPath.objectIds();
    if (objectIds.isEmpty() || !isComponentClass(borderPath.subentId().typeClass()))
        return false;
    TyDbObjectId viewportId;
    {
        accessTyDbObjectForRead<TyDbViewBorder> pBorder(objectIds.last());
        if (pBorder.openStatus() != Tyrn::eOk)
            return false;
        viewportId = pBorder->viewportId();
    }
    TyDbObjectId viewId;
    if (tyhvViewOfViewport(viewportId, viewId) != Tyrn::eOk || viewId.isNull())
        return false;
    accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
    const TyDbViewRepLogical* pLogical = pImp ? pImp->logical() : nullptr;
    const TyDbBodyInstanceRep* pBody =
        pLogical ? pLogical->getBodyInstanceRepFromGsMarker(borderPath.subentId().index()) : nullptr;
    if (!pBody)
        return false;
    bodyId = pBody->id();
    return true;
}

// Not built yet: the projected-entity holder and its source sub-entity lookup
// (getSourceSubentity3d); until the holder class exists no holder opens, and the answer is that
// of a holder that cannot be opened.
Tyrn::ErrorStatus TyDbViewRepUtil::getViewCurvesOfHolderSubent(const TyDbObjectId&, const TyDbSubentId&,
                                                               TyDbObjectIdArray&)
{
    return Tyrn::eOk;
}
