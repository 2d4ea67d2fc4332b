#pragma once
// Run-time class descriptors and the process-wide class dictionary.
#include "TyHostExport.h"
#include "pal/TyString.h"
#include "rx/TyRxObject.h"

#include <cstdint>

class TyRxMemberCollectionBuilder;
using TyRxPseudoConstructor = TyRxObject* (*)();
using TyRxMemberCollectionConstructorPtr = void (*)(TyRxMemberCollectionBuilder&, void*);

class TYHOST_EXPORT TyRxClass : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxClass);
    ~TyRxClass() override;

    const char16_t* name() const;
    TyRxClass* myParent() const;                   // null until the hierarchy is built
    const char16_t* parentName() const;
    const char16_t* dxfName() const;               // null or empty when the class has none
    const char16_t* appName() const;
    int dwgVersion() const;
    int maintenanceVersion() const;
    uint32_t proxyFlags() const;
    TyRxPseudoConstructor constructor() const;
    TyRxMemberCollectionConstructorPtr memberConstructor() const;

    bool isDerivedFrom(const TyRxClass* pOther) const;
    TyRxObject* create() const;                    // null without a pseudo-constructor

    // Protocol extensions kept by this class: attaching answers the extension it replaced.
    TyRxObject* addX(TyRxClass* pProtocolClass, TyRxObject* pExtension);
    TyRxObject* delX(TyRxClass* pProtocolClass);
    TyRxObject* getX(const TyRxClass* pProtocolClass) const;     // this class only
    TyRxObject* queryX(const TyRxClass* pProtocolClass) const;   // along the parent chain

    struct Imp;
    explicit TyRxClass(Imp* pImp);

private:
    Imp* mpImp;
};

// Creates a descriptor and enters it into the class dictionary. A name already held by a
// different descriptor stops the process with "Class mismatch".
TYHOST_EXPORT TyRxClass* newTyRxClass(const char16_t* className, const char16_t* parentClassName,
                                      int dwgVersion = 0, int maintenanceVersion = 0,
                                      int proxyFlags = 0, TyRxPseudoConstructor pseudoCtor = nullptr,
                                      const char16_t* dxfName = nullptr, const char16_t* appName = nullptr,
                                      TyRxMemberCollectionConstructorPtr memberConstructor = nullptr,
                                      void* userData = nullptr);
// Removes a descriptor from the class dictionary and destroys it with its extensions.
TYHOST_EXPORT void deleteTyRxClass(TyRxClass* pClass);
TYHOST_EXPORT TyRxClass* tyrxFindTyRxClass(const char16_t* className);
// Resolves every descriptor's parent name to its descriptor.
TYHOST_EXPORT void tyrxBuildClassHierarchy();
// Stops the process with a message (the host's fatal error).
[[noreturn]] TYHOST_EXPORT void tyrx_abort(const char16_t* message);

// The registration rule every class's rxInit follows: a descriptor already registered under
// the same name is kept; a different descriptor under that name stops the process with
// "Class mismatch"; otherwise a new descriptor is created and stored in `slot`.
TYHOST_EXPORT void tyrxInitClass(TyRxClass*& slot, const char16_t* className, const char16_t* parentClassName,
                                 int dwgVersion, int maintenanceVersion, int proxyFlags,
                                 TyRxPseudoConstructor pseudoCtor, const char16_t* dxfName,
                                 const char16_t* appName,
                                 TyRxMemberCollectionConstructorPtr memberConstructor = nullptr,
                                 void* userData = nullptr);
