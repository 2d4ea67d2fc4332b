// Offscreen views of named views and bodies: the camera, clipping and visual style of a view table
// record, the three visual-style traits an offscreen view is given and what the view makes of
// them, and a rendering of model-space solids, which show their box edges only when shaded.
#include "TyHvModelSpaceBuilder.h"
#include "TyHvRecordingGsHost.h"
#include "TyHvWorkingDrawingTest.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRecordingDraw.h"
#include "db/TyDbViewTable.h"
#include "db/TyDbVisualStyle.h"
#include "gi/TyGiImageBGRA32.h"
#include "gs/TyGs.h"
#include "output/TyHvImageUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// What initGs made, given back at the end of the scope.
struct OffscreenSet {
    TyGsGraphicsKernel* pKernel = nullptr;
    TyGsModel* pModel = nullptr;
    TyGsDevice* pDevice = nullptr;
    TyGsView* pView = nullptr;
    TyHvImageUtil::DrawableList drawables;
    ~OffscreenSet() { TyHvImageUtil::cleanupGs(pKernel, pModel, pDevice, pView, drawables); }
};

// A picture of the pixels, owned by the test.
struct OwnedPicture {
    TyGiImageBGRA32 image;
    ~OwnedPicture() { TyHvImageUtil::releasePixels(image); }
    // Whether the pixel is drawn (not the clear background).
    bool drawn(uint32_t x, uint32_t y) const
    {
        const uint8_t* pPixel = image.image() + (size_t(y) * image.width() + x) * 4;
        return pPixel[3] != 0;
    }
};

class OffscreenView : public TyHvWorkingDrawingTest {
protected:
    TyDbObjectId styleId(const char16_t* name) const
    {
        TyDbObjectPointer<TyDbDictionary> pStyles(mpDatabase->visualStyleDictionaryId(), TyDb::kForRead);
        TyDbObjectId id;
        EXPECT_EQ(pStyles->getAt(name, id), Tyrn::eOk);
        return id;
    }

    // A named view of the drawing; the record is filled by the caller's function.
    template <typename Fill>
    TyDbObjectId addView(const char16_t* name, Fill fill) const
    {
        TyDbObjectPointer<TyDbViewTable> pTable(mpDatabase->viewTableId(), TyDb::kForWrite);
        auto* pRecord = new TyDbViewTableRecord;
        pRecord->setName(name);
        fill(*pRecord);
        TyDbObjectId id;
        EXPECT_EQ(pTable->add(id, pRecord), Tyrn::eOk);
        pRecord->close();
        return id;
    }

    TyDbObjectId addLine(const TyGePoint3d& start, const TyGePoint3d& end) const
    {
        auto* pLine = new TyDbLine(start, end);
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pModelSpace->appendTyDbEntity(id, pLine), Tyrn::eOk);
        pLine->setColorIndex(1);
        pLine->close();
        return id;
    }

    // Renders the entities through a 20 x 10 parallel view from above into 40 x 20 pixels (two
    // pixels a unit, the origin at pixel (20, 10)) with the visual style given.
    void render(const TyArray<TyDbObjectId>& ids, const TyGiVisualStyle& style, OwnedPicture& picture) const
    {
        OffscreenSet set;
        TyGeVector3d up(0, 1, 0);
        ASSERT_TRUE(TyHvImageUtil::initGs(mpDatabase.get(), TyGePoint3d(), TyGeVector3d(0, 0, 50), up, TyGePoint2d(),
                                          TyDbObjectId(), style, 20, 10, 0, 0, 0, 0, false, false, false, set.pKernel,
                                          set.pModel, set.pDevice, set.pView));
        EXPECT_EQ(TyHvImageUtil::addEntitiesToGsView(ids, set.pView, set.pModel, set.drawables), Tyrn::eOk);
        set.pDevice->onSize(40, 20);
        ASSERT_TRUE(TyHvImageUtil::makePreview(set.pView, 40, 20, &picture.image));
    }
};

TEST_F(OffscreenView, ANamedViewGivesTheOffscreenViewItsCameraClippingAndStyle)
{
    TyHvRecordingGsHost host;
    TyHvScopedGsHost installed(&host);
    const TyDbObjectId shaded = styleId(kTyDbVisualStyleShaded);
    const TyDbObjectId viewId = addView(u"Top", [&](TyDbViewTableRecord& record) {
        record.setTarget(TyGePoint3d(1, 2, 3));
        record.setViewDirection(TyGeVector3d(0, 0, 10));
        record.setCenterPoint(TyGePoint2d(0.5, -0.5));
        record.setWidth(40);
        record.setHeight(30);
        record.setViewTwist(0.25);
        record.setFrontClipDistance(2);
        record.setBackClipDistance(-3);
        record.setFrontClipEnabled(true);
        record.setBackClipEnabled(false);
        record.setVisualStyle(shaded);
    });
    OffscreenSet set;
    ASSERT_TRUE(TyHvImageUtil::initGsWithViewTableRecord(mpDatabase.get(), viewId, set.pKernel, set.pModel,
                                                         set.pDevice, set.pView));
    const TyGsView& view = *set.pView;
    EXPECT_TRUE(view.position().isEqualTo(TyGePoint3d(1, 2, 13)));
    EXPECT_TRUE(view.target().isEqualTo(TyGePoint3d(1, 2, 3)));
    EXPECT_NEAR(view.upVector().length(), 1.0, 1e-12);
    EXPECT_NEAR(view.upVector().z, 0.0, 1e-12);
    EXPECT_EQ(view.fieldWidth(), 40.0);
    EXPECT_EQ(view.fieldHeight(), 30.0);
    EXPECT_EQ(view.projection(), TyGsView::kParallel);
    EXPECT_EQ(view.viewTwist(), 0.25);
    EXPECT_EQ(view.center(), TyGePoint3d(0.5, -0.5, 0));
    EXPECT_TRUE(view.isFrontClipped());
    EXPECT_EQ(view.frontClip(), 2.0);
    EXPECT_FALSE(view.isBackClipped());
    EXPECT_EQ(view.backClip(), -3.0);
    // The drawing's style, with the three traits set to draw strokes plainly.
    const TyGiVisualStyle& style = view.visualStyle();
    EXPECT_EQ(style.type(), TyGiVisualStyle::kShaded);
    for (TyGiVisualStyle::Property property :
         {TyGiVisualStyle::kLineExtension, TyGiVisualStyle::kEdgeJitter, TyGiVisualStyle::kHaloGap})
        EXPECT_EQ(style.operation(property), TyGiVisualStyle::kSet) << property;
    EXPECT_EQ(style.lineExtension(), 0.0);
    EXPECT_EQ(style.edgeJitter(), 0);
    EXPECT_EQ(style.haloGap(), 0);
}

TEST_F(OffscreenView, ANamedViewWithoutStyleInPerspectiveTakesTheEmptyStyleAndTheLensField)
{
    TyHvRecordingGsHost host;
    TyHvScopedGsHost installed(&host);
    // Field height 42 x 10 / (50 x sqrt((4/3)^2 + 1)) = 5.04 for the record's default lens 50.
    const TyDbObjectId viewId = addView(u"Eye", [](TyDbViewTableRecord& record) {
        record.setViewDirection(TyGeVector3d(0, 0, 10));
        record.setWidth(4);
        record.setHeight(3);
        record.setPerspectiveEnabled(true);
    });
    OffscreenSet set;
    ASSERT_TRUE(TyHvImageUtil::initGsWithViewTableRecord(mpDatabase.get(), viewId, set.pKernel, set.pModel,
                                                         set.pDevice, set.pView));
    EXPECT_EQ(set.pView->projection(), TyGsView::kPerspective);
    EXPECT_NEAR(set.pView->fieldHeight(), 5.04, 1e-12);
    EXPECT_EQ(set.pView->visualStyle().type(), TyGiVisualStyle::kEmptyStyle);
    EXPECT_EQ(set.pView->visualStyle().operation(TyGiVisualStyle::kEdgeJitter), TyGiVisualStyle::kInherit);
}

TEST_F(OffscreenView, NoDatabaseOrNoRecordMakesNoOffscreenView)
{
    TyHvRecordingGsHost host;
    TyHvScopedGsHost installed(&host);
    const TyDbObjectId viewId = addView(u"Top", [](TyDbViewTableRecord&) {});
    const TyDbObjectId lineId = addLine(TyGePoint3d(), TyGePoint3d(1, 0, 0));
    struct Case {
        const char* what;
        TyDbDatabase* pDatabase;
        TyDbObjectId id;
    };
    const Case cases[] = {{"no database", nullptr, viewId},
                          {"null id", mpDatabase.get(), TyDbObjectId()},
                          {"not a view table record", mpDatabase.get(), lineId}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OffscreenSet set;
        EXPECT_FALSE(TyHvImageUtil::initGsWithViewTableRecord(c.pDatabase, c.id, set.pKernel, set.pModel,
                                                              set.pDevice, set.pView));
        EXPECT_EQ(set.pKernel, nullptr);
        EXPECT_EQ(set.pView, nullptr);
    }
    EXPECT_EQ(host.acquired(), 0);
    // The record was closed again: it opens for write.
    TyDbObjectPointer<TyDbViewTableRecord> pRecord(viewId, TyDb::kForWrite);
    EXPECT_EQ(pRecord.openStatus(), Tyrn::eOk);
}

TEST_F(OffscreenView, TheViewRunsStrokesPastTheirEndsAndDrawsThemBesideThemselvesAsTheStyleSays)
{
    TyHvRecordingGsHost host;
    TyHvScopedGsHost installed(&host);
    // A line from x = -5 to 5 on y = 0: pixels 10 to 30 of row 10.
    const TyDbObjectId lineId = addLine(TyGePoint3d(-5, 0, 0), TyGePoint3d(5, 0, 0));
    struct Case {
        const char* what;
        double extension;
        int jitter;
        bool drawnAtLeft8;
        bool drawnAtRight32;
        bool drawnBelow;
    };
    const Case cases[] = {
        {"plain", 0.0, 0, false, false, false},
        {"extended by 2 pixels", 2.0, 0, true, true, false},
        {"jittered by 2 pixels", 0.0, 2, false, true, false},
    };
    // Every case also asks for a halo gap, which the offscreen view does not honour: a lone line
    // has nothing to leave a gap for.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyGiVisualStyle style;
        style.setTrait(TyGiVisualStyle::kLineExtension, c.extension);
        style.setTrait(TyGiVisualStyle::kEdgeJitter, c.jitter);
        style.setTrait(TyGiVisualStyle::kHaloGap, 50);
        OwnedPicture picture;
        render({lineId}, style, picture);
        ASSERT_EQ(picture.image.width(), 40u);
        EXPECT_TRUE(picture.drawn(20, 10));
        EXPECT_EQ(picture.drawn(8, 10), c.drawnAtLeft8);
        EXPECT_EQ(picture.drawn(32, 10), c.drawnAtRight32);
        EXPECT_EQ(picture.drawn(20, 12), c.drawnBelow);
    }
}

TEST_F(OffscreenView, AVisualStyleRefusesATraitOfTheOtherKind)
{
    TyGiVisualStyle style;
    EXPECT_FALSE(style.setTrait(TyGiVisualStyle::kEdgeJitter, 2.5));
    EXPECT_FALSE(style.setTrait(TyGiVisualStyle::kLineExtension, 2));
    EXPECT_EQ(style.operation(TyGiVisualStyle::kEdgeJitter), TyGiVisualStyle::kInherit);
    EXPECT_EQ(style.lineExtension(), 0.0);
}

TEST_F(OffscreenView, AnOffscreenRenderingOfModelSpaceShowsTheBoxEdgesOfItsSolids)
{
    TyHvRecordingGsHost host;
    TyHvScopedGsHost installed(&host);
    // A solid from (-5, -3) to (5, 3) seen from above, and one inside a block placed 0.5 higher
    // up, so that it shows through a copy of the reference.
    TyHvModelSpaceBuilder builder(mpDatabase.get());
    builder.addSolid(builder.modelSpace(), TyGePoint3d(-5, -3, 0), TyGePoint3d(5, 3, 2));
    const TyDbObjectId block = builder.addBlock(u"PLATE");
    builder.addSolid(block, TyGePoint3d(-8, -4, 0), TyGePoint3d(-7, 4, 1));
    builder.addReference(builder.modelSpace(), block, TyGeMatrix3d::translation(TyGeVector3d(0, 0.5, 0)));
    TyArray<TyDbObjectId> ids;
    ASSERT_EQ(TyHvImageUtil::collectEntitiesToPreview(mpDatabase->modelSpaceId(), ids), Tyrn::eOk);
    ASSERT_EQ(ids.length(), 2);
    OwnedPicture picture;
    render(ids, TyGiVisualStyle(), picture);
    // The box edges at x = -5 and 5 (columns 10 and 30), y = -3 and 3 (rows 16 and 4); the inside
    // and the outside stay clear. The referenced solid's edge x = -7 at column 6, row 10,
    // with its inside clear.
    EXPECT_TRUE(picture.drawn(10, 10));
    EXPECT_TRUE(picture.drawn(30, 10) || picture.drawn(29, 10));
    EXPECT_TRUE(picture.drawn(20, 4));
    EXPECT_TRUE(picture.drawn(20, 16) || picture.drawn(20, 15));
    EXPECT_FALSE(picture.drawn(20, 10));
    EXPECT_FALSE(picture.drawn(36, 10));
    EXPECT_TRUE(picture.drawn(6, 10));
    EXPECT_FALSE(picture.drawn(5, 10));
}

TEST_F(OffscreenView, ASolidDrawsNothingOutsideAShadedDrawing)
{
    TyHvModelSpaceBuilder builder(mpDatabase.get());
    const TyDbObjectId solidId = builder.addSolid(builder.modelSpace(), TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 3));
    struct Case {
        const char* what;
        TyGiRegenType regenType;
        size_t edges;
    };
    const Case cases[] = {{"standard display (sheet plot, regeneration)", kTyGiStandardDisplay, 0},
                          {"extents", kTyGiForExtents, 0},
                          {"shaded", kTyGiShadedDisplay, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectPointer<TyDb3dSolid> pSolid(solidId, TyDb::kForRead);
        TyDbRecordingDraw draw(TyDbObjectId(), c.regenType);
        draw.drawEntity(pSolid.object());
        ASSERT_EQ(draw.primitives().size(), c.edges);
        for (const TyDbRecordingDraw::Primitive& edge : draw.primitives()) {
            ASSERT_EQ(edge.points.size(), 2u);
            // Every edge runs along one axis, by the box's length on it.
            const TyGeVector3d along = edge.points[1] - edge.points[0];
            const double length = along.length();
            EXPECT_TRUE(length == 1.0 || length == 2.0 || length == 3.0) << length;
            EXPECT_EQ(std::abs(along.x) + std::abs(along.y) + std::abs(along.z), length);
        }
    }
}

}
