/*
 * Ties a 64-bit view id to two object ids, one for a viewport and one for a view rep, and files
 * the three in that order. It is a plain value that can be copied freely and owns none of the
 * objects it refers to. Both readers collect the fields in locals and assign them in one go, so a
 * failed read leaves the mapping as it was.
 */
#include "imported/TyDbBrqViewMapping.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "TyHvMappingsDxf.h"
#include "viewutil/TyDbViewRepUtilFiling.h"

TyDbBrqViewMapping::TyDbBrqViewMapping() = default;

// The ids are stored as given; nothing here checks that they are non-null or that their objects
// still exist.
TyDbBrqViewMapping::TyDbBrqViewMapping(uint64_t brontuleViewId, const TyDbObjectId& viewportId,
                                       const TyDbObjectId& viewRepId)
    : mBrontuleViewId(brontuleViewId), mViewportId(viewportId), mViewRepId(viewRepId)
{
}

TyDbBrqViewMapping::~TyDbBrqViewMapping() = default;

TyDbBrqViewMapping::TyDbBrqViewMapping(const TyDbBrqViewMapping& other) = default;

TyDbBrqViewMapping& TyDbBrqViewMapping::operator=(const TyDbBrqViewMapping& other) = default;

uint64_t TyDbBrqViewMapping::brontuleViewId() const
{
    return mBrontuleViewId;
}

void TyDbBrqViewMapping::setBrontuleViewId(uint64_t id)
{
    mBrontuleViewId = id;
}

TyDbObjectId TyDbBrqViewMapping::viewportId() const
{
    return mViewportId;
}

void TyDbBrqViewMapping::setViewportId(const TyDbObjectId& id)
{
    mViewportId = id;
}

TyDbObjectId TyDbBrqViewMapping::viewRepId() const
{
    return mViewRepId;
}

void TyDbBrqViewMapping::setViewRepId(const TyDbObjectId& id)
{
    mViewRepId = id;
}

Tyrn::ErrorStatus TyDbBrqViewMapping::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    TyDbViewRepUtil::dwgOutUInt64(pFiler, mBrontuleViewId);
    // Both ids are written as the same kind of pointer, so only their order tells them apart.
    // Swapping them here but not in dwgInFields would exchange them without any error.
    pFiler->writeSoftPointerId(mViewportId);
    pFiler->writeSoftPointerId(mViewRepId);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBrqViewMapping::dwgInFields(TyDbDwgFiler* pFiler)
{
    uint64_t viewId = 0;
    TyDbSoftPointerId viewportId;
    TyDbSoftPointerId viewRepId;
    // The reads stop at the first failure, and the filer's status then gives the reason.
    if (TyDbViewRepUtil::dwgInUInt64(pFiler, viewId) != Tyrn::eOk || pFiler->readSoftPointerId(&viewportId) != Tyrn::eOk
        || pFiler->readSoftPointerId(&viewRepId) != Tyrn::eOk)
        return pFiler->filerStatus();
    *this = TyDbBrqViewMapping(viewId, viewportId, viewRepId);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBrqViewMapping::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    TyDbViewRepUtil::dxfOutUInt64(pFiler, mBrontuleViewId);
    // The two ids share one group code, so here too the reader relies on viewport first, view rep
    // second.
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mViewportId);
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mViewRepId);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBrqViewMapping::dxfInFields(TyDbDxfFiler* pFiler)
{
    uint64_t viewId = 0;
    TyDbObjectId viewportId;
    TyDbObjectId viewRepId;
    // Unlike the DWG side, the status returned is that of the helper that failed, not the filer's.
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dxfInUInt64(pFiler, viewId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadMappingsId(pFiler, viewportId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadMappingsId(pFiler, viewRepId); es != Tyrn::eOk)
        return es;
    *this = TyDbBrqViewMapping(viewId, viewportId, viewRepId);
    return Tyrn::eOk;
}
