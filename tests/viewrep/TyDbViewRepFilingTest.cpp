/*
 * Checks that a view record written through a binary or text filer reads back as the same view,
 * and that a read which fails leaves the receiving view as it was. Most tests fill a view with
 * populate, or write a record by hand or as an edited copy, then rewind the filer and read the
 * record into a second view. What the target holds is compared through snapshots taken before and
 * after the read. The filer type and format version decide what a record carries, so they are set
 * before writing and matched on reading. Views are opened for write and closed by the test before
 * the drawing is saved, undone or torn down.
 */
#include "ViewRepFilingSupport.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "db/TyXrecRoundTrip.h"
#include "ge/TyGeMatrix3d.h"
#include "output/TyDbViewRepLogical.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

#include "TyHvAllocationSweep.h"
#include "TyHvFailingAllocation.h"
#include <algorithm>
#include <climits>
#include <functional>
#include <string>

namespace {

// The key under which roundTripOut leaves its section in a view's extension dictionary. The tests
// use it to look for the section, to take it out and to plant a damaged one, so it has to stay
// equal to the key the view itself uses.
constexpr const char16_t* kSection = u"TYRN_ROUNDTRIP_2016_TYDBIMPVIEWREP";
// The halves differ (7 above, 9 below), so a read that swapped or dropped one of them would not
// find the body under this id.
constexpr uint64_t kOlderBodyId = 0x0000000700000009ull;
constexpr uint32_t kOlderFeatureId = 9;

using PathSet = TyDbViewRepInfo::OccurrencePathSet;
using FilerWriter = std::function<void(TyDbDwgFiler&)>;

// A view record written field by field as the stored form lays it out, at the current format
// version, so that a test can file what no view writes: older and newer versions, damaged
// counts, companions this build cannot read. A writer left empty files a false marker.
struct HandRecord {
    // Version 0 leaves out everything after the rotation angle, 1 files the whole record, and 2 is
    // used as a version too new to read.
    uint16_t version = 1;
    uint32_t viewCode = 2;
    uint32_t styleWord = 0;
    uint32_t flags = 0;
    FilerWriter logical;
    FilerWriter sketchManager;
    // Filed as a bare number with no ids after it, so a value other than 0 promises entries that
    // the record does not hold.
    int32_t cutDefinitionCount = 0;
    FilerWriter bodyManager;
    // Has no marker of its own: left empty it adds nothing to the record, and when set its reader
    // has to know from the filer type that the part is there.
    FilerWriter undoPart;
};

// An empty std::function converts to false, so the marker and the presence of the companion's data
// cannot disagree. No length is filed, which means a reader that does not understand a companion
// cannot find where the next field starts.
void writeMarked(TyDbDwgFiler& filer, const FilerWriter& companion)
{
    filer.writeBool(bool(companion));
    if (companion)
        companion(filer);
}

// The binary form has no field tags, so the order and width of these writes are the format.
// Changing one shifts what is read after it. Several tests rely on the values here: the label
// "HAND", and the default view code 2, which reads back as kRight.
void writeHandRecord(TyDbDwgFiler& filer, const HandRecord& record)
{
    filer.writeUInt16(record.version);
    filer.writeUInt32(record.viewCode);
    filer.writeUInt32(record.styleWord);
    filer.writeUInt32(0);
    filer.writeUInt32(record.flags);
    filer.writeString(u"HAND");
    filer.writeUInt32(100);
    filer.writeUInt32(0);
    filer.writeString(u"");
    filer.writeUInt64(42);
    writeMarked(filer, record.logical);
    filer.writeSoftPointerId(TyDbSoftPointerId());
    filer.writeSoftPointerId(TyDbSoftPointerId());
    filer.writeHardPointerId(TyDbHardPointerId());
    filer.writeHardOwnershipId(TyDbHardOwnershipId());
    filer.writeHardOwnershipId(TyDbHardOwnershipId());
    filer.writeSoftPointerId(TyDbSoftPointerId());
    filer.writeSoftPointerId(TyDbSoftPointerId());
    filer.writePoint2d({1.0, 2.0});
    filer.writeDouble(0.5);
    // A version 0 record stops here. VersionZeroRecordReadsAsTheOlderLayout depends on it, because
    // the selection set, the view style and the cut definitions of the receiving view have to stay
    // untouched.
    if (record.version != 0) {
        filer.writeHardPointerId(TyDbHardPointerId());
        writeMarked(filer, record.sketchManager);
        filer.writeInt32(record.cutDefinitionCount);
        writeMarked(filer, record.bodyManager);
        filer.writeHardPointerId(TyDbHardPointerId());
    }
    // Comes last, after the body manager's marker and the final pointer. A test that sets it also
    // creates its filer as kUndoFiler, otherwise the reader would not look for it.
    if (record.undoPart)
        record.undoPart(filer);
}

// A tree of the older layout: one body (no GUID, no path) with one feature of two groups, two
// edges of type 32 and then three of type 64, each edge drawn by one visible curve.
FilerWriter olderTree(TyDbObjectId curveId)
{
    // The id is captured by value because the writer runs later, when writeHandRecord calls it,
    // and by then olderTree has returned.
    return [curveId](TyDbDwgFiler& filer) {
        filer.writeInt32(1);
        filer.writeUInt64(kOlderBodyId);
        filer.writeUInt8(TyDbBodyInstanceRep::kAllowCut);
        // The placement as the tree files it: its sixteen entries, row by row.
        for (const auto& row : TyGeMatrix3d::kIdentity.entry)
            for (const double value : row)
                filer.writeDouble(value);
        filer.writeInt32(1);
        filer.writeUInt32(kOlderFeatureId);
        filer.writeInt32(2);
        // The older layout gives edges no index of their own, just a type and a count for each
        // group. The reader numbers them across the groups: the two edges of type 32 become 1 and
        // 2, the three of type 64 become 3, 4 and 5.
        for (const auto& [edgeType, edgeCount] : {std::pair{32u, 2}, std::pair{64u, 3}}) {
            filer.writeUInt32(edgeType);
            filer.writeInt32(edgeCount);
            for (int i = 0; i < edgeCount; ++i) {
                // One curve for this edge, followed by its id and whether it is visible.
                filer.writeInt32(1);
                filer.writeSoftPointerId(curveId);
                filer.writeBool(true);
            }
        }
    };
}

// A sketch manager's record: last tag, owning view, sketch block reference, then the sketches,
// each a class name and nothing of its own.
FilerWriter sketchManagerRecord(int32_t count, std::vector<const char16_t*> classNames)
{
    // The count is passed separately from the names so that the two can disagree, for example
    // INT32_MAX sketches with no name at all. The vector is copied into the writer, while the
    // names stay pointers to string literals, which outlive it.
    return [count, classNames](TyDbDwgFiler& filer) {
        filer.writeInt16(3);
        filer.writeSoftPointerId(TyDbSoftPointerId());
        filer.writeSoftPointerId(TyDbSoftPointerId());
        filer.writeInt32(count);
        for (const char16_t* pName : classNames)
            filer.writeString(pName);
    };
}

// A body manager's record as a later build files it: body block reference, no holders, no
// overrides.
void bodyManagerRecord(TyDbDwgFiler& filer)
{
    filer.writeSoftPointerId(TyDbSoftPointerId());
    filer.writeInt32(0);
    filer.writeInt32(0);
}

// A copy of a text record with changes: `edit` sees each item with its index, may change it,
// and answers whether it is kept.
void copyEdited(TyDbMemoryDxfFiler& source, TyDbMemoryDxfFiler& target,
                const std::function<bool(size_t, resbuf&)>& edit)
{
    // The source may already have been read to its end, or copied before by another case, so both
    // its position and its status are put back before copying.
    source.rewind();
    source.resetFilerStatus();
    resbuf item{};
    for (size_t i = 0; source.readItem(&item) == Tyrn::eOk; ++i) {
        // The target is written after `edit` returns, so an edit may write replacement groups into
        // the target itself and answer false to drop the original. The index counts source items,
        // including the dropped ones.
        if (edit(i, item))
            target.writeItem(item);
    }
}

bool isSubclassMarker(const resbuf& item)
{
    // The code alone is not enough, since the marker of another class in the same record would
    // carry the same code. The text has to match too.
    return item.restype == TyDb::kDxfSubclass && TyString(item.resval.rstring) == TyString(u"TyDbViewRep");
}

// A check of each group after the view's subclass marker: `edit` gets their count so far.
std::function<bool(size_t, resbuf&)> afterMarker(const std::function<bool(int, resbuf&)>& edit)
{
    // -1 means that the marker has not been seen yet. The counter is shared by the copies
    // std::function makes of the lambda and is not reset, so a filter built here serves one pass
    // over one record.
    auto pSeen = std::make_shared<int>(-1);
    return [pSeen, edit](size_t, resbuf& item) {
        if (*pSeen < 0) {
            if (isSubclassMarker(item))
                *pSeen = 0;
            // The marker and whatever comes before it are kept unchanged and not shown to `edit`.
            return true;
        }
        // The count is handed over before it is raised, so the first group after the marker gets
        // index 0, which is the version group.
        return edit((*pSeen)++, item);
    };
}

::testing::AssertionResult isSameHandle(const TyDbObjectId& actual, const TyDbObjectId& expected)
{
    // Handles are compared instead of ids because a reopened drawing is another database: its ids
    // differ from those noted before the save, while the handles are stored with the objects.
    if (actual.handle().value() == expected.handle().value())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "handle " << actual.handle().value() << " is not "
                                         << expected.handle().value();
}

// Adds to the shared fixture the means to tell whether a read changed a view: a snapshot of what
// it files, a target view with content of its own, and a field-by-field check of a populated view.
class ViewRecordFiling : public ViewRepFilingTest {
protected:
    // What the view files, in both forms and with the part only undo records carry: equal
    // snapshots mean the view did not change.
    struct Snapshot {
        std::vector<uint8_t> binary;
        TyString text;
        bool operator==(const Snapshot& other) const { return binary == other.binary && text == other.text; }
    };
    static Snapshot snapshotOf(const TyDbViewRep* pView)
    {
        // With kFileFiler the excluded cut bodies would be missing from both forms, and a failed
        // read that had already altered them would go unnoticed.
        return {binaryRecord(pView, TyDb::kUndoFiler), textRecord(pView, TyDb::kUndoFiler)};
    }

    // A new view of the drawing holding a label of its own, open for write.
    TyDbViewRep* addTarget(const std::u16string& key)
    {
        // The label and the excluded path make the target differ from a blank view, so a failed
        // read that clears or overwrites them shows up in the snapshot. The caller closes the
        // returned view.
        TyDbViewRep* pView = addView(*mpDatabase, key.c_str());
        TyDbImpViewRep::of(pView)->setLabel(u"TARGET");
        // One path with the single entry 9. Later tests expect it to survive the read of a
        // drawing's record, or to be merged with the paths from a round-trip section.
        TyDbImpViewRep::of(pView)->setExcludedCutBodies({{9}});
        return pView;
    }

    static void expectPopulated(const TyDbViewRep* pView, const PopulatedIds& ids);
};

// The expected values repeat what populate puts into a view, so the two have to be changed
// together. An ASSERT that fails here returns from this function alone, and the calling test goes
// on.
void ViewRecordFiling::expectPopulated(const TyDbViewRep* pView, const PopulatedIds& ids)
{
    const TyDbImpViewRep& view = *TyDbImpViewRep::of(pView);
    EXPECT_EQ(view.viewType(), TyDbViewRep::kSectionView);
    EXPECT_EQ(view.viewOrientType(), TyDbViewRep::kDependentOrient);
    EXPECT_EQ(view.viewStyleType(), TyDbViewRep::kHiddenEdgesStyle3);
    // Compared as a whole, so a flag that is set in addition fails just like one that is lost.
    EXPECT_EQ(view.flags(), TyDbImpViewRep::kShaded | TyDbImpViewRep::kLabelVisible | TyDbImpViewRep::kTrailVisible
                                | TyDbImpViewRep::kHiddenLineToggled);
    EXPECT_EQ(view.referenceEdgeLineType(), TyDbViewProp::kAsOff);
    EXPECT_EQ(view.dpiResolutionType(), TyDbViewRepStandard::kDPI_300);
    EXPECT_EQ(view.projectionType(), TyDbViewRepStandard::kThirdAngleProjection);
    EXPECT_TRUE(view.label() == TyString(u"SECTION A-A"));
    // The accented letter checks that text beyond ASCII survives both forms.
    EXPECT_TRUE(view.designView() == TyString(u"Design \u00e9tude"));
    EXPECT_EQ(view.brontuleDrawingViewId(), kBrontuleViewId);
    // Exact comparison is right here: 12.5, -3.25 and 0.75 have exact binary representations, so
    // neither form has a reason to round them.
    EXPECT_EQ(view.localViewBasePoint().x, 12.5);
    EXPECT_EQ(view.localViewBasePoint().y, -3.25);
    EXPECT_EQ(view.localRotationAngle(), 0.75);
    EXPECT_TRUE(isSameHandle(view.viewBlockReference(), ids.blockReference));
    EXPECT_TRUE(isSameHandle(view.viewBorderId(), ids.border));
    EXPECT_TRUE(isSameHandle(view.getSourceId(), ids.source));
    EXPECT_TRUE(isSameHandle(view.getOrientationId(), ids.orientation));
    EXPECT_TRUE(isSameHandle(view.getOrientationDefId(), ids.orientationDef));
    EXPECT_TRUE(isSameHandle(view.getImageEntityId(), ids.image));
    EXPECT_TRUE(isSameHandle(view.getImageViewportId(), ids.imageViewport));
    EXPECT_TRUE(isSameHandle(view.selSetObjId(), ids.selectionSet));
    EXPECT_TRUE(isSameHandle(view.viewStyleId(), ids.viewStyle));
    // populate gives the view two cut definitions, and the lookup by class is expected to yield
    // the first. The second is checked in NullCutDefinitionEntriesAreNeitherCountedNorFiled.
    EXPECT_TRUE(isSameHandle(view.cutDefinition(TyDbViewRepSectionDefinition::desc()), ids.firstCut));
    const TyRxSketchManager* pSketches = view.getSketchManager();
    // The companions and the levels of the tree below are dereferenced right after they are
    // fetched, so a missing one has to end the check here.
    ASSERT_NE(pSketches, nullptr);
    EXPECT_TRUE(isSameHandle(pSketches->owningViewRep(), ids.view));
    EXPECT_TRUE(isSameHandle(view.blockReference(), ids.sketchBlockReference));

    const TyDbViewRepLogical* pLogical = view.logical();
    ASSERT_NE(pLogical, nullptr);
    const TyDbBodyInstanceRep* pBody = pLogical->getBodyInstanceRep(kBodyId);
    ASSERT_NE(pBody, nullptr);
    // The first field and the last byte of the GUID are checked, which shows a value that was cut
    // short or shifted.
    EXPECT_EQ(pBody->guid().Data1, 0x11223344u);
    EXPECT_EQ(pBody->guid().Data4[7], 8);
    EXPECT_EQ(pBody->flags(), TyDbBodyInstanceRep::kShowHiddenLine | TyDbBodyInstanceRep::kAllowCut);
    EXPECT_EQ(pBody->occPath(), (std::vector<uint64_t>{10, 20, 30}));
    // An entry off the diagonal: if rows and columns were exchanged, the value would land in
    // [3][2] instead.
    EXPECT_EQ(pBody->transform().entry[2][3], 3.0);
    const TyDbFeatureRep* pFeature = pBody->getFeatureRep(kFeatureId);
    ASSERT_NE(pFeature, nullptr);
    EXPECT_EQ(pFeature->edgeRepLength(), 2);
    EXPECT_NE(pFeature->getEdgeRep(kSilhouette), nullptr);
    const TyDbEdgeRep* pEdge = pFeature->getEdgeRep(kModelEdge);
    ASSERT_NE(pEdge, nullptr);
    EXPECT_EQ(pEdge->edgeType(), 32u);
    EXPECT_EQ(pEdge->edgeFeatureType(), 6u);
    TyDbEdgeSegmentArray segments;
    pEdge->edgeSegments(segments);
    // The segments keep their filed order, the visible curve first and the hidden one second, and
    // the flag has to stay with its own curve.
    ASSERT_EQ(segments.length(), 2);
    EXPECT_TRUE(isSameHandle(segments[0].first, ids.visibleCurve));
    EXPECT_TRUE(segments[0].second);
    EXPECT_TRUE(isSameHandle(segments[1].first, ids.hiddenCurve));
    EXPECT_FALSE(segments[1].second);
    // Equal handles say nothing about the id itself, so its validity is asked separately.
    EXPECT_TRUE(segments[1].first.isValid());
}

}

// ----- Round trips

TEST_F(ViewRecordFiling, PopulatedViewRoundTripsInMemoryAtBothFormsOf64BitValues)
{
    const PopulatedIds ids = populate(*mpDatabase, mpView);
    struct Case {
        const char* what;
        bool asText;
        int version;
        const char16_t* key;
    };
    const Case cases[] = {
        {"binary, format 27", false, 27, u"BINARY27"},
        {"binary, format 28", false, 28, u"BINARY28"},
        {"text, format 27", true, 27, u"TEXT27"},
        {"text, format 28", true, 28, u"TEXT28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reads into a new view under its own key, so nothing left by an earlier case
        // can stand in for a value that was not read.
        TyDbViewRep* pRead = addView(*mpDatabase, c.key);
        if (c.asText) {
            TyDbMemoryDxfFiler filer(mpDatabase.get());
            // The version has to be set before writing, because it decides how 64-bit values are
            // laid out. The same filer is then rewound and read, so both directions use the same
            // version.
            filer.setDwgVersion(TyDb::TyDbDwgVersion(c.version));
            ASSERT_EQ(mpView->dxfOutFields(&filer), Tyrn::eOk);
            filer.rewind();
            EXPECT_EQ(pRead->dxfInFields(&filer), Tyrn::eOk);
            // A successful status is not enough: groups left over would mean that the reader and
            // the writer disagree about the length of the record.
            EXPECT_TRUE(filer.atEOF());
        } else {
            TyDbMemoryDwgFiler filer(mpDatabase.get());
            filer.setDwgVersion(TyDb::TyDbDwgVersion(c.version));
            ASSERT_EQ(mpView->dwgOutFields(&filer), Tyrn::eOk);
            filer.rewind();
            EXPECT_EQ(pRead->dwgInFields(&filer), Tyrn::eOk);
            EXPECT_EQ(filer.bytesLeft(), 0u);
        }
        expectPopulated(pRead, ids);
        // Comparing the whole text also covers fields that expectPopulated does not list.
        EXPECT_TRUE(textRecord(pRead) == textRecord(mpView));
        // A drawing's record does not carry the excluded cut bodies.
        EXPECT_TRUE(TyDbImpViewRep::of(pRead)->getExcludedCutBodies().empty());
        pRead->close();
    }
}

// Goes through a whole drawing instead of a single filer. The expected text is taken while the
// view is still open, because closeView has to come before the save.
TEST_F(ViewRecordFiling, PopulatedViewSurvivesASavedAndReopenedDrawing)
{
    const PopulatedIds ids = populate(*mpDatabase, mpView);
    const TyString written = textRecord(mpView);
    closeView();
    struct Case {
        const char* what;
        bool asText;
        int version;
    };
    const Case cases[] = {
        {"binary drawing, format 27", false, 27},
        {"binary drawing, format 28", false, 28},
        {"text drawing, format 27", true, 27},
        {"text drawing, format 28", true, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TyDbDatabase> pReopened = reopenedAt(*mpDatabase, c.asText, c.version);
        TyDbViewRep* pView = openView(*pReopened, u"VIEW");
        ASSERT_NE(pView, nullptr);
        expectPopulated(pView, ids);
        // The text from the reopened drawing can equal the original one because the references in
        // it are handles, which the save preserves.
        EXPECT_TRUE(textRecord(pView) == written);
        EXPECT_TRUE(TyDbImpViewRep::of(pView)->getExcludedCutBodies().empty());
        // Loading the view's record has to mark the new database as holding views, in the text
        // form as well as the binary one.
        EXPECT_TRUE(tydbiHasDezirOzoViews(pReopened.get()));
        pView->close();
    }
}

TEST_F(ViewRecordFiling, SixtyFourBitFieldsTakeTheFormOfTheFormatVersion)
{
    populate(*mpDatabase, mpView);
    for (const int version : {27, 28}) {
        SCOPED_TRACE(version);
        TyDbMemoryDxfFiler filer(mpDatabase.get());
        filer.setDwgVersion(TyDb::TyDbDwgVersion(version));
        // Called on the implementation object, which files the view's own groups without the
        // subclass marker, so the version is the first group.
        ASSERT_EQ(TyDbImpViewRep::of(mpView)->dxfOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        const std::vector<int> codes = groupCodes(filer);
        // The Brontule drawing view id follows the design view, the record's second text.
        size_t designView = 0;
        // The loop raises the index once more after the second text, so it ends on the group that
        // follows it. With texts at 5 and 8, as in the record written by
        // VersionZeroTextRecordEndsAfterTheRotation, it stops at 9.
        for (int texts = 0; designView < codes.size() && texts < 2; ++designView)
            texts += codes[designView] == TyDb::kDxfText ? 1 : 0;
        const auto count = [&codes](int code) { return std::count(codes.begin(), codes.end(), code); };
        if (version == 27) {
            // Format 27 splits the value into two 32-bit groups, 91 and then 92, and no 64-bit
            // group may appear anywhere in the record.
            EXPECT_EQ(codes.at(designView), 91);
            EXPECT_EQ(codes.at(designView + 1), 92);
            EXPECT_EQ(count(TyDb::kDxfInt64), 0);
        } else {
            EXPECT_EQ(codes.at(designView), TyDb::kDxfInt64);
            EXPECT_EQ(count(91) + count(92), 0);
        }
    }

    // Two 32-bit halves are not one 64-bit value: a record of format 27 read as format 28 fails
    // and changes nothing.
    TyDbMemoryDwgFiler filer(mpDatabase.get());
    filer.setDwgVersion(TyDb::TyDbDwgVersion(27));
    ASSERT_EQ(TyDbImpViewRep::of(mpView)->dwgOutFields(&filer), Tyrn::eOk);
    filer.rewind();
    // Changed between writing and reading on purpose, so the bytes of one layout are decoded as
    // the other. The test requires a failure without fixing which status it is.
    filer.setDwgVersion(TyDb::TyDbDwgVersion(28));
    TyDbViewRep* pTarget = addTarget(u"TARGET");
    const Snapshot before = snapshotOf(pTarget);
    EXPECT_NE(TyDbImpViewRep::of(pTarget)->dwgInFields(&filer), Tyrn::eOk);
    EXPECT_TRUE(snapshotOf(pTarget) == before);
    pTarget->close();
}

TEST_F(ViewRecordFiling, NullCutDefinitionEntriesAreNeitherCountedNorFiled)
{
    const PopulatedIds ids = populate(*mpDatabase, mpView);
    TyDbMemoryDxfFiler filer(mpDatabase.get());
    ASSERT_EQ(TyDbImpViewRep::of(mpView)->dxfOutFields(&filer), Tyrn::eOk);
    filer.rewind();
    std::vector<resbuf> items;
    resbuf item{};
    while (filer.readItem(&item) == Tyrn::eOk)
        items.push_back(item);
    // The record ends with the cut-definition count, the ids, the body manager's marker and the
    // view style.
    ASSERT_GE(items.size(), 5u);
    // The size check above matters for the arithmetic too: with fewer than five items, last - 4
    // would wrap round to a huge unsigned index. Counting back from the end: view style, marker,
    // second cut, first cut, count.
    const size_t last = items.size() - 1;
    EXPECT_EQ(items[last].restype, TyDb::kDxfHardPointerId);
    EXPECT_EQ(items[last - 1].restype, TyDb::kDxfBool);
    std::vector<TyDbObjectId> cuts;
    for (const size_t index : {last - 3, last - 2}) {
        EXPECT_EQ(items[index].restype, TyDb::kDxfHardOwnershipId);
        TyDbObjectId id;
        // A pointer group holds a name pair, which has to be turned into an object id before it
        // can be compared.
        tydbGetObjectId(id, items[index].resval.rlname);
        cuts.push_back(id);
    }
    // Comparing the vectors as a whole checks the order of the two cuts along with their ids.
    EXPECT_EQ(cuts, (std::vector<TyDbObjectId>{ids.firstCut, ids.secondCut}));
    EXPECT_EQ(items[last - 4].restype, TyDb::kDxfInt32);
    EXPECT_EQ(items[last - 4].resval.rlong, 2);

    TyDbViewRep* pRead = addTarget(u"READ");
    filer.rewind();
    // The loop above read on until readItem failed, so the status is cleared as well as the
    // position before the record is read again.
    filer.resetFilerStatus();
    ASSERT_EQ(TyDbImpViewRep::of(pRead)->dxfInFields(&filer), Tyrn::eOk);
    EXPECT_TRUE(binaryRecord(pRead) == binaryRecord(mpView));
    pRead->close();
}

// ----- Older, newer and refused records

TEST_F(ViewRecordFiling, VersionZeroRecordReadsAsTheOlderLayout)
{
    // The view already has what an older record does not carry; reading one leaves it.
    const PopulatedIds ids = populate(*mpDatabase, mpView);
    HandRecord record;
    record.version = 0;
    // With style 1 and flags 0 in the record, kHiddenLineToggled can come from nothing but the
    // style rule, which the flag check below relies on.
    record.styleWord = 1;
    record.logical = olderTree(ids.visibleCurve);
    TyDbMemoryDwgFiler filer(mpDatabase.get());
    writeHandRecord(filer, record);
    filer.rewind();

    TyDbImpViewRep& view = *TyDbImpViewRep::of(mpView);
    ASSERT_EQ(view.dwgInFields(&filer), Tyrn::eOk);
    EXPECT_EQ(filer.bytesLeft(), 0u);
    // The style rule sets hidden lines toggled; an older record is of a view without
    // associative support.
    EXPECT_EQ(view.flags(), TyDbImpViewRep::kHiddenLineToggled | TyDbImpViewRep::kNoAssociativeSupport);
    EXPECT_EQ(view.viewOrientType(), TyDbViewRep::kRight);
    EXPECT_TRUE(view.label() == TyString(u"HAND"));
    // These three fields belong to the part a version 0 record lacks, so they have to keep the
    // values populate gave them.
    EXPECT_EQ(view.selSetObjId(), ids.selectionSet);
    EXPECT_EQ(view.viewStyleId(), ids.viewStyle);
    EXPECT_EQ(view.cutDefinition(TyDbViewRepSectionDefinition::desc()), ids.firstCut);

    const TyDbBodyInstanceRep* pBody = view.logical()->getBodyInstanceRep(kOlderBodyId);
    ASSERT_NE(pBody, nullptr);
    // The tree is replaced, not merged: the body populate added is gone once the older tree has
    // been read.
    EXPECT_EQ(view.logical()->getBodyInstanceRep(kBodyId), nullptr);
    EXPECT_EQ(pBody->guid().Data1, 0u);
    EXPECT_TRUE(pBody->occPath().empty());
    const TyDbFeatureRep* pFeature = pBody->getFeatureRep(kOlderFeatureId);
    ASSERT_NE(pFeature, nullptr);
    ASSERT_EQ(pFeature->edgeRepLength(), 5);
    // Edge indices start at 1, hence the index - 1: edges 1 and 2 come from the group of type 32,
    // edges 3 to 5 from the group of type 64.
    const uint32_t expectedTypes[] = {32, 32, 64, 64, 64};
    for (int32_t index = 1; index <= 5; ++index) {
        SCOPED_TRACE(index);
        const TyDbEdgeRep* pEdge = pFeature->getEdgeRep(index);
        ASSERT_NE(pEdge, nullptr);
        EXPECT_EQ(pEdge->edgeType(), expectedTypes[index - 1]);
        EXPECT_TRUE(pEdge->hasViewEntity(ids.visibleCurve));
    }
}

// Here the text form is written group by group. It has to end after the rotation and leave the
// group that follows it for whoever reads next.
TEST_F(ViewRecordFiling, VersionZeroTextRecordEndsAfterTheRotation)
{
    const PopulatedIds ids = populate(*mpDatabase, mpView);
    TyDbMemoryDxfFiler filer(mpDatabase.get());
    // The version comes first, with no subclass marker before it, because the record is read by
    // the implementation object directly.
    filer.writeInt32(TyDb::kDxfInt32, 0);
    filer.writeUInt32(TyDb::kDxfInt32, 2);
    filer.writeUInt32(TyDb::kDxfInt32, 1);
    filer.writeUInt32(TyDb::kDxfInt32, 0);
    filer.writeUInt32(TyDb::kDxfInt32, 0);
    filer.writeString(TyDb::kDxfText, u"HAND");
    filer.writeUInt32(TyDb::kDxfInt32, 100);
    filer.writeUInt32(TyDb::kDxfInt32, 0);
    filer.writeString(TyDb::kDxfText, u"");
    filer.writeInt64(TyDb::kDxfInt64, 42);
    filer.writeBool(TyDb::kDxfBool, false);
    // The same seven references as in writeHandRecord, in the same order: 330 is a soft pointer,
    // 340 a hard pointer and 360 a hard owner.
    for (const int code : {330, 330, 340, 360, 360, 330, 330})
        filer.writeObjectId(code, TyDbObjectId());
    filer.writePoint2d(TyDb::kDxfXCoord, {1.0, 2.0});
    filer.writeDouble(TyDb::kDxfReal, 0.5);
    // Noted before the extra text group is added. A reader that went on to look for the newer
    // fields would move past this position.
    const size_t recordEnd = filer.itemCount();
    filer.writeString(TyDb::kDxfText, u"NOT THE VIEW'S");
    filer.rewind();

    TyDbImpViewRep& view = *TyDbImpViewRep::of(mpView);
    ASSERT_EQ(view.dxfInFields(&filer), Tyrn::eOk);
    EXPECT_EQ(filer.position(), recordEnd);
    EXPECT_TRUE(view.hasNoAssociativeSupport());
    EXPECT_TRUE(view.isHiddenLineToggled());
    EXPECT_EQ(view.localRotationAngle(), 0.5);
    EXPECT_EQ(view.selSetObjId(), ids.selectionSet);
    // A false marker keeps the tree the view has.
    EXPECT_NE(view.logical()->getBodyInstanceRep(kBodyId), nullptr);
}

TEST_F(ViewRecordFiling, RefusesWhatItCannotRead)
{
    populate(*mpDatabase, mpView);
    TyDbMemoryDxfFiler written(mpDatabase.get());
    // Written through the view and not its implementation, so the record contains the subclass
    // marker that the edits below look for.
    ASSERT_EQ(mpView->dxfOutFields(&written), Tyrn::eOk);

    // Edits of the view's text record, and a binary record of a newer version.
    const auto textCase = [&written](std::function<bool(size_t, resbuf&)> edit) {
        return [&written, edit](TyDbViewRep* pTarget) {
            TyDbMemoryDxfFiler damaged(pTarget->database());
            copyEdited(written, damaged, edit);
            damaged.rewind();
            return pTarget->dxfInFields(&damaged);
        };
    };
    const auto versionGroup = [](int32_t version) {
        // Index 0 is the version, the first group after the marker. The value -1 has to be refused
        // with the same status as 2 and not pass for an old version.
        return afterMarker([version](int index, resbuf& item) {
            if (index == 0)
                item.resval.rlong = version;
            return true;
        });
    };
    // Limits the edit to the first hard pointer; those after it keep their code. It is captured by
    // reference and stays set, so the edit works for one copy.
    bool sourceSeen = false;
    struct Case {
        const char* what;
        std::function<Tyrn::ErrorStatus(TyDbViewRep*)> read;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"missing subclass marker", textCase([](size_t, resbuf& item) { return !isSubclassMarker(item); }),
         Tyrn::eMissingDxfField},
        {"soft pointer where the source's hard pointer is due",
         textCase(afterMarker([&sourceSeen](int, resbuf& item) {
             if (item.restype == TyDb::kDxfHardPointerId && !sourceSeen) {
                 sourceSeen = true;
                 item.restype = TyDb::kDxfSoftPointerId;
             }
             return true;
         })),
         Tyrn::eBadDxfSequence},
        {"text record of version 2", textCase(versionGroup(2)), Tyrn::eVersionTooNew},
        {"text record of version -1", textCase(versionGroup(-1)), Tyrn::eVersionTooNew},
        {"binary record of version 2",
         [](TyDbViewRep* pTarget) {
             // Differs from the default hand record in its version alone, so the refusal cannot
             // come from another field.
             HandRecord record;
             record.version = 2;
             TyDbMemoryDwgFiler filer(pTarget->database());
             writeHandRecord(filer, record);
             filer.rewind();
             const Tyrn::ErrorStatus es = TyDbImpViewRep::of(pTarget)->dwgInFields(&filer);
             // The error is left on the filer as well as returned, so a caller that checks just
             // the filer status learns of it too.
             EXPECT_EQ(filer.filerStatus(), es);
             return es;
         },
         Tyrn::eVersionTooNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The position in the array gives the letter, so the first case uses "TARGET A". This
        // needs `c` to be a reference: the address of a copy would not lie within the array.
        TyDbViewRep* pTarget = addTarget(std::u16string(u"TARGET ") + char16_t(u'A' + (&c - cases)));
        const Snapshot before = snapshotOf(pTarget);
        EXPECT_EQ(c.read(pTarget), c.expected);
        EXPECT_TRUE(snapshotOf(pTarget) == before);
        pTarget->close();
    }
}

// ----- Companions

TEST_F(ViewRecordFiling, ViewWithoutCompanionsFilesFalseMarkersAndReadingOneKeepsWhatAViewHas)
{
    TyDbMemoryDxfFiler text(mpDatabase.get());
    ASSERT_EQ(TyDbImpViewRep::of(mpView)->dxfOutFields(&text), Tyrn::eOk);
    text.rewind();
    // The view has not been populated, so the markers of the logical tree, the sketch manager and
    // the body manager are all expected to be false.
    std::vector<int> markers;
    resbuf item{};
    while (text.readItem(&item) == Tyrn::eOk) {
        if (item.restype == TyDb::kDxfBool)
            markers.push_back(item.resval.rint);
    }
    EXPECT_EQ(markers, (std::vector<int>{0, 0, 0}));
    TyDbMemoryDwgFiler binary(mpDatabase.get());
    ASSERT_EQ(TyDbImpViewRep::of(mpView)->dwgOutFields(&binary), Tyrn::eOk);

    TyDbViewRep* pOther = addView(*mpDatabase, u"OTHER");
    // Gives the other view a tree before the records without companions are read into it. A false
    // marker means that none was filed, not that an existing one is to be removed.
    populate(*mpDatabase, pOther);
    text.rewind();
    text.resetFilerStatus();
    ASSERT_EQ(TyDbImpViewRep::of(pOther)->dxfInFields(&text), Tyrn::eOk);
    EXPECT_NE(TyDbImpViewRep::of(pOther)->logical()->getBodyInstanceRep(kBodyId), nullptr);
    binary.rewind();
    ASSERT_EQ(TyDbImpViewRep::of(pOther)->dwgInFields(&binary), Tyrn::eOk);
    EXPECT_NE(TyDbImpViewRep::of(pOther)->logical()->getBodyInstanceRep(kBodyId), nullptr);
    pOther->close();
}

// After a companion fails, the position in the record can no longer be relied on. The read has to
// return the companion's own error, leave it on the filer and keep the target unchanged.
TEST_F(ViewRecordFiling, ReadStopsAtAFailingCompanionInsteadOfReadingPastIt)
{
    struct Case {
        const char* what;
        HandRecord record;
        Tyrn::ErrorStatus expected;
    };
    Case cases[] = {
        {"a sketch manager counting more sketches than the record holds", {}, Tyrn::eEndOfFile},
        {"a sketch manager with a negative count", {}, Tyrn::eNegativeCount},
        {"a sketch of a class that is not registered", {}, Tyrn::eWrongObjectType},
        {"a sketch of a class that is no sketch", {}, Tyrn::eNoGeometry},
        {"a body manager", {}, Tyrn::eNotImplementedYet},
        {"a logical tree with a negative body count", {}, Tyrn::eNegativeCount},
    };
    // The count claims 2147483647 sketches, but no class name follows it.
    cases[0].record.sketchManager = sketchManagerRecord(INT32_MAX, {});
    cases[1].record.sketchManager = sketchManagerRecord(-1, {});
    // Count and names agree here, so the unknown class is the only cause of the refusal. The next
    // case names a class that is registered but is no sketch, and has to give a different status.
    cases[2].record.sketchManager = sketchManagerRecord(2, {u"TyHvNoSuchSketch", u"TyHvNoSuchSketch"});
    cases[3].record.sketchManager = sketchManagerRecord(1, {u"TyRxSketchManager"});
    // This record is well formed. It is refused because the companion cannot be read, and without
    // a length in the record there is no way to step over it to the view style.
    cases[4].record.bodyManager = bodyManagerRecord;
    cases[5].record.logical = [](TyDbDwgFiler& filer) { filer.writeInt32(-1); };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewRep* pTarget = addTarget(std::u16string(u"TARGET ") + char16_t(u'A' + (&c - cases)));
        const Snapshot before = snapshotOf(pTarget);
        TyDbMemoryDwgFiler filer(mpDatabase.get());
        writeHandRecord(filer, c.record);
        filer.rewind();
        EXPECT_EQ(TyDbImpViewRep::of(pTarget)->dwgInFields(&filer), c.expected);
        EXPECT_EQ(filer.filerStatus(), c.expected);
        EXPECT_TRUE(snapshotOf(pTarget) == before);
        pTarget->close();
    }

    // The text form refuses a damaged sketch manager the same way: its groups follow the second
    // marker, which is set.
    TyDbMemoryDxfFiler written(mpDatabase.get());
    // This view has no companions, so its three markers are false and the second one can be
    // replaced by a set marker with sketch manager groups behind it.
    ASSERT_EQ(TyDbImpViewRep::of(mpView)->dxfOutFields(&written), Tyrn::eOk);
    struct TextCase {
        const char* what;
        int32_t count;
        std::vector<const char16_t*> classNames;
        Tyrn::ErrorStatus expected;
    };
    const TextCase textCases[] = {
        {"more sketches than the record holds", INT32_MAX, {}, Tyrn::eEndOfFile},
        {"a class that is not registered", 1, {u"TyHvNoSuchSketch"}, Tyrn::eWrongObjectType},
        {"a class that is no sketch", 1, {u"TyRxSketchManager"}, Tyrn::eNoGeometry},
    };
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDxfFiler withSketches(mpDatabase.get());
        int markers = 0;
        copyEdited(written, withSketches, [&](size_t, resbuf& item) {
            // The counter is raised for marker groups alone, because || stops at the first true
            // operand. The first marker gives 1 and is kept, the second gives 2 and falls through,
            // the third gives 3 and is kept.
            if (item.restype != TyDb::kDxfBool || ++markers != 2)
                return true;
            // The replacement goes straight into the target, at the place where the original
            // marker would have been copied. The false returned at the end drops that original.
            withSketches.writeBool(TyDb::kDxfBool, true);
            withSketches.writeInt16(TyDb::kDxfInt16, 3);
            withSketches.writeObjectId(TyDb::kDxfSoftPointerId, TyDbObjectId());
            withSketches.writeObjectId(TyDb::kDxfSoftPointerId, TyDbObjectId());
            withSketches.writeInt32(TyDb::kDxfInt32, c.count);
            for (const char16_t* pName : c.classNames)
                withSketches.writeString(TyDb::kDxfText, pName);
            return false;
        });
        withSketches.rewind();
        TyDbViewRep* pTarget = addTarget(std::u16string(u"TEXT TARGET ") + char16_t(u'A' + (&c - textCases)));
        const Snapshot before = snapshotOf(pTarget);
        EXPECT_EQ(TyDbImpViewRep::of(pTarget)->dxfInFields(&withSketches), c.expected);
        EXPECT_TRUE(snapshotOf(pTarget) == before);
        pTarget->close();
    }
}

// ----- The part undo records carry and the round-trip section

TEST_F(ViewRecordFiling, ExcludedCutBodiesTravelOnlyInUndoRecords)
{
    populate(*mpDatabase, mpView);
    const PathSet excluded = TyDbImpViewRep::of(mpView)->getExcludedCutBodies();
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        // The same view is filed for undo, for a drawing and for a copy, so the filer type is the
        // one thing that differs between the results.
        for (const TyDb::FilerType type : {TyDb::kUndoFiler, TyDb::kFileFiler, TyDb::kCopyFiler}) {
            SCOPED_TRACE(type);
            TyDbViewRep* pTarget = addTarget(std::u16string(asText ? u"TEXT " : u"BINARY ") + char16_t(u'0' + type));
            Tyrn::ErrorStatus es = Tyrn::eOk;
            if (asText) {
                TyDbMemoryDxfFiler filer(mpDatabase.get(), type);
                ASSERT_EQ(TyDbImpViewRep::of(mpView)->dxfOutFields(&filer), Tyrn::eOk);
                filer.rewind();
                es = TyDbImpViewRep::of(pTarget)->dxfInFields(&filer);
                // Shows that reader and writer agree on whether the extra part is there: a reader
                // that ignored it in an undo record would leave groups behind.
                EXPECT_TRUE(filer.atEOF());
            } else {
                TyDbMemoryDwgFiler filer(mpDatabase.get(), type);
                ASSERT_EQ(TyDbImpViewRep::of(mpView)->dwgOutFields(&filer), Tyrn::eOk);
                filer.rewind();
                es = TyDbImpViewRep::of(pTarget)->dwgInFields(&filer);
                EXPECT_EQ(filer.bytesLeft(), 0u);
            }
            EXPECT_EQ(es, Tyrn::eOk);
            // An undo record replaces the target's paths with the source's. The other types say
            // nothing about them, so the target keeps the {9} it got from addTarget.
            const PathSet expected = type == TyDb::kUndoFiler ? excluded : PathSet{{9}};
            EXPECT_EQ(TyDbImpViewRep::of(pTarget)->getExcludedCutBodies(), expected);
            pTarget->close();
        }
    }
}

TEST_F(ViewRecordFiling, UndoingAnEditBringsBackTheWholeRecord)
{
    populate(*mpDatabase, mpView);
    const Snapshot before = snapshotOf(mpView);
    closeView();
    {
        // The group ends with this block, and the view is closed inside it, so the edits are
        // complete before undo is called.
        TyDbUndoGroup group(mpDatabase.get());
        TyDbImpViewRep& view = freshlyOpened(mViewId);
        view.setLabel(u"EDITED");
        view.setExcludedCutBodies({{7}});
        // With both companions deleted, undo has to build them again from the record; restoring
        // the simple fields would not be enough.
        TyDbImpViewRepTestPeer::deleteLogical(view);
        TyDbImpViewRepTestPeer::deleteSketchManager(view);
        closeView();
    }
    ASSERT_EQ(mpDatabase->undoController()->undo(), Tyrn::eOk);
    // Called for its effect: it opens the view again and sets mpView, which the snapshot below
    // reads.
    freshlyOpened(mViewId);
    EXPECT_TRUE(snapshotOf(mpView) == before);
}

TEST_F(ViewRecordFiling, CloudSourcedViewKeepsExcludedCutBodiesThroughItsRoundTripSection)
{
    populate(*mpDatabase, mpView, true);
    const PathSet excluded = TyDbImpViewRep::of(mpView)->getExcludedCutBodies();
    // Puts the paths into the extension dictionary. The view's own record in a drawing does not
    // carry them, so this section is their way into the reopened view.
    ASSERT_EQ(mpView->roundTripOut(), Tyrn::eOk);
    closeView();
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text drawing" : "binary drawing");
        const std::unique_ptr<TyDbDatabase> pReopened = reopenedAt(*mpDatabase, asText, 27);
        TyDbViewRep* pView = openView(*pReopened, u"VIEW");
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(TyDbImpViewRep::of(pView)->getExcludedCutBodies(), excluded);
        // Reading took the section back out of the view.
        resbuf* pChain = nullptr;
        EXPECT_EQ(TyXrecRoundTrip::takeRoundTrip(pView, kSection, pChain), Tyrn::eKeyNotFound);
        pView->close();
    }
}

// Makes allocations fail during a read that also takes the section out of the extension
// dictionary. Either the view gains the paths and the section is gone, or neither has happened.
TEST_F(ViewRecordFiling, AFileReadFailingPartWayLeavesTheViewAndTheRoundTripSectionAsTheyWere)
{
    populate(*mpDatabase, mpView, true);
    const PathSet excluded = TyDbImpViewRep::of(mpView)->getExcludedCutBodies();
    // The record of a cloud-sourced view whose extension dictionary holds its section, as a
    // drawing holds it.
    auto putSectionBack = [this] {
        TyDbObjectPointer<TyDbDictionary> pExtension(mpView->extensionDictionary(), TyDb::kForRead);
        // A failed run leaves the section in place, so there is nothing to do. After a successful
        // run it has been taken and has to be written again.
        if (pExtension.openStatus() == Tyrn::eOk && pExtension->has(kSection))
            return;
        // The dictionary is released first, because roundTripOut has to write to the dictionary
        // that is open for read here.
        pExtension.close();
        ASSERT_EQ(mpView->roundTripOut(), Tyrn::eOk);
    };
    auto holdsSection = [this] {
        TyDbObjectPointer<TyDbDictionary> pExtension(mpView->extensionDictionary(), TyDb::kForRead);
        return pExtension.openStatus() == Tyrn::eOk && pExtension->has(kSection);
    };
    putSectionBack();
    TyDbMemoryDwgFiler binary(mpDatabase.get(), TyDb::kFileFiler);
    // Filed through the view, so the record names the extension dictionary of mpView. A target
    // that reads it successfully takes the section from that same dictionary, which is why
    // holdsSection looks at mpView.
    ASSERT_EQ(mpView->dwgOutFields(&binary), Tyrn::eOk);
    TyDbMemoryDxfFiler textOut(mpDatabase.get(), TyDb::kFileFiler);
    ASSERT_EQ(mpView->dxfOutFields(&textOut), Tyrn::eOk);
    const TyString text = textOut.toText();
    PathSet merged = excluded;
    // The section adds its paths to those of the target, so a successful read ends with the
    // populated paths and the {9} from addTarget.
    merged.insert({9});

    for (const bool asText : {false, true}) {
        for (const TyHvAllocationSweep::Source source : TyHvAllocationSweep::kSources) {
            SCOPED_TRACE(testing::Message() << (asText ? "text " : "binary ") << TyHvAllocationSweep::nameOf(source));
            TyDbViewRep* pTarget = nullptr;
            Snapshot before;
            int made = 0;
            // Restores the starting state before a run: the last target is closed, the section is
            // put back, and a new target is added and recorded. The key grows with the counter, so
            // the twelfth run uses "SWEPT 12".
            auto prepare = [&] {
                if (pTarget)
                    pTarget->close();
                putSectionBack();
                std::u16string key = u"SWEPT ";
                for (const char digit : std::to_string(++made))
                    key += char16_t(digit);
                pTarget = addTarget(key);
                before = snapshotOf(pTarget);
            };
            // The filer is built inside the measured step, so a failure while loading its data
            // counts as well and also has to leave the target alone.
            auto read = [&] {
                if (!asText) {
                    TyDbMemoryDwgFiler filer(mpDatabase.get(), TyDb::kFileFiler);
                    filer.setData(binary.data(), binary.size());
                    return pTarget->dwgInFields(&filer);
                }
                TyDbMemoryDxfFiler filer(mpDatabase.get(), TyDb::kFileFiler);
                if (const Tyrn::ErrorStatus es = filer.fromText(text); es != Tyrn::eOk)
                    return es;
                return pTarget->dxfInFields(&filer);
            };
            const uint64_t runs = TyHvAllocationSweep::sweep(source, prepare, read, [&](uint64_t n, const auto& outcome) {
                SCOPED_TRACE(testing::Message() << "allocation " << n);
                if (outcome.failed()) {
                    EXPECT_TRUE(snapshotOf(pTarget) == before);
                    // The record refers to an extension dictionary, so a read undone halfway could
                    // leave the target holding that reference. The target started without one.
                    EXPECT_TRUE(pTarget->extensionDictionary().isNull());
                    EXPECT_TRUE(holdsSection());
                    return;
                }
                EXPECT_EQ(TyDbImpViewRep::of(pTarget)->getExcludedCutBodies(), merged);
                EXPECT_FALSE(holdsSection());
            });
            // Without this, a sweep that made no run at all would pass without having checked
            // anything.
            EXPECT_GT(runs, 0u);
            pTarget->close();
        }
    }
}

TEST_F(ViewRecordFiling, RoundTripSectionIsKeptOnlyForCloudSourcedViews)
{
    populate(*mpDatabase, mpView);
    TyDbImpViewRep& view = *TyDbImpViewRep::of(mpView);
    const PathSet excluded = view.getExcludedCutBodies();
    // For a view that is not cloud-sourced, both directions answer eNotApplicable. No extension
    // dictionary may be created on the way, and the paths in memory stay as they are.
    EXPECT_EQ(view.roundTripOut(), Tyrn::eNotApplicable);
    EXPECT_TRUE(mpView->extensionDictionary().isNull());
    EXPECT_EQ(view.roundTripIn(), Tyrn::eNotApplicable);
    EXPECT_EQ(view.getExcludedCutBodies(), excluded);

    TyDbViewRep* pCloud = addView(*mpDatabase, u"CLOUD");
    populate(*mpDatabase, pCloud, true);
    TyDbImpViewRep& cloud = *TyDbImpViewRep::of(pCloud);
    // A cloud-sourced view gives the same answer while it has no section yet.
    EXPECT_EQ(cloud.roundTripIn(), Tyrn::eNotApplicable);
    // An empty set still produces a section. Reading it succeeds and adds nothing, which sets it
    // apart from the missing section just above.
    cloud.setExcludedCutBodies({});
    ASSERT_EQ(cloud.roundTripOut(), Tyrn::eOk);
    EXPECT_EQ(cloud.roundTripIn(), Tyrn::eOk);
    EXPECT_TRUE(cloud.getExcludedCutBodies().empty());
    pCloud->close();

    // The save puts the section into every cloud-sourced view first, so its drawing keeps them.
    TyDbViewRep* pUnsaved = addView(*mpDatabase, u"UNSAVED");
    populate(*mpDatabase, pUnsaved, true);
    // Copied before the view is closed. roundTripOut is not called for this view, so the section
    // has to come from the save.
    const PathSet unsaved = TyDbImpViewRep::of(pUnsaved)->getExcludedCutBodies();
    pUnsaved->close();
    closeView();
    const std::unique_ptr<TyDbDatabase> pReopened = reopenedAt(*mpDatabase, false, 27);
    TyDbViewRep* pView = openView(*pReopened, u"UNSAVED");
    ASSERT_NE(pView, nullptr);
    // Guards the comparison below, which would also hold if both sets were empty.
    EXPECT_FALSE(unsaved.empty());
    EXPECT_EQ(TyDbImpViewRep::of(pView)->getExcludedCutBodies(), unsaved);
    pView->close();
}

TEST_F(ViewRecordFiling, DamagedRoundTripSectionEndsWithItsEntries)
{
    populate(*mpDatabase, mpView, true);
    TyDbImpViewRep& view = *TyDbImpViewRep::of(mpView);
    // A count far beyond the one path the section holds.
    resbuf* pChain = tyutBuildList(TyDb::kDxfInt32, int32_t(INT_MAX), TyDb::kDxfInt32, int32_t(2), TyDb::kDxfInt64,
                                   int64_t(5), TyDb::kDxfInt64, int64_t(6), 0);
    // The chain stands for a count of 2147483647, then one path of length 2 with the entries 5 and
    // 6, and then it ends.
    ASSERT_NE(pChain, nullptr);
    ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(mpView, kSection, pChain), Tyrn::eOk);
    // The chain still belongs to the test after setRoundTrip, so it is released here.
    tyutRelRb(pChain);
    // Running out of entries is not an error: the complete path before the end is kept. populate
    // supplied {1, 2} and {3, 4, 5}, and the section contributes {5, 6}.
    EXPECT_EQ(view.roundTripIn(), Tyrn::eOk);
    // The paths are added to those the view has.
    EXPECT_EQ(view.getExcludedCutBodies(), (PathSet{{1, 2}, {3, 4, 5}, {5, 6}}));
}

// ----- Damaged records

TEST_F(ViewRecordFiling, DamagedRecordNeverReadsBackHalfRead)
{
    populate(*mpDatabase, mpView);
    TyDbMemoryDwgFiler binary(mpDatabase.get());
    ASSERT_EQ(mpView->dwgOutFields(&binary), Tyrn::eOk);
    TyDbMemoryDxfFiler text(mpDatabase.get());
    ASSERT_EQ(mpView->dxfOutFields(&text), Tyrn::eOk);
    const std::vector<uint8_t> bytes(binary.data(), binary.data() + binary.size());
    const size_t items = text.itemCount();

    TyDbViewRep* pTarget = addTarget(u"TARGET");
    const Snapshot before = snapshotOf(pTarget);
    // Tries each length from an empty record to one byte short of the whole. The same target
    // serves throughout, because a refused read has to leave it equal to the first snapshot.
    for (size_t length = 0; length < bytes.size(); ++length) {
        TyDbMemoryDwgFiler truncated(mpDatabase.get());
        truncated.setData(bytes.data(), length);
        if (pTarget->dwgInFields(&truncated) == Tyrn::eOk)
            ADD_FAILURE() << "a binary record cut after " << length << " of " << bytes.size() << " bytes was read";
        if (!(snapshotOf(pTarget) == before))
            ADD_FAILURE() << "a binary record cut after " << length << " bytes changed the view";
    }
    for (size_t kept = 0; kept < items; ++kept) {
        TyDbMemoryDxfFiler truncated(mpDatabase.get());
        // Keeps the first `kept` groups, so the cuts run from no group at all to all but the last
        // one.
        copyEdited(text, truncated, [kept](size_t index, resbuf&) { return index < kept; });
        truncated.rewind();
        if (pTarget->dxfInFields(&truncated) == Tyrn::eOk)
            ADD_FAILURE() << "a text record cut after " << kept << " of " << items << " groups was read";
        if (!(snapshotOf(pTarget) == before))
            ADD_FAILURE() << "a text record cut after " << kept << " groups changed the view";
    }
    pTarget->close();
}

TEST_F(ViewRecordFiling, DamagedCountIsRefusedWithoutAllocating)
{
    struct Case {
        const char* what;
        HandRecord record;
        TyDb::FilerType filerType;
    };
    Case cases[] = {
        {"cut definitions", {}, TyDb::kFileFiler},
        {"excluded cut bodies of an undo record", {}, TyDb::kUndoFiler},
        {"body instances of the logical tree", {}, TyDb::kFileFiler},
    };
    cases[0].record.cutDefinitionCount = INT_MAX;
    // This case needs the kUndoFiler type given in the table, because the reader does not expect
    // the part in a drawing's record.
    cases[1].record.undoPart = [](TyDbDwgFiler& filer) { filer.writeUInt32(UINT_MAX); };
    cases[2].record.logical = [](TyDbDwgFiler& filer) { filer.writeInt32(INT_MAX); };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbViewRep* pTarget = addTarget(std::u16string(u"TARGET ") + char16_t(u'A' + (&c - cases)));
        const Snapshot before = snapshotOf(pTarget);
        TyDbMemoryDwgFiler filer(mpDatabase.get(), c.filerType);
        writeHandRecord(filer, c.record);
        filer.rewind();
        // Called after the record has been written, so the sizes measured come from the read and
        // not from building the record.
        TyHvFailingAllocation::reset();
        // The counts promise up to 4294967295 entries, yet the read has to end as though the data
        // had simply run out.
        EXPECT_EQ(TyDbImpViewRep::of(pTarget)->dwgInFields(&filer), Tyrn::eEndOfFile);
        EXPECT_LT(TyHvFailingAllocation::largestSize(), 4096u) << "nothing is sized to the count";
        EXPECT_TRUE(snapshotOf(pTarget) == before);
        pTarget->close();
    }
}

// ----- The drawing's mark

TEST_F(ViewRecordFiling, ReadingAViewMarksItsDrawingAsHoldingViews)
{
    struct Case {
        const char* what;
        bool asText;
        TyDb::FilerType filerType;
        bool marked;
    };
    // The two forms differ: a binary read marks the drawing for a file record alone, while a text
    // read marks it for an undo record as well.
    const Case cases[] = {
        {"binary drawing record", false, TyDb::kFileFiler, true},
        {"binary undo record", false, TyDb::kUndoFiler, false},
        {"binary copy", false, TyDb::kCopyFiler, false},
        {"text drawing record", true, TyDb::kFileFiler, true},
        {"text undo record", true, TyDb::kUndoFiler, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each case, because the mark has to be clear before the read for the
        // result to mean anything.
        TyDbDatabase database;
        TyDbViewRep* pView = addView(database, u"VIEW");
        ASSERT_FALSE(tydbiHasDezirOzoViews(&database));
        if (c.asText) {
            TyDbMemoryDxfFiler filer(&database, c.filerType);
            ASSERT_EQ(TyDbImpViewRep::of(pView)->dxfOutFields(&filer), Tyrn::eOk);
            filer.rewind();
            EXPECT_EQ(TyDbImpViewRep::of(pView)->dxfInFields(&filer), Tyrn::eOk);
        } else {
            TyDbMemoryDwgFiler filer(&database, c.filerType);
            ASSERT_EQ(TyDbImpViewRep::of(pView)->dwgOutFields(&filer), Tyrn::eOk);
            filer.rewind();
            EXPECT_EQ(TyDbImpViewRep::of(pView)->dwgInFields(&filer), Tyrn::eOk);
        }
        EXPECT_EQ(tydbiHasDezirOzoViews(&database), c.marked);
        pView->close();
    }

    // A text filer without a database marks the host's working database.
    TyDbDatabase working;
    tydbHostApplicationServices()->setWorkingDatabase(&working);
    // The filer has no database of its own, and the view belongs to mpDatabase. The checks below
    // show that the mark goes to the working database and not to the view's.
    TyDbMemoryDxfFiler filer(nullptr, TyDb::kUndoFiler);
    ASSERT_EQ(TyDbImpViewRep::of(mpView)->dxfOutFields(&filer), Tyrn::eOk);
    filer.rewind();
    EXPECT_EQ(TyDbImpViewRep::of(mpView)->dxfInFields(&filer), Tyrn::eOk);
    EXPECT_TRUE(tydbiHasDezirOzoViews(&working));
    EXPECT_FALSE(tydbiHasDezirOzoViews(mpDatabase.get()));
    // `working` is a local object, so the host has to let go of it before the test ends and it is
    // destroyed.
    tydbHostApplicationServices()->setWorkingDatabase(nullptr);
}
