#pragma once
// The object snap of one straight segment of a symbol, shared by section lines and detail
// boundaries: end points (mode 1), midpoint (2), the foot of the perpendicular from the last
// point on the segment's line (8) and the point nearest the pick point seen along the view
// direction (10); other modes snap nothing.
#include "ge/TyGeArrays.h"

class TyGeMatrix3d;

void tyhvAppendSegmentSnaps(int osnapMode, const TyGePoint3d& a, const TyGePoint3d& b, const TyGePoint3d& pickPoint,
                            const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                            TyGePoint3dArray& snapPoints);
