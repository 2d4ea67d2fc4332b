// Orthographic projection of generated view curves onto their view plane.
#include "viewutil/TyDbViewRepUtil.h"

Tyrn::ErrorStatus TyDbViewRepUtil::getOrthoProjectedCurve(const TyDbEntity*, TyDbCurve*& pCurve)
{
    // Not built yet: the projection through the view's logical tree and geometry projector.
    // Without drawing views no entity is a view curve, which is answered as for a curve that
    // carries no view edge id.
    pCurve = nullptr;
    return Tyrn::eInvalidInput;
}
