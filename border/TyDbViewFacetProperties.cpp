// The value getters and setters of the drawing-view properties but the scale ones: each finds
// the view behind the border and reads one datum of the border, the view, its source or its
// record, or applies an edit by transforming the border, handing back an edited record or
// calling the view action's forwarding utility.
#include "TyDbViewFacetAccess.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "border/TyDbViewFacet.h"
#include "border/TyDbViewProp.h"
#include "border/TyDbViewPropValueTypes.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeMatrix3d.h"
#include "sources/TyDbViewRepSource.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyDbViewRepUtilSectionGeometry.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <cmath>

namespace TyHvViewFacetAccess {

namespace {

// Passed to fetchViewRepInfo, this and kAnyViewType switch off its source and view type tests, so
// a getter that needs a particular source or view kind passes its own flag or type instead.
constexpr uint32_t kAnySource = 1;
constexpr int32_t kAnyViewType = 0;
// A section whose recorded depth is exactly this number has no distance to show in
// getSectionDistance. The comparison there is an exact one, so a depth of 3.1e-5 would still be
// reported as a distance.
constexpr double kSliceDepth = 3e-5;

using Record = std::unique_ptr<TyDbViewRepInfo>;

// A getter of one datum of the record: the default first, the datum once a record is there; a
// border without viewport answers 0 with the default.
template <class T>
Tyrn::ErrorStatus fromRecord(const TyRxObject* pObject, TyRxValue& value, T defaultValue, uint32_t sourceFlag,
                             T (*read)(const TyDbViewRepInfo&))
{
    // The default is set before anything can fail, so the caller finds a value of the right type
    // even beside an error status. The getters below keep the same order.
    value.set(defaultValue);
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, sourceFlag, kAnyViewType); es != Tyrn::eOk)
        return es;
    // An eOk without a record is a normal outcome, the border without viewport, so the pointer has
    // to be tested although the status was good.
    if (pInfo)
        value.set(read(*pInfo));
    return Tyrn::eOk;
}

TyDbViewFacet::OnOffType onOff(bool on)
{
    return on ? TyDbViewFacet::kOn : TyDbViewFacet::kOff;
}

TyDbViewFacet::YesNoType yesNo(bool yes)
{
    return yes ? TyDbViewFacet::kYes : TyDbViewFacet::kNo;
}

// The border of a getter that needs no view: 46 for any other object.
const TyDbViewBorder* borderOf(const TyRxObject* pObject)
{
    return TyDbViewBorder::cast(pObject);
}

// The view behind the object; a border without viewport answers 0 with `viewId` null.
Tyrn::ErrorStatus viewOf(const TyRxObject* pObject, TyDbObjectId& viewId)
{
    // The id is cleared first because the lookup leaves it untouched for a border without
    // viewport. Callers tell that case from a found view by testing for null, and an old id left
    // in the variable would pass for a view.
    viewId.setNull();
    return viewRepIdFromViewBorder(pObject, viewId);
}

// The view's kind, 2 when the view does not open.
Tyrn::ErrorStatus viewTypeOf(const TyDbObjectId& viewId, TyDbViewRep::ViewType& viewType)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    // Whatever the reason for the failed open, the property is reported as not applicable, and
    // viewType keeps the value the caller gave it.
    if (pView.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    viewType = pView->viewType();
    return Tyrn::eOk;
}

// Of the view kinds, these two are the ones whose label properties cutViewOf lets through.
bool isCutView(TyDbViewRep::ViewType viewType)
{
    return viewType == TyDbViewRep::kSectionView || viewType == TyDbViewRep::kDetailView;
}

// The source of the view behind the object: 2 for a view without source kind.
Tyrn::ErrorStatus viewSourceOf(const TyRxObject* pObject, TyDbObjectId& sourceId, TyDbViewRep::SourceType& sourceType)
{
    TyDbObjectId viewId;
    // Only the status is tested here, not a null id: with a null id the open below fails and the
    // answer is eNotApplicable. Callers that want eOk for a border without viewport, such as
    // getSource and brontuleSourceOf, therefore test the id before they call this.
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    // The kind is read before the id, and an undefined kind ends the call, so sourceId is written
    // only for a view that has a source. sourceType, however, is already overwritten by then.
    sourceType = TyDbImpViewRep::of(pView.object())->sourceType();
    if (sourceType == TyDbViewRep::kSourceNotDefined)
        return Tyrn::eNotApplicable;
    sourceId = TyDbImpViewRep::of(pView.object())->getSourceId();
    return Tyrn::eOk;
}

// The mechanical-design source of the view behind the object: 0 with `sourceId` null for a
// border without viewport, 2 for a view with another kind of source or none.
Tyrn::ErrorStatus brontuleSourceOf(const TyRxObject* pObject, TyDbObjectId& sourceId)
{
    sourceId.setNull();
    TyDbObjectId viewId;
    // This first lookup looks redundant, as viewSourceOf repeats it, but it is what separates a
    // border without viewport, eOk with a null source, from a view that cannot be opened,
    // eNotApplicable.
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    // The found id stays in a local until the kind is confirmed, so on every error the caller's
    // sourceId is still null.
    TyDbObjectId foundId;
    TyDbViewRep::SourceType sourceType = TyDbViewRep::kSourceNotDefined;
    if (Tyrn::ErrorStatus es = viewSourceOf(pObject, foundId, sourceType); es != Tyrn::eOk)
        return es;
    if (sourceType != TyDbViewRep::kBrontuleSource)
        return Tyrn::eNotApplicable;
    sourceId = foundId;
    return Tyrn::eOk;
}

// A datum of a view that has a source: the default first, 2 for a view without source kind.
template <class T>
Tyrn::ErrorStatus fromSourcedView(const TyRxObject* pObject, TyRxValue& value, T defaultValue,
                                  T (TyDbImpViewRep::*read)() const)
{
    value.set(defaultValue);
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
    if (pImp->sourceType() == TyDbViewRep::kSourceNotDefined)
        return Tyrn::eNotApplicable;
    // The datum is read while pView still holds the view open; pImp belongs to that open view and
    // must not be used after pView goes out of scope.
    value.set((pImp->*read)());
    return Tyrn::eOk;
}

// A text of the view's mechanical-design source that has one of the capability bits.
Tyrn::ErrorStatus fromBrontuleSource(const TyRxObject* pObject, TyRxValue& value, uint32_t flags,
                                     TyString (TyDbViewRepBrontuleSource::*read)() const)
{
    value.set(TyString());
    TyDbObjectId sourceId;
    if (Tyrn::ErrorStatus es = brontuleSourceOf(pObject, sourceId); es != Tyrn::eOk || sourceId.isNull())
        return es;
    TyDbObjectPointer<TyDbViewRepBrontuleSource> pSource(sourceId, TyDb::kForRead);
    // One matching bit is enough. getFamilyMember passes kVannick | kOstrel, and a source with
    // just one of the two bits passes, since the masked result is then not 0. The open status is
    // tested first because the flags can be read only from an opened source.
    if (pSource.openStatus() != Tyrn::eOk || (pSource->brontuleSourceFlags() & flags) == 0)
        return Tyrn::eNotApplicable;
    value.set(((*pSource).*read)());
    return Tyrn::eOk;
}

// The identifier of a section or detail view.
Tyrn::ErrorStatus identifierOf(const TyRxObject* pObject, TyRxValue& value, TyDbViewRep::ViewType wanted)
{
    value.set(TyString());
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    TyDbViewRep::ViewType viewType = TyDbViewRep::kBaseView;
    // A view that does not open and a view of another kind get the same answer, so the detail
    // identifier is not applicable on a section view, and the section identifier not on a detail
    // view.
    if (viewTypeOf(viewId, viewType) != Tyrn::eOk || viewType != wanted)
        return Tyrn::eNotApplicable;
    TyString identifier;
    if (TyDbAssocViewRepActionBodyUtil::getViewIdentifier(viewId, identifier) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    value.set(identifier);
    return Tyrn::eOk;
}

// Checks the text before looking for the view, so a missing or empty text gives eInvalidInput even
// on a border without viewport, while a usable text on such a border gives eOk and changes
// nothing. Both identifier setters come here and differ only in the view kind they demand.
Tyrn::ErrorStatus setIdentifierOf(TyRxObject* pObject, const TyRxValue& value, TyDbViewRep::ViewType wanted)
{
    const TyString* pText = value.get<TyString>();
    if (!pText || pText->isEmpty())
        return Tyrn::eInvalidInput;
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    TyDbViewRep::ViewType viewType = TyDbViewRep::kBaseView;
    if (viewTypeOf(viewId, viewType) != Tyrn::eOk || viewType != wanted)
        return Tyrn::eNotApplicable;
    // The pointer handed over belongs to the string inside value, which outlives this call. A
    // refusal by the utility is put down to the text, hence eInvalidInput, where the view checks
    // above answer eNotApplicable.
    if (TyDbAssocViewRepActionBodyUtil::setViewIdentifier(viewId, pText->constPtr()) != Tyrn::eOk)
        return Tyrn::eInvalidInput;
    return Tyrn::eOk;
}

// Whether the view's label shows: no label, or an erased one, is not shown.
Tyrn::ErrorStatus isViewLabelVisible(const TyDbObjectId& viewId, bool& visible)
{
    const TyDbObjectId labelId = TyDbAssocViewRepActionBodyUtil::getViewLabel(viewId);
    // An erased label is settled before the open below, so it counts as hidden with eOk. Otherwise
    // it would depend on how the open treats erased objects, and a failed open means
    // eNotApplicable here.
    if (labelId.isNull() || labelId.isErased()) {
        visible = false;
        return Tyrn::eOk;
    }
    TyDbObjectPointer<TyDbEntity> pLabel(labelId, TyDb::kForRead);
    if (pLabel.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    visible = pLabel->visibility() == TyDb::kVisible;
    return Tyrn::eOk;
}

// The section or detail view behind the object, for the label's properties.
Tyrn::ErrorStatus cutViewOf(const TyRxObject* pObject, TyDbObjectId& viewId)
{
    // As in the other lookups, eOk with a null id means a border without viewport, so callers must
    // test both the status and the id before they use the view.
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    TyDbViewRep::ViewType viewType = TyDbViewRep::kBaseView;
    if (viewTypeOf(viewId, viewType) != Tyrn::eOk || !isCutView(viewType))
        return Tyrn::eNotApplicable;
    return Tyrn::eOk;
}

// Moves the border so that its insertion point's x (or y) takes the value; the transform's status
// does not matter to the palette.
Tyrn::ErrorStatus moveBorder(TyRxObject* pObject, const TyRxValue& value, bool alongX)
{
    auto* pBorder = TyDbViewBorder::cast(pObject);
    if (!pBorder)
        return Tyrn::eWrongObjectType;
    const double* pNumber = value.get<double>();
    if (!pNumber)
        return Tyrn::eInvalidInput;
    // The value is an absolute coordinate and the transform needs a relative one, so the present
    // position is subtracted. With the insertion point at (10, 4) and a value of 25 along x, the
    // offset is (15, 0, 0) and the border ends at (25, 4); the other coordinate does not change.
    const TyGePoint3d at = pBorder->insertionPoint();
    const TyGeVector3d offset = alongX ? TyGeVector3d(*pNumber - at.x, 0.0, 0.0) : TyGeVector3d(0.0, *pNumber - at.y, 0.0);
    pBorder->transformBy(TyGeMatrix3d::translation(offset));
    return Tyrn::eOk;
}

// The border's insertion point along x or y; 0 for a border without viewport.
Tyrn::ErrorStatus insertionCoordinate(const TyRxObject* pObject, TyRxValue& value, bool alongX)
{
    value.set(0.0);
    const TyDbViewBorder* pBorder = borderOf(pObject);
    if (!pBorder)
        return Tyrn::eWrongObjectType;
    // The viewport decides whether there is a position to show; without one the 0.0 set above
    // stays and the status is still eOk.
    if (!pBorder->viewportId().isNull())
        value.set(alongX ? pBorder->insertionPoint().x : pBorder->insertionPoint().y);
    return Tyrn::eOk;
}

// The border's width (along x) or height; 0 for a border without viewport.
Tyrn::ErrorStatus borderExtent(const TyRxObject* pObject, TyRxValue& value, bool alongX)
{
    value.set(0.0);
    const TyDbViewBorder* pBorder = borderOf(pObject);
    if (!pBorder)
        return Tyrn::eWrongObjectType;
    // Tested before getSize, so a border without viewport answers eOk with 0.0 whatever getSize
    // would say about it.
    if (pBorder->viewportId().isNull())
        return Tyrn::eOk;
    TyGePoint3d corner1;
    TyGePoint3d corner2;
    if (Tyrn::ErrorStatus es = pBorder->getSize(corner1, corner2); es != Tyrn::eOk)
        return es;
    // The absolute value makes the order of the two corners irrelevant. Corners (12, 3) and (2, 9)
    // give a width of 10 and a height of 6, although corner2.x - corner1.x is -10.
    value.set(alongX ? std::fabs(corner2.x - corner1.x) : std::fabs(corner2.y - corner1.y));
    return Tyrn::eOk;
}

// The detail view a detail symbol defines: 0 with the id null for a symbol without owning view.
Tyrn::ErrorStatus childViewIdOfSymbol(const TyDbDetailSymbol* pSymbol, TyDbObjectId& childViewId)
{
    const TyDbObjectId owningViewId = pSymbol->owningViewRep();
    if (owningViewId.isNull() || !owningViewId.isValid())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbViewRep> pView(owningViewId, TyDb::kForRead);
    // Here the status of the failed open is passed on as it is, unlike in the view lookups above,
    // which turn it into eNotApplicable.
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    // The manager and the sketch are reached through the opened view, so pView has to stay in
    // scope until the child id has been copied out.
    const TyRxSketchManager* pSketches = pView->getSketchManager();
    const TyRxSymbolSketch* pSketch = pSketches ? pSketches->getSymbolSketchFromSymbol(pSymbol->objectId()) : nullptr;
    // An owning view that has no sketch for the symbol, or a sketch without a valid child, is
    // eNotApplicable and not the quiet eOk of a symbol without owner.
    if (!pSketch || pSketch->childViewId().isNull() || !pSketch->childViewId().isValid())
        return Tyrn::eNotApplicable;
    childViewId = pSketch->childViewId();
    return Tyrn::eOk;
}

// The record of the detail view a border or a detail symbol stands for; 0 without a record for a
// border without viewport or a symbol without owning view.
Tyrn::ErrorStatus detailRecordOf(TyRxObject* pObject, Record& pInfo)
{
    TyDbObjectId viewId;
    // The symbol is tried first because it is no border: viewOf would answer eWrongObjectType for
    // it. A symbol leads to its child view, a border to the view it frames, and both end in the
    // same fetch.
    if (const TyDbDetailSymbol* pSymbol = TyDbDetailSymbol::cast(pObject)) {
        if (Tyrn::ErrorStatus es = childViewIdOfSymbol(pSymbol, viewId); es != Tyrn::eOk || viewId.isNull())
            return es;
        return fetchDetailViewRepInfo(viewId, pInfo);
    }
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    return fetchDetailViewRepInfo(viewId, pInfo);
}

bool editLockedByUserInterface()
{
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    // Without a registered event reactor nobody can hold the lock, so the edit goes on. The
    // setters that ask this answer eInvalidInput when it is locked, whereas
    // isViewPropertyEditLocked makes them answer eNotApplicable.
    return pEvents && pEvents->isPropertyEditLocked();
}

// A record-based edit of a section view: the record changed by `change`, then handed back.
template <class T>
Tyrn::ErrorStatus editSectionRecord(TyRxObject* pObject, T datum, void (*change)(TyDbViewRepInfo&, T))
{
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, kAnySource, TyDbViewRep::kSectionView); es != Tyrn::eOk)
        return es;
    // No record with a good status means a border without viewport: nothing is edited and the
    // setter reports eOk.
    if (!pInfo)
        return Tyrn::eOk;
    change(*pInfo, datum);
    // Ownership of the record goes with the call, so pInfo is empty afterwards and the change has
    // to be made before this line.
    handBackViewRepInfo(pObject, std::move(pInfo));
    return Tyrn::eOk;
}

// Whether the broken alignment of the view may be repaired: the view's rotation is its border's,
// read while the host holds the border being edited.
bool canRepairAlignment(TyRxObject* pObject, const TyDbObjectId& viewId)
{
    // The guard lives in this small function so that it ends on return. setViewAlignment then goes
    // on with the border open for write again, which its later steps on the border need.
    const EditedObjectReadable readable(pObject);
    return TyDbViewRepUtil::canRepairViewAlignment(viewId);
}

// The file name of a path without folder and extension (below).
TyString bareFileName(const TyString& path)
{
    int separator = path.findLast(u'\\');
    // The forward slash is looked for only when the path has no backslash at all.
    if (separator < 0)
        separator = path.findLast(u'/');
    if (separator < 0)
        return path;
    const int dot = path.findLast(u'.');
    // The last dot may belong to a folder name, or be missing and give a negative index. In
    // "C:\v1.2\gear" the dot is at 5 and the separator at 7, so everything after the separator is
    // the name; without this test the count below would be negative.
    if (dot < separator)
        return path.mid(separator + 1);
    return path.mid(separator + 1, dot - separator - 1);
}

}

Tyrn::ErrorStatus getInsertionPointX(const TyRxObject* pObject, TyRxValue& value)
{
    return insertionCoordinate(pObject, value, true);
}

Tyrn::ErrorStatus setInsertionPointX(TyRxObject* pObject, const TyRxValue& value)
{
    return moveBorder(pObject, value, true);
}

Tyrn::ErrorStatus getInsertionPointY(const TyRxObject* pObject, TyRxValue& value)
{
    return insertionCoordinate(pObject, value, false);
}

Tyrn::ErrorStatus setInsertionPointY(TyRxObject* pObject, const TyRxValue& value)
{
    return moveBorder(pObject, value, false);
}

Tyrn::ErrorStatus getInsertionPointZ(const TyRxObject* pObject, TyRxValue& value)
{
    // Every border answers 0.0 here, whatever the z of its insertion point, and with or without a
    // viewport.
    value.set(0.0);
    return borderOf(pObject) ? Tyrn::eOk : Tyrn::eWrongObjectType;
}

Tyrn::ErrorStatus getHeight(const TyRxObject* pObject, TyRxValue& value)
{
    return borderExtent(pObject, value, false);
}

Tyrn::ErrorStatus getWidth(const TyRxObject* pObject, TyRxValue& value)
{
    return borderExtent(pObject, value, true);
}

Tyrn::ErrorStatus getSource(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewRep::kSourceNotDefined);
    TyDbObjectId viewId;
    // The null test must come before viewSourceOf, which would answer eNotApplicable for a border
    // without viewport; here such a border shows kSourceNotDefined with eOk.
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    TyDbObjectId sourceId;
    TyDbViewRep::SourceType sourceType = TyDbViewRep::kSourceNotDefined;
    if (Tyrn::ErrorStatus es = viewSourceOf(pObject, sourceId, sourceType); es != Tyrn::eOk)
        return es;
    value.set(sourceType);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getName(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyString());
    TyDbObjectId sourceId;
    if (Tyrn::ErrorStatus es = brontuleSourceOf(pObject, sourceId); es != Tyrn::eOk || sourceId.isNull())
        return es;
    TyDbObjectPointer<TyDbViewRepBrontuleSource> pSource(sourceId, TyDb::kForRead);
    if (pSource.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    // The name is cut from the path stored in the source object, so unlike getPath this getter
    // needs no view record from the events interface.
    value.set(bareFileName(pSource->path()));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getPath(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyString());
    TyDbObjectId sourceId;
    // The source is looked up only for its kind: a view of another kind of source must answer
    // eNotApplicable, which fromRecord with kAnySource would not check. The id itself is not used
    // further, as the path comes from the record.
    if (Tyrn::ErrorStatus es = brontuleSourceOf(pObject, sourceId); es != Tyrn::eOk || sourceId.isNull())
        return es;
    return fromRecord<TyString>(pObject, value, TyString(), kAnySource,
                                [](const TyDbViewRepInfo& info) { return info.fullFileName(); });
}

Tyrn::ErrorStatus getViewType(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewProp::kBaseView);
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    TyDbViewRep::ViewType viewType = TyDbViewRep::kBaseView;
    if (Tyrn::ErrorStatus es = viewTypeOf(viewId, viewType); es != Tyrn::eOk)
        return es;
    // The view's own kind is translated to the property's enumeration; the value must be of the
    // type used for the default above.
    value.set(TyDbViewProp::getViewType(viewType));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getProjectionAngle(const TyRxObject* pObject, TyRxValue& value)
{
    return fromSourcedView(pObject, value, TyDbViewRepStandard::kFirstAngleProjection,
                           &TyDbImpViewRep::projectionType);
}

Tyrn::ErrorStatus getShadeResolution(const TyRxObject* pObject, TyRxValue& value)
{
    return fromSourcedView(pObject, value, TyDbViewRepStandard::kDPI_100, &TyDbImpViewRep::dpiResolutionType);
}

Tyrn::ErrorStatus getViewAlignment(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewProp::kAligned);
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    // Alignment has a meaning only towards a parent view, so a view without parent is ruled out
    // before the utility is asked whether its alignment may change. setViewAlignment makes the
    // same test, and the two should stay alike so that what can be read and what can be set agree.
    if (TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewId).isNull()
        || !TyDbAssocViewRepActionBodyUtil::canBreakOrRepairAlignment(viewId))
        return Tyrn::eNotApplicable;
    value.set(TyDbAssocViewRepActionBodyUtil::isAligned(viewId) ? TyDbViewProp::kAligned : TyDbViewProp::kBroken);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus setViewAlignment(TyRxObject* pObject, const TyRxValue& value)
{
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    if (TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewId).isNull()
        || !TyDbAssocViewRepActionBodyUtil::canBreakOrRepairAlignment(viewId))
        return Tyrn::eNotApplicable;
    // This depends on the present state and not on the requested one: a view whose alignment is
    // already broken and cannot be repaired refuses any value, even kBroken. An aligned view skips
    // the repair test.
    if (!TyDbAssocViewRepActionBodyUtil::isAligned(viewId) && !canRepairAlignment(pObject, viewId))
        return Tyrn::eNotApplicable;
    const auto* pAlignment = value.get<TyDbViewProp::AlignmentType>();
    if (!pAlignment)
        return Tyrn::eInvalidInput;
    // Breaking returns at once; any value other than kBroken is taken as a request to repair.
    // Either way a failed utility call becomes eInvalidInput.
    if (*pAlignment == TyDbViewProp::kBroken)
        return TyDbAssocViewRepActionBodyUtil::breakAlignment(viewId) == Tyrn::eOk ? Tyrn::eOk : Tyrn::eInvalidInput;
    if (TyDbAssocViewRepActionBodyUtil::repairAlignment(viewId) != Tyrn::eOk)
        return Tyrn::eInvalidInput;
    // Reached only after a successful repair. The border must be open for write at this point,
    // which holds because the read-only guard in canRepairAlignment has already ended.
    if (auto* pBorder = TyDbViewBorder::cast(pObject))
        pBorder->assertWriteEnabled();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getRotation(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(0.0);
    const TyDbViewBorder* pBorder = borderOf(pObject);
    if (!pBorder)
        return Tyrn::eWrongObjectType;
    value.set(pBorder->rotationAngle());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus setRotation(TyRxObject* pObject, const TyRxValue& value)
{
    if (isViewPropertyEditLocked(pObject))
        return Tyrn::eNotApplicable;
    TyDbObjectId viewId;
    // In contrast to most setters, a border without viewport is refused here instead of being
    // passed over with eOk. An object that is no border also ends here, with eNotApplicable.
    if (viewOf(pObject, viewId) != Tyrn::eOk || viewId.isNull())
        return Tyrn::eNotApplicable;
    auto* pBorder = TyDbViewBorder::cast(pObject);
    if (!pBorder)
        return Tyrn::eWrongObjectType;
    const double* pAngle = value.get<double>();
    if (!pAngle)
        return Tyrn::eInvalidInput;
    const TyGePoint3d at = pBorder->insertionPoint();
    // The flag is on only around the transform. Nothing between the two calls returns early, and
    // an added return would have to switch it off again.
    pBorder->setDisableUnHighlight(true);
    // The value is an absolute angle, so only the difference is applied: a border at 0.5 that is
    // to get 2.0 is turned by 1.5. The axis runs through the insertion point, so that point keeps
    // its place; as the axis is parallel to z, the 0.0 used for its z does not alter the result.
    pBorder->transformBy(TyGeMatrix3d::rotation(*pAngle - pBorder->rotationAngle(), TyGeVector3d::kZAxis,
                                                TyGePoint3d(at.x, at.y, 0.0)));
    pBorder->setDisableUnHighlight(false);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getViewStyle(const TyRxObject* pObject, TyRxValue& value)
{
    return fromRecord<TyDbViewProp::ViewStyleType>(pObject, value, TyDbViewProp::kFromBase, kAnySource,
                                                   TyDbViewProp::getViewStyleType);
}

Tyrn::ErrorStatus getTangentEdges(const TyRxObject* pObject, TyRxValue& value)
{
    // The type is spelled out because T cannot be deduced from a lambda. With T given, the lambda
    // converts to the plain function pointer that fromRecord expects, which works only as long as
    // it captures nothing.
    return fromRecord<TyDbViewFacet::OnOffType>(pObject, value, TyDbViewFacet::kOn, kAnySource,
                                                [](const TyDbViewRepInfo& info) { return onOff(info.showTangentEdges()); });
}

Tyrn::ErrorStatus getTangentEdgesForeshortened(const TyRxObject* pObject, TyRxValue& value)
{
    return fromRecord<TyDbViewFacet::OnOffType>(pObject, value, TyDbViewFacet::kOn, kAnySource,
                                                [](const TyDbViewRepInfo& info) { return onOff(info.foreshortened()); });
}

Tyrn::ErrorStatus getInterferenceEdges(const TyRxObject* pObject, TyRxValue& value)
{
    // The assembly flag goes into the fetch, so the demand on the source is settled before the
    // lambda reads the record. The sheet metal and presentation getters below work alike with
    // their own flags.
    return fromRecord<TyDbViewFacet::OnOffType>(
        pObject, value, TyDbViewFacet::kOn, TyDbViewRepBrontuleSource::kAssembly,
        [](const TyDbViewRepInfo& info) { return onOff(info.showInterferenceEdges()); });
}

Tyrn::ErrorStatus getSheetMetalBendExtents(const TyRxObject* pObject, TyRxValue& value)
{
    return fromRecord<TyDbViewFacet::OnOffType>(pObject, value, TyDbViewFacet::kOn,
                                                TyDbViewRepBrontuleSource::kSheetMetal,
                                                [](const TyDbViewRepInfo& info) { return onOff(info.bendEdges()); });
}

Tyrn::ErrorStatus getThreadFeatures(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewFacet::kOn);
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, kAnySource, kAnyViewType); es != Tyrn::eOk)
        return es;
    if (!pInfo)
        return Tyrn::eOk;
    // Written out instead of using fromRecord because the condition is on the kind of source in
    // the fetched record, and no single capability flag stands for it.
    if (pInfo->sourceType() != TyDbViewRep::kBrontuleSource)
        return Tyrn::eNotApplicable;
    value.set(onOff(pInfo->displayThreadFeatures()));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getPresentationTrails(const TyRxObject* pObject, TyRxValue& value)
{
    return fromRecord<TyDbViewFacet::OnOffType>(pObject, value, TyDbViewFacet::kOn,
                                                TyDbViewRepBrontuleSource::kPresentation,
                                                [](const TyDbViewRepInfo& info) { return onOff(info.showTrails()); });
}

Tyrn::ErrorStatus getInheritSectioncut(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewFacet::kYes);
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, kAnySource, kAnyViewType); es != Tyrn::eOk)
        return es;
    if (!pInfo)
        return Tyrn::eOk;
    // The property applies when there is a cut to inherit: some parent view must be a section
    // view. Detail views are excluded first, whatever their parents are. On refusal the value
    // stays at the default kYes.
    if (pInfo->viewType() == TyDbViewRep::kDetailView
        || !TyDbAssocViewRepActionBodyUtil::containSectionViewInParentViewReps(pInfo->parentViewRepId()))
        return Tyrn::eNotApplicable;
    value.set(yesNo(pInfo->inheritSectionsFromParent()));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus setInheritSectioncut(TyRxObject* pObject, const TyRxValue& value)
{
    if (isViewPropertyEditLocked(pObject))
        return Tyrn::eNotApplicable;
    // The type is tested here so that a wrong object gets eWrongObjectType before the second lock
    // can answer eInvalidInput.
    if (!TyDbViewBorder::cast(pObject))
        return Tyrn::eWrongObjectType;
    if (editLockedByUserInterface())
        return Tyrn::eInvalidInput;
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, kAnySource, kAnyViewType); es != Tyrn::eOk)
        return es;
    if (!pInfo)
        return Tyrn::eOk;
    // The same condition as in getInheritSectioncut, tested on a freshly fetched record. The two
    // must change together, or a value could be shown that cannot be set, or the reverse.
    if (pInfo->viewType() == TyDbViewRep::kDetailView
        || !TyDbAssocViewRepActionBodyUtil::containSectionViewInParentViewReps(pInfo->parentViewRepId()))
        return Tyrn::eNotApplicable;
    const auto* pYesNo = value.get<TyDbViewFacet::YesNoType>();
    if (!pYesNo)
        return Tyrn::eInvalidInput;
    // The record is a copy in this function's hands as far as the edit goes: the change takes
    // effect through the hand-back on the next line, so the setter must not return between the
    // two.
    pInfo->setInheritSectionsFromParent(*pYesNo == TyDbViewFacet::kYes);
    handBackViewRepInfo(pObject, std::move(pInfo));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getJustification(const TyRxObject* pObject, TyRxValue& value)
{
    return fromRecord<tybr::ViewEnums::EViewJustification>(
        pObject, value, tybr::ViewEnums::eCentered, kAnySource,
        [](const TyDbViewRepInfo& info) { return info.viewJustification(); });
}

Tyrn::ErrorStatus getSectionProjection(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewProp::kAlignedProjection);
    Record pInfo;
    // The fetch asks for a section view, so other view kinds end here with its error status and
    // the default projection left in the value.
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, kAnySource, TyDbViewRep::kSectionView); es != Tyrn::eOk)
        return es;
    if (pInfo)
        value.set(TyDbViewProp::getSectionProjectionType(*pInfo));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus setSectionProjection(TyRxObject* pObject, const TyRxValue& value)
{
    if (isViewPropertyEditLocked(pObject))
        return Tyrn::eNotApplicable;
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    // The view's defining symbol; a view without one opens none.
    TyDbObjectPointer<TyDbSectionSymbol> pSymbol(TyDbAssocViewRepActionBodyUtil::getViewSymbol(viewId),
                                                 TyDb::kForRead);
    // A section line of two points is one straight segment; from three points on it has a bend,
    // and only then is there a choice of projection. The open status has to be tested first, since
    // the points are read from the opened symbol.
    if (pSymbol.openStatus() != Tyrn::eOk || pSymbol->sectionPointsCount() < 3)
        return Tyrn::eNotApplicable;
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, kAnySource, TyDbViewRep::kSectionView); es != Tyrn::eOk)
        return es;
    if (!pInfo)
        return Tyrn::eOk;
    // The two refusals depend on the method now in the record. An aligned section needs a section
    // line that passes the validity test; one that is not aligned must have no child views other
    // than details. The requested value is not looked at yet, so it does not influence either
    // answer.
    if (pInfo->sectionMethodAligned() && !TyDbViewRepUtil::isValidSectionLine(pSymbol.object(), pInfo.get(), false))
        return Tyrn::eNotApplicable;
    if (!pInfo->sectionMethodAligned() && TyDbViewRepUtil::hasChildViewButNotDetail(viewId))
        return Tyrn::eNotApplicable;
    const auto* pProjection = value.get<TyDbViewProp::SectionProjectionType>();
    if (!pProjection)
        return Tyrn::eInvalidInput;
    // Any value other than kAlignedProjection switches the aligned method off.
    pInfo->setSectionMethodAligned(*pProjection == TyDbViewProp::kAlignedProjection);
    handBackViewRepInfo(pObject, std::move(pInfo));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getSectionDepth(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewProp::kFullDepth);
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, kAnySource, TyDbViewRep::kSectionView); es != Tyrn::eOk)
        return es;
    if (pInfo)
        value.set(TyDbViewProp::getSectionDepthType(*pInfo));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus setSectionDepth(TyRxObject* pObject, const TyRxValue& value)
{
    if (isViewPropertyEditLocked(pObject))
        return Tyrn::eNotApplicable;
    const auto* pDepth = value.get<TyDbViewProp::SectionDepthType>();
    // The value and the second lock share one answer, eInvalidInput. Both are tested before the
    // record is fetched, so a refused edit asks the events interface for no record.
    if (!pDepth || editLockedByUserInterface())
        return Tyrn::eInvalidInput;
    return editSectionRecord<TyDbViewProp::SectionDepthType>(pObject, *pDepth, TyDbViewProp::setSectionDepthType);
}

Tyrn::ErrorStatus getSectionDistance(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(0.0);
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, kAnySource, TyDbViewRep::kSectionView); es != Tyrn::eOk)
        return es;
    if (!pInfo)
        return Tyrn::eOk;
    // A full-depth section and one at the slice depth have no distance of their own, so the
    // property is not applicable and 0.0 stays in the value. getSectionDepth is the getter that
    // still answers for them.
    if (pInfo->sectionFullDepth() || pInfo->sectionDepth() == kSliceDepth)
        return Tyrn::eNotApplicable;
    value.set(TyDbViewProp::getConvertedSectionDepth(*pInfo));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus setSectionDistance(TyRxObject* pObject, const TyRxValue& value)
{
    if (isViewPropertyEditLocked(pObject))
        return Tyrn::eNotApplicable;
    const double* pDistance = value.get<double>();
    // Zero is accepted; only a missing number or a negative one is refused.
    if (!pDistance || *pDistance < 0.0)
        return Tyrn::eInvalidInput;
    return editSectionRecord<double>(pObject, *pDistance, TyDbViewProp::setConvertedSectionDepth);
}

Tyrn::ErrorStatus getDetailBoundaryShape(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewProp::kCircular);
    // A detail symbol carries its boundary shape itself, so no view and no record are needed. For
    // a border the shape comes from the record of its detail view.
    if (const TyDbDetailSymbol* pSymbol = TyDbDetailSymbol::cast(pObject)) {
        value.set(TyDbViewProp::DetailBoundaryType(pSymbol->boundaryType()));
        return Tyrn::eOk;
    }
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchDetailViewRepInfo(viewId, pInfo); es != Tyrn::eOk)
        return es;
    value.set(TyDbViewProp::getDetailBoundaryType(*pInfo));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus setDetailBoundaryShape(TyRxObject* pObject, const TyRxValue& value)
{
    if (isViewPropertyEditLocked(pObject))
        return Tyrn::eNotApplicable;
    const auto* pShape = value.get<TyDbViewProp::DetailBoundaryType>();
    if (!pShape || editLockedByUserInterface())
        return Tyrn::eInvalidInput;
    if (auto* pSymbol = TyDbDetailSymbol::cast(pObject)) {
        // The shape is compared and cast by number, so the enumerators of
        // TyDbViewProp::DetailBoundaryType and TyDbDetailSymbol::BoundaryType must keep the same
        // values. An unchanged shape returns before the symbol is written or a record is fetched.
        if (int32_t(pSymbol->boundaryType()) == int32_t(*pShape))
            return Tyrn::eOk;
        pSymbol->setBoundaryType(TyDbDetailSymbol::BoundaryType(*pShape));
    } else {
        TyDbObjectId viewId;
        if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
            return es;
        // For a border the symbol that defines its view is changed through the utility, so that
        // symbol and record receive the same shape on either path.
        if (TyDbAssocViewRepActionBodyUtil::setDetailSymbolBoundaryType(viewId, *pShape) != Tyrn::eOk)
            return Tyrn::eNotApplicable;
    }
    Record pInfo;
    // The symbol has its new shape by now, and the record follows. A symbol without owning view
    // yields no record, so the call ends here with eOk and only the symbol changed.
    if (Tyrn::ErrorStatus es = detailRecordOf(pObject, pInfo); es != Tyrn::eOk || !pInfo)
        return es;
    // The record uses a third enumeration, mapped by name and not by number; anything but
    // kRectangular becomes the circular fence.
    pInfo->setBoundaryType(*pShape == TyDbViewProp::kRectangular ? tybr::ViewEnums::eRectangularFence
                                                                 : tybr::ViewEnums::eCircularFence);
    handBackViewRepInfo(pObject, std::move(pInfo));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getDetailIdentifier(const TyRxObject* pObject, TyRxValue& value)
{
    return identifierOf(pObject, value, TyDbViewRep::kDetailView);
}

Tyrn::ErrorStatus setDetailIdentifier(TyRxObject* pObject, const TyRxValue& value)
{
    return setIdentifierOf(pObject, value, TyDbViewRep::kDetailView);
}

Tyrn::ErrorStatus getStartIdentifier(const TyRxObject* pObject, TyRxValue& value)
{
    return identifierOf(pObject, value, TyDbViewRep::kSectionView);
}

Tyrn::ErrorStatus setStartIdentifier(TyRxObject* pObject, const TyRxValue& value)
{
    return setIdentifierOf(pObject, value, TyDbViewRep::kSectionView);
}

Tyrn::ErrorStatus getEndIdentifier(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyString());
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    // The view's defining symbol; a view without one opens none.
    TyDbObjectPointer<TyDbSectionSymbol> pSymbol(TyDbAssocViewRepActionBodyUtil::getViewSymbol(viewId),
                                                 TyDb::kForRead);
    // At least one point is needed because the last one is addressed by count - 1: four points
    // give index 3, while none would give -1.
    if (pSymbol.openStatus() != Tyrn::eOk || pSymbol->sectionPointsCount() < 1)
        return Tyrn::eNotApplicable;
    TyString label;
    // The end identifier is read from the symbol's last point, whereas getStartIdentifier takes
    // the identifier the utility keeps for the view. The two can therefore fail independently of
    // each other.
    if (pSymbol->getLabelNameAt(pSymbol->sectionPointsCount() - 1, label) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    value.set(label);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getShowViewLabel(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewFacet::kYes);
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = cutViewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    bool visible = true;
    if (Tyrn::ErrorStatus es = isViewLabelVisible(viewId, visible); es != Tyrn::eOk)
        return es;
    value.set(yesNo(visible));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus setShowViewLabel(TyRxObject* pObject, const TyRxValue& value)
{
    const auto* pYesNo = value.get<TyDbViewFacet::YesNoType>();
    if (!pYesNo)
        return Tyrn::eInvalidInput;
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = cutViewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    // A label made now is placed against the border, which it reads.
    const EditedObjectReadable readable(pObject);
    // The status is computed before the guard is destroyed, so the whole utility call runs with
    // the border readable, and the border is open for write again once this function has returned.
    return TyDbAssocViewRepActionBodyUtil::setShowViewLabel(viewId, *pYesNo == TyDbViewFacet::kYes);
}

Tyrn::ErrorStatus getLabelPosition(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewProp::kAboveView);
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = cutViewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    bool visible = true;
    // A label that is hidden, missing or erased has no position to show, so the property
    // disappears together with the label.
    if (isViewLabelVisible(viewId, visible) != Tyrn::eOk || !visible)
        return Tyrn::eNotApplicable;
    TyDbViewProp::LabelPositionType position = TyDbViewProp::kAboveView;
    if (TyDbAssocViewRepActionBodyUtil::getViewLabelPosition(viewId, position) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    value.set(position);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus setLabelPosition(TyRxObject* pObject, const TyRxValue& value)
{
    const auto* pPosition = value.get<TyDbViewProp::LabelPositionType>();
    if (!pPosition)
        return Tyrn::eInvalidInput;
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = cutViewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    if (TyDbAssocViewRepActionBodyUtil::setViewLabelPosition(viewId, *pPosition) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getModelEdge(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbDetailViewStyle::kSmooth);
    if (const TyDbDetailSymbol* pSymbol = TyDbDetailSymbol::cast(pObject)) {
        value.set(pSymbol->modelEdgeType());
        return Tyrn::eOk;
    }
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchDetailViewRepInfo(viewId, pInfo); es != Tyrn::eOk)
        return es;
    value.set(TyDbViewProp::getDetailModelEdgeType(*pInfo, true));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus setModelEdge(TyRxObject* pObject, const TyRxValue& value)
{
    if (isViewPropertyEditLocked(pObject))
        return Tyrn::eNotApplicable;
    const auto* pEdge = value.get<TyDbDetailViewStyle::ModelEdge>();
    if (!pEdge || editLockedByUserInterface())
        return Tyrn::eInvalidInput;
    auto* pSymbol = TyDbDetailSymbol::cast(pObject);
    // Only a symbol can be compared cheaply, as it stores its edge type; for a border the
    // comparison is left to the record step below.
    if (pSymbol && pSymbol->modelEdgeType() == *pEdge)
        return Tyrn::eOk;
    TyDbObjectId viewId;
    // The view id is needed at the end to reach the symbol behind a border. A detail symbol is
    // changed directly, and detailRecordOf finds its child view by itself.
    if (!pSymbol) {
        if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
            return es;
    }
    Record pInfo;
    // Without a record the setter stops before the symbol is touched. This differs from
    // setDetailBoundaryShape, which changes the symbol first.
    if (Tyrn::ErrorStatus es = detailRecordOf(pObject, pInfo); es != Tyrn::eOk || !pInfo)
        return es;
    // The record is handed back only when the helper returns true, but the symbol is set in either
    // case by the lines that follow.
    if (TyDbViewProp::setDetailModelEdgeType(*pInfo, *pEdge))
        handBackViewRepInfo(pObject, std::move(pInfo));
    if (pSymbol)
        return pSymbol->setModelEdgeType(*pEdge) == Tyrn::eOk ? Tyrn::eOk : Tyrn::eNotApplicable;
    if (TyDbAssocViewRepActionBodyUtil::setDetailSymbolModelEdgeType(viewId, *pEdge) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getShowHatching(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewFacet::kYes);
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    TyDbObjectIdArray hatchIds;
    TyDbAssocViewRepActionBodyUtil::viewRepHatchesByViewRep(viewId, hatchIds);
    bool shown = true;
    // The list is collected only to learn whether the view has hatches at all. Its emptiness is
    // tested first, so getShowHatch is not asked about a view without any.
    if (hatchIds.isEmpty() || TyDbAssocViewRepActionBodyUtil::getShowHatch(viewId, shown) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    value.set(yesNo(shown));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus setShowHatching(TyRxObject* pObject, const TyRxValue& value)
{
    const auto* pYesNo = value.get<TyDbViewFacet::YesNoType>();
    if (!pYesNo)
        return Tyrn::eInvalidInput;
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    if (TyDbAssocViewRepActionBodyUtil::setShowHatch(viewId, *pYesNo == TyDbViewFacet::kYes, true) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getLinetype(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewProp::kAsReference);
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, TyDbViewRepBrontuleSource::kAssembly, kAnyViewType);
        es != Tyrn::eOk)
        return es;
    if (!pInfo)
        return Tyrn::eOk;
    // In this state of the reference data the line type does not apply; the value keeps
    // kAsReference, set at the start.
    if (pInfo->refDataState() == tybr::ViewEnums::EViewReferenceDataState(3))
        return Tyrn::eNotApplicable;
    value.set(TyDbViewProp::getLineType(*pInfo));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getHiddenLineCalculation(const TyRxObject* pObject, TyRxValue& value)
{
    return fromRecord<tybr::ViewEnums::ERefAndNonRefTreatment>(
        pObject, value, tybr::ViewEnums::eRefAndNonRefSeparate, TyDbViewRepBrontuleSource::kAssembly,
        [](const TyDbViewRepInfo& info) { return info.refAndNonRefTreatment(); });
}

Tyrn::ErrorStatus getDesignView(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyString());
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewOf(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    // The source flag is tested through the view id, not through a record, because the design
    // view's name is stored on the view itself. No request to the events interface is needed.
    if (!brontuleSourceHasFlag(viewId, TyDbViewRepBrontuleSource::kAssembly))
        return Tyrn::eNotApplicable;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    value.set(TyDbImpViewRep::of(pView.object())->designView());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getPositionalRepresentation(const TyRxObject* pObject, TyRxValue& value)
{
    return fromBrontuleSource(pObject, value, TyDbViewRepBrontuleSource::kAssembly,
                              &TyDbViewRepBrontuleSource::positionalName);
}

Tyrn::ErrorStatus getLevelOfDetailRepresentation(const TyRxObject* pObject, TyRxValue& value)
{
    return fromBrontuleSource(pObject, value, TyDbViewRepBrontuleSource::kAssembly, &TyDbViewRepBrontuleSource::LOD);
}

Tyrn::ErrorStatus getFamilyMember(const TyRxObject* pObject, TyRxValue& value)
{
    // Two kinds of source have members, so the mask holds both bits, and fromBrontuleSource is
    // content with either of them.
    return fromBrontuleSource(pObject, value, TyDbViewRepBrontuleSource::kVannick | TyDbViewRepBrontuleSource::kOstrel,
                              &TyDbViewRepBrontuleSource::memberName);
}

Tyrn::ErrorStatus getWeldmentState(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyDbViewProp::kWeldmentAssembly);
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, TyDbViewRepBrontuleSource::kWeldment, kAnyViewType);
        es != Tyrn::eOk)
        return es;
    if (!pInfo)
        return Tyrn::eOk;
    TyDbViewProp::WeldmentType state = TyDbViewProp::kWeldmentAssembly;
    // The helper returns false when the record matches none of the property's weldment states. The
    // result goes to a local first, so the default remains in the value on refusal.
    if (!TyDbViewProp::getWeldmentType(*pInfo, state))
        return Tyrn::eNotApplicable;
    value.set(state);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getPreparationName(const TyRxObject* pObject, TyRxValue& value)
{
    value.set(TyString());
    Record pInfo;
    if (Tyrn::ErrorStatus es = fetchViewRepInfo(pObject, pInfo, TyDbViewRepBrontuleSource::kWeldment, kAnyViewType);
        es != Tyrn::eOk)
        return es;
    if (!pInfo)
        return Tyrn::eOk;
    // The weldment flag in the fetch only says that the source is a weldment. A name exists for
    // the preparation group alone, so other groups answer eNotApplicable with the empty text.
    if (pInfo->weldmentGroup() != tybr::ViewEnums::eWeldmentPreparationGroup)
        return Tyrn::eNotApplicable;
    value.set(pInfo->weldInstanceName());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus getSheetMetalState(const TyRxObject* pObject, TyRxValue& value)
{
    // getSheetMetalType already has the signature fromRecord expects, so it is passed directly
    // without a lambda.
    return fromRecord<TyDbViewProp::SheetMetalType>(pObject, value, TyDbViewProp::kFoldedModel,
                                                    TyDbViewRepBrontuleSource::kSheetMetal,
                                                    TyDbViewProp::getSheetMetalType);
}

Tyrn::ErrorStatus getPresentationView(const TyRxObject* pObject, TyRxValue& value)
{
    return fromBrontuleSource(pObject, value, TyDbViewRepBrontuleSource::kPresentation,
                              &TyDbViewRepBrontuleSource::presentationView);
}

}
