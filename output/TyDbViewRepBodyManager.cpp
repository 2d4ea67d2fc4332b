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

Tyrn::ErrorStatus findBodyBlockReference(TyDbDatabase*, TyDbObjectId& referenceId)
{
    // Not built yet: the body block, its marking extended data and its invisible reference; the
    // drawing is taken to have none.
    referenceId = TyDbObjectId();
    return Tyrn::eKeyNotFound;
}
