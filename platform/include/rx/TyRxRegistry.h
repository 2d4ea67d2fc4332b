#pragma once
// The host's system registry: the dictionary that holds the class dictionary, the service
// dictionary and whatever else the host and its modules publish by name; and the start of the
// run-time class system that fills it.
#include "TyHostExport.h"
#include "rx/TyRxDictionary.h"

inline constexpr const char16_t* kTyRxClassDictionary = u"ClassDictionary";
inline constexpr const char16_t* kTyRxServiceDictionary = u"ServiceDictionary";

// Starts the run-time class system once per process: the system registry with its class and
// service dictionaries, the host's own classes, and the "DynamicLinker" and "TyRxEvent"
// services. Later calls do nothing; every function of the library starts it when it has not
// been started yet.
TYHOST_EXPORT void tyrxInitRuntime();

TYHOST_EXPORT TyRxDictionary* tyrxSysRegistry();
// The two dictionaries of the system registry, as it holds them now (null once removed).
TYHOST_EXPORT TyRxDictionary* tyrxClassDictionary();
TYHOST_EXPORT TyRxDictionary* tyrxServiceDictionary();
