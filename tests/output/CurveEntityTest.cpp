// The entities the output sink makes of curves, and the pools of the previous regeneration's
// entities: what is reused, what is erased, what survives.
#include "SinkTestSupport.h"

#include "TyHvHost.h"

#include "db/TyDb3dPolyline.h"
#include "db/TyDb3dPolylineVertex.h"
#include "db/TyDbArc.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbEntity.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSpline.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCompositeCurve3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePolyline3d.h"
#include "output/TyDbViewRepOutput.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <memory>
#include <numbers>

// A line of a class of its own: the pools take exact classes only.
class TySinkDerivedLine : public TyDbLine {
public:
    TYRX_DECLARE_MEMBERS(TySinkDerivedLine);
};
TYRX_CONS_DEFINE_MEMBERS(TySinkDerivedLine, TyDbLine);

// Stands in for the persistent-id holder of projected geometry, which the module does not register
// yet, under that class's name: the pools must leave it in the block.
class TySinkHolderStandIn : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TySinkHolderStandIn);
};
TYRX_DEFINE_CLASS_MEMBERS(TySinkHolderStandIn)
void TySinkHolderStandIn::rxInit()
{
    tyrxInitClass(gpDesc, u"TyDbAssocProjectedEntityPersSubentIdHolder", TyDbEntity::className(), 0, 0, 0,
                  []() -> TyRxObject* { return new TySinkHolderStandIn; }, nullptr, nullptr);
}

namespace {

constexpr double kPi = std::numbers::pi;

// Entities that addToBlock() puts in the block stand for those of the previous regeneration.
// openSink() pools them, curveToEntity() takes a pooled entity of the matching class or makes a
// new one, and after closeSink() those left over are erased. addToBlock() opens the block for
// writing itself, so it has to be called before openSink(), which keeps the block open.
class CurveEntityTest : public SinkTest {
protected:
    void SetUp() override
    {
        SinkTest::SetUp();
        // The class is initialized before the hierarchy is built, so that the build takes it in.
        TySinkDerivedLine::rxInit();
        tyrxBuildClassHierarchy();
        TyHvHost::registerStandIn(u"TyDbAssocProjectedEntityPersSubentIdHolder", TySinkHolderStandIn::rxInit);
    }

    // A sink over the view's block, as a regeneration makes it; the block stays open meanwhile.
    void openSink()
    {
        ASSERT_EQ(tydbOpenObject(mpBlock, blockId(), TyDb::kForWrite), Tyrn::eOk);
        // Making the sink already sorts the entities of the block, so what a test wants pooled
        // must be there by now.
        mpSink = std::make_unique<TyDbViewRepOutput>(&imp(), nullptr, mpBlock);
    }
    void closeSink()
    {
        // Tests close the sink themselves and TearDown() does so again; the null pointer makes the
        // second call do nothing.
        if (mpBlock)
            mpBlock->close();
        mpBlock = nullptr;
        mpSink.reset();
    }
    // Runs even when a failed ASSERT left the test early, so the block does not stay open while
    // the base fixture tears down.
    void TearDown() override
    {
        closeSink();
        SinkTest::TearDown();
    }

    // Returns the id, not the entity: the entity is closed here so that the sink can open it
    // later, and the block is closed when the pointer goes out of scope.
    TyDbObjectId addToBlock(TyDbEntity* pEntity)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
        pEntity->close();
        return id;
    }

    // The entity of a curve: its class, and the entity itself, closed (or deleted when new).
    template <class T> std::unique_ptr<T> newEntityOf(const TyGeCurve3d& curve)
    {
        TyDbEntity* pEntity = nullptr;
        EXPECT_EQ(mpSink->curveToEntity(curve, pEntity), Tyrn::eOk);
        EXPECT_NE(pEntity, nullptr);
        if (!pEntity)
            return nullptr;
        // A null id means the entity is in no database, so the caller owns it and the returned
        // pointer may delete it. A reused entity would belong to the database and need closing
        // instead, so this helper is for tests with nothing suitable in the pool. The class is
        // compared exactly because cast() would also accept a derived one.
        EXPECT_TRUE(pEntity->objectId().isNull());
        EXPECT_EQ(pEntity->isA(), T::desc());
        return std::unique_ptr<T>(T::cast(pEntity));
    }

    // Set only between openSink() and closeSink().
    TyDbBlockTableRecord* mpBlock = nullptr;
    std::unique_ptr<TyDbViewRepOutput> mpSink;
};

TEST_F(CurveEntityTest, ClosedCircularArcBecomesACircleAndOpenOneAnArcMeasuredInItsNormalsFrame)
{
    openSink();
    const TyGeCircArc3d full(TyGePoint3d(1, 2, 3), TyGeVector3d(0, 0, 1), 4.0);
    const auto pCircle = newEntityOf<TyDbCircle>(full);
    ASSERT_TRUE(pCircle);
    EXPECT_EQ(pCircle->center(), TyGePoint3d(1, 2, 3));
    EXPECT_DOUBLE_EQ(pCircle->radius(), 4.0);

    // About the z axis the frame is the world's: the angles are the arc's own.
    const TyGeCircArc3d flat(TyGePoint3d::kOrigin, TyGeVector3d(0, 0, 1), TyGeVector3d(1, 0, 0), 2.0, 0.25, 1.5);
    const auto pFlat = newEntityOf<TyDbArc>(flat);
    ASSERT_TRUE(pFlat);
    EXPECT_NEAR(pFlat->startAngle(), 0.25, 1e-12);
    EXPECT_NEAR(pFlat->endAngle(), 1.5, 1e-12);

    // About the x axis the frame's x axis is the y axis (the normal's perpendicular): an arc
    // from +y to +z runs from angle 0 to a quarter turn.
    const TyGeCircArc3d tilted(TyGePoint3d::kOrigin, TyGeVector3d(1, 0, 0), TyGeVector3d(0, 1, 0), 1.0, 0.0, kPi / 2);
    const auto pTilted = newEntityOf<TyDbArc>(tilted);
    ASSERT_TRUE(pTilted);
    EXPECT_NEAR(pTilted->startAngle(), 0.0, 1e-12);
    EXPECT_NEAR(pTilted->endAngle(), kPi / 2, 1e-12);

    // Any normal: the entity starts and ends where the curve does.
    const TyGeVector3d normal = TyGeVector3d(1, -2, 0.5).normal();
    // The entity measures its angles from its own frame's x axis, which need not be the curve's
    // reference direction, so the end points are compared and not the angles.
    const TyGeCircArc3d skew(TyGePoint3d(3, 0, -1), normal, normal.perpVector().normal(), 2.5, 0.4, 2.9);
    const auto pSkew = newEntityOf<TyDbArc>(skew);
    ASSERT_TRUE(pSkew);
    TyGePoint3d start;
    TyGePoint3d end;
    ASSERT_EQ(pSkew->getStartPoint(start), Tyrn::eOk);
    ASSERT_EQ(pSkew->getEndPoint(end), Tyrn::eOk);
    EXPECT_LT(start.distanceTo(skew.startPoint()), 1e-9);
    EXPECT_LT(end.distanceTo(skew.endPoint()), 1e-9);
}

TEST_F(CurveEntityTest, EllipticalArcsBecomeEllipsesUnlessTheyVanish)
{
    openSink();
    // Closed with coinciding angles: the whole ellipse.
    const TyGeEllipArc3d whole(TyGePoint3d(0, 0, 0), TyGeVector3d(1, 0, 0), TyGeVector3d(0, 1, 0), 4.0, 2.0, 0.0,
                               2 * kPi);
    const auto pWhole = newEntityOf<TyDbEllipse>(whole);
    ASSERT_TRUE(pWhole);
    EXPECT_NEAR(pWhole->endAngle() - pWhole->startAngle(), 2 * kPi, 1e-12);
    // The entity holds its major axis as a vector as long as the major radius, here (1, 0, 0)
    // times 4, and the minor radius as a ratio, 2 / 4 = 0.5.
    EXPECT_NEAR(pWhole->radiusRatio(), 0.5, 1e-15);
    EXPECT_EQ(pWhole->majorAxis(), TyGeVector3d(4, 0, 0));

    // Angles from the parameters: atan2(r sin t, cos t).
    const TyGeEllipArc3d part(TyGePoint3d(0, 0, 0), TyGeVector3d(1, 0, 0), TyGeVector3d(0, 1, 0), 4.0, 2.0, 0.5, 2.0);
    const auto pPart = newEntityOf<TyDbEllipse>(part);
    ASSERT_TRUE(pPart);
    // With a ratio of 0.5 the angles differ clearly from the parameters: 0.5 becomes about 0.267
    // and 2.0 about 2.312. Handing the parameters through unchanged would fail here.
    EXPECT_NEAR(pPart->startAngle(), std::atan2(0.5 * std::sin(0.5), std::cos(0.5)), 1e-12);
    EXPECT_NEAR(pPart->endAngle(), std::atan2(0.5 * std::sin(2.0), std::cos(2.0)), 1e-12);

    // Angles within 1e-6 and shorter than 0.001: no entity, and no error.
    const TyGeEllipArc3d sliver(TyGePoint3d(0, 0, 0), TyGeVector3d(1, 0, 0), TyGeVector3d(0, 1, 0), 4.0, 2.0, 0.3,
                                0.3 + 1e-7);
    TyDbEntity* pEntity = nullptr;
    // On radii of 4 and 2 a step of 1e-7 is at most 4e-7 long, so both limits are met. Callers
    // must expect eOk together with a null entity.
    EXPECT_EQ(mpSink->curveToEntity(sliver, pEntity), Tyrn::eOk);
    EXPECT_EQ(pEntity, nullptr);
}

TEST_F(CurveEntityTest, CurvesWithoutEntityGiveNoneWithTheirStatus)
{
    openSink();
    struct Case {
        const char* what;
        std::unique_ptr<TyGeCurve3d> pCurve;
        Tyrn::ErrorStatus expected;
    };
    // The status alone does not tell whether there is an entity: the unbounded line is refused,
    // the composite curve answers eOk, and neither gives one.
    Case cases[] = {
        {"unbounded line", std::make_unique<TyGeLine3d>(TyGePoint3d::kOrigin, TyGeVector3d(1, 0, 0)),
         Tyrn::eNotApplicable},
        {"composite curve", std::make_unique<TyGeCompositeCurve3d>(), Tyrn::eOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A pointer that is not null to begin with, and is not followed, shows that the call
        // itself sets it to null.
        TyDbEntity* pEntity = reinterpret_cast<TyDbEntity*>(1);
        EXPECT_EQ(mpSink->curveToEntity(*c.pCurve, pEntity), c.expected);
        EXPECT_EQ(pEntity, nullptr);
    }
}

TEST_F(CurveEntityTest, PolylinesAndSplinesKeepTheirGeometry)
{
    openSink();
    const TyGePolyline3d open(TyGePoint3dArray{TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0), TyGePoint3d(1, 1, 1)});
    const auto pOpen = newEntityOf<TyDb3dPolyline>(open);
    ASSERT_TRUE(pOpen);
    EXPECT_FALSE(pOpen->isClosed());
    EXPECT_EQ(pOpen->vertexPositions(), open.fitPoints());

    // Eight knots fit four control points of degree 3, as 4 + 3 + 1 = 8. The fourfold 0 and 1 make
    // the curve start and end at its outer control points.
    const TyGeKnotVector knots(TyArray<double>{0, 0, 0, 0, 1, 1, 1, 1});
    const TyGePoint3dArray controlPoints{TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 0), TyGePoint3d(3, 2, 0),
                                         TyGePoint3d(4, 0, 0)};
    const TyGeNurbCurve3d nurbs(3, knots, controlPoints);
    const auto pSpline = newEntityOf<TyDbSpline>(nurbs);
    ASSERT_TRUE(pSpline);
    EXPECT_EQ(pSpline->degree(), 3);
    EXPECT_EQ(pSpline->numControlPoints(), 4);
    EXPECT_FALSE(pSpline->isClosed());
}

TEST_F(CurveEntityTest, ReusedPolylineLosesOrGainsVerticesToMatchItsPointsAndClosesThem)
{
    // Three points are wanted, so the polyline of five vertices must lose two and the one of two
    // must gain one.
    for (int pooledVertices : {5, 2}) {
        SCOPED_TRACE(::testing::Message() << pooledVertices << " vertices pooled");
        TyGePoint3dArray before;
        // All pooled vertices lie at y = 10, away from the wanted points, so a vertex that is kept
        // but not moved shows up in the comparison.
        for (int i = 0; i < pooledVertices; ++i)
            before.append(TyGePoint3d(i, 10, 0));
        const TyDbObjectId pooledId = addToBlock(new TyDb3dPolyline(TyDb::k3dSimplePoly, before, false));
        openSink();
        const TyGePoint3dArray points{TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0), TyGePoint3d(1, 1, 0)};
        TyDbEntity* pEntity = nullptr;
        ASSERT_EQ(mpSink->curveToEntity(TyGePolyline3d(points), pEntity), Tyrn::eOk);
        ASSERT_NE(pEntity, nullptr);
        EXPECT_EQ(pEntity->objectId(), pooledId);
        EXPECT_EQ(TyDb3dPolyline::cast(pEntity)->vertexPositions(), points);
        // A reused entity comes back open and is the caller's to close; the test opens it again by
        // id below.
        pEntity->close();
        closeSink();
        TyDbObjectPointer<TyDb3dPolyline> pPolyline(pooledId, TyDb::kForWrite);
        ASSERT_EQ(pPolyline.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pPolyline->vertexPositions(), points);
        // Kept and appended vertices alike are closed again.
        const std::unique_ptr<TyDb3dPolylineVertexIterator> vertices(pPolyline->vertexIterator());
        for (; !vertices->done(); vertices->step()) {
            TyDb3dPolylineVertex* pVertex = nullptr;
            // A vertex still held open would refuse to be opened for writing.
            EXPECT_EQ(vertices->getVertex(pVertex, TyDb::kForWrite), Tyrn::eOk);
            if (pVertex)
                pVertex->close();
        }
        // Out of the way of the next case's pool.
        pPolyline->erase();
    }
}

TEST_F(CurveEntityTest, PoolsTakeExactClassesLastPooledFirstAndKeepHolders)
{
    const TyDbObjectId firstLine = addToBlock(new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0)));
    const TyDbObjectId lastLine = addToBlock(new TyDbLine(TyGePoint3d(0, 1, 0), TyGePoint3d(1, 1, 0)));
    const TyDbObjectId derivedLine = addToBlock(new TySinkDerivedLine);
    const TyDbObjectId holder = addToBlock(new TySinkHolderStandIn);
    {
        // Hidden beforehand, so that the check at the end can tell that pooling sets the
        // visibility back, even for an entity no curve takes.
        TyDbObjectPointer<TyDbEntity> pHidden(firstLine, TyDb::kForWrite);
        pHidden->setVisibility(TyDb::kInvisible);
    }
    openSink();
    // The derived line fits no pool, since only the exact class counts, and is erased as soon as
    // the sink is made. The holder is neither pooled nor erased.
    EXPECT_TRUE(derivedLine.isErased());
    EXPECT_FALSE(holder.isErased());
    TyDbEntity* pEntity = nullptr;
    ASSERT_EQ(mpSink->curveToEntity(TyGeLineSeg3d(TyGePoint3d(5, 5, 0), TyGePoint3d(6, 6, 0)), pEntity), Tyrn::eOk);
    ASSERT_NE(pEntity, nullptr);
    // Both plain lines are in the pool and the one added last is handed out first. Keeping its id
    // means that whatever refers to the line still finds it, now with new end points.
    EXPECT_EQ(pEntity->objectId(), lastLine);
    pEntity->close();
    closeSink();
    // The unused line was made visible and erased as a leftover.
    EXPECT_TRUE(firstLine.isErased());
    // The last argument allows an erased object to be opened, which is needed to look at the line
    // after the sink has erased it.
    EXPECT_EQ(TyDbObjectPointer<TyDbEntity>(firstLine, TyDb::kForRead, true)->visibility(), TyDb::kVisible);
    EXPECT_FALSE(lastLine.isErased());
    EXPECT_FALSE(holder.isErased());
    TyDbObjectPointer<TyDbLine> pLine(lastLine, TyDb::kForRead);
    EXPECT_EQ(pLine->startPoint(), TyGePoint3d(5, 5, 0));
    EXPECT_EQ(pLine->endPoint(), TyGePoint3d(6, 6, 0));
}

TEST_F(CurveEntityTest, LockedLayersAreLockedAgainAndUnlockedOnesStayUnlocked)
{
    auto addLayer = [this](const char16_t* name, bool locked) {
        TyDbObjectPointer<TyDbLayerTable> pTable(db()->layerTableId(), TyDb::kForWrite);
        auto* pLayer = new TyDbLayerTableRecord;
        pLayer->setName(name);
        pLayer->setIsLocked(locked);
        TyDbObjectId id;
        EXPECT_EQ(pTable->add(id, pLayer), Tyrn::eOk);
        pLayer->close();
        return id;
    };
    // Opens the record anew on each call, so it reports the lock as stored at that moment.
    auto isLocked = [](TyDbObjectId layerId) {
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForRead);
        return pLayer->isLocked();
    };
    const TyDbObjectId lockedId = addLayer(u"LOCKED", true);
    const TyDbObjectId openId = addLayer(u"OPEN", false);
    // No curve is converted in this test, so this line is a leftover that has to be erased in
    // spite of its layer's lock.
    auto* pOnLocked = new TyDbLine;
    pOnLocked->setLayer(lockedId);
    const TyDbObjectId onLocked = addToBlock(pOnLocked);
    {
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(lockedId, TyDb::kForWrite);
        pLayer->setIsLocked(true);
    }
    openSink();
    // By now the sink has pooled the line, and the lock is already back in place rather than
    // waiting for the sink to close. The other layer shows that the sink does not simply lock
    // whatever it finds.
    EXPECT_TRUE(isLocked(lockedId));
    EXPECT_FALSE(isLocked(openId));
    closeSink();
    // Erasing the leftover must not cost the layer its lock either, so both layers are looked at
    // once more after the close.
    EXPECT_TRUE(onLocked.isErased());
    EXPECT_TRUE(isLocked(lockedId));
    EXPECT_FALSE(isLocked(openId));
}

}
