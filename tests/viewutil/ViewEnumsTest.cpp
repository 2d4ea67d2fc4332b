/*
 * Checks the small pure mappings between the drawing's view enums and the engine's, and the
 * predicates built on view kinds, orientations and zones. The mapping tests need no drawing: they
 * feed raw integers cast to the enum types, in range and far outside, and compare the result with
 * a table or a simple rule. Only the detail view filter opens objects, so its fixture stores real
 * views in the named-objects dictionary and passes their ids.
 */
#include "viewutil/TyDbViewRepUtilViewEnums.h"

#include "ViewUtilTestSupport.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace TyDbViewRepUtil;

namespace {

// Values on both sides of every boundary of the maps, and far outside them.
constexpr int64_t kProbes[] = {INT32_MIN, -1000, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 21, 22, 1000, INT32_MAX};

// Values 0 to 4 come back unchanged in both directions, and the rest fall back to 0: 3 stays 3,
// while 5 and -1 give 0.
TEST(ViewTypeMaps, FiveKindsMapToThemselvesAndEveryOtherValueToBase)
{
    for (const int64_t value : kProbes) {
        SCOPED_TRACE(value);
        const int64_t expected = value >= 0 && value <= 4 ? value : 0;
        EXPECT_EQ(int64_t(getViewTypeFromTyrnToBrn(TyDbViewRep::ViewType(value))), expected);
        // The cast to unsigned wraps the negative probes, so -1 reaches the engine map as
        // 0xFFFFFFFF and must still read as base.
        EXPECT_EQ(int64_t(getViewTypeFromBrnToTyrn(tybr::ViewEnums::EViewType(uint32_t(value)))), expected);
    }
}

// 0x80000002 would look like kind 2 if the top bit were dropped, so the map has to compare the
// whole value.
TEST(ViewTypeMaps, EngineValuesAboveTheSignedRangeReadAsBase)
{
    for (const uint32_t value : {0x80000000u, 0x80000002u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(getViewTypeFromBrnToTyrn(tybr::ViewEnums::EViewType(value)), TyDbViewRep::kBaseView);
    }
}

// The fallback here is style 1 and not 0, unlike the view kinds: 4 and 7 both give style 1, while
// 0 keeps its own style.
TEST(ViewStyleMap, FourStylesMapToThemselvesAndEveryOtherValueToStyleOne)
{
    struct Case { uint32_t engine; TyDbViewRep::ViewStyleType view; };
    const Case cases[] = {
        {0, TyDbViewRep::kHiddenEdgesStyle0}, {1, TyDbViewRep::kHiddenEdgesStyle1},
        {2, TyDbViewRep::kVisibleEdgesStyle}, {3, TyDbViewRep::kHiddenEdgesStyle3},
        {4, TyDbViewRep::kHiddenEdgesStyle1}, {7, TyDbViewRep::kHiddenEdgesStyle1},
        {0x80000000u, TyDbViewRep::kHiddenEdgesStyle1}, {0xFFFFFFFFu, TyDbViewRep::kHiddenEdgesStyle1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        EXPECT_EQ(getViewStyleFromBrnToTyrn(tybr::ViewEnums::EViewStyle(c.engine)), c.view);
    }
}

// A single bit n from 1 to 14 gives code n, as 2048 is bit 11 and gives 11. Combined bits are not
// split up: 6 is 2 and 4 together and gives 0, not 1 or 2. Bit 0 and the bits from 15 up have no
// code either.
TEST(EdgeTypeMap, EachCodedBitGivesItsEngineCodeAndEveryOtherValueCodeZero)
{
    struct Case { uint32_t viewEdgeType; uint32_t engineCode; };
    const Case cases[] = {
        {2, 1},      {4, 2},      {8, 3},      {16, 4},      {32, 5},    {64, 6},      {128, 7},
        {256, 8},    {512, 9},    {1024, 10},  {2048, 11},   {4096, 12}, {8192, 13},   {16384, 14},
        {1, 0},      {32768, 0},  {65536, 0},  {0, 0},       {3, 0},     {6, 0},       {2048 | 4, 0},
        {1u << 17, 0}, {1u << 31, 0}, {0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewEdgeType);
        EXPECT_EQ(uint32_t(tyrnEdgeTypeToBrnEdgeType(TyHalvornObj::ViewEdgeType(c.viewEdgeType))), c.engineCode);
    }
}

// The other direction comes from viewEdgeTypeOfEngineCode, so a change to one of the two maps
// alone shows up here.
TEST(EdgeTypeMap, EngineCodesOneToFourteenSurviveTheWayThereAndBack)
{
    for (uint32_t code = 1; code <= 14; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(uint32_t(tyrnEdgeTypeToBrnEdgeType(TyHalvornObj::viewEdgeTypeOfEngineCode(code))), code);
    }
    // The point edge the engine reports as code 15 has no code on the way back.
    EXPECT_EQ(uint32_t(tyrnEdgeTypeToBrnEdgeType(TyHalvornObj::viewEdgeTypeOfEngineCode(15))), 0u);
}

// Of the probes only 0 passes. Values outside the enum are not taken for base here, although the
// kind maps turn them into it.
TEST(ViewPredicates, OnlyTheBaseKindIsABaseViewType)
{
    for (const int64_t value : kProbes) {
        SCOPED_TRACE(value);
        EXPECT_EQ(isBaseViewType(TyDbViewRep::ViewType(value)), value == 0);
    }
}

// The range runs past both ends of the accepted values, so the gap from 10 to 20 is checked as
// well as the lone 21 and its neighbours 20 and 22.
TEST(ViewPredicates, StandardOrientationsAndTheFallbackAreBaseOrientations)
{
    for (int64_t orientation = -3; orientation <= 30; ++orientation) {
        SCOPED_TRACE(orientation);
        const bool expected = (orientation >= 0 && orientation <= 9) || orientation == 21;
        EXPECT_EQ(isBaseViewOrientType(TyDbViewRep::ViewOrientType(orientation)), expected);
    }
    EXPECT_FALSE(isBaseViewOrientType(TyDbViewRep::ViewOrientType(INT32_MIN)));
    EXPECT_FALSE(isBaseViewOrientType(TyDbViewRep::ViewOrientType(INT32_MAX)));
}

// The odd zones 1, 3, 5 and 7 pass and the even ones between them do not. 9 is odd but out of
// range, so testing for oddness alone would not do.
TEST(ViewPredicates, OnlyTheStraightZonesAreOrthoProjected)
{
    struct Case { int32_t zone; bool ortho; };
    const Case cases[] = {
        {1, true},  {2, false}, {3, true},  {4, false}, {5, true},   {6, false},
        {7, true},  {8, false}, {0, false}, {9, false}, {-1, false}, {INT32_MIN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(isOrthoProjectedView(TyHalvornObj::ViewRepZoneType(c.zone)), c.ortho);
    }
}

class DetailViewFilter : public ViewUtilTest {
protected:
    // Each call needs a key of its own within a test, as setting a key again would replace the
    // entry. The view is closed before its id is returned, so that the filter can open it.
    TyDbObjectId addView(const char16_t* key, TyDbViewRep::ViewType viewType)
    {
        auto* pView = new TyDbViewRep;
        pView->setViewType(viewType);
        TyDbObjectPointer<TyDbDictionary> pDictionary(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pDictionary->setAt(key, pView, id), Tyrn::eOk);
        pView->close();
        return id;
    }
};

TEST_F(DetailViewFilter, PassesEveryKindButDetailViews)
{
    struct Case { const char16_t* key; TyDbViewRep::ViewType viewType; bool passes; };
    const Case cases[] = {
        {u"BASE", TyDbViewRep::kBaseView, true},         {u"PASS", TyDbViewRep::kPassThroughView, true},
        {u"DETAIL", TyDbViewRep::kDetailView, false},    {u"SECTION", TyDbViewRep::kSectionView, true},
        {u"PROJECTED", TyDbViewRep::kProjectedView, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.key).utf8());
        EXPECT_EQ(isNotDetailView(addView(c.key, c.viewType)), c.passes);
    }
}

TEST_F(DetailViewFilter, RefusesWhatCannotBeOpenedAsAView)
{
    EXPECT_FALSE(isNotDetailView(TyDbObjectId()));
    EXPECT_FALSE(isNotDetailView(addEntity()));

    // A base view passes the filter while it can be opened, so the refusal below comes from the
    // erasure alone. The inner scope closes the view before the filter is asked.
    const TyDbObjectId erased = addView(u"ERASED", TyDbViewRep::kBaseView);
    {
        TyDbObjectPointer<TyDbViewRep> pView(erased, TyDb::kForWrite);
        ASSERT_EQ(pView->erase(true), Tyrn::eOk);
    }
    EXPECT_FALSE(isNotDetailView(erased));
}

}
