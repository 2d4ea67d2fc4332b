#include "border/TyDbViewProp.h"

#include "viewrep/TyDbViewRepInfo.h"

TyDbViewProp::ViewStyleType TyDbViewProp::getViewStyleType(const TyDbViewRepInfo& info)
{
    if (info.inheritStyle())
        return kFromBase;
    const bool visibleEdges = info.viewStyleType() == TyDbViewRep::kVisibleEdgesStyle;
    if (info.isShaded())
        return visibleEdges ? kShadedVisibleEdges : kShadedHiddenEdges;
    return visibleEdges ? kWireframeVisibleEdges : kWireframeHiddenEdges;
}

// Not built yet: the common property lines of the drawing-view listing.
void TyDbViewProp::listCommonEntityProp(const TyDbEntity*) {}
