#pragma once
// Run-time class descriptors and the process-wide class dictionary.
#include "TyHostExport.h"
#include "pal/TyString.h"
#include "rx/TyRxObject.h"

#include <cstdint>

class TyRxAttributeCollection;
class TyRxMemberCollectionBuilder;
using TyRxPseudoConstructor = TyRxObject* (*)();
using TyRxMemberCollectionConstructorPtr = void (*)(TyRxMemberCollectionBuilder&, void*);

class TyRxClass;

// Asked by the host for the application name a class's objects carry in a drawing saved for an
// older release (`saveVersion`); the callee may change `newAppName`.
using TyRxAppNameChangeFuncPtr = void (*)(const TyRxClass* pClass, TyString& newAppName, int saveVersion);

class TYHOST_EXPORT TyRxClass : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxClass);
    ~TyRxClass() override;

    const char16_t* name() const;
    // Null while the parent is not registered; resolved when the class is created after its
    // parent, or by tyrxBuildClassHierarchy.
    TyRxClass* myParent() const;
    const char16_t* parentName() const;            // empty for the root class
    const char16_t* dxfName() const;               // empty when the class has none
    const char16_t* appName() const;               // empty when the class has none
    int dwgVersion() const;
    int maintenanceVersion() const;
    uint32_t proxyFlags() const;
    TyRxPseudoConstructor constructor() const;
    TyRxMemberCollectionConstructorPtr memberConstructor() const;
    void* userData() const;                        // handed to the member-collection builder
    // Null unless the class was registered with one.
    TyRxAppNameChangeFuncPtr appNameCallBack() const;
    void setAppNameCallBack(TyRxAppNameChangeFuncPtr pCallBack);

    // Whether this class is `pOther` or one of its descendants. Compares descriptors only, so a
    // descriptor that has been deleted may be asked about.
    bool isDerivedFrom(const TyRxClass* pOther) const;
    TyRxObject* create() const;                    // null without a pseudo-constructor

    // Protocol extensions kept by this class: attaching answers the extension it replaced.
    // The class does not own its extensions; deleting the class detaches them.
    TyRxObject* addX(TyRxClass* pProtocolClass, TyRxObject* pExtension);
    TyRxObject* delX(TyRxClass* pProtocolClass);
    TyRxObject* getX(const TyRxClass* pProtocolClass) const;     // this class only
    TyRxObject* queryX(const TyRxClass* pProtocolClass) const;   // along the parent chain

    // The class's attributes; the class owns them and deletes them with itself.
    TyRxAttributeCollection& attributes();
    const TyRxAttributeCollection& attributes() const;

    struct Imp;
    explicit TyRxClass(Imp* pImp);
    Imp* imp() const { return mpImp; }

private:
    Imp* mpImp;
};

// Creates a descriptor and enters it into the class dictionary. A name already held by a
// descriptor with other parameters stops the process with "Class mismatch"; one with the same
// parameters is answered as it is. Null or empty names answer null.
TYHOST_EXPORT TyRxClass* newTyRxClass(const char16_t* className, const char16_t* parentClassName,
                                      int dwgVersion = 0, int maintenanceVersion = 0,
                                      int proxyFlags = 0, TyRxPseudoConstructor pseudoCtor = nullptr,
                                      const char16_t* dxfName = nullptr, const char16_t* appName = nullptr,
                                      TyRxMemberCollectionConstructorPtr memberConstructor = nullptr,
                                      void* userData = nullptr);
// Removes a descriptor from the class dictionary and destroys it: its extensions, overrules
// and attributes go with it, extensions keyed by it are detached from every other class, and
// the classes derived from it lose their parent until the hierarchy is built again. A
// descriptor that the class dictionary does not hold is left alone: it may be gone already.
TYHOST_EXPORT void deleteTyRxClass(TyRxClass* pClass);
TYHOST_EXPORT TyRxClass* tyrxFindTyRxClass(const char16_t* className);
// Resolves every descriptor's parent name to its descriptor. A parent that would close a loop
// in the chain is left unresolved.
TYHOST_EXPORT void tyrxBuildClassHierarchy();
// Stops the process with a message (the host's fatal error): the message goes to stderr.
[[noreturn]] TYHOST_EXPORT void tyrx_abort(const char16_t* message);

// The registration rule every class's rxInit follows: a descriptor already registered under
// the same name is kept; a different descriptor under that name stops the process with
// "Class mismatch"; otherwise a new descriptor is created and stored in `slot`. Answers true
// when a new descriptor was created, so that rxInit can add what only a new class gets.
TYHOST_EXPORT bool tyrxInitClass(TyRxClass*& slot, const char16_t* className, const char16_t* parentClassName,
                                 int dwgVersion, int maintenanceVersion, int proxyFlags,
                                 TyRxPseudoConstructor pseudoCtor, const char16_t* dxfName,
                                 const char16_t* appName,
                                 TyRxMemberCollectionConstructorPtr memberConstructor = nullptr,
                                 void* userData = nullptr);
