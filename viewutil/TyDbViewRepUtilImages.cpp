// The shaded image of a drawing view (from the engine's image file, the user-interface side's
// renderer, the cloud service host or an offscreen rendering of model-space bodies), the
// resolution it is made at, and the extents of solids and of a view's curves it and the border
// rely on.
#include "viewutil/TyDbViewRepUtilImages.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCurve.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbExtents.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegion.h"
#include "db/TyDbSpline.h"
#include "db/TyDbSurface.h"
#include "db/TyDbViewport.h"
#include "db/TyDbVisualStyle.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeMatrix3d.h"
#include "gi/TyGiImageBGRA32.h"
#include "gs/TyGs.h"
#include "md/TyDbViewRepStandardUtil.h"
#include "output/TyDbEdgeRep.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyHvDrawingViewOutput.h"
#include "output/TyDbViewRepRenderBodiesHelper.h"
#include "output/TyHvImageUtil.h"
#include "sources/TyDbViewRepModelSpaceViewSelSet.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/ITyLumbraServiceHost.h"
#include "viewutil/TyDbViewRepUtilBodyReps.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"
#include "viewutil/TyDbViewRepUtilLumbraLookups.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHost.h"
#include "viewutil/TyDbViewRepUtilSectionGeometry.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kMillimetresPerInch = 25.4;
// Curve extents are widened by 2 percent in all. As the image is centred on the curves, that
// leaves 1 percent free on each side, so the outermost curves do not fall on its edge.
constexpr double kImageMargin = 1.02;
// Caps the longer side of an offscreen rendering in pixels; fitRenderedPixelSize scales the other
// side by the same proportion.
constexpr uint32_t kLongestRenderedSide = 2000;
// Lower bound for both sides in pixels. It is applied after the cap and wins over it for very thin
// areas.
constexpr uint32_t kShortestRenderedSide = 50;
constexpr double kBackClipDistance = 100000.0;
// Status of a mechanical-design view that has neither an image file nor an events interface to
// render one: the image is the placeholder.
constexpr Tyrn::ErrorStatus kNoImageSource = Tyrn::eNotApplicable;
// The drawing's visual style an offscreen rendering of model space is shaded with, when it has one.
constexpr const char16_t* kRealisticStyleName = u"Realistic";

// The size of the extents along an axis; 0 for empty extents.
double spanOf(const TyDbExtents& extents, int axis)
{
    // Empty extents have no meaningful corners to subtract, so they are caught first; callers then
    // get a zero size.
    if (extents.isEmpty())
        return 0.0;
    return extents.maxPoint()[axis] - extents.minPoint()[axis];
}

// Puts the replacement into the image and releases the pixels it held before. When both already
// point to the same buffer nothing is released, because the image would otherwise be left with
// freed pixels.
void replaceImage(TyGiImageBGRA32& image, const TyGiImageBGRA32& replacement)
{
    if (image.image() != replacement.image())
        TyHvImageUtil::releasePixels(image);
    image = replacement;
}

}

namespace TyDbViewRepUtil {

// Gives dots per drawing unit: per millimetre for a metric drawing, per inch otherwise or when
// there is no database. The metric value is truncated to a whole number, so 300 dots per inch
// become 300 / 25.4 = 11.8, hence 11.
int32_t shadedImageResolution(const TyDbDatabase* pDatabase, int32_t dotsPerInch)
{
    if (pDatabase && pDatabase->measurement() == TyDb::kMetric)
        return int32_t(dotsPerInch / kMillimetresPerInch);
    return dotsPerInch;
}

uint32_t shadedImagePixelCount(double resolution, double size)
{
    // The size comes from extents that may be huge or not a number: the product is bounded in
    // floating point before it is converted, so that no conversion leaves the integer range.
    const double pixels = resolution * size;
    // Written as a negated comparison so that a product that is not a number also ends here, along
    // with zero and negative ones. Callers read 0 as "nothing to render".
    if (!(pixels > 0.0))
        return 0;
    return uint32_t(std::min(pixels, double(std::numeric_limits<uint32_t>::max())));
}

void makePlaceholderImage(TyGiImageBGRA32& image)
{
    static const uint8_t kPixels[16] = {0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    // The pixels go into an array of their own, since replaceImage later hands an image's old
    // pixels to releasePixels and the static table must not be released.
    uint8_t* pPixels = new uint8_t[sizeof(kPixels)];
    std::copy(kPixels, kPixels + sizeof(kPixels), pPixels);
    replaceImage(image, TyGiImageBGRA32(2, 2, pPixels));
}

// Brings the wanted pixel size within the rendering limits while keeping the proportions of the
// area. The second side is derived from the area's ratio, not from the incoming pixel counts, so
// both area sides must be greater than zero. modelSpaceViewImage ensures this by leaving early
// when a pixel count is 0.
void fitRenderedPixelSize(double areaWidth, double areaHeight, uint32_t& pixelWidth, uint32_t& pixelHeight)
{
    const double ratio = areaHeight / areaWidth;
    // Converting a double outside the range of uint32_t is undefined in C++, so the value is
    // bounded first; zero, negative and not-a-number values give 0.
    const auto truncated = [](double value) {
        return value > 0.0 ? uint32_t(std::min(value, double(std::numeric_limits<uint32_t>::max()))) : 0u;
    };
    // The longer side is set to the cap and the other follows from the ratio: an area of 4 by 1
    // wanted at 8000 by 2000 pixels becomes 2000 by 500.
    if (pixelWidth > kLongestRenderedSide || pixelHeight > kLongestRenderedSide) {
        if (pixelWidth > pixelHeight) {
            pixelWidth = kLongestRenderedSide;
            pixelHeight = truncated(ratio * kLongestRenderedSide);
        } else {
            pixelHeight = kLongestRenderedSide;
            pixelWidth = truncated(kLongestRenderedSide / ratio);
        }
    }
    // Runs on the result of the cap and may lift the longer side above it again. An area of 64 by
    // 1 wanted at 6400 by 100 is first cut to 2000 by 31, then the height is raised to 50 and the
    // width becomes 50 * 64 = 3200.
    if (pixelWidth < kShortestRenderedSide || pixelHeight < kShortestRenderedSide) {
        if (pixelWidth >= pixelHeight) {
            pixelHeight = kShortestRenderedSide;
            pixelWidth = truncated(kShortestRenderedSide / ratio);
        } else {
            pixelWidth = kShortestRenderedSide;
            pixelHeight = truncated(kShortestRenderedSide * ratio);
        }
        return;
    }
    // An odd width is raised to the next even one and the height is derived anew to keep the
    // ratio: with a ratio of 0.5, 1001 by 500 becomes 1002 by 501.
    if (pixelWidth % 2 != 0) {
        pixelWidth += 1;
        pixelHeight = truncated(pixelWidth * ratio);
    }
}

// Lowers the dots per inch and the resolution per drawing unit when the layout's custom print
// scale makes the plot smaller. Neither value is ever raised.
Tyrn::ErrorStatus adjustDPIBaseonPlotSettings(TyDbDatabase* pDatabase, const TyDbObjectId& layoutId,
                                              int32_t dotsPerInch, int32_t& adjustedDotsPerInch,
                                              double& adjustedResolution)
{
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    // Both results get their unadjusted values before the layout is opened, so a caller that
    // ignores a failed open still has usable numbers.
    adjustedDotsPerInch = dotsPerInch;
    const double resolution = shadedImageResolution(pDatabase, dotsPerInch);
    adjustedResolution = resolution;
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    double numerator = 1.0;
    double denominator = 1.0;
    pLayout->getCustomPrintScale(numerator, denominator);
    // A denominator of practically zero counts as a scale of 1 rather than causing a division by
    // zero.
    const double printScale = std::abs(denominator) > 1e-16 ? numerator / denominator : 1.0;
    const double base = pDatabase->measurement() != TyDb::kEnglish ? kMillimetresPerInch : 1.0;
    // For paper units other than inches and millimetres the factor stays at the base, which is at
    // least 1, so nothing is adjusted. A metric drawing plotted in millimetres at 1:2 gives 25.4 *
    // 0.5 / 25.4 = 0.5, which turns 300 dots per inch into 150.
    double factor = base;
    if (pLayout->plotPaperUnits() == TyDbPlotSettings::kInches)
        factor = base * printScale;
    else if (pLayout->plotPaperUnits() == TyDbPlotSettings::kMillimeters)
        factor = base * printScale / kMillimetresPerInch;
    if (factor >= 1.0)
        return Tyrn::eOk;
    adjustedDotsPerInch = int32_t(dotsPerInch * factor);
    // The resolution is scaled by the truncated whole dots per inch rather than by the factor, so
    // that the two results stay in step. In the metric 1:2 case above, 11 becomes 150 / 300 * 11 =
    // 5.5.
    if (adjustedDotsPerInch != dotsPerInch)
        adjustedResolution = (double(adjustedDotsPerInch) / dotsPerInch) * resolution;
    return Tyrn::eOk;
}

// Tells whether the entity's layer is neither frozen nor off. A missing entity or layer id counts
// as not visible, but a layer that cannot be opened counts as visible, so its entities are still
// measured.
bool isEntityOnVisibleLayer(const TyDbEntity* pEntity)
{
    if (!pEntity || pEntity->layerId().isNull())
        return false;
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer(pEntity->layerId(), TyDb::kForRead, true);
    if (pLayer.openStatus() != Tyrn::eOk)
        return true;
    return !pLayer->isFrozen() && !pLayer->isOff();
}

// Measures one entity if it is a solid, surface, region or block reference. False means that the
// entity does not count; true may still come with empty extents, so callers that need a box must
// test for that.
bool getEntitySolidExtents(const TyDbObjectId& entityId, TyDbExtents& extents)
{
    extents = TyDbExtents();
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk)
        return false;
    // Has to come before the general block reference case, which would also match. The view's
    // block counts but is not looked into, and its extents stay empty.
    if (TyDbViewRepBlockReference::cast(pEntity.object()))
        return true;
    // Calls getBlockReferenceSolidExtents, which calls back here for each entity of the block, so
    // nested blocks are followed to any depth. A reference on a hidden layer drops out together
    // with its content.
    if (const TyDbBlockReference* pReference = TyDbBlockReference::cast(pEntity.object()))
        return isEntityOnVisibleLayer(pReference) && getBlockReferenceSolidExtents(pReference, extents) == Tyrn::eOk;
    const TyDbEntity* pBody = pEntity.object();
    if (!TyDb3dSolid::cast(pBody) && !TyDbSurface::cast(pBody) && !TyDbRegion::cast(pBody))
        return false;
    return isEntityOnVisibleLayer(pBody) && pBody->getGeomExtents(extents) == Tyrn::eOk;
}

// Joins the extents of the solids in the referenced block and moves them to where the reference
// places them. The result is left as passed in for a null reference or a block in which nothing
// counts; both return eOk.
Tyrn::ErrorStatus getBlockReferenceSolidExtents(const TyDbBlockReference* pReference, TyDbExtents& extents)
{
    if (!pReference)
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pReference->blockTableRecord(), TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    const TyGePoint3d origin = pBlock->origin();
    const bool moved = !origin.isEqualTo(TyGePoint3d::kOrigin);
    bool counted = false;
    for (const TyDbObjectId& id : pBlock->entityIds()) {
        TyDbExtents own;
        if (!getEntitySolidExtents(id, own))
            continue;
        // The box is taken relative to the block's origin here, and the transform below adds the
        // origin back. With an origin at x = 10, a solid from 12 to 14 is held as 2 to 4 and
        // returns to 12 to 14 before the block transform acts. Change both steps together or not
        // at all.
        if (moved)
            own.transformBy(TyGeMatrix3d::translation(TyGePoint3d::kOrigin - origin));
        // The first box replaces whatever the caller passed in; later ones extend it.
        if (counted)
            extents.addExt(own);
        else
            extents = own;
        counted = true;
    }
    if (!counted)
        return Tyrn::eOk;
    TyGeMatrix3d transform = pReference->blockTransform();
    // The translation is the right-hand factor, so it is applied to the box before the block
    // transform.
    if (moved)
        transform = transform * TyGeMatrix3d::translation(origin - TyGePoint3d::kOrigin);
    extents.transformBy(transform);
    return Tyrn::eOk;
}

// Measures either the given entities or, if useGivenIds is false, those that
// collectEntitiesToPreview finds in model space. An empty id list with useGivenIds set is taken
// literally and does not fall back to model space.
Tyrn::ErrorStatus getSolidsExtents(TyDbDatabase* pDatabase, bool useGivenIds, const TyDbObjectIdArray& ids,
                                   TyDbExtents& extents)
{
    extents = TyDbExtents();
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    TyDbObjectIdArray entities;
    if (useGivenIds)
        entities = ids;
    else
        TyHvImageUtil::collectEntitiesToPreview(pDatabase->modelSpaceId(), entities);
    // The corners start far outside in the wrong order, so that the first box found replaces them
    // on every axis.
    TyGePoint3d low(1e20, 1e20, 1e20);
    TyGePoint3d high(-1e20, -1e20, -1e20);
    for (const TyDbObjectId& id : entities) {
        TyDbExtents own;
        // Entities can count and yet have no box, such as a view's block or a block without
        // solids; they must not take part in the minimum and maximum.
        if (!getEntitySolidExtents(id, own) || own.isEmpty())
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], own.minPoint()[axis]);
            high[axis] = std::max(high[axis], own.maxPoint()[axis]);
        }
    }
    extents.set(low, high);
    return Tyrn::eOk;
}

namespace {

// Whether an invisible entity still counts: a curve of the view whose edge lies on a detail view's
// cut boundary.
bool isKeptInvisibleCurve(const TyDbEntity& entity, const TyDbObjectId& viewId)
{
    // Without a view there are no edges to look up, so callers that pass a null view id get
    // visible entities only.
    if (viewId.isNull() || !TyDbCurve::cast(&entity))
        return false;
    // The curve carries the body id and edge index it was made from; these lead to the view's edge
    // record, which holds the feature type. If either lookup fails the curve stays ignored.
    TyDbViewEdgePath path;
    if (getEdgePathFromObject(&entity, path) != Tyrn::eOk)
        return false;
    const TyDbEdgeRep* pEdge = getEdgeRep(viewId, path.mBodyId, path.mEdgeIndex);
    return pEdge && pEdge->isEdgeFeatureType(tybr::DVO::EdgeInfo::kOnDetailCutBoundary);
}

// The extents of a copy of the entity moved by the transform; a rational spline is measured by
// its polyline approximation. A line, the most common view curve, moves exactly with its two ends,
// so no copy is made of it.
void addCopyExtents(const TyDbEntity& entity, const TyGeMatrix3d& transform, TyDbExtents& extents)
{
    if (const TyDbLine* pLine = TyDbLine::cast(&entity)) {
        TyGePoint3d start = pLine->startPoint();
        TyGePoint3d end = pLine->endPoint();
        extents.addPoint(start.transformBy(transform));
        extents.addPoint(end.transformBy(transform));
        return;
    }
    // The entity is open for read only, so a clone is transformed in its place. The clone belongs
    // to this function alone and is freed on every way out.
    std::unique_ptr<TyDbEntity> pCopy(TyDbEntity::cast(entity.clone()));
    if (!pCopy || pCopy->transformBy(transform) != Tyrn::eOk)
        return;
    // If the conversion fails, the spline itself is measured below. The reset deletes the spline
    // that pSpline points to, so pSpline must not be used after it.
    if (const TyDbSpline* pSpline = TyDbSpline::cast(pCopy.get()); pSpline && pSpline->isRational()) {
        TyDbCurve* pPolyline = nullptr;
        if (pSpline->toPolyline(pPolyline, 5, false, 10000) == Tyrn::eOk && pPolyline)
            pCopy.reset(pPolyline);
    }
    TyDbExtents own;
    if (pCopy->getGeomExtents(own) == Tyrn::eOk)
        extents.addExt(own);
}

}

// Adds the extents of the block's curves, seen through xform, to those passed in. The extents are
// not cleared first, so a caller wanting only this block must pass fresh ones. Entities that
// cannot be opened are skipped.
Tyrn::ErrorStatus getViewBlockCurveExtents(const TyDbObjectId& blockId, const TyDbObjectId& viewId,
                                           const TyGeMatrix3d& xform, TyDbExtents& extents, TyGePoint3d* pCenter)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    for (const TyDbObjectId& id : pBlock->entityIds()) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        if (pEntity.openStatus() != Tyrn::eOk)
            continue;
        // The exception applies to curves only, so an invisible block reference is dropped with
        // all its content.
        if (pEntity->visibility() != TyDb::kVisible && !isKeptInvisibleCurve(*pEntity, viewId))
            continue;
        const TyDbBlockReference* pReference = TyDbBlockReference::cast(pEntity.object());
        if (!pReference) {
            addCopyExtents(*pEntity, xform, extents);
            continue;
        }
        TyDbExtents nested;
        // The nested block is measured with the reference's own transform applied first and xform
        // after it. A nested block that cannot be opened adds nothing and does not stop the loop.
        // pCenter is not passed on, so only view blocks placed directly in the outermost block can
        // set it.
        getViewBlockCurveExtents(pReference->blockTableRecord(), viewId, xform * pReference->blockTransform(), nested);
        extents.addExt(nested);
        // With several view blocks the last one that has extents determines the centre.
        if (pCenter && TyDbViewRepBlockReference::cast(pReference) && !nested.isEmpty())
            *pCenter = nested.minPoint() + (nested.maxPoint() - nested.minPoint()) / 2.0;
    }
    return Tyrn::eOk;
}

// Renders the entities offscreen with a temporary graphics device. The image is changed only if
// the rendering succeeds; otherwise false is returned and it keeps its earlier pixels.
bool generateImageForModelSpace(TyGiImageBGRA32& image, const TyDbObjectIdArray& ids, double width, double height,
                                const TyGePoint3d& eye, const TyGePoint3d& target, const TyGeVector3d& upVector,
                                uint32_t pixelWidth, uint32_t pixelHeight)
{
    fitRenderedPixelSize(width, height, pixelWidth, pixelHeight);
    // Nothing to show ends here, before any graphics objects have been created that would need
    // cleaning up.
    if (ids.isEmpty())
        return false;
    TyDbDatabase* pDatabase = tydbHostApplicationServices()->workingDatabase();
    TyGiVisualStyle style(TyGiVisualStyle::kEmptyStyle);
    TyDbObjectId styleId;
    {
        // A style found in the drawing is passed on by its id. If the dictionary or the entry is
        // missing, the id stays null and the built-in realistic type is set instead. The inner
        // block closes the dictionary before the rendering starts.
        TyDbObjectPointer<TyDbDictionary> pStyles(pDatabase ? pDatabase->visualStyleDictionaryId() : TyDbObjectId(),
                                                  TyDb::kForRead);
        if (pStyles.openStatus() != Tyrn::eOk || pStyles->getAt(kRealisticStyleName, styleId) != Tyrn::eOk)
            style.setType(TyGiVisualStyle::kRealistic);
    }
    TyGsGraphicsKernel* pKernel = nullptr;
    TyGsModel* pModel = nullptr;
    TyGsDevice* pDevice = nullptr;
    TyGsView* pView = nullptr;
    TyGeVector3d up = upVector;
    if (!TyHvImageUtil::initGs(pDatabase, target, eye - target, up, TyGePoint2d(0, 0), styleId, style, width, height,
                               0.0, 0.0, 0.0, kBackClipDistance, false, false, false, pKernel, pModel, pDevice,
                               pView)) {
        tydbHostApplicationServices()->setWorkingDatabase(pDatabase);
        return false;
    }
    TyHvImageUtil::DrawableList drawables;
    TyHvImageUtil::addEntitiesToGsView(ids, pView, pModel, drawables);
    pDevice->onSize(int(pixelWidth) + 1, int(pixelHeight) + 1);
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    const bool swapState = pReactor && pReactor->isOffscreenRenderingAvailable();
    // The render state is set to 0 for the preview only and put back straight after it. The same
    // flag guards both swaps, so a state is restored only if one was taken.
    const uint16_t previousState = swapState ? pReactor->swapImageRenderState(0) : 0;
    TyGiImageBGRA32 rendered;
    const bool made = TyHvImageUtil::makePreview(pView, pixelWidth, pixelHeight, &rendered);
    if (swapState)
        pReactor->swapImageRenderState(previousState);
    // Runs whether or not the preview was made, since the graphics objects exist in both cases.
    TyHvImageUtil::cleanupGs(pKernel, pModel, pDevice, pView, drawables);
    if (made)
        replaceImage(image, rendered);
    return made;
}

namespace {

// The cut curves of a section or detail view for the cloud service host: those of the record's
// ancestry, or else the view's own cut from its parent, in engine units.
Tyrn::ErrorStatus collectCloudCutCurves(const TyDbViewRep& view, const TyDbViewRepInfo* pInfo,
                                        TyArray<TyArray<TyGeCurve3d*>>& curveSets,
                                        TyArray<TyGeVector3d>& viewDirections)
{
    // Other view types have no cut of their own to pass on; they succeed with empty lists.
    const TyDbViewRep::ViewType type = view.viewType();
    if (type != TyDbViewRep::kDetailView && type != TyDbViewRep::kSectionView)
        return Tyrn::eOk;
    if (pInfo)
        collectSectionSymbolInfoRecursive(pInfo, curveSets, viewDirections);
    // Cuts found through the record already cover the view, so its own cut is fetched only when
    // there are none.
    if (!curveSets.isEmpty())
        return Tyrn::eOk;
    const TyDbObjectId parentId = TyDbAssocViewRepActionBodyUtil::parentViewRepId(view.objectId());
    TyArray<TyGeCurve3d*> curves;
    const Tyrn::ErrorStatus es = type == TyDbViewRep::kDetailView
        ? getDetailBoundaryGeometry(parentId, view.objectId(), curves, false)
        : getSectionLineGeometry(parentId, view.objectId(), curves, false);
    if (es != Tyrn::eOk) {
        // These curves are not yet in curveSets, which is what the caller cleans up, so they have
        // to be freed here.
        cleanSectionCurves(curves);
        return es;
    }
    TyGePoint3d eye;
    TyGePoint3d target;
    TyGeVector3d up;
    view.camera(eye, target, up);
    // One direction, from target to eye, is added for the one set of curves appended below; the
    // two lists go to the service host together.
    viewDirections.append(eye - target);
    const TyGeMatrix3d toEngine = TyGeMatrix3d::scaling(1.0 / getUnitConversionFactor(view.database()));
    for (TyGeCurve3d* pCurve : curves)
        pCurve->transformBy(toEngine);
    // From here on the curves belong to curveSets, and generateLumbraViewImage frees them with
    // cleanSectionSymbol.
    curveSets.append(curves);
    return Tyrn::eOk;
}

}

// Has the cloud service host render the view to a file and reads that file into the image. Without
// a host it succeeds and leaves the image and extents alone; generateShadedViewImage has then
// already set the placeholder.
Tyrn::ErrorStatus generateLumbraViewImage(const TyDbViewRep& view, const TyDbViewRepInfo* pInfo,
                                          TyGiImageBGRA32& image, TyDbExtents& extents)
{
    ITyLumbraServiceHost* pHost = getTyLumbraServiceHost();
    if (!pHost)
        return Tyrn::eOk;
    TyGePoint3d eye;
    TyGePoint3d target;
    TyGeVector3d up;
    view.camera(eye, target, up);
    TyArray<TyArray<TyGeCurve3d*>> curveSets;
    TyArray<TyGeVector3d> viewDirections;
    // Nothing has to be freed on this way out: a failure arises only while curveSets is still
    // empty.
    if (const Tyrn::ErrorStatus es = collectCloudCutCurves(view, pInfo, curveSets, viewDirections); es != Tyrn::eOk)
        return es;
    // When a record is given, its source key and view id take precedence over those of the view.
    TyString sourceKey = pInfo ? pInfo->sourceKey() : getLumbraSourceKey(view.objectId());
    TyDbObjectId viewId = pInfo ? pInfo->viewRepId() : view.objectId();
    double parentRotation = 0.0;
    if (pInfo && pInfo->viewType() == TyDbViewRep::kProjectedView)
        pInfo->getParentRotationAngle(parentRotation);
    TyString imagePath;
    const Tyrn::ErrorStatus es = pHost->renderShadedImage(viewId, sourceKey, eye, target, up, view.scale(), imagePath,
                                                          curveSets, viewDirections, extents, true, parentRotation);
    // Comes before the status check so that the curves are freed after a failed rendering too.
    cleanSectionSymbol(curveSets);
    if (es != Tyrn::eOk)
        return es;
    TyGiImageBGRA32 decoded;
    if (TyHvImageUtil::convertImageToBGRA(imagePath, decoded))
        replaceImage(image, decoded);
    // The view needs a border that can be opened. If it has none, the status makes the caller
    // replace the image just decoded with the placeholder.
    TyDbObjectPointer<TyDbViewBorder> pBorder(view.viewBorderId(), TyDb::kForRead);
    return pBorder.openStatus() == Tyrn::eOk ? Tyrn::eOk : Tyrn::eNotApplicable;
}

namespace {

// The entities an offscreen rendering of a model-space view shows.
void collectModelSpaceEntities(const TyDbViewRep& view, TyDbViewRepRenderBodiesHelper& renderBodies,
                               TyDbObjectIdArray& ids)
{
    const TyDbObjectId viewId = view.objectId();
    // A cut somewhere in the view's ancestry means the original solids would show uncut, so the
    // helper supplies the bodies. Without a parent the list stays empty and nothing is rendered.
    if (TyDbAssocViewRepActionBodyUtil::containCutViewInParentViewReps(viewId)) {
        const TyDbObjectId parentId = TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewId);
        if (!parentId.isNull())
            renderBodies.getBodiesForRendering(viewId, parentId, ids, false, true);
        return;
    }
    if (view.isPartialMSView() && !view.selSetObjId().isNull()) {
        TyDbViewRepModelSpaceViewSelSet::getSelectedObjIdsForView(viewId, &ids);
        return;
    }
    TyHvImageUtil::collectEntitiesToPreview(view.database()->modelSpaceId(), ids);
}

// Measures the view's curves in the viewport's coordinate system, then renders the model-space
// entities over that area, so that image and curves coincide. Width and height are returned at the
// view's scale.
Tyrn::ErrorStatus modelSpaceViewImage(const TyDbViewport& viewport, const TyDbViewRep& view, int32_t resolution,
                                      double scale, TyGiImageBGRA32& image, double& width, double& height)
{
    TyGePoint3d origin;
    TyGeVector3d xAxis;
    TyGeVector3d yAxis;
    if (const Tyrn::ErrorStatus es = viewport.getUcs(origin, xAxis, yAxis); es != Tyrn::eOk)
        return es;
    const TyGeVector3d direction = viewport.viewDirection();
    TyGeMatrix3d frame;
    frame.setCoordSystem(origin, xAxis, yAxis, direction);
    TyDbObjectPointer<TyDbBlockReference> pViewReference(TyDbImpViewRep::of(&view)->viewBlockReference(),
                                                         TyDb::kForRead);
    if (pViewReference.openStatus() != Tyrn::eOk)
        return pViewReference.openStatus();
    TyDbExtents curves;
    // The inverse frame takes the curves to viewport axes, where x and y are the image's width and
    // height.
    getViewBlockCurveExtents(pViewReference->blockTableRecord(), view.objectId(), frame.inverse(), curves);
    const double areaWidth = spanOf(curves, 0) * kImageMargin;
    const double areaHeight = spanOf(curves, 1) * kImageMargin;
    // The area is in model size for the camera, width and height are scaled for the drawing.
    // Curves 100 wide at a scale of 0.5 give an area of 102 and a width of 51, which at 11 dots
    // per unit is about 561 pixels.
    width = areaWidth * scale;
    height = areaHeight * scale;
    TyGePoint3d target = curves.isEmpty() ? TyGePoint3d::kOrigin
                                          : curves.minPoint() + (curves.maxPoint() - curves.minPoint()) / 2.0;
    // The centre was found in viewport axes and must go back to world coordinates, in which the
    // camera is placed.
    target.transformBy(frame);
    const TyGePoint3d eye = target + direction;
    const uint32_t pixelWidth = shadedImagePixelCount(resolution, width);
    const uint32_t pixelHeight = shadedImagePixelCount(resolution, height);
    // Also catches a view without curves, whose spans are 0, and so keeps a division by zero out
    // of fitRenderedPixelSize.
    if (pixelWidth == 0 || pixelHeight == 0) {
        makePlaceholderImage(image);
        return Tyrn::eOk;
    }
    // Declared here rather than in collectModelSpaceEntities so that the helper is still alive
    // while the bodies it supplied are rendered.
    TyDbViewRepRenderBodiesHelper renderBodies;
    TyDbObjectIdArray ids;
    collectModelSpaceEntities(view, renderBodies, ids);
    generateImageForModelSpace(image, ids, areaWidth, areaHeight, eye, target, yAxis, pixelWidth, pixelHeight);
    return Tyrn::eOk;
}

// The image of a mechanical-design view and the extents it covers: the engine's image file, or
// else the user-interface side's rendering.
Tyrn::ErrorStatus brontuleViewImage(const TyDbViewport& viewport, const TyDbViewRep& view, int32_t dotsPerInch,
                                    const tybr::DVO::ImageInfo& imageInfo, TyGiImageBGRA32& image,
                                    TyDbExtents& extents)
{
    int32_t adjustedDotsPerInch = dotsPerInch;
    double adjustedResolution = 0.0;
    // The status can be ignored: if the layout cannot be read, the dots per inch stay as given.
    adjustDPIBaseonPlotSettings(viewport.database(), view.layoutId(), dotsPerInch, adjustedDotsPerInch,
                                adjustedResolution);
    if (imageInfo.mPresent) {
        TyGiImageBGRA32 decoded;
        if (TyHvImageUtil::convertImageToBGRA(imageInfo.mPath, decoded))
            replaceImage(image, decoded);
        // The extents come from the engine's record, not from the file, so they are set even when
        // the file cannot be decoded.
        extents = TyDbExtents(imageInfo.mPoint1, imageInfo.mPoint2);
        return Tyrn::eOk;
    }
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    if (!pReactor) {
        makePlaceholderImage(image);
        return kNoImageSource;
    }
    const int32_t option = pReactor->viewImageRenderOption();
    const Tyrn::ErrorStatus es = pReactor->renderViewImage(view.objectId(), image, option, adjustedDotsPerInch, extents);
    if (es != Tyrn::eOk)
        makePlaceholderImage(image);
    return es;
}

}

// Makes the image by the route that fits the source and works out its size and centre in the
// drawing. When that route fails, the placeholder is set and the status passed on, while width,
// height and centre keep the caller's values.
Tyrn::ErrorStatus generateShadedViewImage(TyDbViewRep::SourceType sourceType, TyGiImageBGRA32& image,
                                          const TyDbObjectId& viewportId, double& width, double& height,
                                          TyGePoint3d& center, const TyGePoint3d&, const TyDbObjectId& viewId,
                                          double scale, const tybr::DVO::ImageInfo& imageInfo,
                                          const TyDbViewRepInfo* pInfo)
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return pViewport.openStatus();
    TyDbDatabase* pDatabase = pViewport->database();
    TyDbViewRepStandardInfo standard;
    if (const Tyrn::ErrorStatus es = TyDbViewRepStandardUtil::viewRepStandardInfo(pDatabase, standard, true);
        es != Tyrn::eOk)
        return es;
    // Only the model-space route uses this value per drawing unit; the mechanical-design route
    // gets the plain dots per inch and adjusts them to the layout itself.
    const int32_t resolution = shadedImageResolution(pDatabase, standard.mShadedImageDpi);
    // The view is open for write while it is generated or edited: it is read as it stands.
    accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    // This route measures the curves itself and sets width and height but not the centre, so it
    // skips the conversion of engine extents below.
    if (sourceType == TyDbViewRep::kModelSpaceSource)
        return modelSpaceViewImage(*pViewport, *pView, resolution, scale, image, width, height);
    TyDbExtents extents;
    // Without a cloud service host a cloud-design view shows the placeholder, sized by the empty
    // extents: nothing wide, at the view's centre.
    if (sourceType == TyDbViewRep::kLumbraSource && !getTyLumbraServiceHost())
        makePlaceholderImage(image);
    const Tyrn::ErrorStatus es = sourceType == TyDbViewRep::kLumbraSource
        ? generateLumbraViewImage(*pView, pInfo, image, extents)
        : brontuleViewImage(*pViewport, *pView, standard.mShadedImageDpi, imageInfo, image, extents);
    if (es != Tyrn::eOk) {
        makePlaceholderImage(image);
        return es;
    }
    // Takes engine units to drawing units and then to the view's scale in one step.
    const double k = getUnitConversionFactor(pDatabase) * scale;
    const TyGePoint2d viewCenter = pViewport->viewCenter();
    width = k * spanOf(extents, 0);
    height = k * spanOf(extents, 1);
    if (extents.isEmpty()) {
        center.set(-scale * viewCenter.x, -scale * viewCenter.y, 0.0);
        return Tyrn::eOk;
    }
    // The middle of the extents is taken relative to the viewport's view centre, which is in
    // drawing units already and so gets the scale only. With a conversion factor of 10 and a scale
    // of 0.5, k is 5; extents from 0 to 4 give a width of 20 and a middle of 10, and a view centre
    // at 6 moves that to 10 - 3 = 7.
    center.set(k * (extents.minPoint().x + extents.maxPoint().x) / 2 - scale * viewCenter.x,
               k * (extents.minPoint().y + extents.maxPoint().y) / 2 - scale * viewCenter.y, 0.0);
    return Tyrn::eOk;
}

}
