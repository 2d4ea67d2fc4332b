// Writes the seed corpus of the image-decoding fuzz target: pictures from the test-side PNG
// writer in every form the decoder reads, and the edges a decoder must refuse (a header cut
// short, a damaged checksum, a size beyond the limits).
//   make_image_corpus fuzz/corpus/image_decode
#include "TyHvPngWriter.h"

#include <cstdio>
#include <string>

namespace {

void put(std::vector<uint8_t>& png, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        png[at + i] = uint8_t(value >> (24 - 8 * i));
}

uint32_t crc32Of(const uint8_t* pBytes, size_t count)
{
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= pBytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_image_corpus FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const TyHvPngPicture picture = tyhvGradientPicture(17, 9);
    struct Seed {
        const char* name;
        TyHvPngPicture::Form form;
    };
    const Seed seeds[] = {
        {"rgb.png", TyHvPngPicture::kRgb},         {"rgba.png", TyHvPngPicture::kRgba},
        {"palette.png", TyHvPngPicture::kPalette}, {"rgba16.png", TyHvPngPicture::kRgba16},
        {"interlaced.png", TyHvPngPicture::kInterlacedRgba},
    };
    bool written = true;
    for (const Seed& seed : seeds)
        written &= tyhvWriteFile(folder + "/" + seed.name, tyhvEncodePng(picture, seed.form));
    const std::vector<uint8_t> png = tyhvEncodePng(picture, TyHvPngPicture::kRgba);
    written &= tyhvWriteFile(folder + "/cut-header.png", std::vector<uint8_t>(png.begin(), png.begin() + 20));
    std::vector<uint8_t> badCrc = png;
    badCrc[29] ^= 0x55;
    written &= tyhvWriteFile(folder + "/bad-checksum.png", badCrc);
    std::vector<uint8_t> huge = png;
    put(huge, 16, 100000);
    put(huge, 20, 100000);
    put(huge, 29, crc32Of(huge.data() + 12, 17));
    written &= tyhvWriteFile(folder + "/beyond-limits.png", huge);
    return written ? 0 : 1;
}
