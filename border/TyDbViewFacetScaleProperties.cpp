// The scale properties of a view: the standard scale chosen from the drawing's scale list (with
// the parent view's scale and a custom scale), the scale as label text, and the viewport's
// custom scale.
#include "TyDbViewFacetAccess.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "border/TyDbViewScaleEnum.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbScale.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeMatrix3d.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvScaleList.h"

namespace TyHvViewFacetAccess {

namespace {

// Reading and setting the standard scale both start by refilling the offered tags of one shared
// dynamic enum, because the choices depend on the view at hand. A read then picks the tag that
// matches the view and border and returns its index. A write turns the chosen tag into a factor
// and scale id, records whether the view inherits, rescales the border and flags the view's action
// body. The label and the viewport's custom scale are read straight from the border, without the
// enum.
constexpr uint32_t kAnySource = 1;
constexpr int32_t kAnyViewType = 0;

// The type descriptor comes back const, so the cast is what lets the tag list be edited. There is
// one descriptor for the type, so a change made for one view is what later callers see until the
// next rebuild.
StandardScaleDynamicEnum& scaleEnum()
{
    return static_cast<StandardScaleDynamicEnum&>(
        const_cast<TyRxValueType&>(TyRxValueType::Desc<ViewScaleEnumeration>::value()));
}

// Offers the view's choices: the parent's scale for a dependent view, a custom scale, then the
// drawing's scales (or "No Scale defined" when it has none).
void rebuildOfferedTags(const TyDbObjectId& viewId)
{
    StandardScaleDynamicEnum& type = scaleEnum();
    TyArray<TyRxHvDynamicEnumTag*>& offered = type.offeredTags();
    // An invalid view id leaves the list empty, and currentTag then finds nothing to match and
    // falls back to the custom tag.
    offered.removeAll();
    if (!viewId.isValid())
        return;
    if (!TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewId).isNull())
        offerScaleTag(offered, StandardScaleDynamicEnum::fromBaseTag());
    offerScaleTag(offered, StandardScaleDynamicEnum::customTag());
    // Has to run after the special choices and before the drawing's scales. The count is 2 for a
    // view with a parent and 1 otherwise, and currentTag uses it as the index of the first drawing
    // scale.
    type.setFixedTagCount(offered.length());
    TyHvScaleList scales;
    scales.init(viewId.database(), nullptr, nullptr);
    TyHvScaleList::NameArray names;
    TyDbObjectIdArray ids;
    TyHvScaleList::FactorArray factors;
    scales.getLists(names, ids, factors);
    // The placeholder gets factor 1.0 and a null scale id, so currentTag, which searches only for
    // non-null ids, does not select it.
    if (names.isEmpty())
        offerScaleTag(offered, findOrAddScaleTag(type, u"No Scale defined", 1.0, TyDbObjectId()));
    // Names, ids and factors are parallel arrays; testing all three lengths stops at the shortest.
    for (int i = 0; i < names.length() && i < ids.length() && i < factors.length(); ++i) {
        // Entries with a negative factor are not offered.
        if (factors[i] >= 0.0)
            offerScaleTag(offered, findOrAddScaleTag(type, names[i], factors[i], ids[i]));
    }
}

// The tag the view shows now: the parent's scale when it inherits it, the border's standard
// scale among the drawing's, else custom.
const TyRxHvDynamicEnumTag* currentTag(const TyDbViewRepInfo& info, const TyDbViewBorder& border)
{
    // Both conditions are needed: a dependent view that does not inherit is matched by its own
    // scale below.
    if (!info.parentViewRepId().isNull() && info.inheritScale())
        return StandardScaleDynamicEnum::fromBaseTag();
    const TyDbObjectId scaleId = TyDbImpViewBorder::of(&border)->standardScaleId();
    const StandardScaleDynamicEnum& type = scaleEnum();
    if (!scaleId.isNull()) {
        // Starting past the fixed tags keeps the from-base and custom tags out of the id match.
        // With a fixed count of 2, the search begins at index 2.
        for (int i = type.fixedTagCount(); i < type.offeredTags().length(); ++i) {
            if (type.offeredTags()[i]->scaleId() == scaleId)
                return type.offeredTags()[i];
        }
    }
    // Also reached when the border has a standard scale that is not among the offered ones.
    return StandardScaleDynamicEnum::customTag();
}

// The scale and annotation scale a chosen tag stands for: the parent's for the from-base tag.
Tyrn::ErrorStatus scaleOfTag(const TyRxHvDynamicEnumTag* pTag, const TyDbObjectId& parentId, double& scale,
                             TyDbObjectId& scaleId)
{
    // Any other tag carries its own factor and id, so parentId matters only for the from-base tag.
    if (pTag != StandardScaleDynamicEnum::fromBaseTag()) {
        scale = pTag->scaleFactor();
        scaleId = pTag->scaleId();
        return Tyrn::eOk;
    }
    // If the parent cannot be opened, scale and scaleId keep the values the caller gave them.
    TyDbObjectPointer<TyDbViewRep> pParent(parentId, TyDb::kForRead);
    if (pParent.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    scale = TyDbImpViewRep::of(pParent.object())->scale(false);
    scaleId = TyDbImpViewRep::of(pParent.object())->scaleId(false);
    return Tyrn::eOk;
}

// If the action body cannot be opened, the flag is skipped silently and the caller is not told.
void markScaleDirty(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(TyDbAssocViewRepActionBodyUtil::viewRepActionBodyId(viewId),
                                                        TyDb::kForWrite);
    if (pBody.openStatus() == Tyrn::eOk)
        pBody->setDirtyFlag(TyDbAssocViewRepActionBody::kViewScaleDirty);
}

// Scales the border about its insertion point to `scale` and gives it the annotation scale.
void rescaleBorder(TyDbViewBorder& border, double scale, const TyDbObjectId& scaleId)
{
    // Read before the transform, because the matrix needs the ratio of new to old. Going from 0.5
    // to 0.25 scales the border by 0.5 about its insertion point.
    const double currentScale = border.scale();
    border.setDisableUnHighlight(true);
    border.transformBy(TyGeMatrix3d::scaling(scale / currentScale, border.centerPoint3d(true)));
    // A null id means a plain number, stored as the scale itself; otherwise the border is tied to
    // the scale object and the number is not stored separately here.
    if (scaleId.isNull())
        border.setScale(scale);
    else
        TyDbImpViewBorder::of(&border)->setStandardScale(scaleId);
    border.setDisableUnHighlight(false);
}

}

// The enum value returned is an index into the owned tags, not the offered ones, so it is not the
// position in the list built for this view. A tag that is not found gives index 0.
Tyrn::ErrorStatus getStandardScale(const TyRxObject* pObject, TyRxValue& value)
{
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewRepIdFromViewBorder(pObject, viewId); es != Tyrn::eOk)
        return es;
    rebuildOfferedTags(viewId);
    std::unique_ptr<TyDbViewRepInfo> pInfo;
    // A border without a viewport ends here with eOk and no info, leaving value unset.
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, kAnySource, kAnyViewType); es != Tyrn::eOk || !pInfo)
        return es;
    // The cast needs no null check, since viewRepIdFromViewBorder has already rejected anything
    // that is not a border.
    const TyRxHvDynamicEnumTag* pTag = currentTag(*pInfo, *TyDbViewBorder::cast(pObject));
    const int at = scaleEnum().ownedTags().find(const_cast<TyRxHvDynamicEnumTag*>(pTag));
    value.set(ViewScaleEnumeration(at < 0 ? 0 : at));
    return Tyrn::eOk;
}

// All checks come before the first write, so a locked, unresolved or invalid request leaves the
// view and border as they were. The enum's offered tags are refilled even when a later check
// refuses the change.
Tyrn::ErrorStatus setStandardScale(TyRxObject* pObject, const TyRxValue& value)
{
    if (isViewPropertyEditLocked(pObject))
        return Tyrn::eNotApplicable;
    auto* pBorder = TyDbViewBorder::cast(pObject);
    if (!pBorder)
        return Tyrn::eWrongObjectType;
    TyDbObjectId viewId;
    if (viewRepIdFromViewBorder(pObject, viewId) != Tyrn::eOk || viewId.isNull())
        return Tyrn::eNotApplicable;
    rebuildOfferedTags(viewId);
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    if (pEvents && pEvents->isPropertyEditLocked())
        return Tyrn::eInvalidInput;
    std::unique_ptr<TyDbViewRepInfo> pInfo;
    // The fetched record serves as a gate here: if the view's info cannot be obtained, the scale
    // is not changed.
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, kAnySource, kAnyViewType); es != Tyrn::eOk)
        return es;
    const TyDbObjectId parentId = TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewId);
    const auto* pTag = TyRxHvDynamicEnumTag::cast(value.getEnumTag());
    if (!pTag)
        return Tyrn::eInvalidInput;
    const bool fromBase = pTag == StandardScaleDynamicEnum::fromBaseTag();
    // Choosing custom, or from-base on a view with no parent, is accepted but changes nothing.
    if ((fromBase && parentId.isNull()) || pTag == StandardScaleDynamicEnum::customTag())
        return Tyrn::eOk;
    {
        // Picking a drawing scale clears inheritance and picking from-base sets it. The block
        // closes the view before the parent is opened and the border rescaled.
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        if (pView.openStatus() == Tyrn::eOk)
            TyDbImpViewRep::of(pView.object())->setInheritScale(fromBase);
    }
    double scale = 1.0;
    TyDbObjectId scaleId;
    if (Tyrn::ErrorStatus es = scaleOfTag(pTag, parentId, scale, scaleId); es != Tyrn::eOk)
        return es;
    rescaleBorder(*pBorder, scale, scaleId);
    markScaleDirty(viewId);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getStandardScaleViewLabel(const TyRxObject* pObject, TyRxValue& value)
{
    const TyDbViewBorder* pBorder = TyDbViewBorder::cast(pObject);
    if (!pBorder)
        return Tyrn::eWrongObjectType;
    const TyDbObjectId scaleId = TyDbImpViewBorder::of(pBorder)->standardScaleId();
    if (!scaleId.isNull()) {
        TyDbObjectPointer<TyDbScale> pScale(scaleId, TyDb::kForRead);
        // A scale object that cannot be opened gives an empty label, still with eOk.
        value.set(pScale.openStatus() == Tyrn::eOk ? pScale->scaleName() : TyString());
        return Tyrn::eOk;
    }
    const TyDbDatabase* pDb = pBorder->database();
    // The format string is built first: with a precision of 4, the doubled percent sign yields
    // "%.4f", and a scale of 0.5 then prints as "0.5000". Without a database the precision is 4.
    const TyString format = TyString::format(u"%%.%df", pDb ? int(pDb->luprec()) : 4);
    value.set(TyString::format(format.constPtr(), pBorder->scale()));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getCustomScale(const TyRxObject* pObject, TyRxValue& value)
{
    const TyDbViewBorder* pBorder = TyDbViewBorder::cast(pObject);
    if (!pBorder)
        return Tyrn::eWrongObjectType;
    // With no viewport the call succeeds and leaves value untouched.
    if (pBorder->viewportId().isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbViewport> pViewport(pBorder->viewportId(), TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    value.set(pViewport->customScale());
    return Tyrn::eOk;
}

}
