/*
 * Encodes RGBA pixels as a PNG in memory and turns PNG bytes into a base64 data URI. The encoder
 * checks the size, prepares row pointers, and lets libpng append its output to a vector through a
 * callback.
 */
#include "TyPlotPng.h"

#include <png.h>

#include <csetjmp>

namespace {

void appendToBuffer(png_structp pPng, png_bytep pData, png_size_t length)
{
    auto* pBuffer = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(pPng));
    pBuffer->insert(pBuffer->end(), pData, pData + length);
}

// With a null flush function libpng would use its default, which expects a C file.
void flushNothing(png_structp) {}

// libpng reports its errors by a long jump back to the setjmp of the writer; it must not unwind
// through C++ frames that own anything, so the rows are prepared before it starts.
bool writePng(png_structp pPng, png_infop pInfo, std::vector<uint8_t>& buffer, const std::vector<png_bytep>& rows,
              uint32_t width, uint32_t height)
{
    // Returns zero at first; a libpng error in the calls below comes back here with a nonzero
    // value.
    if (setjmp(png_jmpbuf(pPng)))
        return false;
    png_set_write_fn(pPng, &buffer, appendToBuffer, flushNothing);
    png_set_IHDR(pPng, pInfo, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    png_write_image(pPng, const_cast<png_bytepp>(rows.data()));
    png_write_end(pPng, nullptr);
    return true;
}

}

std::vector<uint8_t> typlotEncodePng(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height)
{
    // Widening to size_t first keeps the product from wrapping at 32 bits.
    if (width == 0 || height == 0 || rgba.size() != size_t(width) * height * 4)
        return {};
    std::vector<png_bytep> rows(height);
    // The rows point into rgba without copying; the cast only satisfies libpng's signature.
    for (uint32_t row = 0; row < height; ++row)
        rows[row] = const_cast<png_bytep>(rgba.data() + size_t(row) * width * 4);
    std::vector<uint8_t> buffer;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!pPng)
        return {};
    png_infop pInfo = png_create_info_struct(pPng);
    const bool written = pInfo && writePng(pPng, pInfo, buffer, rows, width, height);
    // Runs on success and failure alike, also when pInfo is null.
    png_destroy_write_struct(&pPng, &pInfo);
    if (!written)
        return {};
    return buffer;
}

std::string typlotPngDataUri(const std::vector<uint8_t>& png)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string uri = "data:image/png;base64,";
    uri.reserve(uri.size() + (png.size() + 2) / 3 * 4);
    for (size_t i = 0; i < png.size(); i += 3) {
        const size_t left = png.size() - i;
        // Absent bytes count as zero and their digits become '='. A lone byte 0xFF gives indexes
        // 63 and 48, hence "/w==".
        const uint32_t group = uint32_t(png[i]) << 16 | (left > 1 ? uint32_t(png[i + 1]) << 8 : 0u)
            | (left > 2 ? uint32_t(png[i + 2]) : 0u);
        uri += kDigits[group >> 18 & 63];
        uri += kDigits[group >> 12 & 63];
        uri += left > 1 ? kDigits[group >> 6 & 63] : '=';
        uri += left > 2 ? kDigits[group & 63] : '=';
    }
    return uri;
}
