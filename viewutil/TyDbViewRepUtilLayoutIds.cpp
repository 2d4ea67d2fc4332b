// Registered application names, the view list and sheet ids of layouts, the imported view ids of
// views and the active layout.
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <memory>
#include <new>

namespace {

// Frees a whole result buffer list through its head. Holding lists in a Chain releases them on
// every early return, and unique_ptr skips the deleter for a null list.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// Adds a record of that name to the table, which is open for read and is left so.
Tyrn::ErrorStatus addRegAppRecord(TyDbRegAppTable* pTable, const TyString& appName)
{
    TyDbObjectPointer<TyDbRegAppTableRecord> pRecord;
    TyDbRegAppTableRecord* pNew = new (std::nothrow) TyDbRegAppTableRecord;
    if (pRecord.acquire(pNew) != Tyrn::eOk)
        return Tyrn::eNullObjectPointer;
    // The record gets its name while the table is still open for read, so a refused name returns
    // before the table's open mode has changed.
    if (const Tyrn::ErrorStatus es = pRecord->setName(appName); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = pTable->upgradeOpen(); es != Tyrn::eOk)
        return es;
    const Tyrn::ErrorStatus es = pTable->add(pRecord.object());
    // The downgrade runs whether or not add succeeded, which keeps the promise that the caller
    // gets the table back open for read. The status of add is kept and returned after it.
    pTable->downgradeOpen();
    return es;
}

// Only values that carry an object name convert to an id; the host gives every other kind of
// value no name to convert.
bool carriesObjectName(const resbuf& item)
{
    switch (tydbGroupCodeToType(item.restype)) {
    case TyDb::kDwgHardOwnershipId:
    case TyDb::kDwgSoftOwnershipId:
    case TyDb::kDwgHardPointerId:
    case TyDb::kDwgSoftPointerId:
        return true;
    default:
        return false;
    }
}

void appendNamedObjects(const resbuf* pChain, TyDbObjectIdArray& ids)
{
    // Ids are appended in list order and duplicates are kept. Values of other kinds and names that
    // resolve to a null id are passed over without an error.
    for (const resbuf* pItem = pChain; pItem; pItem = pItem->rbnext) {
        if (!carriesObjectName(*pItem))
            continue;
        TyDbObjectId id;
        tydbGetObjectId(id, pItem->resval.rlname);
        if (!id.isNull())
            ids.append(id);
    }
}

// Extended data removes an application's part when the part holds its name alone.
Chain sheetIdData(const uint32_t* pSheetId)
{
    // A null pointer stands for removal, which keeps it apart from sheet id 0, a value that is
    // stored like the others. The trailing 0 ends the argument list of tyutBuildList.
    if (!pSheetId)
        return Chain(tyutBuildList(TyDb::kDxfRegAppName, TyDbViewRepUtil::kBrnSheetIdAppName, 0));
    return Chain(tyutBuildList(TyDb::kDxfRegAppName, TyDbViewRepUtil::kBrnSheetIdAppName, TyDb::kDxfXdInteger32,
                               int32_t(*pSheetId), 0));
}

// Shared last step of setting and removing: a non-null pSheetId writes the value, a null one
// clears the application's part. Both callers check the layout id and the application name first.
Tyrn::ErrorStatus setLayoutSheetIdData(const TyDbObjectId& layoutId, const uint32_t* pSheetId)
{
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForWrite);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    const Chain data = sheetIdData(pSheetId);
    if (!data)
        return Tyrn::eListBuildFailed;
    return pLayout->setXData(data.get());
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::getViewRepIdsFromLayoutExtensionDictionary(const TyDbObjectId& layoutId,
                                                                              TyDbObjectIdArray& viewIds)
{
    // The list is emptied before any check, so a failed call never leaves ids from an earlier one
    // behind.
    viewIds.removeAll();
    if (layoutId.isNull())
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForWrite);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    // A layout without an extension dictionary, or one whose dictionary lacks the key, simply has
    // no views: the result is eOk with an empty list. Other lookup errors are passed on.
    if (pLayout->extensionDictionary().isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbDictionary> pDictionary(pLayout->extensionDictionary(), TyDb::kForWrite);
    if (pDictionary.openStatus() != Tyrn::eOk)
        return pDictionary.openStatus();
    TyDbObjectId listId;
    if (const Tyrn::ErrorStatus es = pDictionary->getAt(kTyrnViewRepsKey, listId); es != Tyrn::eOk)
        return es == Tyrn::eKeyNotFound ? Tyrn::eOk : es;
    TyDbObjectPointer<TyDbXrecord> pList(listId, TyDb::kForWrite);
    if (pList.openStatus() != Tyrn::eOk)
        return pList.openStatus();
    resbuf* pChain = nullptr;
    const Tyrn::ErrorStatus es = pList->rbChain(&pChain);
    // Ownership is taken before the status is tested, so a list handed out along with an error is
    // freed too.
    const Chain chain(pChain);
    if (es != Tyrn::eOk)
        return es;
    appendNamedObjects(chain.get(), viewIds);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepUtil::validateRegAppName(TyDbDatabase* pDb, const TyString& appName, bool addWhenMissing)
{
    if (!pDb)
        return Tyrn::eNoDocument;
    if (pDb->regAppTableId().isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<TyDbRegAppTable> pTable(pDb->regAppTableId(), TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    // An existing name is accepted whatever addWhenMissing says; the flag matters only for a
    // missing one, which is either added or reported as eRegappNotFound.
    if (pTable->has(appName))
        return Tyrn::eOk;
    if (!addWhenMissing)
        return Tyrn::eRegappNotFound;
    return addRegAppRecord(pTable.object(), appName);
}

Tyrn::ErrorStatus TyDbViewRepUtil::getSheetIdFromLayoutxData(const TyDbObjectId& layoutId, uint32_t& sheetId)
{
    if (layoutId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    const Chain data(pLayout->xData(kBrnSheetIdAppName));
    if (!data)
        return Tyrn::eKeyNotFound;
    // The list starts with the application name, so the value is the second item. A missing or
    // differently typed second item gives eIllegalEntityType, and sheetId is written only after
    // both checks have passed.
    const resbuf* pValue = data->rbnext;
    if (!pValue || pValue->restype != TyDb::kDxfXdInteger32)
        return Tyrn::eIllegalEntityType;
    // The id is stored as a signed 32-bit integer and converted back here without loss: 4294967295
    // is stored as -1 and read as 4294967295 again.
    sheetId = uint32_t(pValue->resval.rlong);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepUtil::setSheetIdToLayoutxData(const TyDbObjectId& layoutId, uint32_t sheetId)
{
    if (layoutId.isNull())
        return Tyrn::eNullBlockName;
    // The name is registered before the layout is opened for write, because the extended data is
    // filed under it. A failure here leaves the layout untouched.
    if (const Tyrn::ErrorStatus es = validateRegAppName(layoutId.database(), kBrnSheetIdAppName, true);
        es != Tyrn::eOk)
        return es;
    return setLayoutSheetIdData(layoutId, &sheetId);
}

Tyrn::ErrorStatus TyDbViewRepUtil::removeSheetIdFromLayoutxData(const TyDbObjectId& layoutId)
{
    if (layoutId.isNull())
        return Tyrn::eNullBlockName;
    // Passing false keeps a removal from registering the name. If the name is not registered,
    // there is no data under it to remove, so eRegappNotFound becomes success.
    const Tyrn::ErrorStatus es = validateRegAppName(layoutId.database(), kBrnSheetIdAppName, false);
    if (es == Tyrn::eRegappNotFound)
        return Tyrn::eOk;
    if (es != Tyrn::eOk)
        return es;
    return setLayoutSheetIdData(layoutId, nullptr);
}

Tyrn::ErrorStatus TyDbViewRepUtil::getViewIdFromViewRepId(const TyDbObjectId& viewId, uint64_t& brnViewId)
{
    if (viewId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    // brnViewId is written only here, so on an error the caller's value stays as it was.
    brnViewId = pView->brontuleDrawingViewId();
    return Tyrn::eOk;
}

uint32_t TyDbViewRepUtil::getSheetIdFromViewId(uint64_t viewId)
{
    // The sheet id sits in the upper 32 bits of the view id. For 0x0000000500000007 the shift
    // leaves 5, and the lower half, 7, is dropped.
    return uint32_t(viewId >> 32);
}

Tyrn::ErrorStatus TyDbViewRepUtil::getViewRepInfoFromBrq(const TyDbObjectId& viewId, TyDbViewRepInfo& info)
{
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    // Without a reactor the call succeeds and info stays untouched, so eOk does not prove that
    // info was filled in.
    if (!pReactor)
        return Tyrn::eOk;
    return pReactor->getViewRepInfo(viewId, &info);
}

// Returns eOk without touching layoutId when there is no layout manager or no active block.
// Callers should pass in a null id and test it afterwards, as getAllViewsFromLumbraSourceKey does.
Tyrn::ErrorStatus TyDbViewRepUtil::getActiveLayoutId(TyDbObjectId& layoutId)
{
    const TyDbLayoutManager* pManager = tydbLayoutManager();
    if (!pManager)
        return Tyrn::eOk;
    const TyDbObjectId blockId =
        pManager->getActiveLayoutBTRId(tydbHostApplicationServices()->workingDatabase());
    if (blockId.isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    layoutId = pBlock->getLayoutId();
    return Tyrn::eOk;
}
