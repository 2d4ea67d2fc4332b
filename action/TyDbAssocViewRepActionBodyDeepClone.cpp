// Deep cloning of views. A view is many objects; while views may be cloned, cloning a view's
// viewport brings its whole action (and with it the body and the view) along, and an explode
// hands the cloned view's blocks to model space; while they may not, whatever part of a view got
// cloned is erased again. The switch is a stack, one entry per clone operation in progress.
#include "action/TyDbAssocViewRepActionBody.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocNetwork.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

std::vector<bool> TyDbAssocViewRepActionBody::msEnableDeepCloneStack;
bool TyDbAssocViewRepActionBody::mSkipViewportDeepCloneErase = false;

namespace {

// Callers pair each pop with a push; one without is ignored rather than trusted.
void popDeepCloneEntry()
{
    if (!TyDbAssocViewRepActionBody::msEnableDeepCloneStack.empty())
        TyDbAssocViewRepActionBody::msEnableDeepCloneStack.pop_back();
}

bool isInsert(TyDb::DeepCloneType context)
{
    return context == TyDb::kDcInsert || context == TyDb::kDcInsertCopy;
}

// The clone made of the object in this cloning; null when none was made.
TyDbObjectId cloneOf(const TyDbIdMapping& idMap, const TyDbObjectId& id)
{
    TyDbIdPair pair(id);
    if (id.isNull() || !idMap.compute(pair) || !pair.isCloned())
        return TyDbObjectId();
    return pair.value();
}

Tyrn::ErrorStatus eraseObject(const TyDbObjectId& id)
{
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForWrite);
    if (pObject.openStatus() != Tyrn::eOk)
        return pObject.openStatus();
    return pObject->erase();
}

// The cloned block reference goes, and with it the block records that nothing else uses.
Tyrn::ErrorStatus eraseClonedBlockReference(const TyDbObjectId& cloneId)
{
    TyDbObjectIdArray blockIds;
    if (const Tyrn::ErrorStatus es = TyDbImpViewRep::getAllBTRs(cloneId, blockIds); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = eraseObject(cloneId); es != Tyrn::eOk)
        return es;
    return TyDbImpViewRep::erasePurgeableBlocks(cloneId.database(), blockIds);
}

// Model space of the destination takes the cloned view's block reference and image.
Tyrn::ErrorStatus moveExplodedViewToModelSpace(const TyDbObjectId& viewCloneId, TyDbIdMapping& idMap)
{
    TyDbDatabase* pDestination = idMap.destDb();
    if (!pDestination)
        return Tyrn::eNoGeometry;
    TyDbObjectIdArray entityIds;
    {
        TyDbObjectPointer<TyDbViewRep> pClone(viewCloneId, TyDb::kForRead);
        if (viewCloneId.isNull() || pClone.openStatus() != Tyrn::eOk)
            return Tyrn::eOk;
        entityIds.append(pClone->blockReference());
        const TyDbObjectId imageId = TyDbImpViewRep::of(pClone.object())->getImageEntityId();
        if (!imageId.isNull())
            entityIds.append(imageId);
    }
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(pDestination->modelSpaceId(), TyDb::kForWrite);
    if (pModelSpace.openStatus() == Tyrn::eOk)
        pModelSpace->assumeOwnershipOf(entityIds);
    return Tyrn::eOk;
}

}

void TyDbAssocViewRepActionBody::onBeginDeepClone(TyDbDatabase*, TyDbIdMapping&)
{
    msEnableDeepCloneStack.push_back(true);
}

void TyDbAssocViewRepActionBody::onEndDeepClone(TyDbIdMapping& idMap)
{
    if (isInsert(idMap.deepCloneContext()))
        return;
    popDeepCloneEntry();
}

void TyDbAssocViewRepActionBody::onEndInsert(TyDbDatabase*)
{
    popDeepCloneEntry();
}

void TyDbAssocViewRepActionBody::onAbortDeepClone(TyDbIdMapping&)
{
    popDeepCloneEntry();
}

bool TyDbAssocViewRepActionBody::isInDeepClone()
{
    return !msEnableDeepCloneStack.empty();
}

bool TyDbAssocViewRepActionBody::isDeepCloneEnabled()
{
    return !msEnableDeepCloneStack.empty() && msEnableDeepCloneStack.back();
}

void TyDbAssocViewRepActionBody::enableDeepClone(bool enable)
{
    if (!msEnableDeepCloneStack.empty())
        msEnableDeepCloneStack.back() = enable;
}

void TyDbAssocViewRepActionBody::skipViewportDeepCloneErase(bool skip)
{
    mSkipViewportDeepCloneErase = skip;
}

void setViewRepActionBodyDeepCloneViewportEraseSkip(bool skip)
{
    TyDbAssocViewRepActionBody::skipViewportDeepCloneErase(skip);
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::addMoreObjectsToDeepCloneOverride(TyDbIdMapping& idMap,
                                                                                TyDbObjectIdArray& ids) const
{
    assertReadEnabled();
    if (!TyHalvornEventReactorMgr::halvornEventReactor() || !isDeepCloneEnabled())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    const TyDbObjectId viewportCloneId = cloneOf(idMap, TyDbImpViewRep::of(pView.object())->viewportId());
    if (viewportCloneId.isNull() || viewportCloneId.isErased())
        return Tyrn::eOk;
    ids.append(parentAction());
    // The border goes along too: a copied view left naming the original's border would move it
    // and erase it as its own.
    const TyDbObjectId borderId = currentViewBorder();
    if (!borderId.isNull() && cloneOf(idMap, borderId).isNull())
        ids.append(borderId);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::postProcessAfterDeepCloneOverride(TyDbIdMapping& idMap)
{
    const TyDbObjectId viewCloneId = cloneOf(idMap, mViewRepId);
    if (!viewCloneId.isNull()) {
        TyDbObjectPointer<TyDbViewRep> pClone(viewCloneId, TyDb::kForRead);
        if (pClone.openStatus() != Tyrn::eOk)
            return pClone.openStatus();
    }
    if (!isDeepCloneEnabled()) {
        const TyDbObjectId bodyCloneId = cloneOf(idMap, objectId());
        return bodyCloneId.isNull() ? eraseClonedParts(idMap) : eraseClonedAction(bodyCloneId);
    }
    if (idMap.deepCloneContext() == TyDb::kDcExplode)
        return moveExplodedViewToModelSpace(viewCloneId, idMap);
    return Tyrn::eOk;
}

// The cloned action leaves its network, erased; one that no network holds is erased alone.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::eraseClonedAction(const TyDbObjectId& bodyCloneId)
{
    TyDbObjectId actionCloneId;
    TyDbObjectId networkId;
    {
        TyDbObjectPointer<TyDbAssocViewRepActionBody> pBodyClone(bodyCloneId, TyDb::kForRead);
        if (pBodyClone.openStatus() != Tyrn::eOk)
            return Tyrn::eOk;
        actionCloneId = pBodyClone->parentAction();
        TyDbObjectPointer<TyDbAssocAction> pActionClone(actionCloneId, TyDb::kForRead);
        if (pActionClone.openStatus() == Tyrn::eOk)
            networkId = pActionClone->owningNetwork();
    }
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForWrite);
    if (networkId.isNull() || pNetwork.openStatus() != Tyrn::eOk)
        return eraseObject(actionCloneId);
    return pNetwork->removeAction(actionCloneId, true);
}

// The parts of the view cloned without its action are erased: its block reference (with the block
// records nothing else uses), viewport (unless that is to be kept), border, image, image viewport
// and symbols.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::eraseClonedParts(TyDbIdMapping& idMap) const
{
    TyDbObjectIdArray partIds;
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return pView.openStatus();
        const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
        partIds.append(pView->blockReference());
        if (!mSkipViewportDeepCloneErase)
            partIds.append(pImp->viewportId());
        partIds.append(currentViewBorder());
        partIds.append(pImp->getImageEntityId());
        partIds.append(pImp->getImageViewportId());
    }
    TyDbObjectIdArray symbolIds;
    viewSymbols(symbolIds, true);
    partIds.append(symbolIds);
    for (int i = 0; i < partIds.length(); ++i) {
        const TyDbObjectId cloneId = cloneOf(idMap, partIds[i]);
        if (cloneId.isNull())
            continue;
        const Tyrn::ErrorStatus es = i == 0 ? eraseClonedBlockReference(cloneId) : eraseObject(cloneId);
        if (es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}
