#include "viewutil/TyDbViewEditingState.h"

#include "TyDbViewEditingStateForTests.h"

bool TyDbViewEditingState::mbViewEditing = false;

void tyhvResetViewEditingStateForTests()
{
    TyDbViewEditingState::mbViewEditing = false;
}
