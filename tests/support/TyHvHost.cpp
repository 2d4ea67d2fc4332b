#include "TyHvHost.h"

#include "assoc/TyDbAssocHost.h"
#include "assoc/TyDbAssocTestSupport.h"
#include "db/TyDbHostApplicationServices.h"
#include "imported/TyDbBrqVersion.h"
#include "imported/TyHvViewEdgeLayerTable.h"
#include "md/TyDbViewRepStandardUtil.h"
#include "md/TyMdHost.h"
#include "module/TyDezirOzoObjRegistration.h"
#include "module/TyHvApiHandshake.h"
#include "output/TyDbViewRepBlockReferenceClasses.h"
#include "output/TyHvResultReader.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"
#include "viewutil/TyDbViewEditingStateForTests.h"
#include "viewutil/TyDbViewRepLayersUnlockerForTests.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHostForTests.h"
#include "viewutil/TyDbViewRepUtilSwitchesForTests.h"
#include "viewutil/TyDbViewRepUtilTempDir.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvPerfUtilForTests.h"
#include "win/TyWindows.h"

#include <algorithm>
#include <string_view>

namespace {

// The last loaded first, each until it is gone: the registration pass loads the geometry-objects
// module once per pass and leaves it loaded, as the host expects.
void unloadEveryModule()
{
    TyArray<TyString> modules = tyrxLoadedModules();
    for (int i = modules.length() - 1; i >= 0; --i) {
        while (tyrxAppIsLoaded(modules[i]) && tyrxUnloadModule(modules[i])) {
        }
    }
}

// What the module keeps for the life of the process, back to its value at load.
void resetModuleState()
{
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    tyhvResetViewEditingStateForTests();
    tyhvResetLayersUnlockersForTests();
    TyDbViewRepUtil::resetSwitchesForTests();
    TyDbViewRepUtil::resetTempDirForTests();
    TyDbViewRepUtil::resetTyLumbraServiceHostForTests();
    TyHvPerfUtil::resetPerfTimingLogForTests();
    TyHvApiHandshake::resetForTests();
    TyDbBrqVersion::resetVersionCache();
    TyHvViewEdgeLayerTable::resetForTests();
    tyhvResetProjectedEntityHolderClassForTests();
    tybr::DVO::ResultReader::resetCurrentRecords();
    TyDbViewRepStandardUtil::resetViewRepStandardInfos();
}

}

void TyHvHost::start()
{
    tyrxInitRuntime();
    tyrxResetRuntimeForTests();
    tydbResetHostForTests();
    tymdInitHost();
    tyassocInitHost();
    registerDezirOzoObjClasses();
}

void TyHvHost::stop()
{
    unregisterDezirOzoObjClasses();
    unloadEveryModule();
    resetModuleState();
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
    ASSERT_TRUE(waitedFor) << TyString(className).utf8() << " is not among the classes the module does not register yet";
    ASSERT_EQ(tyrxFindTyRxClass(className), nullptr)
        << "the module registers " << TyString(className).utf8() << " now: use its class instead of a stand-in";
    rxInit();
    tyrxBuildClassHierarchy();
}
