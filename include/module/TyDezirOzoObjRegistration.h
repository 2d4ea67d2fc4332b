#pragma once
// Internal to the module: shared between its folders, not exported.
// The one pass that adds to the host everything the module brings (its modules, services,
// classes, overrules, protocol extensions, providers and reactors) at the load message, and the
// one pass that removes it all again at the unload message.

// Runs once per accepted load message, after the resource library is loaded.
void registerDezirOzoObjClasses();
// Runs once per accepted unload message, before the resource library is freed. It removes
// exactly what the last registration pass added, whatever the document kind is by then.
void unregisterDezirOzoObjClasses();
