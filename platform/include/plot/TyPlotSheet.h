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
#include "pal/TyString.h"

#include <cstdint>
#include <string>
#include <vector>

class TyDbViewport;

// One stroke of the plotted sheet, in paper coordinates: a drawn curve as a polyline (arcs,
// circles and splines sampled), or the frame of a viewport.
struct TyPlotPath {
    enum Kind { kCurve, kViewportFrame };
    Kind kind = kCurve;
    // The viewport the stroke was drawn through, numbered from 1 in the layout's order; 0 for
    // the layout's own entities.
    int viewport = 0;
    // The colour index of the entity's layer (7 draws black on the white sheet).
    int16_t colorIndex = 7;
    std::vector<TyGePoint2d> points;
};

// What plotting one layout drew, stroke by stroke in drawing order.
struct TyPlotSheet {
    std::vector<TyPlotPath> paths;
};

// Model space to paper space through a viewport: the view seen from its direction towards its
// target (the frame of the plane normal to the direction, x axis the direction's perpendicular
// vector), turned by the twist, the view centre moved onto the viewport's centre, scaled by the
// viewport's scale. The z coordinate of the result is the depth; the plot drops it.
TYHOST_EXPORT TyGeMatrix3d typlotModelToPaperTransform(const TyDbViewport& viewport);

// Plots the layout whose paper-space block is given into `sheet` (appending): each entity of the
// block in order, a viewport as its frame and then model space through it when it is on. An
// entity is drawn by its own world drawing and, when that leaves it to each viewport, by its
// viewport drawing; the entities it hands to the geometry are drawn the same way, through the
// block transform of the block reference that handed them; a curve draws its own geometry.
// Invisible entities and entities on layers that are off or frozen (in the viewport too) are
// left out. The block's open status when it cannot be read.
TYHOST_EXPORT Tyrn::ErrorStatus typlotLayout(const TyDbObjectId& layoutBlockId, TyPlotSheet& sheet);

// The sheet as an SVG document: paper units as millimetres, y up as on the sheet, one group per
// viewport (id "viewport-<n>") holding its frame and its curves, the layout's own entities in
// the group "paper".
TYHOST_EXPORT std::string typlotSvg(const TyPlotSheet& sheet);
// Writes typlotSvg to a file (a Windows-style path); eFileAccessErr when it cannot be written.
TYHOST_EXPORT Tyrn::ErrorStatus typlotWriteSvg(const TyPlotSheet& sheet, const TyString& path);
