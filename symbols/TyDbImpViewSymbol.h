#pragma once
// The state and work of a view symbol shared by section lines and detail boundaries: the sketch
// tag, style, scale and owning view, the grip data of the last grip query and whether the
// symbol is a reactor of its style. The concrete implementations (section, detail) derive from
// it and override the operations their symbols give a meaning.
#include "db/TyDbGripData.h"
#include "db/TyDbObjectId.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeArrays.h"
#include "ge/TyGeVector3d.h"
#include "gi/TyGiHighlight.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "win/TyWinTypes.h"

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class TyDbAuditInfo;
class TyDbDatabase;
class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbEntity;
class TyDbExtents;
class TyDbObject;
class TyDbViewSymbol;
class TyGeCurve3d;
class TyGeMatrix3d;
class TyGiWorldDraw;
class TyGripViewSymbolAppData;
class TyRxSymbolSketch;

// What one grip moves: a point (kind 0) or a label or arc midpoint (the grip's kind) of an
// index. Ordered by index, then kind.
struct TyHvGripKey {
    int32_t mIndex = 0;
    int32_t mKind = 0;

    auto operator<=>(const TyHvGripKey&) const = default;
};
using TyHvGripKeySet = std::set<TyHvGripKey>;

// The kinds of grip a symbol hands out, stored in each grip's application data.
enum TyHvSymbolGripKind : uint32_t {
    kSectionPointGrip = 0,
    kStraightSegmentMidpointGrip = 1,
    kArcSegmentMidpointGrip = 2,
    kSectionLabelGrip = 3,
    kCircleCenterGrip = 4,
    kRectangleCenterGrip = 5,
    kRectangleEdgeMidpointGrip = 6,
    kCircleQuadrantGrip = 7,
    kRectangleCornerGrip = 8,
    kDetailIdentifierGrip = 9,
};

// The shared fields of a symbol's record, read whole before any is stored.
struct TyHvViewSymbolFields {
    uint16_t mSketchTag = 0;
    TyDbObjectId mSymbolStyle;
    double mScale = 1.0;
    TyDbObjectId mOwningView;
};

class TyDbImpViewSymbol {
public:
    explicit TyDbImpViewSymbol(TyDbViewSymbol* pOwner);
    // Frees the grip data.
    virtual ~TyDbImpViewSymbol();
    TyDbImpViewSymbol(const TyDbImpViewSymbol&) = delete;
    TyDbImpViewSymbol& operator=(const TyDbImpViewSymbol&) = delete;

    TyDbViewSymbol* owner() const { return mpOwner; }

    uint16_t sketchTag() const;
    void setSketchTag(uint16_t tag);
    TyDbObjectId symbolStyleId() const;
    // Moves the style reactor to the new style of a symbol in a database (nothing changes when
    // the new style does not open for write), stores the style and follows it.
    void setSymbolStyleId(const TyDbObjectId& styleId);
    double scale() const;
    void setScale(double scale);
    TyDbObjectId owningViewRep() const;
    bool hasStyleReactor() const { return mStyleReactorAttached; }

    // The operations of the concrete symbols, in the order the host's entity slots call them.
    virtual void setOwningViewRep(const TyDbObjectId& viewId);
    virtual Tyrn::ErrorStatus updateDefinition() = 0;
    virtual Tyrn::ErrorStatus setSymbolGeometry(const TyArray<TyDbObject*>& curves) = 0;
    // Opens each id (a curve, for read) and hands the objects to the other form; a null id, an
    // id of no curve or one that does not open: eInvalidInput.
    virtual Tyrn::ErrorStatus setSymbolGeometry(const TyDbObjectIdArray& curveIds);
    virtual Tyrn::ErrorStatus getIdentifier(TyString& identifier) const = 0;
    virtual Tyrn::ErrorStatus setIdentifier(const TyString& identifier) = 0;
    virtual bool subWorldDraw(TyGiWorldDraw* pWorldDraw) = 0;
    // The style reactor follows the symbol out of and back into the drawing.
    virtual Tyrn::ErrorStatus subErase(bool erasing);
    // A new symbol's first close makes it a reactor of its style.
    virtual Tyrn::ErrorStatus subClose();
    // The shared part of the record: version 0, style, scale, owning view, sketch tag. A reader
    // answers eMakeMeProxy for another version and, in text, eBadDxfSequence for an item out of
    // order; nothing is stored unless all was read.
    virtual Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    virtual Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    virtual Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    virtual Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);
    virtual Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo);
    virtual Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const;
    virtual void subSetDatabaseDefaults(TyDbDatabase* pDatabase) = 0;
    virtual Tyrn::ErrorStatus subGetOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark,
                                                const TyGePoint3d& pickPoint, const TyGePoint3d& lastPoint,
                                                const TyGeMatrix3d& viewTransform, TyGePoint3dArray& snapPoints,
                                                TyArray<int>& geomIds) const;
    // Refuses a matrix that is not uniformly scaled and orthogonal with eCannotScaleNonUniformly,
    // changing nothing; otherwise scales the symbol, moves its extended data and reports the
    // change. The concrete transforms move their geometry first, once acceptsTransform allows it.
    virtual Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform);
    // Grip status 1 frees the grip data.
    virtual void subGripStatus(TyDb::GripStat status);
    virtual Tyrn::ErrorStatus subGetGripPoints(TyDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                               const TyGeVector3d& curViewDir, int bitflags);
    // One grip goes by the current grip mode, several take the generic move; a move that
    // succeeded is reported.
    virtual Tyrn::ErrorStatus subMoveGripPointsAt(const TyDbVoidPtrArray& appData, const TyGeVector3d& offset,
                                                  int bitflags);
    virtual Tyrn::ErrorStatus subGetClassID(GUID& classId) const = 0;
    virtual void subList() const;
    virtual Tyrn::ErrorStatus moveGrips(const TyDbVoidPtrArray& appData, const TyGeVector3d& offset, int bitflags);
    virtual Tyrn::ErrorStatus moveGripKeys(const TyHvGripKeySet& keys, const TyGeVector3d& offset);
    // Adds the keys the grip stands for; false for a kind that stands for none.
    virtual bool addGripKeys(TyHvGripKeySet& keys, const TyGripViewSymbolAppData& grip) const;
    virtual Tyrn::ErrorStatus removeVertexAtGrip(const TyGripViewSymbolAppData* pGrip);
    virtual Tyrn::ErrorStatus insertVertexAtGrip(const TyGripViewSymbolAppData* pGrip, const TyGeVector3d& offset,
                                                 bool shiftFollowing);
    virtual Tyrn::ErrorStatus resetLabelOffsetAtGrip(const TyGripViewSymbolAppData* pGrip);
    virtual bool canFlipDirection() const;
    virtual bool flipDirection();
    virtual Tyrn::ErrorStatus updateFromStyle();
    virtual Tyrn::ErrorStatus getSymbolCurves(TyArray<TyGeCurve3d*>& curves) const = 0;
    virtual Tyrn::ErrorStatus createDefinition(TyRxSymbolSketch* pSketch) = 0;

    // Appends the symbol's curves moved into the view model space of the view.
    Tyrn::ErrorStatus exportSymbolGeometry(TyArray<TyGeCurve3d*>& curves, const TyDbObjectId& viewId) const;
    // The symbol follows its style after the style closed with a change (the symbol is open for
    // notify).
    void styleClosed(const TyDbObjectId& closedObjectId);

    // The symbol sketch of the owning view with the symbol's tag; null when there is none.
    TyRxSymbolSketch* symbolSketch() const;
    // The symbol's own id in a database; otherwise the one its sketch records (null without one).
    TyDbObjectId symbolId() const;
    // Moves an entity from paper space into the sketch space of the owning view, through the
    // border's transform of a drag in progress: eInvalidInput for none, eNullBlockName when the
    // view has no live border, the failing open's or transform's status.
    Tyrn::ErrorStatus paperSpaceToSketchSpace(TyDbEntity* pEntity) const;
    // Makes the symbol's definition entity in the block of the sketch's block reference: `make`
    // gives the entity (null: eNotImplementedYet), which goes in on the symbol's layer, in sketch
    // space, invisible, and becomes the sketch's definition. eInvalidInput without a sketch and
    // its manager; a failing open's or append's status (the entity is then deleted).
    Tyrn::ErrorStatus addDefinitionEntity(TyRxSymbolSketch* pSketch, const std::function<TyDbEntity*()>& make) const;
    // Opens the sketch's definition entity for write and gives the entity to edit: the stored one,
    // kept open and noted with the symbol evaluation callback, or, for a symbol outside the
    // database, the callback's private copy of it (made on first need; the stored entity is then
    // closed again). eNullObjectPointer when the definition does not open or no copy can be made,
    // eNoGeometry without the callback.
    Tyrn::ErrorStatus openDefinitionToEdit(TyDbObjectPointer<TyDbEntity>& pDefinition, TyDbEntity*& pEdited) const;
    // Tells the symbol evaluation callback that the symbol changed: the definition entity is
    // noted (or, for a copy being dragged, copied privately) and the symbol listed.
    void reportChange() const;

protected:
    // Whether a transform of the symbol is possible at all: uniformly scaled and orthogonal.
    static bool acceptsTransform(const TyGeMatrix3d& transform);
    // The transform of a section line or detail boundary: nothing moves (eOk) while the user
    // interface leaves the view's symbols alone, a matrix acceptsTransform refuses is refused
    // before anything moves; otherwise `moveGeometry` moves the symbol's own geometry, the
    // symbol open for write, and the shared part follows.
    Tyrn::ErrorStatus transformSymbolBy(const TyGeMatrix3d& transform, const std::function<void()>& moveGeometry);
    // A point or vector in the plane of the symbol (z 0), where its geometry is kept.
    static TyGePoint3d flat(const TyGePoint3d& point) { return {point.x, point.y, 0.0}; }
    static TyGeVector3d flat(const TyGeVector3d& vector) { return {vector.x, vector.y, 0.0}; }
    // A new symbol takes the database's style of its kind when it has none and that style is set.
    void takeDefaultStyle(const TyDbObjectId& styleId);
    // Lists the style's display name under the resource text `styleLabel` and the identifier.
    void listStyleAndIdentifier(uint32_t styleLabel) const;
    // Frees the grip data of the last grip query.
    void deleteGripData();
    // Makes one grip of a grip query and appends it to `grips` (which owns it); its application
    // data stays in the symbol's grip data.
    void appendGrip(TyDbGripDataPtrArray& grips, const TyGePoint3d& point, TyHvSymbolGripKind kind, uint32_t index,
                    bool flag, const TyGeVector3d& direction);
    // Whether a grip of this query already stands at `point` among the places in `used`.
    static bool holdsGripAt(const std::vector<TyGePoint3d>& used, const TyGePoint3d& point);
    // Appends a grip as appendGrip does unless one already stands at `point`, and notes its place.
    void appendGripOnce(TyDbGripDataPtrArray& grips, std::vector<TyGePoint3d>& used, const TyGePoint3d& point,
                        TyHvSymbolGripKind kind, uint32_t index, bool flag, const TyGeVector3d& direction);
    // The shared fields read into `fields`, nothing stored; and storing them.
    Tyrn::ErrorStatus dwgInSharedFields(TyDbDwgFiler* pFiler, TyHvViewSymbolFields& fields) const;
    Tyrn::ErrorStatus dxfInSharedFields(TyDbDxfFiler* pFiler, TyHvViewSymbolFields& fields) const;
    void storeSharedFields(const TyHvViewSymbolFields& fields);
    // The shared fields, then the version of the derived class's own part: in binary a 16-bit
    // word, in text the derived class's subclass marker `subclassName` and its version group.
    // Nothing stored; the caller decides which versions it reads.
    Tyrn::ErrorStatus dwgInSharedFieldsAndVersion(TyDbDwgFiler* pFiler, TyHvViewSymbolFields& fields,
                                                  uint16_t& version) const;
    Tyrn::ErrorStatus dxfInSharedFieldsAndVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName,
                                                  TyHvViewSymbolFields& fields, uint16_t& version) const;
    // Their writing counterparts: the shared part, then the derived class's version.
    Tyrn::ErrorStatus dwgOutSharedFieldsAndVersion(TyDbDwgFiler* pFiler, uint16_t version) const;
    Tyrn::ErrorStatus dxfOutSharedFieldsAndVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName,
                                                   uint16_t version) const;

private:
    // Adds or removes the symbol among its style's persistent reactors.
    void attachToStyle(bool attach) const;

    TyDbViewSymbol* mpOwner;
    TyHvViewSymbolFields mFields;
    TyArray<TyGripViewSymbolAppData*> mGripData;
    bool mStyleReactorAttached = false;
};
