#pragma once
// What a class descriptor holds; shared by the parts of the library that keep extensions,
// overrules and the hierarchy.
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "rx/TyRxAttribute.h"
#include "rx/TyRxClass.h"

class TyRxOverrule;

struct TyRxClass::Imp {
    struct Extension {
        const TyRxClass* mpProtocolClass;
        TyRxObject* mpExtension;
        bool operator==(const Extension&) const = default;
    };

    TyString mName;
    TyString mParentName;
    TyString mDxfName;
    TyString mAppName;
    int mDwgVersion = 0;
    int mMaintenanceVersion = 0;
    uint32_t mProxyFlags = 0;
    TyRxPseudoConstructor mpPseudoConstructor = nullptr;
    TyRxMemberCollectionConstructorPtr mpMemberConstructor = nullptr;
    void* mpUserData = nullptr;
    TyRxAppNameChangeFuncPtr mpAppNameCallBack = nullptr;

    TyRxClass* mpParent = nullptr;
    TyArray<Extension> mExtensions;            // in attachment order
    TyArray<TyRxOverrule*> mOverrules;         // every kind, in consultation order
    TyRxAttributeCollection mAttributes;
};
