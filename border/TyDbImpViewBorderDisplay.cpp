// How a border shows itself and is picked: its drawing, the sub-entities its graphics markers
// name, and whether the editing module has one of them selected.
#include "border/TyDbImpViewBorder.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSubentId.h"
#include "gi/TyGiWorldDraw.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxService.h"
#include "viewutil/TyDbViewRepUtilSwitches.h"

namespace {

constexpr const char16_t* kUserInterfaceService = u"TYHALVORNUI";
constexpr const char16_t* kEditingModule = u"TyDezirOzoOE.emod";
constexpr const char* kIsBorderSubSelected = "tyhvIsBorderSubSelected";
// Graphics markers 1 to 4 are the frame's own; a higher one is a curve of the view's geometry.
constexpr TyGsMarker kLastOutlineMarker = 4;
// Save types below this are the older file formats, which get a picture of the view.
constexpr int kFirstCurrentSaveType = 8;

using IsBorderSubSelected = bool (*)(const TyDbViewBorder* pBorder);

bool isOutlineSubent(const TyDbSubentId& subent)
{
    return (subent.type() == TyDb::kEdgeSubentType || subent.type() == TyDb::kVertexSubentType)
        && subent.index() >= 1 && subent.index() <= kLastOutlineMarker;
}

// The border's id, then the block references it was picked through.
TyDbObjectIdArray pathIdsOf(const TyDbViewBorder* pBorder, const TyDbObjectIdArray& entityAndInsertStack)
{
    TyDbObjectIdArray ids;
    ids.append(pBorder->objectId());
    for (int i = 1; i < entityAndInsertStack.length(); ++i)
        ids.append(entityAndInsertStack[i]);
    return ids;
}

}

bool TyDbImpViewBorder::isBorderSubSelected(const TyDbViewBorder* pBorder)
{
    if (!tyrxServiceIsRegistered(kUserInterfaceService))
        return false;
    if (!tyrxAppIsLoaded(kEditingModule) && !tyrxLoadModule(kEditingModule, false))
        return false;
    const auto isSelected = reinterpret_cast<IsBorderSubSelected>(
        tyrxGetModuleFunction(kEditingModule, kIsBorderSubSelected));
    return isSelected && isSelected(pBorder);
}

void TyDbImpViewBorder::drawTransientEntities(TyGiWorldDraw* pWorldDraw)
{
    TyGiSubEntityTraits& traits = pWorldDraw->subEntityTraits();
    const TyDbObjectId layerId = traits.layerId();
    const TyDbObjectId linetypeId = traits.lineTypeId();
    const double linetypeScale = traits.lineTypeScale();
    for (TyDbEntity* pEntity : mTransientEntities) {
        if (!pEntity)
            continue;
        traits.setLineType(pEntity->linetypeId());
        traits.setLineTypeScale(pEntity->linetypeScale());
        pEntity->worldDraw(pWorldDraw);
    }
    traits.setLayer(layerId);
    traits.setLineType(linetypeId);
    traits.setLineTypeScale(linetypeScale);
}

bool TyDbImpViewBorder::worldDraw(TyGiWorldDraw* pWorldDraw)
{
    if (TyDbViewRepUtil::isDoNotDrawViewBorder() || pWorldDraw->context().isPostScriptOut()
        || mpOwner->visibility() != TyDb::kVisible)
        return true;
    if (!mpOwner->database()) {
        // A drag copy shows the preview of its view and its frame as they are.
        if (!mTransientEntities.isEmpty())
            drawTransientEntities(pWorldDraw);
        mOutline.worldDraw(pWorldDraw);
        return true;
    }
    // The frame of a border in a drawing is there to be picked, not seen.
    TyGiSubEntityTraits& traits = pWorldDraw->subEntityTraits();
    const TyCmTransparency transparency = traits.transparency();
    const bool selectionGeom = traits.selectionGeom();
    traits.setTransparency(TyCmTransparency(0.0));
    traits.setSelectionGeom(true);
    mOutline.worldDraw(pWorldDraw);
    traits.setTransparency(transparency);
    traits.setSelectionGeom(selectionGeom);
    return true;
}

void TyDbImpViewBorder::saveAs(TyGiWorldDraw* pWorldDraw, int saveType)
{
    if (!pWorldDraw || saveType >= kFirstCurrentSaveType)
        return;
    // Older file formats get a picture of the view: the preview its action makes for a drag.
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(
        TyDbAssocViewRepActionBodyUtil::viewActionBodyByViewBorder(mpOwner->objectId()), TyDb::kForRead);
    if (pBody.openStatus() != Tyrn::eOk)
        return;
    pBody->createTransientEnts(false);
    pBody->processTransientsForViewBorder(true, false);
    drawTransientEntities(pWorldDraw);
    pBody->cleanupTransientEnts();
}

Tyrn::ErrorStatus TyDbImpViewBorder::getSubentPathsAtGsMarker(TyDb::SubentType type, TyGsMarker marker,
                                                              const TyGePoint3d& pickPoint,
                                                              const TyGeMatrix3d& viewTransform,
                                                              TyArray<TyDbFullSubentPath>& paths,
                                                              const TyDbObjectIdArray& entityAndInsertStack) const
{
    const TyDbObjectIdArray ids = pathIdsOf(mpOwner, entityAndInsertStack);
    if (marker <= kLastOutlineMarker) {
        if (!isOutlineSubent(TyDbSubentId(type, marker)))
            return Tyrn::eInvalidInput;
        return mOutline.getSubentPathsAtGsMarker(type, marker, pickPoint, viewTransform, paths, ids);
    }
    if (type != TyDb::kEdgeSubentType && type != TyDb::kClassSubentType)
        return Tyrn::eInvalidInput;
    paths.append(TyDbFullSubentPath(ids, TyDbSubentId(TyDb::kEdgeSubentType, marker)));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewBorder::getGsMarkersAtSubentPath(const TyDbFullSubentPath& path,
                                                              TyArray<TyGsMarker>& markers) const
{
    const TyDbSubentId& subent = path.subentId();
    const bool geometryEdge = subent.type() == TyDb::kEdgeSubentType && subent.index() > kLastOutlineMarker;
    if (geometryEdge || subent.type() == TyDb::kClassSubentType) {
        markers.append(subent.index());
        return Tyrn::eOk;
    }
    if (isOutlineSubent(subent))
        return mOutline.getGsMarkersAtSubentPath(path, markers);
    return Tyrn::eInvalidInput;
}

Tyrn::ErrorStatus TyDbImpViewBorder::highlight(const TyDbFullSubentPath&, TyGiHighlightStyle)
{
    // Not built yet: highlighting the edges and components of the view's geometry.
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewBorder::unhighlight(const TyDbFullSubentPath&)
{
    // Not built yet: unhighlighting the edges and components of the view's geometry.
    return Tyrn::eOk;
}

void TyDbImpViewBorder::list() const
{
    // Not built yet: the view's description on the host command line.
}
