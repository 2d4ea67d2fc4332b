/*
 * Ends the isKindOf chain: the 2D base kind or the object's own type().
 */
#include "ge/TyGeEntity2d.h"

TyGeEntity2d::~TyGeEntity2d() = default;

bool TyGeEntity2d::isKindOf(TyGe::EntityId kind) const
{
    return kind == TyGe::kEntity2d || kind == type();
}
