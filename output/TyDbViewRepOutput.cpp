#include "output/TyDbViewRepOutput.h"

#include "TyDbViewRepEntityPool.h"
#include "border/TyHvRegAppRecord.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbExtents.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSortentsTable.h"
#include "db/TyResbuf.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "md/TyDbSectionViewStyle.h"
#include "output/TyDbAssocViewRepHatchManager.h"
#include "output/TyDbBodyInstanceRep.h"
#include "output/TyDbEdgeRep.h"
#include "output/TyDbFeatureRep.h"
#include "output/TyDbViewRepLogical.h"
#include "output/TyHvViewEdgeType.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewutil/TyDbViewEditingState.h"
#include "viewutil/TyDbViewRepUtilEdgeStyle.h"
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <optional>

namespace {

using tybr::DVO::BodyInstanceInfo;
using tybr::DVO::EdgeInfo;

// The engine works in centimetres; drawings are in millimetres or inches.
constexpr double kMetricUnitFactor = 10.0;
constexpr double kImperialUnitFactor = 0.39370078740157477;
constexpr uint32_t kDetailFullBoundaryFlag = 2;
constexpr int16_t kColorByLayer = 256;
constexpr uint32_t kTrailEdgeTypeValue = 32;

double unitFactorOf(const TyDbDatabase* pDb)
{
    if (!pDb)
        pDb = tydbHostApplicationServices()->workingDatabase();
    return pDb && pDb->measurement() == TyDb::kMetric ? kMetricUnitFactor : kImperialUnitFactor;
}

// The slot of the layer cache that serves a kind.
int layerSlotOf(TyHalvornObj::ViewEdgeLayerStyleType styleType)
{
    const bool ownSlot = (styleType >= TyHalvornObj::kCenterLineLayer && styleType <= TyHalvornObj::kCuttingPlaneLayer)
        || styleType == TyHalvornObj::kHatchLayer;
    return ownSlot ? int(styleType) : int(TyHalvornObj::kVisibleLayer);
}

// The full curve and thread of an edge are handed over to the sink, which must free what it
// does not keep.
void dropHandedOver(EdgeInfo& edge)
{
    delete edge.mpFullCurve;
    delete edge.mpThreadInfo;
    edge.mpFullCurve = nullptr;
    edge.mpThreadInfo = nullptr;
}

// The entity of one segment until the segment is done. On any other way out a new entity goes
// with its segment, and one in the block (taken from a pool, so no longer erased with the
// leftovers, or just appended) is erased, so that no curve stays with another edge's identity
// or none.
class SegmentEntity {
public:
    SegmentEntity() = default;
    SegmentEntity(const SegmentEntity&) = delete;
    SegmentEntity& operator=(const SegmentEntity&) = delete;
    ~SegmentEntity()
    {
        if (!mpEntity)
            return;
        if (mpEntity->objectId().isNull()) {
            delete mpEntity;
            return;
        }
        mpEntity->erase();
        mpEntity->close();
    }

    TyDbEntity*& slot() { return mpEntity; }
    TyDbEntity* get() const { return mpEntity; }
    // The segment is done: the entity is closed and kept.
    void close()
    {
        mpEntity->close();
        mpEntity = nullptr;
    }

private:
    TyDbEntity* mpEntity = nullptr;
};

}

// What every segment of one edge shares.
struct TyDbViewRepOutput::EdgeContext {
    const EdgeInfo* pEdge;
    TyDbEdgeRep* pEdgeRep;
    uint64_t bodyId;
    uint8_t bodyFlags;
    uint32_t viewEdgeType;
    // A reference body whose lines the view turns off.
    bool suppressed;
    const TyGeMatrix3d& blockTransform;
    const TyGeMatrix3d& frameTransform;
};

TyDbViewRepOutput::TyDbViewRepOutput(TyDbImpViewRep* pImpViewRep, TyDbAssocViewRepHatchManager* pHatchManager,
                                     TyDbBlockTableRecord* pBlock)
    : mpBlock(pBlock), mpHatchManager(pHatchManager), mpImpViewRep(pImpViewRep)
{
    try {
        start();
    } catch (const std::bad_alloc&) {
        abandon(Tyrn::eOutOfMemory);
    }
}

void TyDbViewRepOutput::start()
{
    if (mpImpViewRep) {
        mpDatabase = mpImpViewRep->self()->database();
        mTrailVisible = mpImpViewRep->trailVisibility();
        mBendExtentVisible = mpImpViewRep->bendExtentVisibility();
        mDetailDefinitionId = mpImpViewRep->cutDefinition(TyDbViewRepDetailDefinition::desc());
    }
    mUnitFactor = unitFactorOf(mpDatabase);
    // Without the data every curve is tagged with, no curve could be written whole: the
    // regeneration is refused before anything of the previous one is touched.
    if (!makeTags())
        return abandon(Tyrn::eOutOfMemory);
    if (mpDatabase) {
        if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::validateRegAppName(mpDatabase, kTyViewEdgeIdAppName, true);
            es != Tyrn::eOk)
            return abandon(es);
    }
    mpPools.reset(new (std::nothrow) TyDbViewRepEntityPool);
    if (!mpPools)
        return abandon(Tyrn::eOutOfMemory);
    mpPools->fill(mpBlock);
    mNoReuse = mpPools->isEmpty();
    // A regeneration mostly makes as many entities as the last one: growing the list while
    // entities are made would reallocate it again and again amid their many small allocations.
    mDrawOrder.setPhysicalLength(mpPools->count());
    mpLogical = mpImpViewRep ? mpImpViewRep->logical() : nullptr;
    if (mpLogical)
        mpLogical->setObsolete();
}

void TyDbViewRepOutput::abandon(Tyrn::ErrorStatus status)
{
    // The pooled entities are closed as they are, the tree is left unmarked and no edge is
    // written: the block and the tree keep the previous regeneration.
    mpPools.reset();
    mpLogical = nullptr;
    mpBlock = nullptr;
    fail(status);
}

TyDbViewRepOutput::~TyDbViewRepOutput()
{
    // Each step is tried on its own: memory running out in one must neither leave the others
    // undone nor leave the destructor.
    try {
        if (mpPools)
            mpPools->eraseLeftovers();
    } catch (const std::bad_alloc&) {
    }
    if (mpLogical)
        mpLogical->removeObsoleteChildren();
    try {
        if (mpImpViewRep && mpImpViewRep->hasNoAssociativeSupport())
            mpImpViewRep->setHasNoAssociativeSupport(false);
    } catch (const std::bad_alloc&) {
    }
}

void TyDbViewRepOutput::fail(Tyrn::ErrorStatus status)
{
    if (mStatus == Tyrn::eOk)
        mStatus = status;
}

void TyDbViewRepOutput::beginBodyInstance(const BodyInstanceInfo& info)
{
    if (!mpLogical)
        return;
    mpTransformsBody = nullptr;
    try {
        beginBody(info);
    } catch (const std::bad_alloc&) {
        mpCurrentBody = nullptr;
        fail(Tyrn::eOutOfMemory);
    }
}

void TyDbViewRepOutput::beginBody(const BodyInstanceInfo& info)
{
    mpCurrentBody = mpLogical->addBodyInstanceRep(info.mBodyId);
    if (!mpCurrentBody) {
        fail(Tyrn::eOutOfMemory);
        return;
    }
    mpCurrentBody->unsetObsolete();
    mpCurrentBody->setGuid(info.mGuid);
    mpCurrentBody->setFlags(info.mFlags);
    mpCurrentBody->setTransform(info.mTransform);
    mpCurrentBody->setOccPath(std::vector<uint64_t>(info.mOccPath.begin(), info.mOccPath.end()));
}

void TyDbViewRepOutput::endBodyInstance()
{
    mpCurrentBody = nullptr;
    mpCurrentFeature = nullptr;
}

TyDbEdgeRep* TyDbViewRepOutput::edgeRepFor(const EdgeInfo& edge)
{
    if (!mpCurrentFeature || mpCurrentFeature->id() != edge.mFeatureId)
        mpCurrentFeature = mpCurrentBody->addFeatureRep(edge.mFeatureId);
    if (!mpCurrentFeature)
        return nullptr;
    mpCurrentFeature->unsetObsolete();
    TyDbEdgeRep* pEdgeRep = mpCurrentFeature->addEdgeRep(edge.mEdgeIndex);
    if (!pEdgeRep)
        return nullptr;
    pEdgeRep->unsetObsolete();
    pEdgeRep->setEdgeType(TyHalvornObj::viewEdgeTypeOfEngineCode(edge.mEdgeType));
    pEdgeRep->setEdgeFeatureType(edge.mFeatureTypeBits);
    return pEdgeRep;
}

void TyDbViewRepOutput::outputEdge(EdgeInfo& edge)
{
    if (!mpBlock || !mpCurrentBody) {
        dropHandedOver(edge);
        return;
    }
    try {
        writeEdge(edge);
    } catch (const std::bad_alloc&) {
        fail(Tyrn::eOutOfMemory);
    }
    dropHandedOver(edge);
}

void TyDbViewRepOutput::writeEdge(EdgeInfo& edge)
{
    updateBodyTransforms();
    EdgeContext context{&edge,
                        nullptr,
                        mpCurrentBody->id(),
                        mpCurrentBody->flags(),
                        0,
                        (mpCurrentBody->flags() & BodyInstanceInfo::kReferenceBody) != 0
                            && mReferenceLineType == TyDbViewProp::kAsOff,
                        mBlockTransform,
                        mFrameTransform};
    context.pEdgeRep = edgeRepFor(edge);
    if (!context.pEdgeRep) {
        fail(Tyrn::eOutOfMemory);
        return;
    }
    context.viewEdgeType = context.pEdgeRep->edgeType();
    if (edge.mpThreadInfo) {
        edge.mpThreadInfo->mAxisPoint.transformBy(context.blockTransform);
        context.pEdgeRep->setThreadInfo(edge.mpThreadInfo);
        edge.mpThreadInfo = nullptr;
    }
    for (const EdgeInfo::Segment& segment : edge.mSegments) {
        if (segment.first)
            outputSegment(context, segment.first, segment.second);
    }
    storeFullCurve(edge, context);
}

void TyDbViewRepOutput::updateBodyTransforms()
{
    if (mpTransformsBody == mpCurrentBody)
        return;
    const TyGeMatrix3d scaling = TyGeMatrix3d::scaling(mUnitFactor);
    const TyGeMatrix3d& bodyTransform = mpCurrentBody->transform();
    mBlockTransform = scaling * bodyTransform;
    mFrameTransform = scaling * (mViewTransform * bodyTransform);
    mFrameBoxes.setTransform(mFrameTransform);
    mpTransformsBody = mpCurrentBody;
}

void TyDbViewRepOutput::storeFullCurve(EdgeInfo& edge, const EdgeContext& context)
{
    if (edge.mpFullCurve) {
        edge.mpFullCurve->transformBy(context.blockTransform);
        context.pEdgeRep->setFullEdgeCurve(edge.mpFullCurve);
        edge.mpFullCurve = nullptr;
        return;
    }
    if (edge.mSegments.isEmpty() || !edge.mSegments.first().first) {
        context.pEdgeRep->setFullEdgeCurve(nullptr);
        return;
    }
    context.pEdgeRep->setFullEdgeCurveCopy(*edge.mSegments.first().first);
}

void TyDbViewRepOutput::outputSegment(const EdgeContext& context, TyGeCurve3d* pCurve, bool visible)
{
    // A curve's box is taken while the curve is still in view model space, from which the frame
    // transform leads into the frame the extents are collected in; a point's comes from its entity.
    const bool extends = !context.suppressed && !viewHidesEdgeType(context.viewEdgeType);
    std::optional<FrameBox> curveBox;
    if (extends && context.viewEdgeType != TyHalvornObj::kPointEdge)
        curveBox = curveBoxInFrame(*pCurve, context.frameTransform);
    pCurve->transformBy(context.blockTransform);
    SegmentEntity entity;
    if (const Tyrn::ErrorStatus es = makeEntity(context, *pCurve, entity.slot()); es != Tyrn::eOk) {
        if (es == Tyrn::eOutOfMemory)
            fail(es);
        return;
    }
    TyDbEntity* pEntity = entity.get();
    if (!pEntity)
        return;
    applyVisibility(context, pEntity, visible);
    TyDbObjectId layerId;
    if (edgeLayerId(context.bodyFlags, context.viewEdgeType, visible, layerId) == Tyrn::eOk && !layerId.isNull()
        && pEntity->layerId() != layerId)
        pEntity->setLayer(layerId, true);
    // A new entity goes into the block before it is tagged: the host accepts extended data
    // only under applications registered in the entity's own drawing.
    TyDbObjectId entityId = pEntity->objectId();
    if (entityId.isNull()) {
        if (const Tyrn::ErrorStatus es = mpBlock->appendTyDbEntity(entityId, pEntity); es != Tyrn::eOk) {
            fail(es);
            return;
        }
    }
    if (const Tyrn::ErrorStatus es = tagEntity(context, pEntity); es != Tyrn::eOk) {
        fail(es);
        return;
    }
    mDrawOrder.append(entityId);
    if (pEntity->colorIndex() != kColorByLayer)
        pEntity->setColorIndex(kColorByLayer, true);
    context.pEdgeRep->addEdgeSegment({entityId, visible});
    if (extends)
        addToExtents(curveBox ? *curveBox : pointBoxInFrame(pEntity));
    entity.close();
}

Tyrn::ErrorStatus TyDbViewRepOutput::makeEntity(const EdgeContext& context, const TyGeCurve3d& curve,
                                                TyDbEntity*& pEntity)
{
    if (context.viewEdgeType != TyHalvornObj::kPointEdge)
        return curveToEntity(curve, pEntity);
    if (curve.type() != TyGe::kLineSeg3d)
        return Tyrn::eInvalidInput;
    pEntity = pointToEntity(static_cast<const TyGeLineSeg3d&>(curve).midPoint());
    return pEntity ? Tyrn::eOk : Tyrn::eOutOfMemory;
}

bool TyDbViewRepOutput::viewHidesEdgeType(uint32_t viewEdgeType) const
{
    return (viewEdgeType == TyHalvornObj::kBendExtentEdge && !mBendExtentVisible)
        || (viewEdgeType == TyHalvornObj::kTrailEdge && !mTrailVisible);
}

void TyDbViewRepOutput::applyVisibility(const EdgeContext& context, TyDbEntity* pEntity, bool visible) const
{
    const bool showsHidden = (context.bodyFlags & BodyInstanceInfo::kShowHiddenLines) != 0;
    bool shown = visible || showsHidden;
    if (!TyDbViewEditingState::isViewEditing()) {
        if (context.suppressed || viewHidesEdgeType(context.viewEdgeType))
            shown = false;
        if ((context.pEdge->mFeatureTypeBits & EdgeInfo::kOnDetailCutBoundary) != 0) {
            TyDbObjectPointer<TyDbViewRepDetailDefinition> pDetail(mDetailDefinitionId, TyDb::kForRead);
            if (pDetail.openStatus() == Tyrn::eOk)
                shown = (pDetail->flags() & kDetailFullBoundaryFlag) == 0;
        }
    }
    // A reused entity mostly has the visibility already (its sub-entities with it): asking the
    // host to set it again costs a write notification per entity.
    const TyDb::Visibility visibility = shown ? TyDb::kVisible : TyDb::kInvisible;
    if (pEntity->visibility() != visibility)
        pEntity->setVisibility(visibility, true);
}

namespace {

// From the third regeneration on, a reused entity mostly carries the very data it is given
// again: it is then left alone.
Tyrn::ErrorStatus setXDataUnlessHeld(TyDbEntity* pEntity, const TyDbXDataTag& tag)
{
    if (tydbHoldsXData(pEntity, tag))
        return Tyrn::eOk;
    return tydbSetXData(pEntity, tag);
}

}

bool TyDbViewRepOutput::makeTags()
{
    resbuf* pEdgeId = tyutBuildList(TyDb::kDxfXdInteger32, int32_t(0), TyDb::kDxfXdInteger32, int32_t(0),
                                    TyDb::kDxfXdInteger32, int32_t(0), TyDb::kDxfXdInteger32, int32_t(0), 0);
    if (!pEdgeId || mEdgeIdTag.set(kTyViewEdgeIdAppName, pEdgeId) != Tyrn::eOk)
        return false;
    resbuf* pEdgeType = tyutBuildList(TyDb::kDxfXdInteger32, int32_t(kTrailEdgeTypeValue), 0);
    return pEdgeType && mEdgeTypeTag.set(kTyViewEdgeTypeAppName, pEdgeType) == Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepOutput::tagEntity(const EdgeContext& context, TyDbEntity* pEntity)
{
    if (!mEdgeIdTag.chain())
        return Tyrn::eOutOfMemory;
    const int32_t values[4] = {context.pEdge->mEdgeIndex, int32_t(context.pEdge->mFeatureId),
                               int32_t(uint32_t(context.bodyId >> 32)), int32_t(uint32_t(context.bodyId))};
    if (const Tyrn::ErrorStatus es = mEdgeIdTag.setIntegers32(values, std::size(values)); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = setXDataUnlessHeld(pEntity, mEdgeIdTag); es != Tyrn::eOk)
        return es;
    if (context.viewEdgeType != TyHalvornObj::kTrailEdge)
        return Tyrn::eOk;
    if (!mEdgeTypeAppEnsured) {
        ensureRegAppRecord(kTyViewEdgeTypeAppName, mpDatabase);
        mEdgeTypeAppEnsured = true;
    }
    if (!mEdgeTypeTag.chain())
        return Tyrn::eOutOfMemory;
    return setXDataUnlessHeld(pEntity, mEdgeTypeTag);
}

Tyrn::ErrorStatus TyDbViewRepOutput::edgeLayerId(uint8_t bodyFlags, uint32_t viewEdgeType, bool visible,
                                                 TyDbObjectId& layerId)
{
    TyHalvornObj::ViewEdgeLayerStyleType styleType = TyHalvornObj::kNoViewEdgeLayer;
    TyDbViewRepUtil::getViewEdgeStyleIndex(mpDatabase, bodyFlags, viewEdgeType, mReferenceLineType, visible,
                                           styleType);
    LayerSlot& slot = mLayers[layerSlotOf(styleType)];
    if (!slot.asked) {
        slot.status = TyDbHalvornMappingsUtil::getViewEdgeLayerId(mpDatabase, styleType, slot.layerId, true);
        slot.asked = true;
    }
    if (slot.status != Tyrn::eOk)
        return slot.status;
    layerId = slot.layerId;
    return Tyrn::eOk;
}

void TyDbViewRepOutput::addToExtents(const FrameBox& box)
{
    const TyGePoint3d& low = box.minPoint;
    const TyGePoint3d& high = box.maxPoint;
    if (mExtentsEmpty) {
        mMinPoint = low;
        mMaxPoint = high;
        mExtentsEmpty = false;
        return;
    }
    mMinPoint.set(std::min(mMinPoint.x, low.x), std::min(mMinPoint.y, low.y), std::min(mMinPoint.z, low.z));
    mMaxPoint.set(std::max(mMaxPoint.x, high.x), std::max(mMaxPoint.y, high.y), std::max(mMaxPoint.z, high.z));
}

void TyDbViewRepOutput::outputBodyHatch(const tybr::DVO::BodyHatch& hatch)
{
    if (!mpHatchManager || mSectionViewStyleId.isNull())
        return;
    TyDbObjectPointer<TyDbSectionViewStyle> pStyle(mSectionViewStyleId, TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return;
    mpHatchManager->outputBodyHatch(hatch, mpImpViewRep, pStyle.object());
}

void TyDbViewRepOutput::applyDrawOrder()
{
    handDrawOrder();
    // The ids have served: their room goes back before the entities left over are erased.
    mDrawOrder = TyArray<TyDbObjectId>();
}

void TyDbViewRepOutput::handDrawOrder()
{
    if (mNoReuse || !mpBlock)
        return;
    TyDbSortentsTable* pTable = nullptr;
    try {
        if (mpBlock->getSortentsTable(pTable, TyDb::kForWrite, true) != Tyrn::eOk)
            return;
    } catch (const std::bad_alloc&) {
        fail(Tyrn::eOutOfMemory);
        return;
    }
    if (const Tyrn::ErrorStatus es = pTable->setRelativeDrawOrder(mDrawOrder); es != Tyrn::eOk)
        fail(es);
    pTable->close();
}
