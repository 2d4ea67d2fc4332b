// The curve entities, the point and the polyline vertices filed in a drawing and read back in
// both forms, refused when a stored count is larger than the data, and undone after a change.
#include "TyDbTestFixture.h"

#include "db/TyDb3dPolyline.h"
#include "db/TyDb3dPolylineVertex.h"
#include "db/TyDbArc.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbLine.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSpline.h"
#include "db/TyDbUndoController.h"
#include "ge/TyGeMatrix3d.h"

#include <memory>
#include <vector>

// Puts one each of seven entities through a binary and a text save and reopen, feeds hand-written
// records to the field readers, and checks undo and cloning. addOneOfEach fills model space in a
// fixed order and expectOneOfEach looks the entities up by that position, going through
// modelSpaceEntities, so the two must be changed together. The refusal tests use entities on the
// stack and a memory filer that is written, rewound and read. The undo and clone tests work on
// entities that live in the fixture's database.
class CurveFilingTest : public DbTest {
protected:
    // The order of the calls fixes the index expectOneOfEach uses for each entity: the line is 0,
    // the circle 1, and so on to the point at 6. An entity added here needs its own block there
    // and a higher expected count.
    void addOneOfEach(TyDbDatabase* pDatabase)
    {
        addToModelSpace(pDatabase, new TyDbLine({1, 2, 3}, {4, 5, 6}));
        addToModelSpace(pDatabase, new TyDbCircle({1, 1, 1}, {0, 1, 0}, 2.5));
        addToModelSpace(pDatabase, new TyDbArc({0, 0, 1}, {1, 0, 0}, 3.0, 0.25, 2.0));
        auto* pEllipse = new TyDbEllipse;
        // The major axis (0, 3, 0) lies in the plane of the normal (0, 0, 1). Ratio, start and end
        // follow it as 0.5, 0.5 and 4.0, and are read back separately.
        pEllipse->set({2, 2, 2}, {0, 0, 1}, {0, 3, 0}, 0.5, 0.5, 4.0);
        addToModelSpace(pDatabase, pEllipse);
        const TyGeDoubleArray weights{1, 0.5, 1};
        // A NURBS curve needs as many knots as control points plus degree plus one, here 3 + 2 + 1
        // = 6. The spline is rational, so there is also one weight for each of the three points.
        addToModelSpace(pDatabase, new TyDbSpline(2, true, false, false, {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}},
                                                  TyGeDoubleArray{0, 0, 0, 1, 1, 1}, weights, 0.0, 1e-9));
        addToModelSpace(pDatabase, new TyDb3dPolyline(TyDb::k3dSimplePoly, {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}, true));
        addToModelSpace(pDatabase, new TyDbPoint({7, 8, 9}));
    }

    // Copies the ids out of the model space record, so the block table and the record are closed
    // again by the time the caller opens an entity. The ids keep the order of entityIds(), which
    // the callers index by position.
    std::vector<TyDbObjectId> modelSpaceEntities(TyDbDatabase* pDatabase)
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(pDatabase->blockTableId(), TyDb::kForRead);
        TyDbObjectId modelSpaceId;
        pBlocks->getAt(kTyDbModelSpace, modelSpaceId);
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(modelSpaceId, TyDb::kForRead);
        const TyDbObjectIdArray ids = pModelSpace->entityIds();
        return std::vector<TyDbObjectId>(ids.begin(), ids.end());
    }

    // A failing ASSERT returns from this helper only, and the test that called it carries on with
    // its next statement.
    void expectOneOfEach(TyDbDatabase* pDatabase)
    {
        const std::vector<TyDbObjectId> ids = modelSpaceEntities(pDatabase);
        // The count is checked first because the indexing below, up to ids[6], has no bounds check
        // of its own.
        ASSERT_EQ(ids.size(), 7u);
        {
            // Each entity is opened inside its own block, so it is closed before the next one is
            // opened.
            TyDbObjectPointer<TyDbLine> pLine(ids[0], TyDb::kForRead);
            ASSERT_EQ(pLine.openStatus(), Tyrn::eOk);
            EXPECT_EQ(pLine->startPoint(), TyGePoint3d(1, 2, 3));
            EXPECT_EQ(pLine->endPoint(), TyGePoint3d(4, 5, 6));
        }
        {
            TyDbObjectPointer<TyDbCircle> pCircle(ids[1], TyDb::kForRead);
            ASSERT_EQ(pCircle.openStatus(), Tyrn::eOk);
            EXPECT_EQ(pCircle->center(), TyGePoint3d(1, 1, 1));
            EXPECT_EQ(pCircle->normal(), TyGeVector3d(0, 1, 0));
            EXPECT_DOUBLE_EQ(pCircle->radius(), 2.5);
        }
        {
            TyDbObjectPointer<TyDbArc> pArc(ids[2], TyDb::kForRead);
            ASSERT_EQ(pArc.openStatus(), Tyrn::eOk);
            EXPECT_EQ(pArc->normal(), TyGeVector3d(1, 0, 0));
            EXPECT_DOUBLE_EQ(pArc->radius(), 3.0);
            EXPECT_DOUBLE_EQ(pArc->startAngle(), 0.25);
            EXPECT_DOUBLE_EQ(pArc->endAngle(), 2.0);
        }
        {
            TyDbObjectPointer<TyDbEllipse> pEllipse(ids[3], TyDb::kForRead);
            ASSERT_EQ(pEllipse.openStatus(), Tyrn::eOk);
            EXPECT_EQ(pEllipse->majorAxis(), TyGeVector3d(0, 3, 0));
            EXPECT_DOUBLE_EQ(pEllipse->radiusRatio(), 0.5);
            EXPECT_DOUBLE_EQ(pEllipse->startAngle(), 0.5);
            EXPECT_DOUBLE_EQ(pEllipse->endAngle(), 4.0);
        }
        {
            TyDbObjectPointer<TyDbSpline> pSpline(ids[4], TyDb::kForRead);
            ASSERT_EQ(pSpline.openStatus(), Tyrn::eOk);
            int degree = 0;
            bool rational = false;
            bool closed = false;
            bool periodic = false;
            TyGePoint3dArray points;
            TyGeDoubleArray knots;
            TyGeDoubleArray weights;
            // Both tolerances start with values other than the expected 0.0 and 1e-9, so a call
            // that left them untouched would fail below.
            double controlPointTol = 1.0;
            double knotTol = 0.0;
            pSpline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, controlPointTol,
                                  knotTol);
            EXPECT_EQ(degree, 2);
            EXPECT_TRUE(rational);
            EXPECT_EQ(points, (TyGePoint3dArray{{0, 0, 0}, {1, 1, 0}, {2, 0, 1}}));
            EXPECT_EQ(knots, (TyGeDoubleArray{0, 0, 0, 1, 1, 1}));
            EXPECT_EQ(weights, (TyGeDoubleArray{1, 0.5, 1}));
            EXPECT_DOUBLE_EQ(controlPointTol, 0.0);
            EXPECT_DOUBLE_EQ(knotTol, 1e-9);
        }
        {
            TyDbObjectPointer<TyDb3dPolyline> pPolyline(ids[5], TyDb::kForRead);
            ASSERT_EQ(pPolyline.openStatus(), Tyrn::eOk);
            EXPECT_TRUE(pPolyline->isClosed());
            EXPECT_EQ(pPolyline->vertexPositions(), (TyGePoint3dArray{{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}));
            // The polyline hands out a raw iterator that the caller must delete, hence the
            // unique_ptr.
            std::unique_ptr<TyDb3dPolylineVertexIterator> pIterator(pPolyline->vertexIterator());
            TyDb3dPolylineVertex* pVertex = nullptr;
            ASSERT_EQ(pIterator->getVertex(pVertex, TyDb::kForRead), Tyrn::eOk);
            // The owner must be the polyline as found in this database, which shows that the link
            // between vertex and polyline was restored along with the coordinates.
            EXPECT_EQ(pVertex->ownerId(), ids[5]);
            // getVertex gave a raw pointer to an opened object, so no smart pointer closes it at
            // the end of the block.
            pVertex->close();
        }
        TyDbObjectPointer<TyDbPoint> pPoint(ids[6], TyDb::kForRead);
        ASSERT_EQ(pPoint.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pPoint->position(), TyGePoint3d(7, 8, 9));
    }
};

TEST_F(CurveFilingTest, ABlockHoldingOneOfEachIsSavedAndReopenedInBothForms)
{
    addOneOfEach(db());
    // Both passes write the same source database, so a mismatch in just one of them points at that
    // form's writer or reader.
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf(asText ? "curves.tdx" : "curves.tyd");
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        // A new database for each pass keeps the text pass from finding entities that the binary
        // pass read.
        TyDbDatabase reopened(false, true);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        expectOneOfEach(&reopened);
    }
}

TEST_F(CurveFilingTest, StoredCountsLargerThanTheDataLeftAreRefusedBeforeAnythingIsSized)
{
    TyDbSpline spline;
    TyDbMemoryDwgFiler splineData(db());
    // The qualified call bypasses virtual dispatch and writes just the entity part of the record.
    // The spline's own fields can then be written by hand in the order its reader takes them.
    spline.TyDbEntity::dwgOutFields(&splineData);
    splineData.writeInt16(1);
    splineData.writeInt16(2);
    for (int i = 0; i < 3; ++i)
        splineData.writeBool(false);
    splineData.writeDouble(0.0);
    splineData.writeDouble(0.0);
    // The count is 1,073,741,824 with no data after it. It is positive, so a check for negative
    // counts alone would let it through, and even at eight bytes an element it would ask for 8
    // GiB.
    splineData.writeInt32(1 << 30);
    // The filer stands at the end of what was written, and the reader has to start from the first
    // field.
    splineData.rewind();
    EXPECT_EQ(spline.dwgInFields(&splineData), Tyrn::eInvalidInput);
    // The spline was empty before the read and must still be so, although its leading fields were
    // readable before the count was refused.
    EXPECT_TRUE(spline.isNull());

    // This polyline starts with one vertex and open, so the checks below can tell an untouched
    // object from one that was cleared or half read.
    TyDb3dPolyline polyline(TyDb::k3dSimplePoly, {{1, 1, 1}}, false);
    TyDbMemoryDwgFiler polylineData(db());
    polyline.TyDbEntity::dwgOutFields(&polylineData);
    polylineData.writeInt16(1);
    polylineData.writeInt16(TyDb::k3dSimplePoly);
    // The flag is the opposite of the polyline's own state. isClosed() still answering false below
    // shows that the flag was not applied before the count was refused.
    polylineData.writeBool(true);
    polylineData.writeInt32(1 << 30);
    polylineData.rewind();
    EXPECT_EQ(polyline.dwgInFields(&polylineData), Tyrn::eInvalidInput);
    EXPECT_FALSE(polyline.isClosed());
    EXPECT_EQ(polyline.vertexPositions(), (TyGePoint3dArray{{1, 1, 1}}));
}

TEST_F(CurveFilingTest, ANewerClassVersionIsRefused)
{
    TyDbLine line({1, 1, 1}, {2, 2, 2});
    TyDbMemoryDwgFiler data(db());
    line.TyDbEntity::dwgOutFields(&data);
    // The class version follows the entity part. The other hand-written records here put 1 in this
    // place, and 2 is newer than the line's reader accepts.
    data.writeInt16(2);
    // Two complete points follow, so the refusal comes from the version and not from a record that
    // ends early.
    data.writePoint3d({0, 0, 0});
    data.writePoint3d({0, 0, 0});
    data.rewind();
    EXPECT_EQ(line.dwgInFields(&data), Tyrn::eMakeMeProxy);
    // The stored end point was (0, 0, 0), so (2, 2, 2) shows that the line was left as it was.
    EXPECT_EQ(line.endPoint(), TyGePoint3d(2, 2, 2));
}

TEST_F(CurveFilingTest, UndoPutsBackAChangedArcAndAChangedVertex)
{
    // Both entities are added before the undo group opens, so undoing the group takes back the
    // changes and leaves the entities in the drawing.
    const TyDbObjectId arcId = addToModelSpace(db(), new TyDbArc({0, 0, 0}, TyGeVector3d::kZAxis, 1.0, 0.0, 1.0));
    const TyDbObjectId polylineId
        = addToModelSpace(db(), new TyDb3dPolyline(TyDb::k3dSimplePoly, {{0, 0, 0}, {1, 0, 0}}, false));
    {
        // Locals are destroyed in reverse order, so declaring the group first means that the
        // polyline and the arc are closed before the group ends. Keep it ahead of the pointers.
        TyDbUndoGroup group(db());
        TyDbObjectPointer<TyDbArc> pArc(arcId, TyDb::kForWrite);
        pArc->setRadius(4.0);
        pArc->setEndAngle(2.0);
        TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForWrite);
        // The polyline is changed in two ways: its existing vertices move up by 1 in z, and a
        // third vertex is appended. Undo has to reverse both to give the two original positions.
        pPolyline->transformBy(TyGeMatrix3d::translation({0, 0, 1}));
        auto* pVertex = new TyDb3dPolylineVertex({9, 9, 9});
        pPolyline->appendVertex(pVertex);
        // The vertex stays open after it is appended. The caller closes it but must not delete it,
        // as it now belongs to the polyline.
        pVertex->close();
    }
    // A single undo covers everything done inside the group, to both entities.
    ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    TyDbObjectPointer<TyDbArc> pArc(arcId, TyDb::kForRead);
    EXPECT_DOUBLE_EQ(pArc->radius(), 1.0);
    EXPECT_DOUBLE_EQ(pArc->endAngle(), 1.0);
    TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForRead);
    EXPECT_EQ(pPolyline->vertexPositions(), (TyGePoint3dArray{{0, 0, 0}, {1, 0, 0}}));
}

TEST_F(CurveFilingTest, AClonedPolylineOwnsClonesOfItsVertices)
{
    const TyDbObjectId polylineId
        = addToModelSpace(db(), new TyDb3dPolyline(TyDb::k3dSimplePoly, {{0, 0, 0}, {1, 0, 0}}, false));
    TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForRead);
    TyDbObjectId modelSpaceId;
    pBlocks->getAt(kTyDbModelSpace, modelSpaceId);
    // The table is closed by hand because the pointer would otherwise hold it open for reading
    // throughout the clone.
    pBlocks.close();
    TyDbIdMapping idMap;
    TyDbObjectIdArray ids;
    ids.append(polylineId);
    // The clone goes into the same model space as its source, so the list read next has the
    // original at index 0 and the clone at index 1.
    ASSERT_EQ(db()->deepCloneObjects(ids, modelSpaceId, idMap), Tyrn::eOk);
    const std::vector<TyDbObjectId> entities = modelSpaceEntities(db());
    ASSERT_EQ(entities.size(), 2u);
    TyDbObjectPointer<TyDb3dPolyline> pClone(entities[1], TyDb::kForRead);
    ASSERT_EQ(pClone.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pClone->vertexPositions(), (TyGePoint3dArray{{0, 0, 0}, {1, 0, 0}}));
    std::unique_ptr<TyDb3dPolylineVertexIterator> pIterator(pClone->vertexIterator());
    TyDb3dPolylineVertex* pVertex = nullptr;
    ASSERT_EQ(pIterator->getVertex(pVertex, TyDb::kForRead), Tyrn::eOk);
    // A clone that shared its vertices with the source would show entities[0] as the owner here.
    EXPECT_EQ(pVertex->ownerId(), entities[1]);
    pVertex->close();
}
