#include "viewutil/TyDbViewRepUtilImages.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"

Tyrn::ErrorStatus TyDbViewRepUtil::generateShadedViewImage(TyDbViewRep::SourceType, TyGiImageBGRA32&,
                                                           const TyDbObjectId&, double&, double&, TyGePoint3d&,
                                                           const TyGePoint3d&, const TyDbObjectId&, double,
                                                           const tybr::DVO::ImageInfo&, const TyDbViewRepInfo*)
{
    // Not built yet: the view-standard resolution and the image from each kind of source; no
    // image is made and the outputs stay as they were.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getViewBlockCurveExtents(const TyDbObjectId& blockId, const TyDbObjectId&,
                                                            const TyGeMatrix3d&, TyDbExtents&, TyGePoint3d*)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    // Not built yet: counting the block's visible curves and the invisible ones of the view's
    // kept edges; the extents stay as they were, as for a block without curves.
    return pBlock.openStatus();
}
