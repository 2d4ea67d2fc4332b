#pragma once
// The record of which layer of a drawing serves which view-edge layer kind, kept inside the
// drawing's mappings object: each kind at most once, in ascending kind.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "imported/TyDbViewEdgeLayerInfo.h"
#include "pal/TyArray.h"

#include <cstdint>
#include <map>

class TyDbDwgFiler;
class TyDbDxfFiler;

class TYHV_EXPORT TyDbHalvornLayerMapping {
public:
    TyDbHalvornLayerMapping();
    ~TyDbHalvornLayerMapping();
    TyDbHalvornLayerMapping(const TyDbHalvornLayerMapping& other);
    TyDbHalvornLayerMapping& operator=(const TyDbHalvornLayerMapping& other);
    // Exchanges the two records; cannot fail, so that a record read aside is stored whole.
    void swap(TyDbHalvornLayerMapping& other) noexcept;

    // The recorded layer of the kind; false, with `id` untouched, when the kind has none.
    bool layerId(TyHalvornObj::ViewEdgeLayerStyleType styleType, TyDbObjectId& id) const;
    // Records the layer for a kind without one, or in place of a recorded layer that is null,
    // erased or not valid. A live recorded layer is kept and `id` ignored.
    void addLayerId(TyHalvornObj::ViewEdgeLayerStyleType styleType, const TyDbObjectId& id);
    void removeLayerId(TyHalvornObj::ViewEdgeLayerStyleType styleType);
    // Appends, in ascending kind, every recorded layer that is non-null, not erased and valid;
    // what `ids` held stays in front.
    void layerIds(TyArray<TyDbObjectId>& ids) const;

    // Filed after the fields of the mappings object that holds the record. The kinds are filed as
    // 16-bit values, and a kind read twice keeps its first layer. A record that cannot be read
    // whole leaves the mapping as it was: the text reader answers eBadDxfSequence for a group
    // out of order (pushed back for the caller) and the filer's status for a failed read; the
    // binary reader answers the filer's status.
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);

private:
    std::map<int32_t, TyDbObjectId> mLayerIds;
};
