/*
 * Turns database notifications into invalidation of the owning view manager. Appending,
 * un-appending, re-appending, opening for modify, modifying and erasing all lead to objectChanged,
 * which looks at the class of the object and decides what goes stale. No projection is rebuilt
 * here; the manager is only marked. The goodbye callback ends the link by taking the manager out
 * of the shared map.
 */
#include "TyDbViewRepModelSpaceReactor.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbRegion.h"
#include "db/TyDbSurface.h"
#include "imported/TyDbHalvornBulletin.h"
#include "output/TyDbViewRepBlockReference.h"
#include "rx/TyRxClass.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "viewrep/TyDbViewRep.h"

namespace {

// What can change a projected body: the bodies themselves, the block references that place
// them (not those that show drawing views), layers and model-documentation changes.
bool canChangeBodies(const TyDbObject* pObject)
{
    // Must come before the loop: an object that also matches TyDbBlockReference would be accepted
    // there.
    if (pObject->isKindOf(TyDbViewRepBlockReference::desc()))
        return false;
    for (const TyRxClass* pClass : {TyDb3dSolid::desc(), TyDbSurface::desc(), TyDbRegion::desc(),
                                    TyDbBlockReference::desc(), TyDbLayerTableRecord::desc(),
                                    TyDbHalvornBulletin::desc()}) {
        if (pObject->isKindOf(pClass))
            return true;
    }
    return false;
}

}

TyDbViewRepModelSpaceReactor::TyDbViewRepModelSpaceReactor(TyDbViewRepModelSpaceViewMgr* pManager)
    : mpManager(pManager)
{
}

void TyDbViewRepModelSpaceReactor::objectAppended(const TyDbDatabase*, const TyDbObject* pObject)
{
    objectChanged(pObject);
}

void TyDbViewRepModelSpaceReactor::objectUnAppended(const TyDbDatabase*, const TyDbObject* pObject)
{
    objectChanged(pObject);
}

void TyDbViewRepModelSpaceReactor::objectReAppended(const TyDbDatabase*, const TyDbObject* pObject)
{
    objectChanged(pObject);
}

void TyDbViewRepModelSpaceReactor::objectOpenedForModify(const TyDbDatabase*, const TyDbObject* pObject)
{
    objectChanged(pObject);
}

void TyDbViewRepModelSpaceReactor::objectModified(const TyDbDatabase*, const TyDbObject* pObject)
{
    objectChanged(pObject);
}

// The flag is ignored, so erasing and its reversal count as the same kind of change.
void TyDbViewRepModelSpaceReactor::objectErased(const TyDbDatabase*, const TyDbObject* pObject, bool)
{
    objectChanged(pObject);
}

void TyDbViewRepModelSpaceReactor::goodbye(const TyDbDatabase* pDatabase)
{
    TyDbViewRepModelSpaceViewMgrMap* pMap = TyDbViewRepModelSpaceViewMgrMap::get();
    TyDbDatabase* pDb = mpManager ? mpManager->database() : nullptr;
    // Both tests must pass: the database is the manager's own, and the map still holds this very
    // manager for it.
    if (pDb != pDatabase || pMap->getModelSpaceViewMgr(pDb, false, TyString()) != mpManager)
        return;
    // Deletes this reactor too: nothing of it is touched after.
    pMap->removeModelSpaceViewMgr(pDb);
}

void TyDbViewRepModelSpaceReactor::objectChanged(const TyDbObject* pObject)
{
    if (!mpManager || !pObject)
        return;
    // Comes before the early return below, so the per-view cache is emptied even while the
    // snapshot is already marked.
    if (pObject->isKindOf(TyDbViewRep::desc()))
        mpManager->clearMapViewRepObjId2Dirty();
    if (mpManager->isSnapshotNeedUpdate())
        return;
    if (canChangeBodies(pObject))
        mpManager->setSnapshotNeedUpdate(true);
}
