#pragma once
// What the sibling module reported for one drawing view changed by a cloud-design transaction:
// the view and two points and a vector whose meaning is the sibling module's own, kept and
// handed back unchanged.
#include "db/TyDbObjectId.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

struct ModifiedViewData {
    TyDbObjectId viewId;
    TyGePoint3d firstPoint;
    TyGePoint3d secondPoint;
    TyGeVector3d vector;
};
