// The drawing's visual styles: the standard ones a new drawing holds, and that a saved drawing
// opens with them in both forms.
#include "TyDbTestFixture.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbVisualStyle.h"

#include <map>
#include <memory>

namespace {

class VisualStyles : public DbTest {
protected:
    // The style names of the drawing's visual-style dictionary with their kinds.
    static std::map<TyString, int> stylesOf(const TyDbDatabase* pDatabase)
    {
        std::map<TyString, int> styles;
        TyDbObjectPointer<TyDbDictionary> pStyles(pDatabase->visualStyleDictionaryId(), TyDb::kForRead);
        if (pStyles.openStatus() != Tyrn::eOk)
            return styles;
        std::unique_ptr<TyDbDictionaryIterator> pIterator(pStyles->newIterator());
        for (; !pIterator->done(); pIterator->next()) {
            TyDbObjectPointer<TyDbVisualStyle> pStyle(pIterator->objectId(), TyDb::kForRead);
            styles[pIterator->name()] = pStyle.openStatus() == Tyrn::eOk ? int(pStyle->type()) : -1;
        }
        return styles;
    }
};

TEST_F(VisualStyles, ANewDrawingHoldsTheStandardStylesAndASavedOneOpensWithThem)
{
    const std::map<TyString, int> standard{
        {u"2D Wireframe", 4}, {u"Wireframe", 5}, {u"Hidden", 6}, {u"Shaded", 7}, {u"Realistic", 8},
    };
    EXPECT_EQ(stylesOf(db()), standard);

    ASSERT_EQ(db()->saveAs(pathOf("drawing.tyd")), Tyrn::eOk);
    ASSERT_EQ(db()->dxfOut(pathOf("drawing.tdx")), Tyrn::eOk);
    TyDbDatabase binary(false);
    ASSERT_EQ(binary.readDwgFile(pathOf("drawing.tyd")), Tyrn::eOk);
    EXPECT_EQ(stylesOf(&binary), standard);
    TyDbDatabase text(false);
    ASSERT_EQ(text.dxfIn(pathOf("drawing.tdx")), Tyrn::eOk);
    EXPECT_EQ(stylesOf(&text), standard);
}

TEST_F(VisualStyles, ADrawingWithoutTheDictionaryAnswersNoId)
{
    {
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        ASSERT_EQ(pNamedObjects->remove(kTyDbVisualStyleDictionaryKey), Tyrn::eOk);
    }
    EXPECT_TRUE(db()->visualStyleDictionaryId().isNull());
    TyDbDatabase empty(false);
    EXPECT_TRUE(empty.visualStyleDictionaryId().isNull());
}

}
