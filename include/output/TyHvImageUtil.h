#pragma once
// The module's toolbox for the raster pictures of shaded drawing views: reading the image file the
// projection engine wrote into a 32-bit picture (blue, green, red, alpha), rendering entities
// offscreen through the host's graphics system (set up a view, add the entities, render into a
// picture, tear it down), storing a picture in a view image entity, and writing a picture to a
// file. The host's graphics system is reached only through the installed GsHost.
//
// A pixel buffer handed to a picture here belongs to the receiver, who frees it with releasePixels.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "gi/TyGiVisualStyle.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"

#include <cstdint>

class TyDbDatabase;
class TyDbEntity;
class TyDbExtents;
class TyGiImageBGRA32;
class TyGsDevice;
class TyGsGraphicsKernel;
class TyGsManager;
class TyGsModel;
class TyGsView;
namespace Ravo {
class Image;
}

namespace TyHvImageUtil {

// The user-interface side's access to the host's graphics system: the manager that makes
// offscreen devices, and graphics kernels lent for one rendering. Installed from outside the
// module (not owned); null uninstalls it.
class TYHV_EXPORT GsHost {
public:
    virtual ~GsHost() = default;
    virtual TyGsManager* gsManager() = 0;
    virtual TyGsGraphicsKernel* acquireGraphicsKernel() = 0;
    virtual void releaseGraphicsKernel(TyGsGraphicsKernel* pKernel) = 0;

    static void set(GsHost* pHost);
    static GsHost* get();
};

// The drawables added to an offscreen view: entities open for read, or copies outside the database.
using DrawableList = TyArray<TyDbEntity*>;

TYHV_EXPORT bool initGs(TyDbDatabase* pDatabase, const TyGePoint3d& target, const TyGeVector3d& viewDirection,
                        TyGeVector3d& upVector, const TyGePoint2d& center, const TyDbObjectId& visualStyleId,
                        const TyGiVisualStyle& visualStyle, double width, double height, double viewTwist,
                        double lensLength, double frontClipDistance, double backClipDistance, bool frontClip,
                        bool backClip, bool perspective, TyGsGraphicsKernel*& pKernel, TyGsModel*& pModel,
                        TyGsDevice*& pDevice, TyGsView*& pView);
// initGs with the camera, field, clipping, projection and visual style of a view table record
// (the up vector computed from the direction); false for no database or a record that does not open.
TYHV_EXPORT bool initGsWithViewTableRecord(TyDbDatabase* pDatabase, const TyDbObjectId& viewId,
                                           TyGsGraphicsKernel*& pKernel, TyGsModel*& pModel, TyGsDevice*& pDevice,
                                           TyGsView*& pView);
TYHV_EXPORT Tyrn::ErrorStatus addEntitiesToGsView(const TyArray<TyDbObjectId>& entityIds, TyGsView* pView,
                                                  TyGsModel* pModel, DrawableList& drawables);
TYHV_EXPORT bool getExtentsFromDrawables(const DrawableList& drawables, TyDbExtents& extents);
TYHV_EXPORT bool adjustViewToExtents(TyGsView* pView, double factor, TyDbExtents& extents);
TYHV_EXPORT bool makePreview(TyGsView* pView, uint32_t width, uint32_t height, TyGiImageBGRA32* pImage);
TYHV_EXPORT bool makePreview(TyGsView* pView, uint32_t width, uint32_t height, Ravo::Image*& pImage);
TYHV_EXPORT bool cleanupPreview(Ravo::Image* pImage);
TYHV_EXPORT bool cleanupGs(TyGsGraphicsKernel* pKernel, TyGsModel* pModel, TyGsDevice* pDevice, TyGsView* pView,
                           DrawableList& drawables);
TYHV_EXPORT Tyrn::ErrorStatus makeEmbeddedImage(const TyDbObjectId& ownerViewportId, const TyGePoint3d& center,
                                                double width, double height, const TyGiImageBGRA32& image,
                                                TyDbObjectId& imageId);
TYHV_EXPORT Tyrn::ErrorStatus collectEntitiesToPreview(const TyDbObjectId& blockId, TyArray<TyDbObjectId>& ids);
TYHV_EXPORT bool convertImageToBGRA(const TyString& filePath, TyGiImageBGRA32& image);
TYHV_EXPORT void swapRedWithBlue(TyGiImageBGRA32* pImage);
TYHV_EXPORT void saveImageToDisk(TyGiImageBGRA32& image, const TyString& filePath);
// Frees a pixel buffer made here and leaves the picture empty.
TYHV_EXPORT void releasePixels(TyGiImageBGRA32& image);

}
