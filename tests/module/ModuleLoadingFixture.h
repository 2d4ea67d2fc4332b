#pragma once
// The fixture of the tests that load the real module through the host, started as tyhost starts
// it: each case lays out its own folder of module files, puts it on the host's module search
// path, and leaves the process as it found it (every module unloaded, the module's library gone,
// the host's registries and settings reset).
#include "TyHvCaseFolder.h"
#include "rx/TyRxTrace.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Failure messages show trace entries as "kind subject target".
void PrintTo(const TyRxTrace::Entry& entry, std::ostream* pOut);

class ModuleLoadingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The module and the geometry-objects module in the case folder, and the resource library
    // in `resourceSubfolder` of it ("" beside the module).
    void layOutModule(const std::string& resourceSubfolder = std::string()) const;
    static bool loadModule();
    static bool unloadModule();
    // Whether the module's shared library is still mapped into the process.
    bool isModuleLibraryPresent() const;

    // The host's registries, without the process-wide overruling switch: the module turns it on
    // and, as the host expects, leaves it on.
    static std::vector<TyString> registries();
    // The trace without the host's own records of loading and unloading the module itself.
    static std::vector<TyRxTrace::Entry> withoutModuleItself(const std::vector<TyRxTrace::Entry>& trace);

    TyHvCaseFolder mFolder;
};
