#pragma once
// The host of the unit-test programs, started as tyhost starts it and given the module's classes,
// extensions and overrules by the module's own registration pass. These programs link the
// module's code, so they run the pass itself instead of loading TyDezirOzoObj.omod (whose statics
// would not be theirs); the pass still loads the geometry-objects module from the program folder.
// Every case starts from the same host and leaves the process as it found it.
#include <gtest/gtest.h>

namespace TyHvHost {

// The host's libraries started as tyhost starts them (database, association framework,
// model-documentation services) on registries as the host's start made them, then the module's
// registration pass.
void start();
// The module's removal pass, every module unloaded, and the host's registries and settings and
// the module's process-wide state put back as before start.
void stop();

// The module's classes that its registration pass does not register yet and that tests stand in
// for with classes of their own under the same name. When the pass registers one of them, a
// test that still registers a stand-in for it fails and is to use the module's class.
inline constexpr const char16_t* kClassesNotRegisteredYet[] = {
    u"TyDbViewRepImage",
    u"TyDbAssocProjectedEntityPersSubentIdHolder",
};

// Registers a test's stand-in under one of those names through its `rxInit`, and rebuilds the
// class tree.
void registerStandIn(const char16_t* className, void (*rxInit)());

}

// A case on the started host.
class TyHvHostTest : public ::testing::Test {
protected:
    void SetUp() override { TyHvHost::start(); }
    void TearDown() override { TyHvHost::stop(); }
};
