#pragma once
// Internal to the module: shared between its folders, not exported.
// TyDbViewRepUtil's shaded image of a view (from the engine's image file, the user-interface
// side's renderer, the cloud service host, or an offscreen rendering of model space), the
// resolution it is made at, and the extents of solids and of a view's curves in a frame.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "viewrep/TyDbViewRep.h"

#include <cstdint>

class TyDbBlockReference;
class TyDbDatabase;
class TyDbEntity;
class TyDbExtents;
class TyDbViewRepInfo;
class TyGeMatrix3d;
class TyGePoint3d;
class TyGeVector3d;
class TyGiImageBGRA32;

namespace tybr::DVO {
struct ImageInfo;
}

namespace TyDbViewRepUtil {

// The shaded image of a view from its source, with its size on the sheet (scaled) and its
// centre. A failure before rendering answers its status and leaves the outputs as they were; a
// failed rendering leaves the placeholder image and answers its status. A pixel buffer put into
// the image belongs to the caller (TyHvImageUtil::releasePixels).
Tyrn::ErrorStatus generateShadedViewImage(TyDbViewRep::SourceType sourceType, TyGiImageBGRA32& image,
                                          const TyDbObjectId& viewportId, double& width, double& height,
                                          TyGePoint3d& center, const TyGePoint3d& blockReferencePosition,
                                          const TyDbObjectId& viewId, double scale,
                                          const tybr::DVO::ImageInfo& imageInfo, const TyDbViewRepInfo* pInfo);

// The image of a cloud-design view from the cloud service host, and the extents it fills. 0 and
// nothing written without a cloud service host; the host's status when it fails; 2 when the
// view's border cannot be opened.
Tyrn::ErrorStatus generateLumbraViewImage(const TyDbViewRep& view, const TyDbViewRepInfo* pInfo,
                                          TyGiImageBGRA32& image, TyDbExtents& extents);

// The resolution shaded images of the drawing are made at: the view standard's dots per inch,
// in dots per millimetre (truncated) in a metric drawing.
int32_t shadedImageResolution(const TyDbDatabase* pDatabase, int32_t dotsPerInch);
// The pixels of `size` drawing units at `resolution`, truncated; 0 for a size that is not above
// 0 (or not a number), the largest 32-bit count for one beyond it.
uint32_t shadedImagePixelCount(double resolution, double size);

// The image that stands for one that could not be made: 2 x 2 pixels, the first clear, the
// others opaque black. Frees the pixels the image held.
void makePlaceholderImage(TyGiImageBGRA32& image);

// The pixel size an offscreen rendering of an area (drawing units) is made at: the longer side
// at most 2000 when a side exceeds it, the shorter at least 50, the width even.
void fitRenderedPixelSize(double areaWidth, double areaHeight, uint32_t& pixelWidth, uint32_t& pixelHeight);

// Renders the entities offscreen with the camera (eye, target, up) over an area of width x height
// drawing units into the image; false for no entities or a failed set-up or rendering, which
// leave the image as it was.
TYHV_EXPORT bool generateImageForModelSpace(TyGiImageBGRA32& image, const TyDbObjectIdArray& ids, double width,
                                            double height, const TyGePoint3d& eye, const TyGePoint3d& target,
                                            const TyGeVector3d& upVector, uint32_t pixelWidth, uint32_t pixelHeight);

// The resolution of shaded images lowered by the custom print scale of the layout when it makes
// the sheet smaller than the drawing. eInvalidInput without a database; the layout's open status
// (with the outputs as given) when it cannot be opened.
TYHV_EXPORT Tyrn::ErrorStatus adjustDPIBaseonPlotSettings(TyDbDatabase* pDatabase, const TyDbObjectId& layoutId,
                                                          int32_t dotsPerInch, int32_t& adjustedDotsPerInch,
                                                          double& adjustedResolution);

// The extents of the given entities, or of the solids, surfaces and regions of model space. The
// extents are emptied first; eInvalidInput without a database.
TYHV_EXPORT Tyrn::ErrorStatus getSolidsExtents(TyDbDatabase* pDatabase, bool useGivenIds, const TyDbObjectIdArray& ids,
                                               TyDbExtents& extents);
bool isEntityOnVisibleLayer(const TyDbEntity* pEntity);
bool getEntitySolidExtents(const TyDbObjectId& entityId, TyDbExtents& extents);
Tyrn::ErrorStatus getBlockReferenceSolidExtents(const TyDbBlockReference* pReference, TyDbExtents& extents);

// Grows `extents` by the counted entities of the block, transformed by `xform`, and writes the
// centre of the view's geometry when asked. The status of opening the block.
Tyrn::ErrorStatus getViewBlockCurveExtents(const TyDbObjectId& blockId, const TyDbObjectId& viewId,
                                           const TyGeMatrix3d& xform, TyDbExtents& extents,
                                           TyGePoint3d* pCenter = nullptr);

}
