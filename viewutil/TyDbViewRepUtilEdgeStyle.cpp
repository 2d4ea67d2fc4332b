#include "viewutil/TyDbViewRepUtilEdgeStyle.h"

Tyrn::ErrorStatus TyDbViewRepUtil::getViewEdgeStyleIndex(TyDbDatabase*, uint8_t, uint32_t, TyDbViewProp::LineType,
                                                         bool, TyHalvornObj::ViewEdgeLayerStyleType& styleType)
{
    // Not built yet: the kinds of edges and their layer style types.
    styleType = TyHalvornObj::kNoViewEdgeLayer;
    return Tyrn::eOk;
}
