/*
 * Answers which source a view was made from, which views of the active layout share a source, and
 * how large the source's model is. The first two go from a view through its source id to the
 * source object and compare or return its path. The extents come from the active source's
 * occurrence snapshot instead, by joining one box per occurrence.
 */
#include "viewutil/TyDbViewRepUtilLumbraLookups.h"

#include "db/TyDbExtents.h"
#include "db/TyDbObjectPointer.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSource.h"
#include "sources/TyMemLumbraSource.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

namespace {

// The box of one occurrence: its body's box, placed by the occurrence's transform unless that
// is the identity. The empty box when the occurrence names no body record of the snapshot.
TyDbExtents occurrenceBox(const TyDbViewRepModelSpaceOccurrence& occurrence,
                          const TyDbViewRepModelSpaceBodyRecordList& records)
{
    const int32_t index = occurrence.bodyRecordIndex();
    // The test for a negative index has to come before the cast, since -1 as size_t would be a
    // huge number. With 3 records, indices 0 to 2 pass.
    if (index < 0 || size_t(index) >= records.size())
        return TyDbExtents();
    TyGePoint3d minPoint;
    TyGePoint3d maxPoint;
    records[size_t(index)].boundingBox(minPoint, maxPoint);
    TyDbExtents box(minPoint, maxPoint);
    if (!occurrence.transform().isIdentity())
        box.transformBy(occurrence.transform());
    return box;
}

}

TyString TyDbViewRepUtil::getLumbraSourceKey(const TyDbObjectId& viewId)
{
    TyDbObjectId sourceId;
    {
        // The scope closes the view before its source is opened. An empty key means that either of
        // the two could not be opened.
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return TyString();
        sourceId = TyDbImpViewRep::of(pView.object())->getSourceId();
    }
    TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(sourceId, TyDb::kForRead);
    if (pSource.openStatus() != Tyrn::eOk)
        return TyString();
    return pSource->path();
}

bool TyDbViewRepUtil::getAllViewsFromLumbraSourceKey(const TyString& key, TyDbObjectIdArray& viewIds)
{
    TyDbObjectId layoutId;
    // getActiveLayoutId can report success without finding a layout, so the id is tested too. This
    // is the only case that returns false; a search without matches returns true.
    if (getActiveLayoutId(layoutId) != Tyrn::eOk || layoutId.isNull())
        return false;
    TyDbObjectIdArray viewsOnSheet;
    TyDbViewRepModelSpaceViewMgr::getViewsOnTheSheet(layoutId, viewsOnSheet, false, false);
    for (const TyDbObjectId& viewId : viewsOnSheet) {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            continue;
        TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(TyDbImpViewRep::of(pView.object())->getSourceId(),
                                                           TyDb::kForRead);
        // Paths are compared without regard to case. Matches are added to whatever viewIds already
        // holds, and views or sources that do not open are skipped.
        if (pSource.openStatus() == Tyrn::eOk && pSource->path().compareNoCase(key) == 0)
            viewIds.append(viewId);
    }
    return true;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getLumbraModelExtents(TyDbDatabase* pDb, TyDbExtents& extents)
{
    TyDbViewRepModelSpaceViewMgr* pManager =
        TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(pDb, true, TyString());
    TyMemLumbraSource* pSource = pManager ? pManager->activeLumbraSource() : nullptr;
    if (!pSource)
        return Tyrn::eNotApplicable;
    const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* pSnapshot = pSource->getLumbraOccurrenceSnapshot(pDb);
    if (!pSnapshot)
        return Tyrn::eNotApplicable;
    // The result is reset only once a snapshot is there, so with eNotApplicable the caller's
    // extents stay unchanged.
    extents = TyDbExtents();
    for (const TyDbViewRepModelSpaceOccurrence& occurrence : pSnapshot->getOccurrences())
        extents.addExt(occurrenceBox(occurrence, pSnapshot->getBodyRecords()));
    return Tyrn::eOk;
}
