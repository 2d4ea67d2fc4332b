#pragma once
// Test-only: puts the run-time class system back between test cases.
#include "TyHostExport.h"

// Restores the registries to their state right after tyrxInitRuntime(): classes and services
// added since are deleted (a class the host itself registers and that was deleted is made
// again), other entries added to the system registry and its dictionaries are taken out,
// extensions, overrules and event reactors are detached, overruling is off, the dynamic
// linker's records and the trace are cleared. Loaded modules stay loaded, so unload them first:
// their unload would remove what the reset removed already. Descriptors kept by classes
// registered since are left dangling: their rxInit makes them again, and deleteTyRxClass and
// the overrule functions ignore them.
TYHOST_EXPORT void tyrxResetRuntimeForTests();
