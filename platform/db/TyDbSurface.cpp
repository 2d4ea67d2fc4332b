/*
 * Registers the surface entity class and defines its default constructor.
 */
#include "db/TyDbSurface.h"

#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbSurface, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"SURFACE", u"TyDb");

TyDbSurface::TyDbSurface() = default;
