// Which model-space views are out of date or unresolved, the per-view cache of the answers, and
// the views' persistent flags after views were regenerated from the current snapshot.
#include "sources/TyDbViewRepModelSpaceViewMgr.h"

#include "db/TyDbObjectPointer.h"
#include "sources/TyDbViewRepModelSpaceViewSelSet.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <algorithm>
#include <optional>

namespace {

using Snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot;

// An object the view was generated from is gone when it is neither in memory nor erased: an
// erased object may come back by undo, one no longer in memory cannot be reached.
bool isUnreachable(const TyDbObjectId& id)
{
    return !id.isResident() && !id.isErased();
}

bool occurrenceIsUnreachable(const TyDbViewRepModelSpaceOccurrence& occurrence, const TyDbViewRepModelSpaceBodyRecord& record)
{
    if (isUnreachable(record.bodyObjId()))
        return true;
    return std::any_of(occurrence.bodyPath().begin(), occurrence.bodyPath().end(),
                       [](const TyDbViewRepModelSpaceBodyPathSegment& segment) { return isUnreachable(segment.objectId); });
}

// The stored occurrences the view shows: all of them for a view of all of model space.
TyDbViewRepModelSpaceOccurrenceList shownOccurrences(const Snapshot& stored, const TyDbObjectIdArray& selection)
{
    if (selection.isEmpty())
        return stored.getOccurrences();
    TyDbViewRepModelSpaceOccurrenceList shown;
    for (const TyDbViewRepModelSpaceOccurrence& occurrence : stored.getOccurrences())
        if (selection.contains(occurrence.topObjId()))
            shown.push_back(occurrence);
    return shown;
}

// Whether the view is out of date by its persistent flag or by its part of the manager's current
// snapshot; nothing for a view that does not open or has no implementation.
std::optional<bool> viewDirtyAnswer(TyDbViewRepModelSpaceViewMgr& manager, const TyDbObjectId& viewId)
{
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk || !TyDbImpViewRep::of(pView.object()))
            return std::nullopt;
        if (TyDbImpViewRep::of(pView.object())->isMSViewSnapshotDirty())
            return true;
    }
    TyDbObjectIdArray selection;
    TyDbViewRepModelSpaceViewSelSet::getSelectedObjIdsForView(viewId, &selection);
    return TyDbViewRepModelSpaceViewMgr::isModelSpaceSnapshotOutOfDate(manager.database(),
                                                                       *manager.getOccurrenceSnapshot(), selection);
}

// Sets the view's persistent flag when its part of `current` differs from the stored snapshot;
// a view that does not open, has no implementation or is flagged already stays as it is.
void flagViewWhenChanged(TyDbDatabase* pDb, const TyDbObjectId& viewId, const Snapshot& current)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return;
    TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
    if (!pImp || pImp->isMSViewSnapshotDirty())
        return;
    TyDbObjectIdArray selection;
    TyDbViewRepModelSpaceViewSelSet::getSelectedObjIdsForView(viewId, &selection);
    if (!TyDbViewRepModelSpaceViewMgr::isModelSpaceSnapshotOutOfDate(pDb, current, selection))
        return;
    if (pView->upgradeOpen() != Tyrn::eOk)
        return;
    pImp->setMSViewSnapshotDirty(true);
}

}

bool TyDbViewRepModelSpaceViewMgr::isModelSpaceSnapshotOutOfDate()
{
    return isModelSpaceSnapshotOutOfDate(mpDb, *getOccurrenceSnapshot(), TyDbObjectIdArray());
}

bool TyDbViewRepModelSpaceViewMgr::isModelSpaceSnapshotOutOfDate(TyDbDatabase* pDb, const Snapshot& snapshot,
                                                                 const TyDbObjectIdArray& ids)
{
    if (!pDb)
        return false;
    Snapshot stored;
    TyDbViewRepSourceMgrUtil::getModelSpaceViewSnapshot(pDb, stored);
    return !stored.isEqualTo(snapshot, ids);
}

bool TyDbViewRepModelSpaceViewMgr::isModelSpaceViewDirty(const TyDbObjectId& viewId, bool bypassCache)
{
    if (bypassCache)
        return viewDirtyAnswer(*this, viewId).value_or(false);
    // The cached answers hold only for the snapshot they were given for.
    if (mSnapshotNeedUpdate)
        clearMapViewRepObjId2Dirty();
    else if (const auto cached = mMapViewRepObjId2Dirty.find(viewId); cached != mMapViewRepObjId2Dirty.end())
        return cached->second;
    const std::optional<bool> dirty = viewDirtyAnswer(*this, viewId);
    if (!dirty)
        return false;
    cacheViewRepDirtyStatus(viewId, *dirty);
    return *dirty;
}

bool TyDbViewRepModelSpaceViewMgr::isModelSpaceViewUnresolved(const TyDbObjectId& viewId, bool ignoreExternalReferences)
{
    TyDbDatabase* pDb = nullptr;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return true;
        if (pView->sourceType() != TyDbViewRep::kModelSpaceSource)
            return false;
        pDb = pView->database();
    }
    if (!pDb)
        return true;
    TyDbObjectIdArray selection;
    TyDbViewRepModelSpaceViewSelSet::getSelectedObjIdsForView(viewId, &selection);
    Snapshot stored;
    const Tyrn::ErrorStatus readStatus = TyDbViewRepSourceMgrUtil::getModelSpaceViewSnapshot(pDb, stored);
    // A view of all of model space shows every external reference, so one that cannot be read
    // leaves it unresolved.
    if (selection.isEmpty() && readStatus == Tyrn::eNoXrefDatabase && !ignoreExternalReferences)
        return true;
    const TyDbViewRepModelSpaceBodyRecordList& records = stored.getBodyRecords();
    for (const TyDbViewRepModelSpaceOccurrence& occurrence : shownOccurrences(stored, selection)) {
        const int32_t index = occurrence.bodyRecordIndex();
        if (index < 0 || size_t(index) >= records.size())
            continue;
        const TyDbViewRepModelSpaceBodyRecord& record = records[size_t(index)];
        if (ignoreExternalReferences && !record.blockDefObjId().isNull())
            continue;
        if (occurrenceIsUnreachable(occurrence, record))
            return true;
    }
    return false;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::updateModelSpaceViewSnapshot(const TyDbObjectIdArray& ids)
{
    if (!mpDb)
        return Tyrn::eInvalidInput;
    const Snapshot* pCurrent = getOccurrenceSnapshot();
    if (!isModelSpaceSnapshotOutOfDate(mpDb, *pCurrent, TyDbObjectIdArray()))
        return clearDirtyFlag(ids);
    setModelSpaceViewsDirtyExcept(ids);
    return TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(mpDb, *pCurrent);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::doUpdateModelSpaceViewSnapshot()
{
    if (!mpDb)
        return Tyrn::eInvalidInput;
    return doUpdateModelSpaceViewSnapshot(mpDb, *getOccurrenceSnapshot());
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::doUpdateModelSpaceViewSnapshot(TyDbDatabase* pDb, const Snapshot& snapshot)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    return TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(pDb, snapshot);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::setModelSpaceViewsDirtyExcept(const TyDbObjectIdArray& ids)
{
    TyDbObjectIdArray viewIds;
    getAllViewReps(mpDb, viewIds, true, false);
    const Snapshot* pCurrent = getOccurrenceSnapshot();
    for (const TyDbObjectId& viewId : viewIds)
        if (!ids.contains(viewId))
            flagViewWhenChanged(mpDb, viewId, *pCurrent);
    return clearDirtyFlag(ids);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::clearDirtyFlag(const TyDbObjectIdArray& ids)
{
    for (const TyDbObjectId& viewId : ids) {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        if (pView.openStatus() != Tyrn::eOk)
            continue;
        if (TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object()))
            pImp->setMSViewSnapshotDirty(false);
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::cacheViewRepDirtyStatus(const TyDbObjectId& viewId, bool dirty)
{
    mMapViewRepObjId2Dirty[viewId] = dirty;
    return Tyrn::eOk;
}
