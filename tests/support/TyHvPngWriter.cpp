/*
 * Encodes RGBA pictures as PNG bytes in memory through libpng and offers helpers that make a test
 * picture, write bytes to a file and change the size a PNG header states. For encoding,
 * encodingOf() first turns the pixels into finished rows and a palette, then write() makes the
 * libpng calls that can fail. tyhvEncodePng() owns the buffers and the libpng structures
 * throughout, so it can release them whichever way write() ends. Changing the stated size works on
 * finished bytes and needs no libpng.
 */
#include "TyHvPngWriter.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

namespace {

// libpng delivers the file in pieces, in order; each is appended to the vector registered as its
// io pointer.
void appendToBuffer(png_structp pPng, png_bytep pData, png_size_t length)
{
    auto* pBuffer = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(pPng));
    pBuffer->insert(pBuffer->end(), pData, pData + length);
}

// The vector needs no flushing, but a null callback would make libpng fall back on its default,
// which takes the io pointer for a FILE*.
void flushNothing(png_structp) {}

// The checksum of a PNG chunk: CRC-32 over its type and data.
uint32_t crc32Of(const uint8_t* pBytes, size_t count)
{
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= pBytes[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A 32-bit number as PNG stores it, most significant byte first.
void putBigEndian(std::vector<uint8_t>& png, size_t at, uint32_t value)
{
    // 258 is stored as 00 00 01 02. The bytes are overwritten in place, so the vector must already
    // reach at + 4.
    for (int i = 0; i < 4; ++i)
        png[at + i] = uint8_t(value >> (24 - 8 * i));
}

// The defaults describe plain 8-bit RGBA; encodingOf() changes only what a form does differently.
// Entry i of the palette and of paletteAlpha belong to the same colour.
struct Encoding {
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    int interlace = PNG_INTERLACE_NONE;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    // The rows as libpng takes them, prepared before it starts: it reports errors by a long jump.
    std::vector<std::vector<png_byte>> rows;
};

Encoding encodingOf(const TyHvPngPicture& picture, TyHvPngPicture::Form form)
{
    Encoding encoding;
    if (form == TyHvPngPicture::kInterlacedRgba)
        encoding.interlace = PNG_INTERLACE_ADAM7;
    if (form == TyHvPngPicture::kRgb)
        encoding.colorType = PNG_COLOR_TYPE_RGB;
    if (form == TyHvPngPicture::kPalette)
        encoding.colorType = PNG_COLOR_TYPE_PALETTE;
    if (form == TyHvPngPicture::kRgba16)
        encoding.bitDepth = 16;
    std::vector<uint32_t> colours;
    for (uint32_t y = 0; y < picture.height; ++y) {
        std::vector<png_byte> row;
        for (uint32_t x = 0; x < picture.width; ++x) {
            // Widened before multiplying, so large pictures do not wrap at 32 bits. With width 4,
            // the pixel x = 1, y = 2 is number 9 and starts at byte 36.
            const uint8_t* p = picture.rgba.data() + (uint64_t(y) * picture.width + x) * 4;
            if (form == TyHvPngPicture::kPalette) {
                // Alpha is part of the key: the same colour at two opacities takes two palette
                // entries.
                const uint32_t colour = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
                auto found = std::find(colours.begin(), colours.end(), colour);
                if (found == colours.end()) {
                    colours.push_back(colour);
                    encoding.palette.push_back({p[0], p[1], p[2]});
                    encoding.paletteAlpha.push_back(p[3]);
                    found = colours.end() - 1;
                }
                // Entries are numbered in order of first appearance. An index above 255 would be
                // cut off here, but tyhvEncodePng() drops such an encoding before writing it.
                row.push_back(png_byte(found - colours.begin()));
                continue;
            }
            const int channels = form == TyHvPngPicture::kRgb ? 3 : 4;
            for (int c = 0; c < channels; ++c) {
                row.push_back(p[c]);
                // Doubling the byte multiplies it by 257, so 0xAB becomes 0xABAB and 255 becomes
                // 65535, the full 16-bit range. Byte order does not matter with two equal halves.
                if (encoding.bitDepth == 16)
                    row.push_back(p[c]);
            }
        }
        encoding.rows.push_back(std::move(row));
    }
    return encoding;
}

bool write(png_structp pPng, png_infop pInfo, const TyHvPngPicture& picture, Encoding& encoding,
           std::vector<uint8_t>& buffer, std::vector<png_bytep>& rows)
{
    // A libpng error jumps back to here and makes the result false. The jump runs no destructors,
    // so this function must not hold objects that need one; the vectors belong to the caller.
    if (setjmp(png_jmpbuf(pPng)))
        return false;
    png_set_write_fn(pPng, &buffer, appendToBuffer, flushNothing);
    png_set_IHDR(pPng, pInfo, picture.width, picture.height, encoding.bitDepth, encoding.colorType,
                 encoding.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (encoding.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(pPng, pInfo, encoding.palette.data(), int(encoding.palette.size()));
        png_set_tRNS(pPng, pInfo, encoding.paletteAlpha.data(), int(encoding.paletteAlpha.size()), nullptr);
    }
    // The channels are sRGB-encoded in every form, so that a reader converting 16 bits to 8 only
    // scales them.
    png_set_sRGB(pPng, pInfo, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(pPng, pInfo);
    // Also makes the separate Adam7 passes for the interlaced form, from the same full rows.
    png_write_image(pPng, rows.data());
    png_write_end(pPng, nullptr);
    return true;
}

}

std::vector<uint8_t> tyhvEncodePng(const TyHvPngPicture& picture, TyHvPngPicture::Form form)
{
    // encodingOf() indexes the pixels without checks and relies on this exact size.
    if (picture.width == 0 || picture.height == 0 ||
        picture.rgba.size() != uint64_t(picture.width) * picture.height * 4)
        return {};
    Encoding encoding = encodingOf(picture, form);
    if (encoding.palette.size() > 256)
        return {};
    std::vector<png_bytep> rows;
    // Pointers into encoding.rows, which must not change until writing is done.
    for (std::vector<png_byte>& row : encoding.rows)
        rows.push_back(row.data());
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!pPng)
        return {};
    png_infop pInfo = png_create_info_struct(pPng);
    std::vector<uint8_t> buffer;
    const bool written = pInfo && write(pPng, pInfo, picture, encoding, buffer, rows);
    // Reached after success and failure alike; it also copes with an info structure that was never
    // created.
    png_destroy_write_struct(&pPng, &pInfo);
    return written ? buffer : std::vector<uint8_t>();
}

// Pixel (3,5) is 3, 5, 8, 252. Channels wrap at 256, but up to 256 by 256 no two pixels are equal,
// so a picture of more than 256 pixels has too many colours for the palette form.
TyHvPngPicture tyhvGradientPicture(uint32_t width, uint32_t height)
{
    TyHvPngPicture picture{width, height, {}};
    picture.rgba.reserve(uint64_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            picture.rgba.push_back(uint8_t(x));
            picture.rgba.push_back(uint8_t(y));
            picture.rgba.push_back(uint8_t(x + y));
            picture.rgba.push_back(uint8_t(255 - x));
        }
    }
    return picture;
}

bool tyhvWriteFile(const std::string& posixPath, const std::vector<uint8_t>& bytes)
{
    std::FILE* pFile = std::fopen(posixPath.c_str(), "wb");
    if (!pFile)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    // The close comes first so that it happens even after a short write, and it counts because
    // buffered bytes may only fail to reach the disk then.
    return std::fclose(pFile) == 0 && written;
}

// The array must hold at least 33 bytes, the end of the header checksum. The image data stays as
// it was and no longer fits the stated size.
std::vector<uint8_t> tyhvPngClaimingSize(std::vector<uint8_t> png, uint32_t width, uint32_t height)
{
    // The header chunk follows the 8-byte signature: length, type, width, height, five bytes
    // more, then its checksum over type and data.
    constexpr size_t kWidthAt = 16;
    constexpr size_t kHeightAt = 20;
    constexpr size_t kChecksumAt = 29;
    constexpr size_t kTypeAt = 12;
    constexpr size_t kTypeAndDataLength = 17;
    putBigEndian(png, kWidthAt, width);
    putBigEndian(png, kHeightAt, height);
    // Must follow both size changes, since the checksum covers them: 4 bytes of type and 13 of
    // data, from byte 12 up to 29.
    putBigEndian(png, kChecksumAt, crc32Of(png.data() + kTypeAt, kTypeAndDataLength));
    return png;
}
