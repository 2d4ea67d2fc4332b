// The modeler bodies of solids, surfaces and regions: their numbered faces and edges, the
// conversions between the engine's edge ids and the host's sub-entities, and the current
// silhouette evaluator.
#include "db/TyDb3dSolid.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLine.h"
#include "db/TyDbRegion.h"
#include "db/TyDbSubentId.h"
#include "db/TyDbSurface.h"
#include "geoment/TyDbSilhouetteEvaluator.h"
#include "geoment/TyGeomentModelerBody.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Starts each test on a reset runtime with the host set up, and resets again afterwards so that
// nothing registered by one test reaches the next.
class ModelerBodies : public ::testing::Test {
protected:
    void SetUp() override
    {
        tyrxInitRuntime();
        tyrxResetRuntimeForTests();
        tydbInitHost();
    }
    void TearDown() override { tyrxResetRuntimeForTests(); }

    // Builds a body of the asked class over the box from (0, 0, 0) to (1, 2, 3). The check inside
    // is an EXPECT because an ASSERT returns without a value and cannot stand in a function that
    // returns one.
    template <class Body>
    static std::unique_ptr<Body> withBox()
    {
        auto pBody = std::make_unique<Body>();
        EXPECT_EQ(pBody->setBodyBox(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 3)), Tyrn::eOk);
        return pBody;
    }
};

// Locks the entity's body for the test's scope.
struct LockedBody {
    // The lock call writes pBody while status is being initialised. Members are initialised in the
    // order of their declaration, so with status first the null initialiser of pBody would run
    // afterwards and wipe out the locked pointer.
    explicit LockedBody(const TyDbEntity* pEntity) : status(tygeomentLockModelerBody(pEntity, pBody)) {}
    // Runs after a refused lock too, and then passes the null pointer that the lock left.
    ~LockedBody() { tygeomentUnlockModelerBody(pBody); }
    // Before the status: the lock writes the body first.
    const TyGeomentModelerBody* pBody = nullptr;
    Tyrn::ErrorStatus status;
};

// The counts follow from the shape: a box has 6 faces and 12 edges, a rectangular sheet 1 face and
// 4 edges. The failing rows keep three reasons apart: a solid with no geometry yet, an entity of a
// class without a body, and no entity.
TEST_F(ModelerBodies, SolidsHaveTheSixFacesOfTheirBoxAndSheetsOneFace)
{
    const auto solid = withBox<TyDb3dSolid>();
    const auto surface = withBox<TyDbSurface>();
    const auto region = withBox<TyDbRegion>();
    const TyDb3dSolid withoutBox;
    const TyDbLine line;
    struct Case { const char* what; const TyDbEntity* pEntity; Tyrn::ErrorStatus status; int32_t faces; int32_t edges; };
    const Case cases[] = {
        {"solid", solid.get(), Tyrn::eOk, 6, 12},
        {"surface", surface.get(), Tyrn::eOk, 1, 4},
        {"region", region.get(), Tyrn::eOk, 1, 4},
        {"solid without box", &withoutBox, Tyrn::eNoGeometry, 0, 0},
        {"no body", &line, Tyrn::eWrongObjectType, 0, 0},
        {"no entity", nullptr, Tyrn::eNullEntityPointer, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LockedBody locked(c.pEntity);
        ASSERT_EQ(locked.status, c.status);
        if (c.status != Tyrn::eOk) {
            // A refused lock must leave the pointer null, and the loop goes on from here because
            // there is no body to count faces on.
            EXPECT_EQ(locked.pBody, nullptr);
            continue;
        }
        EXPECT_EQ(locked.pBody->faceCount(), c.faces);
        EXPECT_EQ(locked.pBody->edgeCount(), c.edges);
        EXPECT_EQ(locked.pBody->box().maxPoint(), TyGePoint3d(1, 2, 3));
    }
}

// Engine ids start at 0 and run through the edges and then the faces, while host indexes start at
// 1 within each type. With the solid's 12 edges, id 11 is edge 12, id 12 is face 1 and id 17 is
// face 17 - 12 + 1 = 6. Ids 18 and -1 lie just outside the range.
TEST_F(ModelerBodies, EngineEdgeIdsNumberTheEdgesFromZeroAndTheFacesAfterThem)
{
    const auto solid = withBox<TyDb3dSolid>();
    const LockedBody locked(solid.get());
    struct Case { int32_t edgeId; Tyrn::ErrorStatus status; TyDb::SubentType type; int64_t index; };
    const Case cases[] = {
        {0, Tyrn::eOk, TyDb::kEdgeSubentType, 1},
        {11, Tyrn::eOk, TyDb::kEdgeSubentType, 12},
        {12, Tyrn::eOk, TyDb::kFaceSubentType, 1},
        {17, Tyrn::eOk, TyDb::kFaceSubentType, 6},
        {18, Tyrn::eInvalidInput, TyDb::kVertexSubentType, 9},
        {-1, Tyrn::eInvalidInput, TyDb::kVertexSubentType, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edgeId);
        // Vertex 9 is a value none of the accepted ids converts to, so a refused id can be seen to
        // leave the output as it was.
        TyDbSubentId subentId(TyDb::kVertexSubentType, 9);
        ASSERT_EQ(DbHalvornUtil::convertBREdgeId(locked.pBody, c.edgeId, subentId), c.status);
        EXPECT_EQ(subentId, TyDbSubentId(c.type, c.index));
        if (c.status != Tyrn::eOk)
            continue;
        // Starts from a value that is no tested id, so the comparison holds only if the conversion
        // back has written its result.
        int32_t back = -5;
        ASSERT_EQ(DbHalvornUtil::convertToBREdgeId(locked.pBody, subentId, back), Tyrn::eOk);
        EXPECT_EQ(back, c.edgeId);
    }
}

// The region has edges 1 to 4 and face 1, so edge 0, edge 5 and face 2 are the nearest indexes
// outside. A vertex gets a status of its own, because its type has no engine id whatever the
// index.
TEST_F(ModelerBodies, SubentitiesTheBodyDoesNotHaveGiveNoEngineEdgeId)
{
    const auto region = withBox<TyDbRegion>();
    const LockedBody locked(region.get());
    struct Case { TyDbSubentId subentId; Tyrn::ErrorStatus status; };
    const Case cases[] = {
        {TyDbSubentId(TyDb::kEdgeSubentType, 0), Tyrn::eInvalidInput},
        {TyDbSubentId(TyDb::kEdgeSubentType, 5), Tyrn::eInvalidInput},
        {TyDbSubentId(TyDb::kFaceSubentType, 2), Tyrn::eInvalidInput},
        {TyDbSubentId(TyDb::kVertexSubentType, 1), Tyrn::eWrongSubentityType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.subentId.type()) << " " << c.subentId.index());
        // The marker 77 must survive each refusal: the output is written on success alone.
        int32_t edgeId = 77;
        EXPECT_EQ(DbHalvornUtil::convertToBREdgeId(locked.pBody, c.subentId, edgeId), c.status);
        EXPECT_EQ(edgeId, 77);
    }
    int32_t edgeId = 0;
    TyDbSubentId subentId;
    // Both directions check for a missing body, even with an id or index that a real body would
    // accept.
    EXPECT_EQ(DbHalvornUtil::convertToBREdgeId(nullptr, TyDbSubentId(TyDb::kEdgeSubentType, 1), edgeId),
              Tyrn::eNullEntityPointer);
    EXPECT_EQ(DbHalvornUtil::convertBREdgeId(nullptr, 0, subentId), Tyrn::eNullEntityPointer);
}

// Adds nothing to its base; the test needs only objects whose addresses it can tell apart.
class TestEvaluator : public TyDbSilhouetteEvaluator {};

TEST_F(ModelerBodies, OneSilhouetteEvaluatorIsCurrentUntilAnotherIsSetOrItGoes)
{
    EXPECT_EQ(TyDbSilhouetteEvaluator::currentEvaluator(), nullptr);
    // Declared outside the block so that it outlives the second evaluator.
    TestEvaluator first;
    {
        TestEvaluator second;
        // Setting an evaluator answers the one it replaces: null the first time, then the first
        // evaluator.
        EXPECT_EQ(TyDbSilhouetteEvaluator::setCurrentEvaluator(&first), nullptr);
        EXPECT_EQ(TyDbSilhouetteEvaluator::setCurrentEvaluator(&second), &first);
        EXPECT_EQ(TyDbSilhouetteEvaluator::currentEvaluator(), &second);
    }
    // The second evaluator went out of scope while current. That leaves no current evaluator; the
    // first one is not brought back.
    EXPECT_EQ(TyDbSilhouetteEvaluator::currentEvaluator(), nullptr);
    TyDbSilhouetteEvaluator::setCurrentEvaluator(&first);
    // Setting null answers the first evaluator and leaves none current before the local object is
    // destroyed, so no later test meets a dangling pointer.
    EXPECT_EQ(TyDbSilhouetteEvaluator::setCurrentEvaluator(nullptr), &first);
}

}
