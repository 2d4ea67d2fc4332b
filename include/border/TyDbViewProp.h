#pragma once
// The drawing-view property enumerations and the conversions between the view record and them,
// shared by the property palette, the view border and the view symbols.
#include <cstdint>

class TyDbEntity;
class TyDbViewRepInfo;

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

    // How a view is drawn: like its parent, or wireframe or shaded with visible or hidden edges.
    enum ViewStyleType : int32_t {
        kFromBase = 0,
        kWireframeVisibleEdges = 1,
        kWireframeHiddenEdges = 2,
        kShadedVisibleEdges = 3,
        kShadedHiddenEdges = 4,
    };

    // The view style of a view record: kFromBase while it inherits its style; otherwise shaded
    // or wireframe as the record says, with visible edges for engine style 2 and hidden edges
    // for any other.
    static ViewStyleType getViewStyleType(const TyDbViewRepInfo& info);

    // Not built yet: the other property enumerations and the record conversions.

    TyDbViewProp() = delete;

    // Prints the property lines every listed drawing-view entity starts with (tyutPrintf).
    static void listCommonEntityProp(const TyDbEntity* pEntity);
};
