// The model-space view manager's in-memory cloud-design sources: one per design key, and the one
// whose design the cloud-design views being made show.
#include "sources/TyDbViewRepModelSpaceViewMgr.h"

#include "sources/TyMemLumbraSource.h"

TyMemLumbraSource* TyDbViewRepModelSpaceViewMgr::getMemLumbraSource(const TyString& key) const
{
    const auto found = mMemLumbraSources.find(key);
    return found == mMemLumbraSources.end() ? nullptr : found->second.get();
}

// Returns the source already held under the key, so asking twice does not make a second one; the
// manager owns it either way.
TyMemLumbraSource* TyDbViewRepModelSpaceViewMgr::addMemLumbraSource(const TyString& key)
{
    if (TyMemLumbraSource* pFound = getMemLumbraSource(key))
        return pFound;
    auto pSource = std::make_unique<TyMemLumbraSource>(mpDb, key);
    return mMemLumbraSources.emplace(key, std::move(pSource)).first->second.get();
}

// Accepts a source this manager holds under the source's own key, or null to clear the choice;
// otherwise the active source stays unchanged. mpActiveLumbraSource does not own, it points at an
// entry of mMemLumbraSources.
void TyDbViewRepModelSpaceViewMgr::setActiveLumbraSource(TyMemLumbraSource* pSource)
{
    if (pSource && getMemLumbraSource(pSource->key()) != pSource)
        return;
    mpActiveLumbraSource = pSource;
}

TyDbViewRepModelSpaceBodyOccurrenceSnapshot* TyDbViewRepModelSpaceViewMgr::getLumbraOccurrenceSnapshot(
    TyDbDatabase* pDb, TyMemLumbraSource* pSource)
{
    if (!pSource)
        return nullptr;
    return pSource->getLumbraOccurrenceSnapshot(pDb);
}
