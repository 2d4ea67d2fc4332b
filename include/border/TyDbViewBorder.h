#pragma once
// The border entity of a drawing view on its layout: the frame users select, move, rotate and
// scale to edit the view. It carries the view's frame rectangle, insertion point, scale,
// rotation and annotation scale, knows the paper-space viewport that shows the view, and keeps
// that viewport in step when it is transformed. All its data and work live in its
// implementation (TyDbImpViewBorder); this class forwards to it.
#include "TyHvExport.h"
#include "db/TyDb.h"
#include "db/TyDbEntity.h"
#include "db/TyDbGripData.h"
#include "db/TyDbSubentId.h"
#include "ge/TyGeArrays.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"

#include <cstdint>

class TyDbImpViewBorder;
class TyRxObject;

// A globally unique class id as the host answers it: the four fields in order.
struct TyHvClassId {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    bool operator==(const TyHvClassId& other) const = default;
};

class TYHV_EXPORT TyDbViewBorder : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewBorder);

    // The view-style property of the view (the numbering of the property palette).
    enum ViewStyleType : int32_t {
        kFromBase = 0,
        kWireframeVisibleEdges = 1,
        kWireframeHiddenEdges = 2,
        kShadedVisibleEdges = 3,
        kShadedHiddenEdges = 4,
    };
    // Where the view's model comes from (the numbering of the view's source type).
    enum SourceType : int32_t {
        kSourceNotDefined = 0,
        kBrontuleSource = 1,
        kLumbraSource = 2,
        kModelSpaceSource = 3,
    };

    // The border offset of the layout a view is dragged on, set when the drag begins; a border
    // that cannot find the layout of its own block uses it. 0.0 when the module loads.
    static double sViewBoderOffset;

    TyDbViewBorder();
    ~TyDbViewBorder() override;

    // The paper-space viewport that shows the view; null until set.
    TyDbObjectId viewportId() const;
    // eInvalidInput for a null or erased id or one that is not a viewport. Needs write-enabled.
    Tyrn::ErrorStatus setViewportId(const TyDbObjectId& viewportId);

    // Queries through the view shown in the viewport; without a viewport or a view each answers
    // its default (kFromBase, kSourceNotDefined, empty, false, 300).
    ViewStyleType viewStyleType() const;
    SourceType sourceType() const;
    // The full file name of the mechanical-design document the view shows.
    TyString brontuleFileReference() const;
    bool isFirstAngleProjection() const;
    // The view's shading resolution when it is 50, 100, 150 or 200; else 300.
    uint32_t shadedDPI() const;

    // The corners of the frame: vertex 0 and vertex 2 of its outline. eNotApplicable, and the
    // corners left as they are, when the outline does not have four vertices.
    Tyrn::ErrorStatus getSize(TyGePoint3d& corner1, TyGePoint3d& corner2) const;
    // Makes the frame the rectangle of the two corners (z dropped), vertex 0 at the first, and
    // puts the insertion point at its centre. eNotApplicable for an outline that has vertices
    // but not four. Needs write-enabled.
    Tyrn::ErrorStatus setSize(const TyGePoint3d& corner1, const TyGePoint3d& corner2);
    // The insertion point when `usePosition`, else the centre of the frame ((0, 0) without one).
    TyGePoint2d centerPoint(bool usePosition) const;
    TyGePoint3d centerPoint3d(bool usePosition) const;
    // The insertion point, z 0: the centre of the view's own geometry.
    TyGePoint3d insertionPoint() const;
    // Signed sizes of the frame from vertex 0 to vertex 2; 0 without a frame.
    double height() const;
    double width() const;
    // The angle from the x axis to the border's direction about z; 0 within 1e-6 of a full turn.
    double rotationAngle() const;
    // The length of the border's direction.
    double scale() const;
    // Makes the direction's length `scale` (the rotation kept) and the scale custom (no
    // annotation scale). eInvalidInput, and nothing changed, for a scale not above 0 or not
    // finite. Needs write-enabled.
    Tyrn::ErrorStatus setScale(double scale);
    // The drag-preview entities drawn with a border outside any database; not owned.
    void setTransientEnts(const TyArray<TyDbEntity*>& entities);
    // Fits the frame around the view's visible geometry, half the border offset away from it,
    // and the viewport to the frame. Needs write-enabled. The status of finding the geometry;
    // a view without visible geometry keeps its frame.
    Tyrn::ErrorStatus recalculateBorder();
    // Whether the point's x and y lie strictly inside the frame (inside a square about the
    // insertion point for a view without bodies); false without a viewport, view or logical tree.
    bool hitTest(const TyGePoint3d& point) const;
    // While set, unhighlighting a sub-entity does nothing.
    void setDisableUnHighlight(bool disable);

    // Grips and stretch points: the insertion point, none while a sub-entity of the border is
    // selected. Moving them moves the whole border by the offset.
    Tyrn::ErrorStatus getGripPoints(TyGePoint3dArray& gripPoints) const;
    Tyrn::ErrorStatus moveGripPointsAt(const TyArray<int>& indices, const TyGeVector3d& offset);
    Tyrn::ErrorStatus getStretchPoints(TyGePoint3dArray& stretchPoints) const;
    Tyrn::ErrorStatus moveStretchPointsAt(const TyArray<int>& indices, const TyGeVector3d& offset);
    // The grips as grip records with the border's own data, for the host's grip editing; moving
    // them moves the whole border by the offset, as the points do.
    Tyrn::ErrorStatus getGripPoints(TyDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                    const TyGeVector3d& curViewDir, int bitflags) const;
    Tyrn::ErrorStatus moveGripPointsAt(const TyDbVoidPtrArray& appData, const TyGeVector3d& offset, int bitflags);
    // The host is done with the grips handed out, or is about to delete them.
    void gripStatus(TyDb::GripStat status);
    // A border offers no object snap points and no intersections: eNotApplicable.
    Tyrn::ErrorStatus getOsnapPoints(int osnapMode, TyGsMarker marker, const TyGePoint3d& pickPoint,
                                     const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                     TyGePoint3dArray& snapPoints) const;
    Tyrn::ErrorStatus intersectWith(const TyDbEntity* pEntity, int intersectType, TyGePoint3dArray& points) const;
    // The border's class id {20C0F557-D9EF-4732-BC6A-678982F9549C}.
    Tyrn::ErrorStatus getClassID(TyHvClassId& classId) const;
    // Every sub-entity of a border answers {5A624911-2C70-4403-B820-FF9336EE1259}.
    Tyrn::ErrorStatus getSubentClassId(const TyDbFullSubentPath& path, TyHvClassId& classId) const;
    // The view's description on the host command line.
    void list() const;
    // Drawing for older file formats (save type below 8): a stand-alone picture of the view.
    void saveAs(TyGiWorldDraw* pWorldDraw, int saveType);

    // Properties of the sub-entities (edges and components of the view's geometry) addressed
    // through the border. The stand-in host has no colour object: colours are colour indices.
    Tyrn::ErrorStatus getSubentColor(const TyDbSubentId& subentId, int16_t& colorIndex) const;
    Tyrn::ErrorStatus setSubentColor(const TyDbSubentId& subentId, int16_t colorIndex);
    Tyrn::ErrorStatus getSubentLayerId(const TyDbSubentId& subentId, TyDbObjectId& layerId) const;
    Tyrn::ErrorStatus setSubentLayer(const TyDbSubentId& subentId, const TyDbObjectId& layerId);
    Tyrn::ErrorStatus getSubentLinetypeId(const TyDbSubentId& subentId, TyDbObjectId& linetypeId) const;
    Tyrn::ErrorStatus setSubentLinetype(const TyDbSubentId& subentId, const TyDbObjectId& linetypeId);
    Tyrn::ErrorStatus getSubentLinetypeScale(const TyDbSubentId& subentId, double& scale) const;
    Tyrn::ErrorStatus setSubentLinetypeScale(const TyDbSubentId& subentId, double scale);
    // Null when the sub-entity has none.
    const char16_t* getSubentPlotStyleName(const TyDbSubentId& subentId) const;
    Tyrn::ErrorStatus setSubentPlotStyleName(const TyDbSubentId& subentId, const char16_t* name);
    Tyrn::ErrorStatus getSubentLineWeight(const TyDbSubentId& subentId, TyDb::LineWeight& lineWeight) const;
    Tyrn::ErrorStatus setSubentLineWeight(const TyDbSubentId& subentId, TyDb::LineWeight lineWeight);
    Tyrn::ErrorStatus getSubentVisibility(const TyDbSubentId& subentId, TyDb::Visibility& visibility) const;
    Tyrn::ErrorStatus setSubentVisibility(const TyDbSubentId& subentId, TyDb::Visibility visibility);
    Tyrn::ErrorStatus subentIdToNestedEnts(const TyDbSubentId& subentId, TyArray<TyDbFullSubentPath>& paths) const;

    // The entity's audit first; in a database, with audit information, the border's own audit
    // (pass 2: a border without a valid viewport is erased when fixing, eAuditFixedAll, else
    // reported, eAuditErrorsFound) replaces its answer.
    Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo) override;
    // The base entity's layer, then the viewport's and the view's. eNotApplicable without a
    // viewport.
    Tyrn::ErrorStatus setLayer(const char16_t* layerName, bool doSubents = true, bool allowHiddenLayer = false);
    Tyrn::ErrorStatus setLayer(TyDbObjectId layerId, bool doSubents = true, bool allowHiddenLayer = false);

    Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther) override;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // Moves, turns or scales the view: eCannotScaleNonUniformly for a matrix that is not a
    // uniformly scaled rotation, eNotApplicable for a mirror; the border is then unchanged.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    // The frame's size about the insertion point; rotation is not considered.
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;
    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;
    Tyrn::ErrorStatus subPushHighlight(const TyDbFullSubentPath& path, TyGiHighlightStyle style) override;
    Tyrn::ErrorStatus subPopHighlight(const TyDbFullSubentPath& path) override;
    // Markers 1 to 4 are the frame's own edges and vertices; a marker of 5 or more is the
    // object id of a curve of the view's geometry.
    Tyrn::ErrorStatus subGetGsMarkersAtSubentPath(const TyDbFullSubentPath& path,
                                                  TyArray<TyGsMarker>& markers) const override;
    Tyrn::ErrorStatus subGetSubentPathsAtGsMarker(TyDb::SubentType type, TyGsMarker marker,
                                                  const TyGePoint3d& pickPoint, const TyGeMatrix3d& viewTransform,
                                                  TyArray<TyDbFullSubentPath>& paths,
                                                  const TyDbObjectIdArray& entityAndInsertStack) const override;

private:
    // The module's own code reaches the implementation through TyDbImpViewBorder::of.
    friend class TyDbImpViewBorder;

    // Identity while the border is in a database; otherwise the product of every transform
    // applied to it since it was made.
    TyGeMatrix3d transientXform() const;

    TyDbImpViewBorder* mpImp;
};
