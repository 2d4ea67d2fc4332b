// Paragraph text and hatches as entities: their box and extents, their drawing, how a matrix
// moves them, and their records in both forms, read whole or not at all and through a drawing.
#include "TyDbTestFixture.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbExtents.h"
#include "db/TyDbHatch.h"
#include "db/TyDbMText.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRecordingDraw.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeScale3d.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double kTol = 1e-9;

void expectNear(const TyGePoint3d& actual, const TyGePoint3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

// Two lines of text, 10 characters the longest, height 2: 12 wide and 2 + 10/3 high.
std::unique_ptr<TyDbMText> label(TyDbMText::AttachmentPoint attachment = TyDbMText::kTopLeft)
{
    auto pText = std::make_unique<TyDbMText>();
    // \P starts a new paragraph, which gives the lines "SECTION A" with 9 characters and "Scale
    // 1:10" with 10. The longer one sets the width.
    pText->setContents(u"SECTION A\\PScale 1:10");
    pText->setTextHeight(2.0);
    pText->setLocation(TyGePoint3d(10, 20, 0));
    pText->setAttachment(attachment);
    return pText;
}

// A 10 by 4 rectangle with a 2 by 2 hole, hatched with horizontal lines 1 apart: the lines at
// y = 0 to 3 cross it, those at 1 and 2 the hole too. No line runs along an edge.
std::unique_ptr<TyDbHatch> framedHatch()
{
    auto pHatch = std::make_unique<TyDbHatch>();
    pHatch->appendLoop(TyDbHatch::kExternal, TyGePoint2dArray{{-0.5, -0.5}, {9.5, -0.5}, {9.5, 3.5}, {-0.5, 3.5}});
    pHatch->appendLoop(TyDbHatch::kDefault, TyGePoint2dArray{{3.5, 0.5}, {5.5, 0.5}, {5.5, 2.5}, {3.5, 2.5}});
    pHatch->setPattern(TyDbHatch::kUserDefined, u"");
    // The pattern segments come from this call, so it follows the loops and the pattern they are
    // computed from.
    pHatch->evaluateHatch();
    return pHatch;
}

// Adds up the pattern segments. A line cut by the hole counts as its separate pieces, so the sum
// does not depend on the order of the segments or on how a line is split.
double hatchedLength(const TyDbHatch& hatch)
{
    double length = 0.0;
    for (int i = 0; i < hatch.numPatternSegments(); ++i) {
        TyGePoint2d start;
        TyGePoint2d end;
        hatch.getPatternSegment(i, start, end);
        length += (end - start).length();
    }
    return length;
}

}

using TextAndHatchTest = DbTest;

TEST_F(TextAndHatchTest, TheTextBoxLiesAboutTheLocationAsTheAttachmentSays)
{
    // Two lines of height 2, each 5/3 of the height apart.
    const double height = 2 * (5.0 / 3.0) * 2.0;
    struct Case {
        TyDbMText::AttachmentPoint attachment;
        TyGePoint3d topLeft;
    };
    // The location is (10, 20) throughout, the box is 12 wide and height is 20/3. Centring moves
    // the left edge to 10 - 6 = 4 and right alignment to 10 - 12 = -2. Middle attachment puts the
    // top at 20 + 10/3, bottom attachment at 20 + 20/3.
    const Case cases[] = {
        {TyDbMText::kTopLeft, {10, 20, 0}},
        {TyDbMText::kTopCenter, {4, 20, 0}},
        {TyDbMText::kMiddleRight, {-2, 20 + height / 2, 0}},
        {TyDbMText::kBottomCenter, {4, 20 + height, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attachment);
        const auto pText = label(c.attachment);
        EXPECT_NEAR(pText->actualWidth(), 12.0, kTol);
        EXPECT_NEAR(pText->actualHeight(), height, kTol);
        TyGePoint3dArray corners;
        pText->getBoundingPoints(corners);
        // This has to stop the test on a wrong count, since the corners are indexed next. Their
        // order is top left, top right, bottom left; the fourth is not compared.
        ASSERT_EQ(corners.length(), 4);
        expectNear(corners[0], c.topLeft);
        expectNear(corners[1], c.topLeft + TyGeVector3d(12, 0, 0));
        expectNear(corners[2], c.topLeft - TyGeVector3d(0, height, 0));
        TyDbExtents extents;
        ASSERT_EQ(pText->getGeomExtents(extents), Tyrn::eOk);
        expectNear(extents.minPoint(), c.topLeft - TyGeVector3d(0, height, 0));
        expectNear(extents.maxPoint(), c.topLeft + TyGeVector3d(12, 0, 0));
    }
    const auto pSized = label();
    // A width that has been set takes the place of the measured 12. It comes back unchanged, so
    // the comparison is exact.
    pSized->setWidth(30.0);
    EXPECT_EQ(pSized->actualWidth(), 30.0);
}

TEST_F(TextAndHatchTest, TheTextDrawsEachLineFromItsTopLeftCorner)
{
    const auto pText = label();
    TyDbRecordingDraw draw;
    draw.drawEntity(pText.get());
    // One primitive is expected for each line of text; the assertion protects the index below.
    ASSERT_EQ(draw.primitives().size(), 2u);
    const auto& second = draw.primitives()[1];
    EXPECT_EQ(second.kind, TyDbRecordingDraw::Primitive::kText);
    EXPECT_EQ(second.text, u"Scale 1:10");
    // The second line starts one line step lower: 5/3 of the height 2 is 10/3, so its top is at
    // about 16.67.
    expectNear(second.points[0], TyGePoint3d(10, 20 - 10.0 / 3.0, 0));
    // For a text primitive the radius field carries the text height.
    EXPECT_EQ(second.radius, 2.0);
}

TEST_F(TextAndHatchTest, AMatrixMovesTurnsAndScalesTheTextOrIsRefused)
{
    const auto pText = label();
    // The scaling takes the location (10, 20) to (20, 40) and the quarter turn takes that to (-40,
    // 20). The direction turns from the x axis to the y axis and keeps its unit length, while the
    // height doubles from 2 to 4.
    const TyGeMatrix3d turnAndDouble = TyGeMatrix3d::rotation(std::numbers::pi / 2, TyGeVector3d::kZAxis) *
                                       TyGeMatrix3d::scaling(2.0);
    ASSERT_EQ(pText->transformBy(turnAndDouble), Tyrn::eOk);
    expectNear(pText->location(), TyGePoint3d(-40, 20, 0));
    expectNear(TyGePoint3d::kOrigin + pText->direction(), TyGePoint3d(0, 1, 0));
    EXPECT_NEAR(pText->textHeight(), 4.0, kTol);

    // The whole record is compared, so a refused matrix may not have changed any filed field, not
    // just the ones checked above.
    const std::vector<uint8_t> before = TyHvWholeRecord::binaryRecordOf(pText.get());
    EXPECT_EQ(pText->transformBy(TyGeMatrix3d::scaling(TyGeScale3d(1, 3, 1))), Tyrn::eCannotScaleNonUniformly);
    EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pText.get()), before);
}

TEST_F(TextAndHatchTest, HatchLinesFillTheInsideOfTheLoopsOnly)
{
    const auto pHatch = framedHatch();
    // Four lines of length 10, less the 2 that the hole takes out of two of them: 40 - 4 = 36.
    EXPECT_NEAR(hatchedLength(*pHatch), 4 * 10.0 - 2 * 2.0, kTol);
    TyDbExtents extents;
    ASSERT_EQ(pHatch->getGeomExtents(extents), Tyrn::eOk);
    expectNear(extents.maxPoint(), TyGePoint3d(9.5, 3.5, 0));

    struct Case {
        const char* name;
        double scale;
        double angle;
        const char16_t* pattern;
        Tyrn::ErrorStatus status;
        double length;
    };
    // At spacing 0.4 the lines run from y = -0.4 to 3.2, which makes 10, and the five from 0.8 to
    // 2.4 cross the hole: 100 - 10 = 90. Vertical lines stand at x = 0 to 9, and those at 4 and 5
    // cross the hole: 40 - 4 = 36. A solid fill has no line segments. At 1e-6 about four million
    // lines would be needed, so evaluation is refused and the earlier 36 stays.
    const Case cases[] = {
        {"spacing 0.4", 0.4, 0.0, u"", Tyrn::eOk, 10 * 10.0 - 5 * 2.0},
        {"vertical", 1.0, std::numbers::pi / 2, u"", Tyrn::eOk, 10 * 4.0 - 2 * 2.0},
        {"solid", 1.0, 0.0, u"SOLID", Tyrn::eOk, 0.0},
        {"too many lines", 1e-6, 0.0, u"", Tyrn::eInvalidInput, 4 * 10.0 - 2 * 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a hatch that has already been evaluated, which is what lets the
        // refused case show that the old segments survive.
        const auto pCase = framedHatch();
        pCase->setPatternScale(c.scale);
        pCase->setPatternAngle(c.angle);
        pCase->setPattern(*c.pattern ? TyDbHatch::kPreDefined : TyDbHatch::kUserDefined, c.pattern);
        EXPECT_EQ(pCase->evaluateHatch(), c.status);
        EXPECT_NEAR(hatchedLength(*pCase), c.length, 1e-6);
    }

    TyDbRecordingDraw draw;
    draw.drawEntity(pHatch.get());
    // The two loops are drawn as well as the pattern segments, and the loops come first.
    ASSERT_EQ(draw.primitives().size(), size_t(2 + pHatch->numPatternSegments()));
    // Four vertices and the first one repeated make five points.
    EXPECT_EQ(draw.primitives()[0].points.size(), 5u) << "a loop is drawn closed";
}

TEST_F(TextAndHatchTest, AMatrixCarriesTheHatchWithItsPatternScaleAndAngle)
{
    const auto pHatch = framedHatch();
    const double before = hatchedLength(*pHatch);
    // The scaling acts first, then the turn, then the translation. The corner (9.5, 3.5) goes to
    // (19, 7), (-7, 19) and at last (-2, 24); the corner (-0.5, -0.5) goes to (-1, -1), (1, -1)
    // and (6, 4). These two give the extents checked below.
    const TyGeMatrix3d move = TyGeMatrix3d::translation(TyGeVector3d(5, 5, 3)) *
                              TyGeMatrix3d::rotation(std::numbers::pi / 2, TyGeVector3d::kZAxis) *
                              TyGeMatrix3d::scaling(2.0);
    ASSERT_EQ(pHatch->transformBy(move), Tyrn::eOk);
    // The hatch starts with scale 1 and angle 0, so the matrix's own factor and turn are what is
    // left in the pattern. The z part of the translation becomes the elevation.
    EXPECT_NEAR(pHatch->patternScale(), 2.0, kTol);
    EXPECT_NEAR(pHatch->patternAngle(), std::numbers::pi / 2, kTol);
    EXPECT_NEAR(pHatch->elevation(), 3.0, kTol);
    // Lengths grow with the factor 2, not with its square, because the same lines are carried
    // along and spread apart: 36 becomes 72.
    EXPECT_NEAR(hatchedLength(*pHatch), 2 * before, 1e-6);
    TyDbExtents extents;
    ASSERT_EQ(pHatch->getGeomExtents(extents), Tyrn::eOk);
    expectNear(extents.minPoint(), TyGePoint3d(-2, 4, 3));
    expectNear(extents.maxPoint(), TyGePoint3d(6, 24, 3));
    // Evaluating again at the carried scale and angle gives the same lines.
    ASSERT_EQ(pHatch->evaluateHatch(), Tyrn::eOk);
    EXPECT_NEAR(hatchedLength(*pHatch), 2 * before, 1e-6);

    // Taken after the accepted move, so the refused uneven scaling is measured against the moved
    // hatch.
    const std::vector<uint8_t> record = TyHvWholeRecord::binaryRecordOf(pHatch.get());
    EXPECT_EQ(pHatch->transformBy(TyGeMatrix3d::scaling(TyGeScale3d(1, 3, 1))), Tyrn::eCannotScaleNonUniformly);
    EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pHatch.get()), record);
}

TEST_F(TextAndHatchTest, RecordsAreReadWholeOrNotAtAll)
{
    const auto pText = label(TyDbMText::kBottomRight);
    const auto pHatch = framedHatch();
    const TyDbEntity* sources[] = {pText.get(), pHatch.get()};
    for (const TyDbEntity* pSource : sources) {
        SCOPED_TRACE(TyString(pSource->isA()->name()).utf8());
        const std::vector<uint8_t> binary = TyHvWholeRecord::binaryRecordOf(pSource);
        const TyString text = TyHvWholeRecord::textRecordOf(pSource);
        // The target is made through the source's class descriptor, so one loop serves both
        // classes and the target starts with default fields.
        std::unique_ptr<TyDbEntity> pTarget(TyDbEntity::cast(pSource->isA()->create()));
        TyHvWholeRecord::expectEveryCutRefused(pTarget.get(), binary);
        // Once the cut records have been tried, the target must hold the complete record, so
        // filing it again gives the source's bytes.
        EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pTarget.get()), binary);
        // A second new target is used so that fields left over from the binary read cannot hide
        // one that the text read misses.
        std::unique_ptr<TyDbEntity> pTextTarget(TyDbEntity::cast(pSource->isA()->create()));
        TyHvWholeRecord::expectEveryFailingReadAnswered(pTextTarget.get(), text);
        // The object read from text is compared in binary form, which also shows a value that lost
        // precision on its way through the text.
        EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pTextTarget.get()), binary);
    }
}

TEST_F(TextAndHatchTest, ADrawingKeepsTextAndHatchesInBothForms)
{
    // release() gives up the unique_ptr's hold, because the object belongs to the database once it
    // is appended.
    const TyDbObjectId textId = addToModelSpace(db(), label(TyDbMText::kMiddleCenter).release());
    const TyDbObjectId hatchId = addToModelSpace(db(), framedHatch().release());
    const auto recordOf = [](TyDbObjectId id) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        EXPECT_EQ(pEntity.openStatus(), Tyrn::eOk);
        // An object that does not open gives an empty record and a recorded failure; the lambda
        // returns a value, so it cannot use ASSERT.
        return pEntity.openStatus() == Tyrn::eOk ? TyHvWholeRecord::textRecordOf(pEntity.object()) : TyString();
    };
    // Both records are taken before the first save and serve both passes. The binary file is
    // therefore also judged by the text records of its objects.
    const TyString textRecord = recordOf(textId);
    const TyString hatchRecord = recordOf(hatchId);
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf(asText ? "annotated.tdx" : "annotated.tyd");
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        TyDbDatabase reopened(false, true);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        TyDbObjectId reopenedText;
        TyDbObjectId reopenedHatch;
        // Object ids belong to one database, so the reopened objects are looked up by handle,
        // which the file preserves.
        ASSERT_EQ(reopened.getTyDbObjectId(reopenedText, false, textId.handle()), Tyrn::eOk);
        ASSERT_EQ(reopened.getTyDbObjectId(reopenedHatch, false, hatchId.handle()), Tyrn::eOk);
        EXPECT_EQ(recordOf(reopenedText), textRecord);
        EXPECT_EQ(recordOf(reopenedHatch), hatchRecord);
    }
}
