#pragma once
// The kinds of generated view edges: one bit each, kept on edge reps and tested by the view's
// visibility rules, and their conversion from the projection engine's edge codes.
#include <cstdint>

namespace TyHalvornObj {

// Engine code n from 1 to 14 is bit 1 << n; code 15 is 65536. The values named are those whose
// meaning the system relies on; the others are carried as they come.
enum ViewEdgeType : uint32_t {
    kModelEdge = 1,
    kTrailEdge = 32,
    kBendExtentEdge = 64,
    kBendCenterLineEdge = 128,
    kBendCenterLineEdge2 = 256,
    kInterferenceEdge = 2048,
    kPointEdge = 65536,
};

// Engine code 15 gives 65536, not 32768: no engine code produces 32768. Any code outside 0 to
// 15 is an ordinary model edge.
constexpr ViewEdgeType viewEdgeTypeOfEngineCode(uint32_t engineCode)
{
    if (engineCode >= 1 && engineCode <= 14)
        return ViewEdgeType(1u << engineCode);
    if (engineCode == 15)
        return kPointEdge;
    return kModelEdge;
}

}
