// The reference-data type "BEND_DATA", through which the bend data of cloud-design drawings is
// filed into the drawing; one instance, made and registered by the module's static
// initialisation.
#include "partslist/ReferenceDataType.h"

namespace {

class BendDataType : public ReferenceDataType {
public:
    BendDataType()
        : mName(u"BEND_DATA")
    {
        registerType();
    }

    const TyString& typeName() const override { return mName; }

    void serialize(Argument*) override
    {
        // Not built yet: the bend data manager that fills the map; without it there is no content.
    }

    void unserialize(const Argument&) override
    {
        // Not built yet: the bend data manager that rebuilds its items from the map.
    }

private:
    TyString mName;
};

BendDataType msBendDataType;

}
