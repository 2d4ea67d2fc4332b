// The detail boundary on the plate's base view: its records filed in both forms, older records
// read and newer or damaged ones refused; shape changes that carry the size over; one radius
// for a circle wherever it is used; size and direction setters; the model edge that leaves the
// style for good; grip moves of corners and quadrants; a transform that is not uniformly scaled
// and orthogonal refused before anything moves; and the detail sketch reading the boundary type.
#include "TyHvSketchFixture.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbCircle.h"
#include "db/TyDbExtents.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeMatrix3d.h"
#include "md/TyDbDetailViewStyle.h"
#include "rx/TyHalvornUiService.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbImpDetailSymbol.h"
#include "symbols/TyDbSymbolAssocEvaluationCallback.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyGripViewSymbolAppData.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// Lets GoogleTest print a TyString as quoted UTF-8 in a failure message. It stands outside the
// unnamed namespace because GoogleTest finds it by argument-dependent lookup, which searches the
// namespace of TyString itself.
inline void PrintTo(const TyString& text, std::ostream* pOut)
{
    *pOut << '"' << text.utf8() << '"';
}

namespace {

using namespace TyHvWholeRecord;

// Frees the grip records of a query.
struct GripRecords {
    // Filled by getGripPoints with records that the caller has to delete. The tests declare the
    // struct after the symbol, so the records go before the symbol does.
    TyDbGripDataPtrArray mGrips;
    ~GripRecords()
    {
        for (TyDbGripData* pGrip : mGrips)
            delete pGrip;
    }
};

class DetailSymbolTest : public TyHvSketchTest {
protected:
    // A detail boundary of the shape and size about (100, 50) on the base view, styled by the
    // plate's detail style, identified "B"; not in the database.
    std::unique_ptr<TyDbDetailSymbol> makeSymbol(TyDbDetailSymbol::BoundaryType type, const TyGeVector2d& size)
    {
        auto pSymbol = std::make_unique<TyDbDetailSymbol>();
        pSymbol->setOwningViewRep(mViewId);
        pSymbol->setSymbolStyleId(mSheet.detailStyleId);
        // The type goes straight into the field, past setBoundaryType, which would also rework the
        // size and replace a definition entity. The size set next stays as given: a circle made
        // with {10, 20} keeps both values, which the radius test relies on.
        imp(*pSymbol).writableFields().mBoundaryType = type;
        pSymbol->setBoundarySize(size);
        // The z of 7 is there to be dropped: the tests expect the origin at (100, 50, 0).
        pSymbol->setOrigin({100, 50, 7});
        pSymbol->setIdentifier(u"B");
        pSymbol->resetIdentifierPosition();
        return pSymbol;
    }

    static TyDbImpDetailSymbol& imp(const TyDbDetailSymbol& symbol)
    {
        return *static_cast<TyDbImpDetailSymbol*>(symbol.imp());
    }

    // The fields that a record carries, compared whole.
    static void expectSameRecord(const TyHvDetailSymbolFields& read, const TyHvDetailSymbolFields& written)
    {
        EXPECT_EQ(read.mModelEdgeType, written.mModelEdgeType);
        EXPECT_EQ(read.mBoundaryType, written.mBoundaryType);
        EXPECT_EQ(read.mOrigin, written.mOrigin);
        EXPECT_EQ(read.mSize, written.mSize);
        EXPECT_EQ(read.mIdentifier, written.mIdentifier);
        EXPECT_EQ(read.mOverrideBits, written.mOverrideBits);
        EXPECT_EQ(read.mModelEdgeOrigin, written.mModelEdgeOrigin);
        EXPECT_DOUBLE_EQ(read.mDetailViewScale, written.mDetailViewScale);
        EXPECT_DOUBLE_EQ(read.mOwningViewScale, written.mOwningViewScale);
        EXPECT_EQ(read.mIdentifierOffset, written.mIdentifierOffset);
        EXPECT_EQ(read.mModelEdgeDirection, written.mModelEdgeDirection);
    }

    // A rectangle with everything a record carries set away from its initial value.
    std::unique_ptr<TyDbDetailSymbol> makeFullSymbol()
    {
        std::unique_ptr<TyDbDetailSymbol> pSymbol = makeSymbol(TyDbDetailSymbol::kRectangular, {20, 10});
        pSymbol->setModelEdgeType(TyDbDetailViewStyle::kSmoothWithConnectionLine);
        pSymbol->setModelEdgeOrigin({300, 40, 0});
        pSymbol->setModelEdgeDirection({0, 1, 0});
        pSymbol->setDetailViewScale(4.0);
        pSymbol->setIdentifierPosition({90, 70, 0});
        TyDbSymbolVertexData vertex;
        // One vertex with a position and flags makes the list at the end of the record non-empty,
        // so that the round trip has something to compare there and the cuts also fall inside it.
        vertex.mPosition.set(1, 2, 0);
        vertex.mFlags = 5;
        imp(*pSymbol).writableFields().mVertices.append(vertex);
        return pSymbol;
    }
};

TEST_F(DetailSymbolTest, ItsRecordsAreFiledAndReadBackInBothForms)
{
    std::unique_ptr<TyDbDetailSymbol> pWritten = makeFullSymbol();
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        TyDbDetailSymbol read;
        if (asText) {
            TyDbMemoryDxfFiler filer(mpDatabase.get());
            ASSERT_EQ(filer.fromText(textRecordOf(pWritten.get())), Tyrn::eOk);
            ASSERT_EQ(read.dxfInFields(&filer), Tyrn::eOk);
        } else {
            const std::vector<uint8_t> record = binaryRecordOf(pWritten.get());
            TyDbMemoryDwgFiler filer(mpDatabase.get());
            filer.setData(record.data(), record.size());
            ASSERT_EQ(read.dwgInFields(&filer), Tyrn::eOk);
        }
        expectSameRecord(imp(read).fields(), imp(*pWritten).fields());
        EXPECT_EQ(imp(read).fields().mVertices, imp(*pWritten).fields().mVertices);
        EXPECT_TRUE(imp(read).fields().mModelEdgeOriginKnown);
        EXPECT_EQ(read.owningViewRep(), mViewId);
    }
}

TEST_F(DetailSymbolTest, ADamagedRecordIsRefusedAndLeavesTheSymbolAsItWas)
{
    std::unique_ptr<TyDbDetailSymbol> pWritten = makeFullSymbol();
    // The target is a plain new symbol in the layout. It has to be open for write to be read into,
    // and its records must differ from those of the full symbol, because the check ends by
    // expecting the whole record to change it.
    TyDbObjectPointer<TyDbDetailSymbol> pTarget(addToLayout(new TyDbDetailSymbol), TyDb::kForWrite);
    expectEveryCutRefused(pTarget.object(), binaryRecordOf(pWritten.get()));
    // A second new target is needed, since the first has taken the full record by now. Reading the
    // same values into it again would leave its text as it was and fail the last check.
    TyDbObjectPointer<TyDbDetailSymbol> pTextTarget(addToLayout(new TyDbDetailSymbol), TyDb::kForWrite);
    expectEveryFailingReadAnswered(pTextTarget.object(), textRecordOf(pWritten.get()));
}

TEST_F(DetailSymbolTest, AnOlderRecordReadsWithoutVertexRecordsAndANewerOrMisorderedOneIsRefused)
{
    std::unique_ptr<TyDbDetailSymbol> pWritten = makeSymbol(TyDbDetailSymbol::kCircular, {10, 0});
    pWritten->setOrigin({123.5, 50, 0});
    // Binary, each value after its one-byte tag: the version stands before the two type bytes
    // and the origin; the count of vertex records (none) ends the record.
    std::vector<uint8_t> current = binaryRecordOf(pWritten.get());
    // The x of the origin serves as a landmark: its eight bytes, as they lie in memory, are
    // searched for in the record, and the version is reached by counting back from there.
    const double originX = 123.5;
    uint8_t pattern[8];
    std::memcpy(pattern, &originX, sizeof pattern);
    const auto found = std::search(current.begin(), current.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(found, current.end());
    // Seven bytes back from x: one for the origin's tag, two for each of the two type values with
    // their tags, and two for the version value, low byte first. The assertion on the current
    // version 1 catches a changed layout before the cases patch the wrong byte.
    const size_t versionAt = size_t(found - current.begin()) - 7;
    ASSERT_EQ(current[versionAt], 1);
    struct Case {
        const char* name;
        uint8_t version;
        size_t dropped;
        Tyrn::ErrorStatus expected;
    };
    // Five bytes are the tag and the four-byte count of vertex records, which version 0 does not
    // have. Version 2 drops no bytes, so the version alone causes the refusal.
    const Case cases[] = {
        {"version 0 without the count", 0, 5, Tyrn::eOk},
        {"version 2", 2, 0, Tyrn::eMakeMeProxy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> record = current;
        record[versionAt] = c.version;
        record.resize(record.size() - c.dropped);
        TyDbDetailSymbol read;
        TyDbMemoryDwgFiler filer(mpDatabase.get());
        filer.setData(record.data(), record.size());
        EXPECT_EQ(read.dwgInFields(&filer), c.expected);
        EXPECT_EQ(read.origin() == TyGePoint3d(123.5, 50, 0), c.expected == Tyrn::eOk);
        EXPECT_EQ(imp(read).fields().mModelEdgeOriginKnown, c.expected == Tyrn::eOk);
    }
    // Text: the same versions, and an item out of place.
    const TyString record = textRecordOf(pWritten.get());
    // The head ends with the version, group 70, and the tail is the zero vertex count, group 90.
    // The body is what follows the head, tail included, so each case can put another version
    // before it, drop the count or slip an extra item in.
    const TyString head = u"100\nTyDbDetailSymbol\n 70\n1\n";
    const int at = record.find(head);
    ASSERT_GE(at, 0);
    const TyString tail = u" 90\n0\n";
    ASSERT_EQ(record.right(tail.length()), tail);
    const TyString body = record.mid(at + head.length());
    struct TextCase {
        const char* name;
        TyString text;
        Tyrn::ErrorStatus expected;
    };
    const TextCase textCases[] = {
        {"version 0 without the count",
         record.left(at) + TyString(u"100\nTyDbDetailSymbol\n 70\n0\n") + body.left(body.length() - tail.length()),
         Tyrn::eOk},
        {"version 2", record.left(at) + TyString(u"100\nTyDbDetailSymbol\n 70\n2\n") + body, Tyrn::eMakeMeProxy},
        {"a word where the model-edge type belongs",
         record.left(at) + head + TyString(u" 90\n1\n") + body, Tyrn::eBadDxfSequence},
    };
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(c.name);
        TyDbMemoryDxfFiler filer(mpDatabase.get());
        ASSERT_EQ(filer.fromText(c.text), Tyrn::eOk);
        TyDbDetailSymbol read;
        EXPECT_EQ(read.dxfInFields(&filer), c.expected);
        EXPECT_EQ(read.origin() == TyGePoint3d(123.5, 50, 0), c.expected == Tyrn::eOk);
    }
}

TEST_F(DetailSymbolTest, ChangingTheShapeCarriesTheSizeOver)
{
    std::unique_ptr<TyDbDetailSymbol> pSymbol = makeSymbol(TyDbDetailSymbol::kRectangular, {20, 10});
    struct Step {
        TyDbDetailSymbol::BoundaryType type;
        TyGeVector2d size;
    };
    // The rectangle of 20 by 10 becomes a circle with the diameter 20, the larger side, stored as
    // {20, 0}. Going back gives a square with that diameter for both sides, so the height of 10 is
    // lost. Setting the rectangle again changes nothing.
    const Step steps[] = {
        {TyDbDetailSymbol::kCircular, {20, 0}},
        {TyDbDetailSymbol::kRectangular, {20, 20}},
        {TyDbDetailSymbol::kRectangular, {20, 20}},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(pSymbol->setBoundaryType(step.type), Tyrn::eOk);
        EXPECT_EQ(pSymbol->boundaryType(), step.type);
        EXPECT_EQ(pSymbol->boundarySize(), step.size);
    }
    // Without an owning view the shape changes but the change is answered.
    TyDbDetailSymbol loose;
    loose.setBoundarySize({20, 10});
    EXPECT_EQ(loose.setBoundaryType(TyDbDetailSymbol::kRectangular), kOwningViewNotOpened);
    EXPECT_EQ(loose.boundarySize(), TyGeVector2d(20, 20));
}

TEST_F(DetailSymbolTest, ANewShapeGetsANewDefinitionEntityInTheSketch)
{
    std::unique_ptr<TyDbDetailSymbol> pSymbol = makeSymbol(TyDbDetailSymbol::kRectangular, {20, 10});
    TyRxDetailSketch* pSketch = manager().create<TyRxDetailSketch>();
    ASSERT_NE(pSketch, nullptr);
    ASSERT_EQ(pSymbol->createDefinition(pSketch), Tyrn::eOk);
    const TyDbObjectId rectangleId = pSketch->definitionEntityId();
    {
        // The inner block closes the polyline again, so that the rectangle is not still open for
        // reading when the shape change replaces it.
        TyDbObjectPointer<TyDbPolyline> pRectangle(rectangleId, TyDb::kForRead);
        ASSERT_EQ(pRectangle.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pRectangle->numVerts(), 4u);
        EXPECT_TRUE(pRectangle->isClosed());
    }
    ASSERT_EQ(pSymbol->setBoundaryType(TyDbDetailSymbol::kCircular), Tyrn::eOk);
    ASSERT_NE(pSketch->definitionEntityId(), rectangleId);
    TyDbObjectPointer<TyDbCircle> pCircle(pSketch->definitionEntityId(), TyDb::kForRead);
    ASSERT_EQ(pCircle.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pCircle->ownerId(), sketchBlockId());
    EXPECT_EQ(pCircle->visibility(), TyDb::kInvisible);
}

TEST_F(DetailSymbolTest, ADraggedCopyWithNoPrivateDefinitionYetMakesOneInsteadOfFailing)
{
    std::unique_ptr<TyDbDetailSymbol> pSymbol = makeSymbol(TyDbDetailSymbol::kCircular, {20, 0});
    TyRxDetailSketch* pSketch = manager().create<TyRxDetailSketch>();
    ASSERT_NE(pSketch, nullptr);
    ASSERT_EQ(pSymbol->createDefinition(pSketch), Tyrn::eOk);
    // The definition was made at the diameter 20; the new size of 30 must reach a private copy,
    // not that stored circle.
    ASSERT_EQ(pSymbol->setBoundarySize({30, 0}), Tyrn::eOk);
    // Nothing asked for a copy of the definition before this update.
    ASSERT_EQ(pSymbol->updateDefinition(), Tyrn::eOk);
    auto* pCopy = TyDbCircle::cast(symbolEvaluationCallback()->getDefinitionEntityCopy(pSketch->definitionEntityId()));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->database(), nullptr);
    // The stored definition is closed again and kept its size.
    TyDbObjectPointer<TyDbCircle> pDefinition(pSketch->definitionEntityId(), TyDb::kForWrite);
    ASSERT_EQ(pDefinition.openStatus(), Tyrn::eOk);
    // Radius 15 over radius 10 is 1.5. The ratio is compared rather than the two radii, so that a
    // scale shared by both circles does not matter.
    EXPECT_NEAR(pCopy->radius() / pDefinition->radius(), 1.5, 1e-9);
}

TEST_F(DetailSymbolTest, ACircleHasHalfTheLargerOfWidthAndHeightAsItsRadiusEverywhere)
{
    // The height is the larger value on purpose: max(10, 20) / 2 = 10 is the radius, where taking
    // the width would give 5. From the centre (100, 50) the extents then end at (110, 60).
    std::unique_ptr<TyDbDetailSymbol> pSymbol = makeSymbol(TyDbDetailSymbol::kCircular, {10, 20});
    TyRxDetailSketch* pSketch = manager().create<TyRxDetailSketch>();
    ASSERT_NE(pSketch, nullptr);
    ASSERT_EQ(pSymbol->createDefinition(pSketch), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbCircle> pDefinition(pSketch->definitionEntityId(), TyDb::kForRead);
        ASSERT_EQ(pDefinition.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pDefinition->ownerId(), sketchBlockId());
        EXPECT_EQ(pDefinition->visibility(), TyDb::kInvisible);
    }
    TyDbExtents extents;
    ASSERT_EQ(pSymbol->getGeomExtents(extents), Tyrn::eOk);
    EXPECT_EQ(extents.maxPoint(), TyGePoint3d(110, 60, 0));
    TyArray<TyGeCurve3d*> curves;
    ASSERT_EQ(imp(*pSymbol).getSymbolCurves(curves), Tyrn::eOk);
    ASSERT_EQ(curves.length(), 1);
    EXPECT_DOUBLE_EQ(static_cast<TyGeCircArc3d*>(curves[0])->radius(), 10.0);
    // getSymbolCurves hands its curves over, so the test deletes the one it got.
    delete curves[0];
    // The connection line's snaps start on the same circle, and so do the quadrant grips.
    pSymbol->setModelEdgeType(TyDbDetailViewStyle::kSmoothWithConnectionLine);
    pSymbol->setModelEdgeOrigin({200, 50, 0});
    TyGePoint3dArray snaps;
    TyArray<int> geomIds;
    ASSERT_EQ(pSymbol->getOsnapPoints(1, 0, {}, {}, TyGeMatrix3d(), snaps, geomIds), Tyrn::eOk);
    // The line runs along y = 50 from the boundary towards the model edge origin at x = 200 and is
    // cut at both ends: it starts at 100 + 10 = 110 on the circle and ends 10 short of the far
    // point, at 190.
    EXPECT_EQ(snaps, TyGePoint3dArray({{110, 50, 0}, {190, 50, 0}}));
    tyrxRegisterHalvornUiService();
    GripRecords records;
    ASSERT_EQ(pSymbol->getGripPoints(records.mGrips, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eOk);
    TyGePoint3dArray quadrants;
    for (const TyDbGripData* pGrip : records.mGrips) {
        if (static_cast<const TyGripViewSymbolAppData*>(pGrip->appData())->mKind == kCircleQuadrantGrip)
            quadrants.append(pGrip->gripPoint());
    }
    EXPECT_EQ(quadrants, TyGePoint3dArray({{110, 50, 0}, {100, 60, 0}, {90, 50, 0}, {100, 40, 0}}));
    pSymbol->gripStatus(TyDb::kGripsToBeDeleted);
    tyrxRemoveHalvornUiService();
    // Stretching the east quadrant outwards by 1 gives the diameter 22.
    TyGripViewSymbolAppData east({110, 50, 0}, kCircleQuadrantGrip, 0);
    ASSERT_EQ(pSymbol->moveGripPointsAt(TyDbVoidPtrArray{&east}, {1, 0, 0}, 0), Tyrn::eOk);
    // A quadrant grip writes the diameter into both width and height, while setBoundaryType stores
    // {20, 0} for a circle. Both forms give the right radius, as the larger value counts.
    EXPECT_EQ(pSymbol->boundarySize(), TyGeVector2d(22, 22));
}

TEST_F(DetailSymbolTest, SizeAndModelEdgeDirectionRefuseZeroAndKeepWhatWasStored)
{
    struct Case {
        const char* name;
        TyGeVector3d given;
        Tyrn::ErrorStatus expected;
        TyGeVector3d stored;
    };
    // The direction is flattened to the sheet plane and brought to unit length. {0, 0, 2} has
    // nothing left once z is dropped and is refused like zero, leaving the initial x direction;
    // {3, 4, 5} becomes {3, 4} over its length 5, so {0.6, 0.8, 0}.
    const Case cases[] = {
        {"along z only", {0, 0, 2}, Tyrn::eInvalidInput, {1, 0, 0}},
        {"zero", {0, 0, 0}, Tyrn::eInvalidInput, {1, 0, 0}},
        {"slanted", {3, 4, 5}, Tyrn::eOk, {0.6, 0.8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TyDbDetailSymbol symbol;
        EXPECT_EQ(symbol.setModelEdgeDirection(c.given), c.expected);
        EXPECT_TRUE(symbol.modelEdgeDirection().isEqualTo(c.stored));
    }
    TyDbDetailSymbol symbol;
    // Signs are dropped, so -4 becomes 4, and a size of zero in both values is refused without
    // touching the stored one.
    EXPECT_EQ(symbol.setBoundarySize({-4, 3}), Tyrn::eOk);
    EXPECT_EQ(symbol.boundarySize(), TyGeVector2d(4, 3));
    EXPECT_EQ(symbol.setBoundarySize({0, 0}), Tyrn::eInvalidInput);
    EXPECT_EQ(symbol.boundarySize(), TyGeVector2d(4, 3));
    EXPECT_EQ(symbol.setPickPoints({{0, 0, 0}}), Tyrn::eInvalidInput);
    // The first point is the centre and the second lies on the circle: their distance is 5, from 3
    // across and 4 up, which gives the diameter 10. One point alone gives no distance and is
    // refused above.
    EXPECT_EQ(symbol.setPickPoints({{1, 1, 0}, {4, 5, 0}}), Tyrn::eOk);
    EXPECT_EQ(symbol.boundarySize(), TyGeVector2d(10, 0));
}

TEST_F(DetailSymbolTest, AModelEdgeThatLeavesTheStyleIsNoLongerTouchedByTheStyle)
{
    std::unique_ptr<TyDbDetailSymbol> pSymbol = makeSymbol(TyDbDetailSymbol::kCircular, {10, 0});
    EXPECT_FALSE(pSymbol->isOverriddenProperty(TyDbDetailSymbol::kModelEdgeProperty));
    ASSERT_EQ(pSymbol->imp()->updateFromStyle(), Tyrn::eOk);
    EXPECT_EQ(pSymbol->modelEdgeType(), TyDbDetailViewStyle::kSmooth);
    EXPECT_FALSE(pSymbol->isOverriddenProperty(TyDbDetailSymbol::OverriddenProperty(7)));
    // Setting the type on the symbol marks it as overridden, which the query shows for the value 7
    // by turning from false to true. The second updateFromStyle then has to leave kJagged alone.
    ASSERT_EQ(pSymbol->setModelEdgeType(TyDbDetailViewStyle::kJagged), Tyrn::eOk);
    EXPECT_TRUE(pSymbol->isOverriddenProperty(TyDbDetailSymbol::OverriddenProperty(7)));
    ASSERT_EQ(pSymbol->imp()->updateFromStyle(), Tyrn::eOk);
    EXPECT_EQ(pSymbol->modelEdgeType(), TyDbDetailViewStyle::kJagged);
    // The identifier is stored in upper case; an empty one is refused.
    EXPECT_EQ(pSymbol->setIdentifier(u"c2"), Tyrn::eOk);
    TyString identifier;
    pSymbol->getIdentifier(identifier);
    EXPECT_EQ(identifier, TyString(u"C2"));
    EXPECT_EQ(pSymbol->setIdentifier(u""), Tyrn::eInvalidInput);
}

TEST_F(DetailSymbolTest, GripsResizeAboutTheFixedCentre)
{
    tyrxRegisterHalvornUiService();
    struct Case {
        const char* name;
        TyDbDetailSymbol::BoundaryType type;
        TyHvSymbolGripKind kind;
        uint32_t index;
        TyGeVector3d offset;
        TyGeVector2d size;
    };
    // A size is twice the distance of the moved grip from the fixed centre (100, 50). The right
    // corner goes from x = 110 to 112, so the width is 2 * 12 = 24. The north edge goes from y =
    // 55 to 47, past the centre, and lying 3 below it still gives a height of 6. The west quadrant
    // goes from x = 90 to 94, 6 away, so the diameter is 12.
    const Case cases[] = {
        {"top-right corner to the right", TyDbDetailSymbol::kRectangular, kRectangleCornerGrip, 9, {2, 0, 0},
         {24, 10}},
        {"top-left corner up", TyDbDetailSymbol::kRectangular, kRectangleCornerGrip, 6, {0, 1, 0}, {20, 12}},
        {"north edge down past the centre", TyDbDetailSymbol::kRectangular, kRectangleEdgeMidpointGrip, 1,
         {0, -8, 0}, {20, 6}},
        {"west quadrant inwards", TyDbDetailSymbol::kCircular, kCircleQuadrantGrip, 2, {4, 0, 0}, {12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TyDbDetailSymbol> pSymbol = makeSymbol(c.type, {20, 10});
        // The grip carries an empty point, so the expected sizes have to come from its kind and
        // index and the symbol's own boundary.
        TyGripViewSymbolAppData grip({}, c.kind, c.index);
        ASSERT_EQ(pSymbol->moveGripPointsAt(TyDbVoidPtrArray{&grip}, c.offset, 0), Tyrn::eOk);
        EXPECT_EQ(pSymbol->boundarySize(), c.size);
        EXPECT_EQ(pSymbol->origin(), TyGePoint3d(100, 50, 0));
    }
    // A rectangle's grips: identifier, centre, corners, then edge points; each at a place of
    // its own.
    std::unique_ptr<TyDbDetailSymbol> pSymbol = makeSymbol(TyDbDetailSymbol::kRectangular, {20, 10});
    GripRecords records;
    ASSERT_EQ(pSymbol->getGripPoints(records.mGrips, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eOk);
    std::vector<std::pair<uint32_t, uint32_t>> grips;
    for (const TyDbGripData* pGrip : records.mGrips) {
        const auto* pData = static_cast<const TyGripViewSymbolAppData*>(pGrip->appData());
        grips.emplace_back(pData->mKind, pData->mIndex);
    }
    // Each pair is a kind and an index. The indexes are shared out over the rectangle's grips:
    // edge points 0 to 3, centre 4, identifier 5, corners 6 to 9. The corner moves in this test
    // use the same numbers.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {9, 5}, {5, 4}, {8, 6}, {8, 7}, {8, 8}, {8, 9}, {6, 0}, {6, 1}, {6, 2}, {6, 3}};
    EXPECT_EQ(grips, expected);
    pSymbol->gripStatus(TyDb::kGripsToBeDeleted);
    // A moved identifier stays where the user put it through later resizing until it is reset.
    const TyGePoint3d placed = pSymbol->identifierPosition();
    TyGripViewSymbolAppData identifier(placed, kDetailIdentifierGrip, 5);
    ASSERT_EQ(pSymbol->moveGripPointsAt(TyDbVoidPtrArray{&identifier}, {3, 3, 0}, 0), Tyrn::eOk);
    TyGripViewSymbolAppData corner({}, kRectangleCornerGrip, 9);
    ASSERT_EQ(pSymbol->moveGripPointsAt(TyDbVoidPtrArray{&corner}, {2, 0, 0}, 0), Tyrn::eOk);
    // The width goes from 20 to 24 and back to 20, so the boundary ends as it began. The
    // identifier's place can then be compared with the first one: the difference is the user's
    // move alone, and the reset must lead back exactly.
    ASSERT_EQ(pSymbol->moveGripPointsAt(TyDbVoidPtrArray{&corner}, {-2, 0, 0}, 0), Tyrn::eOk);
    EXPECT_EQ(pSymbol->identifierPosition(), placed + TyGeVector3d(3, 3, 0));
    ASSERT_EQ(pSymbol->resetIdentifierPosition(), Tyrn::eOk);
    EXPECT_EQ(pSymbol->identifierPosition(), placed);
    tyrxRemoveHalvornUiService();
}

TEST_F(DetailSymbolTest, ATransformThatIsNotUniformlyScaledAndOrthogonalIsRefusedBeforeAnythingMoves)
{
    tyrxRegisterHalvornUiService();
    std::unique_ptr<TyDbDetailSymbol> pSymbol = makeSymbol(TyDbDetailSymbol::kRectangular, {20, 10});
    const TyGePoint3d identifier = pSymbol->identifierPosition();
    // A factor of 2 in x alone is refused. The origin, size, identifier position and scale are
    // read back to show that none of them was changed before the refusal.
    EXPECT_EQ(pSymbol->transformBy(TyGeMatrix3d::scaling(TyGeScale3d(2, 1, 1))), Tyrn::eCannotScaleNonUniformly);
    EXPECT_EQ(pSymbol->origin(), TyGePoint3d(100, 50, 0));
    EXPECT_EQ(pSymbol->boundarySize(), TyGeVector2d(20, 10));
    EXPECT_EQ(pSymbol->identifierPosition(), identifier);
    EXPECT_DOUBLE_EQ(pSymbol->scale(), 1.0);
    // Scaling about the boundary's own centre keeps the origin fixed, so the size and the symbol's
    // scale are what doubles: 20 by 10 becomes 40 by 20.
    ASSERT_EQ(pSymbol->transformBy(TyGeMatrix3d::scaling(2.0, {100, 50, 0})), Tyrn::eOk);
    EXPECT_EQ(pSymbol->origin(), TyGePoint3d(100, 50, 0));
    EXPECT_EQ(pSymbol->boundarySize(), TyGeVector2d(40, 20));
    EXPECT_DOUBLE_EQ(pSymbol->scale(), 2.0);
    tyrxRemoveHalvornUiService();
    // Without the user-interface service the boundary does not follow.
    ASSERT_EQ(pSymbol->transformBy(TyGeMatrix3d::translation({5, 5, 0})), Tyrn::eOk);
    // The call answers eOk here too, so the status alone does not tell whether the boundary moved.
    EXPECT_EQ(pSymbol->origin(), TyGePoint3d(100, 50, 0));
}

TEST_F(DetailSymbolTest, TheDetailSketchChecksItsDefinitionByTheSymbolsBoundaryType)
{
    struct Case {
        const char* name;
        TyDbDetailSymbol::BoundaryType made;
        TyDbDetailSymbol::BoundaryType checked;
        TyRxSketchObject::TyHvSketchObjValidateStatus expected;
    };
    const Case cases[] = {
        {"a circle for a circle", TyDbDetailSymbol::kCircular, TyDbDetailSymbol::kCircular,
         TyRxSketchObject::kSketchValid},
        {"a rectangle for a rectangle", TyDbDetailSymbol::kRectangular, TyDbDetailSymbol::kRectangular,
         TyRxSketchObject::kSketchValid},
        {"a rectangle for a circle", TyDbDetailSymbol::kRectangular, TyDbDetailSymbol::kCircular,
         TyRxSketchObject::kSketchWrongGeometry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TyDbDetailSymbol> pSymbol = makeSymbol(c.made, {20, 10});
        TyRxDetailSketch* pSketch = manager().create<TyRxDetailSketch>();
        ASSERT_NE(pSketch, nullptr);
        ASSERT_EQ(pSymbol->createDefinition(pSketch), Tyrn::eOk);
        // The type is changed in the field after the definition was made. setBoundaryType would
        // replace the definition with a matching one, and the wrong pairing of the last case could
        // not come about.
        imp(*pSymbol).writableFields().mBoundaryType = c.checked;
        pSketch->setSymbolObjId(addToLayout(pSymbol.release()));
        EXPECT_EQ(pSketch->validate(), c.expected);
    }
    // A symbol of another class has no boundary type.
    TyRxDetailSketch* pSketch = manager().create<TyRxDetailSketch>();
    std::unique_ptr<TyDbDetailSymbol> pSymbol = makeSymbol(TyDbDetailSymbol::kCircular, {20, 0});
    ASSERT_EQ(pSymbol->createDefinition(pSketch), Tyrn::eOk);
    // The definition is a circle that a detail symbol made, the pairing found valid above, so the
    // class of the linked symbol alone causes the refusal.
    pSketch->setSymbolObjId(addToLayout(new TyDbSectionSymbol));
    EXPECT_EQ(pSketch->validate(), TyRxSketchObject::kSketchWrongGeometry);
}

}
