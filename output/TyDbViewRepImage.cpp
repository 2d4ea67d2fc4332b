/*
 * Keeps a raster picture of a view as a drawing entity and draws it in its owner viewport. The
 * filed record holds the owner viewport, centre, size and pixel size, while the pixels are stored
 * apart as named binary data on the entity. A pixel size of zero stands for no pixels, and
 * storePixels sets the size only after the bytes are stored. For a viewport draw the bytes are
 * loaded into a cache, used by doDraw and released again. Reading fills local copies first and
 * stores them once the whole record has been read.
 */
#include "output/TyDbViewRepImage.h"

#include "db/DbUtil.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbBinaryData.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "gi/TyGiImageBGRA32.h"
#include "gi/TyGiViewportDraw.h"
#include "gi/TyGiWorldDraw.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

#include <algorithm>
#include <new>
#include <vector>

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepImage, TyDbEntity, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvEntityClassProxyFlags, u"TYDBVIEWREPIMAGE", kTyHvClassAppName);

namespace {

constexpr const char16_t* kSubclassName = u"TyDbViewRepImage";
constexpr uint16_t kCurrentVersion = 0;
// Returned for a stored version other than 0, which also covers a negative number read from DXF.
constexpr Tyrn::ErrorStatus kNewerVersion = Tyrn::ErrorStatus(301);

// The host's full id check: not null, resolvable, not erased.
constexpr int kValidateAll = 11;

// The pixel bytes of a pixel size, in 64 bits: no product of two 32-bit sizes wraps.
uint64_t pixelBytesOf(uint32_t pixelWidth, uint32_t pixelHeight)
{
    return uint64_t(pixelWidth) * uint64_t(pixelHeight) * 4u;
}

Tyrn::ErrorStatus dwgInImage(TyDbDwgFiler* pFiler, TyDbViewRepImage::Record& image)
{
    uint16_t version = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt16(&version); es != Tyrn::eOk)
        return es;
    if (version != kCurrentVersion)
        return kNewerVersion;
    TyDbSoftPointerId viewportId;
    // The reads from here on are not tested one by one; the filer's status at the end decides, and
    // the caller drops the local record on failure. The order must match dwgOutFields.
    pFiler->readSoftPointerId(&viewportId);
    pFiler->readPoint3d(&image.centerPoint);
    pFiler->readDouble(&image.width);
    pFiler->readDouble(&image.height);
    pFiler->readUInt32(&image.pixelWidth);
    pFiler->readUInt32(&image.pixelHeight);
    image.ownerViewportId = viewportId;
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus readDxfDouble(TyDbDxfFiler* pFiler, int groupCode, double& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rreal;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus readDxfPoint(TyDbDxfFiler* pFiler, int groupCode, TyGePoint3d& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus dxfInImage(TyDbDxfFiler* pFiler, TyDbViewRepImage::Record& image)
{
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, kSubclassName); es != Tyrn::eOk)
        return es;
    int32_t version = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, version); es != Tyrn::eOk)
        return es;
    if (version != kCurrentVersion)
        return kNewerVersion;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, image.ownerViewportId);
        es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDxfPoint(pFiler, TyDb::kDxfXCoord, image.centerPoint); es != Tyrn::eOk)
        return es;
    // Width and height share one group code, as the version and both pixel sizes share another, so
    // the order alone tells them apart: it must stay that of dxfOutFields.
    if (const Tyrn::ErrorStatus es = readDxfDouble(pFiler, TyDb::kDxfReal, image.width); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDxfDouble(pFiler, TyDb::kDxfReal, image.height); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, image.pixelWidth); es != Tyrn::eOk)
        return es;
    return tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, image.pixelHeight);
}

// Whether no pixel shows: every alpha byte is 0.
bool isFullyTransparent(const uint8_t* pPixels, uint64_t byteCount)
{
    // The alpha byte is the last of a pixel's four: two pixels in 8 bytes are tested at offsets 3
    // and 7. One non-zero alpha ends the search.
    for (uint64_t alpha = 3; alpha < byteCount; alpha += 4) {
        if (pPixels[alpha] != 0)
            return false;
    }
    return true;
}

}

TyDbViewRepImage::TyDbViewRepImage() = default;

TyDbViewRepImage::~TyDbViewRepImage() = default;

TyDbObjectId TyDbViewRepImage::ownerViewportId() const
{
    assertReadEnabled();
    return mRecord.ownerViewportId;
}

void TyDbViewRepImage::setOwnerViewportId(const TyDbObjectId& viewportId)
{
    assertWriteEnabled();
    mRecord.ownerViewportId = viewportId;
}

TyGePoint3d TyDbViewRepImage::centerPoint() const
{
    assertReadEnabled();
    return mRecord.centerPoint;
}

void TyDbViewRepImage::setCenterPoint(const TyGePoint3d& center)
{
    assertWriteEnabled();
    mRecord.centerPoint = center;
}

double TyDbViewRepImage::getWidth() const
{
    assertReadEnabled();
    return mRecord.width;
}

void TyDbViewRepImage::setWidth(double width)
{
    assertWriteEnabled();
    mRecord.width = width;
}

double TyDbViewRepImage::getHeight() const
{
    assertReadEnabled();
    return mRecord.height;
}

void TyDbViewRepImage::setHeight(double height)
{
    assertWriteEnabled();
    mRecord.height = height;
}

TyGeMatrix3d TyDbViewRepImage::getModelCoordinate() const
{
    return mModelCoordinate;
}

void TyDbViewRepImage::setModelCoordinate(const TyGeMatrix3d& placement)
{
    // The placement is kept outside the record, so it is not filed; doDraw applies it to the
    // picture's corner and edges.
    mModelCoordinate = placement;
}

uint32_t TyDbViewRepImage::getPixelWidth() const
{
    assertReadEnabled();
    return mRecord.pixelWidth;
}

uint32_t TyDbViewRepImage::getPixelHeight() const
{
    assertReadEnabled();
    return mRecord.pixelHeight;
}

void TyDbViewRepImage::setImageData(const TyGiImageBGRA32& image)
{
    assertWriteEnabled();
    if (!image.image()) {
        storePixels(0, 0, nullptr);
        return;
    }
    storePixels(image.width(), image.height(), image.image());
}

void TyDbViewRepImage::setImageData(const uint8_t* pBytes)
{
    assertWriteEnabled();
    // The caller gives no length, so the buffer must hold the pixel size already on record, four
    // bytes a pixel: 2 by 2 needs 16 bytes. Without a buffer or a size the picture stays as it is,
    // unlike the overload above, which clears it for an image without pixels.
    if (!pBytes || mRecord.pixelWidth == 0 || mRecord.pixelHeight == 0)
        return;
    // The sizes go by value, so storePixels can zero the record's fields before it uses them.
    storePixels(mRecord.pixelWidth, mRecord.pixelHeight, pBytes);
}

// The store runs under the out-of-memory guard: pixels that do not fit in memory leave the
// image without pixels, and nothing reaches the caller.
void TyDbViewRepImage::storePixels(uint32_t pixelWidth, uint32_t pixelHeight, const uint8_t* pBytes)
{
    // Zeroed before anything can fail: an early return then leaves an image that getRawImageBytes
    // and doDraw take as having no pixels, not an old size beside other bytes.
    mRecord.pixelWidth = 0;
    mRecord.pixelHeight = 0;
    if (!pBytes)
        return;
    const uint64_t byteCount = pixelBytesOf(pixelWidth, pixelHeight);
    if (byteCount > uint64_t(INT64_MAX))
        return;
    try {
        if (tydbSetBinaryData(this, kPixelDataName, pBytes, int64_t(byteCount)) != Tyrn::eOk)
            return;
    } catch (const std::bad_alloc&) {
        return;
    }
    mRecord.pixelWidth = pixelWidth;
    mRecord.pixelHeight = pixelHeight;
}

std::unique_ptr<uint8_t[]> TyDbViewRepImage::getRawImageBytes() const
{
    assertReadEnabled();
    const uint64_t expected = pixelBytesOf(mRecord.pixelWidth, mRecord.pixelHeight);
    if (expected == 0)
        return nullptr;
    try {
        std::vector<uint8_t> stored;
        // Bytes of another length than the pixel size calls for are not handed out: with 2 by 2
        // pixels 16 are expected, and 12 stored bytes give null. doDraw relies on this, as it
        // knows the buffer's length only from the pixel size.
        if (tydbGetBinaryData(this, kPixelDataName, stored) != Tyrn::eOk || stored.size() != expected)
            return nullptr;
        std::unique_ptr<uint8_t[]> pBytes(new uint8_t[stored.size()]);
        std::copy(stored.begin(), stored.end(), pBytes.get());
        return pBytes;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void TyDbViewRepImage::setRawImageBytes(std::unique_ptr<uint8_t[]> pBytes)
{
    // Takes over the buffer for a draw without a database, where subWorldDraw uses it as it is. It
    // must cover the recorded pixel size; subViewportDraw replaces and releases it.
    mpPixelCache = std::move(pBytes);
}

Tyrn::ErrorStatus TyDbViewRepImage::audit(TyDbAuditInfo* pAuditInfo)
{
    const Tyrn::ErrorStatus baseStatus = TyDbEntity::audit(pAuditInfo);
    // The owner is checked in pass 2 only, and for an image in a database; otherwise the base
    // result stands.
    if (!database() || !pAuditInfo || pAuditInfo->auditPass() != 2)
        return baseStatus;
    if (DbUtil::validateId(mRecord.ownerViewportId, nullptr, kValidateAll) == Tyrn::eOk)
        return baseStatus;
    pAuditInfo->errorsFound(1);
    if (!pAuditInfo->fixErrors())
        return Tyrn::eAuditErrorsFound;
    TyDbObjectAccess access;
    // Erasing needs the image open for write; if that fails, the error stays counted as found but
    // not as fixed.
    if (access.forWrite(this, nullptr) != Tyrn::eOk)
        return Tyrn::eAuditErrorsFound;
    // An image that no viewport shows any more cannot be seen: it goes.
    if (!isErased())
        erase();
    pAuditInfo->errorsFixed(1);
    // An error of the base audit is passed on rather than hidden behind eAuditFixedAll.
    return baseStatus == Tyrn::eOk ? Tyrn::eAuditFixedAll : baseStatus;
}

Tyrn::ErrorStatus TyDbViewRepImage::subTransformBy(const TyGeMatrix3d&)
{
    // Reports success without moving: the place comes from the centre and the model coordinate,
    // which a transformation of the entity leaves alone.
    return Tyrn::eOk;
}

bool TyDbViewRepImage::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    // False leaves an image in a database to subViewportDraw, which compares the viewport with the
    // owner. One without a database draws from the cache, but not into a proxy picture.
    if (database())
        return false;
    if (pWorldDraw->regenType() != kTyGiForProxyPicture)
        doDraw(pWorldDraw->geometry());
    return true;
}

void TyDbViewRepImage::subViewportDraw(TyGiViewportDraw* pViewportDraw)
{
    if (pViewportDraw->viewportId() != mRecord.ownerViewportId)
        return;
    mpPixelCache = getRawImageBytes();
    doDraw(pViewportDraw->geometry());
    mpPixelCache.reset();
}

void TyDbViewRepImage::doDraw(TyGiGeometry& geometry) const
{
    if (!mpPixelCache || mRecord.pixelWidth == 0 || mRecord.pixelHeight == 0)
        return;
    const uint64_t byteCount = pixelBytesOf(mRecord.pixelWidth, mRecord.pixelHeight);
    // In a cloud-design document the raster waits while the application holds evaluation back,
    // and a picture of nothing but transparent pixels is not drawn at all.
    if (tyIsLumbraDoc() && (tyIsApplicationStateSuspended() || isFullyTransparent(mpPixelCache.get(), byteCount)))
        return;
    // The centre becomes the lower left corner, with z set to 0: centre (10, 5), width 4 and
    // height 2 give the corner (8, 4, 0) and the edges (4, 0, 0) and (0, 2, 0).
    TyGePoint3d origin(mRecord.centerPoint.x - mRecord.width * 0.5, mRecord.centerPoint.y - mRecord.height * 0.5, 0);
    TyGeVector3d alongRows(mRecord.width, 0, 0);
    TyGeVector3d alongColumns(0, mRecord.height, 0);
    // The corner is a point and takes the whole placement, its shift included; the edges are
    // vectors, which a shift does not change.
    origin.transformBy(mModelCoordinate);
    alongRows.transformBy(mModelCoordinate);
    alongColumns.transformBy(mModelCoordinate);
    geometry.image(TyGiImageBGRA32(mRecord.pixelWidth, mRecord.pixelHeight, mpPixelCache.get()), origin, alongRows,
                   alongColumns, TyGiGeometry::kTransparency8Bit);
}

Tyrn::ErrorStatus TyDbViewRepImage::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeUInt16(kCurrentVersion);
    pFiler->writeSoftPointerId(mRecord.ownerViewportId);
    pFiler->writePoint3d(mRecord.centerPoint);
    pFiler->writeDouble(mRecord.width);
    pFiler->writeDouble(mRecord.height);
    pFiler->writeUInt32(mRecord.pixelWidth);
    pFiler->writeUInt32(mRecord.pixelHeight);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepImage::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    TyDbViewRepImage::Record image;
    if (const Tyrn::ErrorStatus es = dwgInImage(pFiler, image); es != Tyrn::eOk)
        return es;
    // Both parts are taken together, after the last read that can fail, so a broken record leaves
    // the entity as it was.
    storeHostPart(part);
    mRecord = image;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepImage::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The subclass marker must come before the fields: dxfInImage looks for it first and gives up
    // when that fails.
    pFiler->writeSubclassData(kSubclassName);
    pFiler->writeInt32(TyDb::kDxfInt32, kCurrentVersion);
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mRecord.ownerViewportId);
    pFiler->writePoint3d(TyDb::kDxfXCoord, mRecord.centerPoint);
    pFiler->writeDouble(TyDb::kDxfReal, mRecord.width);
    pFiler->writeDouble(TyDb::kDxfReal, mRecord.height);
    pFiler->writeUInt32(TyDb::kDxfInt32, mRecord.pixelWidth);
    pFiler->writeUInt32(TyDb::kDxfInt32, mRecord.pixelHeight);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepImage::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    TyDbViewRepImage::Record image;
    if (const Tyrn::ErrorStatus es = dxfInImage(pFiler, image); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    mRecord = image;
    return Tyrn::eOk;
}
