#pragma once
// A writer of PNG files for tests of image decoding: pictures of known pixels in each form the
// decoder must read (true colour with or without alpha, palette, 16 bits a channel, interlaced),
// as bytes or as a file. The pixels go in as top-down rows of red, green, blue, alpha.
#include <cstdint>
#include <string>
#include <vector>

struct TyHvPngPicture {
    enum Form { kRgb, kRgba, kPalette, kRgba16, kInterlacedRgba };
    uint32_t width = 0;
    uint32_t height = 0;
    // width x height x 4 bytes; a palette picture takes each distinct colour into its palette
    // (at most 256), an RGB one drops the alpha bytes.
    std::vector<uint8_t> rgba;
};

// The PNG file's bytes; empty when libpng refuses the picture.
std::vector<uint8_t> tyhvEncodePng(const TyHvPngPicture& picture, TyHvPngPicture::Form form);
// A picture whose pixel (x, y) has red x, green y, blue x + y and alpha 255 - x (all mod 256).
TyHvPngPicture tyhvGradientPicture(uint32_t width, uint32_t height);
// The PNG file with its header claiming another size, the header's checksum made to match, so
// that only the claimed size can make a decoder refuse it.
std::vector<uint8_t> tyhvPngClaimingSize(std::vector<uint8_t> png, uint32_t width, uint32_t height);
// Writes the bytes to the POSIX path; false when the file cannot be written.
bool tyhvWriteFile(const std::string& posixPath, const std::vector<uint8_t>& bytes);
