// The mappings object of a drawing, found and made through the model-documentation root
// dictionary, and the sheets and views of an imported drawing recorded in it.
#include "imported/TyDbHalvornMappingsUtil.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbBrqSheetMapping.h"
#include "imported/TyDbBrqViewMapping.h"
#include "imported/TyDbHalvornMappings.h"
#include "md/TyDbViewRepStandardUtil.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include <new>
#include <utility>

namespace {

// halvornMappingsId looks the object up under this key and addMappings stores it there. The key is
// kept in the drawing itself, so with a different text the mappings already held by existing
// drawings would no longer be found.
constexpr const char16_t* kMappingsKey = u"HV_MAPPINGS";

// Makes an empty mappings object under the key of the root dictionary, which is open for read
// and is left so.
TyDbObjectId addMappings(TyDbDictionary* pRoot)
{
    TyDbObjectPointer<TyDbHalvornMappings> pMappings;
    // The nothrow form yields null instead of an exception when memory runs out, in keeping with a
    // function that reports its failures by a null id.
    TyDbHalvornMappings* pNew = new (std::nothrow) TyDbHalvornMappings;
    if (pMappings.acquire(pNew) != Tyrn::eOk)
        return TyDbObjectId();
    // The caller opened the root for read only, and setAt changes the dictionary, so write access
    // has to come first. When it is refused, nothing has been added yet and the new object never
    // gets an id.
    if (pRoot->upgradeOpen() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectId id;
    const Tyrn::ErrorStatus added = pRoot->setAt(kMappingsKey, pMappings.object(), id);
    if (added != Tyrn::eOk)
        return TyDbObjectId();
    pRoot->downgradeOpen();
    return id;
}

// The view that `viewId` names in the sheet of its upper half; null when either is missing.
const TyDbBrqViewMapping* recordedView(const TyDbHalvornMappings* pMappings, uint64_t viewId)
{
    // The sheet id is derived from the view id itself, so one sheet is looked up and then one view
    // in it, without a search over the other sheets. A view recorded under a sheet that does not
    // match its id would not be found here.
    const TyDbBrqSheetMapping* pSheet =
        pMappings->brqSheetMappingBySheetId(TyDbViewRepUtil::getSheetIdFromViewId(viewId));
    return pSheet ? pSheet->brqViewMappingByViewId(viewId) : nullptr;
}

// Opens the mappings of a drawing (made first when `create` is set and it has none): 3 without a
// drawing, 600 when it has none, otherwise the open's status.
Tyrn::ErrorStatus openMappings(TyDbDatabase* pDb, TyDb::OpenMode mode,
                               TyDbObjectPointer<TyDbHalvornMappings>& pMappings, bool create = false)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    // With `create` set this may change the drawing, since both the root dictionary and the
    // mappings object can be made on the way.
    const TyDbObjectId mappingsId = TyDbHalvornMappingsUtil::halvornMappingsId(pDb, create);
    // halvornMappingsId folds its failures into a null id, so this status also covers a root
    // dictionary that could not be opened or an object that could not be added, not just a drawing
    // without mappings.
    if (mappingsId.isNull())
        return Tyrn::eMissingCompanion;
    // The caller owns the pointer, so the object stays open after this function returns, for as
    // long as the caller's pointer holds it.
    return pMappings.open(mappingsId, mode);
}

// One id of the view mapping recorded for `viewId`: the out id is nulled once the mappings
// opened; 600 when no view of that id is recorded.
Tyrn::ErrorStatus readRecordedView(TyDbDatabase* pDb, uint64_t viewId, TyDbObjectId& id,
                                   TyDbObjectId (TyDbBrqViewMapping::*idOf)() const)
{
    TyDbObjectPointer<TyDbHalvornMappings> pMappings;
    // `create` stays at its default of false: asking for a view never makes a mappings object as a
    // side effect.
    if (Tyrn::ErrorStatus es = openMappings(pDb, TyDb::kForRead, pMappings); es != Tyrn::eOk)
        return es;
    // Nulled only here, so after a failed open the caller's id still has its former value, while
    // an unrecorded view leaves it null.
    id.setNull();
    const TyDbBrqViewMapping* pView = recordedView(pMappings.object(), viewId);
    if (!pView)
        return Tyrn::eMissingCompanion;
    // The pointer to member picks which id is read, which lets the view representation and the
    // viewport share one lookup and one set of statuses.
    id = (pView->*idOf)();
    return Tyrn::eOk;
}

// Applied to the layout recorded for a sheet: an id can outlive its object, so an erased layout
// counts as absent although the record still names it.
bool isPresentAndValid(const TyDbObjectId& id)
{
    return !id.isNull() && !id.isErased() && id.isValid();
}

// The ids of a drawing view that recording it needs; fails with the open's status.
Tyrn::ErrorStatus viewIdsOf(const TyDbObjectId& viewRepId, uint64_t& brontuleViewId, TyDbObjectId& viewportId)
{
    // The view is open only within this function. Its ids are copied out and it is closed again
    // before the caller opens the mappings for write.
    TyDbObjectPointer<TyDbViewRep> pView(viewRepId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    brontuleViewId = pView->brontuleDrawingViewId();
    viewportId = pView->viewportId();
    return Tyrn::eOk;
}

}

TyDbObjectId TyDbHalvornMappingsUtil::halvornRootDictId(TyDbDatabase* pDb, bool create)
{
    return TyDbViewRepStandardUtil::halvornRootDictId(pDb, create);
}

// Finds the mappings in two steps, the root dictionary and then the key in it, and passes `create`
// to both. Every failure comes back as a null id without a reason, so callers choose their own
// status for it.
TyDbObjectId TyDbHalvornMappingsUtil::halvornMappingsId(TyDbDatabase* pDb, bool create)
{
    if (!pDb)
        return TyDbObjectId();
    const TyDbObjectId rootId = halvornRootDictId(pDb, create);
    if (rootId.isNull())
        return TyDbObjectId();
    TyDbObjectPointer<TyDbDictionary> pRoot(rootId, TyDb::kForRead);
    if (pRoot.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectId id;
    const Tyrn::ErrorStatus found = pRoot->getAt(kMappingsKey, id);
    if (found == Tyrn::eOk)
        return id;
    // Only a key that is really absent leads to a new object. After any other failure an entry may
    // exist, and storing a new object under the same key would take its place.
    if (found == Tyrn::eKeyNotFound && create)
        return addMappings(pRoot.object());
    return TyDbObjectId();
}

// Records a view under the sheet that its own id names, adding the sheet when it is not recorded
// yet. The view id and the viewport are read from the drawing view, so the caller supplies just
// the layout and the view. Calling it again for the same view updates the one record instead of
// adding a second.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::addBrqViewIdToMappings(TyDbDatabase* pDb, const TyDbObjectId& layoutId,
                                                                  const TyDbObjectId& viewRepId, bool create)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    if (layoutId.isNull() || viewRepId.isNull())
        return Tyrn::eMissingCompanion;
    const TyDbObjectId mappingsId = halvornMappingsId(pDb, create);
    if (mappingsId.isNull())
        return Tyrn::eMissingCompanion;
    uint64_t viewId = 0;
    TyDbObjectId viewportId;
    // Read before the mappings are opened for write, so a view that cannot be opened or has no
    // viewport leaves the records as they were. A mappings object made by the call above stays in
    // the drawing even then.
    if (const Tyrn::ErrorStatus es = viewIdsOf(viewRepId, viewId, viewportId); es != Tyrn::eOk)
        return es;
    if (viewportId.isNull())
        return Tyrn::eMissingCompanion;
    TyDbObjectPointer<TyDbHalvornMappings> pMappings(mappingsId, TyDb::kForWrite);
    if (pMappings.openStatus() != Tyrn::eOk)
        return pMappings.openStatus();
    const uint32_t sheetId = TyDbViewRepUtil::getSheetIdFromViewId(viewId);
    TyDbBrqSheetMapping* pSheet = pMappings->brqSheetMappingBySheetId(sheetId);
    // `layoutId` is used only for a sheet that is new here. A sheet already recorded keeps its
    // layout, even if the caller passes another one.
    if (!pSheet)
        pSheet = pMappings->addBrqSheetMapping(sheetId, layoutId);
    TyDbBrqViewMapping* pView = pSheet->brqViewMappingByViewId(viewId);
    if (!pView) {
        pSheet->addBrqViewMapping(viewId, viewportId, viewRepId);
        return Tyrn::eOk;
    }
    // The view id is the key and stays; the viewport and the view object behind it may have been
    // replaced since, so both are overwritten.
    pView->setViewportId(viewportId);
    pView->setViewRepId(viewRepId);
    return Tyrn::eOk;
}

// Records a sheet that need not have views yet. A sheet id that is already recorded gives eOk and
// changes nothing, its layout included, so the call can be repeated.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::addBrqSheetIdToMappings(TyDbDatabase* pDb, const TyDbObjectId& layoutId,
                                                                   uint32_t sheetId, bool create)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    if (layoutId.isNull())
        return Tyrn::eMissingCompanion;
    TyDbObjectPointer<TyDbHalvornMappings> pMappings;
    if (const Tyrn::ErrorStatus es = openMappings(pDb, TyDb::kForWrite, pMappings, create); es != Tyrn::eOk)
        return es;
    // as_const selects the const overload, since this test only looks and the change is left to
    // the next statement.
    if (!std::as_const(*pMappings.object()).brqSheetMappingBySheetId(sheetId))
        pMappings->addBrqSheetMapping(sheetId, layoutId);
    return Tyrn::eOk;
}

// Succeeds also when the sheet of the view is not recorded, so removing twice does no harm as long
// as the drawing has mappings; without them the status is eMissingCompanion. The sheet's own
// record is not erased here.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::removeBrqViewIdFromMappings(TyDbDatabase* pDb, uint64_t viewId)
{
    TyDbObjectPointer<TyDbHalvornMappings> pMappings;
    if (const Tyrn::ErrorStatus es = openMappings(pDb, TyDb::kForWrite, pMappings); es != Tyrn::eOk)
        return es;
    TyDbBrqSheetMapping* pSheet = pMappings->brqSheetMappingBySheetId(TyDbViewRepUtil::getSheetIdFromViewId(viewId));
    if (pSheet)
        pSheet->eraseViewMappingByViewId(viewId);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbHalvornMappingsUtil::removeBrqSheetIdFromMappings(TyDbDatabase* pDb, uint32_t sheetId)
{
    TyDbObjectPointer<TyDbHalvornMappings> pMappings;
    if (const Tyrn::ErrorStatus es = openMappings(pDb, TyDb::kForWrite, pMappings); es != Tyrn::eOk)
        return es;
    pMappings->eraseBrqSheetMappingBySheetId(sheetId);
    return Tyrn::eOk;
}

// Does not go through openMappings because a drawing without mappings is reported differently
// here: eNullBlockName instead of eMissingCompanion. Callers that tell the two apart depend on
// this.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::removeAllBrqSheetIdsFromMappings(TyDbDatabase* pDb)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    const TyDbObjectId mappingsId = halvornMappingsId(pDb, false);
    if (mappingsId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<TyDbHalvornMappings> pMappings(mappingsId, TyDb::kForWrite);
    if (pMappings.openStatus() != Tyrn::eOk)
        return pMappings.openStatus();
    pMappings->eraseAllBrqSheetMappings();
    return Tyrn::eOk;
}

// The mappings object decides which ids are invalid. The two vectors are passed on as they come
// and are not cleared here.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getInvalidIdsFromMappings(TyDbDatabase* pDb, std::vector<uint32_t>& sheetIds,
                                                                     std::vector<uint64_t>& viewIds)
{
    TyDbObjectPointer<TyDbHalvornMappings> pMappings;
    if (Tyrn::ErrorStatus es = openMappings(pDb, TyDb::kForRead, pMappings); es != Tyrn::eOk)
        return es;
    return pMappings->invalidIds(sheetIds, viewIds);
}

// The reverse of getLayoutIdFromMappings: from a layout to its sheet. A layout that no recorded
// sheet names gives eNotApplicable and leaves `sheetId` untouched.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getBrqSheetIdFromMappings(TyDbDatabase* pDb, const TyDbObjectId& layoutId,
                                                                     uint32_t& sheetId)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    if (layoutId.isNull())
        return Tyrn::eMissingCompanion;
    TyDbObjectPointer<TyDbHalvornMappings> pMappings;
    if (const Tyrn::ErrorStatus es = openMappings(pDb, TyDb::kForRead, pMappings); es != Tyrn::eOk)
        return es;
    const TyDbBrqSheetMapping* pSheet = std::as_const(*pMappings.object()).brqSheetMappingByLayoutId(layoutId);
    if (!pSheet)
        return Tyrn::eNotApplicable;
    sheetId = pSheet->brqSheetId();
    // A sheet id of 0 stands for no sheet. It is still written to `sheetId`, so the status and not
    // the value tells whether the lookup succeeded.
    return sheetId == 0 ? Tyrn::eNotApplicable : Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getAllBrqSheetIdsFromMappings(TyDbDatabase* pDb,
                                                                         std::vector<uint32_t>& sheetIds)
{
    TyDbObjectPointer<TyDbHalvornMappings> pMappings;
    if (Tyrn::ErrorStatus es = openMappings(pDb, TyDb::kForRead, pMappings); es != Tyrn::eOk)
        return es;
    return pMappings->allSheetIds(sheetIds);
}

// Gives the id as recorded, without the check for an erased object that getLayoutIdFromMappings
// makes, so eOk means that the view is recorded and not that its object still exists.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getViewRepIdFromMappings(TyDbDatabase* pDb, uint64_t viewId,
                                                                    TyDbObjectId& viewRepId)
{
    return readRecordedView(pDb, viewId, viewRepId, &TyDbBrqViewMapping::viewRepId);
}

Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getViewportIdFromMappings(TyDbDatabase* pDb, uint64_t viewId,
                                                                     TyDbObjectId& viewportId)
{
    return readRecordedView(pDb, viewId, viewportId, &TyDbBrqViewMapping::viewportId);
}

Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getLayoutIdFromMappings(TyDbDatabase* pDb, uint32_t sheetId,
                                                                   TyDbObjectId& layoutId)
{
    TyDbObjectPointer<TyDbHalvornMappings> pMappings;
    if (Tyrn::ErrorStatus es = openMappings(pDb, TyDb::kForRead, pMappings); es != Tyrn::eOk)
        return es;
    layoutId.setNull();
    const TyDbBrqSheetMapping* pSheet = std::as_const(*pMappings.object()).brqSheetMappingBySheetId(sheetId);
    // An unrecorded sheet and a recorded one whose layout is null, erased or invalid give the same
    // status, and `layoutId` stays null in both cases.
    if (!pSheet || !isPresentAndValid(pSheet->layoutId()))
        return Tyrn::eMissingCompanion;
    layoutId = pSheet->layoutId();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getLayoutIdsFromMappings(TyDbDatabase* pDb, TyArray<TyDbObjectId>& layoutIds)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    const TyDbObjectId mappingsId = halvornMappingsId(pDb, false);
    if (mappingsId.isNull())
        return Tyrn::eMissingCompanion;
    accessTyDbObjectForRead<TyDbHalvornMappings> pMappings(mappingsId);
    if (pMappings.openStatus() != Tyrn::eOk)
        return pMappings.openStatus();
    return pMappings->allLayoutIds(layoutIds);
}

// A yes-or-no question with no status: false also covers a null database, a drawing without
// mappings and an object that cannot be opened, so it does not prove that the mappings were
// examined.
bool TyDbHalvornMappingsUtil::hasBrontuleDezirOzoViews(TyDbDatabase* pDb)
{
    if (!pDb)
        return false;
    const TyDbObjectId mappingsId = halvornMappingsId(pDb, false);
    if (mappingsId.isNull())
        return false;
    accessTyDbObjectForRead<TyDbHalvornMappings> pMappings(mappingsId);
    if (pMappings.openStatus() != Tyrn::eOk)
        return false;
    return pMappings->hasBrontuleDezirOzoViews(pDb);
}
