#pragma once
// Internal to the module: shared between its folders, not exported.
// TyDbViewRepUtil's shaded image of a view and the extents of a view's curves in a frame.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "viewrep/TyDbViewRep.h"

class TyDbExtents;
class TyDbViewRepInfo;
class TyGeMatrix3d;
class TyGePoint3d;
class TyGiImageBGRA32;

namespace tybr::DVO {
struct ImageInfo;
}

namespace TyDbViewRepUtil {

// The shaded image of a view from its source, with its size on the sheet (scaled) and its
// centre. A failure before rendering answers its status and leaves the outputs as they were.
Tyrn::ErrorStatus generateShadedViewImage(TyDbViewRep::SourceType sourceType, TyGiImageBGRA32& image,
                                          const TyDbObjectId& viewportId, double& width, double& height,
                                          TyGePoint3d& center, const TyGePoint3d& blockReferencePosition,
                                          const TyDbObjectId& viewId, double scale,
                                          const tybr::DVO::ImageInfo& imageInfo, const TyDbViewRepInfo* pInfo);

// Grows `extents` by the counted entities of the block, transformed by `xform`, and writes their
// centre when asked. The status of opening the block.
Tyrn::ErrorStatus getViewBlockCurveExtents(const TyDbObjectId& blockId, const TyDbObjectId& viewId,
                                           const TyGeMatrix3d& xform, TyDbExtents& extents,
                                           TyGePoint3d* pCenter = nullptr);

}
