// The host alone, without the module's code: the tests of loading link this part only.
#include "TyHvHost.h"

#include "assoc/TyDbAssocHost.h"
#include "assoc/TyDbAssocTestSupport.h"
#include "db/TyDbHostApplicationServices.h"
#include "md/TyMdHost.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"
#include "win/TyWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

// Each until it is gone: a module may be loaded more than once, as the registration pass loads
// the geometry-objects module once per pass and leaves it loaded.
void unloadEveryModule()
{
    TyArray<TyString> modules = tyrxLoadedModules();
    for (int i = modules.length() - 1; i >= 0; --i) {
        while (tyrxAppIsLoaded(modules[i]) && tyrxUnloadModule(modules[i])) {
        }
    }
}

}

void TyHvHost::startHost()
{
    tyrxInitRuntime();
    tyrxResetRuntimeForTests();
    tydbResetHostForTests();
    tymdInitHost();
    tyassocInitHost();
}

void TyHvHost::stopHost()
{
    unloadEveryModule();
    tydbResetAssocForTests();
    tydbResetHostForTests();
    tyrxResetRuntimeForTests();
    tyResetPal();
    tyResetWin();
}

void TyHvHost::registerStandIn(const char16_t* className, void (*rxInit)())
{
    const bool waitedFor = std::ranges::any_of(kClassesNotRegisteredYet, [className](const char16_t* name) {
        return std::u16string_view(name) == className;
    });
    ASSERT_TRUE(waitedFor) << TyString(className).utf8()
                           << " is not among the classes the module does not register yet";
    ASSERT_EQ(tyrxFindTyRxClass(className), nullptr)
        << "the module registers " << TyString(className).utf8() << " now: use its class instead of a stand-in";
    rxInit();
    tyrxBuildClassHierarchy();
}
