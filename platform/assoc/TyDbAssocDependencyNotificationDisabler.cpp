/*
 * Silences association notifications for the life of a scope through one shared flag.
 */
#include "assoc/TyDbAssocDependencyNotificationDisabler.h"

// Host thread only, as every association notification is.
bool TyDbAssocDependencyNotificationDisabler::msDisabled = false;

TyDbAssocDependencyNotificationDisabler::TyDbAssocDependencyNotificationDisabler(bool disableIt)
    : mWasDisabled(msDisabled)
{
    msDisabled = disableIt;
}

TyDbAssocDependencyNotificationDisabler::~TyDbAssocDependencyNotificationDisabler()
{
    // Restoring the former value lets scopes nest: an inner one that ends leaves an outer one
    // still silencing.
    msDisabled = mWasDisabled;
}

bool TyDbAssocDependencyNotificationDisabler::isDisabled()
{
    return msDisabled;
}
