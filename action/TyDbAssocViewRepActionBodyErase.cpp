// Erasing a view action body, which takes its view with it, and the audit of a body's links.
#include "action/TyDbAssocViewRepActionBody.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/DbUtil.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/ITyLumbraServiceHost.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHost.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

namespace {

constexpr int kValidateAllChecks = 11;

// Whether the cloud service host asks for template views to follow an erased base view: only
// in a template document; without a host, never.
bool isTemplateViewTypeUpdateEnabled()
{
    ITyLumbraServiceHost* pHost = TyDbViewRepUtil::getTyLumbraServiceHost();
    return pHost && pHost->isTemplateDocument();
}

// The layout block of the view's viewport: viewport, its owner block, that block's layout, the
// layout's block. Null when a link is missing.
TyDbObjectId layoutBlockOfView(const TyDbViewRep& view)
{
    TyDbObjectPointer<TyDbEntity> pViewport(TyDbImpViewRep::of(&view)->viewportId(), TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbBlockTableRecord> pOwnerBlock(pViewport->ownerId(), TyDb::kForRead);
    if (pOwnerBlock.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbLayout> pLayout(pOwnerBlock->getLayoutId(), TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return pLayout->getBlockTableRecordId();
}

// A projected view whose record names the erased base view as its parent becomes a base view.
void makeBaseViewIfProjectedFrom(const TyDbObjectId& otherViewId, const TyDbObjectId& erasedViewId)
{
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    if (!pEvents)
        return;
    TyDbViewRepInfo info;
    if (pEvents->getViewRepInfo(otherViewId, &info) != Tyrn::eOk)
        return;
    TyDbObjectPointer<TyDbViewRep> pOther(otherViewId, TyDb::kForWrite);
    if (pOther.openStatus() != Tyrn::eOk)
        return;
    TyDbImpViewRep* pImp = TyDbImpViewRep::of(pOther);
    if (pImp->viewType() == TyDbViewRep::kProjectedView && info.parentViewRepId() == erasedViewId)
        pImp->setViewType(TyDbViewRep::kBaseView);
}

}

void TyDbAssocViewRepActionBody::updateTemplateViewType()
{
    if (!isTemplateViewTypeUpdateEnabled())
        return;
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk || TyDbImpViewRep::of(pView)->viewType() != TyDbViewRep::kBaseView)
        return;
    const TyDbObjectId layoutBlockId = layoutBlockOfView(*pView.object());
    if (layoutBlockId.isNull())
        return;
    pView.close();
    TyDbObjectIdArray viewIds;
    TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(layoutBlockId, viewIds);
    viewIds.remove(mViewRepId);
    for (const TyDbObjectId& otherViewId : viewIds)
        makeBaseViewIfProjectedFrom(otherViewId, mViewRepId);
}

void TyDbAssocViewRepActionBody::eraseViewAndUnusedSource()
{
    TyDbObjectId sourceId;
    TyDbViewRep::SourceType kind = TyDbViewRep::kSourceNotDefined;
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk || pView->upgradeOpen() != Tyrn::eOk)
            return;
        sourceId = TyDbImpViewRep::of(pView)->getSourceId();
        kind = TyDbImpViewRep::of(pView)->sourceType();
        pView->erase();
    }
    // A cloud-design source always stays: other documents of the cloud design share it.
    if (sourceId.isNull() || kind == TyDbViewRep::kLumbraSource || sourceId.isErased() || !sourceId.database())
        return;
    // The source goes when nothing else holds it by a hard pointer.
    TyDbViewRepSourceMgrUtil::eraseViewRepSource(sourceId);
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::subErase(bool erasing)
{
    if (!erasing || isCurrentlyUndoing() || isUndoing())
        return TyDbAssocParamBasedActionBody::subErase(erasing);
    assertWriteEnabled();
    const TyDbObjectId actionId = parentAction();
    TyDbAssocViewRepActionBodyUtil::setChildViewsNeedEraseFlag(actionId, mViewRepId);
    TyDbAssocViewRepActionBodyUtil::unsetInheritScaleFlagOfImmediateChildViews(actionId);
    updateTemplateViewType();
    eraseViewAndUnusedSource();
    return TyDbAssocParamBasedActionBody::subErase(erasing);
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::audit(TyDbAuditInfo* pAuditInfo)
{
    const Tyrn::ErrorStatus baseStatus = TyDbAssocParamBasedActionBody::audit(pAuditInfo);
    if (!database() || !pAuditInfo)
        return baseStatus;
    const bool fix = pAuditInfo->fixErrors();
    if (fix)
        assertWriteEnabled();
    else
        assertReadEnabled();
    if (pAuditInfo->auditPass() == 1)
        return baseStatus;
    int found = 0;
    if (DbUtil::validateId(mViewRepId, TyDbViewRep::desc(), kValidateAllChecks) != Tyrn::eOk)
        ++found;
    const TyDbObjectId viewportId = currentViewport();
    if (viewportId.isNull() || viewportId.isErased())
        ++found;
    if (IsParentViewErased())
        ++found;
    if (found == 0)
        return baseStatus;
    // Each error is mended the same way: the next evaluation of the action handles the damage.
    const int fixed = fix ? found : 0;
    if (fix)
        setStatus(kChangedDirectlyAssocStatus, true);
    pAuditInfo->errorsFound(found);
    if (!fix)
        return Tyrn::eAuditErrorsFound;
    if (fixed != 0)
        pAuditInfo->errorsFixed(fixed);
    if (baseStatus != Tyrn::eOk)
        return baseStatus;
    return fixed == found ? Tyrn::eAuditFixedAll : Tyrn::eAuditFixedSome;
}
