// The parts-data type and its one instance.
#include "PartDataType.h"

namespace {
PartDataType msPartDataType;
}

PartDataType::PartDataType()
    : mName(u"PART_DATA")
{
    registerType();
}

const TyString& PartDataType::typeName() const
{
    return mName;
}

void PartDataType::serialize(Argument*)
{
    // Not built yet: the parts data manager that fills the map; without it there is no content.
}

void PartDataType::unserialize(const Argument&)
{
    // Not built yet: the parts data manager that rebuilds its model from the map.
}
