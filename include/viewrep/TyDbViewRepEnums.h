#pragma once
// The enumerations of the drawing view that its companions already need; the view class takes
// them over (using-declarations), so TyDbViewRep::ViewOrientType and
// TyDbViewRepEnums::ViewOrientType are one type.
#include <cstdint>

namespace TyDbViewRepEnums {

// How a view looks at its source. 0 to 9 are the standard orientations a camera can be set to;
// 10 to 19 are further orientations that are only stored and converted; 20 marks a dependent
// view; 21 is the fallback and the orientation of a new view.
enum ViewOrientType : int32_t {
    kFront = 0,
    kTop = 1,
    kRight = 2,
    kBack = 3,
    kBottom = 4,
    kLeft = 5,
    kIsoTopRight = 6,
    kIsoTopLeft = 7,
    kIsoBottomRight = 8,
    kIsoBottomLeft = 9,
    kDependentOrient = 20,
    kFallbackOrient = 21,
};

}
