#pragma once
// The reference-data type "PART_DATA", through which the parts data of cloud-design drawings is
// filed into the drawing. Its one instance is made and registered by the module's static
// initialisation.
#include "partslist/ReferenceDataType.h"

class PartDataType : public ReferenceDataType {
public:
    // Registers the new type object.
    PartDataType();

    const TyString& typeName() const override;
    void serialize(Argument* pArgument) override;
    void unserialize(const Argument& argument) override;

private:
    TyString mName;
};
