// The geometry library's global tolerance.
#include "ge/TyGeContext.h"

TyGeTol TyGeContext::gTol;

void TyGeContext::resetTolerance()
{
    gTol = TyGeTol();
}
