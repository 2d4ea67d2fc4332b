/*
 * Holds the state of a drawing view for its owning TyDbViewRep and answers questions that need
 * other database objects. Getters of stored members assert read access on the owner. Ordinary
 * setters compare the new value first and pass the outcome to keepsStored, which asserts write
 * access before the member changes; the scale setters skip that comparison. Viewport data is
 * reached through the view's block reference, while live scale and rotation come from the view
 * border. The logical, sketch, body and projector helpers are owned here and deleted with the
 * object.
 */
#include "viewrep/TyDbImpViewRep.h"

#include "bends/BendData.h"
#include "bends/BendDataUtil.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "border/TyDbViewRepGeometryProjector.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepBodyManager.h"
#include "output/TyDbViewRepLogical.h"
#include "rx/TyRxClass.h"
#include "sources/TyDbViewRepSource.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvRecordReading.h"
#include "viewutil/TyHvScaleList.h"

#include <cmath>
#include <vector>

namespace {

// In radians, as it is compared with differences between angles.
constexpr double kAngleTolerance = 1e-6;
constexpr double kFullTurn = 6.283185307179586;

// getDashedLTypeId finds the linetype of an existing drawing by this name, so another name would
// add a second linetype to drawings that already have this one.
constexpr const char16_t* kDashedLinetypeName = u"TYRN_VIEWBORDER_LINETYPE";
constexpr const char16_t* kDashedLinetypeComments = u"Dashed line in view border";
// Inches per millimetre, as the dashed linetype has always been scaled: drawings keep the
// pattern they were given, so the factor stays exactly this.
constexpr double kImperialLinetypeFactor = 0.03937007874;

// Codes of the packed view type and orientation beyond the standard orientations 0 to 9, which
// are their own codes. 16, 20, 24 and 25 are written by older files only.
constexpr uint32_t kFallbackOrientCode = 10;
constexpr uint32_t kOtherOrientationCode = 11;
// Codes 12 to 15 are read back as dependent views by their distance from this one, so the view
// types from kPassThroughView onward must keep their order.
constexpr uint32_t kFirstDependentViewCode = 12;

// The kinds of view edge that are bend centre lines.
constexpr uint32_t kBendCenterLineEdgeTypes = 128 | 256;

// Only an angle within the tolerance of one full turn becomes 0; nothing else is reduced.
// 6.2831853 gives 0, but two full turns or a negative angle come back unchanged.
double foldedAngle(double angle)
{
    return std::fabs(angle - kFullTurn) < kAngleTolerance ? 0.0 : angle;
}

// Folding both sides makes 0 and a full turn equal. Angles that differ by a turn elsewhere stay
// different: -1.0 and 5.283185307 are not the same here.
bool isSameAngle(double a, double b)
{
    return std::fabs(foldedAngle(a) - foldedAngle(b)) < kAngleTolerance;
}

// While the installed events interface replaces mechanical-design views, the view edits the
// settings that such views otherwise take from their source.
bool isReplacingBrontule()
{
    const ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    return pReactor && pReactor->isReplaceBrontule();
}

// The class is read from the id, so the style object need not be opened. An id without a class, or
// a style class that has no descriptor, counts as no view style.
bool isViewStyle(const TyDbObjectId& id)
{
    const TyRxClass* pClass = id.objectClass();
    return pClass && TyDbDezirOzoViewStyle::desc() && pClass->isDerivedFrom(TyDbDezirOzoViewStyle::desc());
}

bool isBendCenterLine(const TyDbEdgeRep& edge)
{
    return (edge.edgeType() & kBendCenterLineEdgeTypes) != 0;
}

// Bits outside the given flag keep their value, so callers can compare the result with the old
// word to learn whether anything changes.
uint32_t withFlag(uint32_t flags, uint32_t flag, bool on)
{
    return on ? (flags | flag) : (flags & ~flag);
}

}

// The body manager exists from the start, while the other helpers are made on first use.
// bodyManager() therefore returns null only after _deleteBodyManager, until _bodyManager makes a
// new one.
TyDbImpViewRep::TyDbImpViewRep(TyDbViewRep* pOwner) : mpOwner(pOwner)
{
    _bodyManager();
}

// Helpers that were not created are null, which delete accepts. Unlike the _delete methods, this
// asserts no write access.
TyDbImpViewRep::~TyDbImpViewRep()
{
    delete mpLogical;
    delete mpSketchManager;
    delete mpBodyManager;
    delete mpProjector;
}

void TyDbImpViewRep::assertRead() const
{
    mpOwner->assertReadEnabled();
}

void TyDbImpViewRep::assertWrite()
{
    mpOwner->assertWriteEnabled();
}

void TyDbImpViewRep::assertWriteNoMark()
{
    mpOwner->assertWriteEnabled(true, false);
}

// Takes the outcome of the caller's comparison and returns true when the caller must leave its
// member alone. For a new value the write assertion runs here, ahead of the assignment, so callers
// must compare before they assign.
bool TyDbImpViewRep::keepsStored(bool same)
{
    if (!same) {
        assertWrite();
        return false;
    }
    // Only a view that is not open for write reaches the assertion, which stops there: an open
    // view is neither announced nor marked for a value it already holds.
    if (!mpOwner->isWriteEnabled())
        mpOwner->assertWriteEnabled();
    return true;
}

void TyDbImpViewRep::setFlag(uint32_t flag, bool on)
{
    const uint32_t flags = withFlag(mFlags, flag, on);
    if (keepsStored(flags == mFlags))
        return;
    mFlags = flags;
}

// Works like setFlag, but a changed bit is stored only while mechanical-design views are being
// replaced. Otherwise the request is dropped without an error, after write access has been
// asserted, and the getter keeps returning the old value.
void TyDbImpViewRep::setGatedFlag(uint32_t flag, bool on)
{
    const uint32_t flags = withFlag(mFlags, flag, on);
    if (keepsStored(flags == mFlags))
        return;
    if (!isReplacingBrontule())
        return;
    mFlags = flags;
}

// Returns null until _logical() has created the object, so callers must test the result.
TyDbViewRepLogical* TyDbImpViewRep::logical() const
{
    assertRead();
    return mpLogical;
}

TyDbViewRepBodyManager* TyDbImpViewRep::bodyManager() const
{
    assertRead();
    return mpBodyManager;
}

// Creates the projector on first use, even though the method is const. The pointer stays owned by
// this object.
TyDbViewRepGeometryProjector* TyDbImpViewRep::projector() const
{
    assertRead();
    if (!mpProjector)
        mpProjector = new TyDbViewRepGeometryProjector;
    const TyDbObjectId viewId = mpOwner->objectId();
    // The view's id is compared on each call because it can differ from the one the projector last
    // received, for example once a new view has joined a database. An unchanged id is not set
    // again.
    if (mpProjector->viewRepId() != viewId)
        mpProjector->setViewRepId(viewId);
    return mpProjector;
}

// Creates on demand, so the result is not null, and gives the new object its pointer back to this
// one. It asserts nothing on the owner, unlike logical().
TyDbViewRepLogical* TyDbImpViewRep::_logical()
{
    if (mpLogical)
        return mpLogical;
    mpLogical = new TyDbViewRepLogical;
    mpLogical->setImpViewRep(this);
    return mpLogical;
}

// With nothing to delete, the view is not asked for write access. Otherwise the body instances are
// cleared while the logical object still exists, and the pointer is reset so that _logical() can
// build a new one.
void TyDbImpViewRep::_deleteLogical()
{
    if (!mpLogical)
        return;
    assertWrite();
    mpLogical->clearBodyInstanceReps();
    delete mpLogical;
    mpLogical = nullptr;
}

TyRxSketchManager* TyDbImpViewRep::_sketchManager()
{
    if (!mpSketchManager)
        mpSketchManager = new TyRxSketchManager;
    return mpSketchManager;
}

void TyDbImpViewRep::_deleteSketchManager()
{
    if (!mpSketchManager)
        return;
    assertWrite();
    delete mpSketchManager;
    mpSketchManager = nullptr;
}

TyDbViewRepBodyManager* TyDbImpViewRep::_bodyManager()
{
    if (mpBodyManager)
        return mpBodyManager;
    mpBodyManager = new TyDbViewRepBodyManager;
    mpBodyManager->setImpViewRep(this);
    return mpBodyManager;
}

// clearCutBodies decides whether the cut bodies are cleared through the manager before it goes;
// with false they are left to whatever its destructor does.
void TyDbImpViewRep::_deleteBodyManager(bool clearCutBodies)
{
    if (!mpBodyManager)
        return;
    assertWrite();
    if (clearCutBodies)
        mpBodyManager->clearCutBodies();
    delete mpBodyManager;
    mpBodyManager = nullptr;
}

TyDbObjectId TyDbImpViewRep::viewBlockReference() const
{
    assertRead();
    return mViewBlockReferenceId;
}

TyDbObjectId TyDbImpViewRep::viewBorderId() const
{
    assertRead();
    return mViewBorderId;
}

TyDbObjectId TyDbImpViewRep::getSourceId() const
{
    assertRead();
    return mSourceId;
}

void TyDbImpViewRep::setSourceId(const TyDbObjectId& id)
{
    if (keepsStored(id == mSourceId))
        return;
    mSourceId = id;
}

TyDbObjectId TyDbImpViewRep::getOrientationId() const
{
    assertRead();
    return mOrientationId;
}

void TyDbImpViewRep::setOrientationId(const TyDbObjectId& id)
{
    if (keepsStored(id == mOrientationId))
        return;
    mOrientationId = id;
}

TyDbObjectId TyDbImpViewRep::getOrientationDefId() const
{
    assertRead();
    return mOrientationDefId;
}

void TyDbImpViewRep::setOrientationDefId(const TyDbObjectId& id)
{
    if (keepsStored(id == mOrientationDefId))
        return;
    mOrientationDefId = id;
}

TyDbObjectId TyDbImpViewRep::getImageViewportId() const
{
    assertRead();
    return mImageViewportId;
}

// Returns the first stored definition whose class is pClass or derives from it, so the order of
// the ids decides when several match. Classes come from the ids without opening the objects; null
// ids and ids without a class are passed over. No match gives a null id.
TyDbObjectId TyDbImpViewRep::cutDefinition(const TyRxClass* pClass) const
{
    assertRead();
    for (const TyDbObjectId& id : mCutDefinitionIds) {
        if (id.isNull())
            continue;
        const TyRxClass* pIdClass = id.objectClass();
        if (pIdClass && pIdClass->isDerivedFrom(pClass))
            return id;
    }
    return TyDbObjectId();
}

TyDbObjectId TyDbImpViewRep::selSetObjId() const
{
    assertRead();
    return mSelSetObjId;
}

void TyDbImpViewRep::setSelSetObjId(const TyDbObjectId& id)
{
    if (keepsStored(id == mSelSetObjId))
        return;
    mSelSetObjId = id;
}

// The view counts as partial as soon as it refers to a selection set object; there is no separate
// flag to keep in step.
bool TyDbImpViewRep::isPartialMSView() const
{
    assertRead();
    return !mSelSetObjId.isNull();
}

TyDbObjectId TyDbImpViewRep::viewStyleId() const
{
    assertRead();
    return mViewStyleId;
}

// A null id is accepted and clears the style. An id of another class is refused before
// keepsStored, so a failed call leaves the view untouched and asserts nothing.
Tyrn::ErrorStatus TyDbImpViewRep::setViewStyleId(const TyDbObjectId& id)
{
    if (!id.isNull() && !isViewStyle(id))
        return Tyrn::eInvalidInput;
    if (keepsStored(id == mViewStyleId))
        return Tyrn::eOk;
    mViewStyleId = id;
    return Tyrn::eOk;
}

TyDbViewRep::ViewType TyDbImpViewRep::viewType() const
{
    assertRead();
    return mViewType;
}

void TyDbImpViewRep::setViewType(TyDbViewRep::ViewType type)
{
    if (keepsStored(type == mViewType))
        return;
    mViewType = type;
}

TyDbViewRep::ViewOrientType TyDbImpViewRep::viewOrientType() const
{
    assertRead();
    return mViewOrientType;
}

void TyDbImpViewRep::setViewOrientType(TyDbViewRep::ViewOrientType orientation)
{
    if (keepsStored(orientation == mViewOrientType))
        return;
    mViewOrientType = orientation;
}

// mStyleWord holds the style together with the inherit bit, which is masked out here so that
// callers see the bare style.
TyDbViewRep::ViewStyleType TyDbImpViewRep::viewStyleType() const
{
    assertRead();
    return TyDbViewRep::ViewStyleType(mStyleWord & ~kInheritStyleBit);
}

// Returns the flags that belong with a style word. An odd word sets kHiddenLineToggled, and the
// flag then stays: going from style word 1 to 2 leaves it on, because the early return hands back
// the flags as they are.
uint32_t TyDbImpViewRep::flagsAfterStyle(uint32_t styleWord) const
{
    if (hasFlag(kHiddenLineToggled) || (styleWord & 1) == 0)
        return mFlags;
    return mFlags | kHiddenLineToggled;
}

void TyDbImpViewRep::setViewStyleType(TyDbViewRep::ViewStyleType style)
{
    // The inherit bit is carried over, so choosing a style does not change whether the view
    // inherits one.
    const uint32_t styleWord = (mStyleWord & kInheritStyleBit) | uint32_t(style);
    const uint32_t flags = flagsAfterStyle(styleWord);
    // Both words are compared, since the style can be unchanged while its flag is still missing.
    // With style word 1 stored and the flag off, setting style 1 again still has to write the
    // flag.
    if (keepsStored(styleWord == mStyleWord && flags == mFlags))
        return;
    mStyleWord = styleWord;
    mFlags = flags;
}

void TyDbImpViewRep::setHiddenLineToggled(bool)
{
    mFlags = flagsAfterStyle(mStyleWord);
}

bool TyDbImpViewRep::inheritViewStyle() const
{
    assertRead();
    return (mStyleWord & kInheritStyleBit) != 0;
}

void TyDbImpViewRep::setInheritViewStyle(bool inherit)
{
    const uint32_t styleWord = withFlag(mStyleWord, kInheritStyleBit, inherit);
    // Unlike the gated flags, the interface is asked before the view is write-enabled.
    if (keepsStored(styleWord == mStyleWord || !isReplacingBrontule()))
        return;
    mStyleWord = styleWord;
}

TyDbViewProp::LineType TyDbImpViewRep::referenceEdgeLineType() const
{
    assertRead();
    return mReferenceEdgeLineType;
}

void TyDbImpViewRep::setReferenceEdgeLineType(TyDbViewProp::LineType lineType)
{
    if (keepsStored(lineType == mReferenceEdgeLineType))
        return;
    mReferenceEdgeLineType = lineType;
}

TyDbViewRepStandard::DpiResolutionType TyDbImpViewRep::dpiResolutionType() const
{
    assertRead();
    return mDpiResolutionType;
}

void TyDbImpViewRep::setDpiResolutionType(TyDbViewRepStandard::DpiResolutionType type)
{
    if (keepsStored(type == mDpiResolutionType))
        return;
    mDpiResolutionType = type;
}

TyDbViewRepStandard::ProjectionType TyDbImpViewRep::projectionType() const
{
    assertRead();
    return mProjectionType;
}

void TyDbImpViewRep::setProjectionType(TyDbViewRepStandard::ProjectionType type)
{
    if (keepsStored(type == mProjectionType))
        return;
    mProjectionType = type;
}

// With stored true this gives the view's own number. Otherwise the border's scale takes
// precedence, and the stored number serves as fallback when the border does not open.
double TyDbImpViewRep::scale(bool stored) const
{
    assertRead();
    if (stored)
        return mScale;
    TyDbObjectPointer<TyDbViewBorder> pBorder(mViewBorderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return mScale;
    return pBorder->scale();
}

// A bare number belongs to no entry of the scale list, so the id is cleared; otherwise
// scaleId(true) would name an entry that no longer matches mScale.
void TyDbImpViewRep::setScale(double scale)
{
    assertWriteNoMark();
    mScale = scale;
    mScaleId.setNull();
}

// The description gives either a scale list entry or a plain number. An entry wins when its id is
// not null, and number and id are then taken from the same entry. A null description changes
// nothing and asserts nothing.
void TyDbImpViewRep::setScale(const TyDbViewRepInfo* pInfo)
{
    if (!pInfo)
        return;
    assertWriteNoMark();
    if (pInfo->scaleId().isNull()) {
        mScale = pInfo->scale();
        mScaleId.setNull();
        return;
    }
    TyHvScaleList::getScale(mScale, pInfo->scaleId());
    mScaleId = pInfo->scaleId();
}

// Follows the same precedence as scale(), so that calling both with the same argument takes number
// and id from the same place.
TyDbObjectId TyDbImpViewRep::scaleId(bool stored) const
{
    assertRead();
    if (stored)
        return mScaleId;
    TyDbObjectPointer<TyDbViewBorder> pBorder(mViewBorderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return mScaleId;
    return TyDbImpViewBorder::of(pBorder)->standardScaleId();
}

// Updates the view's own scale and leaves the border alone; setAutomaticScaleId is the one that
// passes the entry on to the border.
void TyDbImpViewRep::setScaleId(const TyDbObjectId& scaleId)
{
    assertWriteNoMark();
    TyHvScaleList::getScale(mScale, scaleId);
    mScaleId = scaleId;
}

void TyDbImpViewRep::setAutomaticScaleId(const TyDbObjectId& scaleId)
{
    assertWriteNoMark();
    TyHvScaleList::getScale(mScale, scaleId);
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mViewBorderId, TyDb::kForRead);
        // The border is opened for read first and upgraded only to pass on the scale. If either
        // step fails, the border keeps its scale while the view still stores the new one, so
        // scale(true) and scale(false) can then differ.
        if (pBorder.openStatus() == Tyrn::eOk && pBorder->upgradeOpen() == Tyrn::eOk)
            TyDbImpViewBorder::of(pBorder)->setStandardScale(scaleId);
    }
    mScaleId = scaleId;
}

uint32_t TyDbImpViewRep::flags() const
{
    assertRead();
    return mFlags;
}

bool TyDbImpViewRep::isShaded() const
{
    assertRead();
    return hasFlag(kShaded);
}

void TyDbImpViewRep::setIsShaded(bool on)
{
    setFlag(kShaded, on);
}

bool TyDbImpViewRep::labelVisibility() const
{
    assertRead();
    return hasFlag(kLabelVisible);
}

void TyDbImpViewRep::setLabelVisibility(bool on)
{
    setFlag(kLabelVisible, on);
}

bool TyDbImpViewRep::isDirtyBeforeLastSave() const
{
    assertRead();
    return hasFlag(kDirtyBeforeLastSave);
}

void TyDbImpViewRep::setDirtyBeforeLastSave(bool on)
{
    setFlag(kDirtyBeforeLastSave, on);
}

bool TyDbImpViewRep::isMSViewSnapshotDirty() const
{
    assertRead();
    return hasFlag(kMSViewSnapshotDirty);
}

void TyDbImpViewRep::setMSViewSnapshotDirty(bool on)
{
    setFlag(kMSViewSnapshotDirty, on);
}

bool TyDbImpViewRep::bendExtentVisibility() const
{
    assertRead();
    return hasFlag(kBendExtentVisible);
}

void TyDbImpViewRep::setBendExtentVisibility(bool on)
{
    setFlag(kBendExtentVisible, on);
}

bool TyDbImpViewRep::trailVisibility() const
{
    assertRead();
    return hasFlag(kTrailVisible);
}

void TyDbImpViewRep::setTrailVisibility(bool on)
{
    setFlag(kTrailVisible, on);
}

bool TyDbImpViewRep::inheritScale() const
{
    assertRead();
    return hasFlag(kInheritScale);
}

void TyDbImpViewRep::setInheritScale(bool on)
{
    setFlag(kInheritScale, on);
}

bool TyDbImpViewRep::hasNoAssociativeSupport() const
{
    assertRead();
    return hasFlag(kNoAssociativeSupport);
}

void TyDbImpViewRep::setHasNoAssociativeSupport(bool on)
{
    setFlag(kNoAssociativeSupport, on);
}

bool TyDbImpViewRep::tangentEdgeVisibility() const
{
    assertRead();
    return hasFlag(kTangentEdgesVisible);
}

void TyDbImpViewRep::setTangentEdgeVisibility(bool on)
{
    setGatedFlag(kTangentEdgesVisible, on);
}

bool TyDbImpViewRep::foreshortened() const
{
    assertRead();
    return hasFlag(kForeshortened);
}

void TyDbImpViewRep::setForeshortened(bool on)
{
    setGatedFlag(kForeshortened, on);
}

bool TyDbImpViewRep::interferenceEdgesVisibility() const
{
    assertRead();
    return hasFlag(kInterferenceEdgesVisible);
}

void TyDbImpViewRep::setInterferenceEdgesVisibility(bool on)
{
    setGatedFlag(kInterferenceEdgesVisible, on);
}

bool TyDbImpViewRep::threadEdgesVisibility() const
{
    assertRead();
    return hasFlag(kThreadEdgesVisible);
}

void TyDbImpViewRep::setThreadEdgesVisibility(bool on)
{
    setGatedFlag(kThreadEdgesVisible, on);
}

// The bit is stored inverted, so a flags word of 0 means that sections are inherited. The setter
// inverts its argument in the same way, and the two must change together.
bool TyDbImpViewRep::inheritSections() const
{
    assertRead();
    return !hasFlag(kNotInheritSections);
}

void TyDbImpViewRep::setInheritSections(bool inherit)
{
    setGatedFlag(kNotInheritSections, !inherit);
}

bool TyDbImpViewRep::automaticScale() const
{
    assertRead();
    return hasFlag(kAutomaticScale);
}

void TyDbImpViewRep::setAutomaticScale(bool on)
{
    setGatedFlag(kAutomaticScale, on);
}

// Returns a reference to the member, so it follows later changes to the label and must not outlive
// this object.
const TyString& TyDbImpViewRep::label() const
{
    assertRead();
    return mLabel;
}

// A text that a text group cannot hold is refused before anything is compared or asserted, so the
// old label stays.
Tyrn::ErrorStatus TyDbImpViewRep::setLabel(const TyString& label)
{
    if (!tyhvTextGroupCanHold(label))
        return Tyrn::eInvalidInput;
    // label() hands out a reference to the member, so a caller may pass that same string back.
    // This case returns at once, without the comparison and without the write assertion in
    // keepsStored.
    if (&label == &mLabel || keepsStored(label == mLabel))
        return Tyrn::eOk;
    mLabel = label;
    return Tyrn::eOk;
}

TyString TyDbImpViewRep::designView() const
{
    assertRead();
    return mDesignView;
}

Tyrn::ErrorStatus TyDbImpViewRep::setDesignView(const TyString& designView)
{
    if (!tyhvTextGroupCanHold(designView))
        return Tyrn::eInvalidInput;
    if (&designView == &mDesignView || keepsStored(designView == mDesignView))
        return Tyrn::eOk;
    mDesignView = designView;
    return Tyrn::eOk;
}

uint64_t TyDbImpViewRep::brontuleDrawingViewId() const
{
    assertRead();
    return mBrontuleDrawingViewId;
}

void TyDbImpViewRep::setBrontuleDrawingViewId(uint64_t id)
{
    if (keepsStored(id == mBrontuleDrawingViewId))
        return;
    mBrontuleDrawingViewId = id;
}

uint32_t TyDbImpViewRep::viewIndex() const
{
    assertRead();
    return mViewIndex;
}

void TyDbImpViewRep::setViewIndex(uint32_t index)
{
    if (keepsStored(index == mViewIndex))
        return;
    mViewIndex = index;
}

TyGePoint2d TyDbImpViewRep::localViewBasePoint() const
{
    assertRead();
    return mLocalViewBasePoint;
}

void TyDbImpViewRep::setLocalViewBasePoint(const TyGePoint2d& point)
{
    if (keepsStored(point.isEqualTo(mLocalViewBasePoint)))
        return;
    mLocalViewBasePoint = point;
}

double TyDbImpViewRep::localRotationAngle() const
{
    assertRead();
    return mLocalRotationAngle;
}

// The angle is stored as given, without reduction. With 0 stored, a full turn counts as the same
// angle and 0 is kept, whereas 7.0 is stored as 7.0.
void TyDbImpViewRep::setLocalRotationAngle(double angle)
{
    if (keepsStored(isSameAngle(angle, mLocalRotationAngle)))
        return;
    mLocalRotationAngle = angle;
}

bool TyDbImpViewRep::isUnresolved() const
{
    assertRead();
    return mUnresolved;
}

void TyDbImpViewRep::setUnresolved(bool unresolved)
{
    if (keepsStored(unresolved == mUnresolved))
        return;
    mUnresolved = unresolved;
}

const TyDbViewRepInfo::OccurrencePathSet& TyDbImpViewRep::getExcludedCutBodies() const
{
    assertRead();
    return mExcludedCutBodies;
}

void TyDbImpViewRep::setExcludedCutBodies(const TyDbViewRepInfo::OccurrencePathSet& bodies)
{
    if (keepsStored(bodies == mExcludedCutBodies))
        return;
    mExcludedCutBodies = bodies;
}

// Folds type and orientation into one code. The orientation of a dependent view is not recorded,
// as the type alone decides its code. A type that is neither base nor in the dependent range gets
// kOtherOrientationCode.
uint32_t TyDbImpViewRep::packViewTypeCode(TyDbViewRep::ViewType type, TyDbViewRep::ViewOrientType orientation)
{
    if (type >= TyDbViewRep::kPassThroughView && type <= TyDbViewRep::kProjectedView)
        return kFirstDependentViewCode + uint32_t(type - TyDbViewRep::kPassThroughView);
    if (type != TyDbViewRep::kBaseView)
        return kOtherOrientationCode;
    if (orientation >= TyDbViewRep::kFront && orientation <= TyDbViewRep::kIsoBottomLeft)
        return uint32_t(orientation);
    // These two ranges are shifted by different amounts to step around codes 16 and 20:
    // orientations 14 to 16 become 17 to 19, and 17 to 19 become 21 to 23. The shifts must match
    // those in unpackViewTypeCode.
    if (orientation >= 14 && orientation <= 16)
        return uint32_t(orientation) + 3;
    if (orientation >= 17 && orientation <= 19)
        return uint32_t(orientation) + 4;
    if (orientation == TyDbViewRep::kFallbackOrient)
        return kFallbackOrientCode;
    return kOtherOrientationCode;
}

// Reverses packViewTypeCode as far as the code allows and sets both outputs for whatever code it
// is given. Orientation 15 packs to 18 and returns as 15; orientation 18 packs to 22 and returns
// as 18.
void TyDbImpViewRep::unpackViewTypeCode(uint32_t code, TyDbViewRep::ViewType& type,
                                        TyDbViewRep::ViewOrientType& orientation)
{
    type = TyDbViewRep::kBaseView;
    if (code <= uint32_t(TyDbViewRep::kIsoBottomLeft)) {
        orientation = TyDbViewRep::ViewOrientType(code);
        return;
    }
    // For code 14 the distance from the first dependent code is 2, giving the type two after
    // kPassThroughView. The orientation was not packed, so kDependentOrient stands in for it.
    if (code >= kFirstDependentViewCode && code < kFirstDependentViewCode + 4) {
        type = TyDbViewRep::ViewType(TyDbViewRep::kPassThroughView + int32_t(code - kFirstDependentViewCode));
        orientation = TyDbViewRep::kDependentOrient;
        return;
    }
    switch (code) {
    case kFallbackOrientCode:
        orientation = TyDbViewRep::kFallbackOrient;
        return;
    // These codes name no particular orientation. The type stays kBaseView, so a view packed under
    // code 11 with another type does not get that type back.
    case kOtherOrientationCode:
    case 24:
    case 25:
        orientation = TyDbViewRep::kDependentOrient;
        return;
    case 16:
        orientation = TyDbViewRep::kFront;
        return;
    case 17:
    case 18:
    case 19:
        orientation = TyDbViewRep::ViewOrientType(code - 3);
        return;
    case 20:
        orientation = TyDbViewRep::kBack;
        return;
    case 21:
    case 22:
    case 23:
        orientation = TyDbViewRep::ViewOrientType(code - 4);
        return;
    // Reached by codes from 26 upward, which are read as a base view with the fallback orientation
    // instead of being reported as an error.
    default:
        orientation = TyDbViewRep::kFallbackOrient;
        return;
    }
}

// The viewport is not stored here: it is looked up through the view's block reference. A reference
// that does not open gives a null id, which the viewport queries below then fail to open and
// answer with their own fallback.
TyDbObjectId TyDbImpViewRep::viewportId() const
{
    assertRead();
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(mViewBlockReferenceId, TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return pReference->ownerViewportId();
}

TyGePoint3d TyDbImpViewRep::center() const
{
    assertRead();
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return TyGePoint3d::kOrigin;
    return pViewport->centerPoint();
}

// Leaves the output untouched on failure, as the centre and direction queries below also do, so
// callers must test the result before using the value.
bool TyDbImpViewRep::viewportViewTarget(TyGePoint3d& target) const
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return false;
    target = pViewport->viewTarget();
    return true;
}

bool TyDbImpViewRep::viewportViewCenter(TyGePoint2d& center) const
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return false;
    center = pViewport->viewCenter();
    return true;
}

bool TyDbImpViewRep::viewportViewDirection(TyGeVector3d& direction) const
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return false;
    direction = pViewport->viewDirection();
    return true;
}

// This is the viewport's model space target carried into paper space, not the stored
// localViewBasePoint.
TyGePoint2d TyDbImpViewRep::viewBasePoint() const
{
    assertRead();
    TyGePoint3d target;
    // This test also shows that the viewport can be opened before its transform is asked for. A
    // view without a viewport gets the origin.
    if (!viewportViewTarget(target))
        return TyGePoint2d::kOrigin;
    target.transformBy(TyDbViewRepUtil::modelSpaceToPaperSpaceXform(viewportId()));
    return {target.x, target.y};
}

// Reads the angle from the border, so it is independent of the stored localRotationAngle. A border
// that does not open gives 0.
double TyDbImpViewRep::rotationAngle() const
{
    assertRead();
    TyDbObjectPointer<TyDbViewBorder> pBorder(mViewBorderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return 0.0;
    return pBorder->rotationAngle();
}

// The camera lives in the orientation object. A view with no orientation id reports
// eMissingCompanion, while an orientation that does not open reports its own status; in both cases
// the three outputs keep their values.
Tyrn::ErrorStatus TyDbImpViewRep::camera(TyGePoint3d& eye, TyGePoint3d& target, TyGeVector3d& upVector) const
{
    assertRead();
    if (mOrientationId.isNull())
        return Tyrn::eMissingCompanion;
    TyDbObjectPointer<TyDbViewRepOrientation> pOrientation(mOrientationId, TyDb::kForRead);
    if (pOrientation.openStatus() != Tyrn::eOk)
        return pOrientation.openStatus();
    eye = pOrientation->eye();
    target = pOrientation->target();
    upVector = pOrientation->upVector();
    return Tyrn::eOk;
}

void TyDbImpViewRep::setCamera(const TyGePoint3d& eye, const TyGePoint3d& target, const TyGeVector3d& upVector)
{
    TyDbObjectPointer<TyDbViewRepOrientation> pOrientation(mOrientationId, TyDb::kForWrite);
    const bool opened = pOrientation.openStatus() == Tyrn::eOk;
    // An orientation that does not open is treated as unchanged. keepsStored then returns true and
    // the method leaves before the setters use the pointer, so the caller gets no error. The test
    // must stay first, as the comparisons after it need an open object.
    const bool same = !opened
        || (pOrientation->eye().isEqualTo(eye) && pOrientation->target().isEqualTo(target)
            && pOrientation->upVector().isEqualTo(upVector));
    if (keepsStored(same))
        return;
    pOrientation->setEye(eye);
    pOrientation->setTarget(target);
    pOrientation->setUpVector(upVector);
}

TyDbViewRep::SourceType TyDbImpViewRep::sourceType() const
{
    assertRead();
    return sourceTypeOf(mSourceId);
}

TyDbViewRep::SourceType TyDbImpViewRep::sourceTypeOf(const TyDbObjectId& sourceId)
{
    // The last argument lets an erased source be opened too, so its type can still be told. A null
    // id, or one of another class, gives kSourceNotDefined.
    TyDbObjectPointer<TyDbViewRepSource> pSource(sourceId, TyDb::kForRead, true);
    if (pSource.openStatus() != Tyrn::eOk)
        return TyDbViewRep::kSourceNotDefined;
    return pSource->type();
}

// Follows the chain from viewport to the block that owns it and on to that block's layout. A step
// that fails ends the search with a null id.
TyDbObjectId TyDbImpViewRep::layoutId() const
{
    assertRead();
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId(), TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pViewport->blockId(), TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return pBlock->getLayoutId();
}

TyDbObjectId TyDbImpViewRep::blockTableRecordId() const
{
    assertRead();
    TyDbObjectPointer<TyDbBlockReference> pReference(mViewBlockReferenceId, TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return pReference->blockTableRecord();
}

TyGePoint3d TyDbImpViewRep::blockReferencePosition() const
{
    assertRead();
    TyDbObjectPointer<TyDbBlockReference> pReference(mViewBlockReferenceId, TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk)
        return TyGePoint3d::kOrigin;
    return pReference->position();
}

// This is the block reference of the view's sketch, not the one that viewBlockReference() returns.
// Without a sketch manager there is none, and asking does not create one.
TyDbObjectId TyDbImpViewRep::blockReference() const
{
    assertRead();
    if (!mpSketchManager)
        return TyDbObjectId();
    return mpSketchManager->sketchBlockReference();
}

// One failure does not stop the rest. The result counts the annotations that were reassociated, so
// a number below annotationIds' length means that some were not.
int TyDbImpViewRep::reassociateAnnotations(const TyDbObjectIdArray& annotationIds,
                                           const TyDbObjectIdArray& curveIds) const
{
    int reassociated = 0;
    for (const TyDbObjectId& annotationId : annotationIds) {
        if (TyDbViewRepUtil::reassociateDimAssocToViewCurves(annotationId, curveIds) == Tyrn::eOk)
            ++reassociated;
    }
    return reassociated;
}

// Finds or makes the linetype in the owner's database. Although const, it can change that database
// by restoring an erased record or adding a new one. A null id means that there is no database, or
// that its table could not be read or extended.
TyDbObjectId TyDbImpViewRep::getDashedLTypeId() const
{
    TyDbDatabase* pDatabase = mpOwner->database();
    if (!pDatabase)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbLinetypeTable> pTable(pDatabase->linetypeTableId(), TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk)
        return TyDbObjectId();

    TyDbObjectId foundId;
    // Erased records are looked up as well, so a linetype that was erased earlier is restored
    // under its old id, and objects that still refer to that id find it again.
    if (pTable->getAt(kDashedLinetypeName, foundId, true) == Tyrn::eOk) {
        TyDbObjectPointer<TyDbLinetypeTableRecord> pFound(foundId, TyDb::kForRead, true);
        bool usable = pFound.openStatus() == Tyrn::eOk;
        // Restoring needs write access, so the record is upgraded first. If either step fails, the
        // record is not used and a new one is made below.
        if (usable && pFound->isErased())
            usable = pFound->upgradeOpen() == Tyrn::eOk && pFound->erase(false) == Tyrn::eOk;
        if (usable)
            return foundId;
    }

    // The lengths below are in millimetres and used as they stand in a metric drawing. Otherwise
    // they are converted: the pattern length 10 becomes about 0.3937, the dash 1.59 about 0.0626
    // and the gap 6.35 about 0.25.
    const double factor = pDatabase->measurement() == TyDb::kMetric ? 1.0 : kImperialLinetypeFactor;
    TyDbObjectPointer<TyDbLinetypeTableRecord> pRecord;
    pRecord.create();
    pRecord->setName(kDashedLinetypeName);
    pRecord->setComments(kDashedLinetypeComments);
    pRecord->setIsScaledToFit(true);
    pRecord->setNumDashes(2);
    // The pattern length is not the sum of the dashes: drawings made with this linetype rely on
    // the pattern as it was always written.
    pRecord->setPatternLength(10.0 * factor);
    pRecord->setDashLengthAt(0, 1.59 * factor);
    // A negative length is a gap, so the pattern is one short dash followed by a space about four
    // times as long.
    pRecord->setDashLengthAt(1, -6.35 * factor);
    tydbSetExemptCheckFlag(pRecord.object(), 1);
    TyDbObjectId newId;
    // The table was opened for read, so that finding an existing linetype needs no write access to
    // it; it is upgraded only now. The order matters, because add needs the table open for write.
    if (pTable->upgradeOpen() != Tyrn::eOk || pTable->add(newId, pRecord.object()) != Tyrn::eOk)
        return TyDbObjectId();
    return newId;
}

// Hides centre lines but shows none again: lines on the visible side keep the state they have.
// mpLogical must not be null, which updateBendCenterLineVisibility checks before calling.
void TyDbImpViewRep::hideBackBendCenterLines(const TyString& sourceKey, bool flipped) const
{
    mpLogical->forEachBodyInstanceRep([&](const TyDbBodyInstanceRep& body) {
        if (body.occPath().empty())
            return;
        body.forEachFeatureRep([&](const TyDbFeatureRep& feature) {
            std::vector<TyDbEdgeRep*> edges;
            feature.viewEdges(edges);
            for (TyDbEdgeRep* pEdge : edges) {
                if (!isBendCenterLine(*pEdge))
                    continue;
                // The bend is found by source, body path and edge id together, which is why bodies
                // without a path were passed over above. An edge without bend data is left as it
                // is.
                const BendData* pBend = BendDataUtil::itemOf(sourceKey, body.occPath(), uint64_t(pEdge->id()));
                // Seen from above, flipped is false and edges with backEdge true are hidden. Seen
                // from below, flipped is true and those with backEdge false are hidden instead.
                if (pBend && pBend->rawData().backEdge != flipped)
                    pEdge->updateViewEdgeVisibility(nullptr, false);
            }
        });
    });
}

// Returns false when there is no description or the view direction cannot be read. True means that
// the question was settled, which includes the cases where no line had to be hidden.
bool TyDbImpViewRep::updateBendCenterLineVisibility(const TyDbViewRepInfo* pInfo)
{
    if (!pInfo)
        return false;
    const TyString sourceKey = pInfo->sourceKey();
    assertWrite();
    TyGeVector3d direction;
    if (!viewportViewDirection(direction))
        return false;
    // The comparison with the Z axis below also depends on length: a direction of (0, 0, 5) must
    // become (0, 0, 1) to count as equal.
    direction.normalize();
    const TyGeTol hostDefault;
    // Parallel covers both senses of the Z axis, so (0, 0, -1) passes this test and is told apart
    // by the equality below. An oblique direction such as (1, 0, 1) shows no flat pattern face on,
    // and its lines stay as they are.
    if (!direction.isParallelTo(TyGeVector3d::kZAxis, hostDefault))
        return true;
    // A flat pattern seen from below shows the back edges in front.
    const bool flipped = !direction.isEqualTo(TyGeVector3d::kZAxis, hostDefault);
    if (!mpLogical)
        return true;
    hideBackBendCenterLines(sourceKey, flipped);
    return true;
}
