// The pictures of shaded views: image files decoded into pictures (and refused whole), pictures
// swapped and written, the offscreen view's camera and field, the entities an offscreen rendering
// takes, and a rendering through the recording graphics host that gives back all it was lent.
#include "TyHvModelSpaceBuilder.h"
#include "TyHvPngWriter.h"
#include "TyHvRecordingGsHost.h"
#include "TyHvTempFolder.h"
#include "TyHvWorkingDrawingTest.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbExtents.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "gi/TyGiImageBGRA32.h"
#include "gs/TyGs.h"
#include "imaging/KvIntImgServices.h"
#include "output/TyHvImageUtil.h"
#include "pal/TyPal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// GoogleTest builds a new fixture object for every test, so each test gets its own mFolder.
// Entities go into the base fixture's mpDatabase, whose model space is where the offscreen view
// finds them.
class ImageUtil : public TyHvWorkingDrawingTest {
protected:
    void TearDown() override
    {
        // One test switches the imaging services off. The switch is a free function's state, not a
        // member, so it outlives the fixture and is set back here, even when a test ended early on
        // a failed ASSERT. Otherwise later tests could decode nothing.
        tyimgSetServicesAvailableForTests(true);
        TyHvWorkingDrawingTest::TearDown();
    }

    TyString file(const std::string& name, const std::vector<uint8_t>& bytes) { return mFolder.writeFile(name, bytes); }

    // Appends a line to model space and returns its id. The line is closed before returning,
    // because a caller that opens it again, for rendering or for write, would find it still held.
    // The model space record closes when its pointer leaves scope.
    TyDbObjectId addLine(const TyGePoint3d& start, const TyGePoint3d& end, int16_t color)
    {
        auto* pLine = new TyDbLine(start, end);
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
        TyDbObjectId id;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns an id.
        EXPECT_EQ(pModelSpace->appendTyDbEntity(id, pLine), Tyrn::eOk);
        pLine->setColorIndex(color);
        pLine->close();
        return id;
    }

    TyHvTempFolder mFolder{"tyimageutil"};
};

// A picture of the pixels, owned by the test.
struct OwnedPicture {
    TyGiImageBGRA32 image;
    // Runs for refused pictures too, so releasePixels must accept a picture that never received
    // pixels.
    ~OwnedPicture() { TyHvImageUtil::releasePixels(image); }
    std::vector<uint8_t> pixels() const
    {
        // Copies the bytes out, so the result stays comparable after the picture is changed or
        // released. A picture without pixels gives an empty vector instead of a range built on a
        // null pointer.
        return image.image() ? std::vector<uint8_t>(image.image(), image.image() + image.byteCount())
                             : std::vector<uint8_t>();
    }
};

}

TEST_F(ImageUtil, AnImageFileBecomesAPictureOfBlueGreenRedAlpha)
{
    const TyHvPngPicture picture = tyhvGradientPicture(3, 2);
    OwnedPicture decoded;
    ASSERT_TRUE(TyHvImageUtil::convertImageToBGRA(file("p.png", tyhvEncodePng(picture, TyHvPngPicture::kRgba)),
                                                  decoded.image));
    EXPECT_EQ(decoded.image.width(), 3u);
    EXPECT_EQ(decoded.image.height(), 2u);
    // Pixel (2, 1): red 2, green 1, blue 3, alpha 253.
    const std::vector<uint8_t> pixels = decoded.pixels();
    // In a picture 3 pixels wide, pixel (2, 1) starts at byte (1 x 3 + 2) x 4 = 20 and takes four
    // bytes.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 20, pixels.begin() + 24), (std::vector<uint8_t>{3, 1, 2, 253}));
}

TEST_F(ImageUtil, ARefusedImageFileLeavesThePictureEmptyWithoutAllocatingBeyondTheLimit)
{
    // The header claims 65536 x 65536 pixels: 16 GiB of pixels that must never be asked for.
    const std::vector<uint8_t> huge =
        tyhvPngClaimingSize(tyhvEncodePng(tyhvGradientPicture(4, 4), TyHvPngPicture::kRgba), 65536, 65536);
    struct Case {
        const char* what;
        TyString path;
    };
    // Each row must fail at a different stage: no name, no file, no image format, a readable
    // header with an impossible size, and a header that ends too early. A PNG signature is 8 bytes
    // and its header chunk 25, so a file of 30 bytes stops inside the header chunk.
    const Case cases[] = {
        {"an empty path", TyString()},
        {"a missing file", mFolder.windowsPath("missing.png")},
        {"not an image", file("text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'})},
        {"a header beyond the size limit", file("huge.png", huge)},
        {"a file cut short", file("cut.png", std::vector<uint8_t>(huge.begin(), huge.begin() + 30))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new picture for every case, so pixels left by one case cannot pass or fail the next.
        OwnedPicture picture;
        EXPECT_FALSE(TyHvImageUtil::convertImageToBGRA(c.path, picture.image));
        // Pointer and width are both checked: a refusal must not leave a size behind that promises
        // pixels which are not there.
        EXPECT_EQ(picture.image.image(), nullptr);
        EXPECT_EQ(picture.image.width(), 0u);
    }
}

TEST_F(ImageUtil, WithoutImagingServicesNothingIsDecodedOrRendered)
{
    // The file is written before the services go away and is a valid PNG, so the refusal below can
    // only come from the missing services.
    const TyString path = file("p.png", tyhvEncodePng(tyhvGradientPicture(2, 2), TyHvPngPicture::kRgba));
    tyimgSetServicesAvailableForTests(false);
    OwnedPicture picture;
    EXPECT_FALSE(TyHvImageUtil::convertImageToBGRA(path, picture.image));
    TyGsView view(false);
    // The picture passed here is the one the failed decoding left empty. The last check therefore
    // covers both calls: neither may put pixels into it.
    EXPECT_FALSE(TyHvImageUtil::makePreview(&view, 4, 4, &picture.image));
    EXPECT_FALSE(TyHvImageUtil::cleanupPreview(nullptr));
    EXPECT_EQ(picture.image.image(), nullptr);
}

TEST_F(ImageUtil, SavingAPictureSwapsItsRedAndBlueAndWritesWhatReadsBack)
{
    const TyHvPngPicture source = tyhvGradientPicture(5, 3);
    OwnedPicture original;
    ASSERT_TRUE(TyHvImageUtil::convertImageToBGRA(file("in.png", tyhvEncodePng(source, TyHvPngPicture::kRgba)),
                                                  original.image));
    // Taken before saving, because saveImageToDisk swaps the bytes in the caller's own picture and
    // does not swap them back.
    const std::vector<uint8_t> before = original.pixels();
    const TyString out = mFolder.windowsPath("out.png");
    TyHvImageUtil::saveImageToDisk(original.image, out);
    // The caller's picture now holds red, green, blue, alpha: the source's own order.
    EXPECT_EQ(original.pixels(), source.rgba);
    OwnedPicture reread;
    ASSERT_TRUE(TyHvImageUtil::convertImageToBGRA(out, reread.image));
    // Decoding the written file gives the bytes from before the swap, which shows that the file
    // has its colors the right way round although the picture in memory was changed.
    EXPECT_EQ(reread.pixels(), before);
    // A null picture must be tolerated; the call passes if it returns.
    TyHvImageUtil::swapRedWithBlue(nullptr);
}

TEST_F(ImageUtil, WithoutAGraphicsHostNoOffscreenViewIsMade)
{
    TyGsGraphicsKernel* pKernel = nullptr;
    TyGsModel* pModel = nullptr;
    TyGsDevice* pDevice = nullptr;
    TyGsView* pView = nullptr;
    TyGeVector3d up(0, 1, 0);
    // A database is given but no host is installed yet, so this call fails for want of a graphics
    // kernel. The output pointers must stay null, so that a caller has nothing to give back.
    EXPECT_FALSE(TyHvImageUtil::initGs(mpDatabase.get(), TyGePoint3d(), TyGeVector3d(0, 0, 1), up, TyGePoint2d(),
                                       TyDbObjectId(), TyGiVisualStyle(), 10, 10, 0, 0, 0, 0, false, false, false,
                                       pKernel, pModel, pDevice, pView));
    EXPECT_EQ(pKernel, nullptr);
    EXPECT_EQ(pView, nullptr);
    TyHvRecordingGsHost host;
    TyHvScopedGsHost installed(&host);
    EXPECT_FALSE(TyHvImageUtil::initGs(nullptr, TyGePoint3d(), TyGeVector3d(0, 0, 1), up, TyGePoint2d(),
                                       TyDbObjectId(), TyGiVisualStyle(), 10, 10, 0, 0, 0, 0, false, false, false,
                                       pKernel, pModel, pDevice, pView));
    // With a host but no database, the refusal has to come before a kernel is taken from the host.
    // After a failed initGs nobody would return it.
    EXPECT_EQ(host.acquired(), 0);
}

TEST_F(ImageUtil, TheOffscreenCameraTakesTheFieldAndAnUpVectorPerpendicularToTheView)
{
    TyHvRecordingGsHost host;
    TyHvScopedGsHost installed(&host);
    struct Case {
        const char* what;
        TyGeVector3d direction;
        bool perspective;
        double lens;
        double fieldWidth;
        double fieldHeight;
    };
    // Perspective of a view direction of length 10 over a 4 x 3 area with the default lens:
    // field height 42 x 10 / (50 x sqrt((4/3)^2 + 1)) = 5.04, width 5.04 x 4 / 3 = 6.72.
    const Case cases[] = {
        {"parallel", TyGeVector3d(0, 0, 10), false, 0.0, 4.0, 3.0},
        {"perspective, lens 0", TyGeVector3d(0, 0, 10), true, 0.0, 6.72, 5.04},
        {"perspective, lens 1e-11", TyGeVector3d(0, 0, 10), true, 1e-11, 6.72, 5.04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyGsGraphicsKernel* pKernel = nullptr;
        TyGsModel* pModel = nullptr;
        TyGsDevice* pDevice = nullptr;
        TyGsView* pView = nullptr;
        // Not set by the test: the unit length and right angle checked below must be the work of
        // initGs, which hands the vector it chose back through this argument.
        TyGeVector3d up;
        // The lens of 1e-11 stands for values too small to divide by: it must give the same field
        // as a lens of exactly 0. A parallel view ignores the lens and takes the 4 x 3 area as its
        // field.
        ASSERT_TRUE(TyHvImageUtil::initGs(mpDatabase.get(), TyGePoint3d(1, 2, 3), c.direction, up, TyGePoint2d(),
                                          TyDbObjectId(), TyGiVisualStyle(), 4, 3, 0, c.lens, 0, 0, false, false,
                                          c.perspective, pKernel, pModel, pDevice, pView));
        EXPECT_NEAR(up.length(), 1.0, 1e-12);
        EXPECT_NEAR(up.dotProduct(c.direction), 0.0, 1e-12);
        EXPECT_TRUE(pView->upVector().isEqualTo(up));
        // The camera stands at the target plus the view direction: (1, 2, 3) + (0, 0, 10) = (1, 2,
        // 13). The direction's length thus counts as the distance and is not normalized away.
        EXPECT_TRUE(pView->position().isEqualTo(TyGePoint3d(1, 2, 13)));
        EXPECT_NEAR(pView->fieldWidth(), c.fieldWidth, 1e-12);
        EXPECT_NEAR(pView->fieldHeight(), c.fieldHeight, 1e-12);
        EXPECT_EQ(pView->projection(), c.perspective ? TyGsView::kPerspective : TyGsView::kParallel);
        EXPECT_EQ(pDevice->backgroundColor(), 0u);
        // Nothing was added to the view, so there are no drawables to hand back, yet cleanupGs
        // still has to succeed.
        TyHvImageUtil::DrawableList none;
        EXPECT_TRUE(TyHvImageUtil::cleanupGs(pKernel, pModel, pDevice, pView, none));
    }
    EXPECT_EQ(host.outstanding(), 0);
    // One kernel is taken and given back in each of the three cases.
    EXPECT_EQ(host.released(), 3);
}

TEST_F(ImageUtil, AViewFittedToASinglePointGetsAFieldOfFiveByFive)
{
    TyGsView view(false);
    view.setView(TyGePoint3d(0, 0, 10), TyGePoint3d(), TyGeVector3d(0, 1, 0), 1, 1, TyGsView::kParallel);
    TyDbExtents point(TyGePoint3d(2, 2, 2), TyGePoint3d(2, 2, 2));
    // A point has no size, and a field of zero could show nothing. The field falls back to 5 x 5,
    // and the factor of 2.0 makes it 10 x 10.
    EXPECT_TRUE(TyHvImageUtil::adjustViewToExtents(&view, 2.0, point));
    EXPECT_EQ(view.fieldWidth(), 10.0);
    EXPECT_EQ(view.fieldHeight(), 10.0);
    TyDbExtents wide(TyGePoint3d(0, 0, 0), TyGePoint3d(8, 0, 0));
    TyHvImageUtil::adjustViewToExtents(&view, 1.0, wide);
    // The extents are 8 wide and 0 high. Both sides of the square view's field become 8, so the
    // flat direction does not shrink the height to zero.
    EXPECT_EQ(view.fieldWidth(), 8.0);
    EXPECT_EQ(view.fieldHeight(), 8.0);
}

TEST_F(ImageUtil, AnEmptyListAddsNothingAnswersTwoAndStillUpdatesTheView)
{
    TyGsView view(false);
    TyHvImageUtil::DrawableList drawables;
    EXPECT_EQ(TyHvImageUtil::addEntitiesToGsView({}, &view, nullptr, drawables), Tyrn::eNotApplicable);
    // The view is updated once even though nothing was added, so the early answer must not skip
    // the update.
    EXPECT_EQ(view.updateCount(), 1);
    EXPECT_TRUE(drawables.isEmpty());
}

TEST_F(ImageUtil, EntitiesToPreviewAreBodiesAndReferencesThatHoldOneAtAnyDepth)
{
    TyHvModelSpaceBuilder builder(mpDatabase.get());
    // Model space receives four entities in all: this solid, a reference to MIDDLE, a reference to
    // LINES and a plain line. Only the first two qualify.
    const TyDbObjectId solidId = builder.addSolid(builder.modelSpace(), TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 1));
    const TyDbObjectId inner = builder.addBlock(u"INNER");
    builder.addSolid(inner, TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 1));
    const TyDbObjectId middle = builder.addBlock(u"MIDDLE");
    builder.addReference(middle, inner);
    // MIDDLE has no body of its own, only a reference to INNER, which holds one. The search must
    // therefore go down through two levels before it accepts this reference.
    const TyDbObjectId deepId = builder.addReference(builder.modelSpace(), middle);
    const TyDbObjectId linesOnly = builder.addBlock(u"LINES");
    {
        // The inner scope closes the block record again before a reference to the block is added.
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(linesOnly, TyDb::kForWrite);
        auto* pLine = new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
        TyDbObjectId lineId;
        ASSERT_EQ(pBlock->appendTyDbEntity(lineId, pLine), Tyrn::eOk);
        pLine->close();
    }
    builder.addReference(builder.modelSpace(), linesOnly);
    addLine(TyGePoint3d(0, 0, 0), TyGePoint3d(5, 0, 0), 1);
    TyArray<TyDbObjectId> ids;
    EXPECT_EQ(TyHvImageUtil::collectEntitiesToPreview(mpDatabase->modelSpaceId(), ids), Tyrn::eOk);
    // The ids come in the order of model space. The reference itself is listed, not the solid
    // inside INNER, since that solid is placed only through its references.
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], solidId);
    EXPECT_EQ(ids[1], deepId);
    EXPECT_NE(TyHvImageUtil::collectEntitiesToPreview(TyDbObjectId(), ids), Tyrn::eOk);
}

TEST_F(ImageUtil, AnOffscreenRenderingDrawsTheEntitiesAndGivesBackAllItWasLent)
{
    TyHvRecordingGsHost host;
    TyHvScopedGsHost installed(&host);
    // A red line across the middle of a 20 x 10 field, seen from above.
    const TyDbObjectId lineId = addLine(TyGePoint3d(-10, 0, 0), TyGePoint3d(10, 0, 0), 1);
    TyGsGraphicsKernel* pKernel = nullptr;
    TyGsModel* pModel = nullptr;
    TyGsDevice* pDevice = nullptr;
    TyGsView* pView = nullptr;
    TyGeVector3d up(0, 1, 0);
    ASSERT_TRUE(TyHvImageUtil::initGs(mpDatabase.get(), TyGePoint3d(), TyGeVector3d(0, 0, 5), up, TyGePoint2d(),
                                      TyDbObjectId(), TyGiVisualStyle(), 20, 10, 0, 0, 0, 0, false, false, false,
                                      pKernel, pModel, pDevice, pView));
    TyHvImageUtil::DrawableList drawables;
    // The list remembers what was opened for the view. It has to reach cleanupGs, which closes
    // those entities again.
    EXPECT_EQ(TyHvImageUtil::addEntitiesToGsView({lineId}, pView, pModel, drawables), Tyrn::eOk);
    pDevice->onSize(41, 21);
    OwnedPicture picture;
    ASSERT_TRUE(TyHvImageUtil::makePreview(pView, 40, 20, &picture.image));
    // Cleanup comes before the pixels are looked at: the picture must have its own pixels and not
    // depend on the view or device that drew it.
    EXPECT_TRUE(TyHvImageUtil::cleanupGs(pKernel, pModel, pDevice, pView, drawables));
    EXPECT_EQ(host.outstanding(), 0);
    // These sizes are asserted first because the lambda below computes offsets from a width of 40
    // and would read outside the vector for a smaller picture.
    ASSERT_EQ(picture.image.width(), 40u);
    ASSERT_EQ(picture.image.height(), 20u);
    const std::vector<uint8_t> pixels = picture.pixels();
    // With 40 x 20 pixels over a field of 20 x 10, a unit is two pixels and y = 0 falls on row 10.
    // Pixel (5, 10) starts at byte (10 x 40 + 5) x 4 = 1620.
    const auto pixel = [&](uint32_t x, uint32_t y) {
        const size_t at = (size_t(y) * 40 + x) * 4;
        return std::vector<uint8_t>(pixels.begin() + at, pixels.begin() + at + 4);
    };
    // Red in blue, green, red, alpha order on the line's row, the clear background elsewhere.
    EXPECT_EQ(pixel(5, 10), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(5, 3), (std::vector<uint8_t>{0, 0, 0, 0}));
    // The entity was given back: it opens for write again.
    TyDbObjectPointer<TyDbLine> pLine(lineId, TyDb::kForWrite);
    EXPECT_EQ(pLine.openStatus(), Tyrn::eOk);
}

TEST_F(ImageUtil, APictureStoredInAViewImageLandsInModelSpace)
{
    const uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    TyDbObjectId imageId;
    // The null id given as the first argument selects model space as the place for the image. The
    // picture is 2 x 2 pixels of four bytes, which is the 16 bytes above.
    ASSERT_EQ(TyHvImageUtil::makeEmbeddedImage(TyDbObjectId(), TyGePoint3d(1, 2, 0), 30, 20,
                                               TyGiImageBGRA32(2, 2, pixels), imageId),
              Tyrn::eOk);
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpDatabase->modelSpaceId(), TyDb::kForRead);
    const TyDbObjectIdArray ids = pModelSpace->entityIds();
    // Exactly one entity is expected, so the call may not leave helper entities beside the image.
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], imageId);
}
