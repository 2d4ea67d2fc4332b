// The host with the module's registration pass, for the programs that link the module's code.
#include "TyHvHost.h"

#include "action/TyDbAssocViewRepActionEvaluationForTests.h"
#include "imported/TyDbBrqVersion.h"
#include "imported/TyHvViewEdgeLayerTable.h"
#include "md/TyDbViewRepStandardUtil.h"
#include "module/TyDezirOzoObjRegistration.h"
#include "module/TyHvApiHandshake.h"
#include "output/TyDbViewRepBlockReferenceClasses.h"
#include "output/TyHvResultReader.h"
#include "sources/TyHvLumbraTransactionForTests.h"
#include "viewutil/TyDbViewEditingStateForTests.h"
#include "viewutil/TyDbViewRepLayersUnlockerForTests.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHostForTests.h"
#include "viewutil/TyDbViewRepUtilSwitchesForTests.h"
#include "viewutil/TyDbViewRepUtilTempDir.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvPerfUtilForTests.h"

namespace {

// What the module keeps for the life of the process, back to its value at load.
void resetModuleState()
{
    // Each of these values is static and outlives a single test in the same program. A new static
    // in the module needs its reset here, or one test's value carries over into the next.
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
    tyhvResetLumbraTransactionCountsForTests();
    tyhvResetActionEvaluationForTests();
}

}

void TyHvHost::start()
{
    // The host comes first because starting it resets the registries that the registration pass
    // then fills; the other way round the module's classes would be lost.
    startHost();
    registerDezirOzoObjClasses();
}

void TyHvHost::stop()
{
    // Removal runs while the host is still up, since stopHost resets the registries it works on.
    // The module's state is reset after it, so that anything the removal pass still changes there
    // is put back too.
    unregisterDezirOzoObjClasses();
    resetModuleState();
    stopHost();
}
