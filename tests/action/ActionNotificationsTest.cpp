// What evaluation keeps in step besides the border: the reports of moves, rotations, alignment
// changes and scales to the user-interface side, the layer of the view's entities, the
// show-hatch setting; and that moving or dragging a border writes nothing of the geometry.
#include "ActionGraphTest.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "assoc/TyDbAssocDragDriver.h"
#include "assoc/TyDbAssocManager.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbDatabaseReactor.h"
#include "db/TyDbEntity.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbRecordingDraw.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <numbers>
#include <set>

namespace {

std::vector<std::string> operationsOf(const std::vector<TyHvRecordingEventReactor::Call>& calls)
{
    std::vector<std::string> names;
    for (const TyHvRecordingEventReactor::Call& call : calls) {
        if (call.operation != "updateViewScale")
            names.push_back(call.operation);
    }
    return names;
}

// A view turned about a point off its centre has moved and rotated: the move is reported first;
// a child with an alignment change to report reports it on the way. Once reported, the same place
// is no news.
TEST_F(ActionEvaluation, AMovedAndTurnedViewReportsTheMoveThenTheRotationOnce)
{
    {
        TyDbObjectPointer<Body> pTop(mGraph[kTop].bodyId, TyDb::kForWrite);
        Peer::setFlags(*pTop, Peer::flags(*pTop) | Body::kAlignmentChangeToReport);
    }
    ASSERT_EQ(transformBorder(mGraph[kBase].borderId,
                              TyGeMatrix3d::rotation(std::numbers::pi / 6, TyGeVector3d::kZAxis, TyGePoint3d(0, 0, 0))),
              Tyrn::eOk);
    newEvents();
    TyHvRecordingEvaluationCallback callback(mTrace);
    evaluate(kBase, callback);
    const std::vector<TyHvRecordingEventReactor::Call> calls(mEvents.calls().begin() + long(mEventsSeen),
                                                             mEvents.calls().end());
    // Turning the base view's border breaks the alignment of both projected views to it.
    const std::vector<std::string> expected = {"onViewAlignmentChanged", "onViewAlignmentChanged", "onViewRepMoved",
                                               "onViewRepRotated"};
    EXPECT_EQ(operationsOf(calls), expected);
    TyDbObjectIdArray realigned;
    for (const TyHvRecordingEventReactor::Call& call : calls) {
        if (call.operation == "onViewAlignmentChanged") {
            realigned.append(call.ids.at(0));
        } else if (call.operation != "updateViewScale") {
            EXPECT_EQ(call.ids.at(0), mGraph[kBase].viewId) << call.operation;
        }
    }
    EXPECT_TRUE(realigned.contains(mGraph[kTop].viewId));
    EXPECT_TRUE(realigned.contains(mGraph[kLeft].viewId));
    EXPECT_EQ(flagsOf(kTop) & Body::kAlignmentChangeToReport, 0u);
    newEvents();
    evaluate(kBase, callback);
    EXPECT_EQ(operationsOf(std::vector<TyHvRecordingEventReactor::Call>(mEvents.calls().begin() + long(mEventsSeen),
                                                                       mEvents.calls().end())),
              std::vector<std::string>());
}

// The scale asked for is the border's; the view follows its parent's scale when it inherits it
// and the parent has the same scale, or when the parent cannot be read.
TEST_F(ActionEvaluation, AScaleUpdateAsksWithTheBordersScaleAndWhetherItFollowsTheParent)
{
    struct Case {
        const char* what;
        GraphView view;
        void (*arrange)(const Graph& graph);
        double scale;
        bool followsParent;
    };
    const Case cases[] = {
        {"base view, made inheriting, without parent", kBase, [](const Graph&) {}, 1.0, true},
        {"base view, not inheriting",
         kBase,
         [](const Graph& graph) {
             TyDbObjectPointer<TyDbViewRep> pView(graph[kBase].viewId, TyDb::kForWrite);
             TyDbImpViewRep::of(pView)->setInheritScale(false);
         },
         1.0, false},
        {"inheriting, same scale", kTop, [](const Graph&) {}, 1.0, true},
        {"inheriting, parent rescaled",
         kTop,
         [](const Graph& graph) {
             TyDbObjectPointer<TyDbViewBorder> pBorder(graph[kBase].borderId, TyDb::kForWrite);
             ASSERT_EQ(pBorder->setScale(2.0), Tyrn::eOk);
         },
         1.0, false},
        {"inheriting, parent gone", kTop, [](const Graph& graph) { eraseObject(graph[kBase].viewId); }, 1.0, true},
        {"own scale", kDetail, [](const Graph&) {}, 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remake();
        c.arrange(mGraph);
        const size_t before = mEvents.callsOf("updateViewScale").size();
        TyHvRecordingEvaluationCallback callback(mTrace);
        {
            // The view is evaluated whole, its erasing for a missing symbol aside.
            TyDbObjectPointer<TyDbAssocAction> pAction(mGraph[c.view].actionId, TyDb::kForWrite);
            ASSERT_EQ(pAction->evaluate(&callback), Tyrn::eOk);
        }
        const std::vector<TyHvRecordingEventReactor::Call> asked = mEvents.callsOf("updateViewScale");
        if (c.view == kDetail) {
            EXPECT_EQ(asked.size(), before) << "a cut view without its symbol goes before it asks";
            continue;
        }
        ASSERT_EQ(asked.size(), before + 1);
        EXPECT_EQ(asked.back().ids.at(0), mGraph[c.view].viewId);
        EXPECT_DOUBLE_EQ(asked.back().doubles.at(0), c.scale);
        EXPECT_EQ(asked.back().flags.at(0), c.followsParent);
    }
}

// The view's block reference and image go to the layer the user moved the border to.
TEST_F(ActionEvaluation, MovingABorderToAnotherLayerTakesTheViewsBlockReferenceAndImageAlong)
{
    TyDbObjectId layerId;
    {
        TyDbObjectPointer<TyDbLayerTable> pTable(mpDatabase->layerTableId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer;
        pLayer.create();
        ASSERT_EQ(pLayer->setName(u"Views"), Tyrn::eOk);
        ASSERT_EQ(pTable->add(layerId, pLayer), Tyrn::eOk);
    }
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kBase].borderId, TyDb::kForWrite);
        ASSERT_EQ(pBorder->setLayer(layerId), Tyrn::eOk);
    }
    TyDbObjectId referenceId;
    TyDbObjectId imageId;
    {
        TyDbObjectPointer<TyDbViewRep> pView(mGraph[kBase].viewId, TyDb::kForRead);
        referenceId = TyDbImpViewRep::of(pView)->blockReference();
        imageId = TyDbImpViewRep::of(pView)->getImageEntityId();
    }
    TyHvRecordingEvaluationCallback callback(mTrace);
    evaluate(kBase, callback);
    ASSERT_FALSE(referenceId.isNull());
    for (const TyDbObjectId& entityId : {referenceId, imageId}) {
        if (entityId.isNull())
            continue;
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        ASSERT_EQ(pEntity.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pEntity->layerId(), layerId);
    }
}

// The show-hatch setting is the hatch manager's; without one there is none to read or change.
TEST_F(ActionEvaluation, TheShowHatchSettingGoesToTheHatchManager)
{
    const TyDbObjectId viewId = mGraph[kSection].viewId;
    bool show = true;
    EXPECT_EQ(TyDbAssocViewRepActionBodyUtil::getShowHatch(viewId, show), Tyrn::eOk);
    EXPECT_FALSE(show) << "a manager without hatches shows none";
    EXPECT_EQ(TyDbAssocViewRepActionBodyUtil::setShowHatch(viewId, true, true), Tyrn::eOk);
    {
        TyDbObjectPointer<Body> pBody(mGraph[kSection].bodyId, TyDb::kForWrite);
        ASSERT_EQ(pBody->removeParam(pBody->paramAtName(Body::kHatchManagerParamName), true), Tyrn::eOk);
    }
    show = true;
    EXPECT_EQ(TyDbAssocViewRepActionBodyUtil::getShowHatch(viewId, show), Tyrn::eNotApplicable);
    EXPECT_TRUE(show);
    EXPECT_EQ(TyDbAssocViewRepActionBodyUtil::setShowHatch(viewId, false, false), Tyrn::eNotApplicable);
}

// Hears which objects are changed, added or erased.
struct WrittenObjects : TyDbDatabaseReactor {
    std::set<TyDbObjectId> owners;
    void objectAppended(const TyDbDatabase*, const TyDbObject* pObject) override { owners.insert(pObject->ownerId()); }
    void objectOpenedForModify(const TyDbDatabase*, const TyDbObject* pObject) override
    {
        owners.insert(pObject->ownerId());
    }
    void objectErased(const TyDbDatabase*, const TyDbObject* pObject, bool) override
    {
        owners.insert(pObject->ownerId());
    }
};

// Evaluation moves views, never their geometry: moving or dragging a border, and the evaluations
// that follow, change no entity of any view's geometry block.
TEST_F(ActionEvaluation, AMovedOrDraggedBorderWritesNoEntityOfAnyGeometryBlock)
{
    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get()), Tyrn::eOk);
    std::vector<TyDbObjectId> geometryBlockIds;
    for (GraphView view : {kBase, kTop, kLeft}) {
        TyDbObjectPointer<TyDbViewRep> pView(mGraph[view].viewId, TyDb::kForRead);
        ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
        geometryBlockIds.push_back(TyDbImpViewRep::of(pView)->blockTableRecordId());
        ASSERT_FALSE(geometryBlockIds.back().isNull());
    }
    WrittenObjects written;
    mpDatabase->addReactor(&written);
    ASSERT_EQ(transformBorder(mGraph[kBase].borderId, TyGeMatrix3d::translation(TyGeVector3d(12, 4, 0))), Tyrn::eOk);
    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get()), Tyrn::eOk);
    TyDbAssocDragDriver drag;
    ASSERT_EQ(drag.start(TyDbObjectIdArray{mGraph[kBase].borderId}), Tyrn::eOk);
    for (double dx : {2.0, 4.0, 6.0})
        ASSERT_EQ(drag.sample(TyGeMatrix3d::translation(TyGeVector3d(dx, 0, 0))), Tyrn::eOk);
    ASSERT_EQ(drag.end(), Tyrn::eOk);
    mpDatabase->removeReactor(&written);
    EXPECT_FALSE(written.owners.empty()) << "the move wrote the border and its viewport";
    for (const TyDbObjectId& blockId : geometryBlockIds)
        EXPECT_EQ(written.owners.count(blockId), 0u);
    EXPECT_TRUE(borderCenter(mGraph[kBase].borderId).isEqualTo(TyGePoint2d(128, 154)));
}

// A dragged border shows its view's preview from the first sample on; the drag's start hands the
// layout's border offset to the borders; an aborted drag leaves no preview behind.
TEST_F(ActionEvaluation, ADraggedBorderShowsThePreviewOfItsViewUntilTheDragEnds)
{
    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get()), Tyrn::eOk);
    const TyDbObjectId borderId = mGraph[kBase].borderId;
    TyDbAssocDragDriver drag;
    ASSERT_EQ(drag.start(TyDbObjectIdArray{borderId}), Tyrn::eOk);
    EXPECT_DOUBLE_EQ(TyDbViewBorder::sViewBoderOffset, 6.5) << "0.65 cm on a millimetre sheet";
    TyDbEntity* pCopy = drag.copyOf(borderId);
    ASSERT_NE(pCopy, nullptr);
    TyDbRecordingDraw frameOnly;
    frameOnly.drawEntity(pCopy);
    ASSERT_EQ(drag.sample(TyGeMatrix3d::translation(TyGeVector3d(3, 0, 0))), Tyrn::eOk);
    TyDbRecordingDraw withPreview;
    withPreview.drawEntity(pCopy);
    EXPECT_GT(withPreview.primitives().size() + withPreview.drawn().size(),
              frameOnly.primitives().size() + frameOnly.drawn().size());
    {
        TyDbObjectPointer<Body> pBody(mGraph[kBase].bodyId, TyDb::kForRead);
        EXPECT_TRUE(Peer::hasPreview(*pBody));
    }
    ASSERT_EQ(drag.abort(), Tyrn::eOk);
    TyDbObjectPointer<Body> pBody(mGraph[kBase].bodyId, TyDb::kForRead);
    EXPECT_FALSE(Peer::hasPreview(*pBody));
    EXPECT_TRUE(borderCenter(borderId).isEqualTo(TyGePoint2d(110, 150))) << "an abort moves nothing";
}

}
