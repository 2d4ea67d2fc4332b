/*
 * Gathers the settings of a drawing view in one record, which the creation and editing calls then
 * read. Much of it lives in an engine block that the record allocates and owns: flags, camera,
 * texts, scale and section data are written straight into it, while database ids, hatching, cut
 * curves and boundary display are members beside it. Setters convert or clamp on the way in where
 * the two sides differ. Some settings depend on each other, so order matters: the full-depth flag
 * comes before the section depth, and the design view before a separate presentation view.
 */
#include "viewrep/TyDbViewRepInfo.h"

#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCurve3d.h"
#include "viewrep/TyHvViewData.h"
#include "viewutil/TyDbViewRepUtilFiling.h"
#include "viewutil/TyDbViewRepUtilOrientation.h"
#include "viewutil/TyHvScaleList.h"

#include <algorithm>

namespace {

// Bits of the engine block's flag word that the record names.
enum EngineFlagBit : int {
    // These are bit positions, not masks, and they belong to the engine's layout, so they must not
    // be renumbered. Positions 32 and above need the 64-bit flag word.
    kShadedBit = 0,
    kTangentEdgesBit = 1,
    kForeshortenedBit = 2,
    kInterferenceEdgesBit = 3,
    kCustomViewBit = 4,
    kLabelVisibleBit = 6,
    kWeldSymbolsBit = 7,
    kTrailsBit = 8,
    kThreadFeaturesBit = 9,
    kWeldCosmeticsBit = 10,
    kWorkFeaturesBit = 11,
    kBendEdgesBit = 12,
    kDeferUpdateBit = 13,
    kPunchCenterBit = 17,
    kPreviewAllComponentsBit = 18,
    kFlatPatternBit = 19,
    kAssociativeViewBit = 20,
    kDimensionsBit = 22,
    kEditingBit = 23,
    kInheritStyleBit = 24,
    kInheritScaleBit = 25,
    kAlignToBaseBit = 27,
    kDefinitionInBaseViewBit = 28,
    kInheritBreaksBit = 30,
    kInheritBreakoutsBit = 31,
    kInheritSectionsBit = 32,
    kInheritSliceBit = 33,
    kOrientToParentBit = 34,
    kSectionMethodAlignedBit = 37,
    kSectionFullDepthBit = 38,
    kJaggedBit = 39,
    kAutomaticScaleBit = 40,
    kCopiedViewBit = 42,
};

// The engine cannot cut a section of no depth: short of full depth a section keeps at least this.
constexpr double kMinimumSectionDepth = 3e-5;

// The display style that draws hidden edges and forbids removing them afterwards.
constexpr uint32_t kHiddenEdgesStyle = 1;
// The highest values that are accepted; larger ones are replaced by a fallback in the getters and
// setters of style and type.
constexpr uint32_t kLastViewStyle = 3;
constexpr uint32_t kLastViewType = 4;

// The engine block keeps its texts as std::u16string and callers use TyString; this function and
// toWide convert between them.
TyString toTyString(const std::u16string& text)
{
    return TyString(std::u16string_view(text));
}

std::u16string toWide(const TyString& text)
{
    return std::u16string(text.view());
}

}

// The block is made in both constructors and lives until the destructor, so the accessors use it
// without a null test.
TyDbViewRepInfo::TyDbViewRepInfo() : mpViewData(new tybr::ViewData)
{
}

// The block has to exist before copyFrom runs, because copyFrom assigns through the pointer and
// does not allocate.
TyDbViewRepInfo::TyDbViewRepInfo(const TyDbViewRepInfo& other) : mpViewData(new tybr::ViewData)
{
    copyFrom(other);
}

TyDbViewRepInfo& TyDbViewRepInfo::operator=(const TyDbViewRepInfo& other)
{
    // Self-assignment needs no work, so the copying is skipped.
    if (this != &other)
        copyFrom(other);
    return *this;
}

// Frees the curves and the engine block, which the record owns. The projection result is not freed
// here.
TyDbViewRepInfo::~TyDbViewRepInfo()
{
    deleteCutCurves();
    delete mpViewData;
}

// Copies the engine block by value, so the two records can change apart afterwards. The members
// are listed by hand: one added to the class must be added here too, or copies silently lose it.
void TyDbViewRepInfo::copyFrom(const TyDbViewRepInfo& other)
{
    *mpViewData = *other.mpViewData;
    mpDatabase = other.mpDatabase;
    mViewRepName = other.mViewRepName;
    mSourceType = other.mSourceType;
    mBrontuleSourceFlags = other.mBrontuleSourceFlags;
    mSheetId = other.mSheetId;
    mDpiResolutionType = other.mDpiResolutionType;
    mProjectionType = other.mProjectionType;
    mLayoutId = other.mLayoutId;
    mViewRepId = other.mViewRepId;
    mParentViewRepId = other.mParentViewRepId;
    mProjectedViewZoneType = other.mProjectedViewZoneType;
    mShowHatching = other.mShowHatching;
    mShowHatchingOverride = other.mShowHatchingOverride;
    mSectionViewDirectionLeft = other.mSectionViewDirectionLeft;
    mLabelIdentifier = other.mLabelIdentifier;
    mShowSectionLabel = other.mShowSectionLabel;
    mPartialMSView = other.mPartialMSView;
    mPartialMSViewIds = other.mPartialMSViewIds;
    mDisplayFullBoundary = other.mDisplayFullBoundary;
    mDisplayConnectLine = other.mDisplayConnectLine;
    // The projection result belongs to whoever made it: both records point at it.
    mpHiddenLineData = other.mpHiddenLineData;
    mViewStyleId = other.mViewStyleId;
    mAllowRemoveHiddenLine = other.mAllowRemoveHiddenLine;
    // Clones the curves instead of copying the pointers; with shared pointers both destructors
    // would delete the same curves.
    setCutCurves(other.mCutCurves);
    mVertexTags = other.mVertexTags;
    mEdgeTags = other.mEdgeTags;
    mScaleId = other.mScaleId;
    mSourceKey = other.mSourceKey;
    mParentViewBrontuleId = other.mParentViewBrontuleId;
    mParentViewCenter = other.mParentViewCenter;
    mExcludedCutBodies = other.mExcludedCutBodies;
    mExcludedCutBodiesChanged = other.mExcludedCutBodiesChanged;
}

// Empties the list after deleting, so no dangling pointers stay behind and a second call finds
// nothing to delete.
void TyDbViewRepInfo::deleteCutCurves()
{
    for (TyGeCurve3d* pCurve : mCutCurves)
        delete pCurve;
    mCutCurves.removeAll();
}

// Stores clones, so the caller keeps ownership of the curves passed in. Null entries are dropped:
// a list of three with one null ends as two curves, and positions after the gap move up.
void TyDbViewRepInfo::setCutCurves(const TyArray<TyGeCurve3d*>& curves)
{
    // Given its own list, the method would delete the curves before it could copy them.
    if (&curves == &mCutCurves)
        return;
    deleteCutCurves();
    for (const TyGeCurve3d* pCurve : curves) {
        if (pCurve)
            mCutCurves.append(static_cast<TyGeCurve3d*>(pCurve->copy()));
    }
}

// Also takes a snapshot of the parent's source view id and centre. These do not follow later
// changes of the parent, and a null id or a parent that cannot be opened leaves the earlier values
// in place. The parent must be closed or open for read when this is called.
void TyDbViewRepInfo::setParentViewRepId(const TyDbObjectId& id)
{
    mParentViewRepId = id;
    if (id.isNull())
        return;
    TyDbObjectPointer<TyDbViewRep> pParent(id, TyDb::kForRead);
    if (pParent.openStatus() != Tyrn::eOk)
        return;
    mParentViewBrontuleId = pParent->brontuleDrawingViewId();
    mParentViewCenter = pParent->center();
}

// Reads the angle from the parent at the time of the call, unlike the centre, which is kept from
// setParentViewRepId. On failure angle is not written.
Tyrn::ErrorStatus TyDbViewRepInfo::getParentRotationAngle(double& angle) const
{
    if (mParentViewRepId.isNull())
        return Tyrn::eMissingCompanion;
    TyDbObjectPointer<TyDbViewRep> pParent(mParentViewRepId, TyDb::kForRead);
    if (pParent.openStatus() != Tyrn::eOk)
        return pParent.openStatus();
    angle = pParent->rotationAngle();
    return Tyrn::eOk;
}

// Both values are replaced together, so an override from an earlier call cannot outlast a new
// setting.
void TyDbViewRepInfo::setShowHatching(bool show, bool override)
{
    mShowHatching = show;
    mShowHatchingOverride = override;
}

// When partial is false the ids passed in are ignored and the stored list is emptied, so the list
// never holds leftovers of an earlier selection.
void TyDbViewRepInfo::setPartialMSView(bool partial, const TyDbObjectIdArray& ids)
{
    mPartialMSView = partial;
    if (!partial) {
        mPartialMSViewIds.removeAll();
        return;
    }
    mPartialMSViewIds = ids;
    // The record's own copy is sorted; the caller's array keeps its order.
    TyDbViewRepUtil::sortObjectIdArray(&mPartialMSViewIds);
}

// The ids are overwritten even when the result is false; the list is then empty if
// setPartialMSView was what switched it off.
bool TyDbViewRepInfo::getPartialMSView(TyDbObjectIdArray& ids) const
{
    ids = mPartialMSViewIds;
    return mPartialMSView;
}

// Folds three booleans into one choice, and the order of the tests decides: jagged wins over the
// other two, and the connect line counts only with a full boundary. Jagged with both others set
// still gives kJaggedBoundary.
TyDbViewRepInfo::DetailViewModelEdgeType TyDbViewRepInfo::detailViewModelEdgeType() const
{
    if (jagged())
        return kJaggedBoundary;
    if (!mDisplayFullBoundary)
        return kNoFullBoundary;
    return mDisplayConnectLine ? kFullBoundaryWithConnectLine : kFullBoundary;
}

// The reverse of detailViewModelEdgeType(): it writes all three booleans in each case, so nothing
// is left from the previous type. kFullBoundary stores false, true, false, which reads back as
// kFullBoundary. A value outside the four cases changes nothing.
void TyDbViewRepInfo::setDetailViewModelEdgeType(DetailViewModelEdgeType type)
{
    switch (type) {
    case kNoFullBoundary:
        setJagged(false);
        mDisplayFullBoundary = false;
        mDisplayConnectLine = false;
        return;
    case kFullBoundary:
        setJagged(false);
        mDisplayFullBoundary = true;
        mDisplayConnectLine = false;
        return;
    case kFullBoundaryWithConnectLine:
        setJagged(false);
        mDisplayFullBoundary = true;
        mDisplayConnectLine = true;
        return;
    case kJaggedBoundary:
        setJagged(true);
        mDisplayFullBoundary = false;
        mDisplayConnectLine = false;
        return;
    }
}

bool TyDbViewRepInfo::flagBit(int bit) const
{
    return (mpViewData->flags >> bit) & 1;
}

void TyDbViewRepInfo::setFlagBit(int bit, bool on)
{
    // The one is widened before the shift: as a plain int it could not be shifted to bit 40, where
    // the automatic scale is kept.
    const uint64_t mask = uint64_t(1) << bit;
    mpViewData->flags = on ? (mpViewData->flags | mask) : (mpViewData->flags & ~mask);
}

// The accessors from here to setCopiedView work on single bits of the engine's word, so the
// settings travel with the block when a record is copied. The shaded bit is separate from the view
// style: setting one does not adjust the other.
bool TyDbViewRepInfo::isShaded() const { return flagBit(kShadedBit); }
void TyDbViewRepInfo::setIsShaded(bool on) { setFlagBit(kShadedBit, on); }
bool TyDbViewRepInfo::showTangentEdges() const { return flagBit(kTangentEdgesBit); }
void TyDbViewRepInfo::setShowTangentEdges(bool on) { setFlagBit(kTangentEdgesBit, on); }
bool TyDbViewRepInfo::foreshortened() const { return flagBit(kForeshortenedBit); }
void TyDbViewRepInfo::setForeshortened(bool on) { setFlagBit(kForeshortenedBit, on); }
bool TyDbViewRepInfo::showInterferenceEdges() const { return flagBit(kInterferenceEdgesBit); }
void TyDbViewRepInfo::setshowInterferenceEdges(bool on) { setFlagBit(kInterferenceEdgesBit, on); }
bool TyDbViewRepInfo::isCustomView() const { return flagBit(kCustomViewBit); }
void TyDbViewRepInfo::setCustomView(bool on) { setFlagBit(kCustomViewBit, on); }
bool TyDbViewRepInfo::labelVisibility() const { return flagBit(kLabelVisibleBit); }
void TyDbViewRepInfo::setLabelVisibility(bool on) { setFlagBit(kLabelVisibleBit, on); }
bool TyDbViewRepInfo::getWeldSymbols() const { return flagBit(kWeldSymbolsBit); }
void TyDbViewRepInfo::setGetWeldSymbols(bool on) { setFlagBit(kWeldSymbolsBit, on); }
bool TyDbViewRepInfo::showTrails() const { return flagBit(kTrailsBit); }
void TyDbViewRepInfo::setShowTrails(bool on) { setFlagBit(kTrailsBit, on); }
bool TyDbViewRepInfo::displayThreadFeatures() const { return flagBit(kThreadFeaturesBit); }
void TyDbViewRepInfo::setDisplayThreadFeatures(bool on) { setFlagBit(kThreadFeaturesBit, on); }
bool TyDbViewRepInfo::displayWeldCosmetics() const { return flagBit(kWeldCosmeticsBit); }
void TyDbViewRepInfo::setDisplayWeldCosmetics(bool on) { setFlagBit(kWeldCosmeticsBit, on); }
bool TyDbViewRepInfo::displayWorkFeatures() const { return flagBit(kWorkFeaturesBit); }
void TyDbViewRepInfo::setDisplayWorkFeatures(bool on) { setFlagBit(kWorkFeaturesBit, on); }
bool TyDbViewRepInfo::bendEdges() const { return flagBit(kBendEdgesBit); }
void TyDbViewRepInfo::setBendEdges(bool on) { setFlagBit(kBendEdgesBit, on); }
bool TyDbViewRepInfo::deferUpdate() const { return flagBit(kDeferUpdateBit); }
void TyDbViewRepInfo::setDeferUpdate(bool on) { setFlagBit(kDeferUpdateBit, on); }
bool TyDbViewRepInfo::displayPunchCenter() const { return flagBit(kPunchCenterBit); }
void TyDbViewRepInfo::setDisplayPunchCenter(bool on) { setFlagBit(kPunchCenterBit, on); }
bool TyDbViewRepInfo::previewAllComponents() const { return flagBit(kPreviewAllComponentsBit); }
void TyDbViewRepInfo::setPreviewAllComponents(bool on) { setFlagBit(kPreviewAllComponentsBit, on); }
bool TyDbViewRepInfo::wantFlatPattern() const { return flagBit(kFlatPatternBit); }
void TyDbViewRepInfo::setWantFlatPattern(bool on) { setFlagBit(kFlatPatternBit, on); }
bool TyDbViewRepInfo::associativeView() const { return flagBit(kAssociativeViewBit); }
void TyDbViewRepInfo::setAssociativeView(bool on) { setFlagBit(kAssociativeViewBit, on); }
bool TyDbViewRepInfo::getDimensions() const { return flagBit(kDimensionsBit); }
void TyDbViewRepInfo::setGetDimensions(bool on) { setFlagBit(kDimensionsBit, on); }
bool TyDbViewRepInfo::isEditing() const { return flagBit(kEditingBit); }
void TyDbViewRepInfo::setIsEditing(bool on) { setFlagBit(kEditingBit, on); }
bool TyDbViewRepInfo::inheritStyle() const { return flagBit(kInheritStyleBit); }
void TyDbViewRepInfo::setInheritStyle(bool on) { setFlagBit(kInheritStyleBit, on); }
bool TyDbViewRepInfo::inheritScale() const { return flagBit(kInheritScaleBit); }
void TyDbViewRepInfo::setInheritScale(bool on) { setFlagBit(kInheritScaleBit, on); }
bool TyDbViewRepInfo::alignToBase() const { return flagBit(kAlignToBaseBit); }
void TyDbViewRepInfo::setAlignToBase(bool on) { setFlagBit(kAlignToBaseBit, on); }
bool TyDbViewRepInfo::showDefinitionInBaseView() const { return flagBit(kDefinitionInBaseViewBit); }
void TyDbViewRepInfo::setShowDefinitionInBaseView(bool on) { setFlagBit(kDefinitionInBaseViewBit, on); }
bool TyDbViewRepInfo::inheritBreaksFromParent() const { return flagBit(kInheritBreaksBit); }
void TyDbViewRepInfo::setInheritBreaksFromParent(bool on) { setFlagBit(kInheritBreaksBit, on); }
bool TyDbViewRepInfo::inheritBreakoutsFromParent() const { return flagBit(kInheritBreakoutsBit); }
void TyDbViewRepInfo::setInheritBreakoutsFromParent(bool on) { setFlagBit(kInheritBreakoutsBit, on); }
bool TyDbViewRepInfo::inheritSectionsFromParent() const { return flagBit(kInheritSectionsBit); }
void TyDbViewRepInfo::setInheritSectionsFromParent(bool on) { setFlagBit(kInheritSectionsBit, on); }
bool TyDbViewRepInfo::inheritSliceFromParent() const { return flagBit(kInheritSliceBit); }
void TyDbViewRepInfo::setInheritSliceFromParent(bool on) { setFlagBit(kInheritSliceBit, on); }
bool TyDbViewRepInfo::orientToParent() const { return flagBit(kOrientToParentBit); }
void TyDbViewRepInfo::setOrientToParent(bool on) { setFlagBit(kOrientToParentBit, on); }
bool TyDbViewRepInfo::sectionMethodAligned() const { return flagBit(kSectionMethodAlignedBit); }
void TyDbViewRepInfo::setSectionMethodAligned(bool on) { setFlagBit(kSectionMethodAlignedBit, on); }
bool TyDbViewRepInfo::sectionFullDepth() const { return flagBit(kSectionFullDepthBit); }
// Changes the bit alone. A depth stored earlier is not measured against the minimum again, so set
// this before setSectionDepth.
void TyDbViewRepInfo::setSectionFullDepth(bool on) { setFlagBit(kSectionFullDepthBit, on); }
bool TyDbViewRepInfo::jagged() const { return flagBit(kJaggedBit); }
// Also written by setDetailViewModelEdgeType, where the jagged bit takes part in the boundary
// choice.
void TyDbViewRepInfo::setJagged(bool on) { setFlagBit(kJaggedBit, on); }
bool TyDbViewRepInfo::automaticScale() const { return flagBit(kAutomaticScaleBit); }
void TyDbViewRepInfo::setAutomaticScale(bool on) { setFlagBit(kAutomaticScaleBit, on); }
bool TyDbViewRepInfo::copiedView() const { return flagBit(kCopiedViewBit); }
// Takes no argument and can only set the mark; assigning from an unmarked record clears it, since
// the whole flag word is copied.
void TyDbViewRepInfo::setCopiedView() { setFlagBit(kCopiedViewBit, true); }

// A stored value beyond the last known style reads as the hidden-edges style: 3 stays 3, while 7
// becomes 1. The block itself is not corrected.
TyDbViewRep::ViewStyleType TyDbViewRepInfo::viewStyleType() const
{
    const uint32_t style = mpViewData->viewStyle;
    return TyDbViewRep::ViewStyleType(style <= kLastViewStyle ? style : kHiddenEdgesStyle);
}

// Clamps as the getter does, so the engine never receives an unknown style from here. The unsigned
// cast turns a negative value into a very large one, which also ends as the hidden-edges style.
void TyDbViewRepInfo::setViewStyleType(TyDbViewRep::ViewStyleType style)
{
    const uint32_t stored = uint32_t(style) <= kLastViewStyle ? uint32_t(style) : kHiddenEdgesStyle;
    mpViewData->viewStyle = tybr::ViewEnums::EViewStyle(stored);
    // The permission is only ever withdrawn here. Style 1 clears it, and going on to style 2 does
    // not bring it back.
    if (mAllowRemoveHiddenLine)
        mAllowRemoveHiddenLine = stored != kHiddenEdgesStyle;
}

// This setting is held in the engine's own enum, so it passes through in both directions without
// conversion or clamping.
tybr::ViewEnums::ERefAndNonRefTreatment TyDbViewRepInfo::refAndNonRefTreatment() const
{
    return mpViewData->refAndNonRefTreatment;
}

void TyDbViewRepInfo::setRefAndNonRefTreatment(tybr::ViewEnums::ERefAndNonRefTreatment treatment)
{
    mpViewData->refAndNonRefTreatment = treatment;
}

tybr::ViewEnums::ESectionStandardPartsSetting TyDbViewRepInfo::sectionStandardPartsSetting() const
{
    return mpViewData->sectionStandardPartsSetting;
}

void TyDbViewRepInfo::SetSectionStandardPartsSetting(tybr::ViewEnums::ESectionStandardPartsSetting setting)
{
    mpViewData->sectionStandardPartsSetting = setting;
}

tybr::ViewEnums::EViewJustification TyDbViewRepInfo::viewJustification() const
{
    return mpViewData->viewJustification;
}

void TyDbViewRepInfo::setViewJustification(tybr::ViewEnums::EViewJustification justification)
{
    mpViewData->viewJustification = justification;
}

// Values above 4 read as a base view, and the setter applies the same limit before storing.
TyDbViewRep::ViewType TyDbViewRepInfo::viewType() const
{
    const uint32_t type = mpViewData->viewType;
    return type <= kLastViewType ? TyDbViewRep::ViewType(type) : TyDbViewRep::kBaseView;
}

void TyDbViewRepInfo::setViewType(TyDbViewRep::ViewType type)
{
    const uint32_t stored = uint32_t(type) <= kLastViewType ? uint32_t(type) : uint32_t(TyDbViewRep::kBaseView);
    mpViewData->viewType = tybr::ViewEnums::EViewType(stored);
}

// The engine and the drawing number the orientations differently, so the getter and setter
// translate in opposite directions and the block holds the engine's value.
TyDbViewRep::ViewOrientType TyDbViewRepInfo::viewOrientType() const
{
    return TyDbViewRepUtil::getViewOrientTypeFromBrnToTyrn(mpViewData->viewOrientType);
}

void TyDbViewRepInfo::setViewOrientType(TyDbViewRep::ViewOrientType orientation)
{
    mpViewData->viewOrientType = TyDbViewRepUtil::getViewOrientTypeFromTyrnToBrn(orientation);
}

tybr::ViewEnums::EGroupType TyDbViewRepInfo::weldmentGroup() const
{
    return mpViewData->weldmentGroup;
}

void TyDbViewRepInfo::setWeldmentGroup(tybr::ViewEnums::EGroupType group)
{
    mpViewData->weldmentGroup = group;
}

// Decides the line type of reference edges when a view is created from this record; see
// referenceEdgeLineTypeOf in the helper.
tybr::ViewEnums::EViewReferenceDataState TyDbViewRepInfo::refDataState() const
{
    return mpViewData->refDataState;
}

void TyDbViewRepInfo::setRefDataState(tybr::ViewEnums::EViewReferenceDataState state)
{
    mpViewData->refDataState = state;
}

double TyDbViewRepInfo::scale() const
{
    return mpViewData->scale;
}

// A bare number no longer belongs to a list entry, so the scale id is cleared; otherwise it could
// name a different scale than the one in use.
void TyDbViewRepInfo::setScale(double scale)
{
    mpViewData->scale = scale;
    mScaleId.setNull();
}

// The number is looked up from the list entry, so the caller passes only the id.
void TyDbViewRepInfo::setScaleId(const TyDbObjectId& scaleId)
{
    TyHvScaleList::getScale(mpViewData->scale, scaleId);
    mScaleId = scaleId;
}

// Takes both values as given without a lookup; the caller must pass a number that agrees with the
// id.
void TyDbViewRepInfo::setScale(const TyDbObjectId& scaleId, double scale)
{
    mpViewData->scale = scale;
    mScaleId = scaleId;
}

double TyDbViewRepInfo::referenceMargin() const
{
    return mpViewData->referenceMargin;
}

void TyDbViewRepInfo::setReferenceMargin(double margin)
{
    mpViewData->referenceMargin = margin;
}

uint32_t TyDbViewRepInfo::weldInstanceId() const
{
    return mpViewData->weldInstanceId;
}

void TyDbViewRepInfo::setWeldmentInstanceId(uint32_t id)
{
    mpViewData->weldInstanceId = id;
}

// The parts of the camera are stored one by one and unchecked: nothing here makes the up vector
// perpendicular to the line from eye to target. Creating a view replaces eye, target and up vector
// with those of the result, but leaves the centre alone.
TyGePoint3d TyDbViewRepInfo::eye() const { return mpViewData->eye; }
void TyDbViewRepInfo::setEye(const TyGePoint3d& eye) { mpViewData->eye = eye; }
TyGePoint3d TyDbViewRepInfo::target() const { return mpViewData->target; }
void TyDbViewRepInfo::setTarget(const TyGePoint3d& target) { mpViewData->target = target; }
TyGeVector3d TyDbViewRepInfo::upVector() const { return mpViewData->upVector; }
void TyDbViewRepInfo::setUpVector(const TyGeVector3d& upVector) { mpViewData->upVector = upVector; }
TyGePoint3d TyDbViewRepInfo::center() const { return mpViewData->center; }
void TyDbViewRepInfo::setCenter(const TyGePoint3d& center) { mpViewData->center = center; }

// The text getters return converted copies, so changing a returned string does not change the
// record.
TyString TyDbViewRepInfo::label() const { return toTyString(mpViewData->label); }
void TyDbViewRepInfo::setLabel(const TyString& label) { mpViewData->label = toWide(label); }
TyString TyDbViewRepInfo::fullFileName() const { return toTyString(mpViewData->fullFileName); }
void TyDbViewRepInfo::setFullFileName(const TyString& name) { mpViewData->fullFileName = toWide(name); }
TyString TyDbViewRepInfo::designView() const { return toTyString(mpViewData->designView); }
TyString TyDbViewRepInfo::LOD() const { return toTyString(mpViewData->levelOfDetail); }
void TyDbViewRepInfo::setLOD(const TyString& name) { mpViewData->levelOfDetail = toWide(name); }
TyString TyDbViewRepInfo::memberName() const { return toTyString(mpViewData->memberName); }
void TyDbViewRepInfo::setMemberName(const TyString& name) { mpViewData->memberName = toWide(name); }
TyString TyDbViewRepInfo::positionalName() const { return toTyString(mpViewData->positionalName); }
void TyDbViewRepInfo::setPositionalName(const TyString& name) { mpViewData->positionalName = toWide(name); }
TyString TyDbViewRepInfo::presentationView() const { return toTyString(mpViewData->presentationView); }
void TyDbViewRepInfo::setPresentationView(const TyString& name) { mpViewData->presentationView = toWide(name); }
TyString TyDbViewRepInfo::weldInstanceName() const { return toTyString(mpViewData->weldInstanceName); }
void TyDbViewRepInfo::setWeldInstanceName(const TyString& name) { mpViewData->weldInstanceName = toWide(name); }

// Also overwrites the presentation view with the same name. To give the two different names, call
// setPresentationView afterwards.
void TyDbViewRepInfo::setDesignView(const TyString& name)
{
    mpViewData->designView = toWide(name);
    mpViewData->presentationView = mpViewData->designView;
}

// The selection set id has no field of its own: it is kept as text in the design view's string.
// Setting a design view name therefore replaces the id, and setting the id replaces the name.
uint64_t TyDbViewRepInfo::selSetId() const
{
    return TyDbViewRepUtil::tyHvStringToUInt64(mpViewData->designView);
}

void TyDbViewRepInfo::setSelSetId(uint64_t id)
{
    // Unlike setDesignView, this leaves the presentation view as it was.
    mpViewData->designView = TyDbViewRepUtil::uInt64ToTyHvString(id);
}

double TyDbViewRepInfo::sectionDepth() const
{
    return mpViewData->sectionDepth;
}

// The minimum applies only while the full-depth flag is off: a depth of 0 is then stored as 3e-5
// and 0.5 stays 0.5. With the flag on, the depth is stored as given, even 0.
void TyDbViewRepInfo::setSectionDepth(double depth)
{
    mpViewData->sectionDepth = sectionFullDepth() ? depth : std::max(depth, kMinimumSectionDepth);
}

tybr::ViewEnums::ESectionParticipation TyDbViewRepInfo::sectionParticipation() const
{
    return mpViewData->sectionParticipation;
}

void TyDbViewRepInfo::setSectionParticipation(tybr::ViewEnums::ESectionParticipation participation)
{
    mpViewData->sectionParticipation = participation;
}

tybr::ViewEnums::ESectionConstrainTo TyDbViewRepInfo::sectionConstrainTo() const
{
    return mpViewData->sectionConstrainTo;
}

void TyDbViewRepInfo::setSectionConstrainTo(tybr::ViewEnums::ESectionConstrainTo constrainTo)
{
    mpViewData->sectionConstrainTo = constrainTo;
}

// The fence shape is independent of the edge type above: changing one leaves the other as it is.
tybr::ViewEnums::EDetailViewFenceType TyDbViewRepInfo::boundaryType() const
{
    return mpViewData->boundaryType;
}

void TyDbViewRepInfo::setBoundaryType(tybr::ViewEnums::EDetailViewFenceType type)
{
    mpViewData->boundaryType = type;
}

// Stored apart from the orientation, which this call does not adjust.
void TyDbViewRepInfo::setViewFrontPlane(tybr::ViewEnums::EFrontViewPlane plane)
{
    mpViewData->frontViewPlane = plane;
}
