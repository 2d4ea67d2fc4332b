#pragma once
// TyDbViewRepUtil's ids of layouts, sheets and views, and the registered application names that
// the extended data of layouts and entities need.
#include "TyHvExport.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

#include <cstdint>

class TyDbDatabase;

namespace TyDbViewRepUtil {

// Makes sure `appName` is a registered application of `pDb` (erased records do not count),
// adding it when missing and `addWhenMissing` is set. eNoDocument without a database,
// eNullBlockName for a database without an application-name table, eRegappNotFound when the
// name is missing and adding was not asked for; otherwise the status of opening the table, of
// naming the new record (eNullObjectPointer when it cannot be made), of upgrading the table or
// of adding the record. A record that was not added is deleted.
TYHV_EXPORT Tyrn::ErrorStatus validateRegAppName(TyDbDatabase* pDb, const TyString& appName, bool addWhenMissing);

// The sheet id of an imported view id: its upper 32 bits.
TYHV_EXPORT uint32_t getSheetIdFromViewId(uint64_t viewId);

// Not built yet: the layout view list, the sheet ids of layouts, imported view ids of views,
// view indexes, the active layout and viewport exclusivity.

}
