// The identity of generated view curves: the edge path read from a curve's "TYRN_VIEW_EDGE_ID"
// data, dimensions moved to the regenerated curves that show the same edge, and the curve a
// multileader's leader is attached to.
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

#include "TyHvAllocationSweep.h"
#include "TyHvCurveLayout.h"
#include "TyHvHost.h"
#include "TyHvRecordingEventReactor.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocEdgeActionParam.h"
#include "assoc/TyDbAssocMLeaderActionBody.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "assoc/TyDbAssocOsnapPointRefActionParam.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDimAssoc.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPointRef.h"
#include "db/TyResbuf.h"
#include "output/TyDbViewRepOutput.h"
#include "viewutil/TyDbViewRepUtilLayoutIds.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace TyDbViewRepUtil;

// Gives each test a drawing of its own in which the edge id application name is registered, and
// lines that carry whatever data a case wants to have read back.
class CurveIdentity : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        // Extended data is stored under an application name registered in the drawing, so the name
        // has to be there before the first line gets its data.
        ASSERT_EQ(validateRegAppName(mpDatabase.get(), kTyViewEdgeIdAppName, true), Tyrn::eOk);
    }

    void TearDown() override
    {
        // The drawing goes before the host it was created under is stopped, the reverse of the
        // order in SetUp.
        mpDatabase.reset();
        TyHvHost::stop();
    }

    // A line of model space carrying the data, closed; no data for a null chain.
    TyDbObjectId addLine(resbuf* pData)
    {
        // Takes over the chain and releases it on return, so a chain built in a case table may be
        // passed here once and not used again. A null chain needs no release.
        std::unique_ptr<resbuf, int (*)(resbuf*)> pOwned(pData, tyutRelRb);
        TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
        auto pLine = std::make_unique<TyDbLine>(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0));
        TyDbObjectId id;
        EXPECT_EQ(pSpace->appendTyDbEntity(id, pLine.get()), Tyrn::eOk);
        if (pData) {
            EXPECT_EQ(pLine->setXData(pData), Tyrn::eOk);
        }
        // From the append on the line belongs to the drawing, so the smart pointer gives it up and
        // the line is closed instead of deleted.
        pLine.release()->close();
        return id;
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
};

// Builds the data in the order the readers expect: edge index, feature id, then the upper and the
// lower half of the body id. The 0 at the end closes the variable argument list.
resbuf* fourValues(int32_t edge, int32_t feature, int32_t upper, int32_t lower)
{
    return tyutBuildList(TyDb::kDxfRegAppName, kTyViewEdgeIdAppName, TyDb::kDxfXdInteger32, edge,
                         TyDb::kDxfXdInteger32, feature, TyDb::kDxfXdInteger32, upper, TyDb::kDxfXdInteger32, lower, 0);
}

// A path whose fields show which of them a reader wrote.
constexpr TyDbViewEdgePath kUntouched{0xDEADBEEFull, 99, -99};

}

// Values are taken in the order they are stored, and a refused record still leaves behind what was
// read before the fault. The body id needs both halves: upper 1 and lower 2 give 4294967296 + 2 =
// 4294967298, while a lower half of -1 must fill 32 bits and leave the upper half at 1.
TEST_F(CurveIdentity, EdgePathTable)
{
    struct Case {
        const char* what;
        resbuf* pData;
        Tyrn::ErrorStatus status;
        // For a field the reader must not write, the row expects the value from kUntouched; both
        // readers start from that path, so a stray write shows up as a difference.
        uint64_t bodyId;
        uint32_t featureId;
        int32_t edgeIndex;
    };
    const Case cases[] = {
        {"four values", fourValues(7, 3, 1, 2), Tyrn::eOk, 4294967298ull, 3, 7},
        {"lower half all ones, not sign-extended", fourValues(7, 3, 1, -1), Tyrn::eOk, 0x1FFFFFFFFull, 3, 7},
        {"upper half all ones", fourValues(-2049, 0, -1, 0), Tyrn::eOk, 0xFFFFFFFF00000000ull, 0, -2049},
        {"three values: edge and feature written, body kept",
         tyutBuildList(TyDb::kDxfRegAppName, kTyViewEdgeIdAppName, TyDb::kDxfXdInteger32, int32_t(7),
                       TyDb::kDxfXdInteger32, int32_t(3), TyDb::kDxfXdInteger32, int32_t(1), 0),
         Tyrn::eIllegalEntityType, kUntouched.mBodyId, 3, 7},
        {"text after the edge index",
         tyutBuildList(TyDb::kDxfRegAppName, kTyViewEdgeIdAppName, TyDb::kDxfXdInteger32, int32_t(5),
                       TyDb::kDxfXdAsciiString, u"3", TyDb::kDxfXdInteger32, int32_t(1), TyDb::kDxfXdInteger32,
                       int32_t(2), 0),
         Tyrn::eIllegalEntityType, kUntouched.mBodyId, kUntouched.mFeatureId, 5},
        {"a 16-bit first value",
         tyutBuildList(TyDb::kDxfRegAppName, kTyViewEdgeIdAppName, TyDb::kDxfXdInteger16, 7, TyDb::kDxfXdInteger32,
                       int32_t(3), TyDb::kDxfXdInteger32, int32_t(1), TyDb::kDxfXdInteger32, int32_t(2), 0),
         Tyrn::eIllegalEntityType, kUntouched.mBodyId, kUntouched.mFeatureId, kUntouched.mEdgeIndex},
        {"no data", nullptr, Tyrn::eKeyNotFound, kUntouched.mBodyId, kUntouched.mFeatureId, kUntouched.mEdgeIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyDbObjectId lineId = addLine(c.pData);
        TyDbViewEdgePath byEntity = kUntouched;
        {
            // The inner scope closes the line before the reader by id has to open it on its own.
            TyDbObjectPointer<TyDbEntity> pLine(lineId, TyDb::kForRead);
            EXPECT_EQ(getEdgePathFromObject(pLine.object(), byEntity), c.status);
        }
        TyDbViewEdgePath byId = kUntouched;
        EXPECT_EQ(getEdgePathFromObjectId(lineId, byId), c.status);
        for (const TyDbViewEdgePath& path : {byEntity, byId}) {
            EXPECT_EQ(path.mBodyId, c.bodyId);
            EXPECT_EQ(path.mFeatureId, c.featureId);
            EXPECT_EQ(path.mEdgeIndex, c.edgeIndex);
        }
        // The edge index alone needs only the first value.
        int32_t edgeIndex = kUntouched.mEdgeIndex;
        // A row whose edge index was written expects success here even if the full path is
        // refused: with three values the path gives eIllegalEntityType, but the index 7 is read
        // with eOk. This works as long as no row uses -99, the untouched index, as its real edge
        // index.
        const Tyrn::ErrorStatus indexStatus = c.edgeIndex != kUntouched.mEdgeIndex ? Tyrn::eOk : c.status;
        EXPECT_EQ(getEdgeIndexFromObjectId(lineId, edgeIndex), indexStatus);
        EXPECT_EQ(edgeIndex, c.edgeIndex);
    }
}

// A null entity, a null id and an erased object are told apart by their status, and a caller can
// rely on the path staying as it was in all three cases.
TEST_F(CurveIdentity, ReadersRefuseWhatNamesNoEntity)
{
    TyDbViewEdgePath path = kUntouched;
    int32_t edgeIndex = 0;
    EXPECT_EQ(getEdgePathFromObject(nullptr, path), Tyrn::eNullEntityPointer);
    EXPECT_EQ(getEdgePathFromObjectId(TyDbObjectId(), path), Tyrn::eNullBlockName);
    EXPECT_EQ(getEdgeIndexFromObjectId(TyDbObjectId(), edgeIndex), Tyrn::eNullBlockName);

    // The data is complete and readable, so the erasure is the one reason left for the readers to
    // refuse this line.
    const TyDbObjectId erasedId = addLine(fourValues(7, 3, 1, 2));
    {
        TyDbObjectPointer<TyDbEntity> pLine(erasedId, TyDb::kForWrite);
        ASSERT_EQ(pLine->erase(), Tyrn::eOk);
    }
    TyDbObjectPointer<TyDbEntity> pErased;
    // The expected status comes from a real open of the erased line instead of a fixed code: the
    // readers must pass on whatever the open answers.
    const Tyrn::ErrorStatus openStatus = pErased.open(erasedId, TyDb::kForRead);
    ASSERT_NE(openStatus, Tyrn::eOk);
    EXPECT_EQ(getEdgePathFromObjectId(erasedId, path), openStatus);
    EXPECT_EQ(getEdgeIndexFromObjectId(erasedId, edgeIndex), openStatus);
    EXPECT_EQ(path.mEdgeIndex, kUntouched.mEdgeIndex);
}

// ----- Dimensions moved to regenerated curves

namespace {

// Three views of four curves (edges 0, 1, 2 and a silhouette): the dimensions measure view 0, the
// regenerated curves are those of views 1 and 2.
class Reassociation : public ::testing::Test {
protected:
    // The reactor is registered before the layout is made, so it is in place for everything done
    // to the drawing afterwards. Each curve id is checked here because the tests index the curves
    // of a view from 0 to 3 without looking for null.
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
        ASSERT_EQ(TyHvCurveLayout::make(*mpDatabase, 3, 4, mLayout), Tyrn::eOk);
        for (const TyHvCurveLayout::LayoutView& view : mLayout.views) {
            for (const TyDbObjectId& curveId : view.curveIds)
                ASSERT_FALSE(curveId.isNull());
        }
    }

    void TearDown() override
    {
        // The manager holds the address of a member, so it is cleared while the fixture still
        // exists; then the drawing goes, and the host last.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        mpDatabase.reset();
        TyHvHost::stop();
    }

    const TyHvCurveLayout::LayoutView& view(int index) const { return mLayout.views[size_t(index)]; }
    TyDbFullSubentPath path(int viewIndex, int curve, int64_t subentIndex = 0) const
    {
        return TyHvCurveLayout::curvePath(view(viewIndex), curve, subentIndex);
    }

    // The view-0 path of `curve` with its curve replaced by `newViewIndex`'s of the same place:
    // re-association changes the curve alone.
    TyDbFullSubentPath repointed(int curve, int newViewIndex, int64_t subentIndex = 0) const
    {
        // For example, repointed(1, 2, 5) takes the path of curve 1 in view 0 with subentity 5 and
        // puts curve 1 of view 2 at its end. The block references in front stay those of view 0.
        TyDbFullSubentPath moved = path(0, curve, subentIndex);
        moved.objectIds().last() = view(newViewIndex).curveIds[curve];
        return moved;
    }

    // The pointers outlive the opened object, which is closed on return. Use them to compare
    // addresses or to test for null, not to read a point reference.
    std::array<const TyDbPointRef*, 4> pointRefs(const TyDbObjectId& dimAssocId) const
    {
        TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(dimAssocId, TyDb::kForRead);
        return {pDimAssoc->pointRef(0), pDimAssoc->pointRef(1), pDimAssoc->pointRef(2), pDimAssoc->pointRef(3)};
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyHvRecordingEventReactor mEvents;
    TyHvCurveLayout::Layout mLayout;
};

}

TEST_F(Reassociation, ModelEdgesAboveZeroMoveToTheFirstNewCurveOfTheirEdge)
{
    // Point 0 on edge 1 (its intersection on edge 2), 1 on edge 0, 2 on the silhouette, 3 on
    // edge 2 named by the curve alone, outside any block reference.
    const TyDbFullSubentPath bareCurve(TyDbObjectIdArray{view(0).curveIds[2]}, TyDbSubentId(TyDb::kEdgeSubentType, 0));
    TyHvCurveLayout::Dimension dimension;
    // The second list holds intersection paths by point number, so its single entry belongs to
    // point 0.
    ASSERT_EQ(TyHvCurveLayout::attachDimension(mLayout, {path(0, 1, 5), path(0, 0), path(0, 3), bareCurve},
                                               {path(0, 2)}, dimension),
              Tyrn::eOk);
    // Taken before the call, so that the addresses can show below whether each point reference was
    // replaced.
    const auto before = pointRefs(dimension.dimAssocId);

    // View 2's curves come first: of two new curves of one edge, the first given wins.
    TyDbObjectIdArray newCurves = view(2).curveIds;
    newCurves.append(view(1).curveIds);
    EXPECT_EQ(reassociateDimAssocToViewCurves(dimension.dimAssocId, newCurves), Tyrn::eOk);

    using TyHvCurveLayout::pointRefPath;
    // Point 0 moves to curve 1 of view 2 and keeps its subentity index 5; its intersection path
    // moves on its own account to curve 2 of the same view.
    EXPECT_EQ(pointRefPath(dimension.dimAssocId, 0), repointed(1, 2, 5));
    EXPECT_EQ(TyHvCurveLayout::pointRefIntPath(dimension.dimAssocId, 0), repointed(2, 2));
    // The new curves do include edge 0 and a silhouette, so these two paths stay because of what
    // they name, not for want of a match. Likewise the last path shows edge 2, which did move as
    // an intersection; here it stays because no block reference leads to the curve.
    EXPECT_EQ(pointRefPath(dimension.dimAssocId, 1), path(0, 0));
    EXPECT_EQ(pointRefPath(dimension.dimAssocId, 2), path(0, 3));
    EXPECT_EQ(pointRefPath(dimension.dimAssocId, 3), bareCurve);
    // Every point reference was put back as a copy, changed or not.
    const auto after = pointRefs(dimension.dimAssocId);
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(after[i], nullptr);
        EXPECT_NE(after[i], before[i]);
    }
}

TEST_F(Reassociation, PathsKeepTheirCurveWhenNoNewCurveShowsTheEdge)
{
    TyHvCurveLayout::Dimension dimension;
    ASSERT_EQ(TyHvCurveLayout::attachDimension(mLayout, {path(0, 1)}, {}, dimension), Tyrn::eOk);
    // New curves of other edges only, and an entity without identity.
    const TyDbObjectIdArray newCurves{view(1).curveIds[0], view(1).curveIds[2], dimension.dimensionId};
    // Finding no match is no error: the call succeeds and the path stays. The dimension in the
    // list has no edge data and has to be passed over without ending the search.
    EXPECT_EQ(reassociateDimAssocToViewCurves(dimension.dimAssocId, newCurves), Tyrn::eOk);
    EXPECT_EQ(TyHvCurveLayout::pointRefPath(dimension.dimAssocId, 0), path(0, 1));
}

// An error from this function does not mean that nothing changed. The point references are stored
// first, then the dimension is updated; without a dimension id the second step fails with
// eNullObjectId, yet the path already names the curve of view 1.
TEST_F(Reassociation, AnswersTheDimensionUpdateAfterPuttingBackThePointRefs)
{
    TyHvCurveLayout::Dimension dimension;
    ASSERT_EQ(TyHvCurveLayout::attachDimension(mLayout, {path(0, 1)}, {}, dimension), Tyrn::eOk);
    {
        // Scoped so that the association is closed again before the call below needs to open it.
        TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(dimension.dimAssocId, TyDb::kForWrite);
        ASSERT_EQ(pDimAssoc->setDimObjId(TyDbObjectId()), Tyrn::eOk);
    }
    EXPECT_EQ(reassociateDimAssocToViewCurves(dimension.dimAssocId, view(1).curveIds), Tyrn::eNullObjectId);
    EXPECT_EQ(TyHvCurveLayout::pointRefPath(dimension.dimAssocId, 0), repointed(1, 1));
}

TEST_F(Reassociation, RefusesWhatIsNoDimAssoc)
{
    EXPECT_EQ(reassociateDimAssocToViewCurves(TyDbObjectId(), view(1).curveIds), Tyrn::eInvalidInput);
    TyDbObjectPointer<TyDbDimAssoc> pNotOne;
    // Opening a line as a dimension association fails on its class. The status of that open is
    // what the function must return, while a null id is refused with a code of its own.
    const Tyrn::ErrorStatus openStatus = pNotOne.open(view(0).curveIds[0], TyDb::kForWrite);
    ASSERT_NE(openStatus, Tyrn::eOk);
    EXPECT_EQ(reassociateDimAssocToViewCurves(view(0).curveIds[0], view(1).curveIds), openStatus);
}

// ----- The curve of a multileader

namespace {

// How far the multileader's association is built before the lookup.
enum class Link {
    kNoAction,
    // The action has a body and an object parameter, but the body is of the general
    // parameter-based class.
    kOtherAction,
    kNoPointRef,
    // The parameter has the right name and the wrong class, so finding it by name is not enough.
    kPointRefOfAnotherKind,
    kNoEdgeParam,
    kSubParamOfAnotherKind,
    // The edge parameter is linked in, but no edge reference was set on it.
    kNoEdge,
    kEdgeOnACurve,
};

// Builds the chain the lookup has to follow: from the entity to its action and body, to the point
// reference parameter, to its edge parameter and the edge. It reuses the layout of the
// re-association tests for its views and curves.
class MLeaderEdge : public Reassociation {
protected:
    // A line on the layout stands for the multileader; the action depends on it.
    TyDbObjectId build(Link link)
    {
        TyHvCurveLayout::Dimension leader;
        // With both lists empty the call serves to put an entity on the layout; its id plays the
        // multileader in all that follows.
        EXPECT_EQ(TyHvCurveLayout::attachDimension(mLayout, {}, {}, leader), Tyrn::eOk);
        if (link == Link::kNoAction)
            return leader.dimensionId;
        const TyRxClass* pBodyClass =
            link == Link::kOtherAction ? TyDbAssocParamBasedActionBody::desc() : TyDbAssocMLeaderActionBody::desc();
        TyDbObjectId actionId;
        TyDbObjectId bodyId;
        EXPECT_EQ(TyDbAssocAction::createActionAndActionBody(layoutBlockId(), pBodyClass, actionId, bodyId), Tyrn::eOk);
        const TyDbObjectId objectParamId = addParam(bodyId, u"MLeader", TyDbAssocObjectActionParam::desc());
        // Ties the action to the entity. The lookup is given nothing but the entity's id, so
        // without this link it could not reach the action.
        EXPECT_EQ(TyDbObjectPointer<TyDbAssocObjectActionParam>(objectParamId, TyDb::kForWrite)
                      ->setObject(leader.dimensionId, true, true),
                  Tyrn::eOk);
        // kOtherAction stops here too: it differs from kNoPointRef in the body class chosen above,
        // not in the parameters.
        if (link == Link::kOtherAction || link == Link::kNoPointRef)
            return leader.dimensionId;
        const TyRxClass* pPointRefClass = link == Link::kPointRefOfAnotherKind
                                              ? TyDbAssocActionParam::desc()
                                              : TyDbAssocOsnapPointRefActionParam::desc();
        // Named for leader 0, the name under which the multileader body keeps that leader's point
        // reference.
        const TyDbObjectId pointRefId =
            addParam(bodyId, TyDbAssocMLeaderActionBody::pointRefParamName(0), pPointRefClass);
        if (link == Link::kPointRefOfAnotherKind || link == Link::kNoEdgeParam)
            return leader.dimensionId;
        auto* pSub = link == Link::kSubParamOfAnotherKind ? new TyDbAssocActionParam : new TyDbAssocEdgeActionParam;
        if (link == Link::kEdgeOnACurve) {
            TyDbCompoundObjectId curve;
            // The compound id leads through the sketch reference and the view's block reference to
            // the curve itself. The edge is complete and valid as a reference, but its leaf is a
            // curve where a holder is wanted, so the lookup must still answer false.
            EXPECT_EQ(curve.set(TyDbObjectIdArray{view(0).sketchReferenceId, view(0).viewBlockReferenceId},
                                view(0).curveIds[1]),
                      Tyrn::eOk);
            // The cast is needed because the variable has the base type of both choices. It cannot
            // give null here, since the plain base class is created for kSubParamOfAnotherKind
            // alone.
            EXPECT_EQ(TyDbAssocEdgeActionParam::cast(pSub)->setEdgeRef(
                          TyDbEdgeRef(curve, TyDbSubentId(TyDb::kEdgeSubentType, 1))),
                      Tyrn::eOk);
        }
        TyDbObjectId subId;
        // Added to the drawing first, because the point reference takes its sub-parameter by id;
        // closed at once so that others can open it.
        EXPECT_EQ(mpDatabase->addTyDbObject(subId, pSub), Tyrn::eOk);
        pSub->close();
        TyDbObjectPointer<TyDbAssocOsnapPointRefActionParam> pPointRef(pointRefId, TyDb::kForWrite);
        int index = -1;
        EXPECT_EQ(pPointRef->addParam(subId, index), Tyrn::eOk);
        return leader.dimensionId;
    }

    TyDbObjectId layoutBlockId() const
    {
        // The temporary pointer closes the layout at the end of the expression, so nothing stays
        // open while the action is built.
        return TyDbObjectPointer<TyDbLayout>(mLayout.sheet.layoutId, TyDb::kForRead)->getBlockTableRecordId();
    }

    // A parameter of the class added to the body under the name, closed.
    TyDbObjectId addParam(const TyDbObjectId& bodyId, const TyString& name, const TyRxClass* pClass)
    {
        TyDbObjectPointer<TyDbAssocParamBasedActionBody> pBody(bodyId, TyDb::kForWrite);
        TyDbAssocActionParam* pParam = nullptr;
        int index = -1;
        EXPECT_EQ(pBody->addParam(name, const_cast<TyRxClass*>(pClass), pParam, index), Tyrn::eOk);
        // The id has to be read before the close, after which the pointer may no longer be used.
        // Callers open the parameter again by this id.
        const TyDbObjectId paramId = pParam->objectId();
        pParam->close();
        return paramId;
    }
};

}

// Each row breaks the chain one link later than a shorter build would, so together they cover each
// point at which the lookup can give up.
TEST_F(MLeaderEdge, EachMissingLinkAnswersFalseAndLeavesTheIdUntouched)
{
    struct Case {
        const char* what;
        Link link;
    };
    const Case cases[] = {
        {"no associative action", Link::kNoAction},
        {"an action of another body class", Link::kOtherAction},
        {"no point-reference parameter", Link::kNoPointRef},
        {"a point reference of another class", Link::kPointRefOfAnotherKind},
        {"no sub-parameter", Link::kNoEdgeParam},
        {"a sub-parameter that is no edge parameter", Link::kSubParamOfAnotherKind},
        {"an edge parameter without edge", Link::kNoEdge},
        {"an edge whose leaf is a curve, not a holder", Link::kEdgeOnACurve},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyDbObjectId mleaderId = build(c.link);
        // Preset to a real curve, so that a lookup that clears or overwrites the id before it
        // fails is noticed.
        TyDbObjectId curveId = view(2).curveIds[0];
        EXPECT_FALSE(getMLeaderAssocEdge(mleaderId, curveId));
        EXPECT_EQ(curveId, view(2).curveIds[0]);
    }
    TyDbObjectId curveId;
    EXPECT_FALSE(getMLeaderAssocEdge(TyDbObjectId(), curveId));
}

using TyHvCurveLayout::pointRefPath;

// The call is repeated with allocations made to fail, and the dimension is examined after each
// run. A run may stop half-way, but each path must be the complete old one or the complete moved
// one, and no point reference may be missing.
TEST_F(Reassociation, AnAllocationFailingPartWayLosesNoPointRefAndLeavesEachPathOldOrMoved)
{
    using TyHvAllocationSweep::Outcome;
    using TyHvAllocationSweep::Source;
    TyHvCurveLayout::Dimension dimension;
    // Attaches a fresh dimension for a run and replaces the ids held in `dimension`, so that paths
    // moved by an earlier run cannot pass for the result of this one.
    const auto prepare = [&] {
        ASSERT_EQ(TyHvCurveLayout::attachDimension(mLayout, {path(0, 1), path(0, 2)}, {path(0, 1)}, dimension),
                  Tyrn::eOk);
    };
    // The status goes to the sweep; this test judges the paths that are left, whether the call
    // succeeded or not.
    const auto reassociate = [&] { return reassociateDimAssocToViewCurves(dimension.dimAssocId, view(1).curveIds); };
    for (Source source : TyHvAllocationSweep::kSources) {
        SCOPED_TRACE(TyHvAllocationSweep::nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = TyHvAllocationSweep::sweep(source, prepare, reassociate, [&](uint64_t n, const Outcome&) {
            SCOPED_TRACE(n);
            // Point 0 lies on curve 1 and point 1 on curve 2, hence `curve - 1`. The two are
            // judged separately: one may have moved while the other has not.
            for (int curve : {1, 2}) {
                const TyDbFullSubentPath kept = pointRefPath(dimension.dimAssocId, curve - 1);
                EXPECT_TRUE(kept == path(0, curve) || kept == repointed(curve, 1));
            }
            // The intersection path of point 0 is on curve 1 as well and may likewise be old or
            // moved, whatever became of the main path.
            const TyDbFullSubentPath intersection = TyHvCurveLayout::pointRefIntPath(dimension.dimAssocId, 0);
            EXPECT_TRUE(intersection == path(0, 1) || intersection == repointed(1, 1));
        });
        TyHvAllocationSweep::report("re-association of a dimension", source, runs, started);
    }
}
