/*
 * Checks what the view utilities answer about a layout, a view's content, output suppression and a
 * filer's version. The layout tests set paper units and print scale, then read back the border
 * offset and the measurement, including the fallbacks for ids that are not layouts. The content
 * tests give views a logical tree and install a recording reactor to see which questions are asked
 * and in what order. The suppression tests depend on which database and globals the host holds as
 * working ones when the suppressor is built.
 */
#include "viewutil/TyDbViewRepUtilViewState.h"

#include "ViewStateTestSupport.h"

#include "TyHvRecordingEventReactor.h"
#include "db/TyDbGlobals.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayout.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "viewutil/TyDbViewRepUtilMutterSuppressor.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TyDbViewRepUtil;

namespace {

constexpr double kInchesPerCentimetre = 0.39370078740157477;

// ----- Border offset and measurement of a layout

class LayoutAnswers : public ViewStateTest {
protected:
    void SetUp() override
    {
        ViewStateTest::SetUp();
        mLayoutId = addLayout(u"Sheet");
    }

    // A failed assertion in here leaves only this helper and the calling test goes on, so later
    // mismatches may stem from a setting that was not made.
    void setPaper(TyDbPlotSettings::PlotPaperUnits units, double numerator, double denominator)
    {
        TyDbObjectPointer<TyDbLayout> pLayout(mLayoutId, TyDb::kForWrite);
        ASSERT_EQ(pLayout->setPlotPaperUnits(units), Tyrn::eOk);
        ASSERT_EQ(pLayout->setCustomPrintScale(numerator, denominator), Tyrn::eOk);
    }

    TyDbObjectId mLayoutId;
};

// The offset is the gap divided by numerator over denominator: at 1:2 it is 6.5 / 0.5 = 13, at 2:1
// it is 6.5 / 2 = 3.25. In the cases with a denominator of zero or next to it the numerator of 4
// has no effect, so the result is the plain 6.5.
TEST_F(LayoutAnswers, TheBorderOffsetIsTheGapOnTheLayoutsPaperOverItsPrintScale)
{
    struct Case { const char* what; TyDbPlotSettings::PlotPaperUnits units; double numerator; double denominator;
                  double offset; };
    const Case cases[] = {
        {"millimetres 1:1", TyDbPlotSettings::kMillimeters, 1.0, 1.0, 6.5},
        {"millimetres 1:2", TyDbPlotSettings::kMillimeters, 1.0, 2.0, 13.0},
        {"millimetres 2:1", TyDbPlotSettings::kMillimeters, 2.0, 1.0, 3.25},
        {"inches 1:1", TyDbPlotSettings::kInches, 1.0, 1.0, 0.65 * kInchesPerCentimetre},
        {"pixels count as millimetres", TyDbPlotSettings::kPixels, 1.0, 1.0, 6.5},
        {"denominator 0 counts as 1:1", TyDbPlotSettings::kMillimeters, 4.0, 0.0, 6.5},
        {"denominator 1e-17 counts as 1:1", TyDbPlotSettings::kMillimeters, 4.0, -1e-17, 6.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setPaper(c.units, c.numerator, c.denominator);
        EXPECT_DOUBLE_EQ(getViewBorderOffset(mLayoutId), c.offset);
    }
}

// The layout is set to 1:2 so that its scale would show: a null id must give 6.5 and not 13. The
// first answer is read before the test sets a working database and is in inches. After that the
// drawing's measurement picks the unit, and an entity that is no layout is treated like a null id.
TEST_F(LayoutAnswers, WithoutReadableLayoutTheOffsetFollowsTheWorkingDrawingUnscaled)
{
    setPaper(TyDbPlotSettings::kMillimeters, 1.0, 2.0);
    EXPECT_DOUBLE_EQ(getViewBorderOffset(TyDbObjectId()), 0.65 * kInchesPerCentimetre);
    tydbHostApplicationServices()->setWorkingDatabase(db());
    ASSERT_EQ(db()->setMeasurement(TyDb::kMetric), Tyrn::eOk);
    EXPECT_DOUBLE_EQ(getViewBorderOffset(TyDbObjectId()), 6.5);
    EXPECT_DOUBLE_EQ(getViewBorderOffset(addEntity()), 6.5);
    ASSERT_EQ(db()->setMeasurement(TyDb::kEnglish), Tyrn::eOk);
    EXPECT_DOUBLE_EQ(getViewBorderOffset(TyDbObjectId()), 0.65 * kInchesPerCentimetre);
}

// In the first two cases the drawing is set to the opposite of the paper, so the expected value
// can only come from the paper. Pixels settle nothing, and the answer then changes with the
// drawing.
TEST_F(LayoutAnswers, TheMeasurementFollowsThePaperAndOtherwiseTheDrawing)
{
    struct Case { TyDbPlotSettings::PlotPaperUnits units; TyDb::MeasurementValue drawing;
                  TyDb::MeasurementValue expected; };
    const Case cases[] = {
        {TyDbPlotSettings::kInches, TyDb::kMetric, TyDb::kEnglish},
        {TyDbPlotSettings::kMillimeters, TyDb::kEnglish, TyDb::kMetric},
        {TyDbPlotSettings::kPixels, TyDb::kMetric, TyDb::kMetric},
        {TyDbPlotSettings::kPixels, TyDb::kEnglish, TyDb::kEnglish},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number for the trace: the last digit is the drawing's
        // measurement and the digits before it are the paper unit.
        SCOPED_TRACE(int(c.units) * 10 + int(c.drawing));
        setPaper(c.units, 1.0, 1.0);
        ASSERT_EQ(db()->setMeasurement(c.drawing), Tyrn::eOk);
        EXPECT_EQ(getLayoutMeasurement(mLayoutId), c.expected);
    }
}

// The drawing is metric here, so the imperial answer cannot have come from it. This differs from
// the border offset, which does fall back to the working drawing.
TEST_F(LayoutAnswers, ALayoutThatCannotBeReadIsImperial)
{
    ASSERT_EQ(db()->setMeasurement(TyDb::kMetric), Tyrn::eOk);
    EXPECT_EQ(getLayoutMeasurement(TyDbObjectId()), TyDb::kEnglish);
    EXPECT_EQ(getLayoutMeasurement(addEntity()), TyDb::kEnglish);
}

// ----- Empty and up-to-date views

using ViewContent = ViewStateTest;

// A view that has no logical tree at all does not count as empty; only a tree with zero bodies
// does. Ids that cannot be opened as a view count as empty, so a caller cannot tell them from a
// view without bodies.
TEST_F(ViewContent, AViewIsEmptyWhenItsTreeHoldsNoBodyOrItCannotBeRead)
{
    const TyDbObjectId withoutTree = addView(u"NO_TREE");
    const TyDbObjectId emptyTree = addView(u"EMPTY_TREE");
    giveLogicalTree(emptyTree, 0);
    const TyDbObjectId withBodies = addView(u"BODIES");
    giveLogicalTree(withBodies, 2);

    EXPECT_FALSE(isViewRepEmpty(withoutTree));
    EXPECT_TRUE(isViewRepEmpty(emptyTree));
    EXPECT_FALSE(isViewRepEmpty(withBodies));
    EXPECT_TRUE(isViewRepEmpty(TyDbObjectId()));
    EXPECT_TRUE(isViewRepEmpty(addEntity()));
}

// The fixture's setup has removed the reactor and the view has a body, so the missing reactor
// alone makes the answer false.
TEST_F(ViewContent, WithoutEventsInterfaceNoViewIsUpToDate)
{
    const TyDbObjectId viewId = addView(u"VIEW");
    giveLogicalTree(viewId, 1);
    EXPECT_FALSE(isViewRepUptodate(viewId));
}

// A busy view ends the questions at once, so the pending state is not asked for even when it is
// set. When both answers are no, the tree still has to hold a body: the empty view is asked about
// twice and is still not up to date.
TEST_F(ViewContent, TheEventsInterfaceIsAskedWhetherTheViewIsBusyThenWhetherAnUpdateIsPending)
{
    const TyDbObjectId full = addView(u"FULL");
    giveLogicalTree(full, 1);
    const TyDbObjectId empty = addView(u"EMPTY");
    giveLogicalTree(empty, 0);
    struct Case { const char* what; bool busy; bool pending; TyDbObjectId viewId; bool upToDate;
                  std::vector<std::string> asked; };
    const Case cases[] = {
        {"idle with bodies", false, false, full, true, {"isViewRepBusy", "isViewRepUpdatePending"}},
        {"busy", true, false, full, false, {"isViewRepBusy"}},
        {"busy and pending", true, true, full, false, {"isViewRepBusy"}},
        {"update pending", false, true, full, false, {"isViewRepBusy", "isViewRepUpdatePending"}},
        {"idle but empty", false, false, empty, false, {"isViewRepBusy", "isViewRepUpdatePending"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reactor for each case starts with no recorded calls. It is a local whose address
        // is registered, so it must be taken out again before the loop body ends.
        TyHvRecordingEventReactor reactor;
        reactor.answers.viewRepBusy = c.busy;
        reactor.answers.viewRepUpdatePending = c.pending;
        TyHalvornEventReactorMgr::setHalvornEventReactor(&reactor);
        EXPECT_EQ(isViewRepUptodate(c.viewId), c.upToDate);
        std::vector<std::string> asked;
        for (const TyHvRecordingEventReactor::Call& call : reactor.calls()) {
            asked.push_back(call.operation);
            // Each question must carry exactly the id of the view under test and no other.
            EXPECT_EQ(call.ids, std::vector<TyDbObjectId>{c.viewId});
        }
        EXPECT_EQ(asked, c.asked);
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    }
}

// ----- Output suppression

class OutputSuppression : public ViewStateTest {
protected:
    TyDbGlobals* defaults() { return getDefaultGlobals(); }
};

// The value goes from 3 to 0 and back to 3. The starting value differs from the 1 that untouched
// globals hold, so restoring a fixed default would fail here.
TEST_F(OutputSuppression, SilencesTheDefaultGlobalsOfTheWorkingDrawingForItsScope)
{
    tydbHostApplicationServices()->setWorkingDatabase(db());
    defaults()->mOutput = 3;
    {
        const mutterSuppressor suppressor(db());
        EXPECT_EQ(defaults()->mOutput, 0);
    }
    EXPECT_EQ(defaults()->mOutput, 3);
}

// Working globals take precedence over the defaults: the session's 2 drops to 0 and comes back,
// while the default globals keep their 1 throughout.
TEST_F(OutputSuppression, SilencesTheWorkingGlobalsWhenTheHostHasThem)
{
    TyDbGlobals session;
    session.mOutput = 2;
    tydbHostApplicationServices()->setWorkingGlobals(&session);
    tydbHostApplicationServices()->setWorkingDatabase(db());
    {
        const mutterSuppressor suppressor(db());
        EXPECT_EQ(session.mOutput, 0);
        EXPECT_EQ(defaults()->mOutput, 1);
    }
    EXPECT_EQ(session.mOutput, 2);
}

// The suppressor acts only when its database is the working one. A value written inside its scope
// tells whether it restores anything: 5 and then 6 must survive the end of the scope, for another
// drawing and for a null one.
TEST_F(OutputSuppression, AnotherDrawingChangesNothingAndRestoresNothing)
{
    TyDbDatabase other;
    tydbHostApplicationServices()->setWorkingDatabase(&other);
    {
        const mutterSuppressor suppressor(db());
        EXPECT_EQ(defaults()->mOutput, 1);
        defaults()->mOutput = 5;
    }
    EXPECT_EQ(defaults()->mOutput, 5);
    {
        const mutterSuppressor suppressor(nullptr);
        defaults()->mOutput = 6;
    }
    EXPECT_EQ(defaults()->mOutput, 6);
}

// When the output is already 0 at construction there is nothing to put back, so the 4 set inside
// the scope stays. A suppressor that restored regardless would bring back 0.
TEST_F(OutputSuppression, OutputAlreadySilentIsNotRestoredLater)
{
    tydbHostApplicationServices()->setWorkingDatabase(db());
    defaults()->mOutput = 0;
    {
        const mutterSuppressor suppressor(db());
        defaults()->mOutput = 4;
    }
    EXPECT_EQ(defaults()->mOutput, 4);
}

// ----- Filer version

TEST(DxfFilerVersion, OnlyVersionValueThirtyAnswersTrue)
{
    // The neighbours 29 and 31 rule out a comparison by range: only an exact 30 may answer true.
    for (const int version : {27, 29, 30, 31, 33}) {
        SCOPED_TRACE(version);
        TyDbMemoryDxfFiler filer;
        filer.setDwgVersion(TyDb::TyDbDwgVersion(version));
        EXPECT_EQ(isDxfFilerVersion30(&filer), version == 30);
    }
    // A null filer is accepted and answers false.
    EXPECT_FALSE(isDxfFilerVersion30(nullptr));
}

}
