/*
 * Brackets each module test with a host start and stop, and supplies the steps the tests are built
 * from: laying out files, loading, unloading and reading back what was registered. The trace
 * helpers drop records that would get in the way, so that tests can compare whole vectors.
 */
#include "ModuleLoadingFixture.h"

#include "TyHvHost.h"
#include "TyHvLoadedModule.h"
#include "pal/TyPal.h"
#include "rx/TyRxModuleLoader.h"

#include <dlfcn.h>

void PrintTo(const TyRxTrace::Entry& entry, std::ostream* pOut)
{
    *pOut << "{" << int(entry.kind) << " " << entry.subject.utf8() << " " << entry.target.utf8() << "}";
}

void ModuleLoadingTest::SetUp()
{
    TyHvHost::startHost();
    TyModuleSearchPath::addFolder(mFolder.path().string());
}

void ModuleLoadingTest::TearDown()
{
    // A test that ends early on a failed ASSERT can leave its local reactor installed, unloading
    // forbidden or the trace running. These are undone before stopHost, so that they cannot affect
    // the host's stop.
    TyHvLoadedModule::setHalvornEventReactor(nullptr);
    TyHvLoadedModule::setAllowUnload(true);
    TyRxTrace::stop();
    TyHvHost::stopHost();
    EXPECT_TRUE(tyrxLoadedModules().isEmpty());
    EXPECT_FALSE(isModuleLibraryPresent()) << "a later case would meet this case's module statics";
}

void ModuleLoadingTest::layOutModule(const std::string& resourceSubfolder) const
{
    mFolder.copyBuilt("TyDezirOzoObj.omod");
    mFolder.copyBuilt("TyGeomentObj.omod");
    mFolder.copyBuilt("TyDezirOzoRes.dll", resourceSubfolder);
}

bool ModuleLoadingTest::loadModule()
{
    return tyrxLoadModule(TyHvLoadedModule::kFileName, false, false);
}

bool ModuleLoadingTest::unloadModule()
{
    return tyrxUnloadModule(TyHvLoadedModule::kFileName);
}

bool ModuleLoadingTest::isModuleLibraryPresent() const
{
    std::string path = (mFolder.path() / "TyDezirOzoObj.omod").string();
    // RTLD_NOLOAD answers a handle only when the library is already resident. That handle counts
    // as a reference, so it is closed again below.
    void* pHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!pHandle)
        return false;
    dlclose(pHandle);
    return true;
}

std::vector<TyString> ModuleLoadingTest::registries()
{
    std::vector<TyString> lines = TyRxTrace::snapshot();
    std::erase_if(lines, [](const TyString& line) { return line.find(TyString(u"overruling ")) == 0; });
    return lines;
}

std::vector<TyRxTrace::Entry> ModuleLoadingTest::withoutModuleItself(const std::vector<TyRxTrace::Entry>& trace)
{
    std::vector<TyRxTrace::Entry> entries = trace;
    std::erase_if(entries, [](const TyRxTrace::Entry& entry) {
        bool isModuleRecord = entry.kind == TyRxTrace::kModuleLoaded || entry.kind == TyRxTrace::kModuleUnloaded;
        // The name is compared too, so the load record of TyGeomentObj.omod stays.
        return isModuleRecord && entry.subject == TyString(TyHvLoadedModule::kFileName);
    });
    return entries;
}
