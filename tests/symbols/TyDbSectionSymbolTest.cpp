// The section line on the plate's base view: its records filed in both forms and refused when
// damaged or newer; the half-section rule; the labels that follow the style's labelling; the
// geometry from a chain of lines; grip moves that keep an arc through its midpoint and a moved
// label where the user put it; snaps by selection marker; and a transform that is not uniformly
// scaled and orthogonal refused before anything moves; the exported style assignment.
#include "TyHvSketchFixture.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbDocumentManager.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLine.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeMatrix3d.h"
#include "md/TyDbDezirOzoSymbolDrawContext.h"
#include "md/TyDbSectionViewStyle.h"
#include "rx/TyHalvornUiService.h"
#include "symbols/TyDbImpSectionSymbol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyDbSymbolAssocEvaluationCallback.h"
#include "symbols/TyGripViewSymbolAppData.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// Kept outside the unnamed namespace so that googletest finds it by argument-dependent lookup on
// TyString. A failed comparison of labels then prints the quoted text instead of raw bytes.
inline void PrintTo(const TyString& text, std::ostream* pOut)
{
    *pOut << '"' << text.utf8() << '"';
}

namespace {

using namespace TyHvWholeRecord;

// Tests build a loose symbol with makeSymbol and keep it in a unique_ptr. Those that need it
// resident release it to addToLayout, and from then on reach it only through an object pointer
// that opens and closes it.
class SectionSymbolTest : public TyHvSketchTest {
protected:
    // A section line of the points on the base view, styled by the plate's section style, first
    // labelled "A"; not in the database.
    std::unique_ptr<TyDbSectionSymbol> makeSymbol(const TyGePoint3dArray& points)
    {
        // The statuses of these setters are not checked, so a refused argument shows only in the
        // assertions of the calling test.
        auto pSymbol = std::make_unique<TyDbSectionSymbol>();
        pSymbol->setOwningViewRep(mViewId);
        pSymbol->setSymbolStyleId(mSheet.sectionStyleId);
        pSymbol->setSectionPoints(points);
        // The label comes after the points because a label index must belong to an existing point.
        // The labelling test shows index 2 refused on a line of two points.
        pSymbol->setLabelNameAt(0, u"A");
        return pSymbol;
    }

    // Reads one label per section point in point order, so comparing the result also checks how
    // many points there are. The string is new on each turn, so a failed read cannot repeat the
    // name before it.
    std::vector<TyString> labelsOf(const TyDbSectionSymbol& symbol)
    {
        std::vector<TyString> labels;
        for (int i = 0; i < symbol.sectionPointsCount(); ++i) {
            TyString label;
            symbol.getLabelNameAt(i, label);
            labels.push_back(label);
        }
        return labels;
    }

    // Changes the style that every symbol from makeSymbol shares, so the setting stays until the
    // next call. The style is open for write only until pStyle goes out of scope, which leaves it
    // free for the symbols to open.
    void setContinuousLabeling(bool continuous)
    {
        TyDbObjectPointer<TyDbSectionViewStyle> pStyle(mSheet.sectionStyleId, TyDb::kForWrite);
        pStyle->setContinuousLabeling(continuous);
    }

    // Gives the tests the whole vertex array, so they can compare all points in one step instead
    // of value by value through the getters. The static_cast is unchecked and relies on the symbol
    // being a TyDbSectionSymbol.
    TyDbImpSectionSymbol& imp(TyDbSectionSymbol& symbol) { return *static_cast<TyDbImpSectionSymbol*>(symbol.imp()); }
};

TEST_F(SectionSymbolTest, ItsRecordsAreFiledAndReadBackInBothForms)
{
    // The legs (40, 0) and (0, 30) have a dot product of 0. That right angle makes the line a half
    // section, which both records must carry over.
    std::unique_ptr<TyDbSectionSymbol> pWritten = makeSymbol({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}});
    // A bulge belongs to the segment that starts at its point, so 0.25 on point 1 bends the
    // segment from point 1 to point 2.
    pWritten->setSectionPointAt(1, {40, 0, 0}, 0.25);
    pWritten->setViewDirectionLeft(true);
    pWritten->setLabelOffsetAt(2, {3, 4, 0});
    // Each form reads into a new symbol, so nothing the binary pass restored can hide a value that
    // the text pass lost.
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        TyDbSectionSymbol read;
        if (asText) {
            TyDbMemoryDxfFiler filer(mpDatabase.get());
            ASSERT_EQ(filer.fromText(textRecordOf(pWritten.get())), Tyrn::eOk);
            ASSERT_EQ(read.dxfInFields(&filer), Tyrn::eOk);
        } else {
            // The bytes stay in a named vector so that they live through the whole read, whether
            // or not the filer copies them.
            const std::vector<uint8_t> record = binaryRecordOf(pWritten.get());
            TyDbMemoryDwgFiler filer(mpDatabase.get());
            filer.setData(record.data(), record.size());
            ASSERT_EQ(read.dwgInFields(&filer), Tyrn::eOk);
        }
        EXPECT_EQ(imp(read).points(), imp(*pWritten).points());
        EXPECT_TRUE(read.isViewDirectionLeft());
        EXPECT_TRUE(read.isHalfSection());
        EXPECT_EQ(read.owningViewRep(), mViewId);
    }
}

TEST_F(SectionSymbolTest, ADamagedOrNewerRecordIsRefusedAndLeavesTheSymbolAsItWas)
{
    std::unique_ptr<TyDbSectionSymbol> pWritten = makeSymbol({{0, 0, 0}, {40, 0, 0}});
    // A target is resident and open for write while the damaged records are read into it. The text
    // check gets a target of its own, so it does not start from whatever the binary check left.
    TyDbObjectPointer<TyDbSectionSymbol> pTarget(addToLayout(new TyDbSectionSymbol), TyDb::kForWrite);
    expectEveryCutRefused(pTarget.object(), binaryRecordOf(pWritten.get()));
    TyDbObjectPointer<TyDbSectionSymbol> pTextTarget(addToLayout(new TyDbSectionSymbol), TyDb::kForWrite);
    expectEveryFailingReadAnswered(pTextTarget.object(), textRecordOf(pWritten.get()));
    // Builds a newer record out of a valid one. The search is for the class marker together with
    // its 70 group, because a 70 group alone could belong to another part of the record.
    const TyString record = textRecordOf(pWritten.get());
    const TyString part = u"100\nTyDbSectionSymbol\n 70\n0\n";
    const int at = record.find(part);
    // Without a match there is no place to cut. The test stops here rather than splice the record
    // at a meaningless position.
    ASSERT_GE(at, 0);
    TyDbMemoryDxfFiler filer(mpDatabase.get());
    // Only the value after group 70 changes, from 0 to 1. The text before and after the match is
    // joined back unchanged, so the refusal below can come from that number alone.
    ASSERT_EQ(filer.fromText(record.left(at) + TyString(u"100\nTyDbSectionSymbol\n 70\n1\n") +
                             record.mid(at + part.length())),
              Tyrn::eOk);
    TyDbSectionSymbol newer;
    // The answer eMakeMeProxy, unlike a plain read error, lets the host keep the object as a
    // proxy. The symbol has taken over no points by then, so its count is still 0.
    EXPECT_EQ(newer.dxfInFields(&filer), Tyrn::eMakeMeProxy);
    EXPECT_EQ(newer.sectionPointsCount(), 0);
}

TEST_F(SectionSymbolTest, ThreePointsAtARightAngleMakeAHalfSectionUntilTheNextGeometryEdit)
{
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}});
    EXPECT_TRUE(pSymbol->isHalfSection());
    // A fourth point does not end the half section: addSectionPoint leaves the earlier verdict
    // standing, while setSectionPoints below judges the shape anew.
    ASSERT_EQ(pSymbol->addSectionPoint({60, 30, 0}, 0.0), Tyrn::eOk);
    EXPECT_TRUE(pSymbol->isHalfSection());
    // The legs are now (40, 0) and (20, 30), with a dot product of 800 instead of 0, so three
    // points alone are not enough for a half section.
    ASSERT_EQ(pSymbol->setSectionPoints({{0, 0, 0}, {40, 0, 0}, {60, 30, 0}}), Tyrn::eOk);
    EXPECT_FALSE(pSymbol->isHalfSection());
    // One point makes no line, and one bulge does not match two points. Both calls are refused
    // before anything is stored, which is why the count below is still 3.
    EXPECT_EQ(pSymbol->setSectionPoints({{0, 0, 0}}), Tyrn::eInvalidInput);
    EXPECT_EQ(pSymbol->setSectionPoints({{0, 0, 0}, {1, 0, 0}}, {0.0}), Tyrn::eInvalidInput);
    EXPECT_EQ(pSymbol->sectionPointsCount(), 3);
    // An empty array is accepted and clears the line, although a single point is refused.
    ASSERT_EQ(pSymbol->setSectionPoints(TyGePoint3dArray()), Tyrn::eOk);
    EXPECT_EQ(pSymbol->sectionPointsCount(), 0);
}

TEST_F(SectionSymbolTest, LabelsFollowTheStylesLabelling)
{
    // Field first is the name given to point 0, and labels holds what all four points must then
    // read, in point order.
    struct Case {
        const char* name;
        bool continuous;
        const char16_t* first;
        std::vector<TyString> labels;
    };
    // With continuous labelling the lower-case "c" is stored as "C" and the following points count
    // on to "F". "A1" cannot be counted on from, so it is repeated even though the style is
    // continuous.
    const Case cases[] = {
        {"continuous from the third name", true, u"c", {u"C", u"D", u"E", u"F"}},
        {"all as the first", false, u"C", {u"C", u"C", u"C", u"C"}},
        {"a first label that is no default name", true, u"A1", {u"A1", u"A1", u"A1", u"A1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The style is set before the symbol is made, so all of its labels are worked out under
        // the labelling of this case.
        setContinuousLabeling(c.continuous);
        std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}});
        // Only point 0 is named here. The other three labels must follow from it, replacing those
        // that came from the "A" of makeSymbol.
        ASSERT_EQ(pSymbol->setLabelNameAt(0, c.first), Tyrn::eOk);
        EXPECT_EQ(labelsOf(*pSymbol), c.labels);
    }
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {10, 0, 0}});
    // Refused are a name with a hyphen, an empty name and an index equal to the number of points.
    // Two points allow only the indices 0 and 1.
    EXPECT_EQ(pSymbol->setLabelNameAt(0, u"A-A"), Tyrn::eInvalidInput);
    EXPECT_EQ(pSymbol->setLabelNameAt(0, u""), Tyrn::eInvalidInput);
    EXPECT_EQ(pSymbol->setLabelNameAt(2, u"B"), Tyrn::eInvalidInput);
    // Removing the first of two points keeps its label on the one left.
    ASSERT_EQ(pSymbol->setLabelNameAt(0, u"G"), Tyrn::eOk);
    // The last case left the style continuous, so the points read G and H before the removal, and
    // the remaining one must change from H to G. Removal may go down to one point, which
    // setSectionPoints would refuse.
    ASSERT_EQ(pSymbol->removeSectionPointAt(0), Tyrn::eOk);
    EXPECT_EQ(labelsOf(*pSymbol), std::vector<TyString>{u"G"});
}

TEST_F(SectionSymbolTest, TheGeometryIsTakenFromOneOpenChainOfLinesOnly)
{
    // The three lines ab, bc and ca form a closed triangle, and far touches none of them. The
    // cases hold plain pointers to these locals, so the lines must outlive the table.
    TyDbLine ab({0, 0, 0}, {10, 0, 0});
    TyDbLine bc({10, 0, 0}, {10, 10, 0});
    TyDbLine ca({10, 10, 0}, {0, 0, 0});
    TyDbLine far({50, 50, 0}, {60, 50, 0});
    struct Case {
        const char* name;
        TyArray<TyDbObject*> curves;
        Tyrn::ErrorStatus expected;
        int points;
    };
    // The open chain is passed with its second line first, so the order of the curves must not
    // matter. Its two lines share (10, 0) and give three points.
    const Case cases[] = {
        {"open chain", {&bc, &ab}, Tyrn::eOk, 3},
        {"closed", {&ab, &bc, &ca}, Tyrn::eInvalidInput, 2},
        {"broken", {&ab, &far}, Tyrn::eInvalidInput, 2},
        {"empty", {}, Tyrn::eInvalidInput, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from two points tells the outcomes apart: 3 means the chain was taken over, 2
        // means a refused call left the old line in place.
        std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {5, 5, 0}});
        EXPECT_EQ(pSymbol->setSymbolGeometry(c.curves), c.expected);
        EXPECT_EQ(pSymbol->sectionPointsCount(), c.points);
    }
}

TEST_F(SectionSymbolTest, MovingOneEndOfAnArcKeepsItThroughItsMidpoint)
{
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {10, 0, 0}});
    // The bulge is stored on the start point of the segment. A bulge of 1 is a half circle, so
    // over the chord of 10 the radius is 5 and the midpoint lies 5 from the chord.
    pSymbol->setSectionPointAt(0, {0, 0, 0}, 1.0);
    TyGePoint3d mid;
    ASSERT_EQ(TyDbDezirOzoSymbolDrawContext::getArcMidPoint(1.0, {0, 0, 0}, {10, 0, 0}, mid), Tyrn::eOk);
    // The grip data names a kind and an index, here section point 1. The call receives untyped
    // pointers, so the record must stay alive until it returns.
    TyGripViewSymbolAppData end({10, 0, 0}, kSectionPointGrip, 1);
    // Moving one end lengthens the chord to 12 and the bulge is worked out again. The circle
    // through both ends and the old midpoint has its centre 1 off the chord and a radius of √37,
    // about 6.08, so the bulge falls from 1 to about 0.847.
    ASSERT_EQ(pSymbol->moveGripPointsAt(TyDbVoidPtrArray{&end}, {2, 0, 0}, 0), Tyrn::eOk);
    TyGePoint3d moved;
    double bulge = 0.0;
    pSymbol->getSectionPointAt(1, moved);
    pSymbol->getBulgeAt(0, bulge);
    EXPECT_EQ(moved, TyGePoint3d(12, 0, 0));
    TyGePoint3d center;
    double radius = 0.0;
    double start = 0.0;
    double stop = 0.0;
    bool counterClockwise = false;
    ASSERT_TRUE(TyDbDezirOzoSymbolDrawContext::getArcData(bulge, {0, 0, 0}, moved, center, radius, start, stop,
                                                          counterClockwise));
    // The old midpoint lies on the new circle exactly when its distance from the centre equals the
    // radius. It need not be the middle of the new arc, so comparing midpoints would be wrong
    // here.
    EXPECT_NEAR(center.distanceTo(mid), radius, 1e-9);
    // Both ends and the midpoint together move the arc as it is.
    TyGripViewSymbolAppData first({0, 0, 0}, kSectionPointGrip, 0);
    // The second grip starts from (12, 0), where the first move left the end. The arc grip can
    // still use mid, since the arc was kept through it.
    TyGripViewSymbolAppData second({12, 0, 0}, kSectionPointGrip, 1);
    TyGripViewSymbolAppData arc(mid, kArcSegmentMidpointGrip, 0);
    ASSERT_EQ(pSymbol->moveGripPointsAt(TyDbVoidPtrArray{&first, &second, &arc}, {0, 3, 0}, 0), Tyrn::eOk);
    double kept = 0.0;
    pSymbol->getBulgeAt(0, kept);
    // A bulge depends only on the angle of the arc, so a plain shift by (0, 3) must leave it
    // unchanged. Fitting the arc again through the old midpoint would give another value.
    EXPECT_DOUBLE_EQ(kept, bulge);
}

TEST_F(SectionSymbolTest, ALabelMovedByGripStaysThroughLaterEditsUntilItIsReset)
{
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}});
    TyGeVector3d placed;
    // The offset before any move is the automatic one. It serves as the base for the moved offset
    // and as the value that the reset must bring back.
    pSymbol->getLabelOffsetAt(1, placed);
    TyGripViewSymbolAppData label({40, 0, 0}, kSectionLabelGrip, 1);
    ASSERT_EQ(pSymbol->moveGripPointsAt(TyDbVoidPtrArray{&label}, {5, 5, 0}, 0), Tyrn::eOk);
    TyGeVector3d moved;
    pSymbol->getLabelOffsetAt(1, moved);
    EXPECT_EQ(moved, placed + TyGeVector3d(5, 5, 0));
    // The same two points are set again, so this counts as a geometry edit while the automatic
    // offset stays comparable with the one read at the start.
    ASSERT_EQ(pSymbol->setSectionPoints({{0, 0, 0}, {40, 0, 0}}), Tyrn::eOk);
    TyGeVector3d kept;
    pSymbol->getLabelOffsetAt(1, kept);
    EXPECT_EQ(kept, moved);
    pSymbol->resetLabelOffsets(true);
    TyGeVector3d reset;
    pSymbol->getLabelOffsetAt(1, reset);
    EXPECT_EQ(reset, placed);
}

TEST_F(SectionSymbolTest, ASelectionMarkerSnapsToItsSegmentOnly)
{
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {10, 0, 0}, {10, 20, 0}});
    // The marker chooses the segments: 0 stands for all of them, 6 for segment 1, and 9 lies past
    // the last one. The modes are those named in the cases.
    struct Case {
        const char* name;
        int mode;
        TyGsMarker marker;
        TyGePoint3dArray snaps;
    };
    // Ends are listed segment by segment without removing duplicates, so the shared corner (10, 0)
    // appears twice, and the last point is listed once more at the end. The comparison covers
    // order and repeats.
    const Case cases[] = {
        {"ends of every segment", 1, 0, {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 20, 0}, {10, 20, 0}}},
        {"midpoint of segment 1", 2, 6, {{10, 10, 0}}},
        {"nearest on segment 1", 10, 6, {{10, 5, 0}}},
        {"a marker past the segments", 1, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TyGePoint3dArray snaps;
        TyArray<int> geomIds;
        // The pick point (3, 5) is 5 from segment 0 and 7 from segment 1, yet the nearest case
        // must answer (10, 5), so the marker outranks distance. A marker without a segment gives
        // eOk and no points, not an error.
        ASSERT_EQ(pSymbol->getOsnapPoints(c.mode, c.marker, {3, 5, 0}, {}, TyGeMatrix3d(), snaps, geomIds),
                  Tyrn::eOk);
        EXPECT_EQ(snaps, c.snaps);
    }
}

TEST_F(SectionSymbolTest, ATransformThatIsNotUniformlyScaledAndOrthogonalIsRefusedBeforeAnythingMoves)
{
    // The service has to be registered before the first transform. Without it the points stay
    // where they are, as the end of this test shows, and the check for (45, 5) would fail.
    tyrxRegisterHalvornUiService();
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}});
    // Taken before the refused transform, so that the comparison covers every vertex and not just
    // one point.
    const TyArray<TyDbSectionLineVertexData> before = imp(*pSymbol).points();
    EXPECT_EQ(pSymbol->transformBy(TyGeMatrix3d::scaling(TyGeScale3d(2, 1, 1))), Tyrn::eCannotScaleNonUniformly);
    EXPECT_EQ(imp(*pSymbol).points(), before);
    EXPECT_DOUBLE_EQ(pSymbol->scale(), 1.0);
    ASSERT_EQ(pSymbol->transformBy(TyGeMatrix3d::translation({5, 5, 0})), Tyrn::eOk);
    TyGePoint3d moved;
    pSymbol->getSectionPointAt(1, moved);
    EXPECT_EQ(moved, TyGePoint3d(45, 5, 0));
    tyrxRemoveHalvornUiService();
    // Without the user-interface service the section line does not follow.
    ASSERT_EQ(pSymbol->transformBy(TyGeMatrix3d::translation({5, 5, 0})), Tyrn::eOk);
    pSymbol->getSectionPointAt(1, moved);
    EXPECT_EQ(moved, TyGePoint3d(45, 5, 0));
}

}

namespace {

// The host program's side: counts the display updates and sees the document locked while the
// styles change.
class CountingApplication : public TyDbInternalApplicationInterface {
public:
    // Both calls feed one counter, so the test checks the total of display calls and not which of
    // the two was made.
    void updateChangedGraphics() override { ++mUpdates; }
    void updateDisplay() override { ++mUpdates; }
    int mUpdates = 0;
};

TEST_F(SectionSymbolTest, ASectionStyleIsGivenToSectionSymbolsInsideADocumentLock)
{
    // The release hands the symbol to the layout, so from here the test reaches it only by its id.
    const TyDbObjectId symbolId = addToLayout(makeSymbol({{0, 0, 0}, {40, 0, 0}}).release());
    auto* pOtherStyle = new TyDbSectionViewStyle;
    TyDbObjectId otherStyleId;
    {
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(mpDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
        ASSERT_EQ(pNamedObjects->setAt(u"OTHER SECTION STYLE", pOtherStyle, otherStyleId), Tyrn::eOk);
        // The new style is still open after it is filed. It has to be closed before the assignment
        // or a symbol can open it by its id.
        pOtherStyle->close();
    }
    CountingApplication application;
    // The host keeps a pointer to this local object, so the test must take it back before the
    // object goes out of scope.
    tydbHostApplicationServices()->setInternalApplicationInterface(&application);
    TyApDocument* pDocument = tyapDocManager()->addDocument(mpDatabase.get());
    // The null id in the list is passed over and does not make the call fail. The symbol beside it
    // still gets the style.
    EXPECT_TRUE(TyDezirOzoSetViewStyleForEntities({symbolId, TyDbObjectId()}, otherStyleId, 1));
    {
        // The inner scope closes the symbol again, so this read does not keep it open during the
        // second assignment.
        TyDbObjectPointer<TyDbSectionSymbol> pSymbol(symbolId, TyDb::kForRead);
        EXPECT_EQ(pSymbol->symbolStyleId(), otherStyleId);
    }
    // A count of 0 shows that the lock taken for the change was released again.
    EXPECT_EQ(pDocument->lockCount(), 0);
    EXPECT_EQ(application.mUpdates, 2);
    // A detail style is no section symbol's, and changes nothing.
    EXPECT_FALSE(TyDezirOzoSetViewStyleForEntities({symbolId}, mSheet.detailStyleId, 1));
    TyDbObjectPointer<TyDbSectionSymbol> pSymbol(symbolId, TyDb::kForRead);
    EXPECT_EQ(pSymbol->symbolStyleId(), otherStyleId);
    // The count is still 2, so a refused assignment asks for no display update.
    EXPECT_EQ(application.mUpdates, 2);
    tyapDocManager()->removeDocument(mpDatabase.get());
    tydbHostApplicationServices()->setInternalApplicationInterface(nullptr);
}

}

namespace {

// Frees the grip records of a query.
struct GripRecords {
    TyDbGripDataPtrArray mGrips;
    // The query fills the array with records that the caller must free. A destructor does this
    // even when a failed assertion leaves the test early.
    ~GripRecords()
    {
        for (TyDbGripData* pGrip : mGrips)
            delete pGrip;
    }
};

TEST_F(SectionSymbolTest, GripsStandForPointsMidpointsAndTheEndLabels)
{
    tyrxRegisterHalvornUiService();
    // The defaulted comparison lets two vectors be compared as a whole, so a missing, extra or
    // reordered grip fails the case.
    struct Grip {
        uint32_t kind;
        uint32_t index;
        uint16_t flags;
        bool operator==(const Grip&) const = default;
    };
    // Kind 0 stands for points, 1 for segment midpoints and 3 for end labels. Two points give 2 +
    // 1 + 2 = 5 grips; a half section of three points gives 3 + 2 + 1 = 6. Flags of 3 mean both
    // bits are set, which only point grips of a three-point line have.
    struct Case {
        const char* name;
        TyGePoint3dArray points;
        std::vector<Grip> grips;
    };
    // Flag bit 1 says the direction can flip; bit 0 that a point may be removed (three points).
    const Case cases[] = {
        {"two points", {{0, 0, 0}, {40, 0, 0}}, {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {3, 0, 2}, {3, 1, 2}}},
        {"three points", {{0, 0, 0}, {40, 0, 0}, {60, 30, 0}},
         {{0, 0, 3}, {1, 0, 2}, {0, 1, 3}, {1, 1, 2}, {0, 2, 3}, {3, 0, 2}, {3, 2, 2}}},
        {"a half section has no last label grip", {{0, 0, 0}, {40, 0, 0}, {40, 30, 0}},
         {{0, 0, 3}, {1, 0, 2}, {0, 1, 3}, {1, 1, 2}, {0, 2, 3}, {3, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol(c.points);
        GripRecords records;
        ASSERT_EQ(pSymbol->getGripPoints(records.mGrips, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eOk);
        std::vector<Grip> grips;
        for (const TyDbGripData* pGrip : records.mGrips) {
            // The cast is unchecked and relies on the symbol attaching this data type to every
            // grip it returns.
            const auto* pData = static_cast<const TyGripViewSymbolAppData*>(pGrip->appData());
            grips.push_back({pData->mKind, pData->mIndex, pData->mFlags});
        }
        EXPECT_EQ(grips, c.grips);
        // The symbol is told that its grips are going while the records still exist. They are
        // freed at the end of the turn, before the symbol itself.
        pSymbol->gripStatus(TyDb::kGripsToBeDeleted);
    }
    tyrxRemoveHalvornUiService();
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}});
    GripRecords none;
    // Without the service the query still answers eOk but hands out no grips.
    ASSERT_EQ(pSymbol->getGripPoints(none.mGrips, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eOk);
    EXPECT_TRUE(none.mGrips.isEmpty());
}

TEST_F(SectionSymbolTest, TheDefinitionIsAnInvisiblePolylineOfTheSketchBlock)
{
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}, {60, 30, 0}});
    pSymbol->setSectionPointAt(1, {40, 0, 0}, 0.5);
    TyRxSectionSketch* pSketch = manager().create<TyRxSectionSketch>();
    ASSERT_NE(pSketch, nullptr);
    ASSERT_EQ(pSymbol->createDefinition(pSketch), Tyrn::eOk);
    // The shared tag ties the symbol to its sketch, and so to the definition that updateDefinition
    // has to find.
    EXPECT_EQ(pSymbol->imp()->sketchTag(), pSketch->sketchTag());
    {
        // While this pointer holds the definition open for read it cannot be opened for write,
        // which provokes the failure checked at the end of the block. Leaving the block closes it
        // for the steps that follow.
        TyDbObjectPointer<TyDbPolyline> pDefinition(pSketch->definitionEntityId(), TyDb::kForRead);
        ASSERT_EQ(pDefinition.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pDefinition->ownerId(), sketchBlockId());
        EXPECT_EQ(pDefinition->visibility(), TyDb::kInvisible);
        ASSERT_EQ(pDefinition->numVerts(), 3u);
        double bulge = 0.0;
        pDefinition->getBulgeAt(1, bulge);
        EXPECT_DOUBLE_EQ(bulge, 0.5);
        // A definition that cannot be opened for write cannot be brought up to date.
        EXPECT_EQ(pSymbol->updateDefinition(), Tyrn::eNullObjectPointer);
    }
    // A symbol outside the database (a dragged copy) brings the private copy of its definition up
    // to date and leaves the resident definition as it was.
    TyDbEntity* pCopy = symbolEvaluationCallback()->getDefinitionEntityCopy(pSketch->definitionEntityId());
    ASSERT_NE(pCopy, nullptr);
    ASSERT_EQ(pSymbol->setSectionPointAt(1, {40, 5, 0}, 0.5), Tyrn::eOk);
    // Writes into the copy fetched above, so pCopy shows the new vertex without being fetched
    // again.
    ASSERT_EQ(pSymbol->updateDefinition(), Tyrn::eOk);
    TyGePoint3d copied;
    TyDbPolyline::cast(pCopy)->getPointAt(1, copied);
    TyDbObjectPointer<TyDbPolyline> pDefinition(pSketch->definitionEntityId(), TyDb::kForRead);
    TyGePoint3d resident;
    pDefinition->getPointAt(1, resident);
    // Point 1 moved from (40, 0) to (40, 5), so the two vertices lie 5 apart. A distance holds
    // even when the definition is kept in a shifted or turned frame of the same scale.
    EXPECT_NEAR(copied.distanceTo(resident), 5.0, 1e-9);
}

TEST_F(SectionSymbolTest, ADraggedCopyWithNoPrivateDefinitionYetMakesOneInsteadOfFailing)
{
    std::unique_ptr<TyDbSectionSymbol> pSymbol = makeSymbol({{0, 0, 0}, {40, 0, 0}, {60, 30, 0}});
    TyRxSectionSketch* pSketch = manager().create<TyRxSectionSketch>();
    ASSERT_NE(pSketch, nullptr);
    ASSERT_EQ(pSymbol->createDefinition(pSketch), Tyrn::eOk);
    ASSERT_EQ(pSymbol->setSectionPointAt(1, {40, 5, 0}, 0.0), Tyrn::eOk);
    // Nothing asked for a copy of the definition before this update.
    ASSERT_EQ(pSymbol->updateDefinition(), Tyrn::eOk);
    // This request would itself hand out a copy, so a non-null answer proves little. That the
    // update had already written into one is shown by the distance of 5 at the end.
    auto* pCopy = TyDbPolyline::cast(symbolEvaluationCallback()->getDefinitionEntityCopy(pSketch->definitionEntityId()));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->database(), nullptr);
    // The stored definition is closed again and kept its vertex where it was.
    TyDbObjectPointer<TyDbPolyline> pDefinition(pSketch->definitionEntityId(), TyDb::kForWrite);
    // Opening for write succeeds only when nobody else holds the definition, so a pointer left
    // open by the update would show here.
    ASSERT_EQ(pDefinition.openStatus(), Tyrn::eOk);
    TyGePoint3d copied;
    TyGePoint3d resident;
    pCopy->getPointAt(1, copied);
    pDefinition->getPointAt(1, resident);
    EXPECT_NEAR(copied.distanceTo(resident), 5.0, 1e-9);
}

}
