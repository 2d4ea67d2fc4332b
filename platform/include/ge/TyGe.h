#pragma once
// The geometry library's values in one include.
#include "ge/TyGeContext.h"
#include "ge/TyGeMatrix2d.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePlane.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeScale3d.h"
#include "ge/TyGeTol.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"
