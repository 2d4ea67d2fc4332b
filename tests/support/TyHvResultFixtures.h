#pragma once
// Small projection results of known shapes, as the engine would deliver them, for every test
// that needs one; tests/fixtures holds them as files, written by make_result_fixtures.
#include "pal/TyString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TyHvResultFixtures {

// A 10 x 20 x 30 box seen from above its corner (50, -50, 50): one body (id 1), twelve model
// edges of one segment each, nine visible and the three at the far corner (0, 20, 0) hidden.
std::vector<uint8_t> box();
// A cylinder of radius 5 from z = 0 to 20 seen from the front: two circles (edges 0 and 1),
// each a visible front half and a hidden back half, and the two silhouette lines (view edge ids
// of face 2, silhouettes 0 and 1); the header names a shaded image.
std::vector<uint8_t> cylinder();
// The box cut at y = 10 and seen from the front: the cut body (id 2, cut by sections) with the
// four edges of the cut face, and its section fill, one rectangular loop in the cut plane.
std::vector<uint8_t> section();

// A plate 100 x 60 x 10 ([0, 100] x [0, 60] x [0, 10]) with a through hole of radius 10 along z
// about (holeX, 30), seen in four views. The sizes here are millimetres, as a metric drawing holds
// the plate; the results carry the model coordinates in the engine's centimetres. The views' results
// carry the source view ids below, by which a new result finds the view it regenerates; a
// moved-hole result carries the id of its view and has as many curves of each kind as the
// first, so that regenerating a view with it reuses every entity.
inline constexpr double kPlateLength = 100.0;
inline constexpr double kPlateWidth = 60.0;
inline constexpr double kPlateThickness = 10.0;
inline constexpr double kPlateHoleRadius = 10.0;
inline constexpr double kPlateHoleX = 50.0;
inline constexpr double kPlateMovedHoleX = 60.0;
inline constexpr uint64_t kPlateBaseViewId = 201;
inline constexpr uint64_t kPlateProjectedViewId = 202;
inline constexpr uint64_t kPlateSectionViewId = 203;
inline constexpr uint64_t kPlateDetailViewId = 204;
inline constexpr uint64_t kPlateModelSpaceViewId = 205;
// The detail view's boundary: a circle of this radius about the middle of the hole in the front
// view (x = 50, z = 5), wide enough to hold the hole in either place.
inline constexpr double kPlateDetailRadius = 25.0;

// Seen from the front (from -y, up z): the four edges of the front face, visible, and the two
// silhouette lines of the hole, hidden behind the front face; the body shows hidden lines.
std::vector<uint8_t> plateBase(double holeX = kPlateHoleX);
// The base view's result as the engine writes it for a shaded view: its header names the image
// file the engine left at `imagePath` (the front face, 10 x 1 centimetres about the view's middle).
std::vector<uint8_t> plateBaseShaded(const TyString& imagePath);
// The image of the plate's front face that plateBaseShaded's result names, kept under
// tests/fixtures: 200 x 20 pixels.
inline constexpr const char* kPlateShadedImageFileName = "plate_base_shaded.png";
// Seen from above (from +z, up y), the projected view above the front view: the four edges of
// the top face and the hole's top circle, all visible.
std::vector<uint8_t> plateProjected(double holeX = kPlateHoleX);
// Cut at y = 30 through the middle of the hole and seen from the front: the cut face, two
// rectangles either side of the hole (eight lines), the far halves of the hole's circles seen
// through the gap (two arcs), and the section fill, one rectangular loop per rectangle.
std::vector<uint8_t> plateSection(double holeX = kPlateHoleX);
// The front view inside the detail boundary: the top and bottom edges where the circle cuts
// them, the hole's two hidden silhouette lines, and the two arcs of the boundary that lie on the
// plate, marked as cut-boundary edges (feature-type bit 2).
std::vector<uint8_t> plateDetail(double holeX = kPlateHoleX);

// The plate in the drawing's own model space seen from the front, as the engine projects a
// model-space view of it: the base view's curves under the model-space view's id.
std::vector<uint8_t> plateModelSpace();

struct Named {
    std::string fileName;
    std::vector<uint8_t> bytes;
};
// Every result with its file name under tests/fixtures: the box, cylinder and section, then
// the plate's four views, the four after the hole moved, and its model-space view.
std::vector<Named> all();

}
