#pragma once
// TyDbViewRepUtil's transforms between the coordinate spaces of a drawing view.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGeMatrix3d.h"

namespace TyDbViewRepUtil {

// Model space to paper space through the viewport `viewportId`; the identity when the viewport
// cannot be opened.
TYHV_EXPORT TyGeMatrix3d modelSpaceToPaperSpaceXform(const TyDbObjectId& viewportId);

// Not built yet: the other transforms, the unit factor and the point outside a view.

}
