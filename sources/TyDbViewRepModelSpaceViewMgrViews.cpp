// The model-space view manager's enumeration of drawing views and of what their selection sets
// show.
#include "sources/TyDbViewRepModelSpaceViewMgr.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "sources/TyDbViewRepModelSpaceViewSelSet.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilFiling.h"

#include <memory>
#include <set>
#include <utility>

namespace {

// The selection set a view names; null when the view does not open or names none.
TyDbObjectId selSetIdOfView(const TyDbObjectId& viewId, bool& opened)
{
    // opened keeps apart two cases that both give a null id: a view that could not be read, which
    // callers skip, and a view without a selection set, which they take as unrestricted.
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    opened = pView.openStatus() == Tyrn::eOk;
    return opened ? pView->selSetObjId() : TyDbObjectId::kNull;
}

TyDbViewRep::SourceType wantedSourceType(bool cloudDesign)
{
    return cloudDesign ? TyDbViewRep::kLumbraSource : TyDbViewRep::kModelSpaceSource;
}

bool hasSourceType(const TyDbObjectId& viewId, TyDbViewRep::SourceType type)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    return pView.openStatus() == Tyrn::eOk && pView->sourceType() == type;
}

}

// Merges the selections of the views with a model-space source into pIds. An empty list stands for
// no restriction and outweighs the others: with the sets {A, B} and {} the result is empty, not
// {A, B}. pIds is not cleared first, so pass an empty array to get the views' ids alone.
void TyDbViewRepModelSpaceViewMgr::getAllExistingMSViewsSelectedObjIds(TyDbDatabase* pDb, TyDbObjectIdArray* pIds)
{
    if (!pDb || !pIds)
        return;
    TyDbObjectIdArray viewIds;
    getAllViewReps(pDb, viewIds, true, false);
    for (const TyDbObjectId& viewId : viewIds) {
        bool opened = false;
        const TyDbObjectId selSetId = selSetIdOfView(viewId, opened);
        if (!opened)
            continue;
        if (selSetId.isNull()) {
            pIds->removeAll();
            return;
        }
        TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pSelSet(selSetId, TyDb::kForRead);
        if (pSelSet.openStatus() != Tyrn::eOk)
            continue;
        // The const overload is needed on an object opened for read; the other one asserts write
        // access.
        if (std::as_const(*pSelSet).selectedObjIds().isEmpty()) {
            pIds->removeAll();
            return;
        }
        *pIds = TyDbViewRepUtil::mergeObjectIds(*pIds, std::as_const(*pSelSet).selectedObjIds());
    }
}

// Lists the views of one sheet. With both flags false the views are returned whatever their
// source; otherwise cloudDesign picks the one source type kept. ids is emptied first, so it is
// empty when the layout does not open.
Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::getViewsOnTheSheet(const TyDbObjectId& layoutId,
                                                                   TyDbObjectIdArray& ids, bool modelSpace,
                                                                   bool cloudDesign)
{
    ids.removeAll();
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    const TyDbObjectId blockId = pLayout->getBlockTableRecordId();
    // Only the block id is needed from here on, so the layout is not held open while the views are
    // opened.
    pLayout.close();
    TyDbObjectIdArray viewIds;
    TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(blockId, viewIds);
    if (!modelSpace && !cloudDesign) {
        ids = viewIds;
        return Tyrn::eOk;
    }
    const TyDbViewRep::SourceType wanted = wantedSourceType(cloudDesign);
    for (const TyDbObjectId& viewId : viewIds) {
        if (hasSourceType(viewId, wanted))
            ids.append(viewId);
    }
    return Tyrn::eOk;
}

// Gathers the views of the layouts in the dictionary. ids is cleared only once the dictionary has
// opened, so an earlier error leaves the caller's array as it was. The status of a single sheet is
// dropped: one that does not open adds nothing and the rest are still listed.
Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::getAllViewReps(TyDbDatabase* pDb, TyDbObjectIdArray& ids,
                                                               bool modelSpace, bool cloudDesign)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbDictionary> pLayouts(pDb->layoutDictionaryId(), TyDb::kForRead);
    if (pLayouts.openStatus() != Tyrn::eOk)
        return pLayouts.openStatus();
    ids.removeAll();
    const std::unique_ptr<TyDbDictionaryIterator> pEntry(pLayouts->newIterator());
    for (; !pEntry->done(); pEntry->next()) {
        const TyDbObjectId layoutId = pEntry->objectId();
        if (layoutId.isNull() || layoutId.isErased())
            continue;
        TyDbObjectIdArray layoutViews;
        getViewsOnTheSheet(layoutId, layoutViews, modelSpace, cloudDesign);
        ids.append(layoutViews);
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::getAllModelSpaceViews(TyDbDatabase* pDb, TyDbObjectIdArray& ids)
{
    return getAllViewReps(pDb, ids, true, false);
}

// Counts distinct sources, not views: three views of which two share a source give 2, while ids
// holds all three. A view that does not open stays in ids but adds no source.
int TyDbViewRepModelSpaceViewMgr::getModelSourceNumsFromViewsOnTheSheet(const TyDbObjectId& layoutId,
                                                                       TyDbObjectIdArray& ids, bool modelSpace,
                                                                       bool cloudDesign)
{
    getViewsOnTheSheet(layoutId, ids, modelSpace, cloudDesign);
    std::set<TyDbObjectId> sourceIds;
    for (const TyDbObjectId& viewId : ids) {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            continue;
        if (const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object()))
            sourceIds.insert(pImp->getSourceId());
    }
    return int(sourceIds.size());
}

TyDbViewRepModelSpaceViewMgrContext::~TyDbViewRepModelSpaceViewMgrContext() = default;

TyDbViewRepModelSpaceViewMgrDefaultContext::TyDbViewRepModelSpaceViewMgrDefaultContext(TyDbDatabase* pDb)
    : mpDb(pDb)
{
}

void TyDbViewRepModelSpaceViewMgrDefaultContext::getAllSelectedObjIds(TyDbObjectIdArray* pIds)
{
    if (!pIds)
        return;
    TyDbViewRepModelSpaceViewMgr::getAllExistingMSViewsSelectedObjIds(mpDb, pIds);
}

TyDbViewRepModelSpaceViewMgrCreateContext::TyDbViewRepModelSpaceViewMgrCreateContext(TyDbDatabase* pDb,
                                                                                   const TyDbObjectIdArray& ids)
    : mpDb(pDb), mIds(ids)
{
}

// Combines the selection of a view about to be made with those of the existing views. Having no
// views and having an unrestricted view would both give an empty merged list, so the first case is
// settled by listing the views before merging.
void TyDbViewRepModelSpaceViewMgrCreateContext::getAllSelectedObjIds(TyDbObjectIdArray* pIds)
{
    if (!pIds)
        return;
    pIds->removeAll();
    TyDbObjectIdArray viewIds;
    TyDbViewRepModelSpaceViewMgr::getAllModelSpaceViews(mpDb, viewIds);
    if (viewIds.isEmpty()) {
        *pIds = mIds;
        return;
    }
    if (mIds.isEmpty())
        return;
    TyDbObjectIdArray existing;
    TyDbViewRepModelSpaceViewMgr::getAllExistingMSViewsSelectedObjIds(mpDb, &existing);
    // An unrestricted view is already there, so the result stays empty; merging would wrongly
    // narrow it to mIds.
    if (existing.isEmpty())
        return;
    *pIds = TyDbViewRepUtil::mergeObjectIds(existing, mIds);
}

TyDbViewRepModelSpaceViewMgrEditContext::TyDbViewRepModelSpaceViewMgrEditContext(TyDbDatabase* pDb,
                                                                               const TyDbObjectId& viewId,
                                                                               const TyDbObjectIdArray& ids)
    : mpDb(pDb), mViewId(viewId), mIds(ids)
{
}

// Works out the selection as it will be after the edit: mIds replaces what the edited view showed,
// and the other views add their own sets. An empty mIds makes the whole result unrestricted, so
// the other views need not be read.
void TyDbViewRepModelSpaceViewMgrEditContext::getAllSelectedObjIds(TyDbObjectIdArray* pIds)
{
    if (!pIds)
        return;
    if (mIds.isEmpty()) {
        pIds->removeAll();
        return;
    }
    TyDbObjectIdArray viewIds;
    TyDbViewRepModelSpaceViewMgr::getAllModelSpaceViews(mpDb, viewIds);
    bool editedOpened = false;
    const TyDbObjectId editedSelSetId = selSetIdOfView(mViewId, editedOpened);
    TyDbObjectIdArray childIds;
    TyDbAssocViewRepActionBodyUtil::childViewRepIdsByParentViewRepId(mViewId, childIds, true);
    int counted = 0;
    for (const TyDbObjectId& viewId : viewIds) {
        // Counting the old set of the edited view or of its children would keep ids in the result
        // that the edit drops.
        if (viewId == mViewId || childIds.contains(viewId))
            continue;
        bool opened = false;
        const TyDbObjectId selSetId = selSetIdOfView(viewId, opened);
        if (!opened)
            continue;
        if (selSetId.isNull()) {
            pIds->removeAll();
            return;
        }
        // A set shared with the edited view is skipped along with it. The null test above comes
        // first, so two views without a set are not taken for views that share one.
        if (selSetId == editedSelSetId)
            continue;
        ++counted;
        TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pSelSet(selSetId, TyDb::kForRead);
        if (pSelSet.openStatus() != Tyrn::eOk)
            continue;
        if (std::as_const(*pSelSet).selectedObjIds().isEmpty()) {
            pIds->removeAll();
            return;
        }
        for (const TyDbObjectId& id : std::as_const(*pSelSet).selectedObjIds()) {
            if (!pIds->contains(id))
                pIds->append(id);
        }
    }
    *pIds = counted == 0 ? mIds : TyDbViewRepUtil::mergeObjectIds(*pIds, mIds);
}
