// Shaded view images and the extents behind them: the render-size, resolution and placeholder
// rules; a shaded mechanical-design view from the engine's image file and from the user-interface
// side's renderer; a cloud image through the recording service host; an offscreen rendering
// through the recording graphics host; the extents of solids and of a view's curves.
#include "TyHvHost.h"
#include "TyHvModelSpaceBuilder.h"
#include "TyHvPlateSheet.h"
#include "TyHvPngWriter.h"
#include "TyHvRecordingEventReactor.h"
#include "TyHvRecordingGsHost.h"
#include "TyHvRecordingLumbraServiceHost.h"
#include "TyHvTempFolder.h"
#include "TyScopedEnvironment.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbExtents.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSpline.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeMatrix3d.h"
#include "gi/TyGiImageBGRA32.h"
#include "output/TyDbEdgeRep.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepImage.h"
#include "output/TyHvDrawingViewOutput.h"
#include "output/TyHvImageUtil.h"
#include "pal/TyPal.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewutil/TyDbViewRepUtilImages.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHost.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

namespace {

using TyHvPlateSheet::Record;

// A picture owned by the test.
struct OwnedPicture {
    TyGiImageBGRA32 image;
    // Releasing in the destructor also covers a test that leaves early through a failed ASSERT.
    ~OwnedPicture() { TyHvImageUtil::releasePixels(image); }
    std::vector<uint8_t> pixels() const
    {
        // A picture without a buffer gives an empty vector, so a comparison with the expected
        // bytes fails in the normal way and does not read through a null pointer.
        return image.image() ? std::vector<uint8_t>(image.image(), image.image() + image.byteCount())
                             : std::vector<uint8_t>();
    }
};

// Two by two pixels of four bytes, the fourth being the alpha: 0 for the first pixel and 255 for
// the other three.
const std::vector<uint8_t> kPlaceholder = {0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};

class ShadedViewImage : public ::testing::Test {
protected:
    // The order matters. The host is started before a database is made, the database becomes the
    // working one before the sheet is prepared, and the recording events come last, so that
    // preparing the sheet leaves no calls in their record.
    void SetUp() override
    {
        TyHvHost::start();
        // Both variables lead to the test's own folder, so the files a test puts there count as
        // files in the temporary folder, and their removal can be observed.
        mEnvironment.set("TMP", mFolder.path());
        mEnvironment.set("TEMP", mFolder.path());
        mpDatabase = std::make_unique<TyDbDatabase>();
        // The plate's sheet is a millimetre drawing.
        mpDatabase->setMeasurement(TyDb::kMetric);
        tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
        ASSERT_EQ(TyHvPlateSheet::prepare(*mpDatabase, mSheet), Tyrn::eOk);
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    }
    // Undoes SetUp backwards. The globally registered hosts and the working database are cleared
    // before the objects they point to go away, and the database is destroyed while the host is
    // still running.
    void TearDown() override
    {
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        TyDbViewRepUtil::setTyLumbraServiceHost(nullptr);
        tydbHostApplicationServices()->setWorkingDatabase(nullptr);
        mpDatabase.reset();
        TyHvHost::stop();
    }

    // The plate's image as the engine leaves it in the temporary folder; its Windows-style path.
    TyString placeShadedImage(const std::string& name = "HalvornShaded.png")
    {
        std::FILE* pIn = std::fopen(TYHV_FIXTURES_DIR "/plate_base_shaded.png", "rb");
        EXPECT_NE(pIn, nullptr);
        // One read into a fixed buffer, cut down to the number of bytes that arrived. The fixture
        // has to fit into 4096 bytes; a larger one would be placed truncated.
        std::vector<uint8_t> bytes(4096);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), pIn));
        std::fclose(pIn);
        return mFolder.writeFile(name, bytes);
    }

    // Creates the plate's base view, with the engine's result when one is given. It returns a
    // value, so it can only use EXPECT: the fatal ASSERT macros need a void function. A failed
    // creation shows as a test failure and goes on with whatever id was set.
    TyDbObjectId createBaseView(bool shaded, const std::vector<uint8_t>* pResult = nullptr)
    {
        Record record(mSheet, TyHvPlateSheet::kBase, TyDbObjectId());
        record.info().setIsShaded(shaded);
        // Declared outside the if because the record is handed a bare pointer: the data has to
        // stay alive until createViewRep has run.
        std::unique_ptr<TyDbViewRepHiddenLineData> pOwn;
        if (pResult) {
            pOwn = std::make_unique<TyDbViewRepHiddenLineData>(pResult->data(), pResult->size());
            record.info().setViewRepHiddenLineData(pOwn.get());
        }
        TyDbObjectId viewId;
        EXPECT_EQ(TyDbViewRepHelper::createViewRep(&record.info(), viewId), Tyrn::eOk);
        return viewId;
    }

    // A copy of what the image entity holds, so the tests can compare it after the entity is
    // closed. All zero with no pixels means that the view has no image that can be opened.
    struct ImageEntity {
        uint32_t pixelWidth = 0;
        uint32_t pixelHeight = 0;
        double width = 0.0;
        double height = 0.0;
        TyGePoint3d center;
        std::vector<uint8_t> pixels;
    };
    // Goes from the view to its image entity by the id the view keeps, and returns the empty
    // default when that id does not open.
    ImageEntity imageOf(const TyDbObjectId& viewId)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        TyDbObjectPointer<TyDbViewRepImage> pImage(TyDbImpViewRep::of(pView.object())->getImageEntityId(),
                                                   TyDb::kForRead);
        ImageEntity entity;
        if (pImage.openStatus() != Tyrn::eOk)
            return entity;
        entity.pixelWidth = pImage->getPixelWidth();
        entity.pixelHeight = pImage->getPixelHeight();
        entity.width = pImage->getWidth();
        entity.height = pImage->getHeight();
        entity.center = pImage->centerPoint();
        std::unique_ptr<uint8_t[]> pBytes = pImage->getRawImageBytes();
        // Four bytes per pixel. The width is widened to 64 bits first, so that the product cannot
        // overflow 32-bit arithmetic.
        if (pBytes)
            entity.pixels.assign(pBytes.get(), pBytes.get() + uint64_t(entity.pixelWidth) * entity.pixelHeight * 4);
        return entity;
    }

    // The view's image made again by source type, as the image entity's refresh asks for it.
    struct Made {
        Tyrn::ErrorStatus status = Tyrn::eOk;
        OwnedPicture picture;
        // Sizes and centre start at -1, which no good result here gives. A value of 0 therefore
        // proves that the function wrote it.
        double width = -1.0;
        double height = -1.0;
        TyGePoint3d center{-1, -1, -1};
    };
    void make(const TyDbObjectId& viewId, TyDbViewRep::SourceType type, const tybr::DVO::ImageInfo& info,
              const TyDbViewRepInfo* pRecord, Made& made)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        const TyDbObjectId viewportId = pView->viewportId();
        const double scale = pView->scale();
        // Viewport and scale are read first and the view is closed before the call, so the test
        // holds no open object while the image is made from the view's id.
        pView.close();
        made.status = TyDbViewRepUtil::generateShadedViewImage(type, made.picture.image, viewportId, made.width,
                                                               made.height, made.center, TyGePoint3d(), viewId, scale,
                                                               info, pRecord);
    }

    // The view centre the image of a view is placed against: minus the scaled centre of the view.
    TyGePoint3d viewCentreOf(const TyDbObjectId& viewId)
    {
        // For example, a view at scale 2 whose viewport looks at (3, 1) has its centre at (-6, -2,
        // 0).
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        TyDbObjectPointer<TyDbViewport> pViewport(pView->viewportId(), TyDb::kForRead);
        const TyGePoint2d centre = pViewport->viewCenter();
        return TyGePoint3d(-pView->scale() * centre.x, -pView->scale() * centre.y, 0);
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the
    // environment settings that name it and the database.
    TyHvTempFolder mFolder{"tyshaded"};
    ScopedEnvironment mEnvironment;
    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyHvPlateSheet::Sheet mSheet;
    TyHvRecordingEventReactor mEvents;
};

}

TEST(ShadedImageRules, TheRenderedPixelSizeIsBoundedAndItsWidthEven)
{
    struct Case {
        // The area only gives the ratio of the sides. The pixel size beside it is what gets
        // adjusted.
        const char* what;
        double areaWidth;
        double areaHeight;
        uint32_t width;
        uint32_t height;
        uint32_t expectedWidth;
        uint32_t expectedHeight;
    };
    // The rows show a longest side of at most 2000, a shortest of at least 50, and an even width.
    // For the 10 by 20 area, 30 by 60 pixels are too narrow: the width goes up to 50 and the
    // height follows the ratio to 100. Making 101 even gives 102 and leaves the height at 60.
    const Case cases[] = {
        {"four times as wide, too large", 400, 100, 4000, 1000, 2000, 500},
        {"square, too small", 10, 10, 10, 10, 50, 50},
        {"101 by 60: the width made even", 101, 60, 101, 60, 102, 60},
        {"four times as high, too large", 100, 400, 1000, 4000, 500, 2000},
        {"taller than wide, too narrow", 10, 20, 30, 60, 50, 100},
        {"within the bounds and even", 100, 50, 200, 100, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Width and height are both input and output, so the constant values of the case are
        // copied first.
        uint32_t width = c.width;
        uint32_t height = c.height;
        TyDbViewRepUtil::fitRenderedPixelSize(c.areaWidth, c.areaHeight, width, height);
        EXPECT_EQ(width, c.expectedWidth);
        EXPECT_EQ(height, c.expectedHeight);
    }
}

// In C++, converting a double that does not fit into the integer type is undefined, so the limits
// have to be applied while the value is still a double.
TEST(ShadedImageRules, PixelCountsFromExtentsAreClampedBeforeTheyAreConverted)
{
    struct Case {
        const char* what;
        double resolution;
        double size;
        uint32_t expected;
    };
    // The first row is 11 * 10.5 = 115.5, cut to 115 and not rounded. Not-a-number fails every
    // ordered comparison, so a plain test against the upper and lower limit would let it through;
    // it has to come out as 0.
    const Case cases[] = {
        {"an ordinary size, truncated", 11, 10.5, 115},
        {"a size beyond 32 bits", 11, 1e30, std::numeric_limits<uint32_t>::max()},
        {"an infinite size", 11, std::numeric_limits<double>::infinity(), std::numeric_limits<uint32_t>::max()},
        {"not a number", 11, std::numeric_limits<double>::quiet_NaN(), 0},
        {"a negative size", 11, -4e20, 0},
        {"nothing", 11, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TyDbViewRepUtil::shadedImagePixelCount(c.resolution, c.size), c.expected) << c.what;
}

TEST(ShadedImageRules, APlaceholderIsOneClearPixelAndThreeOpaqueBlackOnes)
{
    OwnedPicture picture;
    // The function allocates the pixels itself; OwnedPicture gives them back.
    TyDbViewRepUtil::makePlaceholderImage(picture.image);
    EXPECT_EQ(picture.image.width(), 2u);
    EXPECT_EQ(picture.image.height(), 2u);
    EXPECT_EQ(picture.pixels(), kPlaceholder);
}

TEST_F(ShadedViewImage, TheResolutionIsInDotsPerMillimetreInAMetricDrawingAndFollowsThePrintScale)
{
    // 300 dots per inch are 300 / 25.4 = 11.81 per millimetre, and the expected 11 shows that the
    // fraction is dropped. An imperial drawing keeps the number per inch as it is.
    EXPECT_EQ(TyDbViewRepUtil::shadedImageResolution(mpDatabase.get(), 300), 11);
    TyDbDatabase imperial;
    imperial.setMeasurement(TyDb::kEnglish);
    EXPECT_EQ(TyDbViewRepUtil::shadedImageResolution(&imperial, 300), 300);

    struct Case {
        const char* what;
        TyDbPlotSettings::PlotPaperUnits units;
        double numerator;
        double denominator;
        int32_t expectedDotsPerInch;
        double expectedResolution;
    };
    // At 1:2 the 300 dots become 150, and the resolution follows in proportion: 11 * 150 / 300 =
    // 5.5. On pixel paper the scale is not applied. At 1:100 the plain product would be 3, but 76
    // is expected, so the reduction has a lower limit. A zero denominator must not lead to a
    // division.
    const Case cases[] = {
        {"1:2 on millimetre paper", TyDbPlotSettings::kMillimeters, 1, 2, 150, 5.5},
        {"1:1 on millimetre paper", TyDbPlotSettings::kMillimeters, 1, 1, 300, 11},
        {"1:2 on pixel paper", TyDbPlotSettings::kPixels, 1, 2, 300, 11},
        {"1:100 on inch paper", TyDbPlotSettings::kInches, 1, 100, 76, 11 * 76.0 / 300},
        {"a zero denominator, taken as 1:1", TyDbPlotSettings::kMillimeters, 1, 0, 300, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The scope closes the layout after the change, before the function under test opens
            // it by its id.
            TyDbObjectPointer<TyDbLayout> pLayout(mSheet.layoutId, TyDb::kForWrite);
            pLayout->setPlotPaperUnits(c.units);
            pLayout->setCustomPrintScale(c.numerator, c.denominator);
        }
        int32_t dotsPerInch = 0;
        double resolution = 0.0;
        EXPECT_EQ(TyDbViewRepUtil::adjustDPIBaseonPlotSettings(mpDatabase.get(), mSheet.layoutId, 300, dotsPerInch,
                                                               resolution),
                  Tyrn::eOk);
        EXPECT_EQ(dotsPerInch, c.expectedDotsPerInch);
        // The resolution is scaled from the truncated 11, not from 11.81, and by the limited dots
        // per inch: 11 * 76 / 300 is about 2.79.
        EXPECT_DOUBLE_EQ(resolution, c.expectedResolution);
    }
    int32_t dotsPerInch = 0;
    double resolution = 0.0;
    EXPECT_EQ(TyDbViewRepUtil::adjustDPIBaseonPlotSettings(nullptr, mSheet.layoutId, 300, dotsPerInch, resolution),
              Tyrn::eInvalidInput);
    // A layout that does not open is an error, yet the outputs are set: the unscaled 300 and 11
    // are there for a caller that goes on regardless.
    EXPECT_NE(TyDbViewRepUtil::adjustDPIBaseonPlotSettings(mpDatabase.get(), TyDbObjectId(), 300, dotsPerInch,
                                                           resolution),
              Tyrn::eOk);
    EXPECT_EQ(dotsPerInch, 300);
    EXPECT_EQ(resolution, 11.0);
}

TEST_F(ShadedViewImage, AShadedMechanicalDesignViewShowsTheEnginesImageFile)
{
    // The file has to be in place before the view is created, because the result made from it on
    // the next line only carries its path.
    const TyString path = placeShadedImage();
    const std::vector<uint8_t> result = TyHvResultFixtures::plateBaseShaded(path);
    const TyDbObjectId viewId = createBaseView(true, &result);
    const ImageEntity image = imageOf(viewId);
    EXPECT_EQ(image.pixelWidth, 200u);
    EXPECT_EQ(image.pixelHeight, 20u);
    // 10 x 1 engine centimetres at 1:1 in a millimetre drawing, about the view's middle.
    EXPECT_DOUBLE_EQ(image.width, 100.0);
    EXPECT_DOUBLE_EQ(image.height, 10.0);
    EXPECT_TRUE(image.center.isEqualTo(viewCentreOf(viewId)));
    // A placeholder would also give the view an image entity, so the pixels are checked to be
    // something else.
    EXPECT_NE(image.pixels, kPlaceholder);
    // The engine's file, in the temporary folder, is taken away once the view holds its image.
    EXPECT_FALSE(std::ifstream(tyToPosixPath(path)).good());
    // The image file was enough, so the user-interface side must not have been asked at all.
    EXPECT_TRUE(mEvents.callsOf("renderViewImage").empty());
}

TEST_F(ShadedViewImage, WithoutAnImageFileTheUserInterfaceSideRendersTheView)
{
    mEvents.answers.renderViewImage = Tyrn::eOk;
    mEvents.answers.viewImageRenderOption = 7;
    // Stands in for the renderer with a picture of 4 by 3 pixels, 48 zeroed bytes with one
    // changed. The buffer goes over with the image and is not freed here. The extents are 4 by 3
    // engine units around (0, 0.5).
    mEvents.answers.fillViewImage = [](TyGiImageBGRA32& image, TyDbExtents& extents) {
        uint8_t* pPixels = new uint8_t[4 * 3 * 4]();
        pPixels[2] = 255;
        image = TyGiImageBGRA32(4, 3, pPixels);
        extents = TyDbExtents(TyGePoint3d(-2, -1, 0), TyGePoint3d(2, 2, 0));
    };
    // A shaded view keeps its image while results bring none: the user-interface side is asked
    // when an edit shades the view.
    const TyDbObjectId viewId = createBaseView(false);
    // A second record, tied to the existing view by its id, so that the call below edits that view
    // and does not create another.
    Record record(mSheet, TyHvPlateSheet::kBase, TyDbObjectId());
    record.info().setViewRepId(viewId);
    record.info().setIsShaded(true);
    ASSERT_EQ(TyDbViewRepHelper::editViewRep(&record.info(), true), Tyrn::eOk);
    const ImageEntity image = imageOf(viewId);
    EXPECT_EQ(image.pixelWidth, 4u);
    EXPECT_EQ(image.pixelHeight, 3u);
    // The extents decide the size, not the pixels: 4 by 3 engine centimetres at 1:1 are 40 by 30
    // millimetres.
    EXPECT_DOUBLE_EQ(image.width, 40.0);
    EXPECT_DOUBLE_EQ(image.height, 30.0);
    const TyGePoint3d centre = viewCentreOf(viewId);
    // The middle of the extents lies 0.5 engine centimetres above the origin, so the image sits 5
    // millimetres above the view centre.
    EXPECT_TRUE(image.center.isEqualTo(TyGePoint3d(centre.x, centre.y + 5.0, 0)));
    const std::vector<TyHvRecordingEventReactor::Call> calls = mEvents.callsOf("renderViewImage");
    // Asserted because back() on an empty vector is undefined. The last call is examined and the
    // number of calls is left open, as one edit may ask more than once.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().ids[0], viewId);
    // The option asked for, and the view standard's dots per inch on the 1:1 sheet.
    EXPECT_EQ(calls.back().integers, (std::vector<int64_t>{7, 100}));
}

TEST_F(ShadedViewImage, AMechanicalDesignViewWithoutImageGetsThePlaceholderAndTheFailingStatus)
{
    const TyDbObjectId viewId = createBaseView(false);
    struct Case {
        const char* what;
        bool eventsInstalled;
        Tyrn::ErrorStatus rendering;
        Tyrn::ErrorStatus expected;
    };
    // The second row leaves the rendering answer at eOk, so its eNotApplicable can only come from
    // the missing events interface.
    const Case cases[] = {
        {"the rendering fails", true, Tyrn::eAmbiguousOutput, Tyrn::eAmbiguousOutput},
        {"no events interface", false, Tyrn::eOk, Tyrn::eNotApplicable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mEvents.answers.renderViewImage = c.rendering;
        TyHalvornEventReactorMgr::setHalvornEventReactor(c.eventsInstalled ? &mEvents : nullptr);
        Made made;
        make(viewId, TyDbViewRep::kBrontuleSource, tybr::DVO::ImageInfo(), nullptr, made);
        EXPECT_EQ(made.status, c.expected);
        // The failing status and a usable picture come together: the caller gets something to show
        // and still learns what went wrong.
        EXPECT_EQ(made.picture.pixels(), kPlaceholder);
    }
}

TEST_F(ShadedViewImage, ACloudViewTakesTheServiceHostsImage)
{
    const TyDbObjectId viewId = createBaseView(false);
    TyHvRecordingLumbraServiceHost host;
    // A guard for the global registration. Declared after the host, it is destroyed first, so the
    // pointer is cleared before the host goes away, even when an ASSERT ends the test early.
    struct Installed {
        explicit Installed(ITyLumbraServiceHost* pHost) { TyDbViewRepUtil::setTyLumbraServiceHost(pHost); }
        ~Installed() { TyDbViewRepUtil::setTyLumbraServiceHost(nullptr); }
    } installed(&host);
    host.answers.renderShadedImage = Tyrn::eOk;
    host.answers.imagePath = placeShadedImage("cloud.png");
    // 3 by 1 engine centimetres from the origin. At 1:1 in millimetres this gives the 30 by 10
    // expected below, and the middle (1.5, 0.5) gives the offset of 15 and 5 from the view centre.
    host.answers.imageExtents = TyDbExtents(TyGePoint3d(0, 0, 0), TyGePoint3d(3, 1, 0));
    Record record(mSheet, TyHvPlateSheet::kBase, TyDbObjectId());
    // The source key and the view id are what the host has to receive; both are looked up again in
    // its recorded call.
    record.info().setSourceKey(u"design-7");
    record.info().setViewRepId(viewId);
    Made made;
    make(viewId, TyDbViewRep::kLumbraSource, tybr::DVO::ImageInfo(), &record.info(), made);
    EXPECT_EQ(made.status, Tyrn::eOk);
    // 200 pixels is the width of the fixture picture, so the host's file was really read.
    EXPECT_EQ(made.picture.image.width(), 200u);
    EXPECT_DOUBLE_EQ(made.width, 30.0);
    EXPECT_DOUBLE_EQ(made.height, 10.0);
    const TyGePoint3d centre = viewCentreOf(viewId);
    EXPECT_TRUE(made.center.isEqualTo(TyGePoint3d(centre.x + 15.0, centre.y + 5.0, 0)));
    const std::vector<TyHvRecordingLumbraServiceHost::Call> calls = host.callsOf("renderShadedImage");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ids[0], viewId);
    EXPECT_EQ(calls[0].texts[0], TyString(u"design-7"));
    EXPECT_EQ(calls[0].flags[0], true);

    // A status given as a bare number, to show that the host's answer is passed on unchanged and
    // is not mapped to another error. The picture then falls back to the placeholder.
    host.answers.renderShadedImage = Tyrn::ErrorStatus(374);
    Made failed;
    make(viewId, TyDbViewRep::kLumbraSource, tybr::DVO::ImageInfo(), &record.info(), failed);
    EXPECT_EQ(failed.status, Tyrn::ErrorStatus(374));
    EXPECT_EQ(failed.picture.pixels(), kPlaceholder);
}

TEST_F(ShadedViewImage, ACloudViewWithoutServiceHostGetsThePlaceholderOfSizeZeroAtTheViewCentre)
{
    const TyDbObjectId viewId = createBaseView(false);
    Made made;
    make(viewId, TyDbViewRep::kLumbraSource, tybr::DVO::ImageInfo(), nullptr, made);
    // Here a missing host is not an error, unlike the missing events interface for a mechanical
    // design view, which reports eNotApplicable.
    EXPECT_EQ(made.status, Tyrn::eOk);
    EXPECT_EQ(made.picture.pixels(), kPlaceholder);
    // Zero and not the initial -1: the function did write the size, and a caller can tell the
    // placeholder by it.
    EXPECT_EQ(made.width, 0.0);
    EXPECT_EQ(made.height, 0.0);
    EXPECT_TRUE(made.center.isEqualTo(viewCentreOf(viewId)));
}

TEST_F(ShadedViewImage, AFailureBeforeRenderingLeavesTheOutputsAsTheyWere)
{
    const TyDbObjectId viewId = createBaseView(false);
    OwnedPicture picture;
    double width = -1.0;
    double height = -1.0;
    TyGePoint3d centre(-1, -1, -1);
    // The null viewport id makes the call fail before anything is rendered. Unlike a failed
    // rendering, this gives no placeholder: the picture has no buffer, and size and centre keep
    // their -1.
    EXPECT_NE(TyDbViewRepUtil::generateShadedViewImage(TyDbViewRep::kBrontuleSource, picture.image, TyDbObjectId(),
                                                       width, height, centre, TyGePoint3d(), viewId, 1.0,
                                                       tybr::DVO::ImageInfo(), nullptr),
              Tyrn::eOk);
    EXPECT_EQ(picture.image.image(), nullptr);
    EXPECT_EQ(width, -1.0);
    EXPECT_TRUE(centre.isEqualTo(TyGePoint3d(-1, -1, -1)));
}

TEST_F(ShadedViewImage, AnOffscreenRenderingThroughTheGraphicsHostSwapsTheRenderStateAndGivesAllBack)
{
    TyHvRecordingGsHost host;
    // Installs the host for the duration of the test and is declared after it, so it is taken out
    // before the host is destroyed.
    TyHvScopedGsHost installed(&host);
    mEvents.answers.offscreenRenderingAvailable = true;
    // The state that the first swap hands back. The second swap has to pass this same 3 to restore
    // it.
    mEvents.answers.previousImageRenderState = 3;
    TyHvModelSpaceBuilder builder(mpDatabase.get());
    const TyDbObjectId solidId = builder.addSolid(builder.modelSpace(), TyGePoint3d(0, 0, 0), TyGePoint3d(10, 5, 1));
    OwnedPicture picture;
    // An area of 20 x 10 at 40 x 20 pixels is raised to 50 pixels high.
    EXPECT_TRUE(TyDbViewRepUtil::generateImageForModelSpace(picture.image, {solidId}, 20, 10, TyGePoint3d(5, 2, 10),
                                                            TyGePoint3d(5, 2, 0), TyGeVector3d(0, 1, 0), 40, 20));
    // 20 pixels of height are below the minimum of 50, and the width follows the ratio of the
    // area: 50 * 20 / 10 = 100.
    EXPECT_EQ(picture.image.width(), 100u);
    EXPECT_EQ(picture.image.height(), 50u);
    // One kernel was borrowed and none is still out, so it was returned after the rendering.
    EXPECT_EQ(host.acquired(), 1);
    EXPECT_EQ(host.outstanding(), 0);
    const std::vector<TyHvRecordingEventReactor::Call> swaps = mEvents.callsOf("swapImageRenderState");
    ASSERT_EQ(swaps.size(), 2u);
    // The rendering goes in with state 0 and leaves with the 3 it was given, so the caller's
    // render state survives.
    EXPECT_EQ(swaps[0].integers[0], 0);
    EXPECT_EQ(swaps[1].integers[0], 3);

    // Two ways to fail, an empty list of solids and a host that lends no kernel. Both use the same
    // picture, which must still have no buffer at the end.
    OwnedPicture none;
    EXPECT_FALSE(TyDbViewRepUtil::generateImageForModelSpace(none.image, {}, 20, 10, TyGePoint3d(0, 0, 1),
                                                             TyGePoint3d(), TyGeVector3d(0, 1, 0), 40, 20));
    host.lendsKernels = false;
    EXPECT_FALSE(TyDbViewRepUtil::generateImageForModelSpace(none.image, {solidId}, 20, 10, TyGePoint3d(0, 0, 1),
                                                             TyGePoint3d(), TyGeVector3d(0, 1, 0), 40, 20));
    EXPECT_EQ(none.image.image(), nullptr);
    // Neither the rendering nor the two failures may leave another database as the working one.
    EXPECT_EQ(tydbHostApplicationServices()->workingDatabase(), mpDatabase.get());
}

TEST_F(ShadedViewImage, SolidExtentsCountBodiesOnShownLayersAndNotViewBlockReferences)
{
    TyHvModelSpaceBuilder builder(mpDatabase.get());
    // The extents start out filled. An empty drawing is a success with empty extents, so this
    // shows that old values are reset and not extended.
    TyDbExtents extents(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 1));
    EXPECT_EQ(TyDbViewRepUtil::getSolidsExtents(mpDatabase.get(), false, {}, extents), Tyrn::eOk);
    EXPECT_TRUE(extents.isEmpty());

    builder.addSolid(builder.modelSpace(), TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 3));
    // A block whose origin is (5, 0, 0) holding a box at x 5..6, referenced by a move of 100: the
    // box lands at x 105..106.
    const TyDbObjectId part = builder.addBlock(u"PART");
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pPart(part, TyDb::kForWrite);
        pPart->setOrigin(TyGePoint3d(5, 0, 0));
    }
    builder.addSolid(part, TyGePoint3d(5, 0, 0), TyGePoint3d(6, 1, 1));
    builder.addReference(builder.modelSpace(), part, TyGeMatrix3d::translation(TyGeVector3d(100, 0, 0)));
    // This box lies far out on the negative side: if it were counted, the minimum would drop from
    // 0 to -50.
    const TyDbObjectId hidden =
        builder.addSolid(builder.modelSpace(), TyGePoint3d(-50, -50, -50), TyGePoint3d(-40, -40, -40));
    TyDbObjectId frozenLayer;
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(mpDatabase->layerTableId(), TyDb::kForWrite);
        auto* pLayer = new TyDbLayerTableRecord;
        pLayer->setName(u"FROZEN");
        // Freezing the layer is what hides the solid; the entity's own visibility is left alone.
        pLayer->setIsFrozen(true);
        ASSERT_EQ(pLayers->add(frozenLayer, pLayer), Tyrn::eOk);
        // After add the table owns the record, but the record is still open and has to be closed
        // by hand, like the view reference further down.
        pLayer->close();
    }
    {
        TyDbObjectPointer<TyDbEntity> pHidden(hidden, TyDb::kForWrite);
        pHidden->setLayer(frozenLayer);
    }
    auto* pViewReference = new TyDbViewRepBlockReference;
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
        TyDbObjectId id;
        ASSERT_EQ(pModelSpace->appendTyDbEntity(id, pViewReference), Tyrn::eOk);
        pViewReference->close();
    }
    EXPECT_EQ(TyDbViewRepUtil::getSolidsExtents(mpDatabase.get(), false, {}, extents), Tyrn::eOk);
    EXPECT_TRUE(extents.minPoint().isEqualTo(TyGePoint3d(0, 0, 0)));
    // The x of 106 comes from the referenced block, while 2 and 3 come from the box placed
    // directly in model space.
    EXPECT_TRUE(extents.maxPoint().isEqualTo(TyGePoint3d(106, 2, 3)));
    // With the flag set, only the listed ids are looked at. The single one is on the frozen layer,
    // so the result is empty although the drawing has other solids.
    EXPECT_EQ(TyDbViewRepUtil::getSolidsExtents(mpDatabase.get(), true, {hidden}, extents), Tyrn::eOk);
    EXPECT_TRUE(extents.isEmpty());
    EXPECT_EQ(TyDbViewRepUtil::getSolidsExtents(nullptr, false, {}, extents), Tyrn::eInvalidInput);
}

TEST_F(ShadedViewImage, CurveExtentsCountVisibleCurvesAndTheKeptInvisibleOnesOfTheView)
{
    TyHvModelSpaceBuilder builder(mpDatabase.get());
    const TyDbObjectId block = builder.addBlock(u"CURVES");
    const TyDbObjectId inner = builder.addBlock(u"INNER");
    // Appends a line to the given block and sets its visibility while it is still open. The line
    // belongs to the database from then on and is closed here.
    const auto addLine = [&](const TyDbObjectId& owner, const TyGePoint3d& from, const TyGePoint3d& to,
                             bool visible) {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(owner, TyDb::kForWrite);
        auto* pLine = new TyDbLine(from, to);
        TyDbObjectId id;
        EXPECT_EQ(pBlock->appendTyDbEntity(id, pLine), Tyrn::eOk);
        pLine->setVisibility(visible ? TyDb::kVisible : TyDb::kInvisible);
        pLine->close();
        return id;
    };
    addLine(block, TyGePoint3d(0, 0, 0), TyGePoint3d(10, 5, 0), true);
    // Would pull the minimum to (-100, -100) if invisible curves were counted.
    addLine(block, TyGePoint3d(-100, -100, 0), TyGePoint3d(0, 0, 0), false);
    addLine(inner, TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 0), true);
    // The nested line reaches x = 1 and is moved by 20, so it sets the 21 in the expected maximum,
    // while the 5 in y comes from the outer line.
    builder.addReference(block, inner, TyGeMatrix3d::translation(TyGeVector3d(20, 0, 0)));
    struct Case {
        const char* what;
        TyGeMatrix3d transform;
        TyGePoint3d min;
        TyGePoint3d max;
    };
    const Case cases[] = {
        {"as they stand", TyGeMatrix3d::kIdentity, TyGePoint3d(0, 0, 0), TyGePoint3d(21, 5, 0)},
        {"doubled", TyGeMatrix3d::scaling(2.0), TyGePoint3d(0, 0, 0), TyGePoint3d(42, 10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbExtents extents;
        // No view is given, so there is no cut boundary to look for and the invisible line has no
        // ground to be kept.
        EXPECT_EQ(TyDbViewRepUtil::getViewBlockCurveExtents(block, TyDbObjectId(), c.transform, extents), Tyrn::eOk);
        EXPECT_TRUE(extents.minPoint().isEqualTo(c.min));
        EXPECT_TRUE(extents.maxPoint().isEqualTo(c.max));
    }
    TyDbExtents none;
    EXPECT_NE(TyDbViewRepUtil::getViewBlockCurveExtents(TyDbObjectId(), TyDbObjectId(), TyGeMatrix3d::kIdentity, none),
              Tyrn::eOk);
    // After the error the extents are still empty, so a caller that ignores the status does not
    // pick up a false size.
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(ShadedViewImage, AnInvisibleCutBoundaryCurveOfADetailViewStillCounts)
{
    const TyDbObjectId baseId = createBaseView(false);
    // The detail view needs an existing parent, hence the base view first.
    Record record(mSheet, TyHvPlateSheet::kDetail, baseId);
    TyDbObjectId detailId;
    ASSERT_EQ(TyDbViewRepHelper::createViewRep(&record.info(), detailId), Tyrn::eOk);
    TyDbObjectId blockId;
    {
        // The curves are not in the view itself: the view leads to a block reference, and that to
        // the block which holds them.
        TyDbObjectPointer<TyDbViewRep> pView(detailId, TyDb::kForRead);
        TyDbObjectPointer<TyDbBlockReference> pReference(TyDbImpViewRep::of(pView.object())->viewBlockReference(),
                                                         TyDb::kForRead);
        blockId = pReference->blockTableRecord();
    }
    // Measured while the curves are still in their first state, as the reference for the width
    // compared at the end.
    TyDbExtents before;
    ASSERT_EQ(TyDbViewRepUtil::getViewBlockCurveExtents(blockId, detailId, TyGeMatrix3d::kIdentity, before),
              Tyrn::eOk);
    // Every curve made invisible: only those on the cut boundary still count, with the view given.
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    for (const TyDbObjectId& id : pBlock->entityIds()) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForWrite);
        pEntity->setVisibility(TyDb::kInvisible);
    }
    // The block is closed before it is measured, so the function opens it without a reader from
    // the test in place.
    pBlock.close();
    TyDbExtents withView;
    TyDbExtents withoutView;
    TyDbViewRepUtil::getViewBlockCurveExtents(blockId, detailId, TyGeMatrix3d::kIdentity, withView);
    TyDbViewRepUtil::getViewBlockCurveExtents(blockId, TyDbObjectId(), TyGeMatrix3d::kIdentity, withoutView);
    // The counterpart: the same block with the same hidden curves counts for nothing when no view
    // says which of them are on a cut boundary.
    EXPECT_TRUE(withoutView.isEmpty());
    ASSERT_FALSE(withView.isEmpty());
    // The boundary arcs (radius 2.5 engine centimetres) span the detail's full width.
    EXPECT_NEAR(withView.maxPoint().x - withView.minPoint().x, before.maxPoint().x - before.minPoint().x, 1e-6);
}
