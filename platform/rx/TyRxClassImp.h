#pragma once
// What a class descriptor holds; shared by the parts of the library that keep extensions,
// overrules and the hierarchy.
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "rx/TyRxAttribute.h"
#include "rx/TyRxClass.h"

class TyRxMember;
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
    // Made by the member constructor on first asking (or when the class is created with one);
    // owned by the class.
    TyArray<TyRxMember*> mMembers;
    bool mMembersBuilt = false;
};

// Runs the class's member constructor once, keeping what it makes.
void tyrxBuildClassMembers(TyRxClass* pClass);
// Deletes the members the class made: their code may belong to a module about to go.
void tyrxDeleteClassMembers(TyRxClass* pClass);
