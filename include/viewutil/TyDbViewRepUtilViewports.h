#pragma once
// TyDbViewRepUtil's switching of a view's viewport and the move of dimension associations into
// a view's sketch block.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

namespace TyDbViewRepUtil {

// Switches the viewport on or off. Reports nothing: a viewport that cannot be opened is left
// as it is.
TYHV_EXPORT void setViewportOn(const TyDbObjectId& viewportId, bool on);

// Re-points the point references of the dimension association through the view's sketch block
// reference (and view block reference) and updates the dimension. eInvalidInput for a null
// association or sketch block reference id; otherwise the status of opening the association or
// of updating the dimension.
TYHV_EXPORT Tyrn::ErrorStatus migrateDimAssocObjToSketchBlock(const TyDbObjectId& dimAssocId,
                                                              const TyDbObjectId& sketchBlockReferenceId,
                                                              const TyDbObjectId& viewId);

}
