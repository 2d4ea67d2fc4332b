// The drawing's visual styles: the standard ones a new drawing holds, that a saved drawing opens
// with them in both forms, and that viewports copied into another drawing take its styles.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "db/TyDbVisualStyle.h"

#include <map>
#include <memory>

namespace {

// Fixture whose helper boils a drawing down to a sorted map from style name to kind. One
// comparison of two maps therefore shows a missing, extra or wrongly typed style, whatever order
// the dictionary iterates in.
class VisualStyles : public DbTest {
protected:
    // The style names of the drawing's visual-style dictionary with their kinds.
    static std::map<TyString, int> stylesOf(const TyDbDatabase* pDatabase)
    {
        std::map<TyString, int> styles;
        // A drawing without the dictionary yields an empty map, so a comparison with the standard
        // styles fails there instead of reading through an unopened pointer.
        TyDbObjectPointer<TyDbDictionary> pStyles(pDatabase->visualStyleDictionaryId(), TyDb::kForRead);
        if (pStyles.openStatus() != Tyrn::eOk)
            return styles;
        std::unique_ptr<TyDbDictionaryIterator> pIterator(pStyles->newIterator());
        for (; !pIterator->done(); pIterator->next()) {
            TyDbObjectPointer<TyDbVisualStyle> pStyle(pIterator->objectId(), TyDb::kForRead);
            // An entry that does not open as a visual style stays in the map as -1, outside the
            // standard kinds 4 to 8, so it fails the comparison instead of vanishing.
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
    // A drawing built with false starts without a visual-style dictionary, as the next test
    // checks. The styles found below therefore cannot come from the constructor, only from reading
    // the file.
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
        // The inner scope ends the write access to the named objects dictionary before the drawing
        // is asked for its style dictionary again.
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        ASSERT_EQ(pNamedObjects->remove(kTyDbVisualStyleDictionaryKey), Tyrn::eOk);
    }
    EXPECT_TRUE(db()->visualStyleDictionaryId().isNull());
    TyDbDatabase empty(false);
    EXPECT_TRUE(empty.visualStyleDictionaryId().isNull());
}

TEST_F(VisualStyles, AViewportCopiedIntoAnotherDrawingTakesItsStyleOfTheSameName)
{
    // Looks a style up by name in the given drawing, so the same name gives a different id in each
    // drawing. The drawing must have its style dictionary.
    const auto styleNamed = [](const TyDbDatabase* pDatabase, const char16_t* name) {
        TyDbObjectPointer<TyDbDictionary> pStyles(pDatabase->visualStyleDictionaryId(), TyDb::kForRead);
        TyDbObjectId id;
        pStyles->getAt(name, id);
        return id;
    };
    TyDbObjectId ownStyle;
    {
        TyDbObjectPointer<TyDbDictionary> pStyles(db()->visualStyleDictionaryId(), TyDb::kForWrite);
        auto* pStyle = new TyDbVisualStyle;
        pStyle->setType(TyGiVisualStyle::kShaded);
        ASSERT_EQ(pStyles->setAt(u"Own", pStyle, ownStyle), Tyrn::eOk);
        // The dictionary has taken the new style, so it is closed here, not deleted. It has to be
        // closed before the cloning below reads it.
        pStyle->close();
    }
    TyDbObjectIdArray viewports;
    // The order matters for the checks at the end: the first viewport uses a style that both
    // drawings have, the second one that only the source has.
    for (const TyDbObjectId& style : {styleNamed(db(), kTyDbVisualStyle2DWireframe), ownStyle}) {
        auto* pViewport = new TyDbViewport;
        pViewport->setVisualStyle(style);
        viewports.append(addToModelSpace(db(), pViewport));
    }
    TyDbDatabase destination;
    const TyDbObjectId destinationStyles = destination.visualStyleDictionaryId();
    // Taken before the cloning, so that the last check can tell what the cloning added.
    const std::map<TyString, int> destinationBefore = stylesOf(&destination);

    TyDbIdMapping idMap;
    // Only the viewports are listed; their styles are reached through the reference each viewport
    // holds.
    ASSERT_EQ(db()->wblockCloneObjects(viewports, destination.modelSpaceId(), idMap), Tyrn::eOk);

    TyDbObjectPointer<TyDbBlockTableRecord> pSpace(destination.modelSpaceId(), TyDb::kForRead);
    const TyDbObjectIdArray copies = pSpace->entityIds();
    // Asserted because both copies are indexed below.
    ASSERT_EQ(copies.length(), 2);
    const auto styleOf = [](TyDbObjectId viewport) {
        TyDbObjectPointer<TyDbViewport> pViewport(viewport, TyDb::kForRead);
        return pViewport->visualStyle();
    };
    // The destination keeps its own dictionary; the source's does not replace it.
    EXPECT_EQ(destination.visualStyleDictionaryId(), destinationStyles);
    EXPECT_EQ(styleOf(copies[0]), styleNamed(&destination, kTyDbVisualStyle2DWireframe));
    EXPECT_EQ(styleOf(copies[1]), styleNamed(&destination, u"Own"));
    std::map<TyString, int> expected = destinationBefore;
    expected[u"Own"] = TyGiVisualStyle::kShaded;
    // Exactly one entry is new, "Own" with the kind it had in the source. A second copy of the
    // wireframe style under another name would appear here as an extra key.
    EXPECT_EQ(stylesOf(&destination), expected);
}

}
