/*
 * Clears the notification-disabled flag and resets evaluation state, both shared between tests.
 */
#include "assoc/TyDbAssocTestSupport.h"

#include "TyDbAssocEvaluation.h"
#include "assoc/TyDbAssocDependencyNotificationDisabler.h"

void tydbResetAssocForTests()
{
    TyDbAssocDependencyNotificationDisabler::msDisabled = false;
    tyassocResetEvaluationForTests();
}
