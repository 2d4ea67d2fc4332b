#pragma once
// The sheet plotter of the stand-in host: it draws a layout as a plotter would print it (the
// layout's own entities where they stand and, through each viewport of the layout that is on,
// what model space shows there, by the viewport's view transform and clipped to its frame) and
// writes the picture as SVG, so that a person can look at what a drawing holds.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGeVector2d.h"
#include "pal/TyString.h"

#include <cstdint>
#include <string>
#include <vector>

class TyDbViewport;

// One stroke of the plotted sheet, in paper coordinates: a drawn primitive as a polyline (arcs,
// circles and ellipses sampled), or the frame of a viewport.
struct TyPlotPath {
    enum Kind { kCurve, kViewportFrame };
    Kind kind = kCurve;
    // The viewport the stroke was drawn through, numbered from 1 in the layout's order; 0 for
    // the layout's own entities.
    int viewport = 0;
    // The colour index it is drawn in, by-layer and by-block resolved (7 draws black on the
    // white sheet).
    int16_t colorIndex = 7;
    // Width of the pen in millimetres.
    double lineWeight = 0.25;
    // The dash pattern of its linetype in millimetres, drawn and blank lengths in turn starting
    // with a drawn one; empty for a continuous line.
    std::vector<double> dashes;
    // 255 opaque; 1 to 254 lets what lies behind show through.
    uint8_t alpha = 255;
    std::vector<TyGePoint2d> points;
};

// A raster placed on the sheet: the parallelogram of origin and edge vectors (its rows along u,
// its top row at origin + v), clipped to the frame of the viewport it was drawn through.
struct TyPlotRaster {
    int viewport = 0;
    TyGePoint2d origin;
    TyGeVector2d u;
    TyGeVector2d v;
    uint32_t width = 0;
    uint32_t height = 0;
    // Red, green, blue, alpha a pixel, row after row from the top row, the transparency mode applied.
    std::vector<uint8_t> rgba;
    // The frame of the viewport; none for the layout's own entities.
    bool clipped = false;
    TyGePoint2d clipMin;
    TyGePoint2d clipMax;
};

// A line of text on the sheet (a symbol's label, say), in paper coordinates: the top-left corner
// of its first character, the unit direction its characters run along and their height, in the
// colour index it is drawn in. Text whose corner lies outside the frame of the viewport it was
// drawn through is left out whole.
struct TyPlotText {
    int viewport = 0;
    int16_t colorIndex = 7;
    TyGePoint2d position;
    TyGeVector2d direction;
    double height = 0.0;
    // UTF-8.
    std::string text;
};

// What plotting one layout drew, in drawing order.
struct TyPlotSheet {
    std::vector<TyPlotPath> paths;
    std::vector<TyPlotRaster> rasters;
    std::vector<TyPlotText> texts;
};

// Model space to paper space through a viewport: the view seen from its direction towards its
// target, in the plane of the viewport's coordinate system when that faces the direction (its
// origin and x axis, turned by the twist less the angle from that x axis to the direction's
// perpendicular vector), else in the plane normal to the direction through the target (x axis
// the direction's perpendicular vector, turned by the twist); the view centre moved onto the
// viewport's centre, scaled by the viewport's scale. Both agree for a coordinate system whose
// origin is the target; the first keeps the sheet where the views place their borders. The z
// coordinate of the result is the depth; the plot drops it.
TYHOST_EXPORT TyGeMatrix3d typlotModelToPaperTransform(const TyDbViewport& viewport);

// Plots the layout whose paper-space block is given into `sheet` (appending): each entity of the
// block in order, a viewport as its frame (when the viewport entity is visible) and then model
// space through it when it is on. An entity is drawn by its own world drawing and, when that
// leaves it to each viewport, by its viewport drawing, with the traits of its layer, colour,
// linetype and lineweight; the entities it hands to the geometry are drawn the same way, through
// the block transform of the block reference that handed them. Invisible entities, entities on
// layers that are off or frozen (in the viewport too), what is drawn as selection geometry only
// or wholly transparent, and model-space entities exclusive to another viewport (or not to a
// viewport made exclusive) are left out. The block's open status when it cannot be read.
TYHOST_EXPORT Tyrn::ErrorStatus typlotLayout(const TyDbObjectId& layoutBlockId, TyPlotSheet& sheet);

// The sheet as an SVG document: millimetres, y up as on the sheet by a transform of the whole
// picture, one group per viewport (id "viewport-<n>") holding its frame, its rasters (embedded
// PNG images), its curves (class "curve") and its texts (class "text", upright along their
// direction through a matrix of their own), the layout's own entities in the group "paper".
TYHOST_EXPORT std::string typlotSvg(const TyPlotSheet& sheet);
// Writes typlotSvg to a file (a Windows-style path); eFileAccessErr when it cannot be written.
TYHOST_EXPORT Tyrn::ErrorStatus typlotWriteSvg(const TyPlotSheet& sheet, const TyString& path);
