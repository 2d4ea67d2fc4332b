/*
 * Moves 32-bit pictures between caller buffers, Ravo images and PNG files. createImage lays an
 * image over memory the caller passes, createImageFromBitmap copies the pixels, and
 * convertToBGRA32 yields a new packed buffer, either decoded through the image's reader or
 * converted from its pixels. Images made here go back through releaseImage. getKvIntImgServices
 * hands out one shared object, or null while the availability flag is off, so callers must test
 * the result.
 */
#include "imaging/KvIntImgServices.h"

#include "pal/TyPal.h"

#include <png.h>

#include <cstring>
#include <new>

namespace {

bool gServicesAvailable = true;

// Copies an image laid over pixels of red, green, blue, alpha into blue, green, red, alpha.
void copySwappingRedAndBlue(const Ravo::Image& image, uint8_t* pTarget)
{
    for (uint32_t row = 0; row < image.height(); ++row) {
        // Source rows may carry padding, so they advance by rowBytes, while the target is packed:
        // at width 3 its row 2 starts at byte 24.
        const uint8_t* pSource = image.pixels() + row * image.rowBytes();
        uint8_t* pOut = pTarget + uint64_t(row) * image.width() * 4;
        for (uint32_t column = 0; column < image.width(); ++column, pSource += 4, pOut += 4) {
            pOut[0] = pSource[2];
            pOut[1] = pSource[1];
            pOut[2] = pSource[0];
            pOut[3] = pSource[3];
        }
    }
}

}

Ravo::Image* KvIntImgServices::createImage(uint8_t* pBuffer, uint64_t byteCount, uint64_t rowBytes, uint32_t width,
                                           uint32_t height, uint32_t bitsPerPixel)
{
    const Ravo::DataModel model(width, height, Ravo::DataModel::k32Bit);
    // At width 100 and height 50 a row needs at least 400 bytes; with rows of 416 the buffer must
    // hold 20800.
    if (!pBuffer || bitsPerPixel != 32 || !model.isValid() || rowBytes < uint64_t(width) * 4 ||
        byteCount < rowBytes * height)
        return nullptr;
    // No pixels are copied, so the buffer must outlive the image.
    return new Ravo::Image(pBuffer, byteCount, rowBytes, model);
}

Ravo::Image* KvIntImgServices::createImageFromBitmap(const BITMAPINFOHEADER& header, const uint8_t* pPixels)
{
    // Only the plain 40-byte header with uncompressed 32-bit pixels passes; at 32 bits rows need
    // no padding, so width times height times 4 is the whole size.
    if (!pPixels || header.biSize != 40 || header.biBitCount != 32 || header.biCompression != 0 ||
        header.biWidth <= 0 || header.biHeight <= 0)
        return nullptr;
    const Ravo::DataModel model(uint32_t(header.biWidth), uint32_t(header.biHeight), Ravo::DataModel::k32Bit);
    if (!model.isValid())
        return nullptr;
    const uint64_t byteCount = uint64_t(model.width()) * model.height() * 4;
    return new Ravo::Image(std::vector<uint8_t>(pPixels, pPixels + byteCount), model);
}

bool KvIntImgServices::convertToBGRA32(const Ravo::Image& image, uint32_t width, uint32_t height, uint8_t*& pBuffer)
{
    // Cleared first so that a refusal leaves the caller with null; on success the caller owns an
    // array from new[].
    pBuffer = nullptr;
    const Ravo::DataModel& model = image.dataModel();
    if (!model.isValid() || width != model.width() || height != model.height() ||
        !Ravo::DataModel::isWithinLimits(width, height))
        return false;
    // Within the limits the product cannot wrap: the size is known before anything is allocated.
    const uint64_t byteCount = uint64_t(width) * height * 4;
    uint8_t* pPixels = new uint8_t[byteCount];
    const bool converted = image.reader() ? image.reader()->codec().decodeBGRA(image.reader()->bytes(), model, pPixels)
                                          : image.pixels() != nullptr;
    if (!converted) {
        delete[] pPixels;
        return false;
    }
    if (!image.reader())
        copySwappingRedAndBlue(image, pPixels);
    pBuffer = pPixels;
    return true;
}

bool KvIntImgServices::writeImageFile(const Ravo::Image& image, const TyString& path)
{
    if (!image.pixels() || !image.dataModel().isValid() || path.isEmpty())
        return false;
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width();
    png.height = image.height();
    png.format = PNG_FORMAT_RGBA;
    const std::string posixPath = tyToPosixPath(path);
    // libpng counts the stride in components, one byte each in this format, so rowBytes serves as
    // it is.
    const bool written = png_image_write_to_file(&png, posixPath.c_str(), 0, image.pixels(),
                                                 png_int_32(image.rowBytes()), nullptr) != 0;
    png_image_free(&png);
    return written;
}

void KvIntImgServices::releaseImage(Ravo::Image* pImage)
{
    delete pImage;
}

KvIntImgServices* getKvIntImgServices()
{
    static KvIntImgServices services;
    return gServicesAvailable ? &services : nullptr;
}

void tyimgSetServicesAvailableForTests(bool available)
{
    gServicesAvailable = available;
}
