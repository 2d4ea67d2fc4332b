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
// or hidden; always eOk.
// Not built yet: the table of edge kinds and the drawing's view-standard setting it consults;
// until then every segment gets kNoViewEdgeLayer.
Tyrn::ErrorStatus getViewEdgeStyleIndex(TyDbDatabase* pDb, uint8_t bodyFlags, uint32_t viewEdgeType,
                                        TyDbViewProp::LineType lineType, bool visible,
                                        TyHalvornObj::ViewEdgeLayerStyleType& styleType);

}
