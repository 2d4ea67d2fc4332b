// The projected body behind a view and a body id, and the switching of a holder's 3D source.
#include "viewutil/TyDbViewRepUtilBodyReps.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "assoc/TyDbCompoundObjectId.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepBodyManager.h"
#include "output/TyDbViewRepLogical.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

namespace {

// The occurrence path of a body with a cut body goes on with the body id under an upper half of
// ones, then the cut-body id.
constexpr uint64_t kCutBodyUpperHalf = 0xFFFFFFFF00000000ull;

}

TyDbBodyInstanceRep* TyDbViewRepUtil::getBodyRep(const TyDbObjectId& viewId, uint64_t bodyId)
{
    accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
    if (pView.openStatus() != Tyrn::eOk)
        return nullptr;
    const TyDbViewRepLogical* pLogical = TyDbImpViewRep::of(pView.object())->logical();
    return pLogical ? pLogical->getBodyInstanceRep(bodyId) : nullptr;
}

TyDbEdgeRep* TyDbViewRepUtil::getEdgeRep(const TyDbObjectId& viewId, uint64_t bodyId, int32_t edgeIndex)
{
    const TyDbBodyInstanceRep* pBody = getBodyRep(viewId, bodyId);
    return pBody ? pBody->firstEdgeRep(edgeIndex) : nullptr;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getBodyIdFromHolder(TyDbAssocProjectedEntityPersSubentIdHolder* pHolder,
                                                       uint64_t& bodyId)
{
    bodyId = 0;
    if (!pHolder)
        return Tyrn::eInvalidInput;
    // Not built yet: the projected-entity holder class; no holder can be handed in.
    return Tyrn::eNotImplementedYet;
}

int32_t TyDbViewRepUtil::getLumbraCutBodyId(const TyDbObjectId& viewId, uint64_t bodyId)
{
    accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
    if (pView.openStatus() != Tyrn::eOk)
        return 0;
    const TyDbViewRepBodyManager* pManager = TyDbImpViewRep::of(pView.object())->bodyManager();
    if (!pManager)
        return 0;
    if (pManager->hasCutBodyOverrides(bodyId)) {
        TyDbCompoundObjectId cutBodyId;
        pManager->getCutBodyCompoundIdFromBodyId(bodyId, cutBodyId);
        const TyDbObjectId leafId = cutBodyId.leafId();
        return leafId.isNull() ? 0 : TyDbViewRepBodyManager::getLumbraCutBodyIdFromXData(leafId);
    }
    if (pManager->hasCutBodyOverridesInheritFromParent(bodyId))
        return getLumbraCutBodyId(TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewId), bodyId);
    return 0;
}

void TyDbViewRepUtil::getBodyOccPath(const TyDbObjectId& viewId, uint64_t bodyId, TyArray<uint64_t>& path)
{
    path.removeAll();
    const TyDbBodyInstanceRep* pBody = getBodyRep(viewId, bodyId);
    if (!pBody)
        return;
    for (const uint64_t id : pBody->occPath())
        path.append(id);
    const int32_t cutBodyId = getLumbraCutBodyId(viewId, bodyId);
    if (cutBodyId == 0)
        return;
    path.append(kCutBodyUpperHalf | (bodyId & ~kCutBodyUpperHalf));
    path.append(static_cast<uint64_t>(static_cast<int64_t>(cutBodyId)));
}

tybr::ViewEnums::EAllowSectionParticipation TyDbViewRepUtil::getBodySectionParticipation(const TyDbObjectId& viewId,
                                                                                          uint64_t bodyId)
{
    const TyDbBodyInstanceRep* pBody = getBodyRep(viewId, bodyId);
    if (!pBody)
        return tybr::ViewEnums::eNoSectionParticipation;
    if (pBody->isAllowCut())
        return tybr::ViewEnums::eAllowCut;
    if (pBody->isAllowSlice())
        return tybr::ViewEnums::eAllowSlice;
    return tybr::ViewEnums::eNoSectionParticipation;
}

bool TyDbViewRepUtil::needLoadBodiesFromBrn(TyDbViewRep::ViewType viewType, const TyDbObjectId& parentViewId)
{
    if (viewType == TyDbViewRep::kDetailView || viewType == TyDbViewRep::kSectionView)
        return true;
    if (parentViewId.isNull())
        return false;
    return TyDbAssocViewRepActionBodyUtil::containCutViewInParentViewReps(parentViewId);
}

bool TyDbViewRepUtil::hasProvisionalPersSubentIds(const TyDbObjectId&)
{
    // Not built yet: the projected-entity holder class and its source records; no object opens
    // as a holder, so none works from a provisional source.
    return false;
}

bool TyDbViewRepUtil::useProvisionalPersSubentIds(const TyDbObjectId& viewId, TyDbDatabase* pDatabase)
{
    {
        accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
        if (pView.openStatus() == Tyrn::eOk) {
            const TyRxSketchManager* pSketches = TyDbImpViewRep::of(pView.object())->getSketchManager();
            if (pSketches && pSketches->getActiveSketch())
                return false;
        }
    }
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    if (!pEvents || !pEvents->isDezirOzoActive(pDatabase))
        return true;
    return pEvents->isViewRepUpdatePending(viewId) || pEvents->isViewRepBusy(viewId);
}

Tyrn::ErrorStatus TyDbViewRepUtil::updateHolderSources(TyDbAssocProjectedEntityPersSubentIdHolder* pHolder)
{
    if (!pHolder)
        return Tyrn::eInvalidInput;
    // Not built yet: the projected-entity holder class; no holder can be handed in.
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyDbViewRepUtil::setHolderSourceForEdgeRef(TyDbAssocProjectedEntityPersSubentIdHolder* pHolder)
{
    if (!pHolder)
        return Tyrn::eInvalidInput;
    // Not built yet: the projected-entity holder class; no holder can be handed in.
    return Tyrn::eNotImplementedYet;
}
