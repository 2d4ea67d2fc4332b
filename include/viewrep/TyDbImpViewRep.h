#pragma once
// Internal to the module: shared between its folders, not exported.
// The implementation of a drawing view: every setting and flag of the view, the ids of the
// database objects that make it up, its in-memory companions (logical tree, sketch manager,
// body manager, geometry projector) and the queries the rest of the system asks of a view.
// Getters assert that the owning view is open for read, setters that it is open for write.
#include "border/TyDbViewProp.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "output/TyHvViewEdgeType.h"
#include "pal/TyString.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepBlockRegeneration.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewrep/TyDbViewRepStandard.h"

#include <cstdint>
#include <functional>
#include <vector>

class TyDbAssocViewRepHatchManager;
class TyDbAuditInfo;
class TyDbBlockTableRecord;
class TyDbDatabase;
class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbIdMapping;
class TyDbObject;
class TyDbViewRepBodyManager;
class TyDbViewRepGeometryProjector;
class TyDbViewRepHiddenLineData;
class TyDbViewRepLogical;
class TyDbViewport;
class TyGeMatrix3d;
class TyRxClass;
class TyRxObject;
class TyRxSketchManager;
namespace tybr::DVO {
class ResultReader;
struct ImageInfo;
}

class TyDbImpViewRep {
public:
    // The implementation of a view, for the module's own code: the view's public interface does
    // not show it.
    static TyDbImpViewRep* of(const TyDbViewRep* pView) { return pView->mpImp; }

    // Bits of the flag word.
    enum Flag : uint32_t {
        kShaded = 1u << 0,
        kLabelVisible = 1u << 1,
        kDirtyBeforeLastSave = 1u << 2,
        kMSViewSnapshotDirty = 1u << 3,
        kBendExtentVisible = 1u << 4,
        kTrailVisible = 1u << 5,
        kInheritScale = 1u << 6,
        kNoAssociativeSupport = 1u << 7,
        kTangentEdgesVisible = 1u << 8,
        kForeshortened = 1u << 9,
        kInterferenceEdgesVisible = 1u << 10,
        kThreadEdgesVisible = 1u << 11,
        kNotInheritSections = 1u << 12,
        kHiddenLineToggled = 1u << 13,
        kAutomaticScale = 1u << 14,
    };
    // The bit of the style word that makes a view take its parent's style.
    static constexpr uint32_t kInheritStyleBit = 4;

    // Every setting at its default, with a new body manager.
    explicit TyDbImpViewRep(TyDbViewRep* pOwner);
    // Deletes the companions; the body manager's loaded cut bodies stay.
    virtual ~TyDbImpViewRep();
    // Never copied: a copy would share the companions.
    TyDbImpViewRep(const TyDbImpViewRep&) = delete;
    TyDbImpViewRep& operator=(const TyDbImpViewRep&) = delete;

    // What the view adds when it is undone in part, cloned or erased; the view calls them after
    // the host's base operation (erase: before it).
    virtual Tyrn::ErrorStatus applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass);
    virtual Tyrn::ErrorStatus subDeepClone(TyDbObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                           bool isPrimary) const;
    virtual Tyrn::ErrorStatus subWblockClone(TyRxObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                             bool isPrimary) const;
    Tyrn::ErrorStatus subErase(bool erasing);
    // The view's checks in audit pass 2, after the host's base audit of the view: its block
    // reference, border and, when shaded, its image and image viewport.
    Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo);

    // The versions of the view's record: 1 is written, 0 is still read. The companions filed
    // inside the record are handed the version to read with.
    enum ViewRepVersion : int32_t {
        kViewRepVersion0 = 0,
        kViewRepVersion1 = 1,
        kCurrentViewRepVersion = kViewRepVersion1,
    };
    // The view's record in binary and text filing. A record that fails to read answers its
    // failure and leaves the view as it was; a whole one is taken together with the host part
    // the view read before it (`storeHostPart`, which cannot fail; none when only the view's own
    // fields are read). Reading from a drawing ends with roundTripIn.
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, const std::function<void()>& storeHostPart = [] {});
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, const std::function<void()>& storeHostPart = [] {});
    // The round-trip section of a cloud-sourced view's excluded cut bodies, for formats that do
    // not file them: eNotApplicable for a view of another source, and when taking back a
    // section the view does not hold. Taking one back adds its paths to the view's and removes
    // it, or changes neither.
    Tyrn::ErrorStatus roundTripOut();
    Tyrn::ErrorStatus roundTripIn();

    // The owning view; no open check.
    TyDbViewRep* self() const { return mpOwner; }

    // The companions; null while the view has none. The sketch manager has no open check.
    TyDbViewRepLogical* logical() const;
    TyRxSketchManager* getSketchManager() const { return mpSketchManager; }
    TyDbViewRepBodyManager* bodyManager() const;
    // Made on first call; its view is set to the owner on every call.
    TyDbViewRepGeometryProjector* projector() const;

    // The ids of the objects that make up the view.
    TyDbObjectId viewBlockReference() const;
    TyDbObjectId viewBorderId() const;
    TyDbObjectId getSourceId() const;
    void setSourceId(const TyDbObjectId& id);
    TyDbObjectId getOrientationId() const;
    void setOrientationId(const TyDbObjectId& id);
    TyDbObjectId getOrientationDefId() const;
    void setOrientationDefId(const TyDbObjectId& id);
    // No open check.
    TyDbObjectId getImageEntityId() const { return mImageEntityId; }
    TyDbObjectId getImageViewportId() const;
    // The first cut definition, in the view's order, whose class derives from `pClass`.
    TyDbObjectId cutDefinition(const TyRxClass* pClass) const;
    // No open check.
    bool hasCutDefinition() const { return !mCutDefinitionIds.isEmpty(); }
    TyDbObjectId selSetObjId() const;
    void setSelSetObjId(const TyDbObjectId& id);
    // Whether the view shows a chosen part of model space: it has a selection set.
    bool isPartialMSView() const;
    TyDbObjectId viewStyleId() const;
    // eInvalidInput, and nothing changes, for an id whose object is not a model-documentation
    // view style.
    Tyrn::ErrorStatus setViewStyleId(const TyDbObjectId& id);

    TyDbViewRep::ViewType viewType() const;
    void setViewType(TyDbViewRep::ViewType type);
    TyDbViewRep::ViewOrientType viewOrientType() const;
    void setViewOrientType(TyDbViewRep::ViewOrientType orientation);
    // The style word without the inherit-style bit.
    TyDbViewRep::ViewStyleType viewStyleType() const;
    // Keeps the inherit-style bit. Choosing a style that shows hidden edges marks the hidden
    // lines toggled, for good.
    void setViewStyleType(TyDbViewRep::ViewStyleType style);
    bool inheritViewStyle() const;
    // Takes effect only while the installed events interface replaces mechanical-design views.
    void setInheritViewStyle(bool inherit);
    TyDbViewProp::LineType referenceEdgeLineType() const;
    void setReferenceEdgeLineType(TyDbViewProp::LineType lineType);
    TyDbViewRepStandard::DpiResolutionType dpiResolutionType() const;
    void setDpiResolutionType(TyDbViewRepStandard::DpiResolutionType type);
    TyDbViewRepStandard::ProjectionType projectionType() const;
    void setProjectionType(TyDbViewRepStandard::ProjectionType type);

    // The stored scale, or (stored false) the scale the view border carries, falling back to the
    // stored one when the border cannot be opened.
    double scale(bool stored) const;
    // The scale setters write-enable the view without marking it modified.
    // A custom scale: forgets the annotation scale.
    void setScale(double scale);
    // The record's annotation scale and its factor when it names one, else the engine block's
    // scale as a custom scale.
    void setScale(const TyDbViewRepInfo* pInfo);
    // The stored annotation scale (null for a custom scale), or (stored false) the one the view
    // border remembers, falling back to the stored one when the border cannot be opened.
    TyDbObjectId scaleId(bool stored) const;
    // Takes the factor of the annotation scale; the factor stays when the scale cannot be read.
    void setScaleId(const TyDbObjectId& scaleId);
    // As setScaleId, and gives the view border that standard scale when the border can be
    // changed.
    void setAutomaticScaleId(const TyDbObjectId& scaleId);

    // The flag word. Gated setters take effect only while the installed events interface
    // replaces mechanical-design views.
    uint32_t flags() const;
    bool isShaded() const;
    void setIsShaded(bool on);
    bool labelVisibility() const;
    void setLabelVisibility(bool on);
    bool isDirtyBeforeLastSave() const;
    void setDirtyBeforeLastSave(bool on);
    bool isMSViewSnapshotDirty() const;
    void setMSViewSnapshotDirty(bool on);
    bool bendExtentVisibility() const;
    void setBendExtentVisibility(bool on);
    bool trailVisibility() const;
    void setTrailVisibility(bool on);
    bool inheritScale() const;
    void setInheritScale(bool on);
    bool hasNoAssociativeSupport() const;
    void setHasNoAssociativeSupport(bool on);
    bool tangentEdgeVisibility() const;
    void setTangentEdgeVisibility(bool on);
    bool foreshortened() const;
    void setForeshortened(bool on);
    bool interferenceEdgesVisibility() const;
    void setInterferenceEdgesVisibility(bool on);
    bool threadEdgesVisibility() const;
    void setThreadEdgesVisibility(bool on);
    bool inheritSections() const;
    void setInheritSections(bool inherit);
    bool automaticScale() const;
    void setAutomaticScale(bool on);
    // No open check.
    bool isHiddenLineToggled() const { return (mFlags & kHiddenLineToggled) != 0; }

    // Both texts are filed in text groups: one holding a NUL character is refused
    // (eInvalidInput) and the stored one stays.
    const TyString& label() const;
    Tyrn::ErrorStatus setLabel(const TyString& label);
    TyString designView() const;
    Tyrn::ErrorStatus setDesignView(const TyString& designView);
    // The id of the view in an imported mechanical-design drawing.
    uint64_t brontuleDrawingViewId() const;
    void setBrontuleDrawingViewId(uint64_t id);
    // In memory only.
    uint32_t viewIndex() const;
    void setViewIndex(uint32_t index);
    TyGePoint2d localViewBasePoint() const;
    void setLocalViewBasePoint(const TyGePoint2d& point);
    double localRotationAngle() const;
    void setLocalRotationAngle(double angle);
    // In memory only.
    bool isUnresolved() const;
    void setUnresolved(bool unresolved);
    const TyDbViewRepInfo::OccurrencePathSet& getExcludedCutBodies() const;
    void setExcludedCutBodies(const TyDbViewRepInfo::OccurrencePathSet& bodies);

    // The queries that read the view's companion objects; an object that cannot be opened gives
    // the neutral answer named.
    // The viewport the view block reference is drawn in; null.
    TyDbObjectId viewportId() const;
    // The centre of that viewport; the origin.
    TyGePoint3d center() const;
    // The viewport's view target on the sheet; (0, 0).
    TyGePoint2d viewBasePoint() const;
    // The rotation of the view border; 0.
    double rotationAngle() const;
    // The camera of the orientation object: 600 without one, else the open status.
    Tyrn::ErrorStatus camera(TyGePoint3d& eye, TyGePoint3d& target, TyGeVector3d& upVector) const;
    // Writes the camera into the orientation object; nothing when it cannot be opened.
    void setCamera(const TyGePoint3d& eye, const TyGePoint3d& target, const TyGeVector3d& upVector);
    // The type of the source, erased or not; none.
    TyDbViewRep::SourceType sourceType() const;
    // The layout holding the viewport; null.
    TyDbObjectId layoutId() const;
    // The geometry block; null.
    TyDbObjectId blockTableRecordId() const;
    // The position of the view block reference; the origin.
    TyGePoint3d blockReferencePosition() const;
    // The sketch block reference; null without a sketch manager.
    TyDbObjectId blockReference() const;

    // The matrices between the view's spaces. Each sets `xform` to the identity and asserts read
    // on the view; a block reference that cannot be opened (for read, as a block reference)
    // leaves the identity and answers its open status. The view model space is the view
    // block's, the sketch model space the sketch block's; model space holds the sketch block
    // reference, and paper space is reached through the view's viewport.
    // B(sketch block reference) x B(view block reference).
    Tyrn::ErrorStatus viewModelSpaceToModelSpaceXform(TyGeMatrix3d& xform) const;
    // P(viewport) x viewModelSpaceToModelSpaceXform.
    Tyrn::ErrorStatus viewModelSpaceToPaperSpaceXform(TyGeMatrix3d& xform) const;
    // B(sketch block reference).
    Tyrn::ErrorStatus sketchModelSpaceToModelSpaceXform(TyGeMatrix3d& xform) const;
    // P(viewport) x sketchModelSpaceToModelSpaceXform.
    Tyrn::ErrorStatus sketchModelSpaceToPaperSpaceXform(TyGeMatrix3d& xform) const;
    // The inverse of B(view block reference).
    Tyrn::ErrorStatus sketchModelSpaceToViewModelSpaceXform(TyGeMatrix3d& xform) const;
    // B(left) x B(right) of two block references opened for read together; the identity and the
    // status of the first open that fails otherwise.
    static Tyrn::ErrorStatus blockTransformProduct(const TyDbObjectId& leftId, const TyDbObjectId& rightId,
                                                   TyGeMatrix3d& xform);

    // Moves the image viewport and then the view block reference to the layer, passing the
    // arguments to the host entity's setLayer; the view's main viewport, border and geometry stay
    // where they are. eNotApplicable, and nothing moved, without an image viewport; otherwise the
    // status of the last step: opening or upgrading an entity, or setting its layer. The view
    // block reference is left when the image viewport refuses or the view has none.
    Tyrn::ErrorStatus setLayer(const char16_t* layerName, bool doSubents, bool allowHiddenLayer);
    Tyrn::ErrorStatus setLayer(const TyDbObjectId& layerId, bool doSubents, bool allowHiddenLayer);

    // The one filed code of a view type and orientation. A dependent view reads back with the
    // dependent orientation, and so does a base orientation outside the packed set; codes
    // written by older files read as their orientation, and unknown codes as the fallback.
    static uint32_t packViewTypeCode(TyDbViewRep::ViewType type, TyDbViewRep::ViewOrientType orientation);
    static void unpackViewTypeCode(uint32_t code, TyDbViewRep::ViewType& type,
                                   TyDbViewRep::ViewOrientType& orientation);

    // Hides the bend centre lines of a flat pattern seen from the side opposite to their bend:
    // false without a record or when the viewport cannot be read, true otherwise.
    bool updateBendCenterLineVisibility(const TyDbViewRepInfo* pInfo);

    // The view's geometry block and block references. Model space holds the sketch block
    // reference, drawn only in the view's main viewport; its sketch block holds the view block
    // reference, whose block (the view block) holds the generated curves.
    // The kind of reference createAndInsertBlock makes: a view block reference, or (any other
    // value) a plain block reference.
    enum BlockType : int32_t {
        kViewRepBlockReference = 0,
        kPlainBlockReference = 1,
    };
    // Regenerates the view block from the projection result through the result reader and the
    // output sink, then places the viewport, sizes the border, re-places the hatches and
    // refreshes the image. The first failing step's status; 506 when the logical tree cannot
    // be made.
    Tyrn::ErrorStatus generateGraphicEntities(const TyGePoint3d& basePoint, const TyDbViewRepHiddenLineData* pResult,
                                              TyDbAssocViewRepHatchManager* pHatchManager,
                                              const TyDbViewRepInfo* pInfo);
    // Makes the view block and its reference in a new sketch block referenced from model space,
    // both shown in the main viewport only, and the view's sketch manager.
    Tyrn::ErrorStatus generateBlockReferenceForView(TyDbViewRepInfo* pInfo, const TyDbObjectId& viewportId);
    // A new block named `name` (or "name (n)" while the name is taken; 151 when none up to
    // n = 10000 is free) and a reference to it at `position`, on the current layer, appended to
    // the owner block open for write. 6 when the reference cannot be made; the new block is
    // erased again when its reference cannot be made or appended.
    Tyrn::ErrorStatus createAndInsertBlock(const char16_t* name, const TyGePoint3d& position,
                                           TyDbBlockTableRecord* pOwner, BlockType type, TyDbObjectId& blockId,
                                           TyDbObjectId& referenceId);
    // A sketch block at the origin, exclusive to the viewport, that takes the view block
    // reference over. 0 once the block exists.
    Tyrn::ErrorStatus createSketchBlock(TyDbBlockTableRecord* pOwner, const TyDbObjectId& viewportId,
                                        TyDbObjectId& sketchReferenceId);
    // Moves a view of an older drawing, whose view block reference lies in model space, into a
    // new sketch block.
    Tyrn::ErrorStatus migrateToSketchBlock();
    // Erases every entity of the view block (no list) or those listed; failures are not
    // reported.
    void eraseGraphicEntities(const TyDbObjectIdArray* pEntityIds);
    // Erases the reference and then, pass by pass as they become purgeable, the blocks of it
    // and of every reference nested in it. 0 for a null id.
    Tyrn::ErrorStatus eraseBlockReferenceAndBlockTableRecord(const TyDbObjectId& referenceId);
    // The block of the reference and, depth first, those of the references nested in it (erased
    // references included); a block is listed once per reference to it, and a reference whose
    // block is already on the path from the top is not entered again.
    static Tyrn::ErrorStatus getAllBTRs(const TyDbObjectId& referenceId, TyDbObjectIdArray& blockIds);
    // Erases, pass by pass, the listed blocks that nothing refers to any longer: erasing an outer
    // block lets the blocks nested in it go in the next pass. What is erased leaves the list.
    static Tyrn::ErrorStatus erasePurgeableBlocks(TyDbDatabase* pDatabase, TyDbObjectIdArray& blockIds);

    // The view's viewport, scale and border.
    // A new viewport in the layout's block, drawing in the host's 2D wireframe style. 3 for a
    // null layout.
    Tyrn::ErrorStatus generateViewport(const TyDbObjectId& layoutId, TyDbObjectId& viewportId);
    // View space (the camera's frame) to view model space, and its inverse from the eye; a
    // camera that cannot be read is the one looking down from +z. Always 0.
    Tyrn::ErrorStatus computeViewOrientTransform(TyGeMatrix3d& xform) const;
    Tyrn::ErrorStatus computeViewTransform(TyGeMatrix3d& xform) const;
    // The camera target in drawing units, placed as the view block reference is for the base
    // point: plus (P.x - 10000, P.y - 10000, P.z).
    TyGePoint3d getTargetPoint(const TyGePoint3d& basePoint) const;
    // The viewport's UCS as a matrix: origin, x axis, y axis and their cross product.
    static void getViewportTransformation(const TyDbViewport* pViewport, TyGeMatrix3d& xform);
    // Points the viewport along the camera at the target for the base point and sizes it to the
    // geometry between the two corners at the view's scale; its frame is hidden and locked.
    Tyrn::ErrorStatus updateViewport(const TyGePoint3d& basePoint, const TyGePoint3d& minPoint,
                                     const TyGePoint3d& maxPoint);
    // Moves the sketches' constraint groups and the projected-entity holders onto the plane of
    // the viewport's UCS. 506 without a sketch manager.
    Tyrn::ErrorStatus updateSketchConstraintGroups();
    // Scales the border about the viewport centre from the previous scale to the stored one and
    // marks the action's scale changed. 3, and nothing changed, for a previous or stored scale
    // of 0 or one that is not finite.
    Tyrn::ErrorStatus updateViewportScale(double previousScale);
    // Creates the border around the viewport the first time, afterwards resizes it. A new border
    // that cannot be appended is deleted, its failure answered and the border id stays null.
    Tyrn::ErrorStatus updateViewBorder();
    // Recalculates the border around the geometry and, when asked, moves a shaded view's image
    // by the distance the viewport's view centre moved, on the sheet.
    Tyrn::ErrorStatus recalculateViewBorderAndAdjustImageViewImage(bool adjustImage);

    // The view's display style and the visibility of its generated edges.
    // Applies trails, bend extents, flat-pattern bend lines, display style, reference edges and
    // the detail boundary of the record; answers the detail boundary's status.
    Tyrn::ErrorStatus updateAllViewEdgeVisibility(const TyDbViewRepInfo& info);
    // Changes the display style for every body (empty list) or the listed ones, whose hidden
    // edge parts then follow showHiddenLines.
    Tyrn::ErrorStatus updateViewStyleType(TyDbViewRep::ViewStyleType style, const std::vector<uint64_t>& bodyIds,
                                          bool showHiddenLines, bool inherit);
    // Shows or hides the segment entities of the edges whose kind has a bit in `kindMask`; the
    // status of the last feature handled, 0 without bodies.
    Tyrn::ErrorStatus updateViewEdgeVisibility(uint32_t kindMask, const bool* pSegmentFlag, bool visible);
    // Restyles the edges of reference bodies after the view's reference-edge line type.
    Tyrn::ErrorStatus updateReferenceEdge();
    // Shows a detail view's cut-boundary edges, or hides them when the record displays the full
    // boundary; other views change nothing. Always 0.
    Tyrn::ErrorStatus updateCutBoundaryEdge(const TyDbViewRepInfo& info);
    // Whether an edge of that kind has a segment entity (of that segment flag, when given).
    bool hasViewEdge(TyHalvornObj::ViewEdgeType kind, const bool* pSegmentFlag) const;

    // The view's shaded image and the image viewport that shows it. The image viewport shows
    // model space at 1:1 around the origin exactly over the main viewport; the image entity, in
    // model space and exclusive to the image viewport, exists from the first refresh of the view
    // while shaded on, and stays when the view stops being shaded.
    // Makes the image and its viewport match the view's shading: a shaded view renders into its
    // image (made the first time) and shows the image viewport, aligned; an unshaded one hides
    // the image viewport. Then the border is queued for regeneration. 0 for an unshaded view
    // without an image viewport; a failed creation of the image or alignment of a shaded view's
    // image viewport ends it with that status, before the queueing.
    Tyrn::ErrorStatus updateImageViewport(const tybr::DVO::ImageInfo& imageInfo, const TyDbViewRepInfo* pInfo);
    // A new image in model space on the border's layer, owned by and exclusive to the image
    // viewport, rendered and drawn below the sketch block reference. 3 for a null image
    // viewport; otherwise the first failing step's status (a new image that cannot be appended
    // is deleted).
    Tyrn::ErrorStatus generateShadedViewImageEntity(const TyDbObjectId& imageViewportId,
                                                    const tybr::DVO::ImageInfo& imageInfo, const TyDbViewRepInfo* pInfo);
    // Renders the view again into the image: pixels, size and centre as the renderer gave them
    // (a failed render is not reported). The open status of the image.
    Tyrn::ErrorStatus syncShadedViewImageEntityData(const TyDbObjectId& imageId, const TyDbObjectId& viewportId,
                                                    const tybr::DVO::ImageInfo& imageInfo, const TyDbViewRepInfo* pInfo);
    // Switches the image viewport on or off when its state differs; failures are not reported.
    void setImageViewportOn(bool on);
    // Aligns the image viewport with the main viewport; an aligned one is not written. 0 without
    // an image viewport; else the first failing open. The flag is accepted and not written.
    Tyrn::ErrorStatus syncImageViewportToModelViewport(bool* pUnused = nullptr);
    // Erase the image, or the image viewport, and forget its id. 0 for a null or erased id;
    // else the status of opening it for write.
    Tyrn::ErrorStatus eraseViewRepImageEntity();
    Tyrn::ErrorStatus eraseImageViewport();

    // ----- Companions: the hatch manager the view's action keeps as its parameter; null for a
    // view without an action or an action without one.
    TyDbObjectId hatchManagerId() const;

    // ----- Generation. The view is open for write.
    // Builds a new view from the record and its first projection result: source, companions,
    // image and main viewports, blocks, border, action, hatch manager, then the geometry and the
    // local base point. eNoGeometry without a record or projection result; otherwise the first
    // failing step's status, with what was made before it left in the drawing.
    Tyrn::ErrorStatus generateGraphics(TyDbViewRepInfo* pInfo);
    // Regenerates the geometry from a new projection result, keeping every object of the view;
    // the view block reference (and the sketches) move only when the base point moved. The
    // view's viewport is left off.
    Tyrn::ErrorStatus updateGraphics(TyDbViewRepHiddenLineData* pData);
    // Applies an edited record without new geometry: settings, edge visibility, border, scale
    // and image. The viewport is switched off, and on again at the end when `restoreViewport`.
    Tyrn::ErrorStatus editGraphics(const TyDbViewRepInfo* pInfo, bool restoreViewport);
    // Copies the record's changeable settings into the view and, for a mechanical-design
    // source, into the source.
    Tyrn::ErrorStatus updateViewRepInfo(const TyDbViewRepInfo* pInfo);
    // Makes the view's action, owning the view, and aligns it with the parent view.
    Tyrn::ErrorStatus generateViewRepActionBody(TyDbViewRepInfo* pInfo);

private:
    // The record's names and flags into the view's mechanical-design source (open status).
    Tyrn::ErrorStatus copyIntoBrontuleSource(const TyDbViewRepInfo& info);
    // ----- Companions. The creators add each object to the record's database, owned by the
    // view, and answer the owner assignment or the first failing step; eInvalidInput without a
    // record. The erasers skip what they cannot open.
    Tyrn::ErrorStatus createViewRepSource(TyDbViewRepInfo* pInfo);
    // Only a model-space view gets a selection set: a projected view its parent's, another the
    // selection set the design-view text names.
    Tyrn::ErrorStatus createSelSet(TyDbViewRepInfo* pInfo);
    Tyrn::ErrorStatus createViewRepOrientation(TyDbViewRepInfo* pInfo);
    Tyrn::ErrorStatus createViewRepOrientationDef(TyDbViewRepInfo* pInfo);
    // Makes the section or detail definition the record's view type needs on first use and
    // brings its settings in line with the record, each written only when it differs.
    Tyrn::ErrorStatus updateCutDefinition(const TyDbViewRepInfo* pInfo);
    // A new hatch manager attached to the view's action; eNotApplicable, and nothing made, for a
    // view without an action; eOk, and nothing made, when the action has one already.
    Tyrn::ErrorStatus generateHatchManager(TyDbViewRepInfo* pInfo);
    Tyrn::ErrorStatus attachHatchManagerToActionBody(const TyDbObjectId& hatchManagerId);
    Tyrn::ErrorStatus eraseSelSet();
    Tyrn::ErrorStatus eraseViewRepSource();
    Tyrn::ErrorStatus eraseViewRepOrientation();
    Tyrn::ErrorStatus eraseViewRepOrientationDef();
    // The view is write-enabled by the caller.
    Tyrn::ErrorStatus eraseViewRepCutDefinitions();
    // The selection set the record's design-view text names by its handle: only for a view of
    // model space and only an object of the model-space selection-set class; else null.
    TyDbObjectId selSetOfDesignView(const TyDbViewRepInfo* pInfo) const;
    Tyrn::ErrorStatus addOwnedCompanion(TyDbDatabase* pDatabase, TyDbObject* pObject, TyDbObjectId& id);
    // The first cut definition of the class, made by `make` and appended when there is none.
    Tyrn::ErrorStatus cutDefinitionFor(const TyRxClass* pClass, const TyDbViewRepInfo& info, TyDbObject* (*make)(),
                                       TyDbObjectId& id);
    Tyrn::ErrorStatus updateDetailDefinition(const TyDbViewRepInfo& info);
    Tyrn::ErrorStatus updateSectionDefinition(const TyDbViewRepInfo& info);

    // ----- Generation.
    // Selection set, settings, cut definition, orientation definition and orientation.
    Tyrn::ErrorStatus generateCompanions(TyDbViewRepInfo* pInfo);
    // The exclusive image viewport, then the main viewport with the view's blocks around it.
    Tyrn::ErrorStatus generateViewports(TyDbViewRepInfo* pInfo);
    // A cloud-design section or detail view starts turned as its parent is.
    void followCloudParentRotation(const TyDbViewRepInfo& info);
    // Moves the view block reference (and the sketches with it) to the position unless it is
    // there; the status of opening or upgrading the reference.
    Tyrn::ErrorStatus placeViewBlockReference(const TyGePoint3d& position);
    // The scale and annotation scale the border carries become the stored ones.
    void takeScaleFromBorder();
    // The record's scale when it differs from the border's; answers whether it did.
    bool applyEditedScale(const TyDbViewRepInfo& info, double previousScale);
    // The parent's scale for a view that inherits it; answers whether it was taken.
    bool inheritParentScale(const TyDbViewRepInfo& info);
    // Thaws in the viewport every layer frozen in it; the first failing step's status.
    Tyrn::ErrorStatus thawViewportLayers(const TyDbObjectId& viewportId);

    friend class TyDbImpViewRepTestPeer;
    // The record as read, taken into the view only once all of it was read.
    struct Record;

    // The view's round-trip section: takeRoundTrip adds the section's paths to `bodies`
    // (addRoundTripPaths) and removes the section when `type` is the cloud source, or changes
    // neither. Reading a drawing takes the section into the record (takeRoundTripInto) before
    // the record is stored, with the host part that holds the section already stored: a failure
    // on the way (a status or an exception) stores the host part back, so that the read fails
    // with the view as it was.
    Tyrn::ErrorStatus takeRoundTrip(TyDbViewRep::SourceType type, TyDbViewRepInfo::OccurrencePathSet& bodies);
    static void addRoundTripPaths(resbuf* pChain, TyDbViewRepInfo::OccurrencePathSet& bodies);
    Tyrn::ErrorStatus takeRoundTripInto(Record& record, const std::function<void()>& storeHostPart);
    // The type of the source `sourceId` names; kSourceNotDefined when it does not open.
    static TyDbViewRep::SourceType sourceTypeOf(const TyDbObjectId& sourceId);

    // The audit's fixes; each answers whether the error is mended. An invalid block reference
    // or border erases the view; an invalid image or image viewport leaves it unshaded, without
    // the image and (for the viewport) without the invalid viewport.
    bool eraseForAudit();
    bool unshadeForAudit(bool dropImageViewport);

    // The companions, made on first need and deleted with the view open for write.
    TyDbViewRepLogical* _logical();
    void _deleteLogical();
    TyRxSketchManager* _sketchManager();
    void _deleteSketchManager();
    TyDbViewRepBodyManager* _bodyManager();
    void _deleteBodyManager(bool clearCutBodies);
    // A new sketch manager of the view for the sketch block reference, in place of the one held.
    void replaceSketchManager(const TyDbObjectId& sketchReferenceId);
    // Points the top block reference parameter of the view's action (its owner) at the view's
    // sketch block reference; the view, open for write, is read by the action meanwhile.
    Tyrn::ErrorStatus resetActionTopBlockReference();
    // Regenerates the view block from the result through the result reader and the output sink
    // (given the view's reference-edge line type and its closest section style): the view gets
    // its logical tree when it has none, `atHeader` answers the world-to-view transform once the
    // header was read (its failure ends the regeneration before any body is read), the draw
    // order is applied and the block closed before the sink erases what was not reused. The
    // block's open status, else the first failure of `atHeader`, the reader or the sink.
    using HeaderStep = std::function<Tyrn::ErrorStatus(const tybr::DVO::ResultReader&, TyGeMatrix3d&)>;
    Tyrn::ErrorStatus regenerateViewBlock(const TyDbObjectId& viewBlockId, const TyDbViewRepHiddenLineData& result,
                                          TyDbAssocViewRepHatchManager* pHatchManager, const HeaderStep& atHeader,
                                          TyHvViewBlockRegeneration& regeneration);
    // The image step of a regeneration: a mechanical-design view (or one without source) keeps
    // its image while shaded and the result brings none, else refreshes it and answers that;
    // a cloud-design or model-space view tells the events interface its geometry was made (when
    // no holder takes curves from an external source) and refreshes its image, whatever that
    // answers.
    Tyrn::ErrorStatus refreshImage(const tybr::DVO::ImageInfo& image, const TyDbViewRepInfo* pInfo);
    // The timing label of one regeneration up to and with its "_".
    TyString timingLabelPrefix() const;
    // A new border of the viewport with the frame of the two corners and the viewport's colour,
    // in the layout block, on the current layer; the view takes its id only once the layout
    // holds it.
    Tyrn::ErrorStatus createViewBorder(const TyDbObjectId& viewportId, const TyDbObjectId& layoutBlockId,
                                       int16_t colorIndex, const TyGePoint3d& corner1, const TyGePoint3d& corner2);
    // The view centre of the view's viewport; false when it cannot be read.
    bool viewportViewCenter(TyGePoint2d& center) const;

    // The linetype of the view border's dashed lines, made (or unerased) in the view's drawing;
    // null when that fails.
    TyDbObjectId getDashedLTypeId() const;
    // Re-points each annotation at the regenerated curves; answers how many succeeded.
    int reassociateAnnotations(const TyDbObjectIdArray& annotationIds, const TyDbObjectIdArray& curveIds) const;
    // The style rule applied to the current style word, without write-enabling.
    void setHiddenLineToggled(bool);

    void assertRead() const;
    void assertWrite();
    void assertWriteNoMark();
    // The setters' rule: only a value that differs from the stored one write-enables the view,
    // and so marks it modified; the open mode is checked either way. Answers true when the
    // stored value is kept.
    bool keepsStored(bool same);
    bool hasFlag(uint32_t flag) const { return (mFlags & flag) != 0; }
    void setFlag(uint32_t flag, bool on);
    void setGatedFlag(uint32_t flag, bool on);
    // The hidden-lines test of the style rule.
    uint32_t flagsAfterStyle(uint32_t styleWord) const;
    bool viewportViewTarget(TyGePoint3d& target) const;
    bool viewportViewDirection(TyGeVector3d& direction) const;
    void hideBackBendCenterLines(const TyString& sourceKey, bool flipped) const;

    TyDbViewRep* mpOwner;
    TyDbViewRepLogical* mpLogical = nullptr;
    TyRxSketchManager* mpSketchManager = nullptr;
    TyDbSoftPointerId mViewBlockReferenceId;
    TyDbSoftPointerId mViewBorderId;
    TyDbHardPointerId mSourceId;
    TyDbHardOwnershipId mOrientationId;
    TyDbHardOwnershipId mOrientationDefId;
    TyDbSoftPointerId mImageEntityId;
    TyDbSoftPointerId mImageViewportId;
    TyArray<TyDbHardOwnershipId> mCutDefinitionIds;
    TyDbViewRep::ViewType mViewType = TyDbViewRep::kBaseView;
    TyDbViewRep::ViewOrientType mViewOrientType = TyDbViewRep::kFallbackOrient;
    uint32_t mStyleWord = TyDbViewRep::kHiddenEdgesStyle1;
    TyDbViewProp::LineType mReferenceEdgeLineType = TyDbViewProp::kAsReference;
    TyDbViewRepStandard::DpiResolutionType mDpiResolutionType = TyDbViewRepStandard::kDPI_100;
    TyDbViewRepStandard::ProjectionType mProjectionType = TyDbViewRepStandard::kFirstAngleProjection;
    double mScale = 1.0;
    TyDbObjectId mScaleId;
    uint32_t mFlags = 0;
    TyString mLabel;
    TyString mDesignView;
    uint64_t mBrontuleDrawingViewId = 0;
    uint32_t mViewIndex = 0;
    TyGePoint2d mLocalViewBasePoint;
    double mLocalRotationAngle = 0.0;
    bool mUnresolved = false;
    TyDbHardPointerId mSelSetObjId;
    TyDbViewRepBodyManager* mpBodyManager = nullptr;
    TyDbHardPointerId mViewStyleId;
    mutable TyDbViewRepGeometryProjector* mpProjector = nullptr;
    TyDbViewRepInfo::OccurrencePathSet mExcludedCutBodies;
};
