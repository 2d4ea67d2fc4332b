#pragma once
// The module's own enumerations of the view family that its partners share with it by value.
#include <cstdint>

namespace TyHalvornObj {

// Where a projected view lies on the sheet relative to its parent view, counterclockwise from
// the right. Only 1 to 8 are zones; callers may hand any other value, which is refused.
enum ViewRepZoneType : int32_t {
    kZoneRight = 1,
    kZoneTopRight = 2,
    kZoneTop = 3,
    kZoneTopLeft = 4,
    kZoneLeft = 5,
    kZoneBottomLeft = 6,
    kZoneBottom = 7,
    kZoneBottomRight = 8,
};

}
