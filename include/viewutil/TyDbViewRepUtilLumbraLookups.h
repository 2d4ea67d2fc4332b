#pragma once
// TyDbViewRepUtil's lookups of cloud-design views: a view's source key, the views of a key on
// the active layout, and the extents of the whole design.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TyDbDatabase;
class TyDbExtents;

namespace TyDbViewRepUtil {

// The key of the view's cloud-design source; empty when the view or its source does not open
// or the source is of another kind.
TYHV_EXPORT TyString getLumbraSourceKey(const TyDbObjectId& viewId);
// Appends to `viewIds` (not emptied first), in the layout's order, every view of the active
// layout whose cloud-design source key equals `key` ignoring case; views or sources that do not
// open are passed over. False when there is no active layout.
TYHV_EXPORT bool getAllViewsFromLumbraSourceKey(const TyString& key, TyDbObjectIdArray& viewIds);
// The box of every occurrence of the database's active cloud design, each occurrence's body box
// placed by its transform; the empty box for a design without occurrence. eNotApplicable
// without a model-space view manager, active cloud design or design snapshot, `extents` then
// untouched.
TYHV_EXPORT Tyrn::ErrorStatus getLumbraModelExtents(TyDbDatabase* pDb, TyDbExtents& extents);

}
