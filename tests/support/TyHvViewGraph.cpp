/*
 * Prepares the plate's sheet, then creates the views one by one in the order of kGraphViews and
 * keeps their ids in mViews. Each view starts from a plate record, goes through createViewRep and
 * is then opened to read its remaining ids from it and its owners. The base view has to come
 * first, because the others take its id as their parent. The border functions work on a border id
 * alone and open the border just for the call.
 */
#include "TyHvViewGraph.h"

#include "border/TyDbViewBorder.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewrep/TyHalvornObjEnums.h"

namespace TyHvViewGraph {

namespace {

// The plate view whose record each graph view is made from; the left view shares the top view's
// result, which no evaluation reads.
constexpr TyHvPlateSheet::PlateView kPlateViewOf[] = {TyHvPlateSheet::kBase, TyHvPlateSheet::kProjected,
                                                       TyHvPlateSheet::kProjected, TyHvPlateSheet::kSection,
                                                       TyHvPlateSheet::kDetail};

// Turns the record of a projected view, otherwise the same as the top view's, into the left one:
// the left zone and a centre at x = 20 on the base view's y.
void placeLeft(TyDbViewRepInfo& info)
{
    info.setProjectedViewZoneType(TyHalvornObj::kZoneLeft);
    const TyGePoint3d baseCenter = TyHvPlateSheet::facts(TyHvPlateSheet::kBase).sheetCenter;
    info.setCenter(TyGePoint3d(kLeftCenterX, baseCenter.y, 0));
}

// The ids a made view keeps: its body owns it and its action owns the body.
Tyrn::ErrorStatus collectIds(GraphViewIds& ids)
{
    TyDbObjectPointer<TyDbViewRep> pView(ids.viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    const TyDbImpViewRep& view = *TyDbImpViewRep::of(pView.object());
    ids.viewType = view.viewType();
    ids.bodyId = pView->ownerId();
    ids.borderId = view.viewBorderId();
    ids.viewportId = view.viewportId();
    // The view gives just its direct owner, so the body is opened as well to reach the action
    // above it.
    TyDbObjectPointer<TyDbObject> pBody(ids.bodyId, TyDb::kForRead);
    if (pBody.openStatus() != Tyrn::eOk)
        return pBody.openStatus();
    ids.actionId = pBody->ownerId();
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus Graph::make(TyDbDatabase& database)
{
    if (Tyrn::ErrorStatus es = TyHvPlateSheet::prepare(database, mSheet); es != Tyrn::eOk)
        return es;
    for (GraphView view : kGraphViews) {
        if (Tyrn::ErrorStatus es = makeView(view); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus Graph::makeView(GraphView view)
{
    // The base view's id is there to read once that view is made; the base view itself gets a null
    // parent.
    const TyDbObjectId parentId = view == kBase ? TyDbObjectId() : mViews[kBase].viewId;
    TyHvPlateSheet::Record record(mSheet, kPlateViewOf[view], parentId);
    if (view == kLeft)
        placeLeft(record.info());
    if (Tyrn::ErrorStatus es = TyDbViewRepHelper::createViewRep(&record.info(), mViews[view].viewId);
        es != Tyrn::eOk)
        return es;
    return collectIds(mViews[view]);
}

TyGePoint2d borderCenter(const TyDbObjectId& borderId)
{
    TyDbObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return TyGePoint2d();
    return pBorder->centerPoint(false);
}

double borderRotation(const TyDbObjectId& borderId)
{
    TyDbObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return 0.0;
    return pBorder->rotationAngle();
}

Tyrn::ErrorStatus transformBorder(const TyDbObjectId& borderId, const TyGeMatrix3d& transform)
{
    TyDbObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForWrite);
    if (pBorder.openStatus() != Tyrn::eOk)
        return pBorder.openStatus();
    return pBorder->transformBy(transform);
}

}
