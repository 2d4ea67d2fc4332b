#pragma once
// A 32-bit raster handed to a drawing context: width x height pixels, row after row from the top
// row of the picture, 4 bytes a pixel in the order blue, green, red, alpha (so that a pixel read
// as a little-endian 32-bit word has alpha in its top byte). The pixels are not owned.
#include <cstdint>

class TyGiImageBGRA32 {
public:
    TyGiImageBGRA32() = default;
    TyGiImageBGRA32(uint32_t width, uint32_t height, const uint8_t* pPixels)
        : mWidth(width), mHeight(height), mpPixels(pPixels)
    {
    }

    uint32_t width() const { return mWidth; }
    uint32_t height() const { return mHeight; }
    // Null for an image without a pixel buffer.
    const uint8_t* image() const { return mpPixels; }
    // The size of the pixel buffer in bytes, computed in 64 bits so that no size wraps.
    uint64_t byteCount() const { return uint64_t(mWidth) * uint64_t(mHeight) * 4u; }

private:
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    const uint8_t* mpPixels = nullptr;
};
