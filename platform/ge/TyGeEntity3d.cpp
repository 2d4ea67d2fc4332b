/*
 * Ends the isKindOf chain: the 3D base kind or the object's own type().
 */
#include "ge/TyGeEntity3d.h"

TyGeEntity3d::~TyGeEntity3d() = default;

bool TyGeEntity3d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kEntity3d || kind == type();
}
