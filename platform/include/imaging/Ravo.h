#pragma once
// The imaging library: which codec decodes a file (found by the file's signature), readers of
// image files, the data model of an image (its size and bits a pixel) and images, decoded from a
// file or laid over a caller's pixel buffer. Images hold their pixels as red, green, blue, alpha.
// A file is refused whole when its width, height or their product lies above the library's limits,
// so that no decoding of outside bytes sizes a buffer beyond them.
#include "TyHostExport.h"
#include "pal/TyString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ravo {

// The largest image the library decodes: each side, and the number of pixels.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = uint64_t(4096) * 4096;
// The largest image file the library reads.
constexpr uint64_t kMaxImageFileBytes = uint64_t(64) * 1024 * 1024;

// A path in the library's own text form: its bytes and their count.
class TYHOST_EXPORT StringBuffer {
public:
    StringBuffer(const char16_t* pText, size_t byteLength);
    const TyString& text() const { return mText; }

private:
    TyString mText;
};

// A file named by a Windows-style path; type 0 is a file of the file system.
class TYHOST_EXPORT FileSpecifier {
public:
    FileSpecifier(const StringBuffer& path, int type);
    const TyString& path() const { return mPath; }
    int type() const { return mType; }

private:
    TyString mPath;
    int mType;
};

// The size of an image and its bits a pixel. Invalid until a header was read, and for an image
// beyond the library's limits.
class TYHOST_EXPORT DataModel {
public:
    // The bits-a-pixel values the library names: 0 one bit, 1 eight, 2 twenty-four, 3 thirty-two.
    enum BitsPerPixel : int { k1Bit = 0, k8Bit = 1, k24Bit = 2, k32Bit = 3 };

    DataModel() = default;
    DataModel(uint32_t width, uint32_t height, BitsPerPixel bitsPerPixel);

    bool isValid() const;
    uint32_t width() const { return mWidth; }
    uint32_t height() const { return mHeight; }
    BitsPerPixel bitsPerPixel() const { return mBitsPerPixel; }

    // The bytes of one row of that many pixels, rows padded to whole 32-bit words; 0 for an
    // unknown bits-a-pixel value.
    static uint64_t bytesPerRow(uint32_t width, int bitsPerPixel);
    // Whether an image of that size stays inside the library's limits.
    static bool isWithinLimits(uint32_t width, uint32_t height);

private:
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    BitsPerPixel mBitsPerPixel = k32Bit;
    bool mValid = false;
};

// A decoder of one file format.
class TYHOST_EXPORT Codec {
public:
    virtual ~Codec() = default;
    virtual const char* name() const = 0;
    // Whether the first bytes of a file are this format's signature.
    virtual bool matchesSignature(const uint8_t* pBytes, size_t count) const = 0;
    // The image's size from the file's bytes; an invalid model when they cannot be read.
    virtual DataModel readHeader(const std::vector<uint8_t>& bytes) const = 0;
    // Decodes into width x height pixels of blue, green, red, alpha at pPixels.
    virtual bool decodeBGRA(const std::vector<uint8_t>& bytes, const DataModel& model, uint8_t* pPixels) const = 0;
};

// What the codec lookup answers.
enum LookupResult : int {
    kDecodable = 0,
    kFileUnreadable = 1,
    kNoCodec = 2,
};

// The codec that decodes the file, found by its signature.
TYHOST_EXPORT LookupResult findCodec(const FileSpecifier& file, const Codec*& pCodec);

// A reader of an image file: the file's bytes, read whole (refused above the file limit), and the
// data model its header gives.
class TYHOST_EXPORT FileReadDescriptor {
public:
    FileReadDescriptor(const FileSpecifier& file, const Codec& codec);

    const DataModel& dataModel() const { return mDataModel; }
    const Codec& codec() const { return mCodec; }
    const std::vector<uint8_t>& bytes() const { return mBytes; }

private:
    const Codec& mCodec;
    std::vector<uint8_t> mBytes;
    DataModel mDataModel;
};

// An image: decoded from a reader when converted, or laid over pixels of red, green, blue, alpha
// (a caller's buffer, not owned, or a copy the image owns).
class TYHOST_EXPORT Image {
public:
    // The image of a reader, which must outlive it; the tile size is the library's decoding
    // granularity and does not change the pixels.
    Image(const FileReadDescriptor& reader, int tileSize);
    // An image over a caller's buffer of `byteCount` bytes, rows `rowBytes` apart.
    Image(uint8_t* pBuffer, uint64_t byteCount, uint64_t rowBytes, const DataModel& model);
    // An image owning a copy of top-down rows of red, green, blue, alpha.
    Image(std::vector<uint8_t> pixels, const DataModel& model);

    uint32_t width() const { return mModel.width(); }
    uint32_t height() const { return mModel.height(); }
    const DataModel& dataModel() const { return mModel; }
    // The pixels of an image over a buffer or owning them; null for the image of a reader.
    uint8_t* pixels() { return mpPixels; }
    const uint8_t* pixels() const { return mpPixels; }
    uint64_t rowBytes() const { return mRowBytes; }
    uint64_t byteCount() const { return mByteCount; }
    const FileReadDescriptor* reader() const { return mpReader; }

private:
    const FileReadDescriptor* mpReader = nullptr;
    std::vector<uint8_t> mOwned;
    uint8_t* mpPixels = nullptr;
    uint64_t mByteCount = 0;
    uint64_t mRowBytes = 0;
    DataModel mModel;
};

}
