#pragma once
// TyDbHalvornMappingsUtil: the static interface of a drawing's model-documentation mappings,
// among them the layers that serve the kinds of generated view edges.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"

class TyDbDatabase;

class TYHV_EXPORT TyDbHalvornMappingsUtil {
public:
    // Replaces the content of `layerIds` with every recorded view-edge layer of `pDb` that still
    // exists, in ascending kind. eInvalidInput without a database; eMissingCompanion when the
    // database has no mappings object, `layerIds` then untouched.
    // Not built yet: the mappings object and its layer mapping, so every database answers
    // eMissingCompanion.
    static Tyrn::ErrorStatus getViewEdgeLayerIds(TyDbDatabase* pDb, TyArray<TyDbObjectId>& layerIds);

    // Not built yet: the view-edge layer table, the layers and linetypes of each kind, and the
    // mappings object's id.

    TyDbHalvornMappingsUtil() = delete;
};
