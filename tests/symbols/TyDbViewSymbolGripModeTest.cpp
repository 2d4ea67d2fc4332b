// The multi-mode grips of the section line on the plate's base view: the modes each kind of grip
// offers, the mode chosen per working database (refused when unknown, forgotten by a reset), what
// a single grip's move does in the chosen mode, the grip types and glyphs, and the command-line
// texts of the centre grips.
#include "TyHvSketchFixture.h"

#include "db/TyDbHostApplicationServices.h"
#include "md/ShareDB.h"
#include "module/TyHvResourceLibrary.h"
#include "rx/TyHalvornUiService.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbImpDetailSymbol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyDbViewSymbolMultiModesGripPE.h"
#include "symbols/TyGripViewSymbolAppData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The grip kinds the symbols hand out (a test-side copy, so that the tables read as numbers).
enum : uint32_t {
    // These numbers are passed as the kind of TyGripViewSymbolAppData and also index the table of
    // expected menus in the detail boundary test, so they must keep their values.
    kPoint = 0,
    kStraightMidpoint = 1,
    kArcMidpoint = 2,
    kLabel = 3,
    kCircleCenter = 4,
    kRectangleCenter = 5,
    kEdgeMidpoint = 6,
    kQuadrant = 7,
    kCorner = 8,
    // The highest kind; the menu test uses 10 as a kind that is unknown.
    kIdentifier = 9,
};

// Bits in the grip data's flags, which can be combined with |.
constexpr uint16_t kMayRemove = TyGripViewSymbolAppData::kSymbolFlag;
constexpr uint16_t kCanFlip = TyGripViewSymbolAppData::kCanFlipDirection;

// Owns the grip records that getGripPoints fills in. The destructor deletes them also when a
// failed ASSERT leaves the test early.
struct GripRecords {
    TyDbGripDataPtrArray mGrips;
    ~GripRecords()
    {
        for (TyDbGripData* pGrip : mGrips)
            delete pGrip;
    }
};

// Gives each test a working database, on which the chosen mode depends, and the grip extension
// found through the section symbol's class.
class SymbolGripModeTest : public TyHvSketchTest {
protected:
    void SetUp() override
    {
        // The base goes first, since mpDatabase, mViewId and mSheet come from it.
        TyHvSketchTest::SetUp();
        tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
        mpGrips = TyDbMultiModesGripPE::cast(TyDbSectionSymbol::desc()->queryX(TyDbMultiModesGripPE::desc()));
        ASSERT_NE(mpGrips, nullptr) << "the section line reaches the symbols' grip extension";
    }

    void TearDown() override
    {
        // Cleared before the base's TearDown, so that the host services do not go on pointing to a
        // database the base may release.
        tydbHostApplicationServices()->setWorkingDatabase(nullptr);
        TyHvSketchTest::TearDown();
    }

    // Builds a section line in the fixture's view and style. It is not added to a database here;
    // the test owns it through the unique_ptr.
    std::unique_ptr<TyDbSectionSymbol> makeSymbol(const TyGePoint3dArray& points)
    {
        auto pSymbol = std::make_unique<TyDbSectionSymbol>();
        pSymbol->setOwningViewRep(mViewId);
        pSymbol->setSymbolStyleId(mSheet.sectionStyleId);
        pSymbol->setSectionPoints(points);
        pSymbol->setLabelNameAt(0, u"A");
        return pSymbol;
    }

    // The numbers of the modes the grip's menu offers.
    std::vector<unsigned> menu(TyDbEntity* pEntity, TyGripViewSymbolAppData& data, bool& answered)
    {
        // The grip record is made around the caller's data just for this query. The numbers keep
        // the menu's order, so comparing them with a list also checks that order, and `answered`
        // tells an empty menu from no answer.
        TyDbGripData grip(data.mGripPoint, &data);
        std::vector<TyDbMultiModesGripPE::GripMode> modes;
        unsigned current = 0;
        answered = mpGrips->getGripModes(pEntity, &grip, modes, current);
        std::vector<unsigned> numbers;
        for (const TyDbMultiModesGripPE::GripMode& mode : modes)
            numbers.push_back(mode.mMode);
        return numbers;
    }

    // Reads the mode through the `current` output of getGripModes. It starts at 0, so the 1
    // expected when no mode is chosen has to be written by the call.
    unsigned currentMode(TyDbEntity* pEntity)
    {
        TyGripViewSymbolAppData data({0, 0, 0}, kPoint, 0);
        TyDbGripData grip(data.mGripPoint, &data);
        std::vector<TyDbMultiModesGripPE::GripMode> modes;
        unsigned current = 0;
        EXPECT_TRUE(mpGrips->getGripModes(pEntity, &grip, modes, current));
        return current;
    }

    // Passes no entity, because the choice belongs to the working database and not to one symbol.
    // Returns false when the mode is refused.
    bool choose(unsigned mode)
    {
        TyGripViewSymbolAppData data({0, 0, 0}, kPoint, 0);
        TyDbGripData grip(data.mGripPoint, &data);
        return mpGrips->setMode(nullptr, &grip, mode);
    }

    // Borrowed from the class's extension; the tests do not delete it.
    TyDbMultiModesGripPE* mpGrips = nullptr;
};

// The kind fixes the base menu, and the flags append to it where the kind allows.
TEST_F(SymbolGripModeTest, EachKindOfGripOffersItsModesByItsFlags)
{
    struct Case {
        const char* name;
        uint32_t kind;
        uint16_t flags;
        std::vector<unsigned> modes;
    };
    // For a point kMayRemove appends 103 and kCanFlip appends 106, in that order when both are
    // set. Other kinds may ignore a flag: the straight midpoint gets no 103, the label no 106, and
    // kind 10 gets nothing although both are set.
    const Case cases[] = {
        {"point", kPoint, 0, {101, 102, 110}},
        {"removable point", kPoint, kMayRemove, {101, 102, 110, 103}},
        {"point of a symbol that flips", kPoint, kCanFlip, {101, 102, 110, 106}},
        {"removable point of a symbol that flips", kPoint, kMayRemove | kCanFlip, {101, 102, 110, 103, 106}},
        {"straight midpoint", kStraightMidpoint, kMayRemove, {104, 105, 111}},
        {"arc midpoint of a symbol that flips", kArcMidpoint, kCanFlip, {104, 105, 111, 106}},
        {"label", kLabel, kCanFlip, {107, 108, 109}},
        {"circle centre", kCircleCenter, 0, {}},
        {"rectangle centre", kRectangleCenter, 0, {}},
        {"edge midpoint", kEdgeMidpoint, 0, {121, 114, 117}},
        {"quadrant", kQuadrant, 0, {121, 115, 116}},
        {"corner", kCorner, 0, {121, 114, 117}},
        {"identifier", kIdentifier, 0, {118, 120}},
        {"unknown kind", 10, kMayRemove | kCanFlip, {}},
    };
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TyGripViewSymbolAppData data({0, 0, 0}, c.kind, 0);
        // The constructor takes point, kind and index; the flags are set afterwards.
        data.mFlags = c.flags;
        bool answered = false;
        EXPECT_EQ(menu(pSymbol.get(), data, answered), c.modes);
        EXPECT_TRUE(answered) << "an empty menu is still an answer";
    }
    // An entity that is not a view symbol gets no menu; grip data without symbol data no answer.
    TyGripViewSymbolAppData data({0, 0, 0}, kPoint, 0);
    bool answered = false;
    // The entity is null here: the menu is empty, but the call still answers true.
    EXPECT_TRUE(menu(nullptr, data, answered).empty());
    EXPECT_TRUE(answered);
    // This record has no symbol data behind it, so there is no kind to choose a menu by and the
    // call answers false, as it does for a null grip.
    TyDbGripData bare({0, 0, 0}, nullptr);
    std::vector<TyDbMultiModesGripPE::GripMode> modes;
    unsigned current = 0;
    EXPECT_FALSE(mpGrips->getGripModes(pSymbol.get(), &bare, modes, current));
    EXPECT_FALSE(mpGrips->getGripModes(pSymbol.get(), nullptr, modes, current));
}

// Follows one choice through refusals, a change of working database and a reset.
TEST_F(SymbolGripModeTest, TheChosenModeIsKeptPerWorkingDatabaseUntilReset)
{
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}});
    // "None chosen" reads differently by query: 1 as the current mode in getGripModes, 0 as the
    // mode number from modeEx.
    EXPECT_EQ(currentMode(pSymbol.get()), 1u) << "no mode chosen yet";
    EXPECT_EQ(mpGrips->modeEx(pSymbol.get(), nullptr).mMode, 0u) << "no record while none is chosen";

    ASSERT_TRUE(choose(109));
    EXPECT_EQ(currentMode(pSymbol.get()), 109u);
    EXPECT_EQ(mpGrips->modeEx(pSymbol.get(), nullptr).mMode, 109u);
    EXPECT_EQ(mpGrips->modeEx(pSymbol.get(), nullptr).mActionType, 1);
    // It stays 1 even though 109 is chosen, so the choice has to be read from modeEx or
    // getGripModes.
    EXPECT_EQ(mpGrips->mode(pSymbol.get(), nullptr), 1u) << "the plain mode query always answers 1";

    // Numbers outside the table are refused and leave the chosen mode as it was.
    for (unsigned unknown : {0u, 2u, 100u, 122u, 1000u}) {
        // 100 and 122 lie just outside 101 and 121, the lowest and highest modes that the menus
        // above offer.
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(choose(unknown));
        EXPECT_EQ(currentMode(pSymbol.get()), 109u);
    }
    TyGripViewSymbolAppData data({0, 0, 0}, kPoint, 0);
    TyDbGripData bare({0, 0, 0}, nullptr);
    // 101 is a mode the menus offer, so the refusal comes from the missing symbol data, or from
    // the missing grip in the next call.
    EXPECT_FALSE(mpGrips->setMode(pSymbol.get(), &bare, 101));
    EXPECT_FALSE(mpGrips->setMode(pSymbol.get(), nullptr, 101));

    // Another working database has its own mode.
    TyDbDatabase other;
    tydbHostApplicationServices()->setWorkingDatabase(&other);
    EXPECT_EQ(currentMode(pSymbol.get()), 1u);
    // Switched back before `other` goes out of scope. The 109 read next shows that the first
    // database kept its choice meanwhile.
    tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
    EXPECT_EQ(currentMode(pSymbol.get()), 109u);

    mpGrips->reset(pSymbol.get());
    EXPECT_EQ(currentMode(pSymbol.get()), 1u);
    EXPECT_EQ(mpGrips->modeEx(pSymbol.get(), nullptr).mMode, 0u);
}

// moveGripPointsAt consults the mode chosen for the working database: the same grip and offset
// stretch the point or remove it.
TEST_F(SymbolGripModeTest, ASingleGripMovesAsTheChosenModeSays)
{
    // A mode of 0 means that nothing is chosen after the reset. The other numbers go to choose(),
    // whose answer is ignored, since a refused one is part of the test.
    struct Case {
        const char* name;
        unsigned mode;  // 1: none chosen
        uint32_t kind;
        uint32_t index;
        TyGePoint3dArray points;
    };
    // Three points (0, 0), (40, 0), (60, 30); the grip moves by (0, 5).
    const Case cases[] = {
        {"no mode stretches the point", 1, kPoint, 1, {{0, 0, 0}, {40, 5, 0}, {60, 30, 0}}},
        {"an unknown mode was refused, so the point stretches", 122, kPoint, 1,
         {{0, 0, 0}, {40, 5, 0}, {60, 30, 0}}},
        {"removing the point", 103, kPoint, 1, {{0, 0, 0}, {60, 30, 0}}},
        {"the point after a reset stretches", 0, kPoint, 1, {{0, 0, 0}, {40, 5, 0}, {60, 30, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}, {60, 30, 0}});
        // The mode outlives the symbol, as it is kept with the working database. Without the
        // reset, the 103 of the removing case would also act on the case after it.
        mpGrips->reset(pSymbol.get());
        if (c.mode != 0)
            choose(c.mode);
        TyGripViewSymbolAppData grip({40, 0, 0}, c.kind, c.index);
        // The menu of a point offers 103 only with kMayRemove, so the flag is set as it would be
        // on a removable point.
        grip.mFlags = kMayRemove | kCanFlip;
        // The move takes the symbol data itself as untyped pointers, not the grip records around
        // it.
        ASSERT_EQ(pSymbol->moveGripPointsAt(TyDbVoidPtrArray{&grip}, {0, 5, 0}, 0), Tyrn::eOk);
        TyGePoint3dArray points;
        for (int i = 0; i < pSymbol->sectionPointsCount(); ++i) {
            TyGePoint3d point;
            pSymbol->getSectionPointAt(i, point);
            points.append(point);
        }
        EXPECT_EQ(points, c.points);
    }
    // A mode chosen in another database leaves the moves of this one stretching.
    TyDbDatabase other;
    tydbHostApplicationServices()->setWorkingDatabase(&other);
    // 103 is chosen while `other` is the working database, so it must not act once mpDatabase is
    // back.
    ASSERT_TRUE(choose(103));
    tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
    // Clears the choice of the database that is working now; no entity is needed for that.
    mpGrips->reset(nullptr);
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}, {60, 30, 0}});
    TyGripViewSymbolAppData grip({40, 0, 0}, kPoint, 1);
    ASSERT_EQ(pSymbol->moveGripPointsAt(TyDbVoidPtrArray{&grip}, {0, 5, 0}, 0), Tyrn::eOk);
    // Had the 103 of the other database applied, point 1 would be gone and the count would be 2.
    EXPECT_EQ(pSymbol->sectionPointsCount(), 3);
}

// Checks the grip type by kind first, then the drawing callback carried by a real midpoint grip.
TEST_F(SymbolGripModeTest, MidpointGripsFollowAndAreDrawnAsLongRectangles)
{
    struct Case {
        uint32_t kind;
        TyDbMultiModesGripPE::GripType type;
    };
    // Midpoints, straight, arc or edge, are secondary; the other kinds listed are primary.
    const Case cases[] = {
        {kPoint, TyDbMultiModesGripPE::kPrimary},       {kStraightMidpoint, TyDbMultiModesGripPE::kSecondary},
        {kArcMidpoint, TyDbMultiModesGripPE::kSecondary}, {kLabel, TyDbMultiModesGripPE::kPrimary},
        {kEdgeMidpoint, TyDbMultiModesGripPE::kSecondary}, {kCorner, TyDbMultiModesGripPE::kPrimary},
        {kCircleCenter, TyDbMultiModesGripPE::kPrimary},  {kIdentifier, TyDbMultiModesGripPE::kPrimary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TyGripViewSymbolAppData data({3, 4, 0}, c.kind, 0);
        TyDbGripData grip(data.mGripPoint, &data);
        // The entity is null, so the type has to come from the grip's data alone.
        EXPECT_EQ(mpGrips->gripType(nullptr, &grip), c.type);
    }
    TyDbGripData bare({0, 0, 0}, nullptr);
    // Without symbol data, or without a grip at all, the type falls back to primary.
    EXPECT_EQ(mpGrips->gripType(nullptr, &bare), TyDbMultiModesGripPE::kPrimary);
    EXPECT_EQ(mpGrips->gripType(nullptr, nullptr), TyDbMultiModesGripPE::kPrimary);

    // The section line's midpoint grip carries the glyph: 1.5 by 0.4 grip sizes; a grip size of
    // 0 draws nothing.
    tyrxRegisterHalvornUiService();
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}});
    GripRecords records;
    ASSERT_EQ(pSymbol->getGripPoints(records.mGrips, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eOk);
    // The service is needed only while getGripPoints builds the records; the callbacks they carry
    // are called below, after it is removed.
    tyrxRemoveHalvornUiService();
    TyDbGripData* pMidpoint = nullptr;
    for (TyDbGripData* pGrip : records.mGrips) {
        // The app data is an untyped pointer; the cast relies on the section line attaching
        // TyGripViewSymbolAppData to each of its grips.
        if (static_cast<const TyGripViewSymbolAppData*>(pGrip->appData())->mKind == kStraightMidpoint)
            pMidpoint = pGrip;
    }
    ASSERT_NE(pMidpoint, nullptr);
    ASSERT_NE(pMidpoint->viewportDraw(), nullptr);
    // The list of drawings is shared, so it is emptied first to count only those made below.
    ShareDB::clearDrawnRectangleGrips();
    // The last argument is the grip size. With 0 the callback returns false and records nothing.
    EXPECT_FALSE(pMidpoint->viewportDraw()(pMidpoint, nullptr, TyDbObjectId(), TyDbGripOperations::kHoverGrip,
                                            nullptr, 0));
    EXPECT_TRUE(ShareDB::drawnRectangleGrips().empty());
    EXPECT_TRUE(pMidpoint->viewportDraw()(pMidpoint, nullptr, TyDbObjectId(), TyDbGripOperations::kHoverGrip,
                                           nullptr, 8));
    // The size and the scales are recorded apart, 8 with 1.5 and 0.4, which makes a glyph of 12 by
    // 3.2.
    const std::vector<ShareDB::RectangleGripDrawing> drawn = ShareDB::drawnRectangleGrips();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].mPoint, pMidpoint->gripPoint());
    EXPECT_EQ(drawn[0].mDrawType, int(TyDbGripOperations::kHoverGrip));
    EXPECT_EQ(drawn[0].mSize, 8);
    EXPECT_DOUBLE_EQ(drawn[0].mXScale, 1.5);
    EXPECT_DOUBLE_EQ(drawn[0].mYScale, 0.4);
    // The symbol is told before `records` deletes its grips at the end of the scope.
    pSymbol->gripStatus(TyDb::kGripsToBeDeleted);
}

// The text callbacks are already on the records that getGripPoints returns; no menu is requested
// in this test.
TEST_F(SymbolGripModeTest, CentreGripsShowTheirCommandLineTextsBeforeAnyMenuIsAskedFor)
{
    tyrxRegisterHalvornUiService();
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}});
    GripRecords records;
    ASSERT_EQ(pSymbol->getGripPoints(records.mGrips, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eOk);
    tyrxRemoveHalvornUiService();
    ASSERT_FALSE(records.mGrips.isEmpty());
    // One record is enough, as the callbacks take the grip to describe as their argument.
    TyDbGripData* pGrip = records.mGrips[0];
    ASSERT_NE(pGrip->getCLIPromptFunc(), nullptr);
    ASSERT_NE(pGrip->getCLIDisplayStringFunc(), nullptr);
    // A section point has no command-line texts of its own.
    EXPECT_EQ(pGrip->getCLIPromptFunc()(pGrip), nullptr);
    EXPECT_EQ(pGrip->getCLIDisplayStringFunc()(pGrip), nullptr);
    // The section line's own callbacks are given hand-made centre grips. They choose the text by
    // the kind in the grip's data, not by the grip they were taken from.
    for (uint32_t kind : {kCircleCenter, kRectangleCenter}) {
        SCOPED_TRACE(kind);
        TyGripViewSymbolAppData centre({0, 0, 0}, kind, 0);
        TyDbGripData grip({0, 0, 0}, &centre);
        const char16_t* pPrompt = pGrip->getCLIPromptFunc()(&grip);
        const char16_t* pDisplay = pGrip->getCLIDisplayStringFunc()(&grip);
        // A null must end the test here, before a TyString is built from the pointer.
        ASSERT_NE(pPrompt, nullptr);
        ASSERT_NE(pDisplay, nullptr);
        // Resource 703 holds the prompt and 702 the display string; both centre kinds share them.
        EXPECT_EQ(TyString(pPrompt), tyhvLoadResourceString(703));
        EXPECT_EQ(TyString(pDisplay), tyhvLoadResourceString(702));
    }
    pSymbol->gripStatus(TyDb::kGripsToBeDeleted);
}

// Runs the menu and text checks on grips a detail symbol really hands out, instead of on hand-made
// data.
TEST_F(SymbolGripModeTest, ADetailBoundarysGripsOfferTheirMenusAndItsCentreShowsItsTexts)
{
    auto pSymbol = std::make_unique<TyDbDetailSymbol>();
    pSymbol->setOwningViewRep(mViewId);
    pSymbol->setSymbolStyleId(mSheet.detailStyleId);
    // The boundary type is written straight into the implementation object's fields; the other
    // properties go through the symbol's own setters.
    static_cast<TyDbImpDetailSymbol*>(pSymbol->imp())->writableFields().mBoundaryType = TyDbDetailSymbol::kRectangular;
    pSymbol->setBoundarySize({20, 10});
    pSymbol->setOrigin({100, 50, 0});
    pSymbol->setIdentifier(u"B");
    pSymbol->resetIdentifierPosition();
    // The detail symbol's class must reach a grip extension too; the menus below are still asked
    // of mpGrips, found through the section symbol.
    ASSERT_TRUE(TyDbMultiModesGripPE::cast(TyDbDetailSymbol::desc()->queryX(TyDbMultiModesGripPE::desc())));

    tyrxRegisterHalvornUiService();
    GripRecords records;
    ASSERT_EQ(pSymbol->getGripPoints(records.mGrips, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eOk);
    tyrxRemoveHalvornUiService();
    // Indexed by grip kind: 6 is the edge midpoint, 8 the corner and 9 the identifier. The
    // rectangle centre, 5, has an empty menu.
    const std::vector<std::vector<unsigned>> expectedByKind = {
        {}, {}, {}, {}, {}, {}, {121, 114, 117}, {}, {121, 114, 117}, {118, 120}};
    // Without grips the loop would check nothing and the test would pass.
    ASSERT_FALSE(records.mGrips.isEmpty());
    for (TyDbGripData* pGrip : records.mGrips) {
        auto* pData = static_cast<TyGripViewSymbolAppData*>(pGrip->appData());
        SCOPED_TRACE(pData->mKind);
        // Guards the lookup in the next check: the table has ten entries, so a kind of 10 or more
        // ends the test instead of reading past the end.
        ASSERT_LT(pData->mKind, expectedByKind.size());
        bool answered = false;
        EXPECT_EQ(menu(pSymbol.get(), *pData, answered), expectedByKind[pData->mKind]);
        EXPECT_TRUE(answered);
        // The command-line texts are checked on the centre grip only; the other kinds are done
        // once their menu matches.
        if (pData->mKind != kRectangleCenter)
            continue;
        EXPECT_EQ(TyString(pGrip->getCLIPromptFunc()(pGrip)), tyhvLoadResourceString(703));
        EXPECT_EQ(TyString(pGrip->getCLIDisplayStringFunc()(pGrip)), tyhvLoadResourceString(702));
    }
    pSymbol->gripStatus(TyDb::kGripsToBeDeleted);
}

}
