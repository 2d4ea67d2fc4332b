#pragma once
// TyDbViewRepUtil's ids of layouts, sheets and views: the views a layout lists, the sheet id an
// imported layout carries, the imported view id and the running index of a view on its layout,
// the active layout, the registered application names that extended data needs, and the
// exclusive display of a viewport and of an entity in one viewport.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

#include <cstdint>

class TyDbDatabase;
class TyDbViewRepInfo;

namespace TyDbViewRepUtil {

// The application under which a layout made from a sheet of an imported document keeps the
// sheet's id.
inline constexpr const char16_t* kBrnSheetIdAppName = u"BRN_SHEET_ID";
// The key, in a layout's extension dictionary, of the xrecord that lists the layout's views.
inline constexpr const char16_t* kTyrnViewRepsKey = u"TYRN_VIEWREPS";

// The views the layout's view list names, in list order; values that name no object are left
// out. The list is emptied first. eInvalidInput for a null layout id; 0 with the list empty
// when the layout has no extension dictionary or the dictionary no list; otherwise the status of
// the first opening or query that fails.
TYHV_EXPORT Tyrn::ErrorStatus getViewRepIdsFromLayoutExtensionDictionary(const TyDbObjectId& layoutId,
                                                                         TyDbObjectIdArray& viewIds);

// Makes sure `appName` is a registered application of `pDb` (erased records do not count),
// adding it when missing and `addWhenMissing` is set. eNoDocument without a database,
// eNullBlockName for a database without an application-name table, eRegappNotFound when the
// name is missing and adding was not asked for; otherwise the status of opening the table, of
// naming the new record (eNullObjectPointer when it cannot be made), of upgrading the table or
// of adding the record. A record that was not added is deleted.
TYHV_EXPORT Tyrn::ErrorStatus validateRegAppName(TyDbDatabase* pDb, const TyString& appName, bool addWhenMissing);

// The sheet id the layout keeps as extended data: eNullBlockName for a null layout id,
// eKeyNotFound when the layout has none, eIllegalEntityType when the value after the
// application name is missing or no 32-bit integer (1071); `sheetId` is written only with 0.
TYHV_EXPORT Tyrn::ErrorStatus getSheetIdFromLayoutxData(const TyDbObjectId& layoutId, uint32_t& sheetId);
// Registers the application when missing and replaces the layout's sheet id. eNullBlockName for
// a null layout id, eListBuildFailed when the data cannot be built.
TYHV_EXPORT Tyrn::ErrorStatus setSheetIdToLayoutxData(const TyDbObjectId& layoutId, uint32_t sheetId);
// Removes the layout's sheet id; 0 and nothing opened when the drawing never registered the
// application. eNullBlockName for a null layout id.
TYHV_EXPORT Tyrn::ErrorStatus removeSheetIdFromLayoutxData(const TyDbObjectId& layoutId);

// Sets the imported view id of every view on the layout's block to 0, passing over views that
// cannot be opened. eNullBlockName for a null layout id or a layout without a block.
TYHV_EXPORT Tyrn::ErrorStatus clearBrnViewIdsOnLayout(const TyDbObjectId& layoutId);
// The 64-bit id of the imported drawing view the view was made from (0: none); eNullBlockName
// for a null view id. `brnViewId` is written only with 0.
TYHV_EXPORT Tyrn::ErrorStatus getViewIdFromViewRepId(const TyDbObjectId& viewId, uint64_t& brnViewId);
// The sheet id of an imported view id: its upper 32 bits.
TYHV_EXPORT uint32_t getSheetIdFromViewId(uint64_t viewId);

// The index for a new view on the layout, `excludedViewId` (the new view) left out: one above
// the largest low half (lower 16 bits) of the other views' indexes, combined with the largest
// high half; 1 when no other view can be read. eMissingCompanion for a layout without a block.
Tyrn::ErrorStatus getNextViewIndex(const TyDbObjectId& layoutId, const TyDbObjectId& excludedViewId,
                                   uint32_t& viewIndex);
// The first view on the layout, in the layout's order of views, whose whole index is
// `viewIndex`; 0 whether or not one matches, and `viewId` is written only when one does.
// eMissingCompanion for a layout without a block.
TYHV_EXPORT Tyrn::ErrorStatus getViewRepFromViewIndex(const TyDbObjectId& layoutId, uint32_t viewIndex,
                                                      TyDbObjectId& viewId);

// Asks the events interface to fill the record for the view; 0 without touching the record when
// none is installed.
TYHV_EXPORT Tyrn::ErrorStatus getViewRepInfoFromBrq(const TyDbObjectId& viewId, TyDbViewRepInfo& info);

// The active layout of the host's current drawing; 0 without touching `layoutId` when the host
// names no active block.
TYHV_EXPORT Tyrn::ErrorStatus getActiveLayoutId(TyDbObjectId& layoutId);

// Makes the viewport exclusive, or with `reset` lets it show all of model space again, through
// the host's viewport extension; 0 and nothing done when viewports have none.
Tyrn::ErrorStatus makeViewportExclusive(const TyDbObjectId& viewportId, bool reset);
// Makes the entity show in that viewport only, through the host's entity extension;
// eNotApplicable when the entity's class has none.
Tyrn::ErrorStatus setEntityExclusiveViewport(const TyDbObjectId& entityId, const TyDbObjectId& viewportId);

}
