/*
 * Finds a codec for an image file, loads the file whole and describes pictures by size and depth.
 * findCodec compares the file's first bytes with the known codecs; a FileReadDescriptor built with
 * the codec found then opens the file again, keeps its bytes and has the codec read the header. An
 * Image refers either to such a descriptor, leaving the decoding for later, or to pixels, its own
 * or the caller's.
 */
#include "imaging/Ravo.h"

#include "RavoPngCodec.h"
#include "pal/TyPal.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace Ravo {

// The length is in bytes: 10 give 5 characters, and an odd last byte is dropped.
StringBuffer::StringBuffer(const char16_t* pText, size_t byteLength)
    : mText(pText ? TyString(pText, int(byteLength / sizeof(char16_t))) : TyString())
{
}

FileSpecifier::FileSpecifier(const StringBuffer& path, int type) : mPath(path.text()), mType(type) {}

DataModel::DataModel(uint32_t width, uint32_t height, BitsPerPixel bitsPerPixel)
    : mWidth(width), mHeight(height), mBitsPerPixel(bitsPerPixel),
      mValid(isWithinLimits(width, height) && bytesPerRow(width, bitsPerPixel) != 0)
{
}

bool DataModel::isValid() const
{
    return mValid;
}

uint64_t DataModel::bytesPerRow(uint32_t width, int bitsPerPixel)
{
    static const uint64_t kBits[] = {1, 8, 24, 32};
    if (bitsPerPixel < k1Bit || bitsPerPixel > k32Bit)
        return 0;
    const uint64_t bits = uint64_t(width) * kBits[bitsPerPixel];
    // Rows are rounded up to whole 4-byte units: 3 pixels of 24 bits are 72 bits, giving (72 + 31)
    // / 32 = 3 units, or 12 bytes.
    return (bits + 31) / 32 * 4;
}

bool DataModel::isWithinLimits(uint32_t width, uint32_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           uint64_t(width) * height <= kMaxImagePixels;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr openForReading(const FileSpecifier& file)
{
    if (file.type() != 0 || file.path().isEmpty())
        return nullptr;
    const std::string posixPath = tyToPosixPath(file.path());
    struct stat status;
    // fopen can succeed on a directory, so anything but a regular file is turned away first.
    if (::stat(posixPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    return FilePtr(std::fopen(posixPath.c_str(), "rb"));
}

const Codec* const kCodecs[] = {&pngCodec()};

}

LookupResult findCodec(const FileSpecifier& file, const Codec*& pCodec)
{
    pCodec = nullptr;
    FilePtr pFile = openForReading(file);
    if (!pFile)
        return kFileUnreadable;
    uint8_t signature[8];
    const size_t count = std::fread(signature, 1, sizeof(signature), pFile.get());
    for (const Codec* pCandidate : kCodecs) {
        // The count goes along because a file shorter than 8 bytes fills only part of the array.
        if (pCandidate->matchesSignature(signature, count)) {
            pCodec = pCandidate;
            return kDecodable;
        }
    }
    return kNoCodec;
}

FileReadDescriptor::FileReadDescriptor(const FileSpecifier& file, const Codec& codec) : mCodec(codec)
{
    FilePtr pFile = openForReading(file);
    if (!pFile || std::fseek(pFile.get(), 0, SEEK_END) != 0)
        return;
    const long size = std::ftell(pFile.get());
    // The file's size is checked before anything is sized to it.
    if (size <= 0 || uint64_t(size) > kMaxImageFileBytes || std::fseek(pFile.get(), 0, SEEK_SET) != 0)
        return;
    mBytes.resize(size_t(size));
    if (std::fread(mBytes.data(), 1, mBytes.size(), pFile.get()) != mBytes.size()) {
        // A short read drops everything, so a partial file never reaches the codec.
        mBytes.clear();
        return;
    }
    mDataModel = mCodec.readHeader(mBytes);
}

// Only the descriptor's address is kept, so it must outlive the image.
Image::Image(const FileReadDescriptor& reader, int) : mpReader(&reader), mModel(reader.dataModel()) {}

Image::Image(uint8_t* pBuffer, uint64_t byteCount, uint64_t rowBytes, const DataModel& model)
    : mpPixels(pBuffer), mByteCount(byteCount), mRowBytes(rowBytes), mModel(model)
{
}

Image::Image(std::vector<uint8_t> pixels, const DataModel& model)
    : mOwned(std::move(pixels)), mpPixels(mOwned.data()), mByteCount(mOwned.size()),
      mRowBytes(DataModel::bytesPerRow(model.width(), model.bitsPerPixel())), mModel(model)
{
}

}
