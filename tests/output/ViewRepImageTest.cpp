// The shaded view image: its class, both filings, its pixels beside its record, its audit, the
// placement it keeps when moved, and its exclusive-viewport extension.
#include "TyHvAllocationSweep.h"
#include "TyHvCaseFolder.h"
#include "TyHvWholeRecordChecks.h"
#include "TyHvWorkingDrawingTest.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbBinaryData.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRecordingDraw.h"
#include "db/TyDbXrecord.h"
#include "ge/TyGeMatrix3d.h"
#include "gi/TyGiImageBGRA32.h"
#include "pal/TyPal.h"
#include "output/TyDbViewRepImage.h"
#include "output/TyDbViewRepImageExclusiveViewportPE.h"
#include "rx/TyRxClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Pixels whose bytes show their order: pixel i is (i, i + 1, i + 2, alpha).
std::vector<uint8_t> pixelsOf(uint32_t width, uint32_t height, uint8_t alpha = 255)
{
    // Each value is cut to 8 bits, so the pattern repeats every 256 pixels: pixel 255 is (255, 0,
    // 1) and pixel 256 starts again at (0, 1, 2). Small sizes never reach this; 40 x 30 does.
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < width * height; ++i)
        bytes.insert(bytes.end(), {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2), alpha});
    return bytes;
}

std::vector<uint8_t> bytesOf(const std::unique_ptr<uint8_t[]>& pBytes, size_t size)
{
    // The pointer carries no length, so the caller must pass the byte count of the pixel size, 3 x
    // 2 x 4 = 24 for instance. Null becomes an empty vector, which makes a comparison with
    // expected pixels fail instead of reading through null.
    return pBytes ? std::vector<uint8_t>(pBytes.get(), pBytes.get() + size) : std::vector<uint8_t>();
}

}

// Fixture whose helpers hand back ids, not open objects. Each closes what it made, so a test can
// open the same object again in the mode it needs.
class ViewRepImageTest : public TyHvWorkingDrawingTest {
protected:
    // An object standing for a viewport: only its id matters to the image.
    TyDbObjectId addViewport()
    {
        // The record is handed over to the database and closed here, not deleted. Left open, it
        // could not be opened again later, as the audit test does to erase it.
        auto* pRecord = new TyDbXrecord;
        TyDbObjectId id;
        EXPECT_EQ(db()->addTyDbObject(id, pRecord), Tyrn::eOk);
        pRecord->close();
        return id;
    }

    // An image in model space, owned by the viewport, with a rectangle of its own.
    TyDbObjectId addImage(const TyDbObjectId& viewportId)
    {
        auto* pImage = new TyDbViewRepImage;
        pImage->setOwnerViewportId(viewportId);
        // With width 8 and height 6 this centre puts the lower left corner at (4 - 8/2, 3 - 6/2) =
        // (0, 0), the origin that the drawing tests expect.
        pImage->setCenterPoint(TyGePoint3d(4, 3, 0));
        pImage->setWidth(8);
        pImage->setHeight(6);
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(db()->modelSpaceId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pModelSpace->appendTyDbEntity(id, pImage), Tyrn::eOk);
        pImage->close();
        return id;
    }

    void setPixels(const TyDbObjectId& imageId, uint32_t width, uint32_t height)
    {
        // This buffer is gone when the helper returns, so every test that reads the pixels
        // afterwards also relies on the image having kept bytes of its own.
        const std::vector<uint8_t> pixels = pixelsOf(width, height);
        TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForWrite);
        pImage->setImageData(TyGiImageBGRA32(width, height, pixels.data()));
    }
};

TEST_F(ViewRepImageTest, IsRegisteredWithItsExclusiveViewportExtension)
{
    const TyRxClass* pClass = TyDbViewRepImage::desc();
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(tyrxFindTyRxClass(u"TyDbViewRepImage"), pClass);
    EXPECT_TRUE(pClass->isDerivedFrom(TyDbEntity::desc()));
    EXPECT_EQ(pClass->dxfName(), TyString(u"TYDBVIEWREPIMAGE"));
    EXPECT_EQ(pClass->appName(), TyString(u"TyDezirOzoObj"));
    EXPECT_EQ(pClass->proxyFlags(), 0u);
    // The extension is looked up on the class, so no image has to exist. The cast then tells the
    // image's own extension from any other that answers to the general protocol class.
    TyRxObject* pExtension = pClass->queryX(TyDbEntityExclusiveViewportPE::desc());
    EXPECT_NE(TyDbViewRepImageExclusiveViewportPE::cast(pExtension), nullptr);
}

TEST_F(ViewRepImageTest, PixelsAreStoredBesideTheRecordWithTheirSize)
{
    const TyDbObjectId imageId = addImage(addViewport());
    setPixels(imageId, 3, 2);
    // Opened for write because the same object gets new pixels further down.
    TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForWrite);
    EXPECT_EQ(pImage->getPixelWidth(), 3u);
    EXPECT_EQ(pImage->getPixelHeight(), 2u);
    // 3 x 2 pixels of 4 bytes each make 24 bytes.
    EXPECT_EQ(bytesOf(pImage->getRawImageBytes(), 24), pixelsOf(3, 2));
    std::vector<uint8_t> stored;
    // Looks at the stored entry directly under its key. It has to equal the pixels exactly, so the
    // entry holds bare bytes with no size or header in front; the size lives in the record alone.
    ASSERT_EQ(tydbGetBinaryData(pImage.object(), u"TYRN_VIEWREPIMAGE_PIXELDATA", stored), Tyrn::eOk);
    EXPECT_EQ(stored, pixelsOf(3, 2));
    // Filed records hold no pixel.
    EXPECT_LT(TyHvWholeRecord::binaryRecordOf(pImage.object()).size(), 24u * 8u);

    // Raw bytes go under the size the image has.
    const std::vector<uint8_t> other = pixelsOf(3, 2, 7);
    // This overload gets a pointer without a length, so the 24 bytes to read follow from the 3 x 2
    // the image already has. Alpha 7 is what tells these pixels from the first ones, since their
    // colour bytes are the same.
    pImage->setImageData(other.data());
    EXPECT_EQ(bytesOf(pImage->getRawImageBytes(), 24), other);
}

TEST_F(ViewRepImageTest, WhatCannotBeStoredLeavesTheImageWithoutPixels)
{
    const std::vector<uint8_t> pixels = pixelsOf(2, 2);
    // Both an image in the database and one outside it are made for each case; inDatabase picks
    // the one that is given the pixels.
    struct Case {
        const char* what;
        bool inDatabase;
        TyGiImageBGRA32 image;
    };
    const Case cases[] = {
        {"an image without a pixel buffer", true, TyGiImageBGRA32(2, 2, nullptr)},
        {"an image outside a database", false, TyGiImageBGRA32(2, 2, pixels.data())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewRepImage outside;
        TyDbObjectId imageId = addImage(addViewport());
        // The image in the database starts with one stored pixel. The case without a buffer
        // therefore shows that a refused store drops the old pixels and sets the size back to 0 x
        // 0, rather than keeping what was there.
        setPixels(imageId, 1, 1);
        TyDbObjectPointer<TyDbViewRepImage> pInside(imageId, TyDb::kForWrite);
        TyDbViewRepImage* pImage = c.inDatabase ? pInside.object() : &outside;
        pImage->setImageData(c.image);
        EXPECT_EQ(pImage->getPixelWidth(), 0u);
        EXPECT_EQ(pImage->getPixelHeight(), 0u);
        EXPECT_EQ(pImage->getRawImageBytes(), nullptr);
    }
    // Raw bytes without a pixel size store nothing.
    TyDbObjectPointer<TyDbViewRepImage> pImage(addImage(addViewport()), TyDb::kForWrite);
    // This image never had a pixel size, so nothing says how many bytes the pointer leads to.
    pImage->setImageData(pixels.data());
    std::vector<uint8_t> stored;
    // The status has to be that of a missing key: an empty entry under the key would not pass.
    EXPECT_EQ(tydbGetBinaryData(pImage.object(), u"TYRN_VIEWREPIMAGE_PIXELDATA", stored), Tyrn::eKeyNotFound);
}

// The pixel size comes from the record and the bytes from the binary data: a pixel size whose
// bytes are not the stored ones, also one whose byte count wraps in 32 bits, gives no pixels.
TEST_F(ViewRepImageTest, StoredBytesThatDoNotMatchThePixelSizeAreNotHandedOut)
{
    // A storedBytes of size_t(-1) means that no entry is written at all. That differs from 0,
    // which writes an entry with no bytes in it.
    struct Case {
        const char* what;
        uint32_t pixelWidth;
        uint32_t pixelHeight;
        size_t storedBytes;
    };
    // 2 x 2 pixels need 16 bytes, so 12 is short and 20 is long. 65536 x 16384 x 4 is 2^32, which
    // a 32-bit product turns into 0. 1073741828 is 2^30 + 4, and four times that is 2^32 + 16,
    // which would wrap to 16 and seem to match the 16 stored bytes.
    const Case cases[] = {
        {"fewer bytes than the size needs", 2, 2, 12},
        {"more bytes than the size needs", 2, 2, 20},
        {"a size of 2^32 bytes, 0 in 32 bits", 65536, 16384, 0},
        {"a size of 2^32 + 16 bytes, 16 in 32 bits", 1, 1073741828, 16},
        {"no binary data", 2, 2, size_t(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyDbObjectId imageId = addImage(addViewport());
        TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForWrite);
        if (c.storedBytes != size_t(-1)) {
            const std::vector<uint8_t> stored(c.storedBytes, 9);
            ASSERT_EQ(tydbSetBinaryData(pImage.object(), u"TYRN_VIEWREPIMAGE_PIXELDATA", stored.data(),
                                        int64_t(stored.size())),
                      Tyrn::eOk);
        }
        // The record names the pixel size, as a drawing read from a file does.
        TyDbMemoryDwgFiler filer(db());
        // The entity's own part goes first, through the base class, and the image's fields follow
        // by hand in the order dwgInFields reads them: version, viewport, centre, width, height,
        // pixel width, pixel height. A change to that order has to be made here too.
        ASSERT_EQ(pImage->TyDbEntity::dwgOutFields(&filer), Tyrn::eOk);
        filer.writeUInt16(0);
        filer.writeSoftPointerId(pImage->ownerViewportId());
        filer.writePoint3d(TyGePoint3d(4, 3, 0));
        filer.writeDouble(8);
        filer.writeDouble(6);
        filer.writeUInt32(c.pixelWidth);
        filer.writeUInt32(c.pixelHeight);
        filer.rewind();
        ASSERT_EQ(pImage->dwgInFields(&filer), Tyrn::eOk);
        // Makes sure the record was taken over with its odd size. Without this, the null below
        // could come from a size of 0 and not from the bytes that do not match.
        ASSERT_EQ(pImage->getPixelWidth(), c.pixelWidth);
        EXPECT_EQ(pImage->getRawImageBytes(), nullptr);
    }
}

TEST_F(ViewRepImageTest, BothFilingsKeepTheRectangleAndPixelSizeButNotThePlacement)
{
    const TyDbObjectId viewportId = addViewport();
    const TyDbObjectId imageId = addImage(viewportId);
    setPixels(imageId, 3, 2);
    TyGeMatrix3d placement;
    placement.setToTranslation(TyGeVector3d(5, 5, 0));
    {
        TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForWrite);
        // A placement other than the identity is needed here: only then does the identity found
        // after reading show that the placement was not filed.
        pImage->setModelCoordinate(placement);
    }
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForRead);
        auto* pRead = new TyDbViewRepImage;
        TyDbObjectId readId;
        // The object that reads joins the same database as the source, so the owner viewport can
        // be compared by id and not just by handle.
        ASSERT_EQ(db()->addTyDbObject(readId, pRead), Tyrn::eOk);
        if (asText) {
            TyDbMemoryDxfFiler filer(db());
            ASSERT_EQ(pImage->dxfOutFields(&filer), Tyrn::eOk);
            filer.rewind();
            ASSERT_EQ(pRead->dxfInFields(&filer), Tyrn::eOk);
        } else {
            TyDbMemoryDwgFiler filer(db());
            ASSERT_EQ(pImage->dwgOutFields(&filer), Tyrn::eOk);
            filer.rewind();
            ASSERT_EQ(pRead->dwgInFields(&filer), Tyrn::eOk);
            // The reader has to use up exactly what the writer wrote. A field that is written but
            // not read would pass the comparisons below and show only here.
            EXPECT_EQ(filer.bytesLeft(), 0u);
        }
        EXPECT_EQ(pRead->ownerViewportId(), viewportId);
        EXPECT_TRUE(pRead->centerPoint().isEqualTo(TyGePoint3d(4, 3, 0)));
        EXPECT_EQ(pRead->getWidth(), 8);
        EXPECT_EQ(pRead->getHeight(), 6);
        // Only the size is compared, not the bytes. The pixels lie beside the source's record, and
        // filing the fields alone does not bring them along to this object.
        EXPECT_EQ(pRead->getPixelWidth(), 3u);
        EXPECT_EQ(pRead->getPixelHeight(), 2u);
        EXPECT_TRUE(pRead->getModelCoordinate().isIdentity());
        // The object was made with new and is still open after joining the database, so it has to
        // be closed by hand.
        pRead->close();
    }
}

TEST_F(ViewRepImageTest, ADrawingSavedAndOpenedKeepsTheImageAndItsPixels)
{
    const TyDbObjectId viewportId = addViewport();
    const TyDbObjectId imageId = addImage(viewportId);
    // 40 x 30 pixels are 4800 bytes, enough for every byte value to occur, so both file formats
    // have to carry all of them unchanged.
    setPixels(imageId, 40, 30);
    const TyHvCaseFolder folder;
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = tyFromPosixPath((folder.path() / (asText ? "image.txt" : "image.tyd")).string());
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        TyDbDatabase reopened(false);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        TyDbObjectId reopenedId;
        // Object ids belong to one open database, while the handle is kept in the file. The image
        // is therefore found by its handle, and its viewport is compared by handle as well.
        ASSERT_EQ(reopened.getTyDbObjectId(reopenedId, false, imageId.handle()), Tyrn::eOk);
        // Declared after the reopened database and so destroyed before it: the image is closed
        // while its database still exists.
        TyDbObjectPointer<TyDbViewRepImage> pImage(reopenedId, TyDb::kForRead);
        ASSERT_EQ(pImage.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pImage->ownerViewportId().handle(), viewportId.handle());
        EXPECT_EQ(pImage->getPixelWidth(), 40u);
        EXPECT_EQ(bytesOf(pImage->getRawImageBytes(), 40 * 30 * 4), pixelsOf(40, 30));
    }
}

TEST_F(ViewRepImageTest, DamagedRecordsAreRefusedAndLeaveTheImageAsItWas)
{
    const TyDbObjectId imageId = addImage(addViewport());
    TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForWrite);
    // The image's whole binary record serves as the snapshot. Comparing it after each refusal
    // covers every filed field at once.
    const std::vector<uint8_t> before = TyHvWholeRecord::binaryRecordOf(pImage.object());
    // Each case spoils one thing. The version, marker and viewportGroup fields shape the text
    // record; a binary case uses the version only.
    struct Case {
        const char* what;
        bool text;
        int version;
        bool marker;
        bool viewportGroup;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"newer binary version", false, 1, true, true, Tyrn::ErrorStatus(301)},
        {"newer text version", true, 1, true, true, Tyrn::ErrorStatus(301)},
        {"text without its subclass marker", true, 0, false, true, Tyrn::eMissingDxfField},
        {"text group out of order", true, 0, true, false, Tyrn::eBadDxfSequence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tyrn::ErrorStatus es;
        // The text record is written by hand so that single groups can be left out. Without group
        // 330, group 10 arrives where the viewport is expected, which is the case of the wrong
        // order.
        if (c.text) {
            TyDbMemoryDxfFiler filer(db());
            ASSERT_EQ(pImage->TyDbEntity::dxfOutFields(&filer), Tyrn::eOk);
            if (c.marker)
                filer.writeSubclassData(u"TyDbViewRepImage");
            filer.writeInt32(90, c.version);
            if (c.viewportGroup)
                filer.writeObjectId(330, addViewport());
            // These values differ from the image's own centre (4, 3, 0) and its 8 x 6 size, so a
            // read that kept some of them before failing would change the snapshot.
            filer.writePoint3d(10, TyGePoint3d(1, 1, 0));
            filer.writeDouble(40, 1);
            filer.writeDouble(40, 1);
            // Code 90 has already served for the version, and 40 stands for both width and height.
            // Position alone tells such groups apart, which is why the reader depends on their
            // order.
            filer.writeInt32(90, 1);
            filer.writeInt32(90, 1);
            filer.rewind();
            es = pImage->dxfInFields(&filer);
        } else {
            TyDbMemoryDwgFiler filer(db());
            ASSERT_EQ(pImage->TyDbEntity::dwgOutFields(&filer), Tyrn::eOk);
            // The binary record ends after the version. A newer version has to be refused at that
            // point, before any later field is asked for.
            filer.writeUInt16(uint16_t(c.version));
            filer.rewind();
            es = pImage->dwgInFields(&filer);
        }
        EXPECT_EQ(es, c.expected);
        // All cases share one open image, so a refused read that left a trace would also make the
        // cases after it fail.
        EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pImage.object()), before);
    }
}

TEST_F(ViewRepImageTest, EveryCutOrFailingReadOfARecordIsRefusedWhole)
{
    const TyDbObjectId sourceId = addImage(addViewport());
    setPixels(sourceId, 2, 2);
    TyDbObjectPointer<TyDbViewRepImage> pSource(sourceId, TyDb::kForRead);
    // The target starts with a null owner and no pixel size, unlike the source, so fields taken
    // over from a cut record would differ from what it had.
    TyDbObjectPointer<TyDbViewRepImage> pTarget(addImage(TyDbObjectId()), TyDb::kForWrite);
    TyHvWholeRecord::expectEveryCutRefused(pTarget.object(), TyHvWholeRecord::binaryRecordOf(pSource.object()));
    // The text run gets a fresh target, so nothing the binary run left in the first one can
    // influence it.
    TyDbObjectPointer<TyDbViewRepImage> pTextTarget(addImage(TyDbObjectId()), TyDb::kForWrite);
    TyHvWholeRecord::expectEveryFailingReadAnswered(pTextTarget.object(),
                                                    TyHvWholeRecord::textRecordOf(pSource.object()));
}

TEST_F(ViewRepImageTest, MovingTheImageLeavesItWhereItWas)
{
    TyDbObjectPointer<TyDbViewRepImage> pImage(addImage(addViewport()), TyDb::kForWrite);
    TyGeMatrix3d move;
    move.setToTranslation(TyGeVector3d(100, 0, 0));
    // The call reports success although nothing moves. An applied move would put the centre at
    // (104, 3, 0), and one kept as placement would show in getModelCoordinate, so both are
    // checked.
    EXPECT_EQ(pImage->transformBy(move), Tyrn::eOk);
    EXPECT_TRUE(pImage->centerPoint().isEqualTo(TyGePoint3d(4, 3, 0)));
    EXPECT_TRUE(pImage->getModelCoordinate().isIdentity());
}

TEST_F(ViewRepImageTest, AuditErasesAnImageWhoseViewportIsGoneOnlyWhenFixing)
{
    const TyDbObjectId viewport = addViewport();
    {
        TyDbObjectPointer<TyDbXrecord> pViewport(viewport, TyDb::kForWrite);
        // The viewport is erased but its id is not null. The audit therefore has to ask whether
        // the object behind the id is still there, not only whether an id is set.
        ASSERT_EQ(pViewport->erase(), Tyrn::eOk);
    }
    struct Case {
        const char* what;
        bool validViewport;
        bool fix;
        int pass;
        Tyrn::ErrorStatus expected;
        int errors;
        int fixes;
        bool erased;
    };
    // The first pass reports nothing even with fixing on; the lost viewport counts in pass 2.
    // Without fixing it is one error and the image stays. With fixing it is one error and one fix,
    // and the image is erased.
    const Case cases[] = {
        {"first pass", false, true, 1, Tyrn::eOk, 0, 0, false},
        {"reporting", false, false, 2, Tyrn::eAuditErrorsFound, 1, 0, false},
        {"fixing", false, true, 2, Tyrn::eAuditFixedAll, 1, 1, true},
        {"valid viewport", true, true, 2, Tyrn::eOk, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs an image of its own, because the fixing case erases the one it gets.
        const TyDbObjectId imageId = addImage(c.validViewport ? addViewport() : viewport);
        TyDbAuditInfo info(c.fix);
        info.setAuditPass(c.pass);
        {
            // The image is open for read only, yet the fixing case ends with it erased, so the
            // audit has to get write access by itself. The inner scope closes the image before its
            // erased state is looked at.
            TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForRead);
            EXPECT_EQ(pImage->audit(&info), c.expected);
        }
        EXPECT_EQ(info.numErrors(), c.errors);
        EXPECT_EQ(info.numFixes(), c.fixes);
        EXPECT_EQ(imageId.isErased(), c.erased);
    }
}

TEST_F(ViewRepImageTest, ExclusiveViewportExtensionAnswersTheOwnerViewport)
{
    auto* pExtension = TyDbViewRepImageExclusiveViewportPE::cast(
        TyDbViewRepImage::desc()->queryX(TyDbEntityExclusiveViewportPE::desc()));
    ASSERT_NE(pExtension, nullptr);
    const TyDbObjectId owner = addViewport();
    const TyDbObjectId other = addViewport();
    TyDbObjectPointer<TyDbViewRepImage> pOwned(addImage(owner), TyDb::kForRead);
    TyDbObjectPointer<TyDbViewRepImage> pUnowned(addImage(TyDbObjectId()), TyDb::kForRead);

    // The exclusive field is the expected answer of both isOwned and isOwnedBy with the true
    // owner, as the two have to agree.
    struct Query {
        const char* what;
        const TyDbEntity* pEntity;
        Tyrn::ErrorStatus status;
        TyDbObjectId viewport;
        bool exclusive;
    };
    const Query queries[] = {
        {"owned", pOwned.object(), Tyrn::eOk, owner, true},
        {"without owner", pUnowned.object(), Tyrn::eNotApplicable, TyDbObjectId(), false},
        {"null entity", nullptr, Tyrn::eInvalidInput, TyDbObjectId(), false},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.what);
        TyDbObjectId viewport;
        EXPECT_EQ(pExtension->getOwnerViewport(q.pEntity, viewport), q.status);
        // This form returns no status, so a null id is its only way to report an image without
        // owner or a null entity.
        EXPECT_EQ(pExtension->ownerViewport(q.pEntity), q.viewport);
        EXPECT_EQ(pExtension->isOwned(q.pEntity), q.exclusive);
        EXPECT_EQ(pExtension->isOwnedBy(q.pEntity, owner), q.exclusive);
        EXPECT_FALSE(pExtension->isOwnedBy(q.pEntity, other));
        // A null viewport owns nothing. This matters for the image without owner, whose stored id
        // is null too: simply comparing the two ids would answer true.
        EXPECT_FALSE(pExtension->isOwnedBy(q.pEntity, TyDbObjectId()));
    }

    TyDbObjectPointer<TyDbXrecord> pNotAnImage(other, TyDb::kForRead);
    struct Set {
        const char* what;
        bool forWrite;
        bool nullEntity;
        TyDbObjectId viewport;
        Tyrn::ErrorStatus expected;
    };
    // Each refused case has just one thing wrong, so its status can come from that alone. The
    // successful one has to stay last, because all cases share one image and the others expect to
    // find the first owner still in place.
    const Set sets[] = {
        {"null entity", true, true, other, Tyrn::eNullObjectPointer},
        {"null viewport", true, false, TyDbObjectId(), Tyrn::eInvalidInput},
        {"not open for write", false, false, other, Tyrn::eNotOpenForWrite},
        {"set", true, false, other, Tyrn::eOk},
    };
    const TyDbObjectId imageId = addImage(owner);
    for (const Set& s : sets) {
        SCOPED_TRACE(s.what);
        TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, s.forWrite ? TyDb::kForWrite : TyDb::kForRead);
        EXPECT_EQ(pExtension->setOwnerViewport(s.nullEntity ? nullptr : pImage.object(), s.viewport), s.expected);
        // Also checked when a null entity was passed: the image is open then but was not handed
        // over, and it must still have its first owner.
        EXPECT_EQ(pImage->ownerViewportId(), s.expected == Tyrn::eOk ? other : owner);
    }
}

// The store runs under the out-of-memory guard: whichever allocation fails, nothing is thrown
// and the image ends with its new pixels or without any, never with a size its bytes lack.
TEST_F(ViewRepImageTest, AStoreThatRunsOutOfMemoryLeavesTheImageWithoutPixels)
{
    // 40 x 8 pixels of 4 bytes make 1280 bytes.
    const std::vector<uint8_t> pixels = pixelsOf(40, 8);
    const TyDbObjectId viewportId = addViewport();
    // Replacing stored pixels makes nothing with operator new: only the platform heap can fail.
    struct Case {
        const char* what;
        bool replacing;
        TyHvAllocationSweep::Source source;
    };
    const Case cases[] = {
        {"first pixels, platform heap", false, TyHvAllocationSweep::Source::Heap},
        {"first pixels, operator new", false, TyHvAllocationSweep::Source::OperatorNew},
        {"replacing pixels, platform heap", true, TyHvAllocationSweep::Source::Heap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectId imageId;
        // The sweep gets three steps that share imageId by reference: one makes the image, one
        // stores the new pixels, and one judges what is left after a run.
        const uint64_t runs = TyHvAllocationSweep::sweep(
            c.source,
            [&] {
                imageId = addImage(viewportId);
                if (c.replacing)
                    setPixels(imageId, 1, 1);
            },
            [&] {
                TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForWrite);
                pImage->setImageData(TyGiImageBGRA32(40, 8, pixels.data()));
                // The store itself gives no status to pass on, so this one says nothing about
                // success. The check has to judge by the image alone.
                return Tyrn::eOk;
            },
            [&](uint64_t n, const TyHvAllocationSweep::Outcome& outcome) {
                SCOPED_TRACE(n);
                EXPECT_FALSE(outcome.threw);
                TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForRead);
                const std::unique_ptr<uint8_t[]> pStored = pImage->getRawImageBytes();
                // A pixel width of 0 is the permitted outcome of a failed store, but then the
                // height must be 0 and the bytes gone as well.
                if (pImage->getPixelWidth() == 0) {
                    EXPECT_EQ(pImage->getPixelHeight(), 0u);
                    EXPECT_EQ(pStored, nullptr);
                    return;
                }
                // Any other width has to come with all 1280 new bytes. If the bytes were missing,
                // bytesOf would give an empty vector and the comparison would fail.
                EXPECT_EQ(bytesOf(pStored, pixels.size()), pixels);
            });
        // A sweep without a single run would have checked nothing and still passed.
        EXPECT_GT(runs, 0u);
    }
}

// What a viewport (or, without one, every viewport) gets of the image: the rasters drawn.
std::vector<TyDbRecordingDraw::Primitive> drawnIn(TyDbEntity* pImage, const TyDbObjectId& viewportId,
                                                  TyGiRegenType regenType = kTyGiStandardDisplay)
{
    TyDbRecordingDraw draw(viewportId, regenType);
    draw.drawEntity(pImage);
    // The list is returned by value, so it outlives the recording draw.
    return draw.primitives();
}

TEST_F(ViewRepImageTest, DrawsItsPixelsOverItsRectangleOnlyInItsOwnerViewport)
{
    const TyDbObjectId owner = addViewport();
    const TyDbObjectId imageId = addImage(owner);
    setPixels(imageId, 3, 2);
    TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForRead);

    const std::vector<TyDbRecordingDraw::Primitive> drawn = drawnIn(pImage.object(), owner);
    // Must stop the test when it fails, since the next line takes the first element.
    ASSERT_EQ(drawn.size(), 1u);
    const TyDbRecordingDraw::Primitive& raster = drawn[0];
    EXPECT_EQ(raster.kind, TyDbRecordingDraw::Primitive::kImage);
    ASSERT_EQ(raster.points.size(), 1u);
    // The raster starts at the lower left corner, not at the centre, and its two vectors span the
    // full width and height: from (0, 0) by 8 and by 6.
    EXPECT_TRUE(raster.points[0].isEqualTo(TyGePoint3d(0, 0, 0)));
    EXPECT_TRUE(raster.uVector.isEqualTo(TyGeVector3d(8, 0, 0)));
    EXPECT_TRUE(raster.vVector.isEqualTo(TyGeVector3d(0, 6, 0)));
    EXPECT_EQ(raster.pixelWidth, 3u);
    EXPECT_EQ(raster.pixelHeight, 2u);
    EXPECT_EQ(raster.transparencyMode, TyGiGeometry::kTransparency8Bit);
    EXPECT_EQ(raster.pixels, pixelsOf(3, 2));

    EXPECT_TRUE(drawnIn(pImage.object(), addViewport()).empty());
    // A drawing for every viewport leaves the image to each of them.
    TyDbRecordingDraw everywhere;
    EXPECT_FALSE(pImage->worldDraw(&everywhere));
}

TEST_F(ViewRepImageTest, ThePlacementMovesTheRectangleThatIsDrawn)
{
    const TyDbObjectId owner = addViewport();
    const TyDbObjectId imageId = addImage(owner);
    setPixels(imageId, 1, 1);
    TyDbObjectPointer<TyDbViewRepImage> pImage(imageId, TyDb::kForWrite);
    TyGeMatrix3d placement;
    placement.setToScaling(2.0);
    // The scaling applies first and the translation after it. The corner (0, 0) stays put when
    // doubled and then moves to (5, 5), while the sides grow from 8 and 6 to 16 and 12. In the
    // other order the corner would land on (10, 10).
    placement = TyGeMatrix3d().setToTranslation(TyGeVector3d(5, 5, 0)) * placement;
    pImage->setModelCoordinate(placement);
    const std::vector<TyDbRecordingDraw::Primitive> drawn = drawnIn(pImage.object(), owner);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0].points[0].isEqualTo(TyGePoint3d(5, 5, 0)));
    EXPECT_TRUE(drawn[0].uVector.isEqualTo(TyGeVector3d(16, 0, 0)));
    EXPECT_TRUE(drawn[0].vVector.isEqualTo(TyGeVector3d(0, 12, 0)));
}

// The pixel size comes from the record, the bytes from the binary data: only bytes that match
// the size are handed to the raster, whatever the size's byte count is in 32 bits.
TEST_F(ViewRepImageTest, NothingIsDrawnWithoutPixelsThatMatchThePixelSize)
{
    struct Case {
        const char* what;
        uint32_t pixelWidth;
        uint32_t pixelHeight;
        size_t storedBytes;
    };
    // In the first case size and bytes agree, both being nothing, and still no raster may come
    // out. In the others the bytes fall short of the true 64-bit count, though the last two would
    // match a count that wrapped in 32 bits.
    const Case cases[] = {
        {"pixel size 0 x 0", 0, 0, 0},
        {"fewer bytes than the size needs", 2, 2, 12},
        {"a size of 2^32 bytes, 0 in 32 bits", 65536, 16384, 0},
        {"a size of 2^32 + 16 bytes, 16 in 32 bits", 1, 1073741828, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyDbObjectId owner = addViewport();
        TyDbObjectPointer<TyDbViewRepImage> pImage(addImage(owner), TyDb::kForWrite);
        const std::vector<uint8_t> stored(c.storedBytes, 200);
        // Bytes and size are set by separate routes, the bytes here and the size through the
        // record below, because setImageData would set both together and could not make them
        // disagree.
        ASSERT_EQ(tydbSetBinaryData(pImage.object(), u"TYRN_VIEWREPIMAGE_PIXELDATA", stored.data(),
                                    int64_t(stored.size())),
                  Tyrn::eOk);
        TyDbMemoryDwgFiler filer(db());
        ASSERT_EQ(pImage->TyDbEntity::dwgOutFields(&filer), Tyrn::eOk);
        filer.writeUInt16(0);
        filer.writeSoftPointerId(owner);
        filer.writePoint3d(TyGePoint3d(4, 3, 0));
        filer.writeDouble(8);
        filer.writeDouble(6);
        filer.writeUInt32(c.pixelWidth);
        filer.writeUInt32(c.pixelHeight);
        filer.rewind();
        ASSERT_EQ(pImage->dwgInFields(&filer), Tyrn::eOk);
        EXPECT_TRUE(drawnIn(pImage.object(), owner).empty());
    }
}

TEST_F(ViewRepImageTest, InACloudDesignDocumentOnlyAVisiblePictureIsDrawnAndNotWhileHeldBack)
{
    struct Case {
        const char* what;
        bool cloudDocument;
        bool suspended;
        uint8_t lastAlpha;
        bool drawn;
    };
    // Alpha and the held-back state count in a cloud document only: outside one, the same
    // transparent or held-back picture is drawn.
    const Case cases[] = {
        {"cloud, one pixel above alpha 0", true, false, 1, true},
        {"cloud, fully transparent", true, false, 0, false},
        {"cloud, held back", true, true, 255, false},
        {"not cloud, fully transparent", false, false, 0, true},
        {"not cloud, held back", false, true, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyDbObjectId owner = addViewport();
        TyDbObjectPointer<TyDbViewRepImage> pImage(addImage(owner), TyDb::kForWrite);
        std::vector<uint8_t> pixels = pixelsOf(2, 2, 0);
        // Alpha is the last byte of a pixel, so this changes the fourth pixel alone. With 1 here
        // and 0 in the other three, a search for a visible pixel has to go through to the end.
        pixels.back() = c.lastAlpha;
        pImage->setImageData(TyGiImageBGRA32(2, 2, pixels.data()));
        tySetIsLumbraDoc(c.cloudDocument);
        tySetApplicationStateSuspended(c.suspended);
        EXPECT_EQ(drawnIn(pImage.object(), owner).size(), c.drawn ? 1u : 0u);
        // Both settings lie outside the image and would carry over into later cases and tests. The
        // check above does not end the test when it fails, so this reset still runs.
        tySetIsLumbraDoc(false);
        tySetApplicationStateSuspended(false);
    }
}

// A copy outside any database (a drag preview) draws from the pixels it was given.
TEST_F(ViewRepImageTest, ACopyOutsideTheDatabaseDrawsItsCachedPixelsExceptForAProxyPicture)
{
    TyDbViewRepImage copy;
    copy.setCenterPoint(TyGePoint3d(1, 1, 0));
    copy.setWidth(2);
    copy.setHeight(2);
    TyDbMemoryDwgFiler filer;
    // The copy gets its 1 x 1 pixel size by reading a record, since setRawImageBytes takes bytes
    // without a size. The filer has no database and the owner id is null, as nothing here belongs
    // to a drawing.
    ASSERT_EQ(copy.TyDbEntity::dwgOutFields(&filer), Tyrn::eOk);
    filer.writeUInt16(0);
    filer.writeSoftPointerId(TyDbObjectId());
    filer.writePoint3d(TyGePoint3d(1, 1, 0));
    filer.writeDouble(2);
    filer.writeDouble(2);
    filer.writeUInt32(1);
    filer.writeUInt32(1);
    filer.rewind();
    ASSERT_EQ(copy.dwgInFields(&filer), Tyrn::eOk);
    const std::vector<uint8_t> pixel = pixelsOf(1, 1);
    // The image takes over the buffer, which must hold exactly the 4 bytes of the one pixel read
    // in above.
    copy.setRawImageBytes(std::unique_ptr<uint8_t[]>(new uint8_t[4]{pixel[0], pixel[1], pixel[2], pixel[3]}));

    const std::vector<TyDbRecordingDraw::Primitive> drawn = drawnIn(&copy, TyDbObjectId());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].pixels, pixel);
    EXPECT_TRUE(drawnIn(&copy, TyDbObjectId(), kTyGiForProxyPicture).empty());
    TyDbRecordingDraw proxy(TyDbObjectId(), kTyGiForProxyPicture);
    // The answer is true here, while the standard display in the owner viewport test gets false:
    // for a proxy picture the image leaves nothing to be drawn for each viewport.
    EXPECT_TRUE(copy.worldDraw(&proxy));
}
