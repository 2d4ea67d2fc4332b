// Which cloud-design views are out of date or unresolved, by the in-memory source of their
// design's key, and the views' persistent flags and stored designs after views were regenerated.
#include "sources/TyDbViewRepModelSpaceViewMgr.h"

#include "db/TyDbObjectPointer.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSource.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "sources/TyMemLumbraSource.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilSwitches.h"

#include <algorithm>
#include <vector>

namespace {

using Snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot;

// The key of the cloud-design source the view names; false when that source does not open as
// one.
bool lumbraKeyOfView(const TyDbImpViewRep& imp, TyString& key)
{
    // The source is open only inside this function, and the key is left untouched when it does not
    // open.
    TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(imp.getSourceId(), TyDb::kForRead);
    if (pSource.openStatus() != Tyrn::eOk)
        return false;
    key = pSource->path();
    return true;
}

// The in-memory source of the design the view shows; null for a view that does not open, has no
// implementation, names no design the manager reads or, with `skipFlagged`, is flagged already.
TyMemLumbraSource* memSourceOfView(const TyDbViewRepModelSpaceViewMgr& manager, const TyDbObjectId& viewId,
                                   bool skipFlagged)
{
    // The view is open only until this function returns, so setLumbraViewsDirtyExcept can have
    // setViewFlag open the same view for write afterwards.
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return nullptr;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
    TyString key;
    // The order matters: the implementation is tested before its flag is read, and a view skipped
    // as flagged never has its source opened.
    if (!pImp || (skipFlagged && pImp->isMSViewSnapshotDirty()) || !lumbraKeyOfView(*pImp, key))
        return nullptr;
    return manager.getMemLumbraSource(key);
}

void setViewFlag(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
    if (pView.openStatus() != Tyrn::eOk)
        return;
    if (TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object()))
        pImp->setMSViewSnapshotDirty(true);
}

// Copies the visual material of each record to the stored record at the same index. With different
// counts, say 3 stored and 4 read, the indices cannot be paired and nothing is changed. Equal
// counts are taken as the same bodies in the same order; no identity is compared.
void takeVisualMaterials(Snapshot& stored, const Snapshot& read)
{
    TyDbViewRepModelSpaceBodyRecordList& records = stored.getBodyRecords();
    const TyDbViewRepModelSpaceBodyRecordList& readRecords = read.getBodyRecords();
    if (records.size() != readRecords.size())
        return;
    for (size_t i = 0; i < records.size(); ++i)
        records[i].setVisualMaterialID(readRecords[i].visualMaterialID());
}

}

// The answers are tried in order: the persistent flag, the switch that disables the check, then
// the design itself. A flagged view is thus dirty even while the check is disabled, and a view
// whose source cannot be found counts as up to date.
bool TyDbViewRepModelSpaceViewMgr::isLumbraViewDirty(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk || !TyDbImpViewRep::of(pView.object()))
        return false;
    const TyDbImpViewRep& imp = *TyDbImpViewRep::of(pView.object());
    if (imp.isMSViewSnapshotDirty())
        return true;
    if (TyDbViewRepUtil::ViewDirtyCheckDisabler::disableViewDirtyCheck())
        return false;
    TyString key;
    if (!lumbraKeyOfView(imp, key))
        return false;
    // The key has been taken, so the view is closed before the design is compared; imp belongs to
    // the view and must not be used below this line.
    pView.close();
    TyMemLumbraSource* pSource = getMemLumbraSource(key);
    return pSource && isLumbraSnapshotOutOfDate(pSource);
}

// A view that does not open, or lacks a database, an implementation or a source that opens, is
// unresolved. Once the key is known, only an in-memory source that yields no snapshot makes it so;
// a key without any in-memory source gives false.
bool TyDbViewRepModelSpaceViewMgr::isLumbraViewUnresolved(const TyDbObjectId& viewId)
{
    TyDbDatabase* pDb = nullptr;
    TyString key;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk || !pView->database() || !TyDbImpViewRep::of(pView.object()))
            return true;
        if (!lumbraKeyOfView(*TyDbImpViewRep::of(pView.object()), key))
            return true;
        pDb = pView->database();
    }
    // The manager asked is the one for the view's own database, which need not be this object.
    TyDbViewRepModelSpaceViewMgr* pManager = TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(pDb, true, TyString());
    if (!pManager)
        return true;
    TyMemLumbraSource* pSource = pManager->getMemLumbraSource(key);
    return pSource && !pSource->getLumbraOccurrenceSnapshot(pDb);
}

bool TyDbViewRepModelSpaceViewMgr::isLumbraSnapshotOutOfDate(TyMemLumbraSource* pSource)
{
    return pSource && pSource->isLumbraSnapshotOutOfDate();
}

// Compares the snapshot handed in, where the overload above leaves the choice to the source. In
// both, a null source counts as up to date.
bool TyDbViewRepModelSpaceViewMgr::isLumbraSnapshotOutOfDate(TyMemLumbraSource* pSource, const Snapshot* pSnapshot)
{
    return pSource && pSource->isLumbraSnapshotOutOfDate(pSnapshot);
}

// One outdated design is enough, whichever views show it; with no sources the answer is false.
bool TyDbViewRepModelSpaceViewMgr::isLumbraSnapshotOutOfDate()
{
    return std::any_of(mMemLumbraSources.begin(), mMemLumbraSources.end(),
                       [this](const auto& entry) { return isLumbraSnapshotOutOfDate(entry.second.get()); });
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::updateLumbraViewSnapshot(const TyDbObjectIdArray& ids)
{
    // With every design up to date there is nothing to store, and only the flags of the
    // regenerated views are cleared.
    if (!isLumbraSnapshotOutOfDate())
        return clearDirtyFlag(ids);
    // The other views are judged before the next call replaces the stored designs, since they were
    // not regenerated and still show the old ones.
    setLumbraViewsDirtyExcept(ids);
    return doUpdateLumbraViewSnapshot(ids);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::doUpdateLumbraViewSnapshot(const TyDbObjectIdArray& ids)
{
    // Each design once, in the order of the first view showing it.
    std::vector<TyMemLumbraSource*> sources;
    for (const TyDbObjectId& viewId : ids) {
        // Flagged views are included here, unlike in setLumbraViewsDirtyExcept, because the design
        // of a regenerated view has to be stored whatever its flag says. If views A and B show
        // design X and view C shows Y, the list becomes X, Y and each is stored once.
        TyMemLumbraSource* pSource = memSourceOfView(*this, viewId, false);
        if (pSource && std::find(sources.begin(), sources.end(), pSource) == sources.end())
            sources.push_back(pSource);
    }
    for (TyMemLumbraSource* pSource : sources) {
        const Snapshot* pDesign = pSource->getLumbraOccurrenceSnapshot(mpDb);
        // A design without a snapshot is passed over, which leaves its stored one as it was.
        if (!pDesign)
            continue;
        // The first failure ends the loop; designs stored before it stay stored and later ones are
        // not tried.
        if (const Tyrn::ErrorStatus es = doUpdateLumbraViewSnapshot(pSource, *pDesign); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::doUpdateLumbraViewSnapshot(TyMemLumbraSource* pSource,
                                                                          const Snapshot& snapshot)
{
    if (!pSource)
        return Tyrn::eInvalidInput;
    TyDbObjectId sourceId;
    // The stored source is looked up by the database and key of the in-memory source, not by this
    // manager's database.
    TyDbViewRepSourceMgrUtil::getLumbraViewSourceId(pSource->database(), pSource->key(), sourceId);
    return TyDbViewRepSourceMgrUtil::setLumbraViewSnapshot(sourceId, snapshot);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::setLumbraViewsDirtyExcept(const TyDbObjectIdArray& ids)
{
    TyDbObjectIdArray viewIds;
    // The two switches are the reverse of those in setModelSpaceViewsDirtyExcept, so this pass
    // takes the cloud-design views.
    getAllViewReps(mpDb, viewIds, false, true);
    for (const TyDbObjectId& viewId : viewIds) {
        if (ids.contains(viewId))
            continue;
        // Views flagged already are skipped, which saves reading and comparing their designs.
        TyMemLumbraSource* pSource = memSourceOfView(*this, viewId, true);
        if (!pSource)
            continue;
        const Snapshot* pDesign = pSource->getLumbraOccurrenceSnapshot(mpDb);
        // A design that gives no snapshot proves no change, so its views keep their flags as they
        // are.
        if (pDesign && isLumbraSnapshotOutOfDate(pSource, pDesign))
            setViewFlag(viewId);
    }
    return clearDirtyFlag(ids);
}

// Stops at the first body record of the wanted source type. Until then it asks each design in turn
// for its snapshot, and designs without one are passed over.
bool TyDbViewRepModelSpaceViewMgr::hasTrail()
{
    constexpr TyDbViewRepModelSpaceBodyRecord::BodySourceType kTrailBody = 2;
    return std::any_of(mMemLumbraSources.begin(), mMemLumbraSources.end(), [this](const auto& entry) {
        const Snapshot* pDesign = entry.second->getLumbraOccurrenceSnapshot(mpDb);
        if (!pDesign)
            return false;
        const TyDbViewRepModelSpaceBodyRecordList& records = pDesign->getBodyRecords();
        return std::any_of(records.begin(), records.end(), [](const TyDbViewRepModelSpaceBodyRecord& record) {
            return record.getBodySourceType() == kTrailBody;
        });
    });
}

// Works on the stored snapshot in place, which is why the source is opened for write; sources that
// do not open or hold no stored snapshot are skipped.
void TyDbViewRepModelSpaceViewMgr::migrateVisualMaterialInBodyRecords()
{
    for (const auto& [key, pMemSource] : mMemLumbraSources) {
        TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(pMemSource->getLumbraSourceId(), TyDb::kForWrite);
        if (pSource.openStatus() != Tyrn::eOk || !pSource->bodyOccSnapshot())
            continue;
        const Snapshot* pDesign = pMemSource->getLumbraOccurrenceSnapshot(mpDb);
        // A design that cannot be read is replaced by an empty snapshot. Its record count of 0
        // differs from that of any stored snapshot with records, so the stored materials are kept.
        takeVisualMaterials(*pSource->bodyOccSnapshot(), pDesign ? *pDesign : Snapshot());
    }
}
