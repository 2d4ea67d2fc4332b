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

Tyrn::ErrorStatus TyDbViewRepUtil::getViewRepId(const TyDbEntity*, TyDbObjectId& viewId)
{
    viewId = TyDbObjectId();
    // Not built yet: the view block reference of the entity's block and the view of the layout
    // that shows it; every entity answers as one of a block without view block reference.
    return Tyrn::eNullBlockName;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getEdgePathFromObject(const TyDbEntity* pEntity, TyDbViewEdgePath&)
{
    if (!pEntity)
        return Tyrn::eNullEntityPointer;
    // Not built yet: the reading of the view-edge extended data; every entity answers as one
    // without it.
    return Tyrn::eKeyNotFound;
}
