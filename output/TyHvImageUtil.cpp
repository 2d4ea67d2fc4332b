// Pictures of shaded views: image files decoded into 32-bit pictures, offscreen rendering through
// the host's graphics system, and pictures stored or written.
#include "output/TyHvImageUtil.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbExtents.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegion.h"
#include "db/TyDbSurface.h"
#include "db/TyDbViewTable.h"
#include "db/TyDbVisualStyle.h"
#include "gi/TyGiImageBGRA32.h"
#include "gs/TyGs.h"
#include "imaging/KvIntImgServices.h"
#include "module/TyOutOfMemHandler.h"
#include "output/TyDbViewRepImage.h"

#include <cmath>
#include <memory>
#include <new>

namespace TyHvImageUtil {

namespace {

// Renders database entities to offscreen pictures and moves pictures between files, memory and the
// drawing. A preview starts in initGs or initGsWithViewTableRecord, which hand out a kernel,
// model, device and view. addEntitiesToGsView then fills the view and the drawables list,
// getExtentsFromDrawables and adjustViewToExtents can fit the view to them, makePreview renders,
// and cleanupGs takes everything down. The host pointer below is shared by the setup and the
// teardown, so the same host has to stay set between them. The remaining functions work on
// finished pictures and need no graphics system, only the imaging services or a database.
GsHost* gpGsHost = nullptr;

constexpr double kDefaultLens = 50.0;
constexpr double kFilmDiagonal = 42.0;
constexpr int kRenderType = 0;
constexpr int kDeviceRenderOption = 1;
constexpr int kReaderTileSize = 5;

// The model's access to drawables: an entity open for notify while it is drawn.
TyDbEntity* openDrawable(const TyDbObjectId& id, bool validate)
{
    // With validate set, an invalid id is turned away before any open is tried; without it, the
    // open's own status decides.
    if (validate && !id.isValid())
        return nullptr;
    TyDbObject* pObject = nullptr;
    if (tydbOpenTyDbObject(pObject, id, TyDb::kForNotify, false, nullptr) != Tyrn::eOk)
        return nullptr;
    // On success the entity is returned still open, and releaseDrawable is the matching call that
    // closes it. An object that is no entity is closed here, since the caller gets null and could
    // not close it.
    if (TyDbEntity* pEntity = TyDbEntity::cast(pObject))
        return pEntity;
    pObject->close();
    return nullptr;
}

// A drawable of a database is closed; a copy outside any database is deleted.
void releaseDrawable(TyDbEntity* pDrawable)
{
    if (!pDrawable)
        return;
    // The database pointer tells the two cases apart: entities opened by id belong to one, while
    // the block reference clones made in addEntitiesToGsView were never appended to any.
    if (pDrawable->database())
        pDrawable->close();
    else
        delete pDrawable;
}

bool isEntityToPreview(const TyDbEntity* pEntity)
{
    return TyDb3dSolid::cast(pEntity) || TyDbSurface::cast(pEntity) || TyDbRegion::cast(pEntity);
}

// Whether the block holds, at any depth of nested block references, a solid, surface or region;
// the walk stops at the first one, or at a failed open.
bool containsEntitiesToPreview(const TyDbObjectId& blockId, int depth = 0)
{
    // A block that holds a reference to itself would never end the search.
    constexpr int kDeepestNesting = 64;
    // The outermost block is depth 0, so blocks down to depth 64 are searched and a reference
    // leading to depth 65 counts as holding nothing.
    if (depth > kDeepestNesting)
        return false;
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return false;
    for (const TyDbObjectId& id : pBlock->entityIds()) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        if (pEntity.openStatus() != Tyrn::eOk)
            return false;
        if (isEntityToPreview(pEntity.object()))
            return true;
        const TyDbBlockReference* pReference = TyDbBlockReference::cast(pEntity.object());
        // The pointers to this block and this entity stay open for read during the recursion; a
        // block that refers to itself is therefore opened for read again while already open.
        if (pReference && containsEntitiesToPreview(pReference->blockTableRecord(), depth + 1))
            return true;
    }
    return false;
}

// The up vector of a camera that was given none: perpendicular to the view direction.
TyGeVector3d defaultUpVector(const TyGeVector3d& viewDirection)
{
    const TyGeVector3d n = viewDirection.normal();
    // The cross product of the direction with a vector perpendicular to it is perpendicular to
    // both, so the result cannot be parallel to the view direction, which would leave the camera
    // without a defined roll.
    return n.crossProduct(n.perpVector()).normal();
}

TyGiVisualStyle styleOf(const TyDbObjectId& visualStyleId, const TyGiVisualStyle& given)
{
    // The given style is the fallback both for a null id and for a style that cannot be opened, so
    // the view gets a style either way.
    if (visualStyleId.isNull())
        return given;
    TyDbObjectPointer<TyDbVisualStyle> pStyle(visualStyleId, TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return given;
    // The drawing's style is copied, with strokes that end at their ends, drawn once, and no
    // gaps where edges cross.
    TyGiVisualStyle style = pStyle->giVisualStyle();
    style.setTrait(TyGiVisualStyle::kLineExtension, 0.0, TyGiVisualStyle::kSet);
    style.setTrait(TyGiVisualStyle::kEdgeJitter, 0, TyGiVisualStyle::kSet);
    style.setTrait(TyGiVisualStyle::kHaloGap, 0, TyGiVisualStyle::kSet);
    return style;
}

}

void GsHost::set(GsHost* pHost)
{
    // Only the pointer is kept and nothing here deletes the host. Setting null makes initGs refuse
    // to start.
    gpGsHost = pHost;
}

GsHost* GsHost::get()
{
    return gpGsHost;
}

bool initGs(TyDbDatabase* pDatabase, const TyGePoint3d& target, const TyGeVector3d& viewDirection,
            TyGeVector3d& upVector, const TyGePoint2d& center, const TyDbObjectId& visualStyleId,
            const TyGiVisualStyle& visualStyle, double width, double height, double viewTwist, double lensLength,
            double frontClipDistance, double backClipDistance, bool frontClip, bool backClip, bool perspective,
            TyGsGraphicsKernel*& pKernel, TyGsModel*& pModel, TyGsDevice*& pDevice, TyGsView*& pView)
{
    if (!gpGsHost || !pDatabase)
        return false;
    // The outputs are filled from here on, in the order in which they depend on each other: the
    // model, the device and the view are all made from this kernel. They are given back together
    // through cleanupGs.
    pKernel = gpGsHost->acquireGraphicsKernel();
    if (!pKernel)
        return false;
    // The two functions passed here let the model open an entity by id when it needs to draw it
    // and let go of it afterwards.
    pModel = pKernel->createModel(kRenderType, pDatabase, openDrawable, releaseDrawable);
    pDevice = gpGsHost->gsManager()->createOffScreenDevice(*pKernel);
    pDevice->setRenderOption(kDeviceRenderOption);
    // The mask clears every bit, so the background colour is 0 whatever the device started with.
    pDevice->setBackgroundColor(pDevice->backgroundColor() & 0u);
    // The view direction runs from the target to the eye, and its length is the camera distance
    // that the perspective field below depends on.
    const TyGePoint3d eye = target + viewDirection;
    pView = pKernel->createView(nullptr, false);
    // The vector is passed by reference, so a caller that gave a zero vector gets back the one
    // chosen here.
    if (upVector.isZeroLength())
        upVector = defaultUpVector(viewDirection);
    double fieldWidth = width;
    double fieldHeight = height;
    TyGsView::Projection projection = TyGsView::kParallel;
    if (perspective) {
        // A lens length of zero, next to zero or below would divide by zero or turn the field
        // negative, so 50 stands in for it.
        const double lens = lensLength <= 1e-10 ? kDefaultLens : lensLength;
        const double aspect = width / height;
        // In perspective only the ratio of width to height counts, not their size. The field's
        // diagonal is distance * 42 / lens, split by the aspect. At distance 100, lens 50 and a
        // 4:3 view, the root is 5/3, so the height is 100 * 42 / (5/3 * 50) = 50.4 and the width
        // 67.2, which gives a diagonal of 84 = 100 * 42 / 50.
        fieldHeight = viewDirection.length() * kFilmDiagonal / (std::sqrt(aspect * aspect + 1) * lens);
        fieldWidth = fieldHeight * aspect;
        projection = TyGsView::kPerspective;
    }
    pView->setView(eye, target, upVector, fieldWidth, fieldHeight, projection);
    pView->setVisualStyle(styleOf(visualStyleId, visualStyle));
    pView->setLayerVisibilityHonoured(true);
    pView->setEnableFrontClip(frontClip);
    pView->setFrontClip(frontClipDistance);
    pView->setEnableBackClip(backClip);
    pView->setBackClip(backClipDistance);
    pView->setViewTwist(viewTwist);
    // The centre is a 2D point, so it goes in with z = 0.
    pView->setCenter(TyGePoint3d(center.x, center.y, 0));
    pDevice->add(pView);
    return true;
}

bool initGsWithViewTableRecord(TyDbDatabase* pDatabase, const TyDbObjectId& viewId, TyGsGraphicsKernel*& pKernel,
                               TyGsModel*& pModel, TyGsDevice*& pDevice, TyGsView*& pView)
{
    if (!pDatabase)
        return false;
    TyDbObjectPointer<TyDbViewTableRecord> pRecord(viewId, TyDb::kForRead);
    if (pRecord.openStatus() != Tyrn::eOk)
        return false;
    // The record supplies no up vector here; this one is left at its default, so that initGs
    // derives one from the view direction. The view's roll comes from the twist passed separately.
    TyGeVector3d upVector;
    // The empty style is what styleOf falls back on when the record names no visual style or it
    // cannot be opened. The record stays open for read until this call returns.
    return initGs(pDatabase, pRecord->target(), pRecord->viewDirection(), upVector, pRecord->centerPoint(),
                  pRecord->visualStyle(), TyGiVisualStyle(TyGiVisualStyle::kEmptyStyle), pRecord->width(),
                  pRecord->height(), pRecord->viewTwist(), pRecord->lensLength(), pRecord->frontClipDistance(),
                  pRecord->backClipDistance(), pRecord->frontClipEnabled(), pRecord->backClipEnabled(),
                  pRecord->perspectiveEnabled(), pKernel, pModel, pDevice, pView);
}

Tyrn::ErrorStatus addEntitiesToGsView(const TyArray<TyDbObjectId>& entityIds, TyGsView* pView, TyGsModel* pModel,
                                      DrawableList& drawables)
{
    // An empty list answers eNotApplicable, though the view is still updated.
    Tyrn::ErrorStatus status = entityIds.isEmpty() ? Tyrn::eNotApplicable : Tyrn::eOk;
    for (const TyDbObjectId& id : entityIds) {
        TyDbEntity* pEntity = nullptr;
        status = tydbOpenObject(pEntity, id, TyDb::kForRead);
        if (status != Tyrn::eOk)
            continue;
        // A block reference is drawn from a copy outside the database, so that the view holds
        // no opening of the database's reference.
        if (TyDbBlockReference::cast(pEntity)) {
            // The original is closed as soon as it is cloned. From here pEntity is the clone,
            // which this code owns and which releaseDrawable later deletes.
            TyDbObject* pCopy = pEntity->clone();
            pEntity->close();
            pEntity = TyDbEntity::cast(pCopy);
            if (!pEntity)
                delete pCopy;
        }
        // The list keeps what has to be closed or deleted later: other entities stay open for read
        // until cleanupGs runs. A clone that is no entity leaves a null entry, which
        // getExtentsFromDrawables and releaseDrawable both pass over.
        drawables.append(pEntity);
        if (pEntity)
            pView->add(pEntity, pModel);
    }
    pView->update();
    return status;
}

bool getExtentsFromDrawables(const DrawableList& drawables, TyDbExtents& extents)
{
    // Until a first box is found, extents may hold anything the caller left in it. The first box
    // therefore replaces it and later ones enlarge it; if none is found it is left untouched and
    // the result is false.
    bool found = false;
    for (TyDbEntity* pDrawable : drawables) {
        if (!pDrawable)
            continue;
        TyDbExtents own;
        // A drawable without computable extents is left out of the box and does not fail the whole
        // call.
        if (pDrawable->getGeomExtents(own) != Tyrn::eOk)
            continue;
        if (found)
            extents.addExt(own);
        else
            extents = own;
        found = true;
    }
    return found;
}

bool adjustViewToExtents(TyGsView* pView, double factor, TyDbExtents& extents)
{
    constexpr double kTiny = 1e-10;
    constexpr double kFallbackField = 5.0;
    // The box is moved into the view's coordinates in place, so that its x and y sizes are what
    // the camera sees as width and height. The caller's extents stay in those coordinates
    // afterwards.
    extents.transformBy(pView->viewingMatrix());
    double w = extents.maxPoint().x - extents.minPoint().x;
    double h = extents.maxPoint().y - extents.minPoint().y;
    if (w < kTiny)
        w = h > kTiny ? h : kFallbackField;
    if (h < kTiny)
        h = w > kTiny ? w : kFallbackField;
    // Only the field size changes: position, target, up vector and projection are put back as they
    // were, so the view keeps its direction and is not moved to the middle of the box.
    pView->setView(pView->position(), pView->target(), pView->upVector(), factor * w, factor * h,
                   pView->projection());
    pView->update();
    return true;
}

bool makePreview(TyGsView* pView, uint32_t width, uint32_t height, TyGiImageBGRA32* pImage)
{
    KvIntImgServices* pServices = getKvIntImgServices();
    // The size is checked before anything is allocated, and a refused size leaves the picture as
    // it was.
    if (!pServices || !pView || !pImage || !Ravo::DataModel::isWithinLimits(width, height))
        return false;
    try {
        TyOutOfMemHandler guard;
        // The product is widened before multiplying: 40000 by 30000 pixels take 4,800,000,000
        // bytes, more than 32 bits can hold.
        const uint64_t byteCount = uint64_t(width) * height * 4;
        // The trailing parentheses zero the buffer, so pixels the rendering does not touch are 0
        // and not leftover memory.
        std::unique_ptr<uint8_t[]> pPixels(new uint8_t[byteCount]());
        // This image is laid over the buffer: the rendering writes through it into pPixels, which
        // keeps ownership.
        Ravo::Image* pRendered = pServices->createImage(pPixels.get(), byteCount, uint64_t(width) * 4, width, height, 32);
        if (!pRendered) {
            *pImage = TyGiImageBGRA32();
            return false;
        }
        int left = 0, bottom = 0, right = 0, top = 0;
        // The view's own viewport is passed back to it, so the whole of it is rendered into the
        // picture.
        pView->getViewport(left, bottom, right, top);
        pView->renderToImage(pRendered, left, bottom, right, top);
        // The wrapping image is released while the buffer still exists; only then do the pixels
        // pass to the picture, to be freed later through releasePixels.
        pServices->releaseImage(pRendered);
        *pImage = TyGiImageBGRA32(width, height, pPixels.release());
        // The rendering leaves red and blue in the opposite order to the one the picture type
        // uses.
        swapRedWithBlue(pImage);
        return true;
    } catch (CTyrnMemoryException*) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool makePreview(TyGsView* pView, uint32_t width, uint32_t height, Ravo::Image*& pImage)
{
    KvIntImgServices* pServices = getKvIntImgServices();
    // This overload hands out the imaging library's own image in place of a BGRA picture, so there
    // is no swap of red and blue here.
    if (!pServices || !pView || !Ravo::DataModel::isWithinLimits(width, height))
        return false;
    try {
        TyOutOfMemHandler guard;
        const uint64_t rowBytes = Ravo::DataModel::bytesPerRow(width, Ravo::DataModel::k32Bit);
        // The image owns its pixels; it is given back through cleanupPreview.
        pImage = new Ravo::Image(std::vector<uint8_t>(rowBytes * height), Ravo::DataModel(width, height,
                                                                                          Ravo::DataModel::k32Bit));
        int left = 0, bottom = 0, right = 0, top = 0;
        pView->getViewport(left, bottom, right, top);
        // The rendering's own result is returned. A false from it still leaves pImage set, and
        // that image has to go to cleanupPreview as well.
        return pView->renderToImage(pImage, left, bottom, right, top);
    } catch (CTyrnMemoryException*) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool cleanupPreview(Ravo::Image* pImage)
{
    KvIntImgServices* pServices = getKvIntImgServices();
    if (!pImage || !pServices)
        return false;
    pServices->releaseImage(pImage);
    return true;
}

bool cleanupGs(TyGsGraphicsKernel* pKernel, TyGsModel* pModel, TyGsDevice* pDevice, TyGsView* pView,
               DrawableList& drawables)
{
    if (!pKernel)
        return false;
    if (pView) {
        // The view lets go of its drawables and is taken off the device before it is deleted, so
        // the device is not updated with a view that is gone.
        pView->eraseAll();
        if (pDevice) {
            pDevice->erase(pView);
            pDevice->update();
        }
        pKernel->deleteView(pView);
    }
    // The model and device go after the view that used them, and the kernel that deletes them is
    // given back to the host last.
    if (pModel)
        pKernel->deleteModel(pModel);
    if (pDevice)
        pKernel->deleteDevice(pDevice);
    if (gpGsHost)
        gpGsHost->releaseGraphicsKernel(pKernel);
    // The entities come after the graphics objects, since the view and model may refer to them
    // until they are deleted. Each entry is set to null by reference, so a later pass over the
    // list cannot close or delete it twice.
    for (TyDbEntity*& pDrawable : drawables) {
        releaseDrawable(pDrawable);
        pDrawable = nullptr;
    }
    return true;
}

Tyrn::ErrorStatus makeEmbeddedImage(const TyDbObjectId& ownerViewportId, const TyGePoint3d& center, double width,
                                    double height, const TyGiImageBGRA32& image, TyDbObjectId& imageId)
{
    TyDbDatabase* pDatabase = tydbHostApplicationServices()->workingDatabase();
    if (!pDatabase)
        return Tyrn::eNoDatabase;
    // Until the append succeeds, this pointer owns the new entity, so each early return below
    // deletes it.
    auto pNewImage = std::make_unique<TyDbViewRepImage>();
    pNewImage->setOwnerViewportId(ownerViewportId);
    pNewImage->setCenterPoint(center);
    pNewImage->setWidth(width);
    pNewImage->setHeight(height);
    {
        // The inner block closes the block table and model space, both open for write, before the
        // image is opened again.
        TyDbObjectPointer<TyDbBlockTable> pTable(pDatabase->blockTableId(), TyDb::kForWrite);
        if (pTable.openStatus() != Tyrn::eOk)
            return pTable.openStatus();
        TyDbObjectId modelSpaceId;
        if (const Tyrn::ErrorStatus es = pTable->getAt(kTyDbModelSpace, modelSpaceId); es != Tyrn::eOk)
            return es;
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(modelSpaceId, TyDb::kForWrite);
        if (pModelSpace.openStatus() != Tyrn::eOk)
            return pModelSpace.openStatus();
        if (const Tyrn::ErrorStatus es = pModelSpace->appendTyDbEntity(imageId, pNewImage.get()); es != Tyrn::eOk)
            return es;
        // Once appended, the entity belongs to the database: it must be closed, not deleted, so
        // ownership is given up first.
        pNewImage.release()->close();
    }
    TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForWrite);
    if (pImage.openStatus() != Tyrn::eOk)
        return pImage.openStatus();
    // The pixels are set only now, on an entity that already lives in the database and has been
    // reopened for write through its new id.
    pImage->setImageData(image);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus collectEntitiesToPreview(const TyDbObjectId& blockId, TyArray<TyDbObjectId>& ids)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    for (const TyDbObjectId& id : pBlock->entityIds()) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        // An entity that cannot be opened is skipped and the rest are still collected, unlike in
        // containsEntitiesToPreview, where a failed open ends the search of that block.
        if (pEntity.openStatus() != Tyrn::eOk)
            continue;
        if (isEntityToPreview(pEntity.object())) {
            // Ids are added to whatever the array already holds. For a block reference the id of
            // the reference itself is added, not those of the entities inside it, so it is drawn
            // as a whole.
            ids.append(id);
            continue;
        }
        const TyDbBlockReference* pReference = TyDbBlockReference::cast(pEntity.object());
        if (pReference && containsEntitiesToPreview(pReference->blockTableRecord()))
            ids.append(id);
    }
    return Tyrn::eOk;
}

namespace {

// A reader of the image file: 72 for an empty path, a file no codec decodes, an invalid data
// model or a failure of the library; 6 when the reader cannot be made.
Tyrn::ErrorStatus openImageFile(const TyString& filePath, std::unique_ptr<Ravo::FileReadDescriptor>& pReader)
{
    constexpr Tyrn::ErrorStatus kUnreadable = Tyrn::eStorageError;
    if (filePath.isEmpty())
        return kUnreadable;
    try {
        // The path goes in as raw UTF-16 and its size is counted in bytes, so a path of 10
        // characters gives 20.
        const Ravo::StringBuffer path(filePath.kwszPtr(), size_t(filePath.length()) * sizeof(char16_t));
        const Ravo::FileSpecifier file(path, 0);
        const Ravo::Codec* pCodec = nullptr;
        if (Ravo::findCodec(file, pCodec) != Ravo::kDecodable)
            return kUnreadable;
        // Without throwing, a failed allocation of the reader gives null and can be told apart
        // from an unreadable file; an exception from its constructor still ends in the catch
        // below.
        pReader.reset(new (std::nothrow) Ravo::FileReadDescriptor(file, *pCodec));
        if (!pReader)
            return Tyrn::eOutOfMemory;
        // A reader that opened but describes no usable picture is dropped, so success guarantees a
        // valid data model.
        if (!pReader->dataModel().isValid()) {
            pReader.reset();
            return kUnreadable;
        }
        return Tyrn::eOk;
    } catch (const std::exception&) {
        pReader.reset();
        return kUnreadable;
    }
}

}

bool convertImageToBGRA(const TyString& filePath, TyGiImageBGRA32& image)
{
    std::unique_ptr<Ravo::FileReadDescriptor> pReader;
    if (openImageFile(filePath, pReader) != Tyrn::eOk)
        return false;
    const Ravo::Image decoded(*pReader, kReaderTileSize);
    KvIntImgServices* pServices = getKvIntImgServices();
    if (!pServices)
        return false;
    uint8_t* pPixels = nullptr;
    try {
        TyOutOfMemHandler guard;
        // The services allocate the pixels and return them through pPixels; a success without
        // pixels is treated as a failure. The picture passed in is replaced only after this point.
        if (!pServices->convertToBGRA32(decoded, decoded.width(), decoded.height(), pPixels) || !pPixels)
            return false;
    } catch (CTyrnMemoryException*) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The picture takes over the converted pixels, which releasePixels frees.
    image = TyGiImageBGRA32(decoded.width(), decoded.height(), pPixels);
    return true;
}

void swapRedWithBlue(TyGiImageBGRA32* pImage)
{
    if (!pImage || !pImage->image())
        return;
    // The swap is done in place, and the constness is cast away because the picture hands out its
    // pixels read-only. Bytes 10, 20, 30, 255 become 30, 20, 10, 255; green and alpha stay, and a
    // second call restores the first order.
    uint8_t* pPixel = const_cast<uint8_t*>(pImage->image());
    const uint64_t count = uint64_t(pImage->width()) * pImage->height();
    for (uint64_t i = 0; i < count; ++i, pPixel += 4)
        std::swap(pPixel[0], pPixel[2]);
}

void saveImageToDisk(TyGiImageBGRA32& image, const TyString& filePath)
{
    BITMAPINFOHEADER header;
    header.biWidth = int32_t(image.width());
    header.biHeight = int32_t(image.height());
    header.biBitCount = 32;
    KvIntImgServices* pServices = getKvIntImgServices();
    if (!pServices)
        return;
    swapRedWithBlue(&image);
    Ravo::Image* pBitmap = pServices->createImageFromBitmap(header, image.image());
    if (!pBitmap)
        return;
    pServices->writeImageFile(*pBitmap, filePath);
    // The image is released whether or not the file was written, and the caller is told of no
    // failure.
    pServices->releaseImage(pBitmap);
}

void releasePixels(TyGiImageBGRA32& image)
{
    // The array form matches the new[] that makePreview allocates with.
    delete[] image.image();
    // An empty picture replaces the old one, so the freed address is not kept in it.
    image = TyGiImageBGRA32();
}

}
