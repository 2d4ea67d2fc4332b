// The annotation scale list of drawing views: what it lists and leaves out, its from-parent entry,
// and its lookups by id, factor and name, closest and next bigger scale.
#include "viewutil/TyHvScaleList.h"

#include "TyHvHost.h"

#include "db/TyDbAnnotationScale.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectContextManager.h"
#include "db/TyDbObjectPointer.h"
#include "module/TyHvResourceLibrary.h"
#include "viewrep/TyDbViewRepInfo.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string name;
    double factor;
    TyDbObjectId id;
    // Factors are compared exactly, so the expected 0.1 must be the very double that dividing 1 by
    // 10 gives.
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Entry.
// It prints only whether the id is null, since the name and factor say more in a failure message.
void PrintTo(const Entry& entry, std::ostream* pOut)
{
    *pOut << '"' << entry.name << "\" " << entry.factor << (entry.id.isNull() ? " null" : " id");
}

// Joins the list's three parallel arrays, where one index stands for the same scale in each, into
// entries that a test can compare as a whole.
std::vector<Entry> entriesOf(const TyHvScaleList& list)
{
    TyHvScaleList::NameArray names;
    TyDbObjectIdArray ids;
    TyHvScaleList::FactorArray factors;
    list.getLists(names, ids, factors);
    EXPECT_EQ(names.length(), ids.length());
    EXPECT_EQ(names.length(), factors.length());
    std::vector<Entry> entries;
    for (int i = 0; i < names.length(); ++i)
        entries.push_back({names[i].utf8(), factors[i], ids[i]});
    return entries;
}

// Exposes the lookup by factor and name text.
class TextLookupScaleList : public TyHvScaleList {
public:
    using TyHvScaleList::findScaleId;
};

}

// Gives each test a database of its own, with the host and the resource library running around it.
// Tests either use the scales a new database comes with or call keepThreeScales first for a known
// list.
class ScaleListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        ASSERT_TRUE(TyHvResourceLibrary::load());
        mpDatabase = std::make_unique<TyDbDatabase>();
    }

    void TearDown() override
    {
        // The database must go while the host still runs. Left to the member's destructor, it
        // would be deleted only after TearDown had stopped the host. The other steps undo SetUp in
        // reverse order.
        mpDatabase.reset();
        TyHvResourceLibrary::release();
        TyHvHost::stop();
    }

    TyDbDatabase* db() { return mpDatabase.get(); }
    TyDbObjectContextCollection* scales()
    {
        return db()->objectContextManager()->contextCollection(kTyDbAnnotationScalesCollection);
    }

    TyDbObjectId scaleNamed(const char16_t* name)
    {
        TyDbObjectId id;
        EXPECT_EQ(scales()->getContext(name, id), Tyrn::eOk) << TyString(name).utf8();
        return id;
    }

    // The scale's factor is paper units divided by drawing units: 1 and 2 give 0.5 for 1:2. Scales
    // are listed in the order they are added.
    TyDbObjectId addScale(const char16_t* name, double paperUnits, double drawingUnits, bool temporary = false)
    {
        TyDbAnnotationScale* pScale = new TyDbAnnotationScale;
        pScale->setScaleName(name);
        pScale->setPaperUnits(paperUnits);
        pScale->setDrawingUnits(drawingUnits);
        pScale->setIsTemporaryScale(temporary);
        TyDbObjectId id;
        EXPECT_EQ(scales()->addContext(pScale, id), Tyrn::eOk);
        // Closed here so that later opens by id, such as the one in eraseScale, do not find the
        // scale still open.
        pScale->close();
        return id;
    }

    void eraseScale(TyDbObjectId id)
    {
        TyDbObjectPointer<TyDbAnnotationScale> pScale(id, TyDb::kForWrite);
        ASSERT_EQ(pScale->erase(), Tyrn::eOk);
    }

    // Leaves the drawing with no annotation scale at all.
    void eraseAllScales()
    {
        std::unique_ptr<TyDbObjectContextCollectionIterator> pIterator(scales()->newIterator());
        for (; !pIterator->done(); pIterator->next())
            eraseScale(pIterator->contextId());
    }

    // A drawing whose only scales are 1:1, 1:2 and 1:10, in this order.
    void keepThreeScales()
    {
        // The scales of a new database go first, which fixes the list positions at 0, 1 and 2 for
        // the tests below.
        eraseAllScales();
        mOne = addScale(u"1:1", 1, 1);
        mHalf = addScale(u"1:2", 1, 2);
        mTenth = addScale(u"1:10", 1, 10);
    }

    TyHvScaleList listed(const TyDbViewRepInfo* pInfo = nullptr, const char16_t* name = nullptr)
    {
        TyHvScaleList list;
        list.init(db(), pInfo, name);
        return list;
    }

    // Null until keepThreeScales has run; a test that uses them must call it first.
    TyDbObjectId mOne;
    TyDbObjectId mHalf;
    TyDbObjectId mTenth;

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
};

TEST_F(ScaleListTest, ListsTheCollectionInOrderWithoutTemporaryScalesOrThoseOfAttachedDrawings)
{
    keepThreeScales();
    // A name is left out when it ends in _XREF, even if nothing precedes that. The match is
    // case-sensitive and needs the underscore, so 1:2_xref and XREF stay. The 1:5 scale is left
    // out for being temporary.
    addScale(u"1:1_XREF", 1, 1);
    addScale(u"_XREF", 1, 1);
    addScale(u"1:5", 1, 5, true);
    const TyDbObjectId lowerCase = addScale(u"1:2_xref", 1, 2);
    const TyDbObjectId shortName = addScale(u"XREF", 1, 4);
    const std::vector<Entry> expected = {
        {"1:1", 1.0, mOne},
        {"1:2", 0.5, mHalf},
        {"1:10", 0.1, mTenth},
        {"1:2_xref", 0.5, lowerCase},
        {"XREF", 0.25, shortName},
    };
    const TyHvScaleList list = listed();
    EXPECT_EQ(entriesOf(list), expected);
    // An index of -1 says that the list has no from-parent entry, as it was built without a
    // record.
    EXPECT_EQ(list.fromParentIdx(), -1);
}

TEST_F(ScaleListTest, AScaleThatCannotBeReadIsLeftOut)
{
    keepThreeScales();
    // Held open for write while the list is built, so the list cannot read 1:2. It is skipped and
    // the scales after it are still listed.
    TyDbObjectPointer<TyDbAnnotationScale> pWriting(mHalf, TyDb::kForWrite);
    EXPECT_EQ(entriesOf(listed()), (std::vector<Entry>{{"1:1", 1.0, mOne}, {"1:10", 0.1, mTenth}}));
}

TEST_F(ScaleListTest, TheFromParentEntryComesFirstNamedAfterTheRecordsScaleOrTheGivenName)
{
    keepThreeScales();
    // Being temporary, this scale is not listed. A record that refers to it is treated like one
    // without a scale: the given name is used and the id is null.
    const TyDbObjectId temporary = addScale(u"1:5", 1, 5, true);
    struct Case {
        const char* what;
        TyDbObjectId recordScale;
        const char16_t* name;
        Entry expected;
    };
    // The factor of the from-parent entry is -1.0 whatever the record's scale is, which keeps it
    // apart from real scales.
    const Case cases[] = {
        {"the record's scale is listed", mHalf, u"Base", {"1:2 (From parent)", -1.0, mHalf}},
        {"the record has no scale", TyDbObjectId(), u"Base", {"Base (From parent)", -1.0, TyDbObjectId()}},
        {"no name either", TyDbObjectId(), nullptr, {" (From parent)", -1.0, TyDbObjectId()}},
        {"the record's scale is not listed", temporary, u"Base", {"Base (From parent)", -1.0, TyDbObjectId()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewRepInfo info;
        info.setScale(c.recordScale, 1.0);
        const TyHvScaleList list = listed(&info, c.name);
        const std::vector<Entry> entries = entriesOf(list);
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[0], c.expected);
        EXPECT_EQ(entries[2], (Entry{"1:2", 0.5, mHalf}));
        EXPECT_EQ(list.fromParentIdx(), 0);
        // The from-parent entry at 0 can carry the same id, as in the first case, but the lookup
        // by id passes over it and answers the scale's own entry.
        EXPECT_EQ(list.findScaleIdx(mHalf), 2);
    }
}

TEST_F(ScaleListTest, AnEmptyCollectionWithARecordGivesTheFromParentEntryAlone)
{
    eraseAllScales();
    TyDbViewRepInfo info;
    const TyHvScaleList list = listed(&info, u"1:4");
    EXPECT_EQ(entriesOf(list), (std::vector<Entry>{{"1:4 (From parent)", -1.0, TyDbObjectId()}}));
    EXPECT_EQ(list.fromParentIdx(), 0);
    // None of the lookups may answer the from-parent entry, even when asked for exactly its factor
    // of -1.0 or its null id. Likewise -1.0 is above -5.0, yet it does not count as the next
    // bigger scale.
    for (const double factor : {-1.0, 0.0, 0.5, 1.0})
        EXPECT_EQ(list.findClosestScaleIdx(factor), -1) << factor;
    EXPECT_TRUE(list.findScaleId(-1.0, true).isNull());
    EXPECT_TRUE(list.findNextBiggerScaleFactor(TyDbObjectId(), -5.0).isNull());
    EXPECT_EQ(list.findScaleIdx(TyDbObjectId()), -1);
}

TEST_F(ScaleListTest, WithoutAnyDatabaseTheFromParentEntryKeepsTheBareLabel)
{
    TyDbViewRepInfo info;
    TyHvScaleList list;
    // No database is passed and no working database has been set in this test. The given name is
    // then not used, and the label stands without parentheses.
    list.init(nullptr, &info, u"Base");
    EXPECT_EQ(entriesOf(list), (std::vector<Entry>{{"From parent", -1.0, TyDbObjectId()}}));
    list.init(nullptr, nullptr, nullptr);
    EXPECT_TRUE(entriesOf(list).empty());
    EXPECT_EQ(list.fromParentIdx(), -1);
}

TEST_F(ScaleListTest, NoDatabaseMeansTheWorkingDatabase)
{
    keepThreeScales();
    // From here on a null database passed to init stands for this one, hence the three scales.
    tydbHostApplicationServices()->setWorkingDatabase(db());
    TyHvScaleList list;
    list.init(nullptr, nullptr, nullptr);
    EXPECT_EQ(entriesOf(list).size(), 3u);
}

TEST_F(ScaleListTest, InitStartsTheListAfresh)
{
    keepThreeScales();
    TyDbViewRepInfo info;
    TyHvScaleList list = listed(&info, u"Base");
    // The first init gave four entries. The second must drop the from-parent entry and its index
    // and not add the three scales again.
    list.init(db(), nullptr, nullptr);
    EXPECT_EQ(entriesOf(list).size(), 3u);
    EXPECT_EQ(list.fromParentIdx(), -1);
}

TEST_F(ScaleListTest, EntriesAreReadByIndexWithinTheList)
{
    keepThreeScales();
    TyDbViewRepInfo info;
    info.setScale(mTenth, 0.1);
    const TyHvScaleList list = listed(&info, nullptr);
    TyDbObjectId id;
    double factor = 0.0;
    // Entry 0 has the id of the record's scale but the marker factor -1.0; the factor 0.1 is found
    // at the scale's own entry, 3.
    ASSERT_TRUE(list.getScale(0, id, factor));
    EXPECT_EQ(id, mTenth);
    EXPECT_EQ(factor, -1.0);
    ASSERT_TRUE(list.getScale(3, id, factor));
    EXPECT_EQ(id, mTenth);
    EXPECT_EQ(factor, 0.1);
    // With four entries, index 4 is the first one past the end. These values show that a failed
    // read leaves both outputs alone.
    id = mOne;
    factor = 7.0;
    EXPECT_FALSE(list.getScale(4, id, factor));
    EXPECT_FALSE(list.getScale(-1, id, factor));
    EXPECT_EQ(id, mOne);
    EXPECT_EQ(factor, 7.0);
    EXPECT_EQ(list.findScaleIdx(mTenth), 3);
    EXPECT_EQ(list.findScaleIdx(TyDbObjectId()), -1);
}

TEST_F(ScaleListTest, TheClosestScaleIsNoFurtherThanTwiceBeyondTheListsEnds)
{
    keepThreeScales();
    TyDbViewRepInfo info;
    for (const bool withParent : {false, true}) {
        SCOPED_TRACE(withParent ? "after a from-parent entry" : "scales only");
        const TyHvScaleList list = listed(withParent ? &info : nullptr, u"Base");
        // A from-parent entry moves each scale up by one, so 1:1 is at 1 and 1:10 at 3.
        const int32_t one = withParent ? 1 : 0;
        const int32_t tenth = one + 2;
        struct Case {
            double factor;
            int32_t expected;
        };
        // The largest factor is 1.0, so 2.0 is still accepted and 3.0 is not; the smallest is 0.1,
        // so 0.05 is accepted and 0.04 is not. Distance is the plain difference: halfway between
        // 0.1 and 0.5 is 0.3, so 0.29 gives 1:10 and 0.31 gives 1:2. The tie at 0.75 goes to 1:1.
        // Zero finds none, while -0.2 gives 1:10.
        const Case cases[] = {
            {0.75, one},  {1.5, one},     {2.0, one},     {3.0, -1},       {0.05, tenth},
            {0.04, -1},   {0.29, tenth},  {0.31, one + 1}, {0.0, -1},      {-0.2, tenth},
        };
        for (const Case& c : cases)
            EXPECT_EQ(list.findClosestScaleIdx(c.factor), c.expected) << c.factor;
    }
}

// The one scale is the smallest and the largest at once: only the bound below it applies.
TEST_F(ScaleListTest, WithASingleScaleOnlyFactorsFarBelowItFindNone)
{
    eraseAllScales();
    addScale(u"1:1", 1, 1);
    const TyHvScaleList list = listed();
    EXPECT_EQ(list.findClosestScaleIdx(1.0), 0);
    // Half of the only factor is 0.5, so 0.6 is within the bound and 0.4 is below it.
    EXPECT_EQ(list.findClosestScaleIdx(0.6), 0);
    EXPECT_EQ(list.findClosestScaleIdx(0.4), -1);
    EXPECT_EQ(list.findClosestScaleIdx(25.0), 0);
}

TEST_F(ScaleListTest, TheNextBiggerScaleIsTheSmallestAboveTheCurrentOne)
{
    keepThreeScales();
    const TyDbObjectId erased = addScale(u"1:3", 1, 3);
    // Leaves an id that is not null but belongs to no listed scale.
    eraseScale(erased);
    TyDbViewRepInfo info;
    info.setScale(mOne, 1.0);
    const TyHvScaleList list = listed(&info, nullptr);
    // A listed id decides and the factor beside it is ignored: 0.0 alone would give 1:10, and 5.0
    // alone would find nothing.
    EXPECT_EQ(list.findNextBiggerScaleFactor(mHalf, 0.0), mOne);
    EXPECT_EQ(list.findNextBiggerScaleFactor(mTenth, 5.0), mHalf);
    EXPECT_TRUE(list.findNextBiggerScaleFactor(mOne, 0.0).isNull());
    // With a null id the factor counts. From -3.0 the answer is 1:10, not the from-parent entry at
    // -1.0.
    EXPECT_EQ(list.findNextBiggerScaleFactor(TyDbObjectId(), 0.3), mHalf);
    EXPECT_EQ(list.findNextBiggerScaleFactor(TyDbObjectId(), -3.0), mTenth);
    // The erased scale's id is no help, so the factor 0.05 is used and gives 1:10; its own factor
    // of 1/3 would have led to 1:2.
    EXPECT_EQ(list.findNextBiggerScaleFactor(erased, 0.05), mTenth);
    // The next scale must be strictly bigger, and nothing lies above 1.0.
    EXPECT_TRUE(list.findNextBiggerScaleFactor(TyDbObjectId(), 1.0).isNull());
}

TEST_F(ScaleListTest, AScaleIdIsFoundByFactorAndTheSeparatorTheLinearUnitsName)
{
    // These scales come with a new database. Two of them share the factor 0.25, as 3 inches to 12
    // is also 1 to 4, so only the separator in the name can decide between them.
    const TyDbObjectId quarterColon = scaleNamed(u"1:4");
    const TyDbObjectId quarterEquals = scaleNamed(u"3\" = 1'-0\"");
    const TyDbObjectId oneEquals = scaleNamed(u"1'-0\" = 1'-0\"");
    const TyHvScaleList list = listed();
    EXPECT_EQ(list.findScaleId(0.25, true), quarterColon);
    EXPECT_EQ(list.findScaleId(0.25, false), quarterEquals);
    // Factors match within a tolerance: a difference of 5e-10 is accepted, while the 2e-6 tried
    // below is not.
    EXPECT_EQ(list.findScaleId(0.2500000005, false), quarterEquals);
    EXPECT_EQ(list.findScaleId(1.0, false), oneEquals);
    EXPECT_EQ(list.findScaleId(1.0 / 12, true), scaleNamed(u"1\" = 1'-0\""));
    EXPECT_TRUE(list.findScaleId(0.3, true).isNull());
    EXPECT_TRUE(list.findScaleId(0.25 + 2e-6, true).isNull());

    struct Case {
        int16_t lunits;
        TyDbObjectId expected;
    };
    // Linear units 3 and 4 prefer names with an equals sign, the other values names with a colon.
    // The same list serves every case, since the setting is read at the lookup.
    const Case cases[] = {
        {1, quarterColon}, {2, quarterColon}, {3, quarterEquals}, {4, quarterEquals}, {5, quarterColon},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(db()->setLunits(c.lunits), Tyrn::eOk);
        EXPECT_EQ(list.findScaleId(0.25, db()), c.expected) << c.lunits;
    }
    // The cast selects the overload that takes a database; without one, no scale is found.
    EXPECT_TRUE(list.findScaleId(0.25, static_cast<TyDbDatabase*>(nullptr)).isNull());
}

TEST_F(ScaleListTest, AScaleNamedWithTheOtherSeparatorIsTheFallback)
{
    keepThreeScales();
    const TyHvScaleList list = listed();
    // All three names use a colon, so asking for an equals sign still gives 1:2 because its factor
    // matches.
    EXPECT_EQ(list.findScaleId(0.5, false), mHalf);
    EXPECT_EQ(list.findScaleId(0.5, true), mHalf);
}

TEST_F(ScaleListTest, TheLookupByTextWantsTheTextInTheName)
{
    TextLookupScaleList list;
    list.init(db(), nullptr, nullptr);
    const TyDbObjectId quarterEquals = scaleNamed(u"3\" = 1'-0\"");
    EXPECT_EQ(list.findScaleId(0.25, u"3\""), quarterEquals);
    // Empty or null text sets no condition on the name, so the factor alone decides and 1:4 is
    // answered ahead of the other scale of 0.25.
    EXPECT_EQ(list.findScaleId(0.25, u""), scaleNamed(u"1:4"));
    EXPECT_EQ(list.findScaleId(0.25, static_cast<const char16_t*>(nullptr)), scaleNamed(u"1:4"));
    // Unlike the separator, text has no fallback: scales of 0.25 exist, but none has 1:2 in its
    // name.
    EXPECT_TRUE(list.findScaleId(0.25, u"1:2").isNull());
    EXPECT_TRUE(list.findScaleId(0.3, u"").isNull());
}

TEST_F(ScaleListTest, TheFactorOfAScaleIsReadByItsId)
{
    double factor = 0.0;
    // This overload is static and reads the scale object itself, so no list has to be built first.
    EXPECT_EQ(TyHvScaleList::getScale(factor, scaleNamed(u"1:4")), Tyrn::eOk);
    EXPECT_EQ(factor, 0.25);
    const TyDbObjectId erased = addScale(u"1:3", 1, 3);
    eraseScale(erased);
    struct Case {
        const char* what;
        TyDbObjectId id;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"null id", TyDbObjectId(), Tyrn::eNullObjectId},
        {"erased scale", erased, Tyrn::eWasErased},
        {"not a scale", db()->clayer(), Tyrn::eNotThatKindOfClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case to show that a failed read does not touch the output.
        factor = 7.0;
        EXPECT_EQ(TyHvScaleList::getScale(factor, c.id), c.expected);
        EXPECT_EQ(factor, 7.0);
    }
}

TEST_F(ScaleListTest, CopiesAndMovesCarryAllThreeArrays)
{
    keepThreeScales();
    TyDbViewRepInfo info;
    TyHvScaleList list = listed(&info, u"Base");
    const std::vector<Entry> entries = entriesOf(list);
    TyHvScaleList copy(list);
    // The source is filled again after the copy, so the next check would fail if the copy still
    // shared its arrays.
    list.init(db(), nullptr, nullptr);
    EXPECT_EQ(entriesOf(copy), entries);
    TyHvScaleList assigned;
    assigned = copy;
    EXPECT_EQ(entriesOf(assigned), entries);
    TyHvScaleList moved(std::move(copy));
    EXPECT_EQ(entriesOf(moved), entries);
    TyHvScaleList moveAssigned;
    moveAssigned = std::move(moved);
    EXPECT_EQ(entriesOf(moveAssigned), entries);
    // The index of the from-parent entry has to travel with the arrays through the copies and
    // moves.
    EXPECT_EQ(moveAssigned.fromParentIdx(), 0);
}
