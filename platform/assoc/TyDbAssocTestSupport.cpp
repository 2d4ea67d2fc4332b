#include "assoc/TyDbAssocTestSupport.h"

#include "assoc/TyDbAssocDependencyNotificationDisabler.h"

void tydbResetAssocForTests()
{
    TyDbAssocDependencyNotificationDisabler::msDisabled = false;
}
