// The evaluation of a layout's association network, the border of the view an associated entity
// belongs to, a view's transform, and the exported lookup of a view's viewport from an entity.
#include "viewutil/TyDbViewRepUtilViewports.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocNetwork.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepBlockReference.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilViewEdges.h"

namespace {

// The current border of the view action owning the dependency; null when any step fails.
TyDbObjectId borderThroughDependency(const TyDbObjectId& dependencyId)
{
    // Each of the three opens depends on the id found by the one before: dependency, then owning
    // action, then action body. The action body is opened as a plain TyDbObject because its class
    // is not known yet; the cast at the end sorts out bodies of other kinds, which give a null id.
    TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForRead);
    if (pDependency.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbAssocAction> pAction(pDependency->owningAction(), TyDb::kForRead);
    if (pAction.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbObject> pBody(pAction->actionBody(), TyDb::kForRead);
    if (pBody.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    const auto* pViewBody = TyDbAssocViewRepActionBody::cast(pBody.object());
    return pViewBody ? pViewBody->currentViewBorder() : TyDbObjectId();
}

// The main viewport of the view whose geometry holds the entity; null for none.
TyDbObjectId viewportOfViewHolding(const TyDbEntity* pEntity)
{
    TyDbObjectId viewId;
    // A success status alone is not enough here: a null view id is also taken as no view, so
    // nothing is opened for it.
    if (TyDbViewRepUtil::getViewRepId(pEntity, viewId) != Tyrn::eOk || viewId.isNull())
        return TyDbObjectId();
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return TyDbImpViewRep::of(pView)->viewportId();
}

}

void TyDbViewRepUtil::TyDbLayoutBlockTableRecordEvaluationCallback::setActionEvaluationErrorStatus(
    TyDbAssocAction*, Tyrn::ErrorStatus errorStatus, const TyDbObjectId&, TyDbObject*)
{
    // Only failures are stored, so a later success does not wipe out an earlier error, and of
    // several errors the last one stays. The sequence eOk, eInvalidInput, eOk ends as
    // eInvalidInput.
    if (errorStatus != Tyrn::eOk)
        mStatus = errorStatus;
}

Tyrn::ErrorStatus TyDbViewRepUtil::evaluateLayoutBlockTableRecord(const TyDbObjectId& layoutId)
{
    TyDbObjectId blockId;
    {
        // The inner scope closes the layout before the network is looked up and opened for write;
        // only the block id is carried out of it.
        TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
        if (pLayout.openStatus() != Tyrn::eOk)
            return pLayout.openStatus();
        blockId = pLayout->getBlockTableRecordId();
    }
    if (blockId.isNull())
        return Tyrn::eNullBlockName;
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(blockId, false, true, TyString());
    // A layout block without a network has nothing to evaluate, which counts as success.
    if (networkId.isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForWrite);
    if (pNetwork.openStatus() != Tyrn::eOk)
        return pNetwork.openStatus();
    TyDbLayoutBlockTableRecordEvaluationCallback callback;
    // Errors of single actions arrive through the callback while evaluate runs, so the result is
    // read from the callback afterwards.
    pNetwork->evaluate(&callback);
    return callback.status();
}

Tyrn::ErrorStatus TyDbViewRepUtil::viewBorderIdByAssocEnt(const TyDbEntity* pEntity, TyDbObjectId& borderId)
{
    borderId = TyDbObjectId();
    TyDbObjectIdArray dependencyIds;
    if (!pEntity || TyDbAssocDependency::getDependenciesOnObject(pEntity, true, true, dependencyIds) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    // The first dependency that leads to a border wins. One that leads nowhere yields a null id
    // and the search goes on, so borderId is null again whenever eNotApplicable is returned.
    for (const TyDbObjectId& dependencyId : dependencyIds) {
        borderId = borderThroughDependency(dependencyId);
        if (!borderId.isNull())
            return Tyrn::eOk;
    }
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getViewTransformFromViewRep(const TyDbObjectId& viewId, TyGeMatrix3d& xform)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    // On this and the next early return xform keeps the value the caller passed in.
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
    if (!pImp)
        return Tyrn::eInvalidInput;
    return pImp->computeViewTransform(xform);
}

bool GetDezirOzoViewportId(const TyDbEntity* pEntity, TyDbObjectId& viewportId)
{
    viewportId = TyDbObjectId();
    if (!pEntity)
        return false;
    // A block reference or a border knows its viewport directly, and true is returned even if that
    // id is null. Only the last route, through the view that holds the entity, ties the result to
    // a non-null id, so callers should test viewportId as well.
    if (const auto* pReference = TyDbViewRepBlockReference::cast(pEntity)) {
        viewportId = pReference->ownerViewportId();
        return true;
    }
    if (const auto* pBorder = TyDbViewBorder::cast(pEntity)) {
        viewportId = pBorder->viewportId();
        return true;
    }
    viewportId = viewportOfViewHolding(pEntity);
    return !viewportId.isNull();
}
