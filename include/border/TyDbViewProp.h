#pragma once
// The drawing-view property enumerations and the conversions between the view record and them,
// shared by the property palette, the view border and the view symbols. None of the conversions
// opens the view: each works on a record the caller fetched and hands back itself.
#include "TyHvExport.h"
#include "md/TyDbDetailViewStyle.h"
#include "pal/TyPal.h"
#include "pal/TyString.h"
#include "viewrep/TyDbViewRep.h"

#include <cstdint>

class TyDbEntity;
class TyDbViewRepInfo;

class TYHV_EXPORT TyDbViewProp {
public:
    // The kind of a view as the palette shows it (numbered unlike TyDbViewRep::ViewType).
    enum ViewType : int32_t {
        kBaseView = 0,
        kProjectedView = 1,
        kSectionView = 2,
        kDetailView = 3,
    };

    // Whether a view stays aligned to its parent view.
    enum AlignmentType : int32_t {
        kAligned = 0,
        kBroken = 1,
    };

    // How a view is drawn: like its parent, or wireframe or shaded with visible or hidden edges.
    enum ViewStyleType : int32_t {
        kFromBase = 0,
        kWireframeVisibleEdges = 1,
        kWireframeHiddenEdges = 2,
        kShadedVisibleEdges = 3,
        kShadedHiddenEdges = 4,
    };

    // How the edges of reference components are shown.
    enum LineType : int32_t {
        kAsReference = 0,
        kAsParts = 1,
        kAsOff = 2,
    };

    // The stage of a weldment a view shows.
    enum WeldmentType : int32_t {
        kWeldmentAssembly = 0,
        kWeldmentMachining = 1,
        kWeldmentWelds = 2,
        kWeldmentPreparation = 3,
    };

    // A sheet-metal part folded or flattened.
    enum SheetMetalType : int32_t {
        kFoldedModel = 0,
        kFlatPattern = 1,
    };

    // A section projected straight or aligned to the section line's segments.
    enum SectionProjectionType : int32_t {
        kProjectedProjection = 0,
        kAlignedProjection = 1,
    };

    // How deep a section cuts.
    enum SectionDepthType : int32_t {
        kFullDepth = 0,
        kSlice = 1,
        kDistance = 2,
    };

    // The outline of a detail view's boundary.
    enum DetailBoundaryType : int32_t {
        kCircular = 0,
        kRectangular = 1,
    };

    // Where a view's label stands.
    enum LabelPositionType : int32_t {
        kAboveView = 0,
        kBelowView = 1,
        kCustomLabelPosition = 2,
    };

    TyDbViewProp() = delete;

    static ViewType getViewType(const TyDbViewRepInfo& info);
    static ViewType getViewType(TyDbViewRep::ViewType viewType);
    // kFromBase while the view inherits its style; otherwise shaded or wireframe as the record
    // says, with visible edges for engine style 2 and hidden edges for any other.
    static ViewStyleType getViewStyleType(const TyDbViewRepInfo& info);
    static SheetMetalType getSheetMetalType(const TyDbViewRepInfo& info);
    // False, and `type` untouched, for a weldment group that is none of the four stages.
    static bool getWeldmentType(const TyDbViewRepInfo& info, WeldmentType& type);
    static LineType getLineType(const TyDbViewRepInfo& info);
    static SectionProjectionType getSectionProjectionType(const TyDbViewRepInfo& info);
    static SectionDepthType getSectionDepthType(const TyDbViewRepInfo& info);
    static void setSectionDepthType(TyDbViewRepInfo& info, SectionDepthType type);
    // The section depth in the drawing's display units (a full depth and the slice mark stay as
    // stored).
    static double getConvertedSectionDepth(const TyDbViewRepInfo& info);
    static void setConvertedSectionDepth(TyDbViewRepInfo& info, double depth);
    static DetailBoundaryType getDetailBoundaryType(const TyDbViewRepInfo& info);
    // The record's model edge; with `askSymbol`, a smooth edge of a record naming its view is the
    // one the view's detail symbol reports.
    static TyDbDetailViewStyle::ModelEdge getDetailModelEdgeType(const TyDbViewRepInfo& info, bool askSymbol);
    // Stores `edge` unless the record has it already; true when the view must be projected
    // again (an edge turned jagged or smooth).
    static bool setDetailModelEdgeType(TyDbViewRepInfo& info, TyDbDetailViewStyle::ModelEdge edge);
    // "From parent" for an inherited scale, the annotation scale's name, or the custom scale's
    // text.
    static TyString getScaleName(const TyDbViewRepInfo& info);

    // Prints the property lines every listed drawing-view entity starts with (tyutPrintf).
    static void listCommonEntityProp(const TyDbEntity* pEntity);
    // Loads a resource library from the host's resource folder; null when it cannot be loaded.
    static TyResourceHandle loadResLibrary(const char16_t* fileName);
};
