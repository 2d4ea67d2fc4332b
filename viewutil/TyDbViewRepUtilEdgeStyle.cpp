/*
 * Picks the layer style for one edge of a drawing view from its edge type, its visibility and the
 * body it belongs to. The edge type decides first; a type with no case of its own falls back to
 * the look of the body, where the reference flag and the line type come in. The drawing's standard
 * is consulted only for visible edges of type 4.
 */
#include "viewutil/TyDbViewRepUtilEdgeStyle.h"

#include "md/TyDbViewRepStandardUtil.h"

namespace {

using TyHalvornObj::ViewEdgeLayerStyleType;

// Visible crest lines of threads go on the hidden-line layer when the drawing's standard asks
// for thin thread lines, else on the narrow visible layer.
ViewEdgeLayerStyleType visibleThreadStyle(TyDbDatabase* pDb)
{
    TyDbViewRepStandardInfo info;
    TyDbViewRepStandardUtil::viewRepStandardInfo(pDb, info, false);
    return info.mThreadDisplay == 1 ? TyHalvornObj::kHiddenLayer : TyHalvornObj::kVisibleNarrowLayer;
}

ViewEdgeLayerStyleType visibleOrHidden(bool visible, ViewEdgeLayerStyleType visibleStyle,
                                       ViewEdgeLayerStyleType hiddenStyle)
{
    return visible ? visibleStyle : hiddenStyle;
}

// An edge of no kind of its own takes the body's look: a reference body as the view shows
// reference bodies, any other body as a part.
ViewEdgeLayerStyleType modelEdgeStyle(bool referenceBody, TyDbViewProp::LineType lineType, bool visible)
{
    // Worked out ahead of the reference test because two paths return it: bodies without the
    // reference flag, and reference bodies shown as parts.
    const ViewEdgeLayerStyleType partStyle = visibleOrHidden(visible, TyHalvornObj::kVisibleLayer,
                                                             TyHalvornObj::kHiddenLayer);
    if (!referenceBody)
        return partStyle;
    switch (lineType) {
    case TyDbViewProp::kAsReference:
        return TyHalvornObj::kReferenceLayer;
    case TyDbViewProp::kAsParts:
        return partStyle;
    case TyDbViewProp::kAsOff:
        return TyHalvornObj::kVisibleLayer;
    }
    // Reached for a reference body whose line type is none of the three above; its edge gets no
    // layer.
    return TyHalvornObj::kNoViewEdgeLayer;
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::getViewEdgeStyleIndex(TyDbDatabase* pDb, uint8_t bodyFlags, uint32_t viewEdgeType,
                                                         TyDbViewProp::LineType lineType, bool visible,
                                                         TyHalvornObj::ViewEdgeLayerStyleType& styleType)
{
    styleType = TyHalvornObj::kNoViewEdgeLayer;
    // The type is compared as a whole number, not tested bit by bit, so a combination such as 2 +
    // 4 = 6 matches no case and takes the default.
    switch (viewEdgeType) {
    case 2:
    case 1024:
    case 2048:
        styleType = visibleOrHidden(visible, TyHalvornObj::kVisibleNarrowLayer, TyHalvornObj::kHiddenNarrowLayer);
        break;
    case 4:
        styleType = visible ? visibleThreadStyle(pDb) : TyHalvornObj::kHiddenNarrowLayer;
        break;
    case 8:
        styleType = visibleOrHidden(visible, TyHalvornObj::kVisibleLayer, TyHalvornObj::kHiddenLayer);
        break;
    case 16:
        styleType = TyHalvornObj::kHiddenNarrowLayer;
        break;
    case 32:
        styleType = TyHalvornObj::kTangentLayer;
        break;
    case 64:
    case 8192:
        styleType = TyHalvornObj::kVisibleNarrowLayer;
        break;
    case 128:
    case 256:
    case 512:
        styleType = TyHalvornObj::kCenterLineLayer;
        break;
    case 4096:
    case 16384:
        styleType = TyHalvornObj::kVisibleLayer;
        break;
    case 32768:
        styleType = TyHalvornObj::kHatchLayer;
        break;
    default:
        // Only the lowest flag bit counts here: 0x03 means a reference body, 0x02 does not.
        styleType = modelEdgeStyle((bodyFlags & 0x01) != 0, lineType, visible);
        break;
    }
    return Tyrn::eOk;
}
