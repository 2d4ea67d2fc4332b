/*
 * Checks the view record TyDbViewRepInfo and the engine block tybr::ViewData it keeps its flags,
 * texts and view settings in. Tests typically write through a setter and look at the raw block, or
 * write the raw block and look through a getter, so that each direction of a conversion is pinned
 * down by itself. Tables of cases hold the stored and expected values. The copy tests share a
 * fixture that fills one record with values unlike the defaults. The last group needs an open
 * drawing, because parents, scales and object ids are looked up there.
 */
#include "ViewRepStateSupport.h"

#include "db/TyDbAnnotationScale.h"
#include "db/TyDbObjectContextManager.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbViewRepHiddenLineData.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewrep/TyHvViewData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The operand is widened before the shift: the tests use indexes up to 42, and shifting a 32-bit
// one by 32 or more places is undefined.
uint64_t bit(int index)
{
    return uint64_t(1) << index;
}

// A record built without a drawing has a null database but already has its engine block. Changing
// a default in the class has to be matched here.
TEST(ViewRepRecord, NewRecordHasItsDefaults)
{
    const TyDbViewRepInfo info;
    EXPECT_EQ(info.database(), nullptr);
    // Stops the test on failure, because the flags and texts of the record live in this block and
    // checks on a record without it would mean little.
    ASSERT_NE(info.viewData(), nullptr);
    EXPECT_TRUE(info.viewRepName().isEmpty());
    EXPECT_EQ(info.sourceType(), TyDbViewRep::kBrontuleSource);
    EXPECT_EQ(info.brontuleSourceFlags(), 0u);
    EXPECT_EQ(info.sheetId(), 0u);
    EXPECT_EQ(info.dpiResolutionType(), TyDbViewRepStandard::kDPI_100);
    EXPECT_EQ(int(info.dpiResolutionType()), 100);
    EXPECT_EQ(info.projectionType(), TyDbViewRepStandard::kFirstAngleProjection);
    EXPECT_TRUE(info.layoutId().isNull());
    EXPECT_TRUE(info.viewRepId().isNull());
    EXPECT_TRUE(info.parentViewRepId().isNull());
    EXPECT_EQ(int(info.projectedViewZoneType()), -1);
    EXPECT_FALSE(info.showHatching());
    EXPECT_FALSE(info.showHatchingOverride());
    EXPECT_TRUE(info.isSectionViewDirectionLeft());
    EXPECT_TRUE(info.labelIdentifier().isEmpty());
    EXPECT_TRUE(info.showSectionLabel());
    TyDbObjectIdArray ids;
    // With nothing set, the call answers false and the caller's array stays empty.
    EXPECT_FALSE(info.getPartialMSView(ids));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_TRUE(info.displayFullBoundary());
    EXPECT_TRUE(info.displayConnectLine());
    EXPECT_EQ(info.viewRepHiddenLineData(), nullptr);
    EXPECT_TRUE(info.viewStyleId().isNull());
    EXPECT_TRUE(info.cutCurves().isEmpty());
    EXPECT_TRUE(info.vertexTags().isEmpty());
    EXPECT_TRUE(info.edgeTags().isEmpty());
    EXPECT_TRUE(info.scaleId().isNull());
    EXPECT_TRUE(info.sourceKey().isEmpty());
    EXPECT_EQ(info.parentViewBrontuleId(), 0u);
    EXPECT_TRUE(info.parentViewCenter().isEqualTo(TyGePoint3d::kOrigin));
    EXPECT_TRUE(info.getExcludedCutBodies().empty());
    EXPECT_FALSE(info.isExcludedCutBodiesChanged());
    EXPECT_TRUE(info.isAllowRemoveHiddenLine());
    EXPECT_EQ(info.detailViewModelEdgeType(), TyDbViewRepInfo::kFullBoundaryWithConnectLine);
}

// Looks at the block by itself, without a record around it, so a failure here points at the
// block's own initial values and not at something the record wrote into it.
TEST(ViewRepEngineBlock, NewBlockHasTheEngineDefaults)
{
    const tybr::ViewData data;
    EXPECT_EQ(data.flags, 0x3d6200300u);
    // The same number again as single bits, so that a failure can be traced to a flag. The digits
    // 3d6 hold bits 33 and 32, then 31, 30 and 28, then 26 and 25; the 2 is bit 21 and the last 3
    // is bits 9 and 8.
    EXPECT_EQ(data.flags, bit(8) | bit(9) | bit(21) | bit(25) | bit(26) | bit(28) | bit(30) | bit(31) | bit(32) | bit(33));
    // The enum fields are cast to uint32_t so that the raw stored number is compared and printed,
    // whatever the enumerators are called.
    EXPECT_EQ(uint32_t(data.viewStyle), 1u);
    EXPECT_EQ(uint32_t(data.refAndNonRefTreatment), 0u);
    EXPECT_EQ(data.engineReserved, 0u);
    EXPECT_EQ(uint32_t(data.sectionStandardPartsSetting), 2u);
    EXPECT_EQ(uint32_t(data.viewJustification), 0u);
    EXPECT_EQ(uint32_t(data.viewType), 0u);
    EXPECT_EQ(uint32_t(data.viewOrientType), 0u);
    EXPECT_EQ(uint32_t(data.weldmentGroup), 0x400000u);
    EXPECT_EQ(uint32_t(data.refDataState), 2u);
    EXPECT_EQ(data.scale, 1.0);
    EXPECT_EQ(data.referenceMargin, 0.0);
    EXPECT_EQ(data.weldInstanceId, 0u);
    EXPECT_TRUE(isSamePoint(data.eye, {0.0, 0.0, 1.0}));
    EXPECT_TRUE(isSamePoint(data.target, {0.0, 0.0, 0.0}));
    EXPECT_TRUE(isSameVector(data.upVector, {0.0, 1.0, 0.0}));
    EXPECT_TRUE(isSamePoint(data.center, {0.0, 0.0, 0.0}));
    // Going through pointers lets one check cover the eight text fields without copying them.
    for (const std::u16string* pText : {&data.label, &data.fullFileName, &data.designView, &data.levelOfDetail,
                                        &data.memberName, &data.positionalName, &data.presentationView,
                                        &data.weldInstanceName})
        EXPECT_TRUE(pText->empty());
    EXPECT_EQ(data.sectionDepth, 0.0);
    EXPECT_EQ(uint32_t(data.sectionParticipation), 2u);
    EXPECT_EQ(uint32_t(data.sectionConstrainTo), 1u);
    EXPECT_EQ(uint32_t(data.boundaryType), 2u);
    EXPECT_EQ(uint32_t(data.frontViewPlane), 2u);
}

// One row ties a bit position to the getter and setter that must work on it. Member pointers let
// the same loop call each pair on whatever record it has just built.
struct FlagCase {
    const char* name;
    int bit;
    bool (TyDbViewRepInfo::*get)() const;
    void (TyDbViewRepInfo::*set)(bool);
};

// Bits 5, 14 to 16, 21, 26, 29, 35, 36 and 41 have no row. Two of these, 21 and 26, are on by
// default, which the test of untouched bits relies on. A new accessor pair needs a row here to be
// covered by both flag tests.
const FlagCase kFlagCases[] = {
    {"shaded", 0, &TyDbViewRepInfo::isShaded, &TyDbViewRepInfo::setIsShaded},
    {"tangent edges", 1, &TyDbViewRepInfo::showTangentEdges, &TyDbViewRepInfo::setShowTangentEdges},
    {"foreshortened", 2, &TyDbViewRepInfo::foreshortened, &TyDbViewRepInfo::setForeshortened},
    {"interference edges", 3, &TyDbViewRepInfo::showInterferenceEdges, &TyDbViewRepInfo::setshowInterferenceEdges},
    {"custom view", 4, &TyDbViewRepInfo::isCustomView, &TyDbViewRepInfo::setCustomView},
    {"label visible", 6, &TyDbViewRepInfo::labelVisibility, &TyDbViewRepInfo::setLabelVisibility},
    {"weld symbols", 7, &TyDbViewRepInfo::getWeldSymbols, &TyDbViewRepInfo::setGetWeldSymbols},
    {"trails", 8, &TyDbViewRepInfo::showTrails, &TyDbViewRepInfo::setShowTrails},
    {"thread features", 9, &TyDbViewRepInfo::displayThreadFeatures, &TyDbViewRepInfo::setDisplayThreadFeatures},
    {"weld cosmetics", 10, &TyDbViewRepInfo::displayWeldCosmetics, &TyDbViewRepInfo::setDisplayWeldCosmetics},
    {"work features", 11, &TyDbViewRepInfo::displayWorkFeatures, &TyDbViewRepInfo::setDisplayWorkFeatures},
    {"bend edges", 12, &TyDbViewRepInfo::bendEdges, &TyDbViewRepInfo::setBendEdges},
    {"defer update", 13, &TyDbViewRepInfo::deferUpdate, &TyDbViewRepInfo::setDeferUpdate},
    {"punch centres", 17, &TyDbViewRepInfo::displayPunchCenter, &TyDbViewRepInfo::setDisplayPunchCenter},
    {"preview all", 18, &TyDbViewRepInfo::previewAllComponents, &TyDbViewRepInfo::setPreviewAllComponents},
    {"flat pattern", 19, &TyDbViewRepInfo::wantFlatPattern, &TyDbViewRepInfo::setWantFlatPattern},
    {"associative", 20, &TyDbViewRepInfo::associativeView, &TyDbViewRepInfo::setAssociativeView},
    {"dimensions", 22, &TyDbViewRepInfo::getDimensions, &TyDbViewRepInfo::setGetDimensions},
    {"editing", 23, &TyDbViewRepInfo::isEditing, &TyDbViewRepInfo::setIsEditing},
    {"inherit style", 24, &TyDbViewRepInfo::inheritStyle, &TyDbViewRepInfo::setInheritStyle},
    {"inherit scale", 25, &TyDbViewRepInfo::inheritScale, &TyDbViewRepInfo::setInheritScale},
    {"align to base", 27, &TyDbViewRepInfo::alignToBase, &TyDbViewRepInfo::setAlignToBase},
    {"definition in base", 28, &TyDbViewRepInfo::showDefinitionInBaseView,
     &TyDbViewRepInfo::setShowDefinitionInBaseView},
    {"inherit breaks", 30, &TyDbViewRepInfo::inheritBreaksFromParent, &TyDbViewRepInfo::setInheritBreaksFromParent},
    {"inherit breakouts", 31, &TyDbViewRepInfo::inheritBreakoutsFromParent,
     &TyDbViewRepInfo::setInheritBreakoutsFromParent},
    {"inherit sections", 32, &TyDbViewRepInfo::inheritSectionsFromParent,
     &TyDbViewRepInfo::setInheritSectionsFromParent},
    {"inherit slice", 33, &TyDbViewRepInfo::inheritSliceFromParent, &TyDbViewRepInfo::setInheritSliceFromParent},
    {"orient to parent", 34, &TyDbViewRepInfo::orientToParent, &TyDbViewRepInfo::setOrientToParent},
    {"section aligned", 37, &TyDbViewRepInfo::sectionMethodAligned, &TyDbViewRepInfo::setSectionMethodAligned},
    {"section full depth", 38, &TyDbViewRepInfo::sectionFullDepth, &TyDbViewRepInfo::setSectionFullDepth},
    {"jagged", 39, &TyDbViewRepInfo::jagged, &TyDbViewRepInfo::setJagged},
    {"automatic scale", 40, &TyDbViewRepInfo::automaticScale, &TyDbViewRepInfo::setAutomaticScale},
};

// Compares the whole flag word and not just the bit in question, so a setter that disturbs a
// neighbour fails. For "shaded", bit 0 is off by default: the word goes from 0x3d6200300 to
// 0x3d6200301 and back. For "trails", bit 8 is on: setting it changes nothing, and clearing it
// leaves 0x3d6200200.
TEST(ViewRepRecordFlags, EachSetterChangesExactlyItsBit)
{
    for (const FlagCase& c : kFlagCases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each row, so the default word is the starting point whatever the
        // previous row left behind.
        TyDbViewRepInfo info;
        const uint64_t defaults = info.viewData()->flags;
        const bool byDefault = (defaults & bit(c.bit)) != 0;
        EXPECT_EQ((info.*c.get)(), byDefault);

        (info.*c.set)(true);
        EXPECT_TRUE((info.*c.get)());
        EXPECT_EQ(info.viewData()->flags, defaults | bit(c.bit));
        (info.*c.set)(false);
        EXPECT_FALSE((info.*c.get)());
        EXPECT_EQ(info.viewData()->flags, defaults & ~bit(c.bit));
    }
}

// Uses one record for the whole table, unlike the test before it, so the setters also have to work
// together without undoing one another.
TEST(ViewRepRecordFlags, BitsWithoutAccessorsAreNeverTouched)
{
    TyDbViewRepInfo info;
    for (const FlagCase& c : kFlagCases)
        (info.*c.set)(true);
    info.setCopiedView();
    // Bit 42 is the mark left by setCopiedView(). It is added by hand because that call takes no
    // argument and so does not fit the table.
    uint64_t named = bit(42);
    for (const FlagCase& c : kFlagCases)
        named |= bit(c.bit);
    EXPECT_EQ(info.viewData()->flags, tybr::ViewData::kDefaultFlags | named);

    for (const FlagCase& c : kFlagCases)
        (info.*c.set)(false);
    // The engine's own bits 21 and 26 keep their defaults; the copied-view mark stays.
    EXPECT_EQ(info.viewData()->flags, bit(21) | bit(26) | bit(42));
    EXPECT_TRUE(info.copiedView());
}

// Styles 0 to 3 pass unchanged and anything else becomes 1, both when reading a raw value and when
// storing one.
TEST(ViewRepRecordFields, ViewStyleKeepsOnlyTheFourStyles)
{
    struct Case { uint32_t stored; TyDbViewRep::ViewStyleType read; };
    const Case cases[] = {{0, TyDbViewRep::ViewStyleType(0)}, {1, TyDbViewRep::ViewStyleType(1)},
                          {2, TyDbViewRep::ViewStyleType(2)}, {3, TyDbViewRep::ViewStyleType(3)},
                          {4, TyDbViewRep::ViewStyleType(1)}, {0xFFFFFFFF, TyDbViewRep::ViewStyleType(1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TyDbViewRepInfo info;
        // Writes past the setter, so the getter alone has to cope with the odd value. With 4 in
        // the block the getter answers 1, and the setter given 4 then has to replace the 4 by 1.
        info.viewData()->viewStyle = tybr::ViewEnums::EViewStyle(c.stored);
        EXPECT_EQ(info.viewStyleType(), c.read);
        info.setViewStyleType(TyDbViewRep::ViewStyleType(c.stored));
        EXPECT_EQ(uint32_t(info.viewData()->viewStyle), uint32_t(c.read));
    }
}

// The permission goes one way: choosing the hidden edges style clears it, and going back to
// visible edges does not restore it. Code that needs it again has to call
// setAllowRemoveHiddenLine().
TEST(ViewRepRecordFields, ChoosingHiddenEdgesForbidsRemovingHiddenLinesForGood)
{
    TyDbViewRepInfo info;
    info.setViewStyleType(TyDbViewRep::kVisibleEdgesStyle);
    EXPECT_TRUE(info.isAllowRemoveHiddenLine());
    info.setViewStyleType(TyDbViewRep::kHiddenEdgesStyle1);
    EXPECT_FALSE(info.isAllowRemoveHiddenLine());
    info.setViewStyleType(TyDbViewRep::kVisibleEdgesStyle);
    EXPECT_FALSE(info.isAllowRemoveHiddenLine());

    TyDbViewRepInfo other;
    // A style outside the four also takes the permission away, even though no hidden edges style
    // was named.
    other.setViewStyleType(TyDbViewRep::ViewStyleType(9));
    EXPECT_FALSE(other.isAllowRemoveHiddenLine());
}

// Runs from below the valid range 0 to 4 to above it. Type 3 stays 3, while -2 and 5 become 0, on
// the way in as well as on the way out.
TEST(ViewRepRecordFields, ViewTypeOutsideTheFiveKindsIsABaseView)
{
    for (int type = -2; type <= 7; ++type) {
        SCOPED_TRACE(type);
        const int expected = type >= 0 && type <= 4 ? type : 0;
        TyDbViewRepInfo info;
        info.setViewType(TyDbViewRep::ViewType(type));
        EXPECT_EQ(int(info.viewData()->viewType), expected);
        // The raw write bypasses the setter's check. A negative type turns into a large unsigned
        // number here, for example -2 into 0xFFFFFFFE, and still has to read as 0.
        info.viewData()->viewType = tybr::ViewEnums::EViewType(uint32_t(type));
        EXPECT_EQ(int(info.viewType()), expected);
    }
}

// Orientation numbers of the record and of the engine are not the same set. Number 10 is stored as
// 0, which reads back as kFront; a raw 12 reads as kDependentOrient; 17 is the same on both sides.
// Storing the number without the map would fail on the first of these.
TEST(ViewRepRecordFields, OrientationTravelsThroughTheMaps)
{
    TyDbViewRepInfo info;
    info.setViewOrientType(TyDbViewRep::ViewOrientType(10));
    EXPECT_EQ(uint32_t(info.viewData()->viewOrientType), 0u);
    EXPECT_EQ(info.viewOrientType(), TyDbViewRep::kFront);
    info.viewData()->viewOrientType = tybr::ViewEnums::EViewOrientType(12);
    EXPECT_EQ(info.viewOrientType(), TyDbViewRep::kDependentOrient);
    info.setViewOrientType(TyDbViewRep::ViewOrientType(17));
    EXPECT_EQ(uint32_t(info.viewData()->viewOrientType), 17u);
    EXPECT_EQ(int(info.viewOrientType()), 17);
}

// Without full depth, anything below 3e-5 is raised to it, so 2e-5, zero and -4 all end as 3e-5
// while 7.5 is kept. With full depth the given number stays as it is, even when negative.
TEST(ViewRepRecordFields, SectionDepthHasAFloorUnlessFullDepth)
{
    struct Case { bool fullDepth; double given; double stored; };
    const Case cases[] = {
        {false, 0.0, 3e-5}, {false, -4.0, 3e-5}, {false, 2e-5, 3e-5}, {false, 7.5, 7.5},
        {true, 0.0, 0.0}, {true, -4.0, -4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TyDbViewRepInfo info;
        // The flag comes before the depth because it decides whether the floor applies to the
        // number that follows.
        info.setSectionFullDepth(c.fullDepth);
        info.setSectionDepth(c.given);
        EXPECT_EQ(info.sectionDepth(), c.stored);
    }
}

// The link works one way: setting the design view overwrites the presentation view, but not the
// reverse. A caller who wants two different names must set the design view first, since "Explode"
// set before "Master" is lost.
TEST(ViewRepRecordFields, DesignViewAlsoWritesThePresentationView)
{
    TyDbViewRepInfo info;
    info.setPresentationView(u"Explode");
    info.setDesignView(u"Master");
    EXPECT_EQ(info.designView(), TyString(u"Master"));
    EXPECT_EQ(info.presentationView(), TyString(u"Master"));
    info.setPresentationView(u"Explode");
    EXPECT_EQ(info.designView(), TyString(u"Master"));
    EXPECT_EQ(info.presentationView(), TyString(u"Explode"));
}

TEST(ViewRepRecordFields, TextsKeepEverySixteenBitUnit)
{
    // A letter outside the basic plane takes two units; both must survive the engine's strings.
    const TyString text(u"Schnitt \u00c4 \U0001F600 end");
    struct Case {
        const char* name;
        void (TyDbViewRepInfo::*set)(const TyString&);
        TyString (TyDbViewRepInfo::*get)() const;
        // Pointing at a const string lets the test read the raw field but not change it by
        // accident.
        const std::u16string tybr::ViewData::*field;
    };
    // The design view has no row: its setter writes two fields, which the test above covers.
    const Case cases[] = {
        {"label", &TyDbViewRepInfo::setLabel, &TyDbViewRepInfo::label, &tybr::ViewData::label},
        {"file", &TyDbViewRepInfo::setFullFileName, &TyDbViewRepInfo::fullFileName, &tybr::ViewData::fullFileName},
        {"LOD", &TyDbViewRepInfo::setLOD, &TyDbViewRepInfo::LOD, &tybr::ViewData::levelOfDetail},
        {"member", &TyDbViewRepInfo::setMemberName, &TyDbViewRepInfo::memberName, &tybr::ViewData::memberName},
        {"positional", &TyDbViewRepInfo::setPositionalName, &TyDbViewRepInfo::positionalName,
         &tybr::ViewData::positionalName},
        {"presentation", &TyDbViewRepInfo::setPresentationView, &TyDbViewRepInfo::presentationView,
         &tybr::ViewData::presentationView},
        {"weld instance", &TyDbViewRepInfo::setWeldInstanceName, &TyDbViewRepInfo::weldInstanceName,
         &tybr::ViewData::weldInstanceName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TyDbViewRepInfo info;
        (info.*c.set)(text);
        EXPECT_EQ((info.*c.get)(), text);
        EXPECT_EQ((info.viewData()->*c.field).size(), size_t(text.length()));
    }
}

// The selection set id has no field of its own here but shares the design view text, so setting
// one replaces the other. Ids up to 2147483647 come back unchanged; beyond that the value read
// back can differ from the one given, as the last two rows show.
TEST(ViewRepRecordFields, SelectionSetTravelsAsDecimalTextInTheDesignView)
{
    struct Case { uint64_t id; const char16_t* text; uint64_t readBack; };
    const Case cases[] = {
        {0, u"", 0},
        {1, u"1", 1},
        {999999999, u"999999999", 999999999},
        {2147483647, u"2147483647", 2147483647},
        // The low 32 bits travel as a signed number, which reads back widened with its sign.
        {0xFFFFFFFF, u"-1", UINT64_MAX},
        {0x100000005, u"5", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TyDbViewRepInfo info;
        // Puts another text there first, so that the row for id 0 proves the old text is emptied
        // and not just left alone.
        info.setDesignView(u"Master");
        info.setSelSetId(c.id);
        EXPECT_EQ(info.viewData()->designView, std::u16string(c.text));
        EXPECT_EQ(info.selSetId(), c.readBack);
    }
}

// Each kind stands for one combination of the three boundary settings, and reading the kind back
// derives it from them again. Kind 2, for instance, gives full boundary and connect line without
// jagged edges.
TEST(ViewRepRecordFields, DetailModelEdgeKindSetsTheBoundaryFlags)
{
    struct Case { int type; bool jagged; bool fullBoundary; bool connectLine; };
    const Case cases[] = {
        {0, false, false, false},
        {1, false, true, false},
        {2, false, true, true},
        {3, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TyDbViewRepInfo info;
        // The three settings start as the opposite of what is expected, so the call below has to
        // write every one of them; a setting it skipped would show.
        info.setJagged(!c.jagged);
        info.setDisplayFullBoundary(!c.fullBoundary);
        info.setDisplayConnectLine(!c.connectLine);
        info.setDetailViewModelEdgeType(TyDbViewRepInfo::DetailViewModelEdgeType(c.type));
        EXPECT_EQ(info.jagged(), c.jagged);
        EXPECT_EQ(info.displayFullBoundary(), c.fullBoundary);
        EXPECT_EQ(info.displayConnectLine(), c.connectLine);
        EXPECT_EQ(int(info.detailViewModelEdgeType()), c.type);
    }
}

// The record starts with all three settings on, a combination that none of the four kinds
// produces. Treating 4 or -1 as some valid kind would therefore switch off at least one of them.
TEST(ViewRepRecordFields, DetailModelEdgeKindOutsideTheFourChangesNothing)
{
    TyDbViewRepInfo info;
    info.setJagged(true);
    info.setDetailViewModelEdgeType(TyDbViewRepInfo::DetailViewModelEdgeType(4));
    info.setDetailViewModelEdgeType(TyDbViewRepInfo::DetailViewModelEdgeType(-1));
    EXPECT_TRUE(info.jagged());
    EXPECT_TRUE(info.displayFullBoundary());
    EXPECT_TRUE(info.displayConnectLine());
}

// The two low bits of the counter run through the four combinations of full boundary and connect
// line. Jagged edges decide the kind in each, so the answer is the same four times.
TEST(ViewRepRecordFields, JaggedBoundaryWinsOverTheBoundaryFlags)
{
    for (int flags = 0; flags < 4; ++flags) {
        SCOPED_TRACE(flags);
        TyDbViewRepInfo info;
        info.setDisplayFullBoundary((flags & 1) != 0);
        info.setDisplayConnectLine((flags & 2) != 0);
        info.setJagged(true);
        EXPECT_EQ(info.detailViewModelEdgeType(), TyDbViewRepInfo::kJaggedBoundary);
    }
}

// The record clones the curves it is given and frees its clones when they are replaced or when it
// is destroyed. The caller keeps its own curves, which is why they may live on the stack here.
TEST(ViewRepRecordFields, CutCurvesAreTheRecordsOwnCopies)
{
    // The count is shared by all curves, so the checks use the difference from this starting
    // value.
    const int liveBefore = TestCurve::liveCount();
    {
        TestCurve first(1);
        TestCurve second(2);
        TestCurve third(3);
        TestCurve fourth(4);
        TyDbViewRepInfo info;
        info.setCutCurves({&first, &second});
        info.setCutCurves({&third, &fourth});
        ASSERT_EQ(info.cutCurves().length(), 2);
        EXPECT_EQ(static_cast<TestCurve*>(info.cutCurves()[0])->tag(), 3);
        EXPECT_EQ(static_cast<TestCurve*>(info.cutCurves()[1])->tag(), 4);
        EXPECT_NE(info.cutCurves()[0], &third);
        // Four curves on the stack plus the two clones of the second call. If the clones of the
        // first call were still alive, the difference would be 8.
        EXPECT_EQ(TestCurve::liveCount(), liveBefore + 6);
    }
    // The inner scope has ended, so record and curves are gone. A leaked clone would leave the
    // count too high, and one deleted twice would be likely to leave it too low.
    EXPECT_EQ(TestCurve::liveCount(), liveBefore);
}

// Fills a source record with values that differ from a new record's, so that a member forgotten in
// copying or assignment shows up as a default. A new member of the record should get a line in the
// constructor and one in expectCopied().
class ViewRepRecordCopy : public ::testing::Test {
protected:
    ViewRepRecordCopy() : mData(kBytes, sizeof(kBytes)), mCurve(7)
    {
        mSource.setViewRepName(u"Section A-A");
        mSource.setSourceType(TyDbViewRep::kLumbraSource);
        mSource.setLabel(u"A-A");
        mSource.setScale(0.5);
        mSource.setJagged(true);
        mSource.setViewRepHiddenLineData(&mData);
        mSource.setCutCurves({&mCurve});
        mSource.setVertexTags({1, 2});
        mSource.setExcludedCutBodies({{1, 2}, {1, 3}});
        // With an argument this name sets the mark; without one it reads it.
        mSource.isExcludedCutBodiesChanged(true);
        mSource.setAllowRemoveHiddenLine(false);
    }

    // Tells apart what is duplicated and what is shared: the engine block and the curves must be
    // different objects with equal content, while the hidden line data must be the very same
    // object. A failed ASSERT leaves this helper only, not the test that called it.
    void expectCopied(const TyDbViewRepInfo& copy) const
    {
        EXPECT_NE(copy.viewData(), mSource.viewData());
        EXPECT_EQ(copy.viewRepName(), TyString(u"Section A-A"));
        EXPECT_EQ(copy.sourceType(), TyDbViewRep::kLumbraSource);
        EXPECT_EQ(copy.label(), TyString(u"A-A"));
        EXPECT_EQ(copy.scale(), 0.5);
        EXPECT_EQ(copy.viewData()->flags, mSource.viewData()->flags);
        EXPECT_EQ(copy.viewRepHiddenLineData(), &mData);
        ASSERT_EQ(copy.cutCurves().length(), 1);
        EXPECT_NE(copy.cutCurves()[0], mSource.cutCurves()[0]);
        EXPECT_EQ(static_cast<TestCurve*>(copy.cutCurves()[0])->tag(), 7);
        EXPECT_EQ(copy.vertexTags(), mSource.vertexTags());
        EXPECT_EQ(copy.getExcludedCutBodies(), mSource.getExcludedCutBodies());
        EXPECT_TRUE(copy.isExcludedCutBodiesChanged());
        EXPECT_FALSE(copy.isAllowRemoveHiddenLine());
    }

    static constexpr uint8_t kBytes[] = {1, 2, 3, 4, 5};
    // Declared before the source record so that it is destroyed after it, as the record holds a
    // plain pointer to this object.
    TyDbViewRepHiddenLineData mData;
    TestCurve mCurve;
    TyDbViewRepInfo mSource;
};

TEST_F(ViewRepRecordCopy, CopyOwnsItsOwnBlockAndCurves)
{
    const TyDbViewRepInfo copy(mSource);
    expectCopied(copy);
    // Changing the source afterwards shows that the copy reads from its own block.
    mSource.setLabel(u"B-B");
    EXPECT_EQ(copy.label(), TyString(u"A-A"));
}

// The target keeps its block and takes over the content, so a pointer obtained from viewData()
// before the assignment remains usable. The two curves it held first must be replaced and not
// added to: expectCopied() wants exactly one.
TEST_F(ViewRepRecordCopy, AssignmentOverwritesTheBlockInPlace)
{
    TyDbViewRepInfo target;
    TestCurve old(9);
    target.setCutCurves({&old, &old});
    tybr::ViewData* const pBlock = target.viewData();
    target = mSource;
    EXPECT_EQ(target.viewData(), pBlock);
    expectCopied(target);
}

// An assignment that released the old curves before cloning the new ones would lose them when both
// sides are the same record.
TEST_F(ViewRepRecordCopy, SelfAssignmentChangesNothing)
{
    TyDbViewRepInfo& alias = mSource;
    mSource = alias;
    // Goes through a copy because expectCopied() demands a block and curves different from those
    // of mSource, which mSource itself could not satisfy.
    expectCopied(TyDbViewRepInfo(mSource));
    ASSERT_EQ(mSource.cutCurves().length(), 1);
    EXPECT_EQ(static_cast<TestCurve*>(mSource.cutCurves()[0])->tag(), 7);
}

// Two records pointing to the same hidden line data go away in the inner scope. The data belongs
// to the fixture, so its size and last byte must still be readable afterwards.
TEST_F(ViewRepRecordCopy, DestroyingRecordsLeavesTheProjectionResultAlone)
{
    {
        const TyDbViewRepInfo copy(mSource);
        TyDbViewRepInfo assigned;
        assigned = copy;
    }
    ASSERT_EQ(mData.bufferSize(), sizeof(kBytes));
    EXPECT_EQ(mData.buffer()[4], 5);
}

// Adds the open drawing and the view that the tests below look up by id; the record tests above do
// without them.
class ViewRepRecordInDrawing : public ViewRepStateTest {};

// The ids are kept sorted by handle. Switching off drops them, even though the same ids are passed
// along with the false.
TEST_F(ViewRepRecordInDrawing, TurningPartialModelSpaceOffForgetsTheObjects)
{
    TyDbObjectIdArray ids = {mpDatabase->layerTableId(), mpDatabase->blockTableId(), mpDatabase->linetypeTableId()};
    // Handed over in descending handle order, so that sorting shows.
    std::sort(ids.begin(), ids.end(), [](const TyDbObjectId& a, const TyDbObjectId& b) { return b.handle() < a.handle(); });
    TyDbViewRepInfo info;
    info.setPartialMSView(true, ids);
    TyDbObjectIdArray stored;
    EXPECT_TRUE(info.getPartialMSView(stored));
    ASSERT_EQ(stored.length(), 3);
    for (int i = 1; i < stored.length(); ++i)
        EXPECT_LT(stored[i - 1].handle(), stored[i].handle());

    info.setPartialMSView(false, ids);
    EXPECT_FALSE(info.getPartialMSView(stored));
    // The array still held three ids from the earlier call, so this also shows that the getter
    // empties it when there is nothing to report.
    EXPECT_TRUE(stored.isEmpty());
}

// A null parent and a parent of another class give different errors, and the caller's angle
// remains 2.5 in both cases. On success the angle is written, here from 2.5 to 0.
TEST_F(ViewRepRecordInDrawing, ParentRotationNeedsAReadableParent)
{
    TyDbViewRepInfo info;
    double angle = 2.5;
    EXPECT_EQ(info.getParentRotationAngle(angle), Tyrn::eMissingCompanion);

    info.setParentViewRepId(mpDatabase->layerTableId());
    EXPECT_EQ(info.getParentRotationAngle(angle), Tyrn::eNotThatKindOfClass);
    EXPECT_EQ(angle, 2.5);

    // The view is closed first, so that the record can open it through its id.
    closeView();
    info.setParentViewRepId(mViewId);
    EXPECT_EQ(info.getParentRotationAngle(angle), Tyrn::eOk);
    // A view whose border cannot be read is not turned.
    EXPECT_EQ(angle, 0.0);
}

// The parent id is stored in either case, but the imported id and the centre follow it only if the
// parent can be opened as a view. A layer table leaves 5 and (1, 2, 3) alone; the real view
// replaces them by 77 and the origin. Values set by hand therefore have to be set after the
// parent.
TEST_F(ViewRepRecordInDrawing, ParentTakesItsImportedIdAndCentreWhenReadable)
{
    mpView->setBrontuleDrawingViewId(77);
    closeView();

    TyDbViewRepInfo info;
    info.setParentViewBrontuleId(5);
    info.setParentViewCenter({1.0, 2.0, 3.0});
    info.setParentViewRepId(mpDatabase->layerTableId());
    EXPECT_EQ(info.parentViewRepId(), mpDatabase->layerTableId());
    EXPECT_EQ(info.parentViewBrontuleId(), 5u);
    EXPECT_TRUE(isSamePoint(info.parentViewCenter(), {1.0, 2.0, 3.0}));

    info.setParentViewRepId(mViewId);
    EXPECT_EQ(info.parentViewRepId(), mViewId);
    EXPECT_EQ(info.parentViewBrontuleId(), 77u);
    EXPECT_TRUE(isSamePoint(info.parentViewCenter(), TyGePoint3d::kOrigin));
}

// Scale factor and scale id are linked. Naming a scale takes over its factor, and setting a bare
// factor clears the id, since the number no longer comes from a named scale.
TEST_F(ViewRepRecordInDrawing, ScaleIdTakesTheAnnotationScalesFactor)
{
    TyDbObjectContextManager* pManager = mpDatabase->objectContextManager();
    ASSERT_NE(pManager, nullptr);
    TyDbObjectContextCollection* pScales = pManager->contextCollection(kTyDbAnnotationScalesCollection);
    ASSERT_NE(pScales, nullptr);
    auto* pScale = new TyDbAnnotationScale;
    pScale->setScaleName(u"TEST 1:4");
    // One paper unit to four drawing units gives the factor 1 / 4 = 0.25 expected below.
    pScale->setDrawingUnits(4.0);
    TyDbObjectId scaleId;
    ASSERT_EQ(pScales->addContext(pScale, scaleId), Tyrn::eOk);
    pScale->close();

    TyDbViewRepInfo info;
    info.setScaleId(scaleId);
    EXPECT_EQ(info.scale(), 0.25);
    EXPECT_EQ(info.scaleId(), scaleId);

    info.setScale(2.0);
    EXPECT_EQ(info.scale(), 2.0);
    EXPECT_TRUE(info.scaleId().isNull());

    // An id that names no scale keeps the factor and still names the scale.
    info.setScaleId(mpDatabase->layerTableId());
    EXPECT_EQ(info.scale(), 2.0);
    EXPECT_EQ(info.scaleId(), mpDatabase->layerTableId());

    // The form with both arguments stores them as given: the factor is 3, although the named scale
    // itself stands for 0.25.
    info.setScale(scaleId, 3.0);
    EXPECT_EQ(info.scale(), 3.0);
    EXPECT_EQ(info.scaleId(), scaleId);
}

}
