#include "db/TyDb3dSolid.h"

#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDb3dSolid, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"3DSOLID", u"TyDb");

TyDb3dSolid::TyDb3dSolid() = default;
