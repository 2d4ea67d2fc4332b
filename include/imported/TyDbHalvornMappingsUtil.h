#pragma once
// TyDbHalvornMappingsUtil: the static interface in front of a drawing's mappings object. It
// finds the object (making it on request), records and forgets the sheets and views of an
// imported mechanical-design drawing and translates their ids to the layouts, viewports and
// drawing views made for them; and it finds or makes the layer of each view-edge layer kind with
// the linetypes those layers use. Each function opens the mappings object for the shortest time
// and closes it on every path.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "imported/TyDbViewEdgeLayerInfo.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"

#include <cstdint>
#include <vector>

class TyDbDatabase;

// A sheet id is the 32-bit id of a sheet of the imported document; a view id the 64-bit id of
// one of its views, whose high 32 bits are its sheet's id. Statuses common to all: eInvalidInput
// without a database; eMissingCompanion for a required id that is null, for a database without
// mappings object (or one that could not be made) and for what is looked up but not recorded or
// no longer present; otherwise the host's status of an open that failed. Only the add functions
// and getViewEdgeLayerId, with their create flag, make the mappings object.
class TYHV_EXPORT TyDbHalvornMappingsUtil {
public:
    // The model-documentation root dictionary: the host's, unchanged.
    static TyDbObjectId halvornRootDictId(TyDbDatabase* pDb, bool create);
    // The mappings object under "HV_MAPPINGS" of the root dictionary, made when missing and
    // `create` is set; null otherwise.
    static TyDbObjectId halvornMappingsId(TyDbDatabase* pDb, bool create);

    // Records the drawing view under its imported view id, in the sheet of that id; a sheet not
    // recorded yet is recorded with `layoutId`, a recorded one keeps its layout. A view id
    // recorded already has its viewport and drawing view replaced. eMissingCompanion for a view
    // without viewport (the mappings object may have been made by then).
    static Tyrn::ErrorStatus addBrqViewIdToMappings(TyDbDatabase* pDb, const TyDbObjectId& layoutId,
                                                    const TyDbObjectId& viewRepId, bool create);
    // Records the sheet unless a sheet of that id is recorded.
    static Tyrn::ErrorStatus addBrqSheetIdToMappings(TyDbDatabase* pDb, const TyDbObjectId& layoutId, uint32_t sheetId,
                                                     bool create);
    // Forget the first match; eOk whether or not there was one.
    static Tyrn::ErrorStatus removeBrqViewIdFromMappings(TyDbDatabase* pDb, uint64_t viewId);
    static Tyrn::ErrorStatus removeBrqSheetIdFromMappings(TyDbDatabase* pDb, uint32_t sheetId);
    // Forgets every sheet; the layer record stays. eNullBlockName without mappings object.
    static Tyrn::ErrorStatus removeAllBrqSheetIdsFromMappings(TyDbDatabase* pDb);

    // Appends the stale sheet and view ids (TyDbHalvornMappings::invalidIds); the lists are not
    // emptied first.
    static Tyrn::ErrorStatus getInvalidIdsFromMappings(TyDbDatabase* pDb, std::vector<uint32_t>& sheetIds,
                                                       std::vector<uint64_t>& viewIds);
    // The sheet made as that layout. eNotApplicable when no sheet was made as it or its sheet id
    // is 0.
    static Tyrn::ErrorStatus getBrqSheetIdFromMappings(TyDbDatabase* pDb, const TyDbObjectId& layoutId,
                                                       uint32_t& sheetId);
    // TyDbHalvornMappings::allSheetIds.
    static Tyrn::ErrorStatus getAllBrqSheetIdsFromMappings(TyDbDatabase* pDb, std::vector<uint32_t>& sheetIds);
    // The drawing view, or the viewport, recorded for the imported view, whether or not it still
    // exists. The id is null unless the answer is eOk.
    static Tyrn::ErrorStatus getViewRepIdFromMappings(TyDbDatabase* pDb, uint64_t viewId, TyDbObjectId& viewRepId);
    static Tyrn::ErrorStatus getViewportIdFromMappings(TyDbDatabase* pDb, uint64_t viewId, TyDbObjectId& viewportId);
    // The layout recorded for the sheet, while it is non-null, not erased and valid.
    static Tyrn::ErrorStatus getLayoutIdFromMappings(TyDbDatabase* pDb, uint32_t sheetId, TyDbObjectId& layoutId);
    // TyDbHalvornMappings::allLayoutIds.
    static Tyrn::ErrorStatus getLayoutIdsFromMappings(TyDbDatabase* pDb, TyArray<TyDbObjectId>& layoutIds);
    // Whether a mapped drawing view has a mechanical-design source; false without a database or
    // a mappings object that opens. Makes no mappings object.
    static bool hasBrontuleDezirOzoViews(TyDbDatabase* pDb);

    // Fills the process-wide table with the layer properties of the eleven kinds, once per
    // process: a start-up that finds the table filled (the module loaded again) leaves it as it
    // is. Whether the tangent kind takes the phantom linetype is decided at the filling, by the
    // kind of the current document.
    static void initializeViewRepEdgeLayerInfo();
    // The layer recorded for the kind, null when none (eOk either way). With `create` a missing
    // layer, or one that was erased, is made with the properties of the kind (a kind without
    // properties of its own takes the first row's, its name included) and recorded; in a
    // cloud-design document a hidden recorded layer is not reused either, and the new layer is
    // answered while the hidden one stays recorded. Making a layer needs an installed events
    // interface to name it (eInvalidInput without one, eNotApplicable for an empty name); in an
    // ordinary document a name in use gets "_0", "_1", ... appended, while a cloud-design
    // document takes the layer of that name as it is. eNotApplicable when the layer table was
    // never filled. The id is null when a layer was to be made and could not be.
    static Tyrn::ErrorStatus getViewEdgeLayerId(TyDbDatabase* pDb, TyHalvornObj::ViewEdgeLayerStyleType styleType,
                                                TyDbObjectId& layerId, bool create);
    // Replaces the content of `layerIds` with every recorded layer that is non-null, not erased
    // and valid, in ascending kind. `layerIds` is untouched without mappings object.
    static Tyrn::ErrorStatus getViewEdgeLayerIds(TyDbDatabase* pDb, TyArray<TyDbObjectId>& layerIds);
    // The colour index of construction geometry.
    static int getConstructionGeometryColor();
    // The linetype of construction geometry: "HIDDEN2", found, loaded or built.
    static Tyrn::ErrorStatus getConstructionGeometryLineTypeId(TyDbDatabase* pDb, TyDbObjectId& linetypeId);
    // The linetype of that name in the drawing. "CONTINUOUS" (any case) is the drawing's
    // continuous linetype; a missing one is loaded from the host's standard linetype file for the
    // drawing's measurement, or, when the file lacks it, built (with the pattern of one of the
    // linetypes this module knows, or none). eNoGeometry without a name or a database. The
    // sketch manager asks for its construction linetype here too.
    static Tyrn::ErrorStatus getLinetypeTableRecordId(TyDbDatabase* pDb, const TyString& linetypeName,
                                                      TyDbObjectId& linetypeId);

    TyDbHalvornMappingsUtil() = delete;

private:
    static Tyrn::ErrorStatus makeViewEdgeLayerId(TyDbDatabase* pDb, const TyDbViewEdgeLayerInfo& layerInfo,
                                                 TyDbObjectId& layerId);
    static Tyrn::ErrorStatus makeLayerTableRecord(TyDbDatabase* pDb, const TyString& layerName,
                                                  const TyDbViewEdgeLayerInfo& layerInfo, TyDbObjectId& layerId);
    static Tyrn::ErrorStatus getLinetypeTableRecordIdFromTable(const TyString& linetypeName, TyDbDatabase* pDb,
                                                               TyDbObjectId& linetypeId);
    static Tyrn::ErrorStatus makeLinetypeRecord(TyDbDatabase* pDb, const TyString& linetypeName,
                                                TyDbObjectId& linetypeId, bool metric);
};
