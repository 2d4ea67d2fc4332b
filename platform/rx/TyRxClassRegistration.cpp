// The class dictionary's side of run-time classes: creating, finding and deleting descriptors,
// the registration rule and the hierarchy build.
#include "rx/TyRxClass.h"

#include <memory>
#include <vector>

#include "TyRxClassImp.h"
#include "TyRxRuntime.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxOverrule.h"
#include "rx/TyRxTrace.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Bundles the registration arguments apart from the class name, so that a new descriptor is filled
// and an existing one compared from the same set. The strings are borrowed from the caller for the
// length of the call.
struct ClassParameters {
    const char16_t* parentName;
    int dwgVersion;
    int maintenanceVersion;
    int proxyFlags;
    TyRxPseudoConstructor pseudoCtor;
    const char16_t* dxfName;
    const char16_t* appName;
    TyRxMemberCollectionConstructorPtr memberConstructor;
    void* userData;
};

// Decides whether a repeated registration describes the same class. Strings are compared by
// content, functions and user data by address. The class name is left out because it was the key
// that found the descriptor.
bool hasParameters(const TyRxClass::Imp& imp, const ClassParameters& p)
{
    return imp.mParentName == TyString(p.parentName) && imp.mDwgVersion == p.dwgVersion
        && imp.mMaintenanceVersion == p.maintenanceVersion && imp.mProxyFlags == uint32_t(p.proxyFlags)
        && imp.mpPseudoConstructor == p.pseudoCtor && imp.mDxfName == TyString(p.dxfName)
        && imp.mAppName == TyString(p.appName) && imp.mpMemberConstructor == p.memberConstructor
        && imp.mpUserData == p.userData;
}

// Copies the parameters but leaves mpParent null; resolveParent sets it.
TyRxClass::Imp* newImp(const char16_t* className, const ClassParameters& p)
{
    auto* pImp = new TyRxClass::Imp;
    pImp->mName = className;
    pImp->mParentName = p.parentName;
    pImp->mDwgVersion = p.dwgVersion;
    pImp->mMaintenanceVersion = p.maintenanceVersion;
    pImp->mProxyFlags = uint32_t(p.proxyFlags);
    pImp->mpPseudoConstructor = p.pseudoCtor;
    pImp->mDxfName = p.dxfName;
    pImp->mAppName = p.appName;
    pImp->mpMemberConstructor = p.memberConstructor;
    pImp->mpUserData = p.userData;
    return pImp;
}

// Climbs from the proposed parent and reports whether pClass is met, which also covers a class
// naming itself. If A already has parent B and B now asks for A, the climb goes A, B and returns
// true. Such a link would make isDerivedFrom and queryX run forever.
bool wouldCloseLoop(const TyRxClass* pClass, const TyRxClass* pParent)
{
    for (const TyRxClass* p = pParent; p; p = p->myParent()) {
        if (p == pClass)
            return true;
    }
    return false;
}

// Turns the stored parent name into a pointer. The pointer stays null when the name is empty, not
// registered yet or would close a loop; the name is kept, so a later hierarchy build can try
// again.
void resolveParent(TyRxClass* pClass)
{
    TyRxClass* pParent = pClass->imp()->mParentName.isEmpty() ? nullptr : tyrxFindTyRxClass(pClass->parentName());
    pClass->imp()->mpParent = pParent && !wouldCloseLoop(pClass, pParent) ? pParent : nullptr;
}

// Clears both lists after tracing each entry, because the trace needs the names. The extension and
// overrule objects themselves are not deleted.
void dropOwnExtensionsAndOverrules(TyRxClass* pClass)
{
    TyRxClass::Imp& imp = *pClass->imp();
    for (const TyRxClass::Imp::Extension& entry : imp.mExtensions)
        TyRxTrace::record(TyRxTrace::kExtensionRemoved, entry.mpProtocolClass->name(), pClass->name());
    imp.mExtensions.removeAll();
    for (TyRxOverrule* pOverrule : imp.mOverrules)
        TyRxTrace::record(TyRxTrace::kOverruleRemoved, tyrxClassNameOf(pOverrule), pClass->name());
    imp.mOverrules.removeAll();
}

// Other classes must not keep pointers to a descriptor that is going away.
void forgetClassElsewhere(const TyRxClass* pGone)
{
    for (TyRxClass* pClass : tyrxAllClasses()) {
        // The child keeps its parent name, so it can be linked again if a class of that name is
        // registered and the hierarchy rebuilt.
        if (pClass->myParent() == pGone)
            pClass->imp()->mpParent = nullptr;
        // The class may also be a protocol key on other descriptors. Its own extensions were
        // dropped before this call.
        if (pClass != pGone && pClass->getX(pGone))
            pClass->delX(const_cast<TyRxClass*>(pGone));
    }
}
}

TyRxClass* tyrxFindTyRxClass(const char16_t* className)
{
    if (!className)
        return nullptr;
    // The cast gives null for an entry that is not a class descriptor.
    return dynamic_cast<TyRxClass*>(tyrxRuntime().mpClassDictionary->at(className));
}

// Registers a class, or returns the existing descriptor if the name is taken with identical
// parameters. Different parameters under the same name end the process, and an empty or null name
// gives null.
TyRxClass* newTyRxClass(const char16_t* className, const char16_t* parentClassName, int dwgVersion,
                        int maintenanceVersion, int proxyFlags, TyRxPseudoConstructor pseudoCtor,
                        const char16_t* dxfName, const char16_t* appName,
                        TyRxMemberCollectionConstructorPtr memberConstructor, void* userData)
{
    if (!className || !*className)
        return nullptr;
    const ClassParameters parameters{parentClassName, dwgVersion, maintenanceVersion, proxyFlags, pseudoCtor,
                                     dxfName, appName, memberConstructor, userData};
    TyRxDictionary* pDictionary = tyrxRuntime().mpClassDictionary;
    if (pDictionary->has(className)) {
        TyRxClass* pExisting = tyrxFindTyRxClass(className);
        // An entry under this name that is not a class descriptor counts as a mismatch as well.
        if (!pExisting || !hasParameters(*pExisting->imp(), parameters))
            tyrx_abort(u"Class mismatch");
        return pExisting;
    }
    auto* pClass = new TyRxClass(newImp(className, parameters));
    // Only this class is linked. Classes registered earlier that name it as their parent stay
    // unlinked until tyrxBuildClassHierarchy runs.
    resolveParent(pClass);
    pDictionary->atPut(className, pClass);
    // Built at once, so that what the members name (their categories) is there from the
    // registration on.
    tyrxBuildClassMembers(pClass);
    return pClass;
}

namespace {
// A deleted descriptor leaves the dictionary at once but its memory lives until the process
// ends: a module's class slot may still hold it (the rxInit rule compares that slot with the
// dictionary), and a late cast or isKindOf must compare against valid memory, not freed memory.
// What the class holds of its module (attributes, the pseudo-constructor) goes at once: the module
// may be unloaded before the process ends.
void retireClass(TyRxClass* pClass)
{
    static std::vector<std::unique_ptr<TyRxClass>> retired;
    TyRxAttributeCollection& attributes = pClass->imp()->mAttributes;
    // Each attribute leaves the collection before it is deleted; otherwise the collection's
    // destructor would delete it again when the descriptor is freed.
    while (TyRxAttribute* pAttribute = attributes.getAt(0)) {
        attributes.remove(pAttribute);
        delete pAttribute;
    }
    tyrxDeleteClassMembers(pClass);
    // With this cleared, create on a stale pointer returns null instead of jumping into code that
    // may be unloaded.
    pClass->imp()->mpPseudoConstructor = nullptr;
    pClass->imp()->mpMemberConstructor = nullptr;
    pClass->imp()->mpUserData = nullptr;
    // The vector now owns the descriptor, so nobody else may delete it.
    retired.emplace_back(pClass);
}
}

// Takes a class out of use in steps: drop what it holds, clear the pointers other classes hold to
// it, remove the dictionary entry, then retire the descriptor. An empty key means there is nothing
// to do, so the function returns early.
void deleteTyRxClass(TyRxClass* pClass)
{
    TyString key = tyrxKeyOfClass(pClass);
    if (key.isEmpty())
        return;
    dropOwnExtensionsAndOverrules(pClass);
    forgetClassElsewhere(pClass);
    tyrxRuntime().mpClassDictionary->remove(key);
    retireClass(pClass);
}

// Relinks every registered class from its stored parent name, which makes the result independent
// of registration order unless the names form a loop.
void tyrxBuildClassHierarchy()
{
    TyArray<TyRxClass*> classes = tyrxAllClasses();
    // All links are cleared first so that wouldCloseLoop sees only links made in this pass, not
    // outdated ones.
    for (TyRxClass* pClass : classes)
        pClass->imp()->mpParent = nullptr;
    for (TyRxClass* pClass : classes)
        resolveParent(pClass);
    TyRxTrace::record(TyRxTrace::kHierarchyBuilt, TyString());
}

void tyrx_abort(const char16_t* message)
{
    // The message is converted to UTF-8 because the stream takes narrow characters.
    std::fprintf(stderr, "%s\n", TyString(message).utf8().c_str());
    std::fflush(stderr);
    std::abort();
}

// Fills a module's class slot and returns true only if this call created the descriptor. A slot
// that already holds the registered class is left alone.
bool tyrxInitClass(TyRxClass*& slot, const char16_t* className, const char16_t* parentClassName, int dwgVersion,
                   int maintenanceVersion, int proxyFlags, TyRxPseudoConstructor pseudoCtor,
                   const char16_t* dxfName, const char16_t* appName,
                   TyRxMemberCollectionConstructorPtr memberConstructor, void* userData)
{
    TyRxClass* pRegistered = tyrxFindTyRxClass(className);
    if (pRegistered && slot == pRegistered)
        return false;
    // The slot holds a different descriptor from the one registered under this name, so two
    // definitions compete.
    if (pRegistered && slot)
        tyrx_abort(u"Class mismatch");
    // Two cases reach this call. An empty slot with a registered class adopts it if the parameters
    // match, and the result is false. An unregistered name gets a new descriptor, even if the slot
    // still holds a retired one.
    TyRxClass* pClass = newTyRxClass(className, parentClassName, dwgVersion, maintenanceVersion, proxyFlags,
                                     pseudoCtor, dxfName, appName, memberConstructor, userData);
    slot = pClass;
    return pClass && pClass != pRegistered;
}
