// Flattening the drawing views of the active layout for the export-layout command and cleaning
// up the exported drawing: flat curves keeping their ids, the exported model space scaled back
// to model size, the custom-object blocks with their transform baked in.
#include "viewutil/TyHvExportLayout.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbArc.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDimension.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSpline.h"
#include "db/TyDbViewport.h"
#include "db/TyDbViewportTable.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePlane.h"
#include "module/TyHvResourceLibrary.h"
#include "output/TyDbViewRepBlockReference.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// An absolute limit, used alike for arc sweeps in radians, for elevations and for a scale factor's
// distance from 1.
constexpr double kFlatTolerance = 1e-6;
// The ordinary layer of the module's visible geometry, onto which custom objects are put.
constexpr uint32_t kOrdinaryLayerNameResource = 265;
// The status answered when a block reference's block cannot be read.
constexpr Tyrn::ErrorStatus kBlockNotReadable = Tyrn::ErrorStatus(44);

// Classes whose entities in a view block are no view geometry to flatten, found by their
// registered names (some belong to the association framework).
constexpr const char16_t* kHolderClassNames[] = {
    u"TyDbAssocProjectedEntityPersSubentIdHolder",
    u"TyDbAssocExternalPersSubentIdHolder",
    u"TyDbAssocViewRepProvisionalPersSubentIdManager",
};

bool derivesFrom(const TyRxClass* pClass, const TyRxClass* pBase)
{
    // A null base, as for a name that no registered class carries, matches nothing, so such a
    // holder class excludes no entity.
    return pBase && pClass->isDerivedFrom(pBase);
}

bool isBlockReference(const TyDbObjectId& id)
{
    // The class is asked of the id, so sorting entities does not open them.
    const TyRxClass* pClass = id.objectClass();
    return pClass && derivesFrom(pClass, TyDbBlockReference::desc());
}

// A curve of the view block that is flattened: not a block reference, no id holder.
bool isFlattenedCurve(const TyDbObjectId& id)
{
    const TyRxClass* pClass = id.objectClass();
    if (!pClass || derivesFrom(pClass, TyDbBlockReference::desc()))
        return false;
    for (const char16_t* pName : kHolderClassNames) {
        if (derivesFrom(pClass, tyrxFindTyRxClass(pName)))
            return false;
    }
    return derivesFrom(pClass, TyDbCurve::desc());
}

// Copies the ids of the view's block into a list, then replaces each block reference in it by its
// exploded content. Whatever was exploded before a failure stays exploded.
Tyrn::ErrorStatus explodeNestedBlockReferences(const TyDbObjectId& id)
{
    TyDbObjectId blockId;
    {
        TyDbObjectPointer<TyDbViewRepBlockReference> pReference(id, TyDb::kForRead);
        if (pReference.openStatus() != Tyrn::eOk)
            return pReference.openStatus();
        blockId = pReference->blockTableRecord();
    }
    // The ids are copied and the block closed before the walk, because exploding appends to this
    // same block and cannot do so while it is open for reading.
    TyDbObjectIdArray walk;
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
        if (pBlock.openStatus() != Tyrn::eOk)
            return pBlock.openStatus();
        walk = pBlock->entityIds();
    }
    // Entities an explosion adds join the walk and are exploded in turn.
    for (int i = 0; i < walk.length(); ++i) {
        if (!isBlockReference(walk[i]))
            continue;
        // This call goes on only for references of the view's own class; a plain block reference
        // fails to open as one and returns at once. The status is ignored because the walk itself
        // takes up what the explosion below brings out.
        explodeNestedBlockReferences(walk[i]);
        TyDbObjectPointer<TyDbBlockReference> pNested(walk[i], TyDb::kForWrite);
        if (pNested.openStatus() != Tyrn::eOk)
            return pNested.openStatus();
        TyDbObjectIdArray added;
        // The explosion adds the content to the owner block but leaves the reference in place,
        // hence the erase; without it the geometry would be there twice.
        pNested->explodeToOwnerSpace(&added);
        pNested->erase();
        // The loop asks for the length anew on each turn. If the list holds 3 ids and the
        // reference at index 1 yields 2 entities, the length becomes 5 and indices 3 and 4 are
        // still visited.
        walk.append(added);
    }
    return Tyrn::eOk;
}

// Answers the plane through the viewport's target, with the viewing direction as its normal, so
// that projecting onto it gives the picture the viewport showed. The viewport is hidden in the
// same step, as the flat curves take its place.
Tyrn::ErrorStatus getViewportPlaneAndHide(const TyDbObjectId& id, TyGePlane& plane)
{
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(id, TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk)
        return pReference.openStatus();
    TyDbObjectPointer<TyDbViewport> pViewport(pReference->ownerViewportId(), TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return pViewport.openStatus();
    // Write access is gained before anything is changed: on failure the plane is untouched, the
    // viewport stays visible and the caller stops before flattening.
    if (const Tyrn::ErrorStatus es = pViewport->upgradeOpen(); es != Tyrn::eOk)
        return es;
    plane.set(pViewport->viewTarget(), pViewport->viewDirection());
    pViewport->setVisibility(TyDb::kInvisible, true);
    return Tyrn::eOk;
}

// An arc without sweep projects as the segment between its ends.
std::unique_ptr<TyDbCurve> projectedCurveOf(const TyDbCurve* pCurve, const TyGePlane& plane)
{
    const TyDbCurve* pSource = pCurve;
    // Declared out here because pSource may point to it until the projection is done.
    std::unique_ptr<TyDbLine> pChord;
    double start = 0.0;
    double end = 0.0;
    // Parameters of an arc are angles: 1.0 and 1.0000005 differ by 5e-7 and give a chord, while a
    // full turn differs by about 6.28 and is projected as an arc.
    if (TyDbArc::cast(pCurve) && pCurve->getStartParam(start) == Tyrn::eOk && pCurve->getEndParam(end) == Tyrn::eOk
        && std::fabs(end - start) <= kFlatTolerance) {
        TyGePoint3d startPoint;
        TyGePoint3d endPoint;
        pCurve->getStartPoint(startPoint);
        pCurve->getEndPoint(endPoint);
        pChord = std::make_unique<TyDbLine>(startPoint, endPoint);
        pSource = pChord.get();
    }
    // The projection creates a new curve that belongs to the caller, so it is put under a
    // unique_ptr at once.
    TyDbCurve* pProjected = nullptr;
    if (pSource->getOrthoProjectedCurve(plane, pProjected) != Tyrn::eOk)
        return nullptr;
    return std::unique_ptr<TyDbCurve>(pProjected);
}

// A flat curve that took a new object, to take over its source's id after the walk.
struct Replacement {
    // The id under which the flat curve was appended to the block.
    TyDbObjectId newId;
    // The id of the erased source, which other objects may still refer to.
    TyDbObjectId sourceId;
};

// Projects one curve and puts the result in its place. If the projection has the same class, the
// source takes over its content and keeps its id. If the class changes, as when a circle seen at a
// slant becomes an ellipse, the source is erased, the flat curve is appended to pBlock, which must
// be open for writing, and the pair is noted for takeOverSourceId.
void flattenCurve(const TyDbObjectId& id, const TyGePlane& plane, TyDbBlockTableRecord* pBlock,
                  std::vector<Replacement>& replacements)
{
    TyDbObjectPointer<TyDbCurve> pCurve(id, TyDb::kForRead);
    if (pCurve.openStatus() != Tyrn::eOk || pCurve->upgradeOpen() != Tyrn::eOk)
        return;
    std::unique_ptr<TyDbCurve> pFlat = projectedCurveOf(pCurve, plane);
    // The source's properties go onto the flat curve first, because copyFrom below brings over the
    // flat curve's own. A failure up to this point leaves the source as it was.
    if (!pFlat || pFlat->setPropertiesFrom(pCurve, true) != Tyrn::eOk)
        return;
    if (pCurve->database() && pFlat->isA() == pCurve->isA()) {
        pCurve->copyFrom(pFlat.get());
        return;
    }
    pCurve->erase();
    TyDbObjectId newId;
    if (pBlock->appendTyDbEntity(newId, pFlat.get()) != Tyrn::eOk)
        return;
    // Once appended, the object belongs to the database, so it is closed and no longer deleted by
    // the unique_ptr.
    pFlat.release()->close();
    // The ids cannot be swapped yet, as the source is still open here.
    replacements.push_back({newId, id});
}

// Every reference to the source id reaches the flat curve from now on.
void takeOverSourceId(const Replacement& replacement)
{
    TyDbObjectPointer<TyDbCurve> pFlat(replacement.newId, TyDb::kForRead);
    if (pFlat.openStatus() != Tyrn::eOk || pFlat->upgradeOpen() != Tyrn::eOk)
        return;
    // If the source had id A and the flat curve id B, A now leads to the flat curve and B to the
    // erased source.
    pFlat->swapIdWith(replacement.sourceId);
}

// The active layout's views, in the order the layout's block holds them.
Tyrn::ErrorStatus activeLayoutViews(TyDbObjectId& layoutId, TyDbObjectIdArray& viewIds)
{
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::getActiveLayoutId(layoutId); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    return TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(pLayout->getBlockTableRecordId(), viewIds);
}

// The view's sketch block reference once its border is hidden; null when the view is left as
// it is.
TyDbObjectId hideBorder(const TyDbObjectId& viewId, const TyDbObjectId& layoutId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk || pView->layoutId() != layoutId)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbViewBorder> pBorder(pView->viewBorderId(), TyDb::kForRead);
    // A border that cannot be changed leaves the view unflattened as well, so no view ends up flat
    // with its border still showing.
    if (pBorder.openStatus() != Tyrn::eOk || pBorder->upgradeOpen() != Tyrn::eOk)
        return TyDbObjectId();
    pBorder->setVisibility(TyDb::kInvisible, true);
    return pView->blockReference();
}

// One elevation shared by every curve that has one, while they agree.
struct SharedElevation {
    // Stays false until a curve with an elevation of its own has been met; z means nothing before
    // that.
    bool known = false;
    // Turns false at the first disagreement and does not turn back.
    bool shared = true;
    // The first elevation found. Later ones are compared with it and not with their neighbour, so
    // small steps cannot add up unnoticed.
    double z = 0.0;

    // Entities that are no curves, and curves without a single elevation such as a sloping line,
    // are passed over and do not end the sharing. Elevations 5, 5 and 7 do: the third clears the
    // flag.
    void meet(const TyDbEntity* pEntity)
    {
        double z2 = 0.0;
        if (!shared || tyhvGetCurveElevation(TyDbCurve::cast(pEntity), z2) != Tyrn::eOk)
            return;
        if (!known) {
            known = true;
            z = z2;
            return;
        }
        if (std::fabs(z2 - z) >= kFlatTolerance)
            shared = false;
    }
};

void transformEntities(const TyDbObjectIdArray& ids, const TyGeMatrix3d& transform, SharedElevation* pElevation)
{
    for (const TyDbObjectId& id : ids) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        if (pEntity.openStatus() != Tyrn::eOk || pEntity->upgradeOpen() != Tyrn::eOk)
            continue;
        pEntity->transformBy(transform);
        // Measured after the transform, so the elevation is the one the entity has now.
        if (pElevation)
            pElevation->meet(pEntity);
    }
}

// The active tiled view of the drawing shows the scaled model space as it showed it before.
void scaleActiveViewport(TyDbDatabase* pDb, double factor)
{
    TyDbObjectPointer<TyDbViewportTable> pTable(pDb->viewportTableId(), TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk)
        return;
    TyDbObjectId recordId;
    if (pTable->getAt(kTyDbActiveViewportName, recordId) != Tyrn::eOk)
        return;
    TyDbObjectPointer<TyDbViewportTableRecord> pRecord(recordId, TyDb::kForWrite);
    if (pRecord.openStatus() != Tyrn::eOk)
        return;
    // Model space is scaled about the origin, so the centre is multiplied as well as the size.
    // With factor 2, a view 10 high and 20 wide centred on (5, 3) becomes 20 by 40 around (10, 6).
    pRecord->setHeight(pRecord->height() * factor);
    pRecord->setWidth(pRecord->width() * factor);
    TyGePoint2d center = pRecord->centerPoint();
    pRecord->setCenterPoint(center.set(center.x * factor, center.y * factor));
}

// A dimension scaled with the model space keeps showing model lengths, its text and arrows
// growing with the drawing.
void scaleModelSpaceEntity(const TyDbObjectId& id, double factor)
{
    TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk || pEntity->upgradeOpen() != Tyrn::eOk)
        return;
    pEntity->transformBy(TyGeMatrix3d::scaling(factor));
    TyDbDimension* pDimension = TyDbDimension::cast(pEntity.object());
    if (!pDimension)
        return;
    // With factor 2, a length of 10 now measures 20; a dimlfac of 1 becomes 0.5, and the dimension
    // still shows 10. The division relies on the caller having refused factors that are not above
    // zero.
    pDimension->setDimlfac(pDimension->dimlfac() / factor);
    pDimension->setDimscale(pDimension->dimscale() * factor);
}

// Looks at the block references lying directly in model space and keeps those whose block name
// starts with the prefix. References or blocks that cannot be read are passed over. Finding none
// is reported as eNotApplicable, which ends the clean-up before layers are touched.
Tyrn::ErrorStatus collectCustomObjectBlockReferences(TyDbDatabase* pDb, TyDbObjectIdArray& ids)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(pDb->modelSpaceId(), TyDb::kForRead);
    if (pModelSpace.openStatus() != Tyrn::eOk)
        return pModelSpace.openStatus();
    const TyString prefix(kTyHvCustomObjectsBlockPrefix);
    for (const TyDbObjectId& id : pModelSpace->entityIds()) {
        TyDbObjectPointer<TyDbBlockReference> pReference(id, TyDb::kForRead);
        if (pReference.openStatus() != Tyrn::eOk)
            continue;
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pReference->blockTableRecord(), TyDb::kForRead);
        if (pBlock.openStatus() != Tyrn::eOk)
            continue;
        TyString name;
        pBlock->getName(name);
        // Position 0 is required: a name that merely contains the prefix further on does not
        // count.
        if (name.find(prefix) == 0)
            ids.append(id);
    }
    return ids.isEmpty() ? Tyrn::eNotApplicable : Tyrn::eOk;
}

// The ordinary layer named by the resource library, else layer "0".
TyDbObjectId customObjectsTargetLayer(TyDbDatabase* pDb)
{
    TyDbObjectPointer<TyDbLayerTable> pLayers(pDb->layerTableId(), TyDb::kForRead);
    // A null id tells the caller to leave the references on their layers and to purge nothing.
    if (pLayers.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectId layerId;
    const TyString name = tyhvLoadResourceString(kOrdinaryLayerNameResource);
    if (!name.isEmpty() && pLayers->getAt(name, layerId) == Tyrn::eOk)
        return layerId;
    // Layer "0" exists in every drawing, which makes it the fallback when the resource is empty or
    // names a layer the drawing lacks.
    pLayers->getAt(u"0", layerId);
    return layerId;
}

void purgeLayers(TyDbDatabase* pDb, TyDbObjectIdArray layers)
{
    // The purge erases nothing itself: it strikes from the list the layers still in use, and the
    // loop erases those that remain. The list is taken by value, so the caller's array keeps its
    // ids.
    pDb->purge(layers);
    for (const TyDbObjectId& layerId : layers) {
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForWrite);
        if (pLayer.openStatus() == Tyrn::eOk)
            pLayer->erase();
    }
}

}

// Turns one view's block into flat curves: nested references are exploded, the viewport gives the
// plane and is hidden, the curves are projected one by one, and flat curves of a changed class
// then take over their sources' ids.
Tyrn::ErrorStatus tyhviFlattenViewRep(TyDbObjectId viewBlockReferenceId)
{
    if (viewBlockReferenceId.isNull())
        return Tyrn::eInvalidInput;
    // Comes first so that curves inside nested blocks lie directly in the view's block, where the
    // loop below finds them. Its status is ignored: what could not be exploded is a block
    // reference, which isFlattenedCurve leaves out.
    explodeNestedBlockReferences(viewBlockReferenceId);
    TyGePlane plane;
    if (const Tyrn::ErrorStatus es = getViewportPlaneAndHide(viewBlockReferenceId, plane); es != Tyrn::eOk)
        return es;
    TyDbObjectId blockId;
    {
        TyDbObjectPointer<TyDbBlockReference> pReference(viewBlockReferenceId, TyDb::kForRead);
        if (pReference.openStatus() != Tyrn::eOk)
            return pReference.openStatus();
        blockId = pReference->blockTableRecord();
    }
    std::vector<Replacement> replacements;
    {
        // Open for writing during the whole loop, because flattenCurve appends to it.
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        if (pBlock.openStatus() != Tyrn::eOk)
            return pBlock.openStatus();
        for (const TyDbObjectId& id : pBlock->entityIds()) {
            if (isFlattenedCurve(id))
                flattenCurve(id, plane, pBlock, replacements);
        }
    }
    for (const Replacement& replacement : replacements)
        takeOverSourceId(replacement);
    return Tyrn::eOk;
}

// Once the views are listed the answer is eOk: a view that cannot be flattened does not hold up
// the others.
Tyrn::ErrorStatus tyhviFlattenViews()
{
    TyDbObjectId layoutId;
    TyDbObjectIdArray viewIds;
    if (const Tyrn::ErrorStatus es = activeLayoutViews(layoutId, viewIds); es != Tyrn::eOk)
        return es;
    for (const TyDbObjectId& viewId : viewIds) {
        const TyDbObjectId sketchReferenceId = hideBorder(viewId, layoutId);
        if (!sketchReferenceId.isNull())
            tyhviFlattenViewRep(sketchReferenceId);
    }
    return Tyrn::eOk;
}

// The first base view found decides. Without one, the first readable view counts if it is a
// projected view. A projected view at 0.5 followed by a base view at 0.25 gives 0.25. If neither
// rule applies, eOk is answered with factor untouched, so the caller must set it beforehand;
// armForCommand starts from 0.0 and tests for a value above it.
Tyrn::ErrorStatus tyhviGetActiveLayoutExportLayoutScaleFactor(double& factor)
{
    TyDbObjectId layoutId;
    TyDbObjectIdArray viewIds;
    if (const Tyrn::ErrorStatus es = activeLayoutViews(layoutId, viewIds); es != Tyrn::eOk)
        return es;
    if (viewIds.isEmpty())
        return Tyrn::eNotApplicable;
    bool first = true;
    for (const TyDbObjectId& viewId : viewIds) {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            continue;
        if (pView->viewType() == TyDbViewRep::kBaseView) {
            factor = pView->scale();
            break;
        }
        if (first && pView->viewType() == TyDbViewRep::kProjectedView)
            factor = pView->scale();
        first = false;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhviApplyViewScaleToExportLayoutModelSpace(TyDbDatabase* pDb, double factor)
{
    // Written as a negation so that a factor that is not a number is refused too.
    if (!pDb || !(factor > 0.0))
        return Tyrn::eInvalidInput;
    if (std::fabs(factor - 1.0) <= kFlatTolerance)
        return Tyrn::eNotApplicable;
    scaleActiveViewport(pDb, factor);
    if (std::fabs(pDb->ltscale() - 1.0) >= kFlatTolerance)
        pDb->setLtscale(1.0);
    // The ids are collected and model space is closed before its entities are opened for writing
    // one after another.
    TyDbObjectIdArray ids;
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(pDb->modelSpaceId(), TyDb::kForRead);
        if (pModelSpace.openStatus() == Tyrn::eOk)
            ids = pModelSpace->entityIds();
    }
    for (const TyDbObjectId& id : ids)
        scaleModelSpaceEntity(id, factor);
    return Tyrn::eOk;
}

// Answers the one z at which a curve lies, judged by its class; z is written only on success. A
// line must be level and a spline planar, and other kinds of curve are not applicable.
Tyrn::ErrorStatus tyhvGetCurveElevation(const TyDbCurve* pCurve, double& z)
{
    // SharedElevation::meet passes the result of a cast, which is null for an entity that is no
    // curve.
    if (!pCurve)
        return Tyrn::eInvalidInput;
    if (const TyDbLine* pLine = TyDbLine::cast(pCurve)) {
        // Ends at z 3 and 3.0000004 count as level and give 3; ends at 3 and 3.1 do not.
        if (std::fabs(pLine->startPoint().z - pLine->endPoint().z) > kFlatTolerance)
            return Tyrn::eNotApplicable;
        z = pLine->startPoint().z;
        return Tyrn::eOk;
    }
    if (const TyDbCircle* pCircle = TyDbCircle::cast(pCurve)) {
        z = pCircle->center().z;
        return Tyrn::eOk;
    }
    if (const TyDbArc* pArc = TyDbArc::cast(pCurve)) {
        z = pArc->center().z;
        return Tyrn::eOk;
    }
    if (const TyDbEllipse* pEllipse = TyDbEllipse::cast(pCurve)) {
        z = pEllipse->center().z;
        return Tyrn::eOk;
    }
    if (const TyDbSpline* pSpline = TyDbSpline::cast(pCurve)) {
        TyGePlane plane;
        TyDb::Planarity planarity = TyDb::kNonPlanar;
        if (pSpline->getPlane(plane, planarity) != Tyrn::eOk || planarity != TyDb::kPlanar)
            return Tyrn::eNotApplicable;
        z = plane.pointOnPlane().z;
        return Tyrn::eOk;
    }
    return Tyrn::eNotApplicable;
}

// Moves the reference's transform into the entities of its block, then lowers them to z 0 if their
// curves share one elevation. For a reference placed at z 5 whose block holds a line at z 0, the
// line goes to 5, the reference becomes identity, the shared elevation is 5, and a shift by -5
// brings the line back to 0.
Tyrn::ErrorStatus tyhviApplyFlatteningToBlockReference(TyDbObjectId blockReferenceId, TyDbObjectIdArray& layers,
                                                      TyDbObjectId layerId)
{
    TyDbObjectPointer<TyDbBlockReference> pReference(blockReferenceId, TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk || pReference->upgradeOpen() != Tyrn::eOk)
        return Tyrn::eNotOpenForWrite;
    // Noted before setLayer below replaces it, so the caller can purge the layer afterwards.
    layers.append(pReference->layerId());
    TyDbObjectIdArray ids;
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pReference->blockTableRecord(), TyDb::kForRead);
        if (pBlock.openStatus() != Tyrn::eOk)
            return kBlockNotReadable;
        ids = pBlock->entityIds();
    }
    // The transform has to be read before it is reset; entities that carry it themselves need a
    // reference without one to appear in the same place.
    const TyGeMatrix3d transform = pReference->blockTransform();
    pReference->setBlockTransform(TyGeMatrix3d::kIdentity);
    SharedElevation elevation;
    transformEntities(ids, transform, &elevation);
    if (!layerId.isNull())
        pReference->setLayer(layerId, true);
    // Without a curve to measure, or with curves at different heights, the entities stay where the
    // transform put them. Otherwise they move together, those that are no curves included, which
    // keeps their relative heights.
    if (elevation.known && elevation.shared && std::fabs(elevation.z) >= kFlatTolerance)
        transformEntities(ids, TyGeMatrix3d::translation(TyGeVector3d(0.0, 0.0, -elevation.z)), nullptr);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tyhviApplyFlatteningToCustomObjectsBlockReferences(TyDbDatabase* pDb)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    TyDbObjectIdArray referenceIds;
    if (const Tyrn::ErrorStatus es = collectCustomObjectBlockReferences(pDb, referenceIds); es != Tyrn::eOk)
        return es;
    const TyDbObjectId targetLayerId = customObjectsTargetLayer(pDb);
    TyDbObjectIdArray formerLayers;
    // A reference that fails is left behind without ending the loop.
    for (const TyDbObjectId& referenceId : referenceIds)
        tyhviApplyFlatteningToBlockReference(referenceId, formerLayers, targetLayerId);
    // Purging waits until the references have changed layer, since a layer still in use is not
    // removed. Without a target layer none of them moved, so there is nothing to clear.
    if (!targetLayerId.isNull())
        purgeLayers(pDb, formerLayers);
    return Tyrn::eOk;
}
