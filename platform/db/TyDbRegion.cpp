/*
 * Defines the members of the entity class filed as REGION.
 */
#include "db/TyDbRegion.h"

#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbRegion, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"REGION", u"TyDb");

TyDbRegion::TyDbRegion() = default;
