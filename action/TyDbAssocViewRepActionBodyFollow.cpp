// Following the parent view: the rotation check of the alignment and the move of a dependent
// view's border with its parent's.
#include "action/TyDbAssocViewRepActionBody.h"

bool TyDbAssocViewRepActionBody::isChildViewFollowAlignment() const
{
    // Not built yet: following the parent view; until then no view follows.
    return false;
}

bool TyDbAssocViewRepActionBody::isRotateCommand()
{
    // Not built yet: following the parent view; until then no command is a rotation.
    return false;
}

void TyDbAssocViewRepActionBody::breakAlignmentIfViewIsRotated(bool& broken)
{
    // Not built yet: following the parent view; a rotated border breaks no alignment.
    broken = false;
}

void TyDbAssocViewRepActionBody::updateCurrentViewBorderFromParentViewBorder(TyDbAssocDraggingState)
{
    // Not built yet: following the parent view; the border stays where it is.
}
