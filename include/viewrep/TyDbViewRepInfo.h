#pragma once
// The value record that describes one drawing view to create, regenerate or edit: the settings
// only this system reads, and the projection engine's parameter block, which the record owns and
// the user-interface module hands to the engine unchanged.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepStandard.h"
#include "viewrep/TyHalvornObjEnums.h"
#include "viewrep/TyHvViewEnums.h"

#include <cstdint>
#include <set>
#include <vector>

class TyDbDatabase;
class TyDbViewRepHiddenLineData;
class TyGeCurve3d;

namespace tybr {
struct ViewData;
}

class TYHV_EXPORT TyDbViewRepInfo {
public:
    // Occurrence paths (occurrence ids from the root of a source down), ordered
    // lexicographically.
    using OccurrencePathSet = std::set<std::vector<uint64_t>>;

    // How a detail view draws the model edges at its boundary, in the order of the host detail
    // view style's model-edge kinds.
    enum DetailViewModelEdgeType : int32_t {
        kNoFullBoundary = 0,
        kFullBoundary = 1,
        kFullBoundaryWithConnectLine = 2,
        kJaggedBoundary = 3,
    };

    // The projected-view zone of a record that describes no projected view.
    static constexpr TyHalvornObj::ViewRepZoneType kNoZone = TyHalvornObj::ViewRepZoneType(-1);

    TyDbViewRepInfo();
    // A new engine block, then a copy of everything the other record holds; the projection
    // result is shared, not copied.
    TyDbViewRepInfo(const TyDbViewRepInfo& other);
    // Overwrites this record's engine block in place.
    TyDbViewRepInfo& operator=(const TyDbViewRepInfo& other);
    // Deletes the cut curves and the engine block; the projection result is left alone.
    ~TyDbViewRepInfo();

    // Readers that depend on the drawing's units use the host's working database while this is
    // null.
    TyDbDatabase* database() const { return mpDatabase; }
    void setDatabase(TyDbDatabase* pDatabase) { mpDatabase = pDatabase; }
    // The engine block the record owns.
    tybr::ViewData* viewData() const { return mpViewData; }

    const TyString& viewRepName() const { return mViewRepName; }
    void setViewRepName(const TyString& name) { mViewRepName = name; }
    TyDbViewRep::SourceType sourceType() const { return mSourceType; }
    void setSourceType(TyDbViewRep::SourceType type) { mSourceType = type; }
    // The flag word of a mechanical-design source.
    uint32_t brontuleSourceFlags() const { return mBrontuleSourceFlags; }
    void setBrontuleSourceFlags(uint32_t flags) { mBrontuleSourceFlags = flags; }
    uint32_t sheetId() const { return mSheetId; }
    void setSheetId(const uint32_t& sheetId) { mSheetId = sheetId; }
    TyDbViewRepStandard::DpiResolutionType dpiResolutionType() const { return mDpiResolutionType; }
    void setDpiResolutionType(TyDbViewRepStandard::DpiResolutionType type) { mDpiResolutionType = type; }
    TyDbViewRepStandard::ProjectionType projectionType() const { return mProjectionType; }
    void setProjectionType(TyDbViewRepStandard::ProjectionType type) { mProjectionType = type; }
    TyDbObjectId layoutId() const { return mLayoutId; }
    void setLayoutId(const TyDbObjectId& id) { mLayoutId = id; }
    // The view the record describes; null before the view is created.
    TyDbObjectId viewRepId() const { return mViewRepId; }
    void setViewRepId(const TyDbObjectId& id) { mViewRepId = id; }
    TyDbObjectId parentViewRepId() const { return mParentViewRepId; }
    // Also takes the parent's imported-drawing view id and centre when the parent can be read;
    // otherwise those two stay as they were.
    void setParentViewRepId(const TyDbObjectId& id);
    TyHalvornObj::ViewRepZoneType projectedViewZoneType() const { return mProjectedViewZoneType; }
    void setProjectedViewZoneType(TyHalvornObj::ViewRepZoneType zone) { mProjectedViewZoneType = zone; }
    bool showHatching() const { return mShowHatching; }
    bool showHatchingOverride() const { return mShowHatchingOverride; }
    void setShowHatching(bool show, bool override);
    bool isSectionViewDirectionLeft() const { return mSectionViewDirectionLeft; }
    void setIsSectionViewDirectionLeft(bool left) { mSectionViewDirectionLeft = left; }
    // The identifier letters of a section or detail view.
    const TyString& labelIdentifier() const { return mLabelIdentifier; }
    void setLabelIdentifier(const TyString& identifier) { mLabelIdentifier = identifier; }
    bool showSectionLabel() const { return mShowSectionLabel; }
    void setShowSectionLabel(bool show) { mShowSectionLabel = show; }
    // A view of a chosen part of model space, with the chosen objects kept sorted; turning it
    // off forgets the objects.
    bool isPartialMSView() const { return mPartialMSView; }
    void setPartialMSView(bool partial, const TyDbObjectIdArray& ids);
    bool getPartialMSView(TyDbObjectIdArray& ids) const;
    bool displayFullBoundary() const { return mDisplayFullBoundary; }
    void setDisplayFullBoundary(bool display) { mDisplayFullBoundary = display; }
    bool displayConnectLine() const { return mDisplayConnectLine; }
    void setDisplayConnectLine(bool display) { mDisplayConnectLine = display; }
    DetailViewModelEdgeType detailViewModelEdgeType() const;
    // Any other value than the four kinds changes nothing.
    void setDetailViewModelEdgeType(DetailViewModelEdgeType type);
    // The projection result to apply; the record neither copies nor frees it.
    TyDbViewRepHiddenLineData* viewRepHiddenLineData() const { return mpHiddenLineData; }
    void setViewRepHiddenLineData(TyDbViewRepHiddenLineData* pData) { mpHiddenLineData = pData; }
    // The section or detail view style.
    TyDbObjectId viewStyleId() const { return mViewStyleId; }
    void setViewStyleId(const TyDbObjectId& id) { mViewStyleId = id; }
    // The 3D curves of a section line or detail boundary, owned by the record.
    const TyArray<TyGeCurve3d*>& cutCurves() const { return mCutCurves; }
    // Replaces the record's curves by copies of `curves`, which stay the caller's.
    void setCutCurves(const TyArray<TyGeCurve3d*>& curves);
    const TyArray<int32_t>& vertexTags() const { return mVertexTags; }
    void setVertexTags(const TyArray<int32_t>& tags) { mVertexTags = tags; }
    const TyArray<int32_t>& edgeTags() const { return mEdgeTags; }
    void setEdgeTags(const TyArray<int32_t>& tags) { mEdgeTags = tags; }
    // The key of a cloud-design source.
    const TyString& sourceKey() const { return mSourceKey; }
    void setSourceKey(const TyString& key) { mSourceKey = key; }
    uint64_t parentViewBrontuleId() const { return mParentViewBrontuleId; }
    void setParentViewBrontuleId(uint64_t id) { mParentViewBrontuleId = id; }
    TyGePoint3d parentViewCenter() const { return mParentViewCenter; }
    void setParentViewCenter(const TyGePoint3d& center) { mParentViewCenter = center; }
    const OccurrencePathSet& getExcludedCutBodies() const { return mExcludedCutBodies; }
    void setExcludedCutBodies(const OccurrencePathSet& bodies) { mExcludedCutBodies = bodies; }
    bool isExcludedCutBodiesChanged() const { return mExcludedCutBodiesChanged; }
    void isExcludedCutBodiesChanged(bool changed) { mExcludedCutBodiesChanged = changed; }
    // Cleared for good once the display style with hidden edges (1) is chosen.
    bool isAllowRemoveHiddenLine() const { return mAllowRemoveHiddenLine; }
    void setAllowRemoveHiddenLine(bool allow) { mAllowRemoveHiddenLine = allow; }

    // The rotation of the parent view's border: 600 without a parent view, the open status when
    // the parent cannot be read (the angle is then left as it was).
    Tyrn::ErrorStatus getParentRotationAngle(double& angle) const;

    // The engine block's flag word, bit by bit.
    bool isShaded() const;
    void setIsShaded(bool on);
    bool showTangentEdges() const;
    void setShowTangentEdges(bool on);
    bool foreshortened() const;
    void setForeshortened(bool on);
    bool showInterferenceEdges() const;
    void setshowInterferenceEdges(bool on);
    bool isCustomView() const;
    void setCustomView(bool on);
    bool labelVisibility() const;
    void setLabelVisibility(bool on);
    bool getWeldSymbols() const;
    void setGetWeldSymbols(bool on);
    bool showTrails() const;
    void setShowTrails(bool on);
    bool displayThreadFeatures() const;
    void setDisplayThreadFeatures(bool on);
    bool displayWeldCosmetics() const;
    void setDisplayWeldCosmetics(bool on);
    bool displayWorkFeatures() const;
    void setDisplayWorkFeatures(bool on);
    bool bendEdges() const;
    void setBendEdges(bool on);
    bool deferUpdate() const;
    void setDeferUpdate(bool on);
    bool displayPunchCenter() const;
    void setDisplayPunchCenter(bool on);
    bool previewAllComponents() const;
    void setPreviewAllComponents(bool on);
    bool wantFlatPattern() const;
    void setWantFlatPattern(bool on);
    bool associativeView() const;
    void setAssociativeView(bool on);
    bool getDimensions() const;
    void setGetDimensions(bool on);
    bool isEditing() const;
    void setIsEditing(bool on);
    bool inheritStyle() const;
    void setInheritStyle(bool on);
    bool inheritScale() const;
    void setInheritScale(bool on);
    bool alignToBase() const;
    void setAlignToBase(bool on);
    bool showDefinitionInBaseView() const;
    void setShowDefinitionInBaseView(bool on);
    bool inheritBreaksFromParent() const;
    void setInheritBreaksFromParent(bool on);
    bool inheritBreakoutsFromParent() const;
    void setInheritBreakoutsFromParent(bool on);
    bool inheritSectionsFromParent() const;
    void setInheritSectionsFromParent(bool on);
    bool inheritSliceFromParent() const;
    void setInheritSliceFromParent(bool on);
    bool orientToParent() const;
    void setOrientToParent(bool on);
    bool sectionMethodAligned() const;
    void setSectionMethodAligned(bool on);
    bool sectionFullDepth() const;
    void setSectionFullDepth(bool on);
    bool jagged() const;
    void setJagged(bool on);
    bool automaticScale() const;
    void setAutomaticScale(bool on);
    bool copiedView() const;
    // A copied view stays one: nothing in the record clears the mark.
    void setCopiedView();

    // The other fields of the engine block.
    // 0 to 3 as stored, 1 for anything else.
    TyDbViewRep::ViewStyleType viewStyleType() const;
    // Stores 0 to 3, and 1 for anything else. While removing hidden lines is allowed, choosing
    // style 1 forbids it.
    void setViewStyleType(TyDbViewRep::ViewStyleType style);
    tybr::ViewEnums::ERefAndNonRefTreatment refAndNonRefTreatment() const;
    void setRefAndNonRefTreatment(tybr::ViewEnums::ERefAndNonRefTreatment treatment);
    tybr::ViewEnums::ESectionStandardPartsSetting sectionStandardPartsSetting() const;
    void SetSectionStandardPartsSetting(tybr::ViewEnums::ESectionStandardPartsSetting setting);
    tybr::ViewEnums::EViewJustification viewJustification() const;
    void setViewJustification(tybr::ViewEnums::EViewJustification justification);
    // 0 to 4 pass unchanged both ways; anything else reads and writes as a base view.
    TyDbViewRep::ViewType viewType() const;
    void setViewType(TyDbViewRep::ViewType type);
    // Through the orientation maps between the view's and the engine's numbering.
    TyDbViewRep::ViewOrientType viewOrientType() const;
    void setViewOrientType(TyDbViewRep::ViewOrientType orientation);
    tybr::ViewEnums::EGroupType weldmentGroup() const;
    void setWeldmentGroup(tybr::ViewEnums::EGroupType group);
    tybr::ViewEnums::EViewReferenceDataState refDataState() const;
    void setRefDataState(tybr::ViewEnums::EViewReferenceDataState state);

    // The scale factor, and the annotation scale it was taken from (null for a custom scale).
    double scale() const;
    // A custom scale: forgets the annotation scale.
    void setScale(double scale);
    // Takes the factor of the annotation scale; the factor stays as it was when the scale cannot
    // be read.
    void setScaleId(const TyDbObjectId& scaleId);
    void setScale(const TyDbObjectId& scaleId, double scale);
    TyDbObjectId scaleId() const { return mScaleId; }

    double referenceMargin() const;
    void setReferenceMargin(double margin);
    uint32_t weldInstanceId() const;
    void setWeldmentInstanceId(uint32_t id);
    TyGePoint3d eye() const;
    void setEye(const TyGePoint3d& eye);
    TyGePoint3d target() const;
    void setTarget(const TyGePoint3d& target);
    TyGeVector3d upVector() const;
    void setUpVector(const TyGeVector3d& upVector);
    TyGePoint3d center() const;
    void setCenter(const TyGePoint3d& center);

    TyString label() const;
    void setLabel(const TyString& label);
    TyString fullFileName() const;
    void setFullFileName(const TyString& name);
    TyString designView() const;
    // Writes the presentation view too.
    void setDesignView(const TyString& name);
    TyString LOD() const;
    void setLOD(const TyString& name);
    TyString memberName() const;
    void setMemberName(const TyString& name);
    TyString positionalName() const;
    void setPositionalName(const TyString& name);
    TyString presentationView() const;
    void setPresentationView(const TyString& name);
    TyString weldInstanceName() const;
    void setWeldInstanceName(const TyString& name);
    // The selection set of a model-space view travels as decimal text in the design-view string:
    // the low 32 bits as a signed number, empty for 0. Ids of up to nine digits come back
    // unchanged.
    uint64_t selSetId() const;
    void setSelSetId(uint64_t id);

    double sectionDepth() const;
    // Without full depth the depth is at least 3e-5.
    void setSectionDepth(double depth);
    tybr::ViewEnums::ESectionParticipation sectionParticipation() const;
    void setSectionParticipation(tybr::ViewEnums::ESectionParticipation participation);
    tybr::ViewEnums::ESectionConstrainTo sectionConstrainTo() const;
    void setSectionConstrainTo(tybr::ViewEnums::ESectionConstrainTo constrainTo);
    tybr::ViewEnums::EDetailViewFenceType boundaryType() const;
    void setBoundaryType(tybr::ViewEnums::EDetailViewFenceType type);
    void setViewFrontPlane(tybr::ViewEnums::EFrontViewPlane plane);

private:
    void copyFrom(const TyDbViewRepInfo& other);
    void deleteCutCurves();
    bool flagBit(int bit) const;
    void setFlagBit(int bit, bool on);

    TyDbDatabase* mpDatabase = nullptr;
    tybr::ViewData* mpViewData;
    TyString mViewRepName;
    TyDbViewRep::SourceType mSourceType = TyDbViewRep::kBrontuleSource;
    uint32_t mBrontuleSourceFlags = 0;
    uint32_t mSheetId = 0;
    TyDbViewRepStandard::DpiResolutionType mDpiResolutionType = TyDbViewRepStandard::kDPI_100;
    TyDbViewRepStandard::ProjectionType mProjectionType = TyDbViewRepStandard::kFirstAngleProjection;
    TyDbObjectId mLayoutId;
    TyDbObjectId mViewRepId;
    TyDbObjectId mParentViewRepId;
    TyHalvornObj::ViewRepZoneType mProjectedViewZoneType = kNoZone;
    bool mShowHatching = false;
    bool mShowHatchingOverride = false;
    bool mSectionViewDirectionLeft = true;
    TyString mLabelIdentifier;
    bool mShowSectionLabel = true;
    bool mPartialMSView = false;
    TyDbObjectIdArray mPartialMSViewIds;
    bool mDisplayFullBoundary = true;
    bool mDisplayConnectLine = true;
    TyDbViewRepHiddenLineData* mpHiddenLineData = nullptr;
    TyDbObjectId mViewStyleId;
    TyArray<TyGeCurve3d*> mCutCurves;
    TyArray<int32_t> mVertexTags;
    TyArray<int32_t> mEdgeTags;
    TyDbObjectId mScaleId;
    TyString mSourceKey;
    uint64_t mParentViewBrontuleId = 0;
    TyGePoint3d mParentViewCenter;
    OccurrencePathSet mExcludedCutBodies;
    bool mExcludedCutBodiesChanged = false;
    bool mAllowRemoveHiddenLine = true;
};
