#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

Tyrn::ErrorStatus TyDbViewRepUtil::reassociateDimAssocToViewCurves(const TyDbObjectId& dimAssocId,
                                                                   const TyDbObjectIdArray&)
{
    if (dimAssocId.isNull())
        return Tyrn::eInvalidInput;
    // Not built yet: the dimension association (the stand-in host has none): no object opens as
    // one.
    return Tyrn::eNotThatKindOfClass;
}
