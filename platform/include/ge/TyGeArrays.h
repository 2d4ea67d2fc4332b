#pragma once
// The geometry library's arrays of values, as its interfaces pass them.
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "pal/TyArray.h"

using TyGePoint3dArray = TyArray<TyGePoint3d>;
using TyGePoint2dArray = TyArray<TyGePoint2d>;
using TyGeDoubleArray = TyArray<double>;
