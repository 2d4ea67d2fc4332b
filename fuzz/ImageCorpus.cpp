// Writes the seed corpus of the image-decoding fuzz target: pictures from the test-side PNG
// writer in every form the decoder reads, and the edges a decoder must refuse (a header cut
// short, a damaged checksum, a size beyond the limits).
//   make_image_corpus fuzz/corpus/image_decode
#include "TyHvPngWriter.h"

#include <cstdio>
#include <string>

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
    written &= tyhvWriteFile(folder + "/beyond-limits.png", tyhvPngClaimingSize(png, 100000, 100000));
    return written ? 0 : 1;
}
