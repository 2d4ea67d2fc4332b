#pragma once
// The shaded image of a drawing view: an entity of model space that draws a 32-bit raster of the
// view's bodies in a rectangle, only in its owner viewport (the view's image viewport). Its
// pixels live beside its record, as binary data of the entity, and are loaded only to be drawn.
#include "TyHvExport.h"
#include "db/TyDbEntity.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"

#include <cstdint>
#include <memory>

class TyGiGeometry;
class TyGiImageBGRA32;

class TYHV_EXPORT TyDbViewRepImage : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepImage);
    TyDbViewRepImage();
    ~TyDbViewRepImage() override;

    // The name of the binary data that holds the pixels.
    static constexpr const char16_t* kPixelDataName = u"TYRN_VIEWREPIMAGE_PIXELDATA";

    // The viewport in which alone the image is drawn (a soft pointer).
    TyDbObjectId ownerViewportId() const;
    void setOwnerViewportId(const TyDbObjectId& viewportId);
    // The centre of the rectangle; only x and y place it, at z = 0 before the placement matrix.
    TyGePoint3d centerPoint() const;
    void setCenterPoint(const TyGePoint3d& center);
    // The size of the rectangle in drawing units.
    double getWidth() const;
    void setWidth(double width);
    double getHeight() const;
    void setHeight(double height);
    // The placement of the rectangle: identity when made, not filed. Neither asserts access.
    TyGeMatrix3d getModelCoordinate() const;
    void setModelCoordinate(const TyGeMatrix3d& placement);
    // The number of pixel columns and rows; both 0 for an image without pixels.
    uint32_t getPixelWidth() const;
    uint32_t getPixelHeight() const;

    // Stores the image's pixels and takes its pixel size. An image without a pixel buffer, or
    // pixels that cannot be stored (memory runs out, the entity is not in a database), leave
    // the entity without pixels: pixel size 0 x 0.
    void setImageData(const TyGiImageBGRA32& image);
    // Stores pixel width x pixel height x 4 bytes of `pBytes` under the current pixel size; only
    // for non-null bytes and a pixel size without a 0. A failed store leaves no pixels, as above.
    void setImageData(const uint8_t* pBytes);
    // The stored pixels: exactly pixel width x pixel height x 4 bytes, or null when there are
    // none or what is stored does not match the pixel size.
    std::unique_ptr<uint8_t[]> getRawImageBytes() const;
    // Frees the pixel cache and keeps the given bytes (pixel width x pixel height x 4) as the new
    // cache; an image outside a database draws from it.
    void setRawImageBytes(std::unique_ptr<uint8_t[]> pBytes);

    // An image whose owner viewport is no longer valid is erased when errors are fixed
    // (eAuditFixedAll unless the base found errors) and reported otherwise (eAuditErrorsFound).
    Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo) override;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // Moving or scaling the image changes nothing: the view places it.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    // An image of a database leaves its drawing to each viewport (false). A copy outside any
    // database (a drag preview) draws from its pixel cache, except for a proxy picture; true.
    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;
    // Draws only in the owner viewport, with the stored pixels loaded for this drawing alone.
    void subViewportDraw(TyGiViewportDraw* pViewportDraw) override;

private:
    // Draws the pixel cache as a raster over the rectangle placed by the model coordinate.
    void doDraw(TyGiGeometry& geometry) const;
    // Frees the pixel cache and stores the new pixel size: the size only when the bytes are
    // stored, else 0 x 0.
    void storePixels(uint32_t pixelWidth, uint32_t pixelHeight, const uint8_t* pBytes);

public:
    // What the entity files of itself; a reader reads one whole before it stores it.
    struct Record {
        TyDbObjectId ownerViewportId;
        TyGePoint3d centerPoint;
        double width = 0.0;
        double height = 0.0;
        uint32_t pixelWidth = 0;
        uint32_t pixelHeight = 0;
    };

private:
    Record mRecord;
    TyGeMatrix3d mModelCoordinate;
    std::unique_ptr<uint8_t[]> mpPixelCache;
};
