#pragma once
// Internal to the module: shared between its folders, not exported.
// The implementation of a view border: its data (the frame, viewport, direction, position and
// annotation scale) and all its work, with the operations the module's own code calls beyond
// the border's public interface.
#include "border/TyDbViewBorder.h"
#include "db/TyDbObjectId.h"
#include "db/TyDbPolyline.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyArray.h"

#include <functional>

class TyDbAuditInfo;
class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbExtents;
class TyDbImpViewRep;
class TyGiWorldDraw;

class TyDbImpViewBorder {
public:
    // The implementation of a border, for the module's own code: the border's public interface
    // does not show it.
    static TyDbImpViewBorder* of(const TyDbViewBorder* pBorder) { return pBorder->mpImp; }

    explicit TyDbImpViewBorder(TyDbViewBorder* pOwner);
    virtual ~TyDbImpViewBorder();
    TyDbImpViewBorder(const TyDbImpViewBorder&) = delete;
    TyDbImpViewBorder& operator=(const TyDbImpViewBorder&) = delete;

    // Takes the other border's data (not its owner, transient entities or disable flag).
    void copyFrom(const TyDbImpViewBorder& other);

    // The annotation scale of a standard scale; null for a custom scale.
    TyDbObjectId standardScaleId() const;
    // Gives the border the factor of the annotation scale `scaleId` and remembers the id; null
    // makes the scale custom and keeps the factor. The scale's open status when it cannot be
    // read; eInvalidInput for a factor not above 0 or not finite; nothing changed then. Needs
    // the border write-enabled.
    Tyrn::ErrorStatus setStandardScale(const TyDbObjectId& scaleId);
    // Takes the view's stored scale and annotation scale. eInvalidInput, and nothing changed,
    // for a null view or a scale not above 0 or not finite.
    Tyrn::ErrorStatus setScaleFromViewRep(const TyDbImpViewRep* pView);

    TyDbObjectId viewportId() const { return mViewportId; }
    Tyrn::ErrorStatus setViewportId(const TyDbObjectId& viewportId);

    // The frame, its rectangle and the position (see the public border).
    Tyrn::ErrorStatus getSize(TyGePoint3d& corner1, TyGePoint3d& corner2) const;
    Tyrn::ErrorStatus setSize(const TyGePoint3d& corner1, const TyGePoint3d& corner2);
    TyGePoint2d centerPoint(bool usePosition) const;
    TyGePoint3d insertionPoint() const { return TyGePoint3d(mPosition.x, mPosition.y, 0.0); }
    double width() const;
    double height() const;
    const TyGeVector3d& direction() const { return mDirection; }
    // The direction as given: its length the scale, its angle the rotation (a cut view turned to
    // its parent's angle). Needs the border write-enabled.
    void setDirection(const TyGeVector3d& direction);
    Tyrn::ErrorStatus setScale(double scale);
    const TyGeMatrix3d& accumulatedTransform() const { return mAccumulatedTransform; }
    void setTransientEnts(const TyArray<TyDbEntity*>& entities) { mTransientEntities = entities; }
    bool isUnhighlightDisabled() const { return mDisableUnhighlight; }
    void setDisableUnHighlight(bool disable) { mDisableUnhighlight = disable; }

    // Moves every edge of the frame outwards by `distance` (inwards when negative), the frame
    // staying a rectangle of the same orientation. eNotApplicable without four vertices.
    Tyrn::ErrorStatus offsetOutline(double distance);
    // Adds to `extents` the paper-space box of the view's geometry after `transform`: of its
    // visible curves when `exact` (the position then becomes the centre of the view's own
    // geometry), else of its sketch block reference. The status of finding the view, of opening
    // it or its sketch block reference.
    Tyrn::ErrorStatus computeViewExtents(const TyGeMatrix3d& transform, bool exact, TyDbExtents& extents);
    // Fits the view's viewport to the frame after the border moved by `transform`: a turned
    // border switches the viewport off and turns its coordinate system and twist.
    void updateViewport(const TyGeMatrix3d& transform);
    Tyrn::ErrorStatus recalculateBorder();
    bool hitTest(const TyGePoint3d& point) const;
    // The border offset of the layout of the border's block, else the drag's offset.
    double borderOffset() const;

    // Queries through the view of the viewport.
    TyDbViewBorder::ViewStyleType viewStyleType() const;
    TyDbViewBorder::SourceType sourceType() const;
    TyString brontuleFileReference() const;
    bool isFirstAngleProjection() const;
    uint32_t shadedDPI() const;
    Tyrn::ErrorStatus setLayerOfViewport(const TyDbObjectId& layerId, bool doSubents, bool allowHiddenLayer);

    // Whether the editing module reports a sub-entity of the border selected.
    static bool isBorderSubSelected(const TyDbViewBorder* pBorder);

    // The border's host entity operations.
    virtual bool worldDraw(TyGiWorldDraw* pWorldDraw);
    virtual Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    // The readers read the whole record before they store anything: `storeHostPart` stores the
    // entity's part read before, just before the border's own fields are stored.
    virtual Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, const std::function<void()>& storeHostPart);
    virtual Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    virtual Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, const std::function<void()>& storeHostPart);
    virtual Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo);
    virtual Tyrn::ErrorStatus getGripPoints(TyGePoint3dArray& gripPoints) const;
    virtual Tyrn::ErrorStatus moveGripPointsAt(const TyArray<int>& indices, const TyGeVector3d& offset);
    virtual Tyrn::ErrorStatus transformBy(const TyGeMatrix3d& transform);
    virtual void saveAs(TyGiWorldDraw* pWorldDraw, int saveType);
    virtual Tyrn::ErrorStatus getSubentPathsAtGsMarker(TyDb::SubentType type, TyGsMarker marker,
                                                       const TyGePoint3d& pickPoint,
                                                       const TyGeMatrix3d& viewTransform,
                                                       TyArray<TyDbFullSubentPath>& paths,
                                                       const TyDbObjectIdArray& entityAndInsertStack) const;
    virtual Tyrn::ErrorStatus getGsMarkersAtSubentPath(const TyDbFullSubentPath& path,
                                                       TyArray<TyGsMarker>& markers) const;

    // Sub-entities of the view's geometry addressed through the border.
    virtual Tyrn::ErrorStatus highlight(const TyDbFullSubentPath& path, TyGiHighlightStyle style);
    virtual Tyrn::ErrorStatus unhighlight(const TyDbFullSubentPath& path);
    // The view's description on the host command line.
    virtual void list() const;

private:
    // A record read whole, stored only once checked: eInvalidInput for a direction of no length,
    // a value that is not finite or an outline that is not a plain frame (what the text filing
    // could not carry).
    struct Record;
    Tyrn::ErrorStatus checkRecord(const Record& record) const;
    void store(Record& record);
    void drawTransientEntities(TyGiWorldDraw* pWorldDraw);
    TyDbObjectId viewRepId() const;
    TyDbObjectId layoutOfOwnerBlock() const;
    // The new standard scale after the border's scale changed to `scale`.
    void remapStandardScale(double scale);
    bool hasFrame() const;
    TyGePoint3d vertex(unsigned int index) const;

    // The frame: four vertices, closed; vertex 0 the first corner given to setSize.
    TyDbPolyline mOutline;
    TyDbObjectId mViewportId;
    // Length: the view's scale; angle from x about z: its rotation.
    TyGeVector3d mDirection = TyGeVector3d::kXAxis;
    // The insertion point, the centre of the view's own geometry; z kept 0.
    TyGePoint3d mPosition;
    // Drawn with a border outside any database; not owned.
    TyArray<TyDbEntity*> mTransientEntities;
    TyGeMatrix3d mAccumulatedTransform;
    bool mDisableUnhighlight = false;
    TyDbObjectId mStandardScaleId;
    TyDbViewBorder* mpOwner;
};
