/*
 * Takes the next group from a DXF filer and accepts it only under the expected code. Both readers
 * go through readGroup and touch their output only after it succeeds.
 */
#include "TyHvMappingsDxf.h"

#include "db/TyDbDxfFiler.h"
#include "db/TyResbuf.h"

namespace {

constexpr int kInt32Group = TyDb::kDxfInt32;
constexpr int kSoftPointerGroup = TyDb::kDxfSoftPointerId;

Tyrn::ErrorStatus readGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item)
{
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype == groupCode)
        return Tyrn::eOk;
    // Reached only after a successful read, so there is an item to push back.
    pFiler->pushBackItem();
    return Tyrn::eBadDxfSequence;
}

}

Tyrn::ErrorStatus tyhvReadMappingsInt32(TyDbDxfFiler* pFiler, int32_t& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, kInt32Group, item); es != Tyrn::eOk)
        return es;
    // `resval` is a union; the group code checked before tells that `rlong` is the member to read.
    value = item.resval.rlong;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhvReadMappingsId(TyDbDxfFiler* pFiler, TyDbObjectId& id)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, kSoftPointerGroup, item); es != Tyrn::eOk)
        return es;
    tydbGetObjectId(id, item.resval.rlname);
    return Tyrn::eOk;
}
