// The imaging library and services: which files the codec lookup takes, decoding every PNG form
// into blue, green, red, alpha, the size limits checked before anything is sized to a file, the
// images over buffers and bitmap headers, and PNG writing.
#include "TyHvPngWriter.h"
#include "TyHvTempFolder.h"
#include "imaging/KvIntImgServices.h"
#include "imaging/Ravo.h"
#include "pal/TyPal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Gives each test a folder for its picture files and leaves the imaging services switched on for
// the next test.
class Imaging : public ::testing::Test {
protected:
    void TearDown() override { tyimgSetServicesAvailableForTests(true); }

    // Writes the bytes into the test's folder and answers the file's Windows-style path.
    TyString file(const std::string& name, const std::vector<uint8_t>& bytes) { return mFolder.writeFile(name, bytes); }

    TyHvTempFolder mFolder{"tyimaging"};
};

Ravo::FileSpecifier specifier(const TyString& path)
{
    // The buffer takes its length in bytes, and the path holds two bytes a character: 10
    // characters give 20.
    return Ravo::FileSpecifier(Ravo::StringBuffer(path.kwszPtr(), size_t(path.length()) * 2), 0);
}

// The picture's pixels as the decoder must give them: blue, green, red, alpha.
std::vector<uint8_t> bgraOf(const TyHvPngPicture& picture, bool opaque)
{
    // Swaps red and blue and keeps green and alpha in place, so the pixel 10, 20, 30, 40 becomes
    // 30, 20, 10, 40. A form without an alpha channel loses the picture's own alpha, and the
    // decoder must then give 255.
    std::vector<uint8_t> bgra(picture.rgba.size());
    for (size_t i = 0; i < bgra.size(); i += 4) {
        bgra[i] = picture.rgba[i + 2];
        bgra[i + 1] = picture.rgba[i + 1];
        bgra[i + 2] = picture.rgba[i];
        bgra[i + 3] = opaque ? 255 : picture.rgba[i + 3];
    }
    return bgra;
}

// Decodes the file as the module does: lookup, reader, image, conversion. Empty when any step
// refuses it.
std::vector<uint8_t> decode(const TyString& path, uint32_t& width, uint32_t& height)
{
    const Ravo::FileSpecifier file = specifier(path);
    // The lookup sets the codec only when it answers kDecodable, so the pointer may be followed
    // after this check and not before.
    const Ravo::Codec* pCodec = nullptr;
    if (Ravo::findCodec(file, pCodec) != Ravo::kDecodable)
        return {};
    const Ravo::FileReadDescriptor reader(file, *pCodec);
    // A header with a size beyond the limits is found here, before an image is made from the
    // reader.
    if (!reader.dataModel().isValid())
        return {};
    const Ravo::Image image(reader, 5);
    uint8_t* pPixels = nullptr;
    if (!getKvIntImgServices()->convertToBGRA32(image, image.width(), image.height(), pPixels))
        return {};
    // The conversion allocates the pixels and leaves them to the caller. They are owned before the
    // vector is built, so they are freed even if its allocation throws.
    std::unique_ptr<uint8_t[]> owned(pPixels);
    // Written on success alone: a caller whose file is refused keeps the values it passed in.
    width = image.width();
    height = image.height();
    // Widening the width first makes the whole product 64 bits wide.
    return std::vector<uint8_t>(pPixels, pPixels + uint64_t(width) * height * 4);
}

}

TEST_F(Imaging, DecodesEveryPngFormIntoBlueGreenRedAlpha)
{
    // Neither side is a multiple of 8, so the interlaced form has to handle incomplete 8 by 8
    // blocks. The 13 * 7 = 91 pixels also stay below the 256 entries a PNG palette can have.
    const TyHvPngPicture picture = tyhvGradientPicture(13, 7);
    struct Case {
        const char* what;
        TyHvPngPicture::Form form;
        bool opaque;
    };
    // Only the form without alpha expects opaque pixels; the others must bring the picture's alpha
    // back.
    const Case cases[] = {
        {"true colour", TyHvPngPicture::kRgb, true},
        {"true colour with alpha", TyHvPngPicture::kRgba, false},
        {"palette with transparency", TyHvPngPicture::kPalette, false},
        {"16 bits a channel", TyHvPngPicture::kRgba16, false},
        {"interlaced", TyHvPngPicture::kInterlacedRgba, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t width = 0;
        uint32_t height = 0;
        const std::vector<uint8_t> pixels = decode(file("picture.png", tyhvEncodePng(picture, c.form)), width, height);
        EXPECT_EQ(width, 13u);
        EXPECT_EQ(height, 7u);
        EXPECT_EQ(pixels, bgraOf(picture, c.opaque));
    }
}

TEST_F(Imaging, LookupTakesOnlyFilesThatStartWithACodecsSignature)
{
    const std::vector<uint8_t> png = tyhvEncodePng(tyhvGradientPicture(4, 4), TyHvPngPicture::kRgba);
    struct Case {
        const char* what;
        TyString path;
        Ravo::LookupResult expected;
    };
    // The names end in .png throughout, yet the content decides. A PNG signature has eight bytes,
    // so seven are not enough. Files that can be read but not recognised are kept apart from paths
    // that cannot be read as a file.
    const Case cases[] = {
        {"a PNG file", file("a.png", png), Ravo::kDecodable},
        {"a bitmap by name only", file("b.png", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}), Ravo::kNoCodec},
        {"an empty file", file("c.png", {}), Ravo::kNoCodec},
        {"seven bytes of a signature", file("d.png", std::vector<uint8_t>(png.begin(), png.begin() + 7)),
         Ravo::kNoCodec},
        {"a missing file", mFolder.windowsPath("missing.png"), Ravo::kFileUnreadable},
        {"a folder", mFolder.windowsPath(), Ravo::kFileUnreadable},
        {"an empty path", TyString(), Ravo::kFileUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ravo::Codec* pCodec = nullptr;
        EXPECT_EQ(Ravo::findCodec(specifier(c.path), pCodec), c.expected);
        // The codec pointer must stay null for every other answer, which is what lets a caller
        // trust it after kDecodable.
        EXPECT_EQ(pCodec != nullptr, c.expected == Ravo::kDecodable);
    }
}

TEST_F(Imaging, SizesBeyondTheLimitsAreRefusedBeforeAnythingIsSizedToThem)
{
    const std::vector<uint8_t> png = tyhvEncodePng(tyhvGradientPicture(4, 4), TyHvPngPicture::kRgba);
    struct Case {
        const char* what;
        uint32_t width;
        uint32_t height;
    };
    // The first two rows go one past the longest side. The next has 268435456 pixels, 1 GiB at
    // four bytes each. For 65536 by 65536 the product is 2 to the 32nd, which becomes 0 in 32 bits
    // and would slip past a limit checked in that width.
    const Case cases[] = {
        {"too wide", Ravo::kMaxImageSide + 1, 1},
        {"too high", 1, Ravo::kMaxImageSide + 1},
        {"too many pixels", 16384, 16384},
        {"a product that wraps 32 bits", 65536, 65536},
        {"width 0", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file itself stays tiny: just the size it claims is changed, so a refusal has to come
        // from the header.
        const TyString path = file("big.png", tyhvPngClaimingSize(png, c.width, c.height));
        const Ravo::FileSpecifier file = specifier(path);
        const Ravo::Codec* pCodec = nullptr;
        // The signature is intact, so the lookup still accepts the file and the refusal is left to
        // the reader.
        ASSERT_EQ(Ravo::findCodec(file, pCodec), Ravo::kDecodable);
        const Ravo::FileReadDescriptor reader(file, *pCodec);
        EXPECT_FALSE(reader.dataModel().isValid());
        // A pointer that is not null and is never followed. It shows that a failed conversion sets
        // the output to null, so a caller cannot free or read a stale address.
        uint8_t* pPixels = reinterpret_cast<uint8_t*>(1);
        EXPECT_FALSE(getKvIntImgServices()->convertToBGRA32(Ravo::Image(reader, 5), c.width, c.height, pPixels));
        EXPECT_EQ(pPixels, nullptr);
    }
}

TEST_F(Imaging, ADamagedFileDecodesToNothing)
{
    std::vector<uint8_t> png = tyhvEncodePng(tyhvGradientPicture(32, 32), TyHvPngPicture::kRgba);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> badData = png;
    // A PNG ends with a 12-byte end chunk, and the chunk before it with a 4-byte checksum. Twenty
    // bytes from the end therefore lies in that chunk's data, whose checksum no longer fits once
    // the byte is inverted.
    badData[badData.size() - 20] ^= 0xff;
    // The signature and header chunk take 8 + 25 = 33 bytes, so a cut at 40 keeps the size
    // readable but no pixels. The second cut drops the end chunk together with the last of the
    // data.
    const Case cases[] = {
        {"cut after the header", std::vector<uint8_t>(png.begin(), png.begin() + 40)},
        {"cut in the image data", std::vector<uint8_t>(png.begin(), png.end() - 30)},
        {"damaged image data", badData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t width = 0;
        uint32_t height = 0;
        // A damaged file must give nothing at all, not the rows that were read before the damage.
        EXPECT_TRUE(decode(file("damaged.png", c.bytes), width, height).empty());
    }
}

TEST(ImagingDataModel, RowsArePaddedToWholeWords)
{
    struct Case {
        uint32_t width;
        int bitsPerPixel;
        uint64_t expected;
    };
    // The bits of a row are rounded up to bytes and then to a multiple of four. For 33 pixels of 1
    // bit that is 5 bytes and then 8; for 5 pixels of 24 bits it is 15 and then 16. A depth of 4
    // bits is not supported and gives 0.
    const Case cases[] = {
        {1, Ravo::DataModel::k1Bit, 4},  {33, Ravo::DataModel::k1Bit, 8}, {3, Ravo::DataModel::k8Bit, 4},
        {5, Ravo::DataModel::k24Bit, 16}, {7, Ravo::DataModel::k32Bit, 28}, {7, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ravo::DataModel::bytesPerRow(c.width, c.bitsPerPixel), c.expected) << c.width << " " << c.bitsPerPixel;
}

TEST_F(Imaging, ABitmapImageWritesAPngThatReadsBack)
{
    const TyHvPngPicture picture = tyhvGradientPicture(9, 5);
    BITMAPINFOHEADER header;
    header.biWidth = 9;
    header.biHeight = 5;
    header.biBitCount = 32;
    KvIntImgServices* pServices = getKvIntImgServices();
    // The picture's bytes go in as red, green, blue, alpha and must come back with those colours,
    // and with the rows in the same order although the height is positive.
    Ravo::Image* pImage = pServices->createImageFromBitmap(header, picture.rgba.data());
    ASSERT_NE(pImage, nullptr);
    const TyString path = mFolder.windowsPath("written.png");
    EXPECT_TRUE(pServices->writeImageFile(*pImage, path));
    // An image goes back to the services that made it, and here the file is complete before that
    // happens.
    pServices->releaseImage(pImage);
    uint32_t width = 0;
    uint32_t height = 0;
    EXPECT_EQ(decode(path, width, height), bgraOf(picture, false));

    // Each copy differs from the accepted header in one field, so the refusal is due to the
    // compression or to the depth alone.
    BITMAPINFOHEADER compressed = header;
    compressed.biCompression = 1;
    BITMAPINFOHEADER sixteenBits = header;
    sixteenBits.biBitCount = 16;
    EXPECT_EQ(pServices->createImageFromBitmap(compressed, picture.rgba.data()), nullptr);
    EXPECT_EQ(pServices->createImageFromBitmap(sixteenBits, picture.rgba.data()), nullptr);
    EXPECT_EQ(pServices->createImageFromBitmap(header, nullptr), nullptr);
}

TEST(ImagingServices, AnImageOverABufferMustFitIt)
{
    // Room for 4 by 4 pixels of four bytes, 64 bytes in all.
    std::vector<uint8_t> buffer(4 * 4 * 4);
    KvIntImgServices* pServices = getKvIntImgServices();
    struct Case {
        const char* what;
        uint64_t byteCount;
        uint64_t rowBytes;
        uint32_t bitsPerPixel;
        bool made;
    };
    // A row of 4 pixels needs 4 * 4 = 16 bytes and four rows need 64, so 12 bytes a row or 60 in
    // all are too few. At 24 bits the pixels would fit, but the depth itself is refused.
    const Case cases[] = {
        {"the buffer's own size", 64, 16, 32, true},
        {"rows shorter than the width", 64, 12, 32, false},
        {"a buffer too small", 60, 16, 32, false},
        {"24 bits a pixel", 64, 16, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ravo::Image* pImage = pServices->createImage(buffer.data(), c.byteCount, c.rowBytes, 4, 4, c.bitsPerPixel);
        EXPECT_EQ(pImage != nullptr, c.made);
        // Called for refused images too, so releasing null must do nothing harmful.
        pServices->releaseImage(pImage);
    }
    // The switch holds for the whole test program, and this test has no fixture to restore it, so
    // it must be put back before the test ends.
    tyimgSetServicesAvailableForTests(false);
    EXPECT_EQ(getKvIntImgServices(), nullptr);
    tyimgSetServicesAvailableForTests(true);
}
