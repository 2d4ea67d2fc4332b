#pragma once
// The imaging services: images over memory buffers or from a Windows bitmap header and its pixels,
// conversion of an image into a 32-bit pixel buffer, writing an image as a PNG file, and releasing
// the images they made.
#include "TyHostExport.h"
#include "imaging/Ravo.h"
#include "pal/TyString.h"

#include <cstdint>

// The Windows bitmap information header (40 bytes) the services make images from.
struct BITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

class TYHOST_EXPORT KvIntImgServices {
public:
    // An image over the caller's buffer (not owned); null when the sizes do not fit the buffer or
    // the bits a pixel are not 32.
    Ravo::Image* createImage(uint8_t* pBuffer, uint64_t byteCount, uint64_t rowBytes, uint32_t width,
                             uint32_t height, uint32_t bitsPerPixel);
    // An image owning a copy of the pixels: top-down rows of red, green, blue, alpha, as many as
    // the header says (32 bits a pixel, uncompressed, positive sizes); null otherwise.
    Ravo::Image* createImageFromBitmap(const BITMAPINFOHEADER& header, const uint8_t* pPixels);
    // Decodes or copies the image into a new buffer of width x height pixels of blue, green, red,
    // alpha, allocated with new[] and handed to the caller. The size must be the image's own and
    // within the library's limits, checked before anything is allocated; false and no buffer
    // otherwise, or when decoding fails. An allocation that fails throws.
    bool convertToBGRA32(const Ravo::Image& image, uint32_t width, uint32_t height, uint8_t*& pBuffer);
    // Writes the image as a PNG file at the Windows-style path; false when it cannot.
    bool writeImageFile(const Ravo::Image& image, const TyString& path);
    void releaseImage(Ravo::Image* pImage);
};

// The process's imaging services; null when they are not available.
TYHOST_EXPORT KvIntImgServices* getKvIntImgServices();
// Tests: whether the services are available (they are by default).
TYHOST_EXPORT void tyimgSetServicesAvailableForTests(bool available);
