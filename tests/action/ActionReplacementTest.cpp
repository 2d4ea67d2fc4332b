// Carrying a view's hatches along with the view: each goes from the view placement it carries to
// the view's current one, keeping its pattern.
#include "ActionGraphTest.h"

#include "db/TyDbExtents.h"
#include "db/TyDbHatch.h"
#include "db/TyResbuf.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyDbViewRepUtilXformXData.h"

namespace {

// A unit square hatch at (10, 10) with the pattern given.
TyDbHatch* squareHatch(TyDbHatch::HatchPatternType type, const char16_t* name)
{
    // The hatch is returned new and not yet in a database. Both tests pass it straight to
    // `addToSheet` and from then on work with the id that gives back.
    auto* pHatch = new TyDbHatch;
    // The loop starts at the lower left corner, so the hatch measures (10, 10) before any move.
    // The corners expected further down are worked out from that point.
    pHatch->appendLoop(TyDbHatch::kExternal, TyGePoint2dArray{{10, 10}, {11, 10}, {11, 11}, {10, 11}});
    pHatch->setPattern(type, name);
    return pHatch;
}

TyGePoint3d lowerCorner(const TyDbObjectId& hatchId)
{
    // The hatch is opened for read just for the measuring and closed on return, so a caller must
    // not be holding it open for write.
    TyDbObjectPointer<TyDbHatch> pHatch(hatchId, TyDb::kForRead);
    TyDbExtents extents;
    EXPECT_EQ(pHatch->getGeomExtents(extents), Tyrn::eOk);
    return extents.minPoint();
}

// The origin of the placement the entity carries; nothing readable gives (-1, -1, -1).
TyGePoint3d carriedOrigin(const TyDbObjectId& entityId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    resbuf* pChain = pEntity->xData(TyDbViewRepUtil::kDezirOzoXformAppName);
    TyGePoint3d origin(-1, -1, -1);
    // The first node of an xdata chain names the application, so the origin is read from the node
    // after it. A missing or one-node chain leaves the marker value in place.
    if (pChain && pChain->rbnext)
        origin.set(pChain->rbnext->resval.rpoint[0], pChain->rbnext->resval.rpoint[1], pChain->rbnext->resval.rpoint[2]);
    tyutRelRb(pChain);
    return origin;
}

TEST_F(ActionEvaluation, AHatchGoesFromThePlacementItCarriesToTheViewsAndKeepsItsPattern)
{
    const TyGeMatrix3d view = TyDbViewRepUtil::viewModelSpaceToPaperSpaceXform(mGraph[kBase].viewId);
    TyGePoint3d viewOrigin;
    TyGeVector3d x, y, z;
    view.getCoordSystem(viewOrigin, x, y, z);
    struct Case {
        const char* what;
        TyDbHatch::HatchPatternType type;
        const char16_t* name;
        // The move from the carried placement to the view's.
        TyGeMatrix3d move;
        bool withAllAxes;
        TyGePoint3d corner;
    };
    // Each corner is the move applied to (10, 10): the translation by (5, -2) gives (15, 8) and
    // scaling by 2 about the origin gives (20, 20). The row without a z axis has the same
    // translation but expects (10, 10), because an incomplete placement must not move the hatch.
    const Case cases[] = {
        {"placed for the view as it is", TyDbHatch::kPreDefined, u"ANSI31", TyGeMatrix3d::kIdentity, true,
         TyGePoint3d(10, 10, 0)},
        {"placed before the view moved", TyDbHatch::kPreDefined, u"ANSI31",
         TyGeMatrix3d::translation(TyGeVector3d(5, -2, 0)), true, TyGePoint3d(15, 8, 0)},
        {"user-defined pattern", TyDbHatch::kUserDefined, u"", TyGeMatrix3d::translation(TyGeVector3d(5, -2, 0)),
         true, TyGePoint3d(15, 8, 0)},
        {"placed before the view was scaled", TyDbHatch::kPreDefined, u"ANSI31", TyGeMatrix3d::scaling(2.0), true,
         TyGePoint3d(20, 20, 0)},
        {"placement without its z axis", TyDbHatch::kPreDefined, u"ANSI31",
         TyGeMatrix3d::translation(TyGeVector3d(5, -2, 0)), false, TyGePoint3d(10, 10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyDbObjectId hatchId = addToSheet(squareHatch(c.type, c.name));
        // Going from the carried placement to the view's is `view * carried.inverse()`. With
        // `carried = move.inverse() * view` the view cancels out and exactly `move` is left,
        // whatever the view's own placement is.
        const TyGeMatrix3d carried = c.move.inverse() * view;
        TyGePoint3d carriedOriginPoint;
        carried.getCoordSystem(carriedOriginPoint, x, y, z);
        {
            TyDbObjectPointer<TyDbHatch> pHatch(hatchId, TyDb::kForWrite);
            ASSERT_EQ(TyDbViewRepUtil::setDezirOzoXformXData(pHatch, carried), Tyrn::eOk);
            if (!c.withAllAxes) {
                resbuf* pChain = pHatch->xData(TyDbViewRepUtil::kDezirOzoXformAppName);
                // The chain holds the application name, the origin and then the axes, so three
                // steps from the head reach the y axis and the node after it begins the z axis.
                resbuf* pYAxis = pChain->rbnext->rbnext->rbnext;
                tyutRelRb(pYAxis->rbnext);
                // The released tail has to be unlinked, or `setXData` and the release of the chain
                // below would walk into freed nodes.
                pYAxis->rbnext = nullptr;
                ASSERT_EQ(pHatch->setXData(pChain), Tyrn::eOk);
                tyutRelRb(pChain);
            }
        }
        {
            TyDbObjectPointer<Body> pBody(mGraph[kBase].bodyId, TyDb::kForWrite);
            Peer::transformAssocEntities(*pBody, kNotDraggingAssocDraggingState, TyDbObjectIdArray{hatchId});
        }
        EXPECT_TRUE(lowerCorner(hatchId).isEqualTo(c.corner));
        // A hatch that was moved now carries the view's placement, so the same move is not applied
        // twice. The incomplete one keeps the origin it had, which shows that its data was not
        // rewritten either.
        EXPECT_TRUE(carriedOrigin(hatchId).isEqualTo(c.withAllAxes ? viewOrigin : carriedOriginPoint));
        TyDbObjectPointer<TyDbHatch> pHatch(hatchId, TyDb::kForRead);
        // The scale stays 1.0 in the row that doubles the square too: the boundary grows while the
        // pattern keeps its density.
        EXPECT_EQ(pHatch->patternScale(), 1.0);
        EXPECT_EQ(pHatch->patternType(), c.type);
        EXPECT_EQ(pHatch->patternName(), TyString(c.name));
        // `squareHatch` does not evaluate the pattern, so segments can come only from the
        // re-placement. The hatch that stays put has none.
        EXPECT_EQ(pHatch->numPatternSegments() > 0, c.withAllAxes) << "a re-placed hatch is evaluated again";
    }
}

// During a drag sample only what the drag concerns moves: a hatch of a view whose border is not
// dragged stays where it is.
TEST_F(ActionEvaluation, ADragSampleLeavesTheHatchesOfAViewWhoseBorderIsNotDragged)
{
    const TyGeMatrix3d view = TyDbViewRepUtil::viewModelSpaceToPaperSpaceXform(mGraph[kBase].viewId);
    const TyDbObjectId hatchId = addToSheet(squareHatch(TyDbHatch::kPreDefined, u"ANSI31"));
    {
        TyDbObjectPointer<TyDbHatch> pHatch(hatchId, TyDb::kForWrite);
        // The carried placement lies 5 to the left of the view's, so a re-placement would take the
        // corner from (10, 10) to (15, 10). An unchanged corner therefore proves that the sample
        // was skipped.
        ASSERT_EQ(TyDbViewRepUtil::setDezirOzoXformXData(
                      pHatch, TyGeMatrix3d::translation(TyGeVector3d(-5, 0, 0)) * view),
                  Tyrn::eOk);
    }
    TyDbObjectPointer<Body> pBody(mGraph[kBase].bodyId, TyDb::kForWrite);
    Peer::transformAssocEntities(*pBody, kIntermediateSampleAssocDraggingState, TyDbObjectIdArray{hatchId});
    pBody.close();
    EXPECT_TRUE(lowerCorner(hatchId).isEqualTo(TyGePoint3d(10, 10, 0)));
}

}
