#include "viewutil/TyDbViewRepUtilTransforms.h"

TyGeMatrix3d TyDbViewRepUtil::modelSpaceToPaperSpaceXform(const TyDbObjectId&)
{
    // Not built yet: the viewport (the stand-in host has no viewport entity): no viewport can be
    // opened.
    return TyGeMatrix3d::kIdentity;
}
