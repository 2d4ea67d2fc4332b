#pragma once
// TyDbViewRepUtil's maps between the drawing view's kinds, display styles and edge kinds and the
// projection engine's, and the predicates that classify views by kind, orientation and zone.
// Every map is total: a value that neither side knows gives the receiving side's fallback.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "output/TyHvDrawingViewOutput.h"
#include "output/TyHvViewEdgeType.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyHalvornObjEnums.h"
#include "viewrep/TyHvViewEnums.h"

namespace TyDbViewRepUtil {

// Both sides number the five view kinds 0 to 4 alike; any other value is a base view.
TYHV_EXPORT tybr::ViewEnums::EViewType getViewTypeFromTyrnToBrn(TyDbViewRep::ViewType viewType);
TYHV_EXPORT TyDbViewRep::ViewType getViewTypeFromBrnToTyrn(tybr::ViewEnums::EViewType viewType);

// Styles 0 to 3 unchanged; any other value gives style 1.
TYHV_EXPORT TyDbViewRep::ViewStyleType getViewStyleFromBrnToTyrn(tybr::ViewEnums::EViewStyle viewStyle);

// The edge kind bit 1 << n (n from 1 to 14) gives engine code n; every other value, the model
// edge bit and the bits the engine never sends back (32768, 65536) included, gives code 0.
TYHV_EXPORT tybr::DVO::EdgeInfo::EdgeType tyrnEdgeTypeToBrnEdgeType(TyHalvornObj::ViewEdgeType edgeType);

// True for the base view kind (0) only.
TYHV_EXPORT bool isBaseViewType(TyDbViewRep::ViewType viewType);
// True for the standard orientations of a base view (0 to 9) and for the fallback (21).
TYHV_EXPORT bool isBaseViewOrientType(TyDbViewRep::ViewOrientType orientation);
// True for the zones straight right, above, left and below the parent (1, 3, 5 and 7).
TYHV_EXPORT bool isOrthoProjectedView(TyHalvornObj::ViewRepZoneType zone);

// False when the view cannot be opened for read or is a detail view; the filter through which
// only children that are not detail views are counted.
bool isNotDetailView(const TyDbObjectId& viewId);

}
