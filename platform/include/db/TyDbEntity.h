#pragma once
// The base of every entity: a database object that a block owns and that carries the common
// properties: layer, colour index, linetype and its scale, lineweight and visibility.
#include "TyHostExport.h"
#include "db/TyDbGripData.h"
#include "db/TyDbObject.h"
#include "ge/TyGeArrays.h"
#include "gi/TyGiHighlight.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "win/TyWinTypes.h"

class TyDbExtents;
class TyDbFullSubentPath;
class TyDbGeometryOverrule;
class TyDbOsnapOverrule;
class TyGePlane;
class TyGeMatrix3d;
class TyGePoint3d;
class TyGeVector3d;
class TyGiViewportDraw;
class TyGiWorldDraw;

namespace TyDb {
enum SubentType : int;
enum Intersect : int;
}

class TYHOST_EXPORT TyDbEntity : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbEntity);
    ~TyDbEntity() override;

    // The block that owns the entity.
    TyDbObjectId blockId() const;

    // Layer by name, looked up in the entity's database (the working database while the entity
    // is in none): eKeyNotFound for a layer it does not have. Needs write-enabled.
    Tyrn::ErrorStatus setLayer(const char16_t* layerName, bool doSubents = true, bool allowHiddenLayer = false);
    // eInvalidInput for an id that is not a layer; eNullObjectId for the null id.
    Tyrn::ErrorStatus setLayer(TyDbObjectId layerId, bool doSubents = true, bool allowHiddenLayer = false);
    // The layer's name; empty when it has none or the layer cannot be read.
    TyString layer() const;
    TyDbObjectId layerId() const;

    // 0 by block, 1-255, 256 by layer.
    int16_t colorIndex() const;
    Tyrn::ErrorStatus setColorIndex(int16_t colorIndex, bool doSubents = true);

    TyDbObjectId linetypeId() const;
    // eInvalidInput for an id that is not a linetype.
    Tyrn::ErrorStatus setLinetype(TyDbObjectId linetypeId, bool doSubents = true);
    double linetypeScale() const;
    // eInvalidInput for a scale that is not above 0.
    Tyrn::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);

    TyDb::LineWeight lineWeight() const;
    Tyrn::ErrorStatus setLineWeight(TyDb::LineWeight lineWeight, bool doSubents = true);

    TyDb::Visibility visibility() const;
    Tyrn::ErrorStatus setVisibility(TyDb::Visibility visibility, bool doSubents = true);

    // The database's current layer, the by-layer linetype and colour, scale 1 and the by-layer
    // lineweight; the working database's for an entity in no database.
    void setDatabaseDefaults(TyDbDatabase* pDatabase = nullptr);

    // Moves the entity's geometry by the matrix through the class's subTransformBy. A matrix the
    // class cannot take answers a status and leaves the entity as it was.
    Tyrn::ErrorStatus transformBy(const TyGeMatrix3d& transform);
    // The box of the entity's geometry, in the coordinates of its block, through the class's
    // subGetGeomExtents. eInvalidExtents for an entity without geometry; extents is then
    // unchanged.
    Tyrn::ErrorStatus getGeomExtents(TyDbExtents& extents) const;

    // Layer, colour index, linetype, linetype scale, lineweight and visibility of the other
    // entity (which must be readable). Needs write-enabled. eNullEntityPointer.
    Tyrn::ErrorStatus setPropertiesFrom(const TyDbEntity* pEntity, bool doSubents = true);

    // Takes the other entity's data: its common properties and what its class adds (a class
    // that holds data of its own takes that too, after its base). Its id, owner, reactors,
    // extension dictionary and extended data stay its own. eInvalidInput for a null other or
    // one not of this entity's class (or a class derived from it). Needs write-enabled.
    virtual Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther);

    // Draws the entity through the class's subWorldDraw: true when that drawing holds for every
    // viewport, false when each viewport is to draw it through viewportDraw.
    bool worldDraw(TyGiWorldDraw* pWorldDraw);
    void viewportDraw(TyGiViewportDraw* pViewportDraw);

    // Highlighting of a sub-entity path whose last id is this entity (or an entity nested in
    // it), through the class's subPushHighlight and subPopHighlight; each push is undone by a
    // pop of the same path.
    Tyrn::ErrorStatus pushHighlight(const TyDbFullSubentPath& path, TyGiHighlightStyle style);
    Tyrn::ErrorStatus popHighlight(const TyDbFullSubentPath& path);
    // The graphics markers that name the path's sub-entity in the display, appended to
    // `markers`, through the class's subGetGsMarkersAtSubentPath.
    Tyrn::ErrorStatus getGsMarkersAtSubentPath(const TyDbFullSubentPath& path, TyArray<TyGsMarker>& markers) const;
    // The sub-entity paths of kind `type` that a graphics marker names in the display, appended
    // to `paths`, through the class's subGetSubentPathsAtGsMarker. The pick point and the view
    // transform say where the entity was picked; `entityAndInsertStack` holds the entity, then
    // the block references it was picked through (empty: the entity alone).
    Tyrn::ErrorStatus getSubentPathsAtGsMarker(TyDb::SubentType type, TyGsMarker marker, const TyGePoint3d& pickPoint,
                                               const TyGeMatrix3d& viewTransform,
                                               TyArray<TyDbFullSubentPath>& paths,
                                               const TyDbObjectIdArray& entityAndInsertStack) const;

    // What the host's editing tools ask of an entity: snap points, grips, its class id, its
    // listing, and its drawing into an older format's save. Each entry point calls the class's
    // own sub... operation below; the base entity has no geometry to offer.
    //
    // The snap points of the mode (1 end, 2 mid, 7 insertion, 8 perpendicular, 10 nearest, ...)
    // appended to `snapPoints`: the sub-entity the selection marker names (0: the whole
    // entity), near the pick point seen along the view transform's third row, the last point
    // picked for the modes that need one.
    Tyrn::ErrorStatus getOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                     const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                     TyGePoint3dArray& snapPoints, TyArray<int>& geomIds) const;
    // The same for an entity seen through block references, `insertionMat` their transform.
    Tyrn::ErrorStatus getOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                     const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                     TyGePoint3dArray& snapPoints, TyArray<int>& geomIds,
                                     const TyGeMatrix3d& insertionMat) const;
    // The points where the entity meets `pEntity` appended to `points`, the operands extended
    // as `intType` says; the second form intersects both as projected onto `projPlane` and
    // answers the points in that plane. Both entities must be readable. Snap points and
    // intersections consult the snap and geometry overrules of the entity's class chain first.
    Tyrn::ErrorStatus intersectWith(const TyDbEntity* pEntity, TyDb::Intersect intType, TyGePoint3dArray& points,
                                    TyGsMarker thisGsMarker = 0, TyGsMarker otherGsMarker = 0) const;
    Tyrn::ErrorStatus intersectWith(const TyDbEntity* pEntity, TyDb::Intersect intType, const TyGePlane& projPlane,
                                    TyGePoint3dArray& points, TyGsMarker thisGsMarker = 0,
                                    TyGsMarker otherGsMarker = 0) const;
    // Grip records appended to `grips`, which the caller owns; the entity keeps what their
    // application data points to until gripStatus tells it they are released.
    Tyrn::ErrorStatus getGripPoints(TyDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                    const TyGeVector3d& curViewDir, int bitflags) const;
    // Moves what the grips of the application data stand for by the offset.
    Tyrn::ErrorStatus moveGripPointsAt(const TyDbVoidPtrArray& appData, const TyGeVector3d& offset, int bitflags);
    void gripStatus(TyDb::GripStat status);
    // The class id the entity answers to the host's object model; eNotApplicable for none.
    Tyrn::ErrorStatus getClassID(GUID& classId) const;
    // Prints the entity's description on the command line (tyutPrintf).
    void list() const;
    // Draws the entity for a save into an older format (`saveType` the host's number of that
    // format). The base draws it as worldDraw does when the draw object is not null.
    virtual void saveAs(TyGiWorldDraw* pWorldDraw, int saveType);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Properties;

protected:
    TyDbEntity();

    // The class's part of transformBy; needs write-enabled when it changes the entity. The base
    // has no geometry to move and answers eNotApplicable.
    virtual Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform);
    // The class's part of getGeomExtents: the box of its geometry put into `extents` (replacing
    // what it held: the caller's extents, which a class answering eOk without a box of its own
    // leaves to the caller). The base has no geometry and answers eInvalidExtents.
    virtual Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const;
    // Called after a property setter above changed the entity with doSubents on: a class whose
    // entity owns sub-entities (a 3D polyline its vertices) gives them the entity's common
    // properties. The base owns none and answers eOk.
    virtual Tyrn::ErrorStatus subSetSubentProperties();

    // The class's drawing. The stand-in's base entity shows nothing of its own: it draws
    // nothing and answers true.
    virtual bool subWorldDraw(TyGiWorldDraw* pWorldDraw);
    // The base draws nothing.
    virtual void subViewportDraw(TyGiViewportDraw* pViewportDraw);
    // The base tells the installed highlight receiver (tydbSetHighlightReceiver), when there is
    // one, and answers eOk.
    virtual Tyrn::ErrorStatus subPushHighlight(const TyDbFullSubentPath& path, TyGiHighlightStyle style);
    virtual Tyrn::ErrorStatus subPopHighlight(const TyDbFullSubentPath& path);
    // The base names no sub-entities: eNotApplicable, markers unchanged.
    virtual Tyrn::ErrorStatus subGetGsMarkersAtSubentPath(const TyDbFullSubentPath& path,
                                                          TyArray<TyGsMarker>& markers) const;
    // The base names no sub-entities: eNotApplicable, paths unchanged.
    virtual Tyrn::ErrorStatus subGetSubentPathsAtGsMarker(TyDb::SubentType type, TyGsMarker marker,
                                                          const TyGePoint3d& pickPoint,
                                                          const TyGeMatrix3d& viewTransform,
                                                          TyArray<TyDbFullSubentPath>& paths,
                                                          const TyDbObjectIdArray& entityAndInsertStack) const;

    // The classes' parts of the editing entry points above. The base offers nothing: no snap
    // points, no grips, no class id (eNotApplicable each), grip status and moves ignored
    // (eNotApplicable for a move). Its listing prints the class name and the layer.
    virtual Tyrn::ErrorStatus subGetOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                                const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                                TyGePoint3dArray& snapPoints, TyArray<int>& geomIds) const;
    // The base answers as the form without insertion matrix.
    virtual Tyrn::ErrorStatus subGetOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                                const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                                TyGePoint3dArray& snapPoints, TyArray<int>& geomIds,
                                                const TyGeMatrix3d& insertionMat) const;
    // The base has no geometry to meet: eNotApplicable, no points.
    virtual Tyrn::ErrorStatus subIntersectWith(const TyDbEntity* pEntity, TyDb::Intersect intType,
                                               TyGePoint3dArray& points, TyGsMarker thisGsMarker,
                                               TyGsMarker otherGsMarker) const;
    virtual Tyrn::ErrorStatus subIntersectWith(const TyDbEntity* pEntity, TyDb::Intersect intType,
                                               const TyGePlane& projPlane, TyGePoint3dArray& points,
                                               TyGsMarker thisGsMarker, TyGsMarker otherGsMarker) const;
    virtual Tyrn::ErrorStatus subGetGripPoints(TyDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                               const TyGeVector3d& curViewDir, int bitflags) const;
    virtual Tyrn::ErrorStatus subMoveGripPointsAt(const TyDbVoidPtrArray& appData, const TyGeVector3d& offset,
                                                  int bitflags);
    virtual void subGripStatus(TyDb::GripStat status);
    virtual Tyrn::ErrorStatus subGetClassID(GUID& classId) const;
    virtual void subList() const;
    // The class's part of setDatabaseDefaults, run after the common properties were set (also
    // when there is no database to take them from, then with a null database). The base does
    // nothing.
    virtual void subSetDatabaseDefaults(TyDbDatabase* pDatabase);

    // The base object's data and the entity's common properties of a record, read into `part`
    // without storing any of it, and stored at the end of a whole read (as TyDbObject's).
    Tyrn::ErrorStatus dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part);
    Tyrn::ErrorStatus dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part);
    void storeHostPart(TyDbFiledHostPart& part) noexcept;

private:
    // The overrules' default operations end at the entity's own.
    friend class TyDbOsnapOverrule;
    friend class TyDbGeometryOverrule;

    Properties* mpProperties;
};

// The receiver of the highlights pushed and popped on entities: the host's graphics system, or a
// test's recorder. Not owned; null (the start) lets highlights go nowhere. Tests install null
// again when they end.
TYHOST_EXPORT void tydbSetHighlightReceiver(TyGiHighlightReceiver* pReceiver);
TYHOST_EXPORT TyGiHighlightReceiver* tydbHighlightReceiver();
