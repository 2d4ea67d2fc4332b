/*
 * Defines the single view-editing flag, initially false, and its reset for tests.
 */
#include "viewutil/TyDbViewEditingState.h"

#include "viewutil/TyDbViewEditingStateForTests.h"

bool TyDbViewEditingState::mbViewEditing = false;

void tyhvResetViewEditingStateForTests()
{
    TyDbViewEditingState::mbViewEditing = false;
}
