/*
 * Holds an owning, ordered list of attributes that can be looked up by position or by class. A
 * successful add hands the attribute to the collection, which deletes it in its destructor; remove
 * hands it back undeleted.
 */
#include "rx/TyRxAttribute.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxAttribute, TyRxObject)

TyRxAttribute::~TyRxAttribute() = default;

TyRxAttributeCollection::TyRxAttributeCollection() = default;

TyRxAttributeCollection::~TyRxAttributeCollection()
{
    for (TyRxAttribute* pAttribute : mAttributes)
        delete pAttribute;
}

int TyRxAttributeCollection::count() const
{
    return mAttributes.length();
}

TyRxAttribute* TyRxAttributeCollection::getAt(int index) const
{
    // The null past the end lets a caller drain the collection by asking for index 0 until nothing
    // comes back, as retireClass does.
    if (index < 0 || index >= mAttributes.length())
        return nullptr;
    return mAttributes[index];
}

TyRxAttribute* TyRxAttributeCollection::get(const TyRxClass* pAttributeClass) const
{
    for (TyRxAttribute* pAttribute : mAttributes) {
        // A derived attribute matches too, and the earliest one added wins.
        if (pAttribute->isKindOf(pAttributeClass))
            return pAttribute;
    }
    return nullptr;
}

Tyrn::ErrorStatus TyRxAttributeCollection::add(TyRxAttribute* pAttribute)
{
    // On either refusal the caller still owns the attribute. Taking the same pointer twice would
    // make the destructor delete it twice.
    if (!pAttribute)
        return TyRxStatus::kInvalidInput;
    if (mAttributes.contains(pAttribute))
        return TyRxStatus::kDuplicateKey;
    mAttributes.append(pAttribute);
    return TyRxStatus::kOk;
}

Tyrn::ErrorStatus TyRxAttributeCollection::remove(TyRxAttribute* pAttribute)
{
    return mAttributes.remove(pAttribute) ? TyRxStatus::kOk : TyRxStatus::kKeyNotFound;
}
