#pragma once
// The drawing-view property enumerations and the conversions between the view record and them,
// shared by the property palette, the view border and the view symbols.
#include <cstdint>

class TyDbViewProp {
public:
    // How the edges of reference components are shown.
    enum LineType : int32_t {
        kAsReference = 0,
        kAsParts = 1,
        kAsOff = 2,
    };

    // Where a view's label stands.
    enum LabelPositionType : int32_t {
        kAboveView = 0,
        kBelowView = 1,
        kCustomLabelPosition = 2,
    };

    // The outline of a detail view's boundary.
    enum DetailBoundaryType : int32_t {
        kCircular = 0,
        kRectangular = 1,
    };

    // Not built yet: the other property enumerations and the record conversions.

    TyDbViewProp() = delete;
};
