#pragma once
// TyDbViewRepUtil's choice of the view-edge layer kind of a generated edge segment: the layer
// style type that its kind of edge, its body and its visibility call for.
#include "border/TyDbViewProp.h"
#include "db/TyrnErrorStatus.h"
#include "imported/TyDbViewEdgeLayerInfo.h"

#include <cstdint>

class TyDbDatabase;

namespace TyDbViewRepUtil {

// The layer style type of a segment of an edge of `viewEdgeType` (a TyHalvornObj::ViewEdgeType
// bit) on a body with `bodyFlags` (bit 0: a reference body, shown as `lineType` says), visible
// or hidden; always eOk. Visible segments of kind 4 follow the thread display of the drawing's
// view standard (TyDbViewRepStandardUtil::viewRepStandardInfo).
Tyrn::ErrorStatus getViewEdgeStyleIndex(TyDbDatabase* pDb, uint8_t bodyFlags, uint32_t viewEdgeType,
                                        TyDbViewProp::LineType lineType, bool visible,
                                        TyHalvornObj::ViewEdgeLayerStyleType& styleType);

}
