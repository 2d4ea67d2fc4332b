#pragma once
// The host of the tests, started as tyhost starts it, and the module's classes, extensions and
// overrules added by the module's own registration pass. Tests of loading go through the real
// TyDezirOzoObj.omod on the started host; the unit-test programs link the module's code, so they
// run the same pass themselves instead of loading the module (whose statics would not be
// theirs), and the pass still loads the geometry-objects module from the program folder. Every
// case starts from the same host and leaves the process as it found it.

namespace TyHvHost {

// The host's libraries started as tyhost starts them (database, association framework,
// model-documentation services) on registries as the host's start made them.
void startHost();
// Every module unloaded, the last loaded first, and the host's registries and settings back to
// their start.
void stopHost();

// The started host with the module's registration pass run, for the programs that link the
// module's code.
void start();
// The module's removal pass, the module's process-wide state back to its value at load, and the
// host stopped.
void stop();

// The module's classes that its registration pass does not register yet and that tests stand in
// for with classes of their own under the same name. When the pass registers one of them, a
// test that still registers a stand-in for it fails and is to use the module's class.
inline constexpr const char16_t* kClassesNotRegisteredYet[] = {
    u"TyDbAssocProjectedEntityPersSubentIdHolder",
};

// Registers a test's stand-in under one of those names through its `rxInit`, and rebuilds the
// class tree.
void registerStandIn(const char16_t* className, void (*rxInit)());

}
