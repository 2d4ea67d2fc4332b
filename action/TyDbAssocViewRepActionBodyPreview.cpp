// The drag preview of a view: its block reference, shaded image copy and alignment line.
#include "action/TyDbAssocViewRepActionBody.h"

void TyDbAssocViewRepActionBody::createTransientEnts(bool)
{
    // Not built yet: the preview block reference, image copy and alignment line; no preview is
    // made.
}

bool TyDbAssocViewRepActionBody::processTransientsForViewBorder(bool, bool)
{
    // Not built yet: placing the preview entities with the dragged border; without a preview
    // nothing is shown.
    return false;
}

void TyDbAssocViewRepActionBody::cleanupTransientEnts()
{
    // Not built yet: releasing the preview entities; createTransientEnts makes none to release.
}
