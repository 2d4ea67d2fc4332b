// The "LocalizedName" member of every object and the host's plain value types.
#include "TyRxHostMembers.h"

#include "rx/TyRxClass.h"
#include "rx/TyRxPropertyAttributes.h"
#include "rx/TyRxResourceLoader.h"

namespace {

// An object's type name: its class's localized-name attribute, else the class name.
class TyRxObjectLocalizedNameProperty : public TyRxProperty {
public:
    TyRxObjectLocalizedNameProperty() : TyRxProperty(u"LocalizedName", TyRxValueType::Desc<TyString>::value()) {}

protected:
    // Fails only when there is no object or it has no class. A missing attribute or a resource
    // that cannot be loaded falls back to the class name and still returns kOk.
    Tyrn::ErrorStatus subGetValue(const TyRxObject* pObject, TyRxValue& value) const override
    {
        const TyRxClass* pClass = pObject ? pObject->isA() : nullptr;
        if (!pClass)
            return TyRxStatus::kInvalidInput;
        // The static cast holds because get returns only attributes of the class asked for.
        const auto* pName = static_cast<const TyRxLocalizedNameAttribute*>(
            pClass->attributes().get(TyRxLocalizedNameAttribute::desc()));
        TyString text;
        if (pName && TyRxResourceLoader::loadString(pClass, pName->id(), pName->sourceHint(), text) == TyRxStatus::kOk)
            value.set(text);
        else
            value.set(TyString(pClass->name()));
        return TyRxStatus::kOk;
    }
};

}

void tyrxObjectMembers(TyRxMemberCollectionBuilder& builder, void*)
{
    // The builder sets the member's owner to the class being built.
    builder.add(new TyRxObjectLocalizedNameProperty);
}

void tyrxMakeHostValueTypes()
{
    // Called for its side effect: asking for a descriptor makes it, and the result is not needed.
    TyRxValueType::Desc<double>::value();
    TyRxValueType::Desc<int32_t>::value();
    TyRxValueType::Desc<bool>::value();
    TyRxValueType::Desc<TyString>::value();
}
