// What the host's model-documentation services give the view symbols: the names view styles
// give new views (and their alternative sequence), the name a style is listed under, the
// section and detail style settings, the database's current styles, and the point records of
// section lines and detail boundaries filed in both forms.
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionLineVertexData.h"
#include "md/TyDbSectionViewStyle.h"
#include "md/TyDbSymbolVertexData.h"
#include "md/TyMdHost.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Exercises the helpers that view symbols depend on: view naming, style settings, the current
// styles of a database and the filing of point records. Styles are either plain locals or entered
// into the named-objects dictionary by the fixture's add, which yields the id that the database
// calls need. Point records need no database and go through in-memory filers. The printer lets
// GoogleTest show a TyString as quoted UTF-8 in failures; it stands outside the unnamed namespace
// because GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(const TyString& text, std::ostream* pOut)
{
    *pOut << '"' << text.utf8() << '"';
}

namespace {

class SymbolSupportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tyrxInitRuntime();
        tyrxResetRuntimeForTests();
        tydbResetHostForTests();
        tymdInitHost();
        mpDatabase = std::make_unique<TyDbDatabase>();
    }
    void TearDown() override
    {
        mpDatabase.reset();
        tydbResetHostForTests();
        tyrxResetRuntimeForTests();
    }

    TyDbDatabase* db() { return mpDatabase.get(); }

    // Names the style, files it under the key and closes it, so that callers can open it again
    // through the returned id. After setAt the pointer must no longer be treated as the caller's
    // to delete.
    TyDbObjectId add(const char16_t* key, TyDbDezirOzoViewStyle* pStyle, const char16_t* name)
    {
        pStyle->setName(name);
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pNamedObjects->setAt(key, pStyle, id), Tyrn::eOk);
        pStyle->close();
        return id;
    }

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
};

TEST_F(SymbolSupportTest, AStyleNamesNewViewsAlongItsSequenceAndItsAlternativeOne)
{
    TyDbSectionViewStyle style;
    struct Case {
        int index;
        const char16_t* name;
        const char16_t* alternative;
    };
    const Case cases[] = {
        {1, u"A", u"A"},      {8, u"H", u"H"},       {9, u"I", u"J"},       {20, u"T", u"Y"},
        {26, u"Z", u"AF"},    {27, u"AA", u"AG"},    {702, u"ZZ", u"ARB"},  {703, u"AAA", u"ARC"},
        {9999, u"NTO", u"ADWW"}, {0, u"", u""},      {10000, u"", u""},     {-1, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(style.defaultViewName(c.index), TyString(c.name));
        EXPECT_EQ(tydbiGetDefaultViewName(&style, c.index, false), TyString(c.name));
        EXPECT_EQ(tydbiGetDefaultViewName(&style, c.index, true), TyString(c.alternative));
    }
    // Without a style the answer is an empty name, even for a valid index.
    EXPECT_EQ(tydbiGetDefaultViewName(nullptr, 1, true), TyString());
}

TEST_F(SymbolSupportTest, AStyleIsListedUnderItsNameAndOtherObjectsAreRefused)
{
    const TyDbObjectId styleId = add(u"SECTION", new TyDbSectionViewStyle, u"Section A");
    TyString name;
    ASSERT_EQ(tydbGetViewStyleDisplayName(styleId, name), Tyrn::eOk);
    EXPECT_EQ(name, TyString(u"Section A"));
    // The preset text shows that neither refusal writes to the output name.
    TyString untouched(u"kept");
    EXPECT_EQ(tydbGetViewStyleDisplayName(TyDbObjectId(), untouched), Tyrn::eNullObjectId);
    // The dictionary is a valid, existing object, so the refusal is about its class and not about
    // the id.
    EXPECT_EQ(tydbGetViewStyleDisplayName(db()->namedObjectsDictionaryId(), untouched), Tyrn::eWrongObjectType);
    EXPECT_EQ(untouched, TyString(u"kept"));
}

TEST_F(SymbolSupportTest, StyleSettingsStartAtTheirDefaultsAndRefuseValuesOutsideTheirRange)
{
    TyDbSectionViewStyle section;
    EXPECT_TRUE(section.isContinuousLabeling());
    EXPECT_FALSE(section.showAllBendIndentifiers());
    section.setContinuousLabeling(false);
    section.setShowAllBendIndentifiers(true);
    EXPECT_FALSE(section.isContinuousLabeling());
    EXPECT_TRUE(section.showAllBendIndentifiers());

    TyDbDetailViewStyle detail;
    EXPECT_EQ(detail.modelEdge(), TyDbDetailViewStyle::kSmooth);
    EXPECT_EQ(detail.identifierPlacement(), TyDbDetailViewStyle::kOutsideBoundary);
    EXPECT_EQ(detail.setModelEdge(TyDbDetailViewStyle::kJagged), Tyrn::eOk);
    // The cast makes a value past the accepted range, which the setter has to catch itself since
    // the enum type does not.
    EXPECT_EQ(detail.setModelEdge(TyDbDetailViewStyle::ModelEdge(4)), Tyrn::eInvalidInput);
    EXPECT_EQ(detail.setIdentifierPlacement(TyDbDetailViewStyle::kOnBoundary), Tyrn::eOk);
    EXPECT_EQ(detail.setIdentifierPlacement(TyDbDetailViewStyle::IdentifierPlacement(-1)), Tyrn::eInvalidInput);
    // The refused calls come after accepted ones, so reading back kJagged and kOnBoundary proves
    // that a refusal keeps the last good value, not the default.
    EXPECT_EQ(detail.modelEdge(), TyDbDetailViewStyle::kJagged);
    EXPECT_EQ(detail.identifierPlacement(), TyDbDetailViewStyle::kOnBoundary);
}

TEST_F(SymbolSupportTest, TheCurrentStylesAreThoseOfTheDatabaseOnly)
{
    const TyDbObjectId sectionId = add(u"SECTION", new TyDbSectionViewStyle, u"S");
    const TyDbObjectId detailId = add(u"DETAIL", new TyDbDetailViewStyle, u"D");
    // Filing a style in the drawing does not make it current; that takes an explicit set.
    EXPECT_TRUE(db()->sectionViewStyle().isNull());
    ASSERT_EQ(db()->setSectionViewStyle(sectionId), Tyrn::eOk);
    ASSERT_EQ(db()->setDetailViewStyle(detailId), Tyrn::eOk);
    TyDbDatabase other;
    // The id is valid but belongs to another database, so it is refused.
    EXPECT_EQ(other.setSectionViewStyle(sectionId), Tyrn::eInvalidInput);
    EXPECT_EQ(db()->sectionViewStyle(), sectionId);
    EXPECT_EQ(db()->detailViewStyle(), detailId);
    // A null id is accepted and clears the current style.
    ASSERT_EQ(db()->setDetailViewStyle(TyDbObjectId()), Tyrn::eOk);
    EXPECT_TRUE(db()->detailViewStyle().isNull());
}

TEST_F(SymbolSupportTest, PointRecordsAreFiledAndReadBackInBothForms)
{
    TyDbSectionLineVertexData point;
    point.mPosition.set(10, 20, 0);
    point.mBulge = 0.5;
    point.mLabelName = u"A";
    point.mLabelOffset.set(-3, 4, 0);
    point.mFlags = TyDbSectionLineVertexData::kLabelMovedByUser;
    TyDbSymbolVertexData vertex;
    vertex.mPosition.set(1, 2, 3);
    // The top bit is set so that the flags have to come through as a full unsigned 32-bit value in
    // both forms.
    vertex.mFlags = 0x80000001u;

    TyDbMemoryDwgFiler binary;
    ASSERT_EQ(point.dwgOutFields(&binary), Tyrn::eOk);
    ASSERT_EQ(vertex.dwgOutFields(&binary), Tyrn::eOk);
    // One filer holds both records back to back, so they must be read in the order they were
    // written, starting from the beginning.
    binary.rewind();
    TyDbSectionLineVertexData pointRead;
    TyDbSymbolVertexData vertexRead;
    ASSERT_EQ(pointRead.dwgInFields(&binary), Tyrn::eOk);
    ASSERT_EQ(vertexRead.dwgInFields(&binary), Tyrn::eOk);
    EXPECT_EQ(pointRead, point);
    EXPECT_EQ(vertexRead, vertex);

    TyDbMemoryDxfFiler text;
    ASSERT_EQ(point.dxfOutFields(&text), Tyrn::eOk);
    ASSERT_EQ(vertex.dxfOutFields(&text), Tyrn::eOk);
    text.rewind();
    TyDbSectionLineVertexData pointText;
    TyDbSymbolVertexData vertexText;
    ASSERT_EQ(pointText.dxfInFields(&text), Tyrn::eOk);
    ASSERT_EQ(vertexText.dxfInFields(&text), Tyrn::eOk);
    EXPECT_EQ(pointText, point);
    EXPECT_EQ(vertexText, vertex);
}

TEST_F(SymbolSupportTest, APointRecordOutOfOrderIsRefusedAndLeavesThePointAsItWas)
{
    TyDbSectionLineVertexData point;
    // The name differs from the default, so a read that assigned fields before failing would be
    // noticed by the comparison with the copy.
    point.mLabelName = u"KEPT";
    const TyDbSectionLineVertexData before = point;
    // A record of the other kind: its flags group stands where the bulge is expected.
    TyDbSymbolVertexData other;
    TyDbMemoryDxfFiler text;
    ASSERT_EQ(other.dxfOutFields(&text), Tyrn::eOk);
    text.rewind();
    EXPECT_EQ(point.dxfInFields(&text), Tyrn::eBadDxfSequence);
    EXPECT_EQ(point, before);
    // A binary record cut short.
    TyDbMemoryDwgFiler binary;
    // Only the position is present, so the read gets one good field and then runs out; that
    // position must not reach the target.
    binary.writePoint3d(TyGePoint3d(1, 1, 0));
    binary.rewind();
    // Only failure is required here, not a particular status.
    EXPECT_NE(point.dwgInFields(&binary), Tyrn::eOk);
    EXPECT_EQ(point, before);
}

}
