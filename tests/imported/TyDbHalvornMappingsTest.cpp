// The mappings object and its records: lookups, reconciliation with the drawing, erasing, and
// both filing forms, a damaged text record included.
#include "TyHvMappingsTestSupport.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "imported/TyDbBrqSheetMapping.h"
#include "imported/TyDbBrqViewMapping.h"
#include "imported/TyDbHalvornLayerMapping.h"
#include "imported/TyDbHalvornMappings.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace TyHalvornObj;

namespace {

// The sheet id fills the upper 32 bits and the index the lower, so viewIdOf(7, 1) is 7 *
// 4294967296 + 1 = 30064771073.
constexpr uint64_t viewIdOf(uint32_t sheetId, uint32_t index)
{
    return (uint64_t(sheetId) << 32) | index;
}

// Handles stay the same when a drawing is saved and reopened, so descriptions from two databases
// can be compared. A null id reads as 0.
std::string handleOf(const TyDbObjectId& id)
{
    std::ostringstream text;
    text << (id.isNull() ? uint64_t(0) : uint64_t(id.handle()));
    return text.str();
}

// The whole content of a mappings object as one line of text, stored sheet ids and handles.
std::string describe(TyDbObjectId mappingsId)
{
    // Needs the object closed for write. The text leaves out sheets whose layout is gone, because
    // allLayoutIds does not list them.
    TyDbObjectPointer<TyDbHalvornMappings> pMappings(mappingsId, TyDb::kForRead);
    EXPECT_EQ(pMappings.openStatus(), Tyrn::eOk);
    if (pMappings.openStatus() != Tyrn::eOk)
        return "<not open>";
    std::ostringstream text;
    const TyDbHalvornMappings* pRead = pMappings.object();
    TyArray<TyDbObjectId> layoutIds;
    pRead->allLayoutIds(layoutIds);
    for (const TyDbObjectId& layoutId : layoutIds) {
        const TyDbBrqSheetMapping* pSheet = pRead->brqSheetMappingByLayoutId(layoutId);
        text << "sheet " << pSheet->brqSheetId() << " layout " << handleOf(layoutId) << ":";
        // Views are found by trying indexes 0 to 7 under the sheet's id. A test that maps a view
        // with a higher index must raise this limit, or the view goes missing from the text
        // unnoticed.
        for (uint32_t index = 0; index < 8; ++index) {
            const TyDbBrqViewMapping* pView = pSheet->brqViewMappingByViewId(viewIdOf(pSheet->brqSheetId(), index));
            if (pView)
                text << " view " << index << " " << handleOf(pView->viewportId()) << "/"
                     << handleOf(pView->viewRepId());
        }
        text << "; ";
    }
    // Covers kinds 0 to 15. A kind without a live layer adds nothing to the text.
    for (int32_t styleType = 0; styleType < 16; ++styleType) {
        TyDbObjectId layerId;
        if (pRead->layerMapping().layerId(ViewEdgeLayerStyleType(styleType), layerId))
            text << "layer " << styleType << " " << handleOf(layerId) << "; ";
    }
    return text.str();
}

// One group of a text record, its value as text.
struct Group {
    int code;
    // Integers are held in decimal. Values of other types, such as object ids, become "?", so
    // comparisons of those groups check just their code.
    std::string value;
    bool operator==(const Group&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Group& group)
{
    return out << group.code << "=" << group.value;
}

// The groups after the base data (from the subclass marker on, the marker left out).
std::vector<Group> groupsAfterMarker(TyDbMemoryDxfFiler& filer, const char16_t* marker)
{
    // Rewinds before and after, so the caller can pass a filer it has just written and read the
    // same record again.
    filer.rewind();
    std::vector<Group> groups;
    bool started = false;
    resbuf item{};
    while (filer.readItem(&item) == Tyrn::eOk) {
        if (!started) {
            // The marker group switches collecting on and is itself skipped by the continue below.
            started = item.restype == TyDb::kDxfSubclass && TyString(item.resval.rstring) == marker;
            continue;
        }
        switch (tydbGroupCodeToType(item.restype)) {
        case TyDb::kDwgInt32:
            groups.push_back({item.restype, std::to_string(item.resval.rlong)});
            break;
        case TyDb::kDwgInt64:
            groups.push_back({item.restype, std::to_string(item.resval.mnInt64)});
            break;
        default:
            groups.push_back({item.restype, "?"});
            break;
        }
    }
    filer.rewind();
    return groups;
}

// The text lines of a filer's items, to be damaged and read back.
std::vector<std::u16string> linesOf(const TyDbMemoryDxfFiler& filer)
{
    // The text holds two lines for each group, the code at an even index and the value after it.
    // The helpers that damage a record rely on this pairing.
    const TyString text = filer.toText();
    std::vector<std::u16string> lines;
    std::u16string line;
    for (char16_t ch : text.view()) {
        if (ch == u'\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    // Keeps a last line that has no line break, so that a code is not left without its value.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

TyString joined(const std::vector<std::u16string>& lines)
{
    std::u16string text;
    for (const std::u16string& line : lines)
        text += line + u"\n";
    return TyString(text);
}

// The index of the code line of the `occurrence`-th group (from 0) of that code after the
// subclass marker of the mappings object.
size_t codeLineOf(const std::vector<std::u16string>& lines, const std::u16string& code, int occurrence)
{
    // Steps over whole groups and compares the value line. Stopping at the marker keeps groups of
    // the base data out of the count.
    size_t i = 0;
    while (i + 1 < lines.size() && lines[i + 1] != u"TyDbHalvornMappings")
        i += 2;
    for (i += 2; i < lines.size(); i += 2) {
        std::u16string trimmed = lines[i];
        // Codes may be padded with blanks in the text form, so they are compared without them.
        trimmed.erase(0, trimmed.find_first_not_of(u' '));
        // The count goes down only on a matching code, because && evaluates its right side last.
        // With occurrence 2 the first two matches are passed and the third is returned.
        if (trimmed == code && occurrence-- == 0)
            return i;
    }
    ADD_FAILURE() << "no such group";
    return lines.size();
}

// Puts a 32-bit group where the group at that code line was.
void replaceGroup(std::vector<std::u16string>& lines, size_t codeLine)
{
    // codeLineOf returns the line count when it finds nothing, and this check keeps that from
    // writing past the end.
    if (codeLine + 1 >= lines.size())
        return;
    // The replacement is a well-formed group, so the text still parses and the fault shows up only
    // as a wrong code in the sequence.
    lines[codeLine] = u"90";
    lines[codeLine + 1] = u"0";
}

class Mappings : public MappingsTest {
protected:
    void SetUp() override
    {
        MappingsTest::SetUp();
        mId = mappingsId();
    }

    // Two sheets (the second with two views), and layers of two kinds.
    void fill()
    {
        mLayout5 = addPlaceholder();
        mLayout7 = addPlaceholder();
        mViewport = addPlaceholder();
        mView = addView(viewIdOf(7, 1), TyDbViewRep::kBrontuleSource);
        mLayer = addPlaceholder();
        TyDbObjectPointer<TyDbHalvornMappings> pMappings(mId, TyDb::kForWrite);
        pMappings->addBrqSheetMapping(5, mLayout5);
        TyDbBrqSheetMapping* pSheet = pMappings->addBrqSheetMapping(7, mLayout7);
        pSheet->addBrqViewMapping(viewIdOf(7, 1), mViewport, mView);
        // A view without viewport counts as invalid, so a filled object already holds one entry
        // that update removes.
        pSheet->addBrqViewMapping(viewIdOf(7, 2), TyDbObjectId(), mView);
        pMappings->layerMapping().addLayerId(kHiddenLayer, mLayer);
        // The layout placeholder doubles as a layer here. Erasing mLayout5 therefore also makes
        // the centre-line entry dead.
        pMappings->layerMapping().addLayerId(kCenterLineLayer, mLayout5);
    }

    // A second, empty mappings object of the drawing to read records into.
    TyDbObjectId addEmptyMappings()
    {
        // Added to the database without a dictionary entry, so the drawing's own mappings object
        // at mId stays the one that is found by name.
        TyDbHalvornMappings* pMappings = new TyDbHalvornMappings;
        TyDbObjectId id;
        EXPECT_EQ(db()->addTyDbObject(id, pMappings), Tyrn::eOk);
        pMappings->close();
        return id;
    }

    void writeText(TyDbObjectId id, TyDbDxfFiler& filer)
    {
        TyDbObjectPointer<TyDbHalvornMappings> pMappings(id, TyDb::kForRead);
        ASSERT_EQ(pMappings->dxfOutFields(&filer), Tyrn::eOk);
    }

    Tyrn::ErrorStatus readText(TyDbObjectId id, TyDbDxfFiler& filer)
    {
        TyDbObjectPointer<TyDbHalvornMappings> pMappings(id, TyDb::kForWrite);
        return pMappings->dxfInFields(&filer);
    }

    TyDbObjectId mId;
    TyDbObjectId mLayout5;
    TyDbObjectId mLayout7;
    TyDbObjectId mViewport;
    TyDbObjectId mView;
    TyDbObjectId mLayer;
};

}

TEST_F(Mappings, SheetAndViewLookupsAnswerTheFirstMatch)
{
    const TyDbObjectId layout = addPlaceholder();
    const TyDbObjectId viewport = addPlaceholder();
    const TyDbObjectId view = addPlaceholder();
    TyDbObjectPointer<TyDbHalvornMappings> pMappings(mId, TyDb::kForWrite);
    // A repeated sheet id and layout are not refused. Both mappings are stored, and lookups answer
    // the one added first.
    TyDbBrqSheetMapping* pFirst = pMappings->addBrqSheetMapping(3, layout);
    TyDbBrqSheetMapping* pSecond = pMappings->addBrqSheetMapping(3, layout);
    EXPECT_EQ(pMappings->brqSheetMappingBySheetId(3), pFirst);
    EXPECT_EQ(pMappings->brqSheetMappingByLayoutId(layout), pFirst);
    EXPECT_EQ(pMappings->brqSheetMappingBySheetId(4), nullptr);

    TyDbBrqViewMapping* pView1 = pFirst->addBrqViewMapping(viewIdOf(3, 1), viewport, view);
    TyDbBrqViewMapping* pView2 = pFirst->addBrqViewMapping(viewIdOf(3, 1), TyDbObjectId(), view);
    EXPECT_EQ(pFirst->brqViewMappingByViewId(viewIdOf(3, 1)), pView1);
    EXPECT_EQ(pFirst->brqViewMappingByViewportId(viewport), pView1);
    EXPECT_EQ(pFirst->brqViewMappingByViewRepId(view), pView1);
    EXPECT_TRUE(pFirst->eraseViewMappingByViewId(viewIdOf(3, 1)));
    // Erasing removes a single match, after which the lookup reaches the second view. pView1 must
    // not be used from here on.
    EXPECT_EQ(pFirst->brqViewMappingByViewId(viewIdOf(3, 1)), pView2);
    // The remaining view has a null viewport, so nothing matches this one any more.
    EXPECT_FALSE(pFirst->eraseViewMappingByViewportId(viewport));

    EXPECT_TRUE(pMappings->eraseBrqSheetMappingBySheetId(3));
    EXPECT_EQ(pMappings->brqSheetMappingBySheetId(3), pSecond);
    EXPECT_TRUE(pMappings->eraseBrqSheetMappingByLayoutId(layout));
    EXPECT_FALSE(pMappings->eraseBrqSheetMappingByLayoutId(layout));
}

TEST_F(Mappings, ASheetMappingCopyOwnsViewMappingsOfItsOwn)
{
    TyDbBrqSheetMapping original(9, addPlaceholder());
    original.addBrqViewMapping(viewIdOf(9, 1), addPlaceholder(), addPlaceholder());
    TyDbBrqSheetMapping copy(original);
    TyDbBrqSheetMapping assigned;
    assigned = original;
    // Removing the view from the original shows whether the copies share it. A shared list would
    // lose it in all three.
    original.eraseViewMappingByViewId(viewIdOf(9, 1));
    EXPECT_NE(copy.brqViewMappingByViewId(viewIdOf(9, 1)), nullptr);
    EXPECT_NE(assigned.brqViewMappingByViewId(viewIdOf(9, 1)), nullptr);
    EXPECT_EQ(assigned.brqSheetId(), 9u);
}

TEST_F(Mappings, UpdateReportsASheetThatLostItsLayoutButNoneOfItsViews)
{
    fill();
    erase(mLayout7);
    // The leading 99s show that update replaces what the vectors held instead of appending to it.
    std::vector<uint32_t> sheetIds{99};
    std::vector<uint64_t> viewIds{99};
    TyDbObjectPointer<TyDbHalvornMappings> pMappings(mId, TyDb::kForWrite);
    EXPECT_EQ(pMappings->update(sheetIds, viewIds), Tyrn::eOk);
    EXPECT_EQ(sheetIds, std::vector<uint32_t>{7});
    // Sheet 7 also contains view 2, which is invalid by itself. As the whole sheet goes, its views
    // are not listed separately.
    EXPECT_TRUE(viewIds.empty());
    EXPECT_EQ(pMappings->brqSheetMappingBySheetId(7), nullptr);
    EXPECT_NE(pMappings->brqSheetMappingBySheetId(5), nullptr);
}

TEST_F(Mappings, AViewWithoutViewportIsReportedByInvalidIdsAndRemovedByUpdate)
{
    fill();
    TyDbObjectPointer<TyDbHalvornMappings> pMappings(mId, TyDb::kForWrite);
    std::vector<uint32_t> sheetIds;
    std::vector<uint64_t> viewIds;
    // Called twice on purpose: invalidIds appends to the vectors, so the same view stands in the
    // list two times. as_const selects the const access to the object.
    EXPECT_EQ(std::as_const(*pMappings.object()).invalidIds(sheetIds, viewIds), Tyrn::eOk);
    EXPECT_EQ(std::as_const(*pMappings.object()).invalidIds(sheetIds, viewIds), Tyrn::eOk);
    EXPECT_TRUE(sheetIds.empty());
    EXPECT_EQ(viewIds, (std::vector<uint64_t>{viewIdOf(7, 2), viewIdOf(7, 2)}));
    // Reporting changes nothing, so the invalid view is still mapped until update runs.
    EXPECT_NE(pMappings->brqSheetMappingBySheetId(7)->brqViewMappingByViewId(viewIdOf(7, 2)), nullptr);

    EXPECT_EQ(pMappings->update(sheetIds, viewIds), Tyrn::eOk);
    // Starting from a list of two entries, update leaves one, as it clears the vectors first.
    EXPECT_EQ(viewIds, std::vector<uint64_t>{viewIdOf(7, 2)});
    const TyDbBrqSheetMapping* pSheet = pMappings->brqSheetMappingBySheetId(7);
    EXPECT_EQ(pSheet->brqViewMappingByViewId(viewIdOf(7, 2)), nullptr);
    EXPECT_NE(pSheet->brqViewMappingByViewId(viewIdOf(7, 1)), nullptr);
}

TEST_F(Mappings, AnErasedViewOrViewportMakesAViewInvalid)
{
    struct Case {
        const char* what;
        bool eraseViewport;
    };
    for (const Case& c : {Case{"viewport erased", true}, Case{"drawing view erased", false}}) {
        SCOPED_TRACE(c.what);
        TyDbBrqSheetMapping sheet(1, addPlaceholder());
        const TyDbObjectId viewport = addPlaceholder();
        const TyDbObjectId view = addPlaceholder();
        sheet.addBrqViewMapping(viewIdOf(1, 4), viewport, view);
        // One of the two objects is erased and the other stays alive, so each is shown to be
        // enough to make the view invalid.
        erase(c.eraseViewport ? viewport : view);
        std::vector<uint64_t> viewIds;
        EXPECT_EQ(sheet.invalidIds(viewIds), Tyrn::eOk);
        EXPECT_EQ(viewIds, std::vector<uint64_t>{viewIdOf(1, 4)});
    }
}

TEST_F(Mappings, ListsOnlyPresentLayoutsAndTheirSheets)
{
    fill();
    erase(mLayout5);
    TyDbObjectPointer<TyDbHalvornMappings> pMappings(mId, TyDb::kForRead);
    // Starts with an unrelated id, which must be gone afterwards: both lists are replaced, not
    // extended.
    TyArray<TyDbObjectId> layoutIds{addPlaceholder()};
    std::vector<uint32_t> sheetIds{99};
    EXPECT_EQ(pMappings->allLayoutIds(layoutIds), Tyrn::eOk);
    EXPECT_EQ(pMappings->allSheetIds(sheetIds), Tyrn::eOk);
    EXPECT_EQ(layoutIds, TyArray<TyDbObjectId>{mLayout7});
    EXPECT_EQ(sheetIds, std::vector<uint32_t>{7});
}

TEST_F(Mappings, ReplacedBrontuleIdsComeFromTheLayoutButTheStoredIdIsFiled)
{
    fill();
    reactor().answers.replaceBrontule = true;
    // With replacement on, the reported sheet id is the layout's old id cut to 32 bits. Lookups
    // use that number, and the stored 7 no longer finds the sheet.
    const uint32_t layoutNumber = uint32_t(uint64_t(mLayout7.asOldId()));
    {
        TyDbObjectPointer<TyDbHalvornMappings> pMappings(mId, TyDb::kForRead);
        const TyDbHalvornMappings* pRead = pMappings.object();
        EXPECT_EQ(pRead->brqSheetMappingBySheetId(7), nullptr);
        ASSERT_NE(pRead->brqSheetMappingBySheetId(layoutNumber), nullptr);
        std::vector<uint32_t> sheetIds;
        pRead->allSheetIds(sheetIds);
        EXPECT_EQ(sheetIds[1], layoutNumber);
    }
    TyDbMemoryDxfFiler filer(db());
    writeText(mId, filer);
    const std::vector<Group> groups = groupsAfterMarker(filer, u"TyDbHalvornMappings");
    ASSERT_GE(groups.size(), 5u);
    // Group 0 is the sheet count, groups 1 to 3 are sheet 5 with its id, layout and view count of
    // 0, so group 4 is the id of sheet 7. The stored 7 has to be filed, as the replacement depends
    // on this drawing's layout.
    EXPECT_EQ(groups[4], (Group{90, "7"}));
}

TEST_F(Mappings, AnEmptyObjectIsWrittenAsTwoCountsOfNone)
{
    TyDbMemoryDxfFiler filer(db());
    writeText(mId, filer);
    // The first 0 counts the sheets, the second the layers. Both counts are written even when
    // nothing follows them.
    EXPECT_EQ(groupsAfterMarker(filer, u"TyDbHalvornMappings"), (std::vector<Group>{{90, "0"}, {90, "0"}}));
}

TEST_F(Mappings, TheViewIdTakesTheFormOfTheDrawingVersion)
{
    fill();
    struct Case {
        TyDb::TyDbDwgVersion version;
        std::vector<Group> viewId;
    };
    // Older versions have no 64-bit group, so the id is split into its upper half in 91 and its
    // lower half in 92. From kDHL_NewInt64First on it is the single group 160.
    const Case cases[] = {
        {TyDb::kDHL_OldInt64Last, {{91, "7"}, {92, "1"}}},
        {TyDb::kDHL_NewInt64First, {{160, std::to_string(viewIdOf(7, 1))}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << int(c.version));
        TyDbMemoryDxfFiler filer(db());
        filer.setDwgVersion(c.version);
        writeText(mId, filer);
        const std::vector<Group> groups = groupsAfterMarker(filer, u"TyDbHalvornMappings");
        // Sheet count, sheet 5 (id, layout, no views), sheet 7 (id, layout, view count), then
        // its first view.
        ASSERT_GT(groups.size(), 8 + c.viewId.size());
        EXPECT_EQ(std::vector<Group>(groups.begin() + 7, groups.begin() + 7 + c.viewId.size()), c.viewId);
    }
}

TEST_F(Mappings, ComeBackWholeThroughBothFilingFormsAndEveryVersion)
{
    fill();
    const std::string original = describe(mId);
    // One version files view ids in two halves and the other as one value. Both must lead to the
    // same description.
    for (TyDb::TyDbDwgVersion version : {TyDb::kDHL_OldInt64Last, TyDb::kDHL_CURRENT}) {
        SCOPED_TRACE(testing::Message() << "version " << int(version));
        const TyDbObjectId binaryCopy = addEmptyMappings();
        TyDbMemoryDwgFiler binary(db());
        binary.setDwgVersion(version);
        {
            TyDbObjectPointer<TyDbHalvornMappings> pMappings(mId, TyDb::kForRead);
            ASSERT_EQ(pMappings->dwgOutFields(&binary), Tyrn::eOk);
        }
        binary.rewind();
        {
            // The block ends the write-open, without which describe could not open the copy for
            // read.
            TyDbObjectPointer<TyDbHalvornMappings> pCopy(binaryCopy, TyDb::kForWrite);
            ASSERT_EQ(pCopy->dwgInFields(&binary), Tyrn::eOk);
        }
        EXPECT_EQ(describe(binaryCopy), original);

        const TyDbObjectId textCopy = addEmptyMappings();
        TyDbMemoryDxfFiler text(db());
        text.setDwgVersion(version);
        writeText(mId, text);
        text.rewind();
        ASSERT_EQ(readText(textCopy, text), Tyrn::eOk);
        EXPECT_EQ(describe(textCopy), original);
    }
}

TEST_F(Mappings, ComeBackWholeWithTheDrawing)
{
    fill();
    const std::string original = describe(mId);
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        std::unique_ptr<TyDbDatabase> pReopened = reopened(asText);
        // With false the utility only looks the object up, so a drawing that lost it does not get
        // an empty replacement.
        EXPECT_EQ(describe(TyDbHalvornMappingsUtil::halvornMappingsId(pReopened.get(), false)), original);
    }
}

TEST_F(Mappings, ADamagedTextRecordDoesNotLoadAsATruncatedMapping)
{
    fill();
    TyDbMemoryDxfFiler written(db());
    writeText(mId, written);
    const std::vector<std::u16string> lines = linesOf(written);
    struct Case {
        const char* what;
        std::function<void(std::vector<std::u16string>&)> damage;
        Tyrn::ErrorStatus expected;
    };
    // Group 330 holds object ids, counted from 0: layouts 0 and 1, viewport and drawing view of
    // the first view 2 and 3, those of the second 4 and 5, then the layers from 6. Changing what
    // is filed, or what fill() maps, shifts these numbers.
    const Case cases[] = {
        {"sheet record without its layout",
         [](std::vector<std::u16string>& l) { replaceGroup(l, codeLineOf(l, u"330", 0)); }, Tyrn::eBadDxfSequence},
        {"view record without its drawing view",
         [](std::vector<std::u16string>& l) { replaceGroup(l, codeLineOf(l, u"330", 3)); }, Tyrn::eBadDxfSequence},
        {"layer record without its layer",
         [](std::vector<std::u16string>& l) { replaceGroup(l, codeLineOf(l, u"330", 6)); }, Tyrn::eBadDxfSequence},
        {"record cut short in the views",
         [](std::vector<std::u16string>& l) { l.resize(codeLineOf(l, u"330", 4)); }, Tyrn::eEndOfFile},
        {"record cut short in the layers",
         [](std::vector<std::u16string>& l) { l.resize(l.size() - 2); }, Tyrn::eEndOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyDbObjectId target = addEmptyMappings();
        {
            TyDbObjectPointer<TyDbHalvornMappings> pTarget(target, TyDb::kForWrite);
            // The target is given a sheet and a layer of its own. A read that fails late, in the
            // layers, must not have replaced the sheets already.
            pTarget->addBrqSheetMapping(42, mLayout5);
            pTarget->layerMapping().addLayerId(kHatchLayer, mLayer);
        }
        const std::string kept = describe(target);
        std::vector<std::u16string> damaged = lines;
        c.damage(damaged);
        TyDbMemoryDxfFiler filer(db());
        // The damaged text must still be accepted as text, so that the expected status comes from
        // the object reading it.
        ASSERT_EQ(filer.fromText(joined(damaged)), Tyrn::eOk);
        EXPECT_EQ(readText(target, filer), c.expected);
        EXPECT_EQ(describe(target), kept);
    }
}

TEST_F(Mappings, ADamagedBinaryRecordLeavesTheObjectAsItWas)
{
    fill();
    TyDbMemoryDwgFiler written(db());
    {
        TyDbObjectPointer<TyDbHalvornMappings> pMappings(mId, TyDb::kForRead);
        ASSERT_EQ(pMappings->dwgOutFields(&written), Tyrn::eOk);
    }
    const std::vector<uint8_t> bytes(written.data(), written.data() + written.size());
    const TyDbObjectId target = addEmptyMappings();
    {
        TyDbObjectPointer<TyDbHalvornMappings> pTarget(target, TyDb::kForWrite);
        pTarget->addBrqSheetMapping(42, mLayout5);
    }
    const std::string kept = describe(target);
    // The cuts are taken from the end, so the reader gets a different distance into the record
    // each time.
    for (int cut : {8, 24, 40}) {
        SCOPED_TRACE(testing::Message() << cut << " bytes cut off");
        TyDbMemoryDwgFiler filer(db());
        filer.setData(bytes.data(), bytes.size() - size_t(cut));
        TyDbObjectPointer<TyDbHalvornMappings> pTarget(target, TyDb::kForWrite);
        // Only failure is asked for here, not a particular status.
        EXPECT_NE(pTarget->dwgInFields(&filer), Tyrn::eOk);
        // Closed by hand because describe opens the same object for read while this pointer is
        // still in scope.
        pTarget.close();
        EXPECT_EQ(describe(target), kept);
    }
}

TEST_F(Mappings, ErasingDropsTheSheetsButKeepsTheLayers)
{
    fill();
    erase(mId);
    // The third argument allows opening an erased object, which is needed to look at what the
    // erase left in it.
    TyDbObjectPointer<TyDbHalvornMappings> pMappings(mId, TyDb::kForRead, true);
    const TyDbHalvornMappings* pRead = pMappings.object();
    EXPECT_EQ(pRead->brqSheetMappingBySheetId(5), nullptr);
    EXPECT_EQ(pRead->brqSheetMappingBySheetId(7), nullptr);
    TyDbObjectId layerId;
    EXPECT_TRUE(pRead->layerMapping().layerId(kHiddenLayer, layerId));
    EXPECT_EQ(layerId, mLayer);
}

TEST_F(Mappings, AnEraseUndoneGivesTheSheetsBack)
{
    fill();
    const std::string original = describe(mId);
    TyDbUndoController* pUndo = db()->undoController();
    // fill() ran before the group started, so one undo takes back the erase and leaves the
    // mappings in place.
    pUndo->startUndoGroup();
    erase(mId);
    ASSERT_EQ(pUndo->endUndoGroup(), Tyrn::eOk);
    ASSERT_EQ(pUndo->undo(), Tyrn::eOk);
    EXPECT_FALSE(mId.isErased());
    EXPECT_EQ(describe(mId), original);
    ASSERT_EQ(pUndo->redo(), Tyrn::eOk);
    EXPECT_TRUE(mId.isErased());
    // A second round shows that the redone erase, too, keeps what is needed to bring the sheets
    // back.
    ASSERT_EQ(pUndo->undo(), Tyrn::eOk);
    EXPECT_EQ(describe(mId), original);
}

TEST_F(Mappings, KnowWhetherAMappedViewHasABrontuleSource)
{
    struct Case {
        const char* what;
        TyDbViewRep::SourceType sourceType;
        bool eraseView;
        bool expected;
    };
    const Case cases[] = {
        {"mechanical-design source", TyDbViewRep::kBrontuleSource, false, true},
        {"cloud-design source", TyDbViewRep::kLumbraSource, false, false},
        {"erased view", TyDbViewRep::kBrontuleSource, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbBrqSheetMapping sheet(2, addPlaceholder());
        const TyDbObjectId view = addView(viewIdOf(2, 1), c.sourceType);
        sheet.addBrqViewMapping(viewIdOf(2, 1), addPlaceholder(), view);
        // The source type was right when the view was mapped, but an erased view does not count.
        if (c.eraseView)
            erase(view);
        EXPECT_EQ(sheet.hasBrontuleDezirOzoViews(), c.expected);
    }
}

using LayerMapping = MappingsTest;

TEST_F(LayerMapping, KeepsALiveLayerAndReplacesADeadOne)
{
    const TyDbObjectId live = addPlaceholder();
    const TyDbObjectId erased = addPlaceholder();
    const TyDbObjectId other = addPlaceholder();
    erase(erased);
    TyDbHalvornLayerMapping mapping;
    // Three starting points are tried, each followed by `other`: a live layer, which stays, and an
    // erased one and a null id, which are both replaced.
    mapping.addLayerId(kHiddenLayer, live);
    mapping.addLayerId(kHiddenLayer, other);
    mapping.addLayerId(kOutlineLayer, erased);
    mapping.addLayerId(kOutlineLayer, other);
    mapping.addLayerId(kHatchLayer, TyDbObjectId());
    mapping.addLayerId(kHatchLayer, other);

    TyDbObjectId id;
    EXPECT_TRUE(mapping.layerId(kHiddenLayer, id));
    EXPECT_EQ(id, live);
    EXPECT_TRUE(mapping.layerId(kOutlineLayer, id));
    EXPECT_EQ(id, other);
    EXPECT_TRUE(mapping.layerId(kHatchLayer, id));
    EXPECT_EQ(id, other);
    mapping.removeLayerId(kHatchLayer);
    // The preset value shows that a failed lookup leaves the caller's id untouched, so the return
    // value has to be checked.
    id = live;
    EXPECT_FALSE(mapping.layerId(kHatchLayer, id));
    EXPECT_EQ(id, live);
}

TEST_F(LayerMapping, ListsLiveLayersAfterWhatTheArrayHeld)
{
    const TyDbObjectId first = addPlaceholder();
    const TyDbObjectId erased = addPlaceholder();
    const TyDbObjectId kept = addPlaceholder();
    TyDbHalvornLayerMapping mapping;
    mapping.addLayerId(kVisibleLayer, first);
    mapping.addLayerId(kCenterLineLayer, erased);
    mapping.addLayerId(kOutlineLayer, TyDbObjectId());
    // Erased after it was added, so liveness is tested when the list is made and not just on
    // adding. The null entry is passed over in the same way.
    erase(erased);
    TyArray<TyDbObjectId> ids{kept};
    mapping.layerIds(ids);
    EXPECT_EQ(ids, (TyArray<TyDbObjectId>{kept, first}));
}

TEST_F(LayerMapping, TheTextReaderCutsKindsTo16BitsAndKeepsTheFirstOfARepeatedKind)
{
    const TyDbObjectId first = addPlaceholder();
    const TyDbObjectId second = addPlaceholder();
    TyDbMemoryDxfFiler filer(db());
    filer.writeInt32(90, 3);
    // 65539 cut to 16 bits is 3, the kind looked up as kHiddenLayer below. The next record has
    // kind 3 as well, so it repeats a kind already read and its layer is dropped.
    filer.writeInt32(90, 65536 + 3);
    filer.writeObjectId(330, first);
    filer.writeInt32(90, 3);
    filer.writeObjectId(330, second);
    filer.writeInt32(90, 8);
    filer.writeObjectId(330, second);
    filer.rewind();
    TyDbHalvornLayerMapping mapping;
    ASSERT_EQ(mapping.dxfInFields(&filer), Tyrn::eOk);
    TyDbObjectId id;
    EXPECT_TRUE(mapping.layerId(kHiddenLayer, id));
    EXPECT_EQ(id, first);
    EXPECT_TRUE(mapping.layerId(kVisibleNarrowLayer, id));
    EXPECT_EQ(id, second);
    // Only the reader cuts the kind. A lookup takes it in full, so 65539 finds nothing although 3
    // does.
    EXPECT_FALSE(mapping.layerId(ViewEdgeLayerStyleType(65536 + 3), id));
}

TEST_F(LayerMapping, ATextRecordNotStartingWithItsCountIsPushedBack)
{
    TyDbMemoryDxfFiler filer(db());
    filer.writeInt16(70, 1);
    filer.rewind();
    TyDbHalvornLayerMapping mapping;
    // An entry made beforehand shows that the refused read leaves the mapping as it was.
    mapping.addLayerId(kHiddenLayer, addPlaceholder());
    EXPECT_EQ(mapping.dxfInFields(&filer), Tyrn::eBadDxfSequence);
    TyArray<TyDbObjectId> ids;
    mapping.layerIds(ids);
    EXPECT_EQ(ids.length(), 1);
    resbuf item{};
    // The filer gives the refused group again, so the caller can still go on with it.
    ASSERT_EQ(filer.readItem(&item), Tyrn::eOk);
    EXPECT_EQ(item.restype, 70);
}
