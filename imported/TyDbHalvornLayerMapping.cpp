/*
 * Maps an edge style number to a layer id and files the pairs in DWG and DXF. An entry can outlive
 * its layer: addLayerId may then replace the id and layerIds leaves it out, while layerId and the
 * writers still pass it on. Both readers fill a separate map and swap it in after the last entry,
 * so a failed read changes nothing.
 */
#include "imported/TyDbHalvornLayerMapping.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "viewutil/TyHvRecordReading.h"

namespace {

bool isLive(const TyDbObjectId& id)
{
    return !id.isNull() && !id.isErased() && id.isValid();
}

}

TyDbHalvornLayerMapping::TyDbHalvornLayerMapping() = default;

TyDbHalvornLayerMapping::~TyDbHalvornLayerMapping() = default;

TyDbHalvornLayerMapping::TyDbHalvornLayerMapping(const TyDbHalvornLayerMapping& other) = default;

TyDbHalvornLayerMapping& TyDbHalvornLayerMapping::operator=(const TyDbHalvornLayerMapping& other) = default;

void TyDbHalvornLayerMapping::swap(TyDbHalvornLayerMapping& other) noexcept
{
    mLayerIds.swap(other.mLayerIds);
}

bool TyDbHalvornLayerMapping::layerId(TyHalvornObj::ViewEdgeLayerStyleType styleType, TyDbObjectId& id) const
{
    const auto found = mLayerIds.find(styleType);
    if (found == mLayerIds.end())
        return false;
    // The id may be that of an erased layer; the caller has to check. When the style has no entry,
    // `id` is left untouched.
    id = found->second;
    return true;
}

void TyDbHalvornLayerMapping::addLayerId(TyHalvornObj::ViewEdgeLayerStyleType styleType, const TyDbObjectId& id)
{
    const auto [entry, inserted] = mLayerIds.emplace(styleType, id);
    // A live layer is never replaced. With layer A stored for a style, adding B changes nothing
    // until A is erased; after that, adding B takes its place.
    if (!inserted && !isLive(entry->second))
        entry->second = id;
}

void TyDbHalvornLayerMapping::removeLayerId(TyHalvornObj::ViewEdgeLayerStyleType styleType)
{
    mLayerIds.erase(styleType);
}

void TyDbHalvornLayerMapping::layerIds(TyArray<TyDbObjectId>& ids) const
{
    for (const auto& [styleType, id] : mLayerIds) {
        // Appends without clearing the array first, and a layer used by two styles appears twice.
        if (isLive(id))
            ids.append(id);
    }
}

Tyrn::ErrorStatus TyDbHalvornLayerMapping::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // Counts dead ids too, because the loop writes them as well and the two must agree.
    pFiler->writeInt32(int32_t(mLayerIds.size()));
    for (const auto& [styleType, id] : mLayerIds) {
        pFiler->writeUInt16(uint16_t(styleType));
        pFiler->writeSoftPointerId(id);
    }
    return pFiler->filerStatus();
}

// The count comes from the record and sizes nothing: the entries are read one by one, and the
// first that cannot be read ends the reading.
Tyrn::ErrorStatus TyDbHalvornLayerMapping::dwgInFields(TyDbDwgFiler* pFiler)
{
    int32_t count = 0;
    if (pFiler->readInt32(&count) != Tyrn::eOk)
        return pFiler->filerStatus();
    std::map<int32_t, TyDbObjectId> read;
    // A negative count reads no entries and leaves an empty mapping.
    for (int32_t i = 0; i < count; ++i) {
        uint16_t styleType = 0;
        TyDbSoftPointerId id;
        if (pFiler->readUInt16(&styleType) != Tyrn::eOk || pFiler->readSoftPointerId(&id) != Tyrn::eOk)
            return pFiler->filerStatus();
        // When a style is repeated in the record, its first entry stays.
        read.emplace(styleType, id);
    }
    mLayerIds.swap(read);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbHalvornLayerMapping::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(mLayerIds.size()));
    for (const auto& [styleType, id] : mLayerIds) {
        pFiler->writeInt32(TyDb::kDxfInt32, styleType);
        pFiler->writeObjectId(TyDb::kDxfSoftPointerId, id);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbHalvornLayerMapping::dxfInFields(TyDbDxfFiler* pFiler)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    std::map<int32_t, TyDbObjectId> read;
    for (int32_t i = 0; i < count; ++i) {
        int32_t styleType = 0;
        TyDbObjectId id;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, styleType); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, id); es != Tyrn::eOk)
            return es;
        // Cuts the 32-bit group to the 16 bits the DWG form stores, so both forms give the same
        // keys: 65537 becomes 1.
        read.emplace(uint16_t(styleType), id);
    }
    mLayerIds.swap(read);
    return Tyrn::eOk;
}
