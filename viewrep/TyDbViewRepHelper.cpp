// The creation interface of drawing views and the names of the model-documentation layers.
#include "viewrep/TyDbViewRepHelper.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "module/TyHvResourceLibrary.h"
#include "output/TyHvResultReader.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRepHiddenLineData.h"
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include <array>

namespace {

// Shifts the state by one: 0 gives line type 1 and 1 gives 2, while any other state falls to 0.
TyDbViewProp::LineType referenceEdgeLineTypeOf(const TyDbViewRepInfo& info)
{
    switch (int(info.refDataState())) {
    case 0:
        return TyDbViewProp::LineType(1);
    case 1:
        return TyDbViewProp::LineType(2);
    default:
        return TyDbViewProp::LineType(0);
    }
}

// A null id passes, so a record can name no style at all. Any other id must belong to an object
// whose class is, or derives from, the view style class.
bool isViewStyleOrNull(const TyDbObjectId& id)
{
    if (id.isNull())
        return true;
    const TyRxClass* pClass = id.objectClass();
    return pClass && TyDbDezirOzoViewStyle::desc() && pClass->isDerivedFrom(TyDbDezirOzoViewStyle::desc());
}

// The settings of a new view, in the order the record gives them.
void applyRecord(TyDbImpViewRep& view, const TyDbViewRepInfo& info)
{
    view.setViewType(info.viewType());
    view.setViewOrientType(info.viewOrientType());
    view.setViewStyleType(info.viewStyleType());
    view.setInheritViewStyle(info.inheritStyle());
    view.setInterferenceEdgesVisibility(info.showInterferenceEdges());
    view.setTangentEdgeVisibility(info.showTangentEdges());
    view.setForeshortened(info.foreshortened());
    view.setThreadEdgesVisibility(info.displayThreadFeatures());
    view.setReferenceEdgeLineType(referenceEdgeLineTypeOf(info));
    view.setIsShaded(info.isShaded());
    view.setScale(&info);
    view.setLabelVisibility(info.labelVisibility());
    view.setLabel(info.label());
    view.setBendExtentVisibility(info.bendEdges());
    view.setTrailVisibility(info.showTrails());
    // An id of some other class is passed over and the view keeps the style it already had;
    // creation does not fail for it.
    if (isViewStyleOrNull(info.viewStyleId()))
        view.setViewStyleId(info.viewStyleId());
    view.setInheritSections(info.inheritSectionsFromParent());
    view.setExcludedCutBodies(info.getExcludedCutBodies());
    view.setAutomaticScale(info.automaticScale());
}

}

// Builds the view in a fixed order: add it to the database, apply the record, take the camera from
// the result, generate the graphics, then number it. The record is changed on the way, since its
// eye, target and up vector are overwritten.
Tyrn::ErrorStatus TyDbViewRepHelper::createViewRep(TyDbViewRepInfo* pInfo, TyDbObjectId& viewId)
{
    // Cleared first, so that each failure below leaves the caller with a null id; the real id is
    // handed out only at the end.
    viewId.setNull();
    if (!pInfo || !pInfo->viewRepHiddenLineData())
        return Tyrn::eNoGeometry;
    if (!pInfo->database())
        return Tyrn::eNoDatabase;
    TyDbViewRep* pNew = TyDbViewRep::cast(TyDbViewRep::desc()->create());
    if (!pNew)
        return Tyrn::eOutOfMemory;
    // A view whose generation fails goes again with everything made for it: the drawing is left
    // as it was. The view is closed before the scope ends.
    TyDbTakeBackScope takeBack(pInfo->database());
    // Declared after takeBack and therefore destroyed before it: on an early return the view is
    // closed by the time the scope takes it back.
    TyDbObjectPointer<TyDbViewRep> pView;
    pView.acquire(pNew);
    TyDbObjectId newId;
    if (const Tyrn::ErrorStatus es = pInfo->database()->addTyDbObject(newId, pView.object()); es != Tyrn::eOk)
        return es;
    TyDbImpViewRep& view = *TyDbImpViewRep::of(pView.object());
    applyRecord(view, *pInfo);
    const TyDbViewRepHiddenLineData& result = *pInfo->viewRepHiddenLineData();
    {
        // The camera comes from the result, not from the caller, so that the graphics are
        // generated with the camera the curves were projected with. It must be in the record
        // before generateGraphics reads it.
        const tybr::DVO::ResultReader header(result.buffer(), result.bufferSize(), nullptr);
        pInfo->setEye(header.eye());
        pInfo->setTarget(header.target());
        pInfo->setUpVector(header.upVector());
    }
    if (const Tyrn::ErrorStatus es = view.generateGraphics(pInfo); es != Tyrn::eOk)
        return es;
    // A missing index does not undo the view: on failure the index is simply not set and creation
    // goes on.
    uint32_t viewIndex = 0;
    if (TyDbViewRepUtil::getNextViewIndex(pInfo->layoutId(), newId, viewIndex) == Tyrn::eOk)
        view.setViewIndex(viewIndex);
    pView.close();
    takeBack.keep();
    viewId = newId;
    return Tyrn::eOk;
}

// Finds the view on the layout that shows the same source view as the result, then regenerates it.
// A failed search comes back as eNotApplicable, whatever its own status was.
Tyrn::ErrorStatus TyDbViewRepHelper::updateViewRep(TyDbViewRepHiddenLineData* pData, TyDbObjectId layoutId)
{
    if (layoutId.isNull())
        return Tyrn::eInvalidInput;
    TyDbObjectId viewId;
    // The null test is needed besides the status, because the search can return eOk without having
    // found a view.
    if (getViewRepIdFromHiddenLineData(pData, layoutId, viewId) != Tyrn::eOk || viewId.isNull() ||
        viewId.isErased())
        return Tyrn::eNotApplicable;
    accessTyDbObjectForWrite<TyDbViewRep> pView(viewId);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    return TyDbImpViewRep::of(pView.object())->updateGraphics(pData);
}

Tyrn::ErrorStatus TyDbViewRepHelper::editViewRep(const TyDbViewRepInfo* pInfo, bool restoreViewport)
{
    if (!pInfo || !pInfo->database() || pInfo->layoutId().isNull() || pInfo->viewRepId().isNull())
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbViewRep> pView(pInfo->viewRepId(), TyDb::kForWrite);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    return TyDbImpViewRep::of(pView.object())->editGraphics(pInfo, restoreViewport);
}

// Matches the source view id in the result's header against the views on the layout; the first
// match wins. Without a match viewId is left untouched and the status of the last open attempt is
// returned, eOk for an empty layout, so callers should pass in a null id and test it afterwards.
Tyrn::ErrorStatus TyDbViewRepHelper::getViewRepIdFromHiddenLineData(const TyDbViewRepHiddenLineData* pData,
                                                                    const TyDbObjectId& layoutId, TyDbObjectId& viewId)
{
    if (!pData || layoutId.isNull())
        return Tyrn::eInvalidInput;
    TyDbObjectIdArray viewIds;
    {
        // The inner block closes the layout before the views are opened.
        TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
        if (pLayout.openStatus() != Tyrn::eOk)
            return pLayout.openStatus();
        if (const Tyrn::ErrorStatus es =
                TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(pLayout->getBlockTableRecordId(), viewIds);
            es != Tyrn::eOk)
            return es;
    }
    const tybr::DVO::ResultReader header(pData->buffer(), pData->bufferSize(), nullptr);
    Tyrn::ErrorStatus lastOpen = Tyrn::eOk;
    for (const TyDbObjectId& candidateId : viewIds) {
        TyDbObjectPointer<TyDbViewRep> pView(candidateId, TyDb::kForRead);
        lastOpen = pView.openStatus();
        // A view that cannot be opened does not end the search, as a later one may still match.
        if (lastOpen != Tyrn::eOk)
            continue;
        if (pView->brontuleDrawingViewId() == header.sourceDrawingViewId()) {
            viewId = candidateId;
            return Tyrn::eOk;
        }
    }
    return lastOpen;
}

// Kinds run from 1 to 11 and pick a string id by position: kind 1 loads 812 when tyIsLumbraDoc()
// holds and 259 otherwise, and kind 10 loads 821 or 658. The second list is not continuous, so the
// id cannot be computed from the kind. On failure name keeps its value.
bool tydbiGetDezirOzoLayerName(int kind, TyString& name)
{
    static constexpr std::array<uint32_t, 11> kCloudDesignIds = {812, 813, 814, 815, 816, 817,
                                                                 818, 819, 820, 821, 822};
    static constexpr std::array<uint32_t, 11> kOtherIds = {259, 260, 261, 262, 263, 264, 265, 266, 267, 658, 659};
    if (kind < 1 || kind > 11)
        return false;
    const auto& ids = tyIsLumbraDoc() ? kCloudDesignIds : kOtherIds;
    const TyString text = tyhvLoadResourceString(ids[size_t(kind - 1)]);
    if (text.isEmpty())
        return false;
    name = text;
    return true;
}
