#pragma once
// The library's process-wide state and the pieces of it that other parts of the library reach:
// the registry dictionaries, the host's own service objects, what the run-time start held
// (for the test reset), and the resets of each part.
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "rx/TyRxTrace.h"

class TyRxClass;
class TyRxDictionary;
class TyRxDynamicLinker;
class TyRxEvent;
class TyRxObject;

struct TyRxRuntime {
    TyRxDictionary* mpSysRegistry = nullptr;
    TyRxDictionary* mpClassDictionary = nullptr;
    TyRxDictionary* mpServiceDictionary = nullptr;
    TyRxDynamicLinker* mpDynamicLinker = nullptr;
    TyRxEvent* mpEvent = nullptr;
    // The keys each dictionary held right after the run-time start.
    TyArray<TyString> mStartRegistryKeys;
    TyArray<TyString> mStartClassKeys;
    TyArray<TyString> mStartServiceKeys;
};

// The state, started on first use.
TyRxRuntime& tyrxRuntime();
// The state when the run-time has been started, else null: for destructors, which must not
// start it.
TyRxRuntime* tyrxRuntimeIfStarted();

// Registers the host's own classes; each one already registered is kept.
void tyrxRegisterHostClasses();

// Every class descriptor of the class dictionary, in name order.
TyArray<TyRxClass*> tyrxAllClasses();
// The key under which the class dictionary holds `pClass`, or empty. Compares pointers only, so
// that a descriptor deleted already (its owner kept the pointer across a test reset) is simply
// not found.
TyString tyrxKeyOfClass(const TyRxClass* pClass);
// The class name of an object for records and listings, also when its class is not registered.
TyString tyrxClassNameOf(const TyRxObject* pObject);

// A dictionary whose entries and removals are recorded in the trace under the given kinds.
TyRxDictionary* tyrxNewTracedDictionary(TyRxTrace::Kind putKind, TyRxTrace::Kind removeKind);
// A service object made by tyrxRegisterService, which the test reset may therefore delete.
bool tyrxIsRegisteredServiceObject(const TyRxObject* pObject);

void tyrxResetOverrulingForTests();
void tyrxResetDynamicLinkerForTests();
void tyrxResetTraceForTests();
