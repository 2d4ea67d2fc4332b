// The label settings of section and detail view styles and the default place of a view's label.
#include "db/TyDbHostApplicationServices.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "md/TyMdHost.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Covers the label side of the view styles: the static calculation of a label's place from a
// view's extent, the defaults of new styles and the refusal of bad settings. The styles are plain
// locals, so the fixture sets up only runtime and host and creates no database.
class ViewLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tyrxInitRuntime();
        tyrxResetRuntimeForTests();
        tydbResetHostForTests();
        tymdInitHost();
    }
    void TearDown() override
    {
        tydbResetHostForTests();
        tyrxResetRuntimeForTests();
    }
};

}

TEST_F(ViewLabelTest, TheLabelIsCentredAboveOrBelowTheExtentAtTheDistance)
{
    using Style = TyDbDezirOzoViewStyle;
    struct Case {
        Style::AttachmentPoint side;
        double distance;
        TyGePoint3d position;
        TyGeVector2d offset;
        TyDbMText::AttachmentPoint textAttachment;
    };
    const TyGePoint3d extentMin(10, 20, 2);
    const TyGePoint3d extentMax(50, 40, 7);
    // The position is the middle of the extent in x, (10 + 50) / 2 = 30, on its top edge 40 or
    // bottom edge 20, at the z of the minimum corner. The distance goes into the offset only,
    // positive above and negative below. Anchoring the text at its bottom above the view, and at
    // its top below it, makes the label grow away from the view.
    const Case cases[] = {
        {Style::kAboveView, 6.0, {30, 40, 2}, {0, 6}, TyDbMText::kBottomCenter},
        {Style::kBelowView, 6.0, {30, 20, 2}, {0, -6}, TyDbMText::kTopCenter},
        {Style::kBelowView, 0.0, {30, 20, 2}, {0, 0}, TyDbMText::kTopCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // Both outputs start with values no case expects, so an output left unwritten fails, even
        // where the expected offset is zero.
        TyGeVector2d offset(9, 9);
        TyDbMText::AttachmentPoint textAttachment = TyDbMText::kMiddleLeft;
        const TyGePoint3d position =
            Style::calculateViewLabelPosition(c.side, c.distance, extentMin, extentMax, offset, textAttachment);
        EXPECT_TRUE(position.isEqualTo(c.position));
        EXPECT_TRUE(offset.isEqualTo(c.offset));
        EXPECT_EQ(textAttachment, c.textAttachment);
    }
}

TEST_F(ViewLabelTest, ANewStyleLabelsBelowItsViewsWithItsKindsPattern)
{
    TyDbSectionViewStyle section;
    TyDbDetailViewStyle detail;
    EXPECT_EQ(section.viewLabelAttachment(), TyDbDezirOzoViewStyle::kBelowView);
    EXPECT_DOUBLE_EQ(section.viewLabelOffset(), 5.0);
    EXPECT_DOUBLE_EQ(section.viewLabelTextHeight(), 3.5);
    EXPECT_EQ(section.viewLabelTextColor(), 256);
    EXPECT_TRUE(section.showViewLabel());
    // find answers -1 when the text is absent, so these checks ask only that each pattern contains
    // the field of its own kind of view.
    EXPECT_NE(section.viewLabelPattern().find(TyString(u"ViewSectionStartId")), -1);
    EXPECT_NE(detail.viewLabelPattern().find(TyString(u"ViewDetailId")), -1);
    TyString localized = u"stale";
    // The default pattern is not localized: the call returns false and empties the output instead
    // of leaving the stale text.
    EXPECT_FALSE(tydbLocalizeViewLabelPattern(section.viewLabelPattern(), localized));
    EXPECT_TRUE(localized.isEmpty());
}

TEST_F(ViewLabelTest, SettingsOutOfRangeAreRefusedAndChangeNothing)
{
    TyDbSectionViewStyle style;
    // Each value breaks one rule: an offset must be finite, a text height above zero, and a colour
    // no more than 256, which is also the default.
    EXPECT_EQ(style.setViewLabelOffset(std::numeric_limits<double>::infinity()), Tyrn::eInvalidInput);
    EXPECT_EQ(style.setViewLabelTextHeight(0.0), Tyrn::eInvalidInput);
    EXPECT_EQ(style.setViewLabelTextColor(257), Tyrn::eInvalidInput);
    EXPECT_EQ(style.setViewLabelAttachment(TyDbDezirOzoViewStyle::AttachmentPoint(2)), Tyrn::eInvalidInput);
    // The four values are still the defaults, so a refused setter has stored nothing.
    EXPECT_DOUBLE_EQ(style.viewLabelOffset(), 5.0);
    EXPECT_DOUBLE_EQ(style.viewLabelTextHeight(), 3.5);
    EXPECT_EQ(style.viewLabelTextColor(), 256);
    EXPECT_EQ(style.viewLabelAttachment(), TyDbDezirOzoViewStyle::kBelowView);
}
