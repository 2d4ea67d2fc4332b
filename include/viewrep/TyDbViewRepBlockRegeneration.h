#pragma once
// What regenerating a drawing view's geometry block from a projection result made of it.
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"

// What one regeneration made of the view block: the transform from the view block to the view's
// own frame (the result's camera) and the extents of the curves the view shows, in that frame.
struct TyHvViewBlockRegeneration {
    TyGeMatrix3d blockToViewTransform;
    TyGePoint3d minPoint;
    TyGePoint3d maxPoint;
    bool extentsEmpty = true;
};
