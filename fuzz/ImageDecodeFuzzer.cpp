// Fuzz target of the image decoder: any bytes, written as the image file the projection engine
// leaves, go through convertImageToBGRA. A picture that comes back is within the imaging
// library's limits and decodes again to the same pixels; a refused file leaves the picture empty.
// Nothing may crash, leak or ask for more than the limits allow.
#include "FuzzHost.h"

#include "gi/TyGiImageBGRA32.h"
#include "imaging/Ravo.h"
#include "output/TyHvImageUtil.h"
#include "pal/TyPal.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "image-decoding property failed: %s\n", what);
    __builtin_trap();
}

TyString writeImage(const uint8_t* pData, size_t size)
{
    const std::string path = TyHvFuzzHost::workFolder() + "/HalvornView.png";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pData), std::streamsize(size));
    return tyFromPosixPath(path);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    TyHvFuzzHost::startOnce();
    const TyString path = writeImage(pData, size);
    TyGiImageBGRA32 picture;
    if (!TyHvImageUtil::convertImageToBGRA(path, picture)) {
        if (picture.image() || picture.width() || picture.height())
            fail("a refused file left a picture");
        return 0;
    }
    if (!picture.image() || !Ravo::DataModel::isWithinLimits(picture.width(), picture.height()))
        fail("a picture beyond the limits or without pixels");
    TyGiImageBGRA32 again;
    if (!TyHvImageUtil::convertImageToBGRA(path, again) || again.width() != picture.width() ||
        again.height() != picture.height() || std::memcmp(again.image(), picture.image(), picture.byteCount()) != 0)
        fail("the same file decoded differently");
    TyHvImageUtil::releasePixels(again);
    TyHvImageUtil::releasePixels(picture);
    return 0;
}
