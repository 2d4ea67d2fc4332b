#include "viewutil/TyDbViewRepUtilViewports.h"

void TyDbViewRepUtil::setViewportOn(const TyDbObjectId&, bool)
{
    // Not built yet: switching the viewport and queueing the view's sketch block reference and
    // border for regeneration; the viewport is left as it is, as one that cannot be opened.
}

Tyrn::ErrorStatus TyDbViewRepUtil::migrateDimAssocObjToSketchBlock(const TyDbObjectId& dimAssocId,
                                                                   const TyDbObjectId& sketchBlockReferenceId,
                                                                   const TyDbObjectId&)
{
    if (dimAssocId.isNull() || sketchBlockReferenceId.isNull())
        return Tyrn::eInvalidInput;
    // Not built yet: the host's dimension association; no object opens as one.
    return Tyrn::eNotThatKindOfClass;
}
