// The plate's sheet as the tests set it up: the layout, the view styles and the records of the
// four views, and what the records tell the view creation about each view.
#include "TyHvPlateSheet.h"
#include "ViewRepDbSupport.h"

#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "output/TyHvResultReader.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRepCamera.h"

namespace {

using namespace TyHvPlateSheet;

// Gives each test a new database that `prepare` has filled, with `mSheet` holding the ids it made
// there. Those ids mean something only as long as `mpDatabase` lives.
class PlateSheet : public ViewRepDbTest {
protected:
    void SetUp() override
    {
        ViewRepDbTest::SetUp();
        mpDatabase = std::make_unique<TyDbDatabase>();
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // half-made sheet. `TearDown` still runs.
        ASSERT_EQ(prepare(*mpDatabase, mSheet), Tyrn::eOk);
    }
    void TearDown() override
    {
        // The drawing goes first, while whatever the base fixture set up before it is still in
        // place.
        mpDatabase.reset();
        ViewRepDbTest::TearDown();
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    Sheet mSheet;
};

TEST_F(PlateSheet, LayoutIsAMillimetreSheetPlottedOneToOne)
{
    TyDbObjectPointer<TyDbLayout> pLayout(mSheet.layoutId, TyDb::kForRead);
    ASSERT_EQ(pLayout.openStatus(), Tyrn::eOk);
    TyString name;
    ASSERT_EQ(pLayout->getLayoutName(name), Tyrn::eOk);
    EXPECT_EQ(name, TyString(kLayoutName));
    EXPECT_EQ(pLayout->plotPaperUnits(), TyDbPlotSettings::kMillimeters);
    // Both start at 0, so a call that answered success without filling them would fail the
    // comparisons with 1.
    double numerator = 0.0;
    double denominator = 0.0;
    ASSERT_EQ(pLayout->getCustomPrintScale(numerator, denominator), Tyrn::eOk);
    EXPECT_EQ(numerator, 1.0);
    EXPECT_EQ(denominator, 1.0);
}

TEST_F(PlateSheet, RecordsNameTheirParentZoneStyleScaleAndResult)
{
    // A view with nothing set is enough as the parent, since the cases compare only its id.
    const TyDbObjectId baseViewId = addToDictionary(*mpDatabase, u"base view", new TyDbViewRep);
    // What one record must report. A null `pStyleClass` means that the record's style id has no
    // object class, which is the case for the projected view.
    struct Case {
        PlateView view;
        TyDbViewRep::ViewType type;
        bool hasParent;
        TyHalvornObj::ViewRepZoneType zone;
        TyRxClass* pStyleClass;
        double scale;
        int cutCurves;
        uint64_t sourceViewId;
    };
    constexpr TyHalvornObj::ViewRepZoneType kNoZone = TyDbViewRepInfo::kNoZone;
    const Case cases[] = {
        {kBase, TyDbViewRep::kBaseView, false, kNoZone, TyDbDezirOzoViewStyle::desc(), 1.0, 0, 201},
        {kProjected, TyDbViewRep::kProjectedView, true, TyHalvornObj::kZoneTop, nullptr, 1.0, 0, 202},
        {kSection, TyDbViewRep::kSectionView, true, kNoZone, TyDbSectionViewStyle::desc(), 1.0, 1, 203},
        {kDetail, TyDbViewRep::kDetailView, true, kNoZone, TyDbDetailViewStyle::desc(), 2.0, 1, 204},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.view));
        // The expected values are the same for both rounds, so moving the model may change none of
        // them.
        for (bool moved : {false, true}) {
            Record record(mSheet, c.view, c.view == kBase ? TyDbObjectId() : baseViewId, moved);
            const TyDbViewRepInfo& info = record.info();
            EXPECT_EQ(info.database(), mpDatabase.get());
            EXPECT_EQ(info.layoutId(), mSheet.layoutId);
            EXPECT_EQ(info.viewType(), c.type);
            EXPECT_EQ(info.parentViewRepId(), c.hasParent ? baseViewId : TyDbObjectId());
            EXPECT_EQ(info.projectedViewZoneType(), c.zone);
            EXPECT_EQ(info.viewStyleId().objectClass(), c.pStyleClass);
            EXPECT_EQ(info.scale(), c.scale);
            EXPECT_EQ(info.cutCurves().length(), c.cutCurves);
            // Compares addresses: the record's info must point at the very result that the record
            // owns. The assertion is fatal because the reader below goes through that same result.
            ASSERT_EQ(info.viewRepHiddenLineData(), &record.result());
            tybr::DVO::ResultReader reader(record.result().buffer(), record.result().bufferSize(), nullptr);
            // The number read from the result's own bytes shows that each view got its own result:
            // 201 for the base view, up to 204 for the detail.
            EXPECT_EQ(reader.sourceDrawingViewId(), c.sourceViewId);
        }
    }
}

// The projected view's result is seen from where the base view's camera goes in the record's
// zone, so the view made from it lines up with its parent.
TEST_F(PlateSheet, ProjectedResultIsSeenFromTheBaseCameraTurnedIntoItsZone)
{
    // Neither record needs a parent here, as only the zone and the two result headers are
    // compared.
    Record base(mSheet, kBase, TyDbObjectId());
    Record projected(mSheet, kProjected, TyDbObjectId());
    tybr::DVO::ResultReader baseHeader(base.result().buffer(), base.result().bufferSize(), nullptr);
    tybr::DVO::ResultReader projectedHeader(projected.result().buffer(), projected.result().bufferSize(), nullptr);
    TyDbViewRepCamera camera;
    ASSERT_TRUE(camera.setEyeTargetUpVector(baseHeader.eye(), baseHeader.target(), baseHeader.upVector()));
    // Turns `camera` in place, so from here on it holds the expected projected camera and no
    // longer the base one.
    ASSERT_TRUE(TyDbViewRepCamera::adjustCamera(projected.info().projectedViewZoneType(), 1, camera));
    EXPECT_TRUE(camera.eye().isEqualTo(projectedHeader.eye()));
    EXPECT_TRUE(camera.target().isEqualTo(projectedHeader.target()));
    EXPECT_TRUE(camera.upVector().isEqualTo(projectedHeader.upVector()));
}

}
