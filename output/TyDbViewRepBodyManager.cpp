#include "output/TyDbViewRepBodyManager.h"

TyDbViewRepBodyManager::TyDbViewRepBodyManager() = default;

TyDbViewRepBodyManager::~TyDbViewRepBodyManager() = default;

void TyDbViewRepBodyManager::clearCutBodies()
{
    // Not built yet: the override records; a manager without records has no cut body to erase.
}

Tyrn::ErrorStatus TyDbViewRepBodyManager::projectedHolderId(uint64_t bodyId, TyDbObjectId& holderId) const
{
    const auto found = mProjectedHolderIds.find(bodyId);
    holderId = found == mProjectedHolderIds.end() ? TyDbObjectId() : found->second;
    return holderId.isNull() ? Tyrn::eNullBlockName : Tyrn::eOk;
}

int TyDbViewRepBodyManager::externalSourceHolderCount() const
{
    // Not built yet: the holders' source records; a manager without holders has none.
    return 0;
}

void TyDbViewRepBodyManager::transformProjectedHolders(const TyGePlane&)
{
    // Not built yet: the holders' planes; a manager without holders has nothing to move.
}

Tyrn::ErrorStatus TyDbViewRepBodyManager::projectedHolderId(uint64_t bodyId, TyDbObjectId& holderId, bool create,
                                                            bool)
{
    if (projectedHolderId(bodyId, holderId) == Tyrn::eOk || !create)
        return Tyrn::eOk;
    if (!mpImpViewRep)
        return Tyrn::eNullObjectId;
    // Not built yet: the projected-entity holder class; without it no holder is made.
    return Tyrn::eNotImplementedYet;
}

bool TyDbViewRepBodyManager::hasCutBodyOverrides(uint64_t) const
{
    // Not built yet: the override records; a manager without records has no cut body.
    return false;
}

bool TyDbViewRepBodyManager::hasCutBodyOverridesInheritFromParent(uint64_t) const
{
    // Not built yet: the override records; a manager without records takes no parent's cut.
    return false;
}

bool TyDbViewRepBodyManager::getCutBodyCompoundIdFromBodyId(uint64_t, TyDbCompoundObjectId&) const
{
    // Not built yet: the override records and their loaded cut bodies; none is found.
    return false;
}

int32_t TyDbViewRepBodyManager::getLumbraCutBodyIdFromXData(const TyDbObjectId&)
{
    // Not built yet: the loaded cut bodies and their "LumbraCutBodyId" data; no body carries one.
    return 0;
}

Tyrn::ErrorStatus findBodyBlockReference(TyDbDatabase*, TyDbObjectId& referenceId)
{
    // Not built yet: the body block, its marking extended data and its invisible reference; the
    // drawing is taken to have none.
    referenceId = TyDbObjectId();
    return Tyrn::eKeyNotFound;
}
