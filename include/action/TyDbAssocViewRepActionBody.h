#pragma once
// The associative action body of a drawing view: it hard-owns the view, keeps the view's
// alignment and label state, and reaches the view's border, parent, label, symbols, style, cut
// definitions and hatch manager through named action parameters.
#include "TyHvExport.h"
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "assoc/TyDbAssocParamBasedActionBody.h"
#include "border/TyDbViewProp.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector2d.h"
#include "pal/TyString.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRep.h"

#include <cstdint>
#include <optional>
#include <vector>

class TyDbAssocDependency;
class TyDbBlockReference;
class TyDbDatabase;
class TyDbIdMapping;
class TyDbLine;
class TyDbViewRepImage;

class TYHV_EXPORT TyDbAssocViewRepActionBody : public TyDbAssocParamBasedActionBody {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocViewRepActionBody);
    // Registers the class as rxInit does and hands the host the callback when this call made the
    // class; a class already registered is left as it is.
    static void rxInit(TyRxAppNameChangeFuncPtr pAppNameCallBack);

    // Bits of the filed flag word.
    enum Flag : uint32_t {
        kAlignmentBroken = 0x01,
        kAlignmentChangeToReport = 0x02,
        kNoAlignment = 0x04,
        kNeedBeErased = 0x08,
        kShowLabelOverride = 0x10,
    };

    // What changed since the last evaluation; kept in memory and in undo only.
    enum DirtyFlag : uint32_t {
        kViewStyleDirty = 0x01,
        kViewBorderDirty = 0x02,
        kViewLabelTextDirty = 0x04,
        kViewScaleDirty = 0x08,
        kViewLabelCreated = 0x10,
        kViewIdentifierDirty = 0x20,
    };

    // What the next label update does with the label's visibility: 0 nothing, 1 show, any
    // other value hide.
    enum InitialLabelVisibility : int32_t {
        kLabelVisibilityNone = 0,
        kLabelVisibilityShow = 1,
        kLabelVisibilityHide = 2,
    };

    // The direction of the line along which a view stays aligned to its parent.
    enum AlignmentTypeEnum : int32_t {
        kAlignmentNone = 0,
        kAlignmentHorizontal = 1,
        kAlignmentVertical = 2,
        kAlignmentOther = 3,
    };

    // The names of the action's parameters.
    static constexpr const char16_t* kCurrentViewBorderParamName = u"CurrentViewBorderParamName";
    static constexpr const char16_t* kTopBlkRefParamName = u"TopBlkRefParamName";
    static constexpr const char16_t* kViewRepParamName = u"ViewRepParamName";
    static constexpr const char16_t* kViewLabelParamName = u"ViewLabelParamName";
    static constexpr const char16_t* kViewSymbolParamName = u"ViewSymbolParamName";
    static constexpr const char16_t* kViewStyleParamName = u"ViewStyleParamName";
    // Followed by the definition's index in decimal.
    static constexpr const char16_t* kCutDefinitionParamName = u"CutDefinitionParamName";
    static constexpr const char16_t* kHatchManagerParamName = u"HatchManagerParamName";

    // The name of the round-trip section that carries a detail view's real flags.
    static constexpr const char16_t* kRoundTripSectionName = u"TYRN_ROUNDTRIP_2016_TYDBVIEWREPACTIONBODY";

    // Every field zero except the rotation distance (1.0); no alignment until one is given.
    TyDbAssocViewRepActionBody();
    // A drag preview still held (a drag that never ended) goes with the body.
    ~TyDbAssocViewRepActionBody() override;

    // Makes the action and body of a new view through the factory, the arguments passed on in
    // their order.
    static Tyrn::ErrorStatus createInstance(const TyDbObjectId& viewId, const TyDbObjectId& viewportId,
                                            const TyDbObjectId& parentViewportId, TyDbObjectId& actionId,
                                            TyDbObjectId& bodyId);

    // The view the body hard-owns; no open check.
    TyDbObjectId viewRepId() const;
    // Always eOk.
    Tyrn::ErrorStatus setViewRepId(const TyDbObjectId& viewRepId);
    // Radians: 0 horizontal, pi/2 vertical; no open check.
    double alignmentAngle() const;

    bool isShowLabelOverriden() const;
    void setShowLabelOverride(bool overridden);
    // The view is erased at its next evaluation.
    bool isNeedBeErased() const;
    void setNeedBeErased(bool needBeErased);

    void clearDirtyFlags();
    void setDirtyFlag(DirtyFlag flag);

    InitialLabelVisibility initialLabelVisibility() const;
    // No open check.
    void setInitialLabelVisibility(InitialLabelVisibility visibility);

    // Parameters. setCurrentAndParentViewport erases every parameter and makes the border,
    // top block reference and (with a parent) parent-action parameters again; what was added
    // before a failure stays.
    Tyrn::ErrorStatus setCurrentAndParentViewport(const TyDbObjectId& viewBorderId,
                                                  const TyDbObjectId& parentViewRepId);
    // Points the top block reference parameter at the view's current sketch block reference.
    Tyrn::ErrorStatus resetTopLevelCompoundId();
    Tyrn::ErrorStatus setViewLabel(const TyDbObjectId& labelId);
    // Symbols accumulate, one parameter each.
    Tyrn::ErrorStatus setViewSymbol(const TyDbObjectId& symbolId);
    // eInvalidInput for an object that is not a model-documentation view style; an existing
    // style parameter keeps its identity.
    Tyrn::ErrorStatus setViewStyle(const TyDbObjectId& styleId);
    // Replaces every cut-definition parameter of that index with one for the definition.
    Tyrn::ErrorStatus setDefinitionId(const TyDbObjectId& definitionId, uint16_t index);
    Tyrn::ErrorStatus removeDefinitionParameters(uint16_t index);
    Tyrn::ErrorStatus attachHatchManager(const TyDbObjectId& hatchManagerId);

    // The targets of the parameters; null when the parameter is missing or does not open.
    TyDbObjectId currentViewport() const;
    TyDbObjectId currentViewBorder() const;
    TyDbObjectId viewLabel() const;
    TyDbObjectId viewStyle() const;
    TyDbObjectId parentViewport() const;
    TyDbObjectId parentViewBorder() const;
    TyDbObjectId hatchManager() const;
    // Empties the array first.
    void viewRepHatches(TyDbObjectIdArray& hatchIds) const;

    // Alignment. The stored type comes from the stored data only (kNoAlignment and the angle,
    // within 1e-6 of 0 or pi/2); the current type is none while the alignment is broken.
    AlignmentTypeEnum getOriginalAlignmentType() const;
    bool canBreakOrRepairAlignment() const;
    bool isAligned() const;
    bool isHorizontalAligned() const;
    // True when the alignment was broken by this call; a broken or a missing alignment stays.
    bool breakAlignment();
    void repairAlignment();
    // Given once when the view is made: aligned along the angle (a view below or left of its
    // parent stores the same angle as one above or right of it), or not aligned; an angle that
    // is not finite gives no line to align on, so the view is not aligned.
    void updateConstraintType(bool aligned, double angle);
    // Reports a pending alignment change to the events interface, when one is installed.
    void notifyAlignmentChange();

    // Symbols: the symbol on the parent view that defines this view, or null; every symbol
    // parameter's target (detail symbols only when asked).
    TyDbObjectId viewSymbol() const;
    void viewSymbols(TyDbObjectIdArray& symbolIds, bool withDetailSymbols) const;

    // Label. A view without a usable label (none, or erased) shows none; showing one makes it,
    // hiding it makes nothing. eNullBlockName without label parameter (offset, position), border,
    // border owner or style (making a label); eInvalidInput for a position out of range.
    Tyrn::ErrorStatus getShowViewLabel(bool& show) const;
    Tyrn::ErrorStatus setShowViewLabel(bool show, bool setOverride);
    Tyrn::ErrorStatus getViewLabelOffset(TyGeVector2d& offset, bool bySide) const;
    Tyrn::ErrorStatus setViewLabelOffset(const TyGeVector2d& offset, bool bySide) const;
    Tyrn::ErrorStatus getViewLabelPosition(TyDbViewProp::LabelPositionType& position) const;
    Tyrn::ErrorStatus setViewLabelPosition(TyDbViewProp::LabelPositionType position) const;

    // Section hatches.
    Tyrn::ErrorStatus getShowHatch(bool& show) const;
    Tyrn::ErrorStatus setShowHatch(bool show, bool secondFlag);

    // Symbols: takes the symbol's parameter off the action, with the symbol's sketch; always eOk.
    Tyrn::ErrorStatus removeViewSymbolParam(const TyDbObjectId& symbolId);
    // Deletes the view's sketch of the symbol (recorded for undo); eNullObjectId for a null
    // symbol or a view without sketch manager, the view's open status when it does not open.
    Tyrn::ErrorStatus removeViewSymbol(const TyDbObjectId& symbolId);

    // Cloning of views: cloning a view tells the events interface only while the top of this
    // process-wide stack is true; an empty stack counts as false.
    static std::vector<bool> msEnableDeepCloneStack;
    static bool isDeepCloneEnabled();

    // Deep cloning of views. The host's clone operations are bracketed by these (sibling modules
    // call them): each operation pushes its own entry, saying whether views may be cloned in it,
    // and pops it at its end; an insert pops at the insert's end instead. A pop with nothing
    // pushed is ignored.
    static void onBeginDeepClone(TyDbDatabase* pDatabase, TyDbIdMapping& idMap);
    static void onEndDeepClone(TyDbIdMapping& idMap);
    static void onEndInsert(TyDbDatabase* pDatabase);
    static void onAbortDeepClone(TyDbIdMapping& idMap);
    static bool isInDeepClone();
    // Replaces the innermost operation's entry; nothing when no clone is in progress.
    static void enableDeepClone(bool enable);
    // While set, the clean-up of a clone made with view cloning off leaves a cloned viewport.
    static void skipViewportDeepCloneErase(bool skip);
    static bool mSkipViewportDeepCloneErase;
    // With view cloning on, a cloned viewport brings its whole action along; with it off,
    // whatever part of a view was cloned is erased again after the clone.
    Tyrn::ErrorStatus addMoreObjectsToDeepCloneOverride(TyDbIdMapping& idMap, TyDbObjectIdArray& ids) const override;
    Tyrn::ErrorStatus postProcessAfterDeepCloneOverride(TyDbIdMapping& idMap) override;

    // The drag preview drawn with the border while it is dragged: made (with the alignment line
    // when asked), brought up to date (answers whether it is shown) and released.
    void createTransientEnts(bool withLine);
    bool processTransientsForViewBorder(bool force, bool unused);
    void cleanupTransientEnts();

    // Evaluation: each changed dependency is recorded as dirty bits, then the view's border,
    // scale, symbols, viewports, notifications, hatches and label are brought in line, in that
    // order, and the action is marked up to date.
    void evaluateOverride() override;
    Tyrn::ErrorStatus evaluateDependencyOverride(TyDbAssocDependency* pDependency) override;
    // Releases the drag preview at the end or abort of a drag; always eOk.
    Tyrn::ErrorStatus dragStatusOverride(TyDb::DragStat status) override;

    // The message printed when rotating a view's border broke its alignment.
    static constexpr int kAlignmentBrokenByRotationMessage = 510;
    // The error reported to the evaluation callback for an action that erases itself.
    static constexpr int kViewActionErasedError = 20095;

    // The round-trip section of a detail view's flags: eNotApplicable when nothing is written
    // (flags exactly kNoAlignment, the view not a detail view or not openable) and when there is
    // no section to take back.
    Tyrn::ErrorStatus roundTripOut();
    Tyrn::ErrorStatus roundTripIn();

    Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo) override;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // Erasing (outside undo) marks cut descendants for erasure, drops the inherited scale of
    // the children, erases the view and, when nothing else uses it, the view's source.
    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    friend class TyDbAssocViewRepActionBodyTestPeer;
    // The navigation utility updates the label at once after a detail symbol's model-edge change.
    friend class TyDbAssocViewRepActionBodyUtil;

    void setFlag(uint32_t bits);
    void unsetFlag(uint32_t bits);
    bool isFlagOn(uint32_t bits) const;
    bool isViewStyleAssocStatusDirty() const;
    bool isViewBorderAssocStatusDirty() const;
    bool isViewLabelAssocStatusDirty() const;
    bool isViewLabelUpdateNeeded() const;
    bool isViewLabelFieldEvaluationNeeded() const;
    AlignmentTypeEnum getCurrentAlignmentType() const;
    // The body's database is replaying an undo or a redo.
    bool isCurrentlyUndoing() const;

    // The flags filed with the file filer: a detail view's real flags go to the round-trip
    // section and kNoAlignment is filed in their place.
    uint32_t flagsToFile(TyDb::FilerType filerType) const;
    // Version 0 data: the legacy alignment type becomes the flag and the angle.
    void applyLegacyAlignmentType(uint32_t legacyType);
    // The flags of the body's round-trip section, which is taken out of the body (`flags` stays
    // empty when the section holds none); eNotApplicable when there is no section.
    Tyrn::ErrorStatus takeRoundTripFlags(std::optional<uint32_t>& flags);
    // Reading a drawing takes the section before the record is stored, with the host part that
    // holds it (`part`, read) already stored: a failure on the way (a status or an exception)
    // stores the host part back, so that the read fails with the body as it was.
    Tyrn::ErrorStatus takeRoundTripInto(std::optional<uint32_t>& flags, TyDbFiledHostPart& part);
    void updateTemplateViewType();
    void eraseViewAndUnusedSource();
    bool IsParentViewErased() const;

    // Evaluation steps.
    // Clears the dirty bits and marks the action up to date, telling its network.
    void finishUpToDate();
    // Whether the evaluation has nothing to update: another document's database, a maximized
    // viewport, or the suspended application outside a drag.
    bool isEvaluationToFinishAtOnce(TyDbAssocDraggingState state) const;
    // The steps between the unlocking of the view-edge layers and their relocking.
    void updateViewFromDependencies(TyDbAssocDraggingState state);
    bool isCurrentBorderInDragging() const;
    bool processTransientEntsForDragging(TyDbAssocDraggingState state);
    void transformAssocEntities(TyDbAssocDraggingState state, const TyDbObjectIdArray& entityIds);
    // What a changed dependency on an object of each kind records.
    void hatchChanged(const TyDbObjectId& hatchId);
    void labelTextChanged(const TyDbObjectId& mtextId);
    void viewStyleChanged(const TyDbObjectId& styleId);
    void viewSymbolChanged(const TyDbObjectId& symbolId);
    // The section view style that governs the view's hatches, the action's own style taken
    // over when the view holding the governing style is this view; null without one.
    TyDbObjectId governingSectionStyle();

    // Erased and broken dependencies.
    bool processErasedOrBrokenDependencies();
    void processErasedOrBrokenParameters();
    bool canEraseMe() const;
    // Marks the action erased, reporting it to the evaluation callback, and takes this view's
    // defining symbol off the parent's action.
    void markErased();
    void removeErasedParameter(const TyDbObjectId& paramId, const TyString& name, const TyDbObjectId& symbolId);

    // Deep cloning with view cloning off: what got cloned of the view goes again.
    Tyrn::ErrorStatus eraseClonedAction(const TyDbObjectId& bodyCloneId);
    Tyrn::ErrorStatus eraseClonedParts(TyDbIdMapping& idMap) const;

    // Following the parent view.
    bool isChildViewFollowAlignment() const;
    static bool isRotateCommand();
    void breakAlignmentIfViewIsRotated(bool& broken);
    void updateCurrentViewBorderFromParentViewBorder(TyDbAssocDraggingState state);
    // The steps of following: whether a drag sample lets the view follow (and what the user's
    // drag of the view's own border did to its alignment), the start of a rotation, the movement
    // that puts the view where its parent and alignment want it, and applying it.
    bool followsDuringDrag(TyDbAssocDraggingState state);
    bool isOwnBorderDraggedByUser() const;
    bool keepsAlignmentAfterOwnDrag(TyDbAssocDraggingState state);
    bool regainsAlignmentAfterOwnDrag(TyDbAssocDraggingState state, TyDbViewRep::ViewType type);
    void recordRotationStart();
    void followParentViewBorder(TyDbAssocDraggingState state);
    bool computeFollowingMovement(TyDbAssocDraggingState state, TyDbViewRep::ViewType& type,
                                  TyGeMatrix3d& movement) const;
    bool carryThroughDrag(TyGePoint3d& followed, TyGePoint3d& center) const;
    TyGePoint2d pointOnSectionNormal(const TyGePoint2d& target, const TyGePoint2d& current) const;
    void turnWithParent(const TyGePoint3d& pivot, TyGeMatrix3d& movement) const;
    void turnDetailWithParent(TyGeMatrix3d& movement) const;
    void moveBorder(const TyGeMatrix3d& movement) const;
    void moveHatches(const TyGeMatrix3d& movement) const;

    // Notifications, scale and section hatches.
    void notifyViewRepChanges();
    bool updateViewScaleImmediately();
    void updateImageViewportFromModelViewport();
    Tyrn::ErrorStatus updateHatches();
    // Puts the view's block reference and image on the border's layer.
    void moveViewEntitiesToBorderLayer() const;

    // Symbols and label, kept in step by evaluation.
    void updateViewSymbols(TyDbAssocDraggingState state);
    void processTransientDetailSymbol();
    void updateParentDetailSymbol();
    void symbolsChangedImmediately();
    bool isSymbolChangedDirectly(const TyDbObjectId& symbolId);
    // Whether the definition of the view's sketch of the symbol differs from the one last
    // evaluated.
    bool isSymbolDefinitionChanged(const TyDbObjectId& symbolId) const;
    void updateViewLabel(TyDbAssocDraggingState state, bool borderDragged);
    // The steps of the label update: the defining symbol takes the view's style, the label
    // follows a changed style (false when that made the label, which then needs no placing), or
    // keeps the user's hand edit or its place, then its fields and frame are brought up to date.
    void updateSymbolStyle(const TyDbObjectId& styleId, const TyDbObjectId& symbolId);
    void updateLabelFromStyle(TyDbAssocDraggingState state, const TyDbObjectId& styleId,
                              const TyDbObjectId& borderId, const TyDbObjectId& symbolId);
    void updateLabelPlacement(TyDbAssocDraggingState state, bool borderDragged, const TyDbObjectId& styleId,
                              const TyDbObjectId& borderId, const TyDbObjectId& symbolId);
    void refreshLabel(TyDbAssocDraggingState state);
    // The label parameter's update; true when it made the label's text again.
    bool runLabelParamUpdate(TyDbAssocDraggingState state, const TyDbObjectId& styleId,
                             const TyDbObjectId& borderId, const TyDbObjectId& symbolId);
    // The label made, appended to the border's block, attached to the action and placed.
    Tyrn::ErrorStatus createViewLabel();

    // The nesting of evaluations that share one unlocking of the view-edge layers.
    static uint32_t msLayerUnlockNesting;

    Tyrn::ErrorStatus addSingleDependencyParam(const TyDbObjectId& targetId, const TyString& name, bool readDependency,
                                               bool writeDependency, int& paramIndex);
    Tyrn::ErrorStatus addParentViewParam(const TyDbObjectId& parentViewRepId);
    Tyrn::ErrorStatus removeParamsAtName(const TyString& name);

    TyDbHardOwnershipId mViewRepId;
    uint32_t mFlags = 0;
    double mAlignmentAngle = 0.0;
    bool mShowAlignmentLine = false;
    TyDbLine* mpTransientLine = nullptr;
    TyDbBlockReference* mpTransientBlockRef = nullptr;
    TyDbViewRepImage* mpTransientImage = nullptr;
    bool mBorderDraggedByUser = false;
    uint32_t mDirtyFlags = 0;
    InitialLabelVisibility mInitialLabelVisibility = kLabelVisibilityNone;
    double mRotateStartParentAngle = 0.0;
    double mRotateCenterDistance = 1.0;
};

// The same as TyDbAssocViewRepActionBody::skipViewportDeepCloneErase, for sibling modules that look
// it up by name.
extern "C" TYHV_EXPORT void setViewRepActionBodyDeepCloneViewportEraseSkip(bool skip);
