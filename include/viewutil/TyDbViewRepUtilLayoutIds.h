#pragma once
// TyDbViewRepUtil's ids of layouts, sheets and views, and the registered application names that
// the extended data of layouts and entities need.
#include "TyHvExport.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TyDbDatabase;

namespace TyDbViewRepUtil {

// Makes sure `appName` is a registered application of `pDb` (erased records do not count),
// adding it when missing and `addWhenMissing` is set. eNoDocument without a database,
// eNullBlockName for a database without an application-name table, eRegappNotFound when the
// name is missing and adding was not asked for; otherwise the status of opening the table, of
// naming the new record (eNullObjectPointer when it cannot be made), of upgrading the table or
// of adding the record. A record that was not added is deleted.
TYHV_EXPORT Tyrn::ErrorStatus validateRegAppName(TyDbDatabase* pDb, const TyString& appName, bool addWhenMissing);

// Not built yet: the layout view list, sheet ids, imported view ids, view indexes, the active
// layout and viewport exclusivity.

}
