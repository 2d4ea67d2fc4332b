// The layer kind of each kind of edge segment, the drawing's view standard it consults, the
// view-editing mark and the registered-application records of generated curves.
#include "TyHvHost.h"

#include "border/TyHvRegAppRecord.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "md/TyDbViewRepStandardUtil.h"
#include "viewutil/TyDbViewEditingState.h"
#include "viewutil/TyDbViewEditingStateForTests.h"
#include "viewutil/TyDbViewRepUtilEdgeStyle.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using TyHalvornObj::ViewEdgeLayerStyleType;

// Each test starts with its own new database under a started host, so a view standard set in one
// test is not carried into another through the fixture.
class EdgeStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
    }
    void TearDown() override
    {
        // The database goes while the host still runs. Left to the member's destructor it would go
        // only after TearDown, and so after the host had stopped.
        mpDatabase.reset();
        TyHvHost::stop();
    }

    ViewEdgeLayerStyleType styleOf(uint8_t bodyFlags, uint32_t edgeType, TyDbViewProp::LineType lineType,
                                   bool visible)
    {
        ViewEdgeLayerStyleType styleType = TyHalvornObj::kAnnotationLayer;
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this
        // helper has to return one.
        EXPECT_EQ(TyDbViewRepUtil::getViewEdgeStyleIndex(mpDatabase.get(), bodyFlags, edgeType, lineType, visible,
                                                         styleType),
                  Tyrn::eOk);
        return styleType;
    }

    void setThreadDisplay(int32_t value)
    {
        // A whole default-constructed info is stored with one field changed, so each call also
        // sets the drawing's other view standard fields to their defaults.
        TyDbViewRepStandardInfo info;
        info.mThreadDisplay = value;
        ASSERT_EQ(TyDbViewRepStandardUtil::setViewRepStandardInfo(mpDatabase.get(), info), Tyrn::eOk);
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
};

constexpr uint8_t kPart = 0;
constexpr uint8_t kReference = 1;

TEST_F(EdgeStyleTest, EveryKindOfEdgeGoesToTheLayerKindOfItsRow)
{
    struct Case {
        uint32_t edgeType;
        uint8_t bodyFlags;
        TyDbViewProp::LineType lineType;
        int visibleKind;
        int hiddenKind;
    };
    const auto asParts = TyDbViewProp::kAsParts;
    // Each row is asked twice, visible and hidden: edge type 8 of a part body gives 7 when visible
    // and 3 when hidden, while 16 gives 4 both times. For type 1 the body flags and line type
    // decide as well: a reference body gives 5 under kAsReference, 7 under kAsOff and 0 for the
    // line type 3. The fresh database has the default view standard, which the row of type 4
    // depends on.
    const Case cases[] = {
        {2, kPart, asParts, 8, 4},
        {1024, kPart, asParts, 8, 4},
        {2048, kReference, TyDbViewProp::kAsOff, 8, 4},
        {4, kPart, asParts, 8, 4},
        {8, kPart, asParts, 7, 3},
        {16, kPart, asParts, 4, 4},
        {32, kReference, TyDbViewProp::kAsReference, 6, 6},
        {64, kPart, asParts, 8, 8},
        {8192, kPart, asParts, 8, 8},
        {128, kPart, asParts, 1, 1},
        {256, kPart, asParts, 1, 1},
        {512, kPart, asParts, 1, 1},
        {4096, kPart, asParts, 7, 7},
        {16384, kPart, asParts, 7, 7},
        {32768, kPart, asParts, 11, 11},
        {1, kPart, asParts, 7, 3},
        {65536, kPart, TyDbViewProp::kAsReference, 7, 3},
        {1, kReference, TyDbViewProp::kAsReference, 5, 5},
        {65536, kReference, asParts, 7, 3},
        {1, kReference, TyDbViewProp::kAsOff, 7, 7},
        {1, kReference, TyDbViewProp::LineType(3), 0, 0},
        // Only bit 0 of the body flags makes a reference body.
        {1, 0xFE, TyDbViewProp::kAsReference, 7, 3},
    };
    for (const Case& c : cases) {
        // The flags are cast to int because a uint8_t would be streamed as a character.
        SCOPED_TRACE(::testing::Message() << "edge type " << c.edgeType << ", body flags " << int(c.bodyFlags)
                                          << ", line type " << c.lineType);
        EXPECT_EQ(styleOf(c.bodyFlags, c.edgeType, c.lineType, true), c.visibleKind);
        EXPECT_EQ(styleOf(c.bodyFlags, c.edgeType, c.lineType, false), c.hiddenKind);
    }
}

TEST_F(EdgeStyleTest, VisibleThreadCrestsFollowTheDrawingsViewStandard)
{
    // Edge type 4 answered 8 visible and 4 hidden under the default standard in the table above. A
    // thread display of 1 moves the visible edge to the hidden layer, and the value 2 brings it
    // back to the narrow visible one.
    setThreadDisplay(1);
    EXPECT_EQ(styleOf(kPart, 4, TyDbViewProp::kAsParts, true), TyHalvornObj::kHiddenLayer);
    EXPECT_EQ(styleOf(kPart, 4, TyDbViewProp::kAsParts, false), TyHalvornObj::kHiddenNarrowLayer);
    setThreadDisplay(2);
    EXPECT_EQ(styleOf(kPart, 4, TyDbViewProp::kAsParts, true), TyHalvornObj::kVisibleNarrowLayer);

    // Without a drawing the standard is the default one.
    ViewEdgeLayerStyleType styleType = TyHalvornObj::kNoViewEdgeLayer;
    // The style starts as a different enumerator, so the check after the call also shows that the
    // call wrote its result.
    EXPECT_EQ(TyDbViewRepUtil::getViewEdgeStyleIndex(nullptr, kPart, 4, TyDbViewProp::kAsParts, true, styleType),
              Tyrn::eOk);
    EXPECT_EQ(styleType, TyHalvornObj::kVisibleNarrowLayer);
}

TEST_F(EdgeStyleTest, ViewStandardIsKeptPerDrawingAndForgottenWithIt)
{
    TyDbViewRepStandardInfo info;
    // Reading and setting the standard both refuse a null database, whereas getViewEdgeStyleIndex
    // accepts one and falls back to the default.
    EXPECT_EQ(TyDbViewRepStandardUtil::viewRepStandardInfo(nullptr, info, false), Tyrn::eNullObjectPointer);
    EXPECT_EQ(TyDbViewRepStandardUtil::setViewRepStandardInfo(nullptr, info), Tyrn::eNullObjectPointer);

    info.mShadedImageDpi = 300;
    info.mThreadDisplay = 1;
    ASSERT_EQ(TyDbViewRepStandardUtil::setViewRepStandardInfo(mpDatabase.get(), info), Tyrn::eOk);
    // Both databases are alive at once here, so a standard kept in one place for all drawings
    // would show 300 and 1 in the second one too.
    auto pOther = std::make_unique<TyDbDatabase>();
    TyDbViewRepStandardInfo read;
    ASSERT_EQ(TyDbViewRepStandardUtil::viewRepStandardInfo(pOther.get(), read, false), Tyrn::eOk);
    EXPECT_EQ(read.mShadedImageDpi, TyDbViewRepStandardInfo().mShadedImageDpi);
    EXPECT_EQ(read.mThreadDisplay, 0);
    ASSERT_EQ(TyDbViewRepStandardUtil::viewRepStandardInfo(mpDatabase.get(), read, false), Tyrn::eOk);
    EXPECT_EQ(read.mShadedImageDpi, 300);
    EXPECT_EQ(read.mThreadDisplay, 1);

    // A drawing made where a deleted one lived starts from the default.
    const TyDbDatabase* pFormer = mpDatabase.get();
    // The old database is destroyed before the new one is made, which lets the allocator hand out
    // the same address again. A standard filed under the address and not dropped with its drawing
    // would then answer 1 instead of 0.
    mpDatabase.reset();
    mpDatabase = std::make_unique<TyDbDatabase>();
    // Reuse of the address is up to the allocator, so a failure message tells which of the two
    // cases was run.
    SCOPED_TRACE(mpDatabase.get() == pFormer ? "same address" : "other address");
    ASSERT_EQ(TyDbViewRepStandardUtil::viewRepStandardInfo(mpDatabase.get(), read, false), Tyrn::eOk);
    EXPECT_EQ(read.mThreadDisplay, 0);

    // The new drawing gets the standard again so that the reset has something to forget while the
    // database itself lives on.
    ASSERT_EQ(TyDbViewRepStandardUtil::setViewRepStandardInfo(mpDatabase.get(), info), Tyrn::eOk);
    TyDbViewRepStandardUtil::resetViewRepStandardInfos();
    ASSERT_EQ(TyDbViewRepStandardUtil::viewRepStandardInfo(mpDatabase.get(), read, false), Tyrn::eOk);
    EXPECT_EQ(read.mThreadDisplay, 0);
}

TEST(ViewEditingState, LastsWhileAScopeLivesAndEndsWithTheFirstScopeDestroyed)
{
    // The mark is asked through a static call and belongs to no object, so it is cleared first in
    // case something run earlier left it set.
    tyhvResetViewEditingStateForTests();
    EXPECT_FALSE(TyDbViewEditingState::isViewEditing());
    {
        TyDbViewEditingState outer;
        EXPECT_TRUE(TyDbViewEditingState::isViewEditing());
        {
            TyDbViewEditingState inner;
            EXPECT_TRUE(TyDbViewEditingState::isViewEditing());
        }
        // Scopes are not counted: the end of the inner one clears the mark although the outer one
        // still lives. The outer one's end then leaves it cleared.
        EXPECT_FALSE(TyDbViewEditingState::isViewEditing());
    }
    EXPECT_FALSE(TyDbViewEditingState::isViewEditing());
}

TEST_F(EdgeStyleTest, RegisteredApplicationRecordIsAddedOnceWhereItIsMissing)
{
    // The table is opened for reading inside the lambda only. A table that does not open answers
    // false, the same as a missing record.
    auto hasRecord = [](TyDbDatabase* pDb, const char16_t* name) {
        TyDbObjectPointer<TyDbRegAppTable> pTable(pDb->regAppTableId(), TyDb::kForRead);
        return pTable && pTable->has(name);
    };
    EXPECT_EQ(ensureRegAppRecord(nullptr, mpDatabase.get()), Tyrn::eInvalidInput);
    EXPECT_EQ(ensureRegAppRecord(u"TYRN_VIEW_EDGE_TYPE", nullptr), Tyrn::eInvalidInput);
    // The exact status is left open; what counts is that the name is refused and that no record
    // stays behind.
    EXPECT_NE(ensureRegAppRecord(u"NOT;A;NAME", mpDatabase.get()), Tyrn::eOk);
    EXPECT_FALSE(hasRecord(mpDatabase.get(), u"NOT;A;NAME"));

    EXPECT_EQ(ensureRegAppRecord(u"TYRN_VIEW_EDGE_TYPE", mpDatabase.get()), Tyrn::eOk);
    EXPECT_TRUE(hasRecord(mpDatabase.get(), u"TYRN_VIEW_EDGE_TYPE"));
    // A record that is already there has its own status, so a caller that only needs the record to
    // exist has to accept eAlreadyInDb as well as eOk.
    EXPECT_EQ(ensureRegAppRecord(u"TYRN_VIEW_EDGE_TYPE", mpDatabase.get()), Tyrn::eAlreadyInDb);

    // Without a database the host's working database is meant.
    tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
    EXPECT_EQ(ensureRegAppRecord(u"TyHalvorn"), Tyrn::eOk);
    EXPECT_TRUE(hasRecord(mpDatabase.get(), u"TyHalvorn"));
}

}
