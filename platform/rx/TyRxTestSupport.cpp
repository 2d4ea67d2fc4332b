/*
 * Puts the runtime back to its starting state between tests. tyrxResetRuntimeForTests drives the
 * helpers above it, which compare the system registry, class dictionary and service dictionary
 * with the key sets kept in TyRxRuntime and drop what is not in them. The built-in entries are
 * then put again from the runtime's own pointers, and the overruling, linker and trace state is
 * reset last.
 */
#include "rx/TyRxTestSupport.h"

#include "TyRxClassImp.h"
#include "TyRxRuntime.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxDynamicLinker.h"
#include "rx/TyRxEvent.h"
#include "rx/TyRxEventReactor.h"
#include "rx/TyRxRegistry.h"

namespace {
void restoreSysRegistry(TyRxRuntime& runtime)
{
    for (const auto& [key, pObject] : runtime.mpSysRegistry->entries()) {
        if (!runtime.mStartRegistryKeys.contains(key))
            runtime.mpSysRegistry->remove(key);
    }
    // Put back unconditionally, so the entries are right even if a test removed or replaced them
    // under their starting keys.
    runtime.mpSysRegistry->atPut(kTyRxClassDictionary, runtime.mpClassDictionary);
    runtime.mpSysRegistry->atPut(kTyRxServiceDictionary, runtime.mpServiceDictionary);
}

void detachExtensionsAndOverrules()
{
    for (TyRxClass* pClass : tyrxAllClasses()) {
        pClass->imp()->mExtensions.removeAll();
        pClass->imp()->mOverrules.removeAll();
    }
}

void deleteClassesAddedSinceStart(TyRxRuntime& runtime)
{
    for (const auto& [key, pObject] : runtime.mpClassDictionary->entries()) {
        if (runtime.mStartClassKeys.contains(key))
            continue;
        // Value types also register in this dictionary. An entry that is not a TyRxClass only
        // loses its key here; its object is not deleted.
        if (auto* pClass = dynamic_cast<TyRxClass*>(pObject))
            deleteTyRxClass(pClass);
        else
            runtime.mpClassDictionary->remove(key);
    }
}

void restoreServices(TyRxRuntime& runtime)
{
    for (const auto& [key, pObject] : runtime.mpServiceDictionary->entries()) {
        if (runtime.mStartServiceKeys.contains(key))
            continue;
        // The entry goes before the object, so the dictionary does not hold a pointer to a deleted
        // service.
        runtime.mpServiceDictionary->remove(key);
        if (tyrxIsRegisteredServiceObject(pObject))
            delete pObject;
    }
    runtime.mpServiceDictionary->atPut(kTyRxDynamicLinkerService, runtime.mpDynamicLinker);
    runtime.mpServiceDictionary->atPut(kTyRxEventService, runtime.mpEvent);
}

void removeEventReactors(TyRxRuntime& runtime)
{
    for (TyRxEventReactor* pReactor : runtime.mpEvent->reactors())
        runtime.mpEvent->removeReactor(pReactor);
}
}

void tyrxResetRuntimeForTests()
{
    TyRxRuntime& runtime = tyrxRuntime();
    restoreSysRegistry(runtime);
    // What is attached goes first: detaching names the attached objects by their classes,
    // which may be among the classes deleted next.
    detachExtensionsAndOverrules();
    // Reaches the event object through the runtime's pointer, so it does not depend on the service
    // entry that restoreServices puts back later.
    removeEventReactors(runtime);
    deleteClassesAddedSinceStart(runtime);
    tyrxRegisterHostClasses();
    tyrxBuildClassHierarchy();
    restoreServices(runtime);
    tyrxResetOverrulingForTests();
    tyrxResetDynamicLinkerForTests();
    tyrxResetTraceForTests();
}
