// The 3D polyline and its vertices: vertices added with the polyline, the vertex walk skipping
// erased vertices, appended vertices taking the polyline's properties, properties reaching the
// vertices, erasing with the polyline and moving.
#include "TyDbTestFixture.h"

#include "db/TyDb3dPolyline.h"
#include "db/TyDb3dPolylineVertex.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeMatrix3d.h"

#include <memory>
#include <vector>

// The helpers open what they need and close it on return. A test that holds the polyline for write
// has to let go of it before it calls walk or positions.
class PolylineTest : public DbTest {
protected:
    TyDbObjectId addPolyline(const TyGePoint3dArray& points, bool closed = false)
    {
        return addToModelSpace(db(), new TyDb3dPolyline(TyDb::k3dSimplePoly, points, closed));
    }

    // The vertex ids the walk visits.
    std::vector<TyDbObjectId> walk(TyDbObjectId polylineId)
    {
        // The caller owns the iterator. It is declared after the polyline's pointer and so is
        // destroyed first, while the polyline is still open.
        TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForRead);
        std::unique_ptr<TyDb3dPolylineVertexIterator> pIterator(pPolyline->vertexIterator());
        std::vector<TyDbObjectId> ids;
        for (; !pIterator->done(); pIterator->step())
            ids.push_back(pIterator->objectId());
        return ids;
    }

    // Asks the polyline itself rather than the iterator, so the tests can compare two ways of
    // reading the same vertices.
    TyGePoint3dArray positions(TyDbObjectId polylineId)
    {
        TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForRead);
        return pPolyline->vertexPositions();
    }

    // A vertex in a database is an object with its own id, so it is erased without opening the
    // polyline.
    void eraseVertex(TyDbObjectId vertexId)
    {
        TyDbObjectPointer<TyDb3dPolylineVertex> pVertex(vertexId, TyDb::kForWrite);
        ASSERT_EQ(pVertex->erase(), Tyrn::eOk);
    }

    // The record gets its name before it is added, as the table keeps its records by name. It is
    // closed here, and the id is what the tests go on with.
    TyDbObjectId addLayer(const char16_t* name)
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(db()->layerTableId(), TyDb::kForWrite);
        auto* pLayer = new TyDbLayerTableRecord;
        pLayer->setName(name);
        TyDbObjectId id;
        EXPECT_EQ(pLayers->add(id, pLayer), Tyrn::eOk);
        pLayer->close();
        return id;
    }
};

TEST_F(PolylineTest, VerticesEnterTheDatabaseWithThePolylineOwnedByIt)
{
    const TyDbObjectId polylineId = addPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const std::vector<TyDbObjectId> ids = walk(polylineId);
    ASSERT_EQ(ids.size(), 3u);
    for (const TyDbObjectId& id : ids) {
        TyDbObjectPointer<TyDb3dPolylineVertex> pVertex(id, TyDb::kForRead);
        ASSERT_EQ(pVertex.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pVertex->ownerId(), polylineId);
        // No layer was set on the polyline, so the vertices are expected on the drawing's current
        // one.
        EXPECT_EQ(pVertex->layerId(), db()->clayer());
    }
    EXPECT_EQ(positions(polylineId), (TyGePoint3dArray{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
}

TEST_F(PolylineTest, TheWalkSkipsErasedVerticesWhereverTheyStand)
{
    // Five vertices let the first, the middle and the last be erased in one go, so the walk has to
    // skip before it starts, between two steps and at its end. Numbers 1 and 3 are left, at x = 1
    // and x = 3.
    const TyDbObjectId polylineId = addPolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    const std::vector<TyDbObjectId> all = walk(polylineId);
    eraseVertex(all[0]);
    eraseVertex(all[2]);
    eraseVertex(all[4]);
    EXPECT_EQ(walk(polylineId), (std::vector<TyDbObjectId>{all[1], all[3]}));
    EXPECT_EQ(positions(polylineId), (TyGePoint3dArray{{1, 0, 0}, {3, 0, 0}}));
    TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForRead);
    TyGePoint3d start;
    // The start point belongs to the first vertex still standing, (1, 0, 0), and not to the erased
    // one at the origin.
    ASSERT_EQ(pPolyline->getStartPoint(start), Tyrn::eOk);
    EXPECT_EQ(start, TyGePoint3d(1, 0, 0));
}

TEST_F(PolylineTest, AWalkOverOnlyErasedVerticesIsDoneAtOnce)
{
    const TyDbObjectId polylineId = addPolyline({{0, 0, 0}, {1, 0, 0}});
    // walk has returned its finished list before the first erase, so no iterator is alive while
    // the vertices go.
    for (const TyDbObjectId& id : walk(polylineId))
        eraseVertex(id);
    TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForRead);
    std::unique_ptr<TyDb3dPolylineVertexIterator> pIterator(pPolyline->vertexIterator());
    EXPECT_TRUE(pIterator->done());
    TyDb3dPolylineVertex* pVertex = nullptr;
    // A walk that is done has no vertex to open: the call fails and the pointer stays null.
    EXPECT_EQ(pIterator->getVertex(pVertex, TyDb::kForRead), Tyrn::eInvalidInput);
    EXPECT_EQ(pVertex, nullptr);
}

TEST_F(PolylineTest, AnAppendedVertexTakesThePolylinesPropertiesAndComesLast)
{
    const TyDbObjectId layerId = addLayer(u"Edges");
    const TyDbObjectId polylineId = addPolyline({{0, 0, 0}, {1, 0, 0}});
    TyDbObjectId vertexId;
    {
        TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForWrite);
        // With false the properties stay on the polyline and do not go on to its two vertices.
        // What the new vertex shows later can only have come from the append.
        ASSERT_EQ(pPolyline->setLayer(layerId, false), Tyrn::eOk);
        ASSERT_EQ(pPolyline->setColorIndex(3, false), Tyrn::eOk);
        ASSERT_EQ(pPolyline->setVisibility(TyDb::kInvisible, false), Tyrn::eOk);
        auto* pVertex = new TyDb3dPolylineVertex({5, 5, 5});
        ASSERT_EQ(pPolyline->appendVertex(vertexId, pVertex), Tyrn::eOk);
        // The append leaves the vertex open, so it is closed here; otherwise the read openings
        // further down would meet an object still open for write.
        pVertex->close();
    }
    const std::vector<TyDbObjectId> ids = walk(polylineId);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.back(), vertexId);
    TyDbObjectPointer<TyDb3dPolylineVertex> pVertex(vertexId, TyDb::kForRead);
    EXPECT_EQ(pVertex->ownerId(), polylineId);
    EXPECT_EQ(pVertex->layerId(), layerId);
    EXPECT_EQ(pVertex->colorIndex(), 3);
    EXPECT_EQ(pVertex->visibility(), TyDb::kInvisible);
    EXPECT_EQ(pVertex->position(), TyGePoint3d(5, 5, 5));
}

TEST_F(PolylineTest, AppendingRefusesNoVertexAndAVertexThatHasAnOwner)
{
    const TyDbObjectId polylineId = addPolyline({{0, 0, 0}});
    const TyDbObjectId otherId = addPolyline({{0, 0, 0}});
    // The first vertex of a second polyline is in the database and has an owner already, which is
    // the case the append must refuse.
    const TyDbObjectId ownedId = walk(otherId).front();
    TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForWrite);
    EXPECT_EQ(pPolyline->appendVertex(nullptr), Tyrn::eNullEntityPointer);
    TyDbObjectPointer<TyDb3dPolylineVertex> pOwned(ownedId, TyDb::kForWrite);
    EXPECT_EQ(pPolyline->appendVertex(pOwned.object()), Tyrn::eAlreadyInDb);
    // walk opens the polyline for read, which needs this write opening ended first. The count of 1
    // then shows that neither refused call added anything.
    pPolyline.close();
    EXPECT_EQ(walk(polylineId).size(), 1u);
}

TEST_F(PolylineTest, VisibilityAndColourWithSubentitiesReachEveryVertex)
{
    const TyDbObjectId polylineId = addPolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    {
        TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForWrite);
        // Colour 5 goes on the polyline alone, so setting it to by-layer below is a real change of
        // the polyline's own value.
        ASSERT_EQ(pPolyline->setColorIndex(5, false), Tyrn::eOk);
        ASSERT_EQ(pPolyline->setVisibility(TyDb::kInvisible, true), Tyrn::eOk);
        ASSERT_EQ(pPolyline->setColorIndex(TyDb::kColorByLayer, true), Tyrn::eOk);
    }
    for (const TyDbObjectId& id : walk(polylineId)) {
        TyDbObjectPointer<TyDb3dPolylineVertex> pVertex(id, TyDb::kForRead);
        EXPECT_EQ(pVertex->visibility(), TyDb::kInvisible);
        EXPECT_EQ(pVertex->colorIndex(), TyDb::kColorByLayer);
    }
}

TEST_F(PolylineTest, PropertiesWithoutSubentitiesLeaveTheVerticesAlone)
{
    const TyDbObjectId polylineId = addPolyline({{0, 0, 0}, {1, 0, 0}});
    {
        TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForWrite);
        // The counterpart of the test above: with false the polyline becomes invisible while its
        // vertices keep their own visibility.
        ASSERT_EQ(pPolyline->setVisibility(TyDb::kInvisible, false), Tyrn::eOk);
    }
    for (const TyDbObjectId& id : walk(polylineId)) {
        TyDbObjectPointer<TyDb3dPolylineVertex> pVertex(id, TyDb::kForRead);
        EXPECT_EQ(pVertex->visibility(), TyDb::kVisible);
    }
}

TEST_F(PolylineTest, ErasingThePolylineErasesItsVerticesAndUnerasingBringsThemBack)
{
    const TyDbObjectId polylineId = addPolyline({{0, 0, 0}, {1, 0, 0}});
    // The ids are taken while the polyline can still be opened in the ordinary way; they go on
    // naming the same vertices after the erase and are asked directly.
    const std::vector<TyDbObjectId> ids = walk(polylineId);
    {
        TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForWrite);
        ASSERT_EQ(pPolyline->erase(), Tyrn::eOk);
    }
    EXPECT_TRUE(ids[0].isErased());
    EXPECT_TRUE(ids[1].isErased());
    {
        // The last argument allows an erased object to be opened; without it the polyline could
        // not be reached to be brought back. erase(false) undoes the erase, for the vertices as
        // well.
        TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForWrite, true);
        ASSERT_EQ(pPolyline->erase(false), Tyrn::eOk);
    }
    EXPECT_FALSE(ids[0].isErased());
    EXPECT_FALSE(ids[1].isErased());
}

TEST_F(PolylineTest, TransformingMovesEveryVertexAndTheTypeAndClosureAreKept)
{
    const TyDbObjectId polylineId = addPolyline({{0, 0, 0}, {1, 0, 0}}, true);
    TyDbObjectPointer<TyDb3dPolyline> pPolyline(polylineId, TyDb::kForWrite);
    // Moves by 2 along z, so (1, 0, 0) becomes (1, 0, 2). The positions are read through the same
    // write opening, before anything is closed.
    ASSERT_EQ(pPolyline->transformBy(TyGeMatrix3d::translation({0, 0, 2})), Tyrn::eOk);
    EXPECT_EQ(pPolyline->vertexPositions(), (TyGePoint3dArray{{0, 0, 2}, {1, 0, 2}}));
    EXPECT_TRUE(pPolyline->isClosed());
    // The cast yields a number that is not accepted as a type. The refusal must leave the earlier
    // type in place, which the next line checks.
    EXPECT_EQ(pPolyline->setPolyType(TyDb::Poly3dType(7)), Tyrn::eInvalidInput);
    EXPECT_EQ(pPolyline->polyType(), TyDb::k3dSimplePoly);
    ASSERT_EQ(pPolyline->makeOpen(), Tyrn::eOk);
    EXPECT_FALSE(pPolyline->isClosed());
}

TEST_F(PolylineTest, APolylineOutsideADatabaseWalksTheVerticesItHolds)
{
    // This polyline lives on the stack and never enters a drawing. It holds its vertices itself,
    // and the one appended here joins the two from the constructor.
    TyDb3dPolyline polyline(TyDb::k3dSimplePoly, {{0, 0, 0}, {1, 0, 0}}, false);
    ASSERT_EQ(polyline.appendVertex(new TyDb3dPolylineVertex({2, 0, 0})), Tyrn::eOk);
    std::unique_ptr<TyDb3dPolylineVertexIterator> pIterator(polyline.vertexIterator());
    TyGePoint3dArray seen;
    for (; !pIterator->done(); pIterator->step()) {
        // Ids are given out by a database, so these vertices have none, and getVertex is the way
        // to reach them.
        EXPECT_TRUE(pIterator->objectId().isNull());
        TyDb3dPolylineVertex* pVertex = nullptr;
        ASSERT_EQ(pIterator->getVertex(pVertex, TyDb::kForWrite), Tyrn::eOk);
        seen.append(pVertex->position());
    }
    EXPECT_EQ(seen, (TyGePoint3dArray{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
}
