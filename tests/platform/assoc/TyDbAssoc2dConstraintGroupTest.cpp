// 2D constraint groups: what they record and refuse, their dependencies on the constrained
// entities and their filing; and the persistent sub-entity protocol of polylines and circles.
#include "TyDbAssocTestFixture.h"

#include "assoc/TyDbAssoc2dConstraintGroup.h"
#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocPersSubentId.h"
#include "assoc/TyDbAssocPersSubentIdPE.h"
#include "assoc/TyDbCompoundObjectId.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCurve3d.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using Paths = TyArray<TyDbFullSubentPath>;

// Gives each test a closed 20 by 10 rectangle in model space and an empty constraint group in
// model space's network. It keeps only ids, so a test opens the objects itself and can look them
// up again by handle in another database.
class ConstraintGroupTest : public AssocTest {
protected:
    void SetUp() override
    {
        AssocTest::SetUp();
        auto* pRectangle = new TyDbPolyline;
        // Edge k runs from corner k to corner k + 1, counted from 1, and edge 4 closes back to
        // corner 1. Edge 1 is thus (0, 0) to (20, 0), and edge 2 is (20, 0) to (20, 10).
        const TyGePoint2d corners[] = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
        for (unsigned int i = 0; i < 4; ++i)
            pRectangle->addVertexAt(i, corners[i]);
        pRectangle->setClosed(true);
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(db()->modelSpaceId(), TyDb::kForWrite);
        ASSERT_EQ(pModelSpace->appendTyDbEntity(mPolylineId, pRectangle), Tyrn::eOk);
        pRectangle->close();
        // Passing true makes the network if model space has none yet, so the id can be opened for
        // write below.
        const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(db()->modelSpaceId(), true);
        pModelSpace.close();
        // The unique_ptr owns the group until the database has accepted it, so a failed assertion
        // frees it. The plane has an origin off zero and a Z axis for its second direction, so the
        // filing test can tell it from a default plane.
        auto pGroup = std::make_unique<TyDbAssoc2dConstraintGroup>(
            TyGePlane(TyGePoint3d(1, 2, 3), TyGeVector3d::kXAxis, TyGeVector3d::kZAxis));
        ASSERT_EQ(db()->addTyDbObject(mGroupId, pGroup.get()), Tyrn::eOk);
        pGroup.release()->close();
        TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForWrite);
        ASSERT_EQ(pNetwork->addAction(mGroupId, true), Tyrn::eOk);
    }

    // Builds the path of an edge by its index counted from 1; nothing here checks that the
    // polyline has such an edge.
    TyDbFullSubentPath edge(int64_t k) const
    {
        return TyDbFullSubentPath(mPolylineId, TyDbSubentId(TyDb::kEdgeSubentType, k));
    }

    TyDbObjectId mPolylineId;
    TyDbObjectId mGroupId;
};

}

// The steps run against one group and build on each other, so their order is part of the test.
TEST_F(ConstraintGroupTest, RecordsGeometryAndConstraintsAndAnswersWhatItHoldsAlready)
{
    TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(mGroupId, TyDb::kForWrite);
    using Type = TyGeomConstraint::GeomConstraintType;
    // The call is held in run and made only in the loop below, so each step meets the group as the
    // steps before it left it.
    struct Step {
        const char* what;
        std::function<Tyrn::ErrorStatus()> run;
        Tyrn::ErrorStatus expected;
    };
    // k is captured by value because the inner lambda outlives this call; a reference to the
    // parameter would dangle by the time the step runs.
    const auto geometry = [&](int64_t k) { return [&, k] { return pGroup->addConstrainedGeometry(edge(k)); }; };
    // The type and the paths are copied for the same reason, while the group is shared by
    // reference.
    const auto constrain = [&](Type type, Paths paths) {
        return [&, type, paths] { return pGroup->addGeometricalConstraint(type, paths); };
    };
    // The same perpendicular pair is refused while edge 2 is missing and accepted once it is in.
    // Edges 1 and 3 are each perpendicular to edge 2 and so already parallel, which gives a
    // different status from a repeated constraint. Horizontal takes a single edge here, and edge 2
    // is accepted although it runs along y.
    const Step steps[] = {
        {"the first edge", geometry(1), Tyrn::eOk},
        {"the first edge again", geometry(1), Tyrn::eAlreadyInGroup},
        {"no entity", [&] { return pGroup->addConstrainedGeometry(TyDbFullSubentPath()); }, Tyrn::eInvalidInput},
        {"a constraint on geometry not in the group", constrain(TyGeomConstraint::kPerpendicular, {edge(1), edge(2)}),
         Tyrn::eInvalidInput},
        {"the second edge", geometry(2), Tyrn::eOk},
        {"perpendicular", constrain(TyGeomConstraint::kPerpendicular, {edge(1), edge(2)}), Tyrn::eOk},
        {"the same the other way round", constrain(TyGeomConstraint::kPerpendicular, {edge(2), edge(1)}),
         Tyrn::eAlreadyInGroup},
        {"the third edge", geometry(3), Tyrn::eOk},
        {"the third edge perpendicular to the second", constrain(TyGeomConstraint::kPerpendicular, {edge(3), edge(2)}),
         Tyrn::eOk},
        {"parallel, held already through the second", constrain(TyGeomConstraint::kParallel, {edge(1), edge(3)}),
         Tyrn::eConstraintAlreadyHolds},
        {"horizontal of two edges", constrain(TyGeomConstraint::kHorizontal, {edge(1), edge(2)}), Tyrn::eInvalidInput},
        {"horizontal", constrain(TyGeomConstraint::kHorizontal, {edge(2)}), Tyrn::eOk},
        {"explicit", [&] { return pGroup->addExplicitConstraint({edge(1)}, 12.5); }, Tyrn::eOk},
    };
    // A mismatch is reported with the step's label, and the remaining steps still run.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.run(), step.expected);
    }
    // The repeated edge and the empty path left no entry, and the edges keep the order in which
    // they were added.
    EXPECT_EQ(pGroup->constrainedGeometry(), (Paths{edge(1), edge(2), edge(3)}));
    TyArray<TyGeomConstraint*> constraints;
    pGroup->getConstraints(constraints);
    // The four are two perpendiculars, one horizontal and the explicit one; refused steps add
    // nothing. This must be an assertion because index 3 is read next.
    ASSERT_EQ(constraints.length(), 4);
    EXPECT_NE(TyExplicitConstraint::cast(constraints[3]), nullptr);
    // The array was filled before the deletion, so the second call passes the same pointer and
    // must find it gone from the group.
    EXPECT_EQ(pGroup->deleteConstraint(constraints[3]), Tyrn::eOk);
    EXPECT_EQ(pGroup->deleteConstraint(constraints[3]), Tyrn::eNotInList);
    pGroup.close();

    // The group is found from the entity it constrains, once however many edges it holds.
    TyDbObjectPointer<TyDbPolyline> pPolyline(mPolylineId, TyDb::kForRead);
    TyDbObjectIdArray actions;
    ASSERT_EQ(TyDbAssocAction::getActionsDependentOnObject(pPolyline, true, true, actions), Tyrn::eOk);
    EXPECT_EQ(actions, (TyDbObjectIdArray{mGroupId}));
}

// Ids belong to one database, so what was filed is found again through handles, and the expected
// paths are rebuilt from the ids found.
TEST_F(ConstraintGroupTest, AGroupFilesWholeThroughBothForms)
{
    {
        // The inner scope closes the group before the database is filed.
        TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(mGroupId, TyDb::kForWrite);
        for (int64_t k = 1; k <= 2; ++k)
            ASSERT_EQ(pGroup->addConstrainedGeometry(edge(k)), Tyrn::eOk);
        ASSERT_EQ(pGroup->addGeometricalConstraint(TyGeomConstraint::kParallel, {edge(1), edge(2)}), Tyrn::eOk);
        ASSERT_EQ(pGroup->addExplicitConstraint({edge(2)}, 7.25), Tyrn::eOk);
    }
    // Each pass files the same source database, so both forms are held to the same expectations.
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        // Declared before the pointer to the group, so the database is destroyed after that
        // pointer.
        std::unique_ptr<TyDbDatabase> pReopened = reopen(asText);
        TyDbObjectId groupId, polylineId;
        ASSERT_EQ(pReopened->getTyDbObjectId(groupId, false, mGroupId.handle()), Tyrn::eOk);
        ASSERT_EQ(pReopened->getTyDbObjectId(polylineId, false, mPolylineId.handle()), Tyrn::eOk);
        TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(groupId, TyDb::kForRead);
        ASSERT_EQ(pGroup.openStatus(), Tyrn::eOk);
        TyGePoint3d origin;
        TyGeVector3d u, v;
        pGroup->getWorkPlane().getCoordSystem(origin, u, v);
        EXPECT_TRUE(origin.isEqualTo(TyGePoint3d(1, 2, 3)));
        EXPECT_TRUE(u.isEqualTo(TyGeVector3d::kXAxis));
        EXPECT_TRUE(v.isEqualTo(TyGeVector3d::kZAxis));
        // The fixture's edge() would name the polyline of the source database, and a comparison
        // with it would fail.
        const auto reopenedEdge = [&](int64_t k) {
            return TyDbFullSubentPath(polylineId, TyDbSubentId(TyDb::kEdgeSubentType, k));
        };
        EXPECT_EQ(pGroup->constrainedGeometry(), (Paths{reopenedEdge(1), reopenedEdge(2)}));
        TyArray<TyGeomConstraint*> constraints;
        pGroup->getConstraints(constraints);
        // Both constraints come back in the order they were added: parallel first, explicit
        // second.
        ASSERT_EQ(constraints.length(), 2);
        EXPECT_EQ(constraints[0]->constraintType(), TyGeomConstraint::kParallel);
        EXPECT_EQ(constraints[0]->geometry(), (Paths{reopenedEdge(1), reopenedEdge(2)}));
        // The cast gives null for another kind of constraint, so it is checked before the value is
        // read.
        const TyExplicitConstraint* pExplicit = TyExplicitConstraint::cast(constraints[1]);
        ASSERT_NE(pExplicit, nullptr);
        EXPECT_DOUBLE_EQ(pExplicit->value(), 7.25);
    }
}

// ----- The sub-entity protocol

namespace {

// The protocol is looked up through the entity's class and is not the caller's to delete. The
// result is null if the class has none.
TyDbAssocPersSubentIdPE* protocolOf(const TyDbEntity& entity)
{
    return TyDbAssocPersSubentIdPE::cast(entity.queryX(TyDbAssocPersSubentIdPE::desc()));
}

}

TEST_F(ConstraintGroupTest, PolylineEdgesRunFromVertexToVertexAndACircleHasOneEdgeAroundItsCentre)
{
    TyDbPolyline open;
    // The bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. Vertex
    // index 1 counts from 0 here and starts the segment that the protocol calls edge 2.
    for (unsigned int i = 0; i < 3; ++i)
        open.addVertexAt(i, TyGePoint2d(10.0 * i, 0), i == 1 ? 1.0 : 0.0);
    TyDbPolyline closed;
    // The copy has the same three vertices, so the closed flag alone accounts for the third edge.
    closed.copyFrom(&open);
    closed.setClosed(true);
    TyDbCircle circle(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, 2);
    struct Case {
        const char* what;
        const TyDbEntity* pEntity;
        int edges;
        int vertices;
        // The vertices of the last edge: start, end (0 for none), and the other vertices.
        int64_t lastStart, lastEnd;
        int others;
    };
    // Three vertices give two edges when open and three when closed. The circle's edge has no
    // start or end vertex, and its one vertex, the centre, is returned among the others.
    const Case cases[] = {
        {"open polyline", &open, 2, 3, 2, 3, 0},
        {"closed polyline: the last edge ends at the first vertex", &closed, 3, 3, 3, 1, 0},
        {"circle", &circle, 1, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbAssocPersSubentIdPE* pProtocol = protocolOf(*c.pEntity);
        ASSERT_NE(pProtocol, nullptr);
        TyArray<TyDbSubentId> edges, vertices;
        ASSERT_EQ(pProtocol->getAllSubentities(c.pEntity, TyDb::kEdgeSubentType, edges), Tyrn::eOk);
        ASSERT_EQ(pProtocol->getAllSubentities(c.pEntity, TyDb::kVertexSubentType, vertices), Tyrn::eOk);
        EXPECT_EQ(edges.length(), c.edges);
        EXPECT_EQ(vertices.length(), c.vertices);
        TyDbSubentId start, end;
        TyArray<TyDbSubentId> others;
        ASSERT_EQ(pProtocol->getEdgeVertexSubentities(c.pEntity, edges.last(), start, end, others), Tyrn::eOk);
        EXPECT_EQ(start.index(), c.lastStart);
        EXPECT_EQ(end.index(), c.lastEnd);
        EXPECT_EQ(others.length(), c.others);
        // No case has more than three edges, so index 9 is out of range for each of them.
        EXPECT_EQ(pProtocol->getEdgeVertexSubentities(c.pEntity, TyDbSubentId(TyDb::kEdgeSubentType, 9), start, end,
                                                      others),
                  Tyrn::eInvalidInput);
    }
    // Edge geometry: the open polyline's second segment is the half circle of its bulge 1.
    TyGeCurve3d* pCurve = nullptr;
    ASSERT_EQ(protocolOf(open)->getEdgeSubentityGeometry(&open, TyDbSubentId(TyDb::kEdgeSubentType, 2), pCurve),
              Tyrn::eOk);
    // The curve is handed over to the caller, so it is owned before the next assertion can leave
    // the test.
    const std::unique_ptr<TyGeCurve3d> pOwned(pCurve);
    // The type must be settled first because the static_cast below does not check it.
    ASSERT_EQ(pCurve->type(), TyGe::kCircArc3d);
    // The segment runs from (10, 0) to (20, 0); a half circle on a chord of 10 has radius 5 and
    // its centre at (15, 0).
    EXPECT_DOUBLE_EQ(static_cast<TyGeCircArc3d*>(pCurve)->radius(), 5.0);
    // Both points lie 5 from the centre, one on each side of the chord, so a half circle passes
    // through exactly one. The test leaves open which one.
    EXPECT_TRUE(pCurve->isOn(TyGePoint3d(15, -5, 0)) != pCurve->isOn(TyGePoint3d(15, 5, 0)));
    TyGePoint3d centre;
    ASSERT_EQ(protocolOf(circle)->getVertexSubentityGeometry(&circle, TyDbSubentId(TyDb::kVertexSubentType, 1), centre),
              Tyrn::eOk);
    EXPECT_TRUE(centre.isEqualTo(TyGePoint3d(5, 5, 0)));
}

// A vertex is named by its own identifier and a second index of 0, an edge by the identifiers of
// its two ends. The vertices are only appended here, so the expected identifiers are simply 1 to
// 3.
TEST_F(ConstraintGroupTest, PolylineSubEntitiesAreNamedPersistentlyByTheirVertexIdentifiers)
{
    TyDbPolyline closed;
    for (unsigned int i = 0; i < 3; ++i)
        closed.addVertexAt(i, TyGePoint2d(10.0 * i, 5.0 * i));
    closed.setClosed(true);
    TyDbCircle circle(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, 2);
    // The two indices count only when named is true; the loop leaves a refused case before reading
    // them.
    struct Case {
        const char* what;
        TyDbEntity* pEntity;
        TyDbSubentId subent;
        bool named;
        int64_t index1, index2;
    };
    // The closing edge is expected as 3 then 1, not sorted, so the name keeps the edge's
    // direction.
    const Case cases[] = {
        {"first vertex", &closed, TyDbSubentId(TyDb::kVertexSubentType, 1), true, 1, 0},
        {"last vertex", &closed, TyDbSubentId(TyDb::kVertexSubentType, 3), true, 3, 0},
        {"a vertex the polyline does not have", &closed, TyDbSubentId(TyDb::kVertexSubentType, 4), false, 0, 0},
        {"edge between vertices 1 and 2", &closed, TyDbSubentId(TyDb::kEdgeSubentType, 1), true, 1, 2},
        {"closing edge back to vertex 1", &closed, TyDbSubentId(TyDb::kEdgeSubentType, 3), true, 3, 1},
        {"a face", &closed, TyDbSubentId(TyDb::kFaceSubentType, 1), false, 0, 0},
        {"a circle names nothing persistently", &circle, TyDbSubentId(TyDb::kEdgeSubentType, 1), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The new identifier belongs to the caller, and null is the answer for a sub-entity that
        // cannot be named.
        const std::unique_ptr<TyDbAssocPersSubentId> pId(protocolOf(*c.pEntity)->createNewPersSubent(
            c.pEntity, nullptr, TyDbCompoundObjectId(), c.subent));
        ASSERT_EQ(pId != nullptr, c.named);
        if (!c.named)
            continue;
        // Vertices get the same class of identifier as edges, so this cast must succeed for each
        // named case.
        const TyDbAssocEdgePersSubentId* pEdgeId = TyDbAssocEdgePersSubentId::cast(pId.get());
        ASSERT_NE(pEdgeId, nullptr);
        EXPECT_EQ(pEdgeId->index1(), c.index1);
        EXPECT_EQ(pEdgeId->index2(), c.index2);
        // A plain vertex or edge must not be taken for the derived points of a segment, its
        // midpoint or arc centre.
        EXPECT_FALSE(pEdgeId->isSegmentMidpoint());
        EXPECT_FALSE(pEdgeId->isSegmentArcCenter());
    }
}
