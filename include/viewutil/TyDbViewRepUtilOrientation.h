#pragma once
// TyDbViewRepUtil's maps between the drawing view's orientation numbering and the projection
// engine's. Both number the orientations 0 to 21 alike; each side keeps what the other may hold
// and answers its own fallback for the rest.
#include "TyHvExport.h"
#include "viewrep/TyDbViewRepEnums.h"
#include "viewrep/TyHvViewEnums.h"

namespace TyDbViewRepUtil {

// 0 to 9 and 14 to 21 unchanged; 10 to 13 and values outside 0 to 21 give 20, the orientation of
// a dependent view.
TYHV_EXPORT TyDbViewRepEnums::ViewOrientType getViewOrientTypeFromBrnToTyrn(tybr::ViewEnums::EViewOrientType orientation);
// 0 to 9 and 14 to 21 unchanged; 10 to 13 and values outside 0 to 21 give 0.
TYHV_EXPORT tybr::ViewEnums::EViewOrientType getViewOrientTypeFromTyrnToBrn(TyDbViewRepEnums::ViewOrientType orientation);

}
