#pragma once
// Attributes of a run-time class (a localized name, a category placement, ...) and the
// collection each class keeps them in.
#include "TyHostExport.h"
#include "pal/TyArray.h"
#include "rx/TyRxObject.h"
#include "rx/TyRxStatus.h"

// The base of every class attribute; the kinds derive from it.
class TYHOST_EXPORT TyRxAttribute : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxAttribute);
    ~TyRxAttribute() override;
};

// The attributes of one class, in the order they were added. The collection owns them.
class TYHOST_EXPORT TyRxAttributeCollection {
public:
    TyRxAttributeCollection();
    ~TyRxAttributeCollection();
    TyRxAttributeCollection(const TyRxAttributeCollection&) = delete;
    TyRxAttributeCollection& operator=(const TyRxAttributeCollection&) = delete;

    int count() const;
    TyRxAttribute* getAt(int index) const;                          // null out of range
    // The first attribute whose class is `pAttributeClass` or derives from it; null when none.
    TyRxAttribute* get(const TyRxClass* pAttributeClass) const;
    // Takes ownership. Null answers kInvalidInput, an attribute already held kDuplicateKey.
    Tyrn::ErrorStatus add(TyRxAttribute* pAttribute);
    // Gives ownership back to the caller; kKeyNotFound when the attribute is not held.
    Tyrn::ErrorStatus remove(TyRxAttribute* pAttribute);

private:
    TyArray<TyRxAttribute*> mAttributes;
};
