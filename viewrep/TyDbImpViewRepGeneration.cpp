// The generation path of a drawing view: everything a new view needs built from its record and
// first projection result, a new result regenerated in place, and an edited record applied
// without new geometry.
#include "viewrep/TyDbImpViewRep.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionFactory.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeMatrix3d.h"
#include "output/TyDbAssocViewRepHatchManager.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyHvDrawingViewOutput.h"
#include "sources/TyDbViewRepSource.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "symbols/TyRxSketchManager.h"
#include "viewutil/TyDbViewRepLayersUnlocker.h"
#include "viewutil/TyDbViewRepUtilLayoutIds.h"
#include "viewutil/TyDbViewRepUtilViewports.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvScaleList.h"

#include <cmath>

namespace {

// A new view is built in a fixed sequence: its source, the companion records, the image and main
// viewports, the border, the action body, the hatch manager and last the graphic entities. Later
// steps lean on ids that earlier ones stored, such as mSourceId and mImageViewportId. Regeneration
// makes none of the viewports or the border again: it moves the block reference to the current
// base point, takes the scale from the border and draws anew. An edit copies the record into the
// view, notes which settings really changed, and uses those notes to decide whether the viewport
// scale and the shaded image need work.
constexpr double kAngleTolerance = 1e-6;
constexpr double kFullTurn = 6.283185307179586;
constexpr double kQuarterTurn = 1.5707963267948966;
// The view block reference sits this far below and left of the view's base point, in the sketch
// block whose reference is at the model-space origin.
const TyGeVector3d kViewBlockOffset(10000.0, 10000.0, 0.0);

// An angle close to one full turn counts as zero as well: 6.2831853 lies about 7e-9 from
// kFullTurn, so it folds to 0.0 and passes, while 6.2831 is about 8.5e-5 away and does not.
bool isZeroAngle(double angle)
{
    const double folded = std::fabs(angle - kFullTurn) < kAngleTolerance ? 0.0 : angle;
    return std::fabs(folded) < kAngleTolerance;
}

// The reference-edge line type the record's reference-data state asks for.
TyDbViewProp::LineType referenceEdgeLineTypeOf(const TyDbViewRepInfo& info)
{
    switch (int(info.refDataState())) {
    case 0:
        return TyDbViewProp::LineType(1);
    case 1:
        return TyDbViewProp::LineType(2);
    // Any state other than 0 and 1 ends here, so an unexpected value still gives a defined line
    // type.
    default:
        return TyDbViewProp::LineType(0);
    }
}

// The alignment of a new dependent view with its parent: whether it is constrained, and along
// which angle.
struct Alignment {
    bool constrained = false;
    // In radians. Section and detail views keep this 0.0 even when they are constrained; only
    // projected views choose an angle.
    double angle = 0.0;
};

// A view left or right of its parent is aligned along the horizontal, angle 0; one above or below
// along the vertical, a quarter turn. Any other zone gives the default, which is unconstrained.
Alignment projectedViewAlignment(TyHalvornObj::ViewRepZoneType zone)
{
    switch (zone) {
    case TyHalvornObj::kZoneRight:
    case TyHalvornObj::kZoneLeft:
        return {true, 0.0};
    case TyHalvornObj::kZoneTop:
    case TyHalvornObj::kZoneBottom:
        return {true, kQuarterTurn};
    default:
        return {};
    }
}

}

// Needs a record that carries hidden-line data; without it the view is left untouched and
// eNoGeometry comes back. After that, each checked step that fails ends the method with its
// status, and the steps already done are not undone here.
Tyrn::ErrorStatus TyDbImpViewRep::generateGraphics(TyDbViewRepInfo* pInfo)
{
    if (!pInfo || !pInfo->viewRepHiddenLineData())
        return Tyrn::eNoGeometry;
    assertWrite();
    TyDbDatabase* pDatabase = mpOwner->database();
    // The mark is set on the database only when it is not there yet, so further views do not write
    // it again.
    if (!tydbiHasDezirOzoViews(pDatabase))
        tydbiSetHasDezirOzoViews(pDatabase);
    TyDbObjectId sourceId = mSourceId;
    // A view keeps the source it has when none is found or made.
    TyDbViewRepSourceMgrUtil::createViewRepSource(pInfo, sourceId);
    mSourceId = sourceId;
    // The companions follow the source because updateViewRepInfo opens mSourceId to copy the
    // record's names into it.
    if (const Tyrn::ErrorStatus es = generateCompanions(pInfo); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = generateViewports(pInfo); es != Tyrn::eOk)
        return es;
    // Taken once, so that the geometry and the base point stored at the end rest on the same
    // centre, although the later steps receive the record as non-const.
    const TyGePoint3d basePoint = pInfo->center();
    if (const Tyrn::ErrorStatus es = updateViewBorder(); es != Tyrn::eOk)
        return es;
    // Comes after the border update, because it may turn the border, and before the geometry is
    // made, which sets the border's scale again.
    followCloudParentRotation(*pInfo);
    if (const Tyrn::ErrorStatus es = generateViewRepActionBody(pInfo); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = generateHatchManager(pInfo); es != Tyrn::eOk)
        return es;
    // The manager just made stays open for write while the entities are generated, since that step
    // works on the same open object, and for the hatching override after it.
    TyDbObjectPointer<TyDbAssocViewRepHatchManager> pHatchManager(hatchManagerId(), TyDb::kForWrite);
    if (pHatchManager.openStatus() != Tyrn::eOk)
        return pHatchManager.openStatus();
    if (const Tyrn::ErrorStatus es =
            generateGraphicEntities(basePoint, pInfo->viewRepHiddenLineData(), pHatchManager.object(), pInfo);
        es != Tyrn::eOk)
        return es;
    // The record decides about hatching only when it says it overrides; otherwise the manager's
    // own setting stands.
    if (pInfo->showHatchingOverride())
        pHatchManager->setShowHatch(pInfo->showHatching(), true);
    setLocalViewBasePoint(TyGePoint2d(basePoint.x, basePoint.y));
    return Tyrn::eOk;
}

// Stops at the first failure. The record and cut-definition updates are the ones editGraphics also
// calls, but here their status counts, because the later steps build on them.
Tyrn::ErrorStatus TyDbImpViewRep::generateCompanions(TyDbViewRepInfo* pInfo)
{
    if (const Tyrn::ErrorStatus es = createSelSet(pInfo); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = updateViewRepInfo(pInfo); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = updateCutDefinition(pInfo); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = createViewRepOrientationDef(pInfo); es != Tyrn::eOk)
        return es;
    return createViewRepOrientation(pInfo);
}

Tyrn::ErrorStatus TyDbImpViewRep::generateViewports(TyDbViewRepInfo* pInfo)
{
    // The image viewport is made first, so that it lies under the main viewport.
    TyDbObjectId imageViewportId;
    if (const Tyrn::ErrorStatus es = generateViewport(pInfo->layoutId(), imageViewportId); es != Tyrn::eOk)
        return es;
    // Stored before the next call, so the view already knows its image viewport if making it
    // exclusive fails.
    mImageViewportId = imageViewportId;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::makeViewportExclusive(imageViewportId, false); es != Tyrn::eOk)
        return es;
    thawViewportLayers(imageViewportId);
    TyDbObjectId mainViewportId;
    if (const Tyrn::ErrorStatus es = generateViewport(pInfo->layoutId(), mainViewportId); es != Tyrn::eOk)
        return es;
    // The result is not checked for either viewport: layers that stay frozen do not stop the
    // generation.
    thawViewportLayers(mainViewportId);
    return generateBlockReferenceForView(pInfo, mainViewportId);
}

// Gives a detail or section view the rotation of its parent, first in the view itself and then in
// its border. It applies only to a kLumbraSource view that has a parent, and a parent that cannot
// be opened leaves everything as it was.
void TyDbImpViewRep::followCloudParentRotation(const TyDbViewRepInfo& info)
{
    const TyDbViewRep::ViewType type = info.viewType();
    if (sourceType() != TyDbViewRep::kLumbraSource ||
        (type != TyDbViewRep::kDetailView && type != TyDbViewRep::kSectionView) || info.parentViewRepId().isNull())
        return;
    double parentAngle = 0.0;
    {
        // The inner block closes the parent again before the view and the border are changed; only
        // its angle is carried out.
        TyDbObjectPointer<TyDbViewRep> pParent(info.parentViewRepId(), TyDb::kForRead);
        if (pParent.openStatus() != Tyrn::eOk)
            return;
        parentAngle = of(pParent.object())->rotationAngle();
    }
    if (isZeroAngle(parentAngle))
        return;
    setLocalRotationAngle(parentAngle);
    TyDbObjectPointer<TyDbViewBorder> pBorder(mViewBorderId, TyDb::kForWrite);
    // A border already at the parent's angle is not written. The view's own angle is set by now,
    // whether or not the border can be opened.
    if (pBorder.openStatus() != Tyrn::eOk || isZeroAngle(pBorder->rotationAngle() - parentAngle))
        return;
    // The border's scale, the length of its direction, is set again when the geometry is made.
    TyGeVector3d direction = TyGeVector3d::kXAxis;
    // A parent angle of a quarter turn makes the X axis (1, 0, 0) into (0, 1, 0); the length stays
    // 1.
    direction.rotateBy(parentAngle, TyGeVector3d::kZAxis);
    TyDbImpViewBorder::of(pBorder.object())->setDirection(direction);
}

// Draws a new projection result into the existing view. Without data nothing is changed, not even
// the viewport's on state.
Tyrn::ErrorStatus TyDbImpViewRep::updateGraphics(TyDbViewRepHiddenLineData* pData)
{
    if (!pData)
        return Tyrn::eNoGeometry;
    assertWrite();
    TyDbViewRepUtil::setViewportOn(viewportId(), false);
    const TyGePoint2d sheetPoint = viewBasePoint();
    const TyGePoint3d basePoint(sheetPoint.x, sheetPoint.y, 0.0);
    // The base point (15, 20, 0) puts the reference at (-9985, -9980, 0). The geometry below is
    // still generated around the base point itself, so both calls must start from the same point.
    if (const Tyrn::ErrorStatus es = placeViewBlockReference(basePoint - kViewBlockOffset); es != Tyrn::eOk)
        return es;
    // The scale is settled before the geometry is generated.
    takeScaleFromBorder();
    // A view can arrive here with no hatch manager; one is then made without a record, and the
    // open that follows shows whether there is one to work with.
    if (hatchManagerId().isNull())
        generateHatchManager(nullptr);
    TyDbObjectPointer<TyDbAssocViewRepHatchManager> pHatchManager(hatchManagerId(), TyDb::kForWrite);
    if (pHatchManager.openStatus() != Tyrn::eOk)
        return pHatchManager.openStatus();
    pHatchManager->setObsolete(true);
    if (ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor())
        pEvents->getViewRepInfo(mpOwner->objectId(), nullptr);
    return generateGraphicEntities(basePoint, pData, pHatchManager.object(), nullptr);
}

// Opens the reference for read and upgrades only when the position differs, so a view that has not
// moved is not modified and its sketches stay put.
Tyrn::ErrorStatus TyDbImpViewRep::placeViewBlockReference(const TyGePoint3d& position)
{
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(mViewBlockReferenceId, TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk)
        return pReference.openStatus();
    const TyGePoint3d previous = pReference->position();
    if (previous.isEqualTo(position))
        return Tyrn::eOk;
    // An entity on a locked layer cannot be opened for write, so the layer is unlocked before the
    // upgrade. The unlocker lives until the method returns.
    TyDbViewRepLayersUnlocker2 unlocker;
    unlocker.unlock(pReference->layerId());
    if (const Tyrn::ErrorStatus es = pReference->upgradeOpen(); es != Tyrn::eOk)
        return es;
    pReference->setPosition(position);
    pReference->downgradeOpen();
    // The sketches are drawn over the view's geometry: they move with it.
    if (mpSketchManager)
        mpSketchManager->transformSketches(TyGeMatrix3d::translation(position - previous));
    return Tyrn::eOk;
}

// Makes the view's stored scale match the border's. A border with a scale id hands over that id
// and its factor, one without hands over a plain number, and nothing is written when both sides
// agree.
void TyDbImpViewRep::takeScaleFromBorder()
{
    const TyDbObjectId borderScaleId = scaleId(false);
    if (borderScaleId.isNull()) {
        const double borderScale = scale(false);
        // An equal factor is not enough: a view that still holds a scale id is set again, since
        // the border names none.
        if (borderScale != mScale || !mScaleId.isNull())
            setScale(borderScale);
        return;
    }
    // Starts from the present scale, so the factor keeps a usable value if the lookup writes
    // nothing.
    double factor = mScale;
    TyHvScaleList::getScale(factor, borderScaleId);
    if (borderScaleId == mScaleId && factor == mScale)
        return;
    assertWriteNoMark();
    // Id and factor are written together so that they stay a matching pair.
    mScaleId = borderScaleId;
    mScale = factor;
}

// Applies a changed record to a view that keeps its geometry. Each old value is compared before it
// is overwritten, because the resulting flags steer the viewport and image work at the end.
Tyrn::ErrorStatus TyDbImpViewRep::editGraphics(const TyDbViewRepInfo* pInfo, bool restoreViewport)
{
    if (!pInfo)
        return Tyrn::eInvalidInput;
    assertWrite();
    const TyDbViewRepInfo& info = *pInfo;
    updateViewRepInfo(pInfo);
    updateCutDefinition(pInfo);
    const bool shadingChanged = isShaded() != info.isShaded();
    if (shadingChanged)
        setIsShaded(info.isShaded());
    setTangentEdgeVisibility(info.showTangentEdges());
    setForeshortened(info.foreshortened());
    setInterferenceEdgesVisibility(info.showInterferenceEdges());
    setThreadEdgesVisibility(info.displayThreadFeatures());
    setInheritSections(info.inheritSectionsFromParent());
    setAutomaticScale(info.automaticScale());

    // Read before any scale is set: the comparison needs the old factor, and so does
    // updateViewportScale after the new one is in place.
    const double previousScale = scale(false);
    bool scaleChanged = applyEditedScale(info, previousScale);
    // Runs after the record's own scale was applied, so an inherited parent scale has the last
    // word.
    if (inheritParentScale(info))
        scaleChanged = true;
    setLabelVisibility(info.labelVisibility());
    if (info.label() != mLabel)
        setLabel(info.label());
    const TyDbObjectId selSetId = selSetOfDesignView(pInfo);
    const bool selectionChanged = selSetId != mSelSetObjId;
    if (selectionChanged)
        setSelSetObjId(selSetId);
    TyDbViewRepUtil::setViewportOn(viewportId(), false);
    // Noted before updateAllViewEdgeVisibility is given the new record, while the member still
    // holds the old type.
    const bool referenceEdgesChanged = referenceEdgeLineTypeOf(info) != mReferenceEdgeLineType;

    Tyrn::ErrorStatus status = updateAllViewEdgeVisibility(info);
    if (status == Tyrn::eOk)
        status = recalculateViewBorderAndAdjustImageViewImage(true);
    if (scaleChanged)
        status = updateViewportScale(previousScale);
    // Reference edges and selection matter only while the view is shaded. A shading change counts
    // in both directions, since a view that has just become unshaded still needs its image
    // viewport switched off.
    const bool imageMayChange =
        scaleChanged || shadingChanged || ((referenceEdgesChanged || selectionChanged) && isShaded());
    // When the viewport is not to be restored, the image is updated only for a shading change in a
    // view that inherits its style.
    if (imageMayChange && (restoreViewport || (shadingChanged && info.inheritStyle())))
        status = updateImageViewport(tybr::DVO::ImageInfo(), nullptr);
    setLocalViewBasePoint(viewBasePoint());
    if (restoreViewport)
        TyDbViewRepUtil::setViewportOn(viewportId(), true);
    return status;
}

bool TyDbImpViewRep::applyEditedScale(const TyDbViewRepInfo& info, double previousScale)
{
    if (previousScale == info.scale() && scaleId(false) == info.scaleId())
        return false;
    setScale(&info);
    setInheritScale(info.inheritScale());
    return true;
}

// Returns true whenever the parent could be read, even if its scale equals the view's, so the
// caller then treats the scale as changed.
bool TyDbImpViewRep::inheritParentScale(const TyDbViewRepInfo& info)
{
    if (!info.inheritScale())
        return false;
    TyDbObjectPointer<TyDbViewRep> pParent(info.parentViewRepId(), TyDb::kForRead);
    if (pParent.openStatus() != Tyrn::eOk)
        return false;
    const TyDbImpViewRep* pParentImp = of(pParent.object());
    const TyDbObjectId parentScaleId = pParentImp->scaleId(false);
    // A parent with a scale id passes on the id, so both views name the same scale; only a parent
    // without one passes on its bare factor.
    if (parentScaleId.isNull())
        setScale(pParentImp->scale(false));
    else
        setScaleId(parentScaleId);
    return true;
}

// The first three settings apply to any source. The design view and the source's own fields follow
// only for kBrontuleSource; for other sources the method ends with success before them.
Tyrn::ErrorStatus TyDbImpViewRep::updateViewRepInfo(const TyDbViewRepInfo* pInfo)
{
    if (!pInfo)
        return Tyrn::eInvalidInput;
    setDpiResolutionType(pInfo->dpiResolutionType());
    setProjectionType(pInfo->projectionType());
    setInheritScale(pInfo->inheritScale());
    if (sourceType() != TyDbViewRep::kBrontuleSource)
        return Tyrn::eOk;
    if (pInfo->designView() != mDesignView)
        setDesignView(pInfo->designView());
    return copyIntoBrontuleSource(*pInfo);
}

// The record's names and flags into the mechanical-design source, each set only when it differs.
Tyrn::ErrorStatus TyDbImpViewRep::copyIntoBrontuleSource(const TyDbViewRepInfo& info)
{
    TyDbObjectPointer<TyDbViewRepBrontuleSource> pSource(mSourceId, TyDb::kForWrite);
    if (pSource.openStatus() != Tyrn::eOk)
        return pSource.openStatus();
    TyDbViewRepBrontuleSource& source = *pSource.object();
    if (source.presentationView() != info.presentationView())
        source.setPresentationView(info.presentationView());
    if (source.positionalName() != info.positionalName())
        source.setPositionalName(info.positionalName());
    if (source.LOD() != info.LOD())
        source.setLOD(info.LOD());
    if (source.memberName() != info.memberName())
        source.setMemberName(info.memberName());
    if (source.weldInstance() != info.weldInstanceName())
        source.setWeldmentInstance(info.weldInstanceName());
    if (source.brontuleSourceFlags() != info.brontuleSourceFlags())
        source.setBrontuleSourceFlags(info.brontuleSourceFlags());
    return Tyrn::eOk;
}

// Lets the factory make the action body, puts the view under it, and tells the body how the view
// is tied to its parent.
Tyrn::ErrorStatus TyDbImpViewRep::generateViewRepActionBody(TyDbViewRepInfo* pInfo)
{
    TyDbObjectId bodyId;
    TyDbObjectId actionId;
    if (const Tyrn::ErrorStatus es = TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(
            mViewBorderId, pInfo->parentViewRepId(), mpOwner->objectId(), bodyId, actionId);
        es != Tyrn::eOk)
        return es;
    Tyrn::ErrorStatus ownerStatus = Tyrn::eOk;
    // The factory may succeed without giving a body; the view then keeps the owner it has.
    if (!bodyId.isNull())
        ownerStatus = mpOwner->setOwnerId(bodyId);
    // Without a parent there is nothing to align with, and the result of the owner change is the
    // answer.
    if (pInfo->parentViewRepId().isNull())
        return ownerStatus;
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(bodyId, TyDb::kForWrite);
    if (pBody.openStatus() != Tyrn::eOk)
        return pBody.openStatus();
    Alignment alignment;
    const bool sectionBreaksAlignment = pInfo->viewType() == TyDbViewRep::kSectionView && !pInfo->alignToBase();
    switch (pInfo->viewType()) {
    case TyDbViewRep::kProjectedView:
        alignment = projectedViewAlignment(pInfo->projectedViewZoneType());
        break;
    case TyDbViewRep::kSectionView:
        alignment.constrained = true;
        break;
    case TyDbViewRep::kDetailView:
        // A detail view is tied to its parent only for the source type whose rotation
        // followCloudParentRotation also passes on.
        alignment.constrained = sourceType() == TyDbViewRep::kLumbraSource;
        break;
    default:
        break;
    }
    if (sectionBreaksAlignment)
        pBody->breakAlignment();
    // A projected view above its parent passes true and 1.5707963. Types without a case above pass
    // false and 0.0, so the body is told in that case too.
    pBody->updateConstraintType(alignment.constrained, alignment.angle);
    // Giving the constraint mends a broken alignment: a section not aligned to its base breaks it
    // again.
    if (sectionBreaksAlignment)
        pBody->breakAlignment();
    return Tyrn::eOk;
}

// The frozen list is read first, under read access, and the upgrade comes only for the thaw. An
// empty list takes the same path.
Tyrn::ErrorStatus TyDbImpViewRep::thawViewportLayers(const TyDbObjectId& viewportId)
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return pViewport.openStatus();
    TyDbObjectIdArray frozenLayerIds;
    if (const Tyrn::ErrorStatus es = pViewport->getFrozenLayerList(frozenLayerIds); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = pViewport->upgradeOpen(); es != Tyrn::eOk)
        return es;
    return pViewport->thawLayersInViewport(frozenLayerIds);
}
