// The start of the run-time class system and the system registry it fills.
#include "TyRxRuntime.h"

#include "TyRxHostMembers.h"

#include "rx/TyDbMultiModesGripPE.h"
#include "rx/TyHalvornUiService.h"
#include "rx/TyRxAttribute.h"
#include "rx/TyRxCategory.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxDynamicLinker.h"
#include "rx/TyRxEvent.h"
#include "rx/TyRxEventReactor.h"
#include "rx/TyRxMember.h"
#include "rx/TyRxMemberQueryEngine.h"
#include "rx/TyRxOverrule.h"
#include "rx/TyRxPropertyAttributes.h"
#include "rx/TyRxQueryXOverrule.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxResourceLoader.h"
#include "rx/TyRxService.h"

namespace {
TyRxRuntime* mspRuntime = nullptr;

void startRegistries(TyRxRuntime& runtime)
{
    // The class and service dictionaries are held twice: as direct pointers in the state, and
    // under their keys in the system registry, where lookups by name find them.
    runtime.mpSysRegistry = new TyRxDictionary;
    runtime.mpClassDictionary = tyrxNewTracedDictionary(TyRxTrace::kClassCreated, TyRxTrace::kClassDeleted);
    runtime.mpServiceDictionary = tyrxNewTracedDictionary(TyRxTrace::kServiceRegistered, TyRxTrace::kServiceRemoved);
    runtime.mpSysRegistry->atPut(kTyRxClassDictionary, runtime.mpClassDictionary);
    runtime.mpSysRegistry->atPut(kTyRxServiceDictionary, runtime.mpServiceDictionary);
}

void startHostServices(TyRxRuntime& runtime)
{
    // Needs the service dictionary from startRegistries and runs after the host's classes are
    // registered, so that both objects have their descriptors.
    runtime.mpDynamicLinker = new TyRxDynamicLinker;
    runtime.mpEvent = new TyRxEvent;
    runtime.mpServiceDictionary->atPut(kTyRxDynamicLinkerService, runtime.mpDynamicLinker);
    runtime.mpServiceDictionary->atPut(kTyRxEventService, runtime.mpEvent);
}

TyArray<TyString> keysOf(const TyRxDictionary* pDictionary)
{
    TyArray<TyString> keys;
    for (const auto& entry : pDictionary->entries())
        keys.append(entry.first);
    return keys;
}

// Has to be the last step of the start, so that the host's own classes and services count among
// the keys held from the beginning.
void recordStartKeys(TyRxRuntime& runtime)
{
    runtime.mStartRegistryKeys = keysOf(runtime.mpSysRegistry);
    runtime.mStartClassKeys = keysOf(runtime.mpClassDictionary);
    runtime.mStartServiceKeys = keysOf(runtime.mpServiceDictionary);
}
}

TyRxRuntime& tyrxRuntime()
{
    if (mspRuntime)
        return *mspRuntime;
    // The state exists before the host's classes register, so that their registration, which
    // reaches the class dictionary through here, finds it instead of starting again.
    mspRuntime = new TyRxRuntime;
    // The order is fixed: the dictionaries must exist before classes register in them, and the
    // classes before the service objects are made.
    startRegistries(*mspRuntime);
    tyrxRegisterHostClasses();
    startHostServices(*mspRuntime);
    recordStartKeys(*mspRuntime);
    return *mspRuntime;
}

// Also returns the state while the start is still going on, when some of its pointers may be null.
TyRxRuntime* tyrxRuntimeIfStarted()
{
    return mspRuntime;
}

void tyrxRegisterHostClasses()
{
    // A class comes after the one it derives from, as TyRxQueryXOverrule after TyRxOverrule and
    // TyRxLocalizedNameAttribute after TyRxResourceIdAttribute. Keep to this when adding one.
    TyRxObject::rxInit();
    TyRxClass::rxInit();
    TyRxDictionary::rxInit();
    TyRxAttribute::rxInit();
    TyRxService::rxInit();
    TyRxDynamicLinker::rxInit();
    TyRxEvent::rxInit();
    TyRxEventReactor::rxInit();
    TyRxOverrule::rxInit();
    TyRxQueryXOverrule::rxInit();
    TyDbMultiModesGripPE::rxInit();
    TyHalvornUiService::rxInit();
    // The property system.
    TyRxValueType::rxInit();
    TyRxMember::rxInit();
    TyRxProperty::rxInit();
    TyRxEnumTag::rxInit();
    TyRxMemberOverrule::rxInit();
    TyRxPropertyOverrule::rxInit();
    TyRxFacetProvider::rxInit();
    TyRxResourceLoader::rxInit();
    TyRxCategory::rxInit();
    TyRxResourceIdAttribute::rxInit();
    TyRxLocalizedNameAttribute::rxInit();
    TyRxDescriptionAttribute::rxInit();
    TyRxUiPlacementAttribute::rxInit();
    TyRxUnitTypeAttribute::rxInit();
    TyRxGenerateDynamicPropertiesAttribute::rxInit();
    // Comes last, when the classes of the property system are registered.
    tyrxMakeHostValueTypes();
}

void tyrxInitRuntime()
{
    // Called for its effect alone; once the state exists, a further call changes nothing.
    tyrxRuntime();
}

TyRxDictionary* tyrxSysRegistry()
{
    return tyrxRuntime().mpSysRegistry;
}

TyRxDictionary* tyrxClassDictionary()
{
    // Goes through the registry by key instead of using the pointer in the state, and gives null
    // if the entry there is not a dictionary.
    return dynamic_cast<TyRxDictionary*>(tyrxSysRegistry()->at(kTyRxClassDictionary));
}

TyRxDictionary* tyrxServiceDictionary()
{
    return dynamic_cast<TyRxDictionary*>(tyrxSysRegistry()->at(kTyRxServiceDictionary));
}

// The result is a separate array, so a caller may add or remove dictionary entries while looping
// over it. The descriptors themselves are not copied. Entries that are not class descriptors are
// left out.
TyArray<TyRxClass*> tyrxAllClasses()
{
    TyArray<TyRxClass*> classes;
    for (const auto& entry : tyrxRuntime().mpClassDictionary->entries()) {
        if (auto* pClass = dynamic_cast<TyRxClass*>(entry.second))
            classes.append(pClass);
    }
    return classes;
}

TyString tyrxKeyOfClass(const TyRxClass* pClass)
{
    if (!pClass)
        return TyString();
    // Searches by value, entry by entry, so the cost grows with the number of classes. The empty
    // result doubles as the answer "not registered", which addOverrule and removeOverrule test
    // for.
    for (const auto& [key, pObject] : tyrxRuntime().mpClassDictionary->entries()) {
        if (pObject == pClass)
            return key;
    }
    return TyString();
}

TyString tyrxClassNameOf(const TyRxObject* pObject)
{
    // A null object and an object without a descriptor both end in the fixed text, so records
    // always have a name to show.
    const TyRxClass* pClass = pObject ? pObject->isA() : nullptr;
    return pClass ? TyString(pClass->name()) : TyString(u"(unregistered class)");
}
