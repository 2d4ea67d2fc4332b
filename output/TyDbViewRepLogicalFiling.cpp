/*
 * Chooses the record layout for the logical tree and reads an edge's segments from binary and text
 * filers. Both readers check the count, then append one segment at a time to the caller's array,
 * so after a failure partway the segments already read remain in it.
 */
#include "TyDbViewRepLogicalFiling.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyResbuf.h"
#include "output/TyDbEdgeRep.h"
#include "viewutil/TyHvRecordReading.h"

TyHvLogicalLayout tyhvLogicalLayout(int32_t version, TyDb::FilerType filerType)
{
    if (version > kTyHvLogicalCurrentVersion)
        return TyHvLogicalLayout::kTooNew;
    // Version 0 gives kOlder from a file filer but kCurrent from any other kind, while version 2
    // has already been refused as too new.
    if (version == kTyHvLogicalOlderVersion && filerType == TyDb::kFileFiler)
        return TyHvLogicalLayout::kOlder;
    return TyHvLogicalLayout::kCurrent;
}

Tyrn::ErrorStatus tyhvDwgInEdgeSegments(TyDbDwgFiler* pFiler, TyDbEdgeSegmentArray& segments)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt32(&count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        TyDbSoftPointerId entityId;
        bool visible = false;
        pFiler->readSoftPointerId(&entityId);
        pFiler->readBool(&visible);
        // One check covers both reads, and it precedes the append so that no segment is stored
        // from a failed read.
        if (pFiler->filerStatus() != Tyrn::eOk)
            return pFiler->filerStatus();
        segments.append({entityId, visible});
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvDxfInEdgeSegments(TyDbDxfFiler* pFiler, TyDbEdgeSegmentArray& segments)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectId entityId;
        bool visible = false;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, entityId); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, visible); es != Tyrn::eOk)
            return es;
        segments.append({entityId, visible});
    }
    return Tyrn::eOk;
}
