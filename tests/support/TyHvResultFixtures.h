#pragma once
// Small projection results of known shapes, as the engine would deliver them, for every test
// that needs one; tests/fixtures holds them as files, written by make_result_fixtures.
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

struct Named {
    std::string fileName;
    std::vector<uint8_t> bytes;
};
// The three results with their file names under tests/fixtures.
std::vector<Named> all();

}
