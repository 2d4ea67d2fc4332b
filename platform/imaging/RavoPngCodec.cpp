/*
 * Reads PNG data from memory through libpng's simplified interface. A file is first recognised by
 * its 8-byte signature, then readHeader takes the size, and decodeBGRA later reads the same bytes
 * again into a buffer the caller has sized from that model.
 */
#include "RavoPngCodec.h"

#include <png.h>

#include <cstring>

namespace Ravo {
namespace {

class PngCodec : public Codec {
public:
    const char* name() const override { return "PNG"; }

    bool matchesSignature(const uint8_t* pBytes, size_t count) const override
    {
        return count >= 8 && png_sig_cmp(pBytes, 0, 8) == 0;
    }

    DataModel readHeader(const std::vector<uint8_t>& bytes) const override
    {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            return DataModel();
        const DataModel model(image.width, image.height, DataModel::k32Bit);
        // Reading stops after the header, so the state that begin_read allocated must be freed
        // here.
        png_image_free(&image);
        return model;
    }

    bool decodeBGRA(const std::vector<uint8_t>& bytes, const DataModel& model, uint8_t* pPixels) const override
    {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            return false;
        // The header was read once already; a file that answers another size now is refused.
        if (image.width != model.width() || image.height != model.height()) {
            png_image_free(&image);
            return false;
        }
        // libpng converts the source to 8-bit BGRA; the stride of 0 below means packed rows, so
        // pPixels needs width times height times 4 bytes.
        image.format = PNG_FORMAT_BGRA;
        // finish_read frees the image's state on every path.
        return png_image_finish_read(&image, nullptr, pPixels, 0, nullptr) != 0;
    }
};

}

const Codec& pngCodec()
{
    // A function-local static is built on first use, so even another file's static initialiser can
    // call this.
    static const PngCodec codec;
    return codec;
}

}
