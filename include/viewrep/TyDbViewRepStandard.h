#pragma once
// The drafting-standard settings a drawing view and its record carry by value.
#include <cstdint>

namespace TyDbViewRepStandard {

// The resolution of a view's shaded image; each value is its number of dots per inch.
enum DpiResolutionType : int32_t {
    kDPI_50 = 50,
    kDPI_100 = 100,
    kDPI_150 = 150,
    kDPI_200 = 200,
    kDPI_300 = 300,
};

// Where a projected view is placed relative to its parent.
enum ProjectionType : int32_t {
    kFirstAngleProjection = 0,
    kThirdAngleProjection = 1,
};

}
