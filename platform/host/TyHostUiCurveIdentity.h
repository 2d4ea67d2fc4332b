#pragma once
// What the user-interface stand-in tells of a curve the user picks in one of the plate's views:
// the edge path the curve's identity names, through the module's exported
// reader of view-curve identities.
#include "db/TyrnErrorStatus.h"

#include <cstdint>

class TyDbDatabase;

namespace TyHostUi {

struct PickedCurve {
    uint64_t bodyId = 0;
    uint32_t featureId = 0;
    int32_t edgeIndex = 0;
};

// Picks the circle of the hole in the projected view on "Layout1" (the first circle or arc of its
// geometry block) and reads its edge path. eNotApplicable when the layout has no projected view
// or the view no circle; otherwise the reader's status.
inline constexpr const char* kPickProjectedViewCircle = "tyHostUiPickProjectedViewCircle";
using PickProjectedViewCircle = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, PickedCurve* pPicked);

}
