#include "TyDbViewRepLogicalFiling.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyResbuf.h"
#include "output/TyDbEdgeRep.h"
#include "viewrep/TyHvDxfGroupReader.h"

#include <cstdio>

namespace {

// Only a filer with a position can say how much it still holds.
bool knowsWhatIsLeft(TyDbDwgFiler* pFiler)
{
    return pFiler->seek(0, SEEK_CUR) == Tyrn::eOk;
}

}

TyHvLogicalLayout tyhvLogicalLayout(int32_t version, TyDb::FilerType filerType)
{
    if (version > kTyHvLogicalCurrentVersion)
        return TyHvLogicalLayout::kTooNew;
    if (version == kTyHvLogicalOlderVersion && filerType == TyDb::kFileFiler)
        return TyHvLogicalLayout::kOlder;
    return TyHvLogicalLayout::kCurrent;
}

Tyrn::ErrorStatus tyhvCheckDwgCount(TyDbDwgFiler* pFiler, int32_t count)
{
    Tyrn::ErrorStatus es = Tyrn::eOk;
    if (count < 0)
        es = Tyrn::eNegativeCount;
    else if (knowsWhatIsLeft(pFiler) && size_t(count) > pFiler->bytesLeft())
        es = Tyrn::eEndOfFile;
    if (es != Tyrn::eOk)
        pFiler->setFilerStatus(es);
    return es;
}

Tyrn::ErrorStatus tyhvCheckDxfCount(TyDbDxfFiler* pFiler, int32_t count)
{
    if (count < 0)
        return Tyrn::eNegativeCount;
    const TyDbMemoryDxfFiler* pMemory = TyDbMemoryDxfFiler::cast(pFiler);
    if (pMemory && size_t(count) > pMemory->itemCount() - pMemory->position())
        return Tyrn::eEndOfFile;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadDxfInt32(TyDbDxfFiler* pFiler, int groupCode, int32_t& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rlong;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadDxfUInt32(TyDbDxfFiler* pFiler, int groupCode, uint32_t& value)
{
    int32_t filed = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, groupCode, filed); es != Tyrn::eOk)
        return es;
    value = uint32_t(filed);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadDxfUInt8(TyDbDxfFiler* pFiler, int groupCode, uint8_t& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = uint8_t(item.resval.rint);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadDxfBool(TyDbDxfFiler* pFiler, int groupCode, bool& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rint != 0;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadDxfObjectId(TyDbDxfFiler* pFiler, int groupCode, TyDbObjectId& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    tydbGetObjectId(value, item.resval.rlname);
    return Tyrn::eOk;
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
