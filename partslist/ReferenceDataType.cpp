// The reference-data type registry and the type operations that do not need the store object.
#include "partslist/ReferenceDataType.h"

#include <map>

namespace {

// Made on first use, so that it exists whatever order the static type objects are constructed
// in; it is destroyed after the last of them.
std::map<TyString, ReferenceDataType*>& referenceDataTypeRegistry()
{
    static std::map<TyString, ReferenceDataType*> msTypes;
    return msTypes;
}

}

ReferenceDataType::~ReferenceDataType()
{
    std::map<TyString, ReferenceDataType*>& types = referenceDataTypeRegistry();
    std::erase_if(types, [this](const auto& entry) { return entry.second == this; });
}

void ReferenceDataType::registerType()
{
    std::map<TyString, ReferenceDataType*>& types = referenceDataTypeRegistry();
    if (types.contains(typeName()))
        return;
    if (isDataObjectValid())
        return;
    types.emplace(typeName(), this);
}

bool ReferenceDataType::ensureDataObject()
{
    // Not built yet: the store object; without it no type has one.
    return false;
}

void ReferenceDataType::createDataObject()
{
    // Not built yet: the store object and the model-documentation root dictionary it goes into.
}

TyDbReferenceData* ReferenceDataType::openForWrite()
{
    // Not built yet: the store object; without it there is nothing to open.
    return nullptr;
}

bool ReferenceDataType::isDataObjectValid() const
{
    return !mStoreObjectId.isNull() && mStoreObjectId.isValid() && !mStoreObjectId.isErased();
}

ReferenceDataType* ReferenceDataType::findReferenceDataType(const TyString& typeName)
{
    std::map<TyString, ReferenceDataType*>& types = referenceDataTypeRegistry();
    auto found = types.find(typeName);
    return found == types.end() ? nullptr : found->second;
}
