#pragma once
// Loading and unloading modules: shared libraries with a `tyrxEntryPoint` (rx/TyRxEntryPoint.h)
// that the host loads into its process and drives through messages.
#include "TyHostExport.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"

// Loads a module given by file name alone, found along the host's module search path, or by a
// Windows-style path. The module's folder joins the search path, and its entry point gets
// kInitAppMsg with an application id unique to this load; any answer but kRetOK unloads it
// again and answers false. A module already loaded gains a reference and hears nothing.
// `print` reports a failure on stderr; `asCommand` (a load the user asked for) loads the same
// way here.
TYHOST_EXPORT bool tyrxLoadModule(const char16_t* fileName, bool print, bool asCommand = false);
// Drops one reference; on the last one the entry point gets kUnloadAppMsg, and the module is
// unloaded when it answers kRetOK. A refusal keeps the module loaded and answers false, as does
// a module that is not loaded.
TYHOST_EXPORT bool tyrxUnloadModule(const char16_t* fileName, bool print = false);
// Modules are known by file name, without folder and without regard to ASCII letter case.
TYHOST_EXPORT bool tyrxAppIsLoaded(const char16_t* fileName);
// The file names of the loaded modules, in the order they were loaded.
TYHOST_EXPORT TyArray<TyString> tyrxLoadedModules();
// An exported function of a loaded module, by symbol name; null when the module is not loaded
// or does not export it.
TYHOST_EXPORT void* tyrxGetModuleFunction(const char16_t* fileName, const char* symbol);
