// The snapshot of a drawing's model-space source, as the registry stores and reads it.
#include "sources/TyDbViewRepSourceMgr.h"

#include "db/TyDbObjectPointer.h"
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "sources/TyDbViewRepModelSpaceSource.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <functional>

namespace {

// Opens the manager of the database for read; the status of finding or opening it.
Tyrn::ErrorStatus openManagerForRead(TyDbDatabase* pDatabase, TyDbObjectPointer<TyDbViewRepSourceMgr>& pManager)
{
    TyDbObjectId managerId;
    if (const Tyrn::ErrorStatus es = TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(pDatabase, managerId, false);
        es != Tyrn::eOk)
        return es;
    // The lookup does not create a manager, and an eOk with a null id is turned into an error so
    // that callers never go on without an open manager.
    if (managerId.isNull())
        return Tyrn::eMissingCompanion;
    return pManager.open(managerId, TyDb::kForRead);
}

// Opens the registry's model-space source for write and has `edit` change it: eOk when the
// registry has no such source, otherwise the status of finding or opening it.
Tyrn::ErrorStatus editModelSpaceSource(TyDbDatabase* pDatabase,
                                       const std::function<void(TyDbViewRepModelSpaceSource&)>& edit)
{
    TyDbObjectPointer<TyDbViewRepSourceMgr> pManager;
    if (const Tyrn::ErrorStatus es = openManagerForRead(pDatabase, pManager); es != Tyrn::eOk)
        return es;
    // The id is copied out and the manager closed before the source is opened for write, so the
    // two are not held open together.
    const TyDbObjectId sourceId = pManager->modelSpaceSourceId();
    pManager.close();
    if (sourceId.isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbViewRepModelSpaceSource> pSource(sourceId, TyDb::kForWrite);
    if (pSource.openStatus() != Tyrn::eOk)
        return pSource.openStatus();
    // The source is open for write only during this call; the pointer closes it on return, so
    // `edit` must not keep the reference.
    edit(*pSource);
    return Tyrn::eOk;
}

}

// Replaces the snapshot held by the registered source. If none is registered, none is made: the
// answer is eOk and the snapshot is not stored.
Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(TyDbDatabase* pDatabase,
                                                                      const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot)
{
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    return editModelSpaceSource(pDatabase,
                                [&](TyDbViewRepModelSpaceSource& source) { source.setBodyOccSnapshot(snapshot); });
}

// Copies the stored snapshot out. An eOk does not prove that one was found: without a source, or
// with a source that has no snapshot, `snapshot` stays as the caller passed it, so pass a fresh
// one to tell the cases apart.
Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::getModelSpaceViewSnapshot(TyDbDatabase* pDatabase,
                                                                      TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot)
{
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    const TyDbObjectId sourceId = modelSpaceViewSourceId(pDatabase);
    if (sourceId.isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbViewRepModelSpaceSource> pSource(sourceId, TyDb::kForRead);
    if (pSource.openStatus() != Tyrn::eOk)
        return pSource.openStatus();
    // Going through a pointer to const makes the call use a const member, in keeping with an
    // object opened only for read.
    const TyDbViewRepModelSpaceSource* pReadSource = pSource.object();
    const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* pStored = pReadSource->bodyOccSnapshot();
    if (!pStored)
        return Tyrn::eOk;
    snapshot = *pStored;
    // The ids are fixed in the caller's object after the assignment, and the outcome of that step
    // becomes the result.
    return snapshot.fixObjId();
}

bool TyDbViewRepSourceMgrUtil::isModelSpaceSnapshotOutOfDate(TyDbDatabase* pDatabase,
                                                             const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot)
{
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot stored;
    // A snapshot that cannot be read counts as out of date. When none is stored, `stored` keeps
    // its default state and that is what gets compared.
    if (getModelSpaceViewSnapshot(pDatabase, stored) != Tyrn::eOk)
        return true;
    return !stored.isEqualTo(snapshot);
}

// Folds every failure into a null id, so a caller cannot tell a missing manager from one that
// would not open or one without a source.
TyDbObjectId TyDbViewRepSourceMgrUtil::modelSpaceViewSourceId(TyDbDatabase* pDatabase)
{
    if (!pDatabase)
        return TyDbObjectId();
    TyDbObjectId managerId;
    // The tests run left to right, and the manager is opened only once its id has passed all of
    // them.
    if (TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(pDatabase, managerId, false) != Tyrn::eOk || managerId.isNull()
        || managerId.isErased() || !managerId.isValid())
        return TyDbObjectId();
    TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId, TyDb::kForRead);
    if (pManager.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return pManager->modelSpaceSourceId();
}

Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::fixupModelSpaceViewSnapshot(TyDbDatabase* pDatabase, TyDbIdMapping& idMap)
{
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    // Without a reactor, or when it reports the database as not active, nothing is opened and the
    // snapshot keeps its ids.
    if (!pEvents || !pEvents->isDezirOzoActive(pDatabase))
        return Tyrn::eNotApplicable;
    return editModelSpaceSource(pDatabase,
                                [&](TyDbViewRepModelSpaceSource& source) { source.fixupBodyOccSnapshot(idMap); });
}
