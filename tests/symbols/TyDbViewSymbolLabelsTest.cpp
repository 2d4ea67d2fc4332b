// The label proposed for a new section or detail symbol: the smallest index of the style's
// default names that no section line of the drawing uses, on any layout, a line using every
// index from its first label's to its last label's in whichever order they come.
#include "TyHvSketchFixture.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbSectionViewStyle.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyDbViewSymbolLabels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside TyString and not in the unnamed one below. A failed comparison then prints the quoted
// text.
inline void PrintTo(const TyString& text, std::ostream* pOut)
{
    *pOut << '"' << text.utf8() << '"';
}

namespace {

// Where a section line of a case is put.
enum class Place { kLayout1, kOtherLayout, kErased };

// The number of labels also fixes the number of points, since addSectionLines makes one point per
// label.
struct Line {
    std::vector<std::u16string> labels;   // one per point
    Place place = Place::kLayout1;
};

class ViewSymbolLabelsTest : public TyHvSketchTest {
protected:
    // Section lines with one point per label, labelled as given once all are in the drawing
    // (where the style labels the points after the first in sequence as lines come in).
    std::vector<TyDbObjectId> addSectionLines(const std::vector<Line>& lines)
    {
        // The ids are kept in the order of `lines`, so ids[k] in the second loop is the symbol
        // made for lines[k], and the caller can erase them after its checks.
        std::vector<TyDbObjectId> ids;
        for (const Line& line : lines) {
            auto pSymbol = std::make_unique<TyDbSectionSymbol>();
            pSymbol->setSymbolStyleId(mSheet.sectionStyleId);
            TyGePoint3dArray points;
            // Points stand 10 apart on the x axis, so three labels give x = 0, 10 and 20 and no
            // two points coincide.
            for (size_t i = 0; i < line.labels.size(); ++i)
                points.append(TyGePoint3d(10.0 * double(i), 0.0, 0.0));
            EXPECT_EQ(pSymbol->setSectionPoints(points), Tyrn::eOk);
            // release() hands the symbol to the block it is appended to; the helper closes it, and
            // from then on it is reached through its id.
            ids.push_back(line.place == Place::kOtherLayout ? addToOtherLayout(pSymbol.release())
                                                            : addToLayout(pSymbol.release()));
        }
        for (size_t k = 0; k < lines.size(); ++k) {
            TyArray<TyString> labels;
            for (const std::u16string& label : lines[k].labels)
                labels.append(TyString(label));
            TyDbObjectPointer<TyDbSectionSymbol> pAdded(ids[k], TyDb::kForWrite);
            EXPECT_EQ(pAdded->setLabelNames(labels), Tyrn::eOk);
            // The line is erased after it got its labels, so an erased line still carries labels
            // that would mark a range if it were counted.
            if (lines[k].place == Place::kErased) {
                EXPECT_EQ(pAdded->erase(), Tyrn::eOk);
            }
        }
        return ids;
    }

    // Creates the second layout on first use and reuses its block afterwards, so several lines of
    // a test can go there without a second layout of the same name.
    TyDbObjectId addToOtherLayout(TyDbEntity* pEntity)
    {
        if (mOtherBlockId.isNull()) {
            TyDbObjectId layoutId;
            EXPECT_EQ(tydbLayoutManager()->createLayout(u"Layout2", layoutId, mOtherBlockId, mpDatabase.get()),
                      Tyrn::eOk);
        }
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mOtherBlockId, TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
        pEntity->close();
        return id;
    }

    TyString defaultName(int index)
    {
        TyDbObjectPointer<TyDbSectionViewStyle> pStyle(mSheet.sectionStyleId, TyDb::kForRead);
        return pStyle->defaultViewName(index);
    }

    // Null until addToOtherLayout has made the layout, which is how that method knows whether to
    // create it.
    TyDbObjectId mOtherBlockId;
};

}

TEST_F(ViewSymbolLabelsTest, TheNextLabelIsTheFirstIndexNoSectionLineUses)
{
    struct Case {
        const char* what;
        std::vector<Line> lines;
        const char16_t* expected;
    };
    // Traced for the last case: the first line starts and ends with B, so it uses B alone and its
    // middle C does not count; the second uses A. A and B are taken and C is proposed. For A, B
    // and D, E the gap at C is found before F.
    const Case cases[] = {
        {"no symbols", {}, u"A"},
        {"one line A to C", {{{u"A", u"B", u"C"}}}, u"D"},
        {"the last label below the first still marks the range", {{{u"C", u"B", u"A"}}}, u"D"},
        {"a gap between two lines", {{{u"A", u"B"}}, {{u"D", u"E"}}}, u"C"},
        {"lines on another layout count", {{{u"A", u"B"}}, {{u"C", u"D"}, Place::kOtherLayout}}, u"E"},
        {"an erased line does not count", {{{u"A", u"B"}, Place::kErased}}, u"A"},
        {"a first label that is no default name gives way to the second", {{{u"X1", u"B", u"C"}}}, u"A"},
        {"a last label that is no default name marks the first only", {{{u"B", u"C", u"Z9"}}}, u"A"},
        {"first two labels that are no default names mark nothing", {{{u"1", u"2", u"C"}}}, u"A"},
        {"the same first and last label", {{{u"B", u"C", u"B"}}, {{u"A", u"A"}}}, u"C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one drawing, so the lines added here must be gone before the next case,
        // or their labels would shift its expected result.
        const std::vector<TyDbObjectId> added = addSectionLines(c.lines);
        TyString section;
        TyString detail;
        EXPECT_EQ(tydbGetNextSectionSymbolLabel(mSheet.sectionStyleId, section), Tyrn::eOk);
        // The detail label is asked for in the same drawing and must match the section label,
        // although no detail symbol exists: section lines block detail names too.
        EXPECT_EQ(tydbGetNextDetailSymbolLabel(mSheet.detailStyleId, detail), Tyrn::eOk);
        EXPECT_EQ(section, TyString(c.expected));
        EXPECT_EQ(detail, TyString(c.expected));
        for (const TyDbObjectId& id : added) {
            // The last argument lets erased objects open as well, which the case with an erased
            // line needs; the check below keeps that line from being erased twice.
            TyDbObjectPointer<TyDbSectionSymbol> pSymbol(id, TyDb::kForWrite, true);
            if (!pSymbol->isErased()) {
                EXPECT_EQ(pSymbol->erase(), Tyrn::eOk);
            }
        }
    }
}

TEST_F(ViewSymbolLabelsTest, WhenEveryIndexIsUsedNoLabelIsProposed)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "last label first" : "first label first");
        const std::u16string first(TyString(u"A").view());
        // Index 9999 is the last one tried, so one line from "A" to this name leaves no index
        // free.
        const std::u16string last(defaultName(9999).view());
        const TyDbObjectId id = addSectionLines({{reversed ? std::vector{last, first} : std::vector{first, last}}})[0];
        TyString label(u"kept");
        EXPECT_EQ(tydbGetNextSectionSymbolLabel(mSheet.sectionStyleId, label), Tyrn::eNotApplicable);
        // The text set beforehand must survive the failure, so a caller can rely on its own label
        // when nothing is proposed.
        EXPECT_EQ(label, TyString(u"kept"));
        // Without this erase the first round's line would still fill the range in the second
        // round, and the reversed order would not be tested by itself.
        TyDbObjectPointer<TyDbSectionSymbol> pSymbol(id, TyDb::kForWrite);
        EXPECT_EQ(pSymbol->erase(), Tyrn::eOk);
    }
}

TEST_F(ViewSymbolLabelsTest, AStyleThatIsMissingOrOfTheOtherKindIsRefusedAndTheLabelKept)
{
    struct Case {
        const char* what;
        // Both functions have the same signature, so a pointer lets one loop check the section and
        // the detail form.
        Tyrn::ErrorStatus (*next)(const TyDbObjectId&, TyString&);
        TyDbObjectId styleId;
        Tyrn::ErrorStatus expected;
    };
    // Two kinds of refusal are told apart: a null id gives eNullBlockName, while an id of an
    // existing object of another class, be it the other style or a layout, gives
    // eNotThatKindOfClass.
    const Case cases[] = {
        {"section, no style", tydbGetNextSectionSymbolLabel, TyDbObjectId(), Tyrn::eNullBlockName},
        {"detail, no style", tydbGetNextDetailSymbolLabel, TyDbObjectId(), Tyrn::eNullBlockName},
        {"section from a detail style", tydbGetNextSectionSymbolLabel, mSheet.detailStyleId,
         Tyrn::eNotThatKindOfClass},
        {"detail from a section style", tydbGetNextDetailSymbolLabel, mSheet.sectionStyleId,
         Tyrn::eNotThatKindOfClass},
        {"section from a layout", tydbGetNextSectionSymbolLabel, mSheet.layoutId, Tyrn::eNotThatKindOfClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyString label(u"kept");
        EXPECT_EQ(c.next(c.styleId, label), c.expected);
        EXPECT_EQ(label, TyString(u"kept"));
    }
}
