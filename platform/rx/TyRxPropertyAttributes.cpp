/*
 * Defines the attributes that carry a member's resource ids, placement and unit type as values
 * given at construction.
 */
#include "rx/TyRxPropertyAttributes.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxResourceIdAttribute, TyRxAttribute)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxLocalizedNameAttribute, TyRxResourceIdAttribute)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxDescriptionAttribute, TyRxResourceIdAttribute)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxUiPlacementAttribute, TyRxAttribute)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxUnitTypeAttribute, TyRxAttribute)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxGenerateDynamicPropertiesAttribute, TyRxAttribute)

TyRxResourceIdAttribute::TyRxResourceIdAttribute(uint32_t id, uint32_t sourceHint) : mId(id), mSourceHint(sourceHint)
{
}

// Adds no data to its base; its own descriptor is what tells a name's id from a description's.
TyRxLocalizedNameAttribute::TyRxLocalizedNameAttribute(uint32_t id, uint32_t sourceHint)
    : TyRxResourceIdAttribute(id, sourceHint)
{
}

TyRxDescriptionAttribute::TyRxDescriptionAttribute(uint32_t id, uint32_t sourceHint)
    : TyRxResourceIdAttribute(id, sourceHint)
{
}

// When a class's members are built, a category text that is not empty brings that category into
// being.
TyRxUiPlacementAttribute::TyRxUiPlacementAttribute(const char16_t* category, unsigned int order)
    : mCategory(category), mOrder(order)
{
}

TyRxUnitTypeAttribute::TyRxUnitTypeAttribute(int unitType) : mUnitType(unitType) {}
