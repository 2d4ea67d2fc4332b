#pragma once
// The attributes members, value types and categories carry for the property palette: the
// localized name and description (resource ids), the placement in a category, the unit kind,
// and the request that the palette generate the object's dynamic properties.
#include "TyHostExport.h"
#include "pal/TyString.h"
#include "rx/TyRxAttribute.h"

#include <cstdint>

// A display text loaded by id through the resource loader of the class that carries it.
class TYHOST_EXPORT TyRxResourceIdAttribute : public TyRxAttribute {
public:
    TYRX_DECLARE_MEMBERS(TyRxResourceIdAttribute);
    TyRxResourceIdAttribute(uint32_t id, uint32_t sourceHint);
    uint32_t id() const { return mId; }
    uint32_t sourceHint() const { return mSourceHint; }

private:
    uint32_t mId;
    uint32_t mSourceHint;
};

class TYHOST_EXPORT TyRxLocalizedNameAttribute : public TyRxResourceIdAttribute {
public:
    TYRX_DECLARE_MEMBERS(TyRxLocalizedNameAttribute);
    explicit TyRxLocalizedNameAttribute(uint32_t id, uint32_t sourceHint = 0);
};

class TYHOST_EXPORT TyRxDescriptionAttribute : public TyRxResourceIdAttribute {
public:
    TYRX_DECLARE_MEMBERS(TyRxDescriptionAttribute);
    explicit TyRxDescriptionAttribute(uint32_t id, uint32_t sourceHint = 0);
};

// Where the palette shows a member: the category's name and the order inside it. A category
// carries one for its own place among the categories.
class TYHOST_EXPORT TyRxUiPlacementAttribute : public TyRxAttribute {
public:
    TYRX_DECLARE_MEMBERS(TyRxUiPlacementAttribute);
    TyRxUiPlacementAttribute(const char16_t* category, unsigned int order);
    const TyString& category() const { return mCategory; }
    unsigned int order() const { return mOrder; }

private:
    TyString mCategory;
    unsigned int mOrder;
};

// The kind of unit a number is shown in: 0 unitless, 1 distance, 2 angle.
class TYHOST_EXPORT TyRxUnitTypeAttribute : public TyRxAttribute {
public:
    TYRX_DECLARE_MEMBERS(TyRxUnitTypeAttribute);
    explicit TyRxUnitTypeAttribute(int unitType);
    int unitType() const { return mUnitType; }

private:
    int mUnitType;
};

class TYHOST_EXPORT TyRxGenerateDynamicPropertiesAttribute : public TyRxAttribute {
public:
    TYRX_DECLARE_MEMBERS(TyRxGenerateDynamicPropertiesAttribute);
};
