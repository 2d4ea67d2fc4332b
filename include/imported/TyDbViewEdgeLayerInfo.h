#pragma once
// The kinds of layer that generated view curves, labels and hatches lie on, and the properties
// with which the layer of a kind is made.
#include "pal/TyString.h"

#include <cstdint>

namespace TyHalvornObj {

// Value 0 names no kind; asked for, it is served as the centre-line kind. Values without a kind
// of their own are served the same way.
enum ViewEdgeLayerStyleType : int32_t {
    kNoViewEdgeLayer = 0,
    kCenterLineLayer = 1,
    kOutlineLayer = 2,
    kHiddenLayer = 3,
    kHiddenNarrowLayer = 4,
    kReferenceLayer = 5,
    kTangentLayer = 6,
    kVisibleLayer = 7,
    kVisibleNarrowLayer = 8,
    kCuttingPlaneLayer = 9,
    kAnnotationLayer = 10,
    kHatchLayer = 11,
};

}

// The layer properties of one kind.
struct TyDbViewEdgeLayerInfo {
    TyHalvornObj::ViewEdgeLayerStyleType mStyleType = TyHalvornObj::kNoViewEdgeLayer;
    TyString mLinetypeName;
    // In hundredths of a millimetre.
    int32_t mLineWeight = 0;
    // Applied to the layer as a 16-bit colour index.
    int32_t mColorIndex = 0;
};
