// The map from databases to their model-space view managers, and the switcher that installs a
// selection context on a database's manager.
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"

#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "viewutil/TyDbViewRepUtil.h"

TyDbViewRepModelSpaceViewMgrMap::TyDbViewRepModelSpaceViewMgrMap() = default;

TyDbViewRepModelSpaceViewMgrMap::~TyDbViewRepModelSpaceViewMgrMap() = default;

// Built on the first call and shared by the whole process; the managers it still holds are
// destroyed with it at program exit.
TyDbViewRepModelSpaceViewMgrMap* TyDbViewRepModelSpaceViewMgrMap::get()
{
    static TyDbViewRepModelSpaceViewMgrMap msMap;
    return &msMap;
}

// Finds the manager of a database, or makes one when create is set. The map owns the manager, so
// the pointer returned ends with removeModelSpaceViewMgr. The folder counts only when a manager is
// made; an existing one is returned as it is.
TyDbViewRepModelSpaceViewMgr* TyDbViewRepModelSpaceViewMgrMap::getModelSpaceViewMgr(TyDbDatabase* pDb, bool create,
                                                                                   TyString folder)
{
    if (!pDb)
        return nullptr;
    if (const auto found = mManagers.find(pDb); found != mManagers.end())
        return found->second.get();
    if (!create)
        return nullptr;
    if (folder.isEmpty())
        folder = TyDbViewRepUtil::getTempDir();
    auto pManager = std::make_unique<TyDbViewRepModelSpaceViewMgr>(pDb, std::move(folder));
    return mManagers.emplace(pDb, std::move(pManager)).first->second.get();
}

void TyDbViewRepModelSpaceViewMgrMap::removeModelSpaceViewMgr(TyDbDatabase* pDb)
{
    const auto found = mManagers.find(pDb);
    if (found == mManagers.end())
        return;
    // The entry goes first: the manager's destruction must not find itself in the map.
    std::unique_ptr<TyDbViewRepModelSpaceViewMgr> pManager = std::move(found->second);
    mManagers.erase(found);
}

TyDbViewRepModelSpaceViewMgrContextSwitcher::TyDbViewRepModelSpaceViewMgrContextSwitcher(TyDbDatabase* pDb)
    : mpDb(pDb)
{
}

TyDbViewRepModelSpaceViewMgrContextSwitcher::TyDbViewRepModelSpaceViewMgrContextSwitcher(
    TyDbDatabase* pDb, TyDbViewRepModelSpaceViewMgrContext* pContext)
    : mpDb(pDb)
{
    install(pContext);
}

void TyDbViewRepModelSpaceViewMgrContextSwitcher::switchContext(TyDbViewRepModelSpaceViewMgrContext* pContext)
{
    install(pContext);
}

// Restores the earlier context only when the manager still holds the one put in last; a context
// installed by someone else since then stays. The installed context is deleted here, so callers
// must pass one made with new and leave it alone.
TyDbViewRepModelSpaceViewMgrContextSwitcher::~TyDbViewRepModelSpaceViewMgrContextSwitcher()
{
    TyDbViewRepModelSpaceViewMgr* pManager = manager();
    if (!pManager || !mInstalled)
        return;
    if (pManager->getOverrideContext() == mpInstalled) {
        delete mpInstalled;
        pManager->setOverrideContext(mpPrevious);
    }
    pManager->setSnapshotNeedUpdate(true);
}

// Looked up afresh on each use instead of being kept, because the manager may be removed from the
// map while the switcher lives; the result is then null.
TyDbViewRepModelSpaceViewMgr* TyDbViewRepModelSpaceViewMgrContextSwitcher::manager() const
{
    return TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(mpDb, false, TyString());
}

void TyDbViewRepModelSpaceViewMgrContextSwitcher::install(TyDbViewRepModelSpaceViewMgrContext* pContext)
{
    TyDbViewRepModelSpaceViewMgr* pManager = manager();
    if (!pManager)
        return;
    // Only the first install remembers the earlier context. With P on the manager, installing A
    // and then B keeps P as the one to restore, not A.
    if (!mInstalled)
        mpPrevious = pManager->getOverrideContext();
    mInstalled = true;
    mpInstalled = pContext;
    pManager->setOverrideContext(pContext);
    pManager->setSnapshotNeedUpdate(true);
}

void TyDezirOzoMSViewMgrContainBody(TyDbDatabase* pDb, bool* pResult)
{
    if (!pResult)
        return;
    if (TyDbViewRepModelSpaceViewMgr* pManager =
            TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(pDb, false, TyString())) {
        *pResult = pManager->containBody();
        return;
    }
    // With no manager in the map, a local one answers and is gone on return, so the question
    // leaves no entry behind.
    TyDbViewRepModelSpaceViewMgr manager(pDb, TyDbViewRepUtil::getTempDir());
    *pResult = manager.containBody();
}
