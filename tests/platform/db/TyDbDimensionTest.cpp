// Dimensions as entities: what they measure and show, how a matrix moves them, their linear
// factor and overall scale, and their records in both forms, read whole or not at all, refused
// when they hold values no dimension can have, and kept through a drawing.
#include "TyDbTestFixture.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbDimension.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRecordingDraw.h"
#include "ge/TyGeMatrix3d.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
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

// Measures 8 along X between (1, 1) and (9, 4), its dimension line at y = -2.
std::unique_ptr<TyDbRotatedDimension> horizontal()
{
    // The constructor takes the rotation, the two measured points and a point on the dimension
    // line, in that order. The measured points differ in y as well as x, so a rotated case
    // measures something other than 8.
    auto pDimension = std::make_unique<TyDbRotatedDimension>(0.0, TyGePoint3d(1, 1, 0), TyGePoint3d(9, 4, 0),
                                                             TyGePoint3d(0, -2, 0));
    pDimension->setTextPosition(TyGePoint3d(5, -1, 0));
    return pDimension;
}

}

using DimensionTest = DbTest;

TEST_F(DimensionTest, TheMeasurementIsTheSpanAlongTheRotationTimesTheLinearFactor)
{
    struct Case {
        const char* what;
        double rotation;
        double dimlfac;
        const char16_t* text;
        double measurement;
        const char16_t* shown;
    };
    // The span is 9 - 1 = 8 at rotation 0 and 4 - 1 = 3 at a quarter turn, then multiplied by the
    // factor: 8 * 0.125 = 1. The third-factor case keeps 8 / 3 in full as the measurement and
    // rounds only the shown text, to 2.6667, while whole numbers show no decimals.
    const Case cases[] = {
        {"along x", 0.0, 1.0, u"", 8.0, u"8"},
        {"along y", std::numbers::pi / 2, 1.0, u"", 3.0, u"3"},
        {"linear factor", 0.0, 0.125, u"", 1.0, u"1"},
        {"four decimals", 0.0, 1.0 / 3.0, u"", 8.0 / 3.0, u"2.6667"},
        {"user's text", 0.0, 1.0, u"WIDTH", 8.0, u"WIDTH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pDimension = horizontal();
        pDimension->setRotation(c.rotation);
        ASSERT_EQ(pDimension->setDimlfac(c.dimlfac), Tyrn::eOk);
        // An empty text leaves the measured value on show. A text of the user's own replaces what
        // is shown, but the measurement beneath it stays 8.
        pDimension->setDimensionText(c.text);
        EXPECT_NEAR(pDimension->measurement(), c.measurement, kTol);
        EXPECT_EQ(pDimension->shownText(), TyString(c.shown));
    }
}

TEST_F(DimensionTest, FactorsStartAtOneAndRefuseValuesNoDimensionCanHave)
{
    const auto pDimension = horizontal();
    EXPECT_EQ(pDimension->dimlfac(), 1.0);
    EXPECT_EQ(pDimension->dimscale(), 1.0);
    EXPECT_TRUE(pDimension->dimBlockId().isNull());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The linear factor's list has no negative number, because only the overall scale must be
    // above zero; the last check of this test sets a linear factor of -2 and expects it to be
    // taken.
    for (const double bad : {0.0, nan, infinity})
        EXPECT_EQ(pDimension->setDimlfac(bad), Tyrn::eInvalidInput) << bad;
    for (const double bad : {0.0, -1.0, nan, infinity})
        EXPECT_EQ(pDimension->setDimscale(bad), Tyrn::eInvalidInput) << bad;
    // A refused value must leave the earlier one in place, so after seven refusals both factors
    // still read exactly 1.
    EXPECT_EQ(pDimension->dimlfac(), 1.0);
    EXPECT_EQ(pDimension->dimscale(), 1.0);
    EXPECT_EQ(pDimension->setDimlfac(-2.0), Tyrn::eOk) << "a negative linear factor measures backwards";
}

TEST_F(DimensionTest, AMatrixMovesItsPointsAndTurnsItsRotation)
{
    const auto pDimension = horizontal();
    const TyGeMatrix3d turn = TyGeMatrix3d::rotation(std::numbers::pi / 2, TyGeVector3d::kZAxis, TyGePoint3d::kOrigin);
    // The quarter turn takes (x, y) to (-y, x) and the scaling then doubles it: the point (9, 4)
    // becomes (-4, 9) and then (-8, 18). The two other definition points and the text position go
    // the same way.
    ASSERT_EQ(pDimension->transformBy(TyGeMatrix3d::scaling(2.0) * turn), Tyrn::eOk);
    expectNear(pDimension->xLine1Point(), TyGePoint3d(-2, 2, 0));
    expectNear(pDimension->xLine2Point(), TyGePoint3d(-8, 18, 0));
    expectNear(pDimension->dimLinePoint(), TyGePoint3d(4, 0, 0));
    expectNear(pDimension->textPosition(), TyGePoint3d(2, 10, 0));
    // The rotation has to turn with the points. Left at 0, the span would be taken along x, where
    // the moved points are only 6 apart, instead of along y, where they are 18 - 2 = 16 apart.
    EXPECT_NEAR(pDimension->rotation(), std::numbers::pi / 2, kTol);
    EXPECT_NEAR(pDimension->measurement(), 16.0, kTol) << "the factors are the exporter's to change";
}

TEST_F(DimensionTest, ItDrawsBothExtensionLinesTheDimensionLineAndItsText)
{
    const auto pDimension = horizontal();
    // A scale other than 1 is set so that the text height checked at the end shows whether the
    // scale was applied. The lines must not change with it.
    ASSERT_EQ(pDimension->setDimscale(2.0), Tyrn::eOk);
    TyDbRecordingDraw draw;
    draw.drawEntity(pDimension.get());
    const auto& drawn = draw.primitives();
    // This stops the test when the count is wrong, because the checks below index the primitives
    // directly and rely on their order.
    ASSERT_EQ(drawn.size(), 4u);
    // Each extension line drops from its measured point to the dimension line at y = -2, keeping
    // its own x of 1 or 9. The third line joins the two feet.
    const TyGePoint3d lines[3][2] = {{{1, 1, 0}, {1, -2, 0}}, {{9, 4, 0}, {9, -2, 0}}, {{1, -2, 0}, {9, -2, 0}}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(drawn[i].kind, TyDbRecordingDraw::Primitive::kPolyline);
        ASSERT_EQ(drawn[i].points.size(), 2u);
        expectNear(drawn[i].points[0], lines[i][0]);
        expectNear(drawn[i].points[1], lines[i][1]);
    }
    EXPECT_EQ(drawn[3].kind, TyDbRecordingDraw::Primitive::kText);
    EXPECT_EQ(drawn[3].text, u"8");
    expectNear(drawn[3].points[0], TyGePoint3d(5, -1, 0));
    // For a text primitive the recorder keeps the height in the radius field.
    EXPECT_EQ(drawn[3].radius, 5.0) << "the text height grows with the overall scale";
}

TEST_F(DimensionTest, RecordsAreReadWholeOrNotAtAll)
{
    const auto pSource = horizontal();
    // Text, linear factor and overall scale are all moved off their starting values, so a field
    // lost on the way shows as a difference from a fresh dimension.
    pSource->setDimensionText(u"<> mm");
    pSource->setDimlfac(0.5);
    pSource->setDimscale(4.0);
    const std::vector<uint8_t> binary = TyHvWholeRecord::binaryRecordOf(pSource.get());
    const TyString text = TyHvWholeRecord::textRecordOf(pSource.get());
    TyDbRotatedDimension target;
    TyHvWholeRecord::expectEveryCutRefused(&target, binary);
    // The target began as a default dimension, so it can match the source's record only if, after
    // the refused cuts, the whole record was read into it as well.
    EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(&target), binary);
    TyDbRotatedDimension textTarget;
    TyHvWholeRecord::expectEveryFailingReadAnswered(&textTarget, text);
    // What was read from text is compared through its binary record, so both forms have to carry
    // the same values.
    EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(&textTarget), binary);
    // The two factors are also checked directly, since comparing records alone would not notice a
    // value that no record holds.
    EXPECT_EQ(textTarget.dimscale(), 4.0);
    EXPECT_EQ(textTarget.dimlfac(), 0.5);
}

TEST_F(DimensionTest, ARecordHoldingAValueNoDimensionCanHaveIsRefusedWithoutLoss)
{
    // The source files distinctive values, each found once in its records and replaced by a
    // value no dimension can have, as a faulty writer or a damaged file would leave it.
    const auto pSource = horizontal();
    // The values 0.5, 0.375 and 0.625 are exact in binary and short in decimal, so the search
    // finds the same number as eight bytes in one record and as plain digits in the other.
    pSource->setDimlfac(0.5);
    pSource->setDimscale(0.375);
    pSource->setRotation(0.625);
    const std::vector<uint8_t> binary = TyHvWholeRecord::binaryRecordOf(pSource.get());
    const TyString text = TyHvWholeRecord::textRecordOf(pSource.get());
    struct Case {
        const char* what;
        double filed;
        const char16_t* filedText;
        double bad;
        const char16_t* badText;
    };
    // In the text form a group code is padded to three characters, hence the blank before 40 and
    // 50. Searching for code and value together keeps the replacement from hitting an equal number
    // under another code.
    const Case cases[] = {
        {"zero linear factor", 0.5, u"144\n0.5\n", 0.0, u"144\n0\n"},
        {"negative overall scale", 0.375, u" 40\n0.375\n", -1.0, u" 40\n-1\n"},
        {"rotation not a number", 0.625, u" 50\n0.625\n", std::numeric_limits<double>::quiet_NaN(), u" 50\nnan\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> badBinary = binary;
        uint8_t filedBytes[sizeof(double)];
        std::memcpy(filedBytes, &c.filed, sizeof filedBytes);
        const auto at = std::search(badBinary.begin(), badBinary.end(), filedBytes, filedBytes + sizeof filedBytes);
        // The search must succeed before the next line writes through the iterator it returned.
        ASSERT_NE(at, badBinary.end());
        // The bad value takes exactly the eight bytes of the good one, so the record keeps its
        // length and layout and can be refused only for the value itself.
        std::memcpy(&*at, &c.bad, sizeof(double));
        TyString badText = text;
        ASSERT_EQ(badText.replace(c.filedText, c.badText), 1);

        // The object that reads the bad records holds other factors than the source, so even a
        // partly applied read would change its own record.
        const auto pKept = horizontal();
        const std::vector<uint8_t> kept = TyHvWholeRecord::binaryRecordOf(pKept.get());
        TyDbMemoryDwgFiler binaryFiler;
        binaryFiler.setData(badBinary.data(), badBinary.size());
        EXPECT_EQ(pKept->dwgInFields(&binaryFiler), Tyrn::eInvalidInput);
        EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pKept.get()), kept);
        TyDbMemoryDxfFiler textFiler;
        // The filer must accept the altered text, which puts the refusal on the dimension's own
        // reading and not on the parsing of the groups.
        ASSERT_EQ(textFiler.fromText(badText), Tyrn::eOk);
        EXPECT_EQ(pKept->dxfInFields(&textFiler), Tyrn::eInvalidInput);
        EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pKept.get()), kept);
    }
}

TEST_F(DimensionTest, ADrawingKeepsItsDimensionsInBothForms)
{
    auto pDimension = horizontal();
    pDimension->setDimlfac(0.25);
    pDimension->setDimscale(3.0);
    pDimension->setDimensionText(u"A");
    // Releasing the pointer hands the dimension over to the drawing; from here on it is reached by
    // its id.
    const TyDbObjectId id = addToModelSpace(db(), pDimension.release());
    const auto recordOf = [](TyDbObjectId recordId) {
        TyDbObjectPointer<TyDbEntity> pEntity(recordId, TyDb::kForRead);
        // An assertion that returns early cannot be used in a lambda that returns a value, so a
        // failed open is recorded here and the lambda answers with an empty string instead of
        // touching the object.
        EXPECT_EQ(pEntity.openStatus(), Tyrn::eOk);
        return pEntity.openStatus() == Tyrn::eOk ? TyHvWholeRecord::textRecordOf(pEntity.object()) : TyString();
    };
    const TyString record = recordOf(id);
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf(asText ? "dimensioned.tdx" : "dimensioned.tyd");
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        TyDbDatabase reopened(false, true);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        TyDbObjectId reopenedId;
        // An id belongs to one database, while the handle is kept in the file, so the handle is
        // what finds the same dimension in the reopened drawing.
        ASSERT_EQ(reopened.getTyDbObjectId(reopenedId, false, id.handle()), Tyrn::eOk);
        // The class is checked separately because a drawing can also bring an object back as a
        // proxy, which would not be a working dimension.
        EXPECT_EQ(reopenedId.objectClass(), TyDbRotatedDimension::desc());
        EXPECT_EQ(recordOf(reopenedId), record);
    }
}
