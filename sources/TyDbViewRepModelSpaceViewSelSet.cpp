/*
 * Keeps the list of object ids that drawing views show from model space, and files it in DWG and
 * DXF. A view refers to its set by id, and a static lookup follows that link to copy the list out.
 * Both formats hold a version, a count and then the ids as soft pointers, so the entities are
 * referred to and not owned. Reading gathers everything in locals and stores it at the end, so a
 * read that fails before then leaves the object as it was. A version above the current one is
 * answered with eMakeMeProxy.
 */
#include "sources/TyDbViewRepModelSpaceViewSelSet.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilFiling.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordLists.h"
#include "viewutil/TyHvRecordReading.h"

#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepModelSpaceViewSelSet, TyDbObject, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvClassProxyFlags, u"TYDBHVMODELSPACEVIEWSELSET",
                        kTyHvClassAppName);

namespace {

// Written to both formats and compared when either is read; once it is raised, code that knows
// only the lower number refuses the data.
constexpr uint16_t kCurrentVersion = 0;

Tyrn::ErrorStatus dxfInVersion(TyDbDxfFiler* pFiler)
{
    uint32_t version = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, version); es != Tyrn::eOk)
        return es;
    // With the current version 0, a filed 0 is read on and a filed 1 gives eMakeMeProxy.
    return version > kCurrentVersion ? Tyrn::eMakeMeProxy : Tyrn::eOk;
}

}

TyDbViewRepModelSpaceViewSelSet::TyDbViewRepModelSpaceViewSelSet() = default;

TyDbViewRepModelSpaceViewSelSet::TyDbViewRepModelSpaceViewSelSet(const TyDbObjectIdArray& ids)
    : mSelectedObjIds(ids)
{
}

TyDbViewRepModelSpaceViewSelSet::~TyDbViewRepModelSpaceViewSelSet() = default;

const TyDbObjectIdArray& TyDbViewRepModelSpaceViewSelSet::selectedObjIds() const
{
    assertReadEnabled();
    return mSelectedObjIds;
}

// Overload resolution picks this one on any non-const object, so code holding an object opened for
// read must go through std::as_const to avoid the write assertion.
TyDbObjectIdArray& TyDbViewRepModelSpaceViewSelSet::selectedObjIds()
{
    assertWriteEnabled();
    return mSelectedObjIds;
}

// Sorts a copy and then moves it in, so the caller's array keeps its own order.
void TyDbViewRepModelSpaceViewSelSet::setSelectedObjIds(const TyDbObjectIdArray& ids)
{
    assertWriteEnabled();
    TyDbObjectIdArray sorted = ids;
    TyDbViewRepUtil::sortObjectIdArray(&sorted);
    mSelectedObjIds = std::move(sorted);
}

// False means that the view does not open or names no set. True means that it names one, even when
// that set does not open, and pIds is then empty.
bool TyDbViewRepModelSpaceViewSelSet::getSelectedObjIdsForView(const TyDbObjectId& viewId, TyDbObjectIdArray* pIds)
{
    if (!pIds)
        return false;
    pIds->removeAll();
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    const TyDbObjectId selSetId = pView->selSetObjId();
    pView.close();
    if (selSetId.isNull())
        return false;
    TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pSelSet(selSetId, TyDb::kForRead);
    if (pSelSet.openStatus() == Tyrn::eOk)
        *pIds = std::as_const(*pSelSet).selectedObjIds();
    return true;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewSelSet::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeUInt16(kCurrentVersion);
    pFiler->writeInt32(mSelectedObjIds.length());
    for (const TyDbObjectId& id : mSelectedObjIds)
        pFiler->writeSoftPointerId(id);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewSelSet::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    uint16_t version = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt16(&version); es != Tyrn::eOk)
        return es;
    if (version > kCurrentVersion)
        return Tyrn::eMakeMeProxy;
    TyDbObjectIdArray ids(0, 8);
    if (const Tyrn::ErrorStatus es = tyhvDwgInIdList<TyDbSoftPointerId>(pFiler, ids); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    mSelectedObjIds = std::move(ids);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewSelSet::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(className());
    pFiler->writeUInt32(TyDb::kDxfInt32, kCurrentVersion);
    pFiler->writeInt32(TyDb::kDxfInt32, mSelectedObjIds.length());
    for (const TyDbObjectId& id : mSelectedObjIds)
        pFiler->writeObjectId(TyDb::kDxfSoftPointerId, id);
    return pFiler->filerStatus();
}

// The reads must follow the order dxfOutFields writes: inherited part, subclass marker, version,
// then the list. The version and the count share a group code, so only their position tells them
// apart.
Tyrn::ErrorStatus TyDbViewRepModelSpaceViewSelSet::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dxfInVersion(pFiler); es != Tyrn::eOk)
        return es;
    TyDbObjectIdArray ids(0, 8);
    if (const Tyrn::ErrorStatus es = tyhvDxfInIdList(pFiler, TyDb::kDxfSoftPointerId, ids); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    mSelectedObjIds = std::move(ids);
    return pFiler->filerStatus();
}
