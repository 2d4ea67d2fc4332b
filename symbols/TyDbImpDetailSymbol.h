#pragma once
// The state and work of a detail boundary: its centre, shape and size, identifier and its place,
// the model edge of the detail view (type, border centre, direction, scales), the override bits
// (bit 0 the model-edge type left the style's, bit 1 the user placed the identifier) and the
// host's vertex records it files unchanged.
#include "TyDbImpViewSymbol.h"
#include "ge/TyGeVector2d.h"
#include "md/TyDbSymbolVertexData.h"

class TyDbDetailSymbol;
class TyDbDetailSymbolDrawContext;
class TyDbDetailViewStyle;

// What a boundary-type change answers when the owning view does not open.
inline constexpr Tyrn::ErrorStatus kOwningViewNotOpened = Tyrn::ErrorStatus(44);

// The detail fields of a record, read whole before any is stored.
struct TyHvDetailSymbolFields {
    int32_t mModelEdgeType = 1;
    int32_t mBoundaryType = 0;
    TyGePoint3d mOrigin;
    TyGeVector2d mSize;
    TyString mIdentifier;
    uint32_t mOverrideBits = 0;
    TyGePoint3d mModelEdgeOrigin;
    double mDetailViewScale = 1.0;
    double mOwningViewScale = 1.0;
    TyGeVector3d mIdentifierOffset;
    TyGeVector3d mModelEdgeDirection = TyGeVector3d::kXAxis;
    bool mModelEdgeOriginKnown = false;
    TyArray<TyDbSymbolVertexData> mVertices{0, 8};
};

class TyDbImpDetailSymbol : public TyDbImpViewSymbol {
public:
    static constexpr uint32_t kModelEdgeOverridden = 0x1;
    static constexpr uint32_t kIdentifierPlacedByUser = 0x2;
    static constexpr int32_t kCircular = 0;
    static constexpr int32_t kRectangular = 1;

    explicit TyDbImpDetailSymbol(TyDbDetailSymbol* pOwner);

    // The fields, read-enabled, and the one write-enabled setter per field group.
    const TyHvDetailSymbolFields& fields() const;
    TyHvDetailSymbolFields& writableFields();

    Tyrn::ErrorStatus setBoundaryType(int32_t type, bool relink);
    Tyrn::ErrorStatus setModelEdgeType(int32_t type);
    Tyrn::ErrorStatus setBoundarySize(const TyGeVector2d& size);
    Tyrn::ErrorStatus setModelEdgeDirection(const TyGeVector3d& direction);
    TyGePoint3d identifierPosition() const;
    void setIdentifierPosition(const TyGePoint3d& position);
    // Places the identifier by the draw context unless the user placed it.
    void placeIdentifier();
    Tyrn::ErrorStatus modelEdgeBorderExtents(TyDbExtents& extents) const;
    // Set by updateFromStyle when the model edge changes kind; the view action reads and clears it.
    bool isModelEdgeChangePending() const { return mModelEdgeChangePending; }
    void clearModelEdgeChangePending() { mModelEdgeChangePending = false; }
    // Not filed.
    bool displayIdentifier() const { return mDisplayIdentifier; }
    void setDisplayIdentifier(bool display) { mDisplayIdentifier = display; }
    // What a drag in progress moves (0 both borders, 1 the parent's, 2 the detail view's).
    int dragKind() const { return mDragKind; }
    void setDragKind(int dragKind) { mDragKind = dragKind; }
    // Half the larger of width and height: the one radius a circular boundary has.
    double radius() const;
    // The rectangle's corners about `center` for the factor, in grip order 6 to 9.
    void corners(const TyGePoint3d& center, double factor, TyGePoint3d (&points)[4]) const;

    void setOwningViewRep(const TyDbObjectId& viewId) override;
    Tyrn::ErrorStatus updateDefinition() override;
    Tyrn::ErrorStatus setSymbolGeometry(const TyArray<TyDbObject*>& curves) override;
    using TyDbImpViewSymbol::setSymbolGeometry;
    Tyrn::ErrorStatus getIdentifier(TyString& identifier) const override;
    Tyrn::ErrorStatus setIdentifier(const TyString& identifier) override;
    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;
    void subSetDatabaseDefaults(TyDbDatabase* pDatabase) override;
    Tyrn::ErrorStatus subGetOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                        const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                        TyGePoint3dArray& snapPoints, TyArray<int>& geomIds) const override;
    // A matrix that is not uniformly scaled and orthogonal is refused before anything moves.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    Tyrn::ErrorStatus subGetGripPoints(TyDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const TyGeVector3d& curViewDir, int bitflags) override;
    Tyrn::ErrorStatus subMoveGripPointsAt(const TyDbVoidPtrArray& appData, const TyGeVector3d& offset,
                                          int bitflags) override;
    Tyrn::ErrorStatus subGetClassID(GUID& classId) const override;
    void subList() const override;
    Tyrn::ErrorStatus moveGripKeys(const TyHvGripKeySet& keys, const TyGeVector3d& offset) override;
    bool addGripKeys(TyHvGripKeySet& keys, const TyGripViewSymbolAppData& grip) const override;
    Tyrn::ErrorStatus updateFromStyle() override;
    Tyrn::ErrorStatus getSymbolCurves(TyArray<TyGeCurve3d*>& curves) const override;
    Tyrn::ErrorStatus createDefinition(TyRxSymbolSketch* pSketch) override;
    Tyrn::ErrorStatus setPickPoints(const TyGePoint3dArray& points);
    TyGePoint3d origin() const;

private:
    // The draw context filled with the symbol's fields and the style's identifier placement.
    void fillContext(TyDbDetailSymbolDrawContext& context, const TyDbDetailViewStyle& style) const;
    // Whether the identifier stands where the draw context would put it for the current shape.
    bool identifierAtDefaultPlace() const;
    // The owning view must open and have a sketch manager; with `relink` the definition entity
    // of the symbol's sketch is then made again in the current shape.
    Tyrn::ErrorStatus relinkDefinition(bool relink);
    // Whether the model-edge border (and its connection line) gives snaps: the model edge has a
    // border and no drag that moves only the parent's border is in progress.
    bool snapsToModelEdgeBorder() const;
    // The snaps of the boundary and the model-edge border of each shape.
    void appendRectangleSnaps(int osnapMode, const TyGePoint3d& pickPoint, const TyGePoint3d& lastPoint,
                              const TyGeMatrix3d& viewTransform, TyGePoint3dArray& snapPoints) const;
    void appendCircleSnaps(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                           const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                           TyGePoint3dArray& snapPoints) const;
    // The detail view's scale over the owning view's.
    double scaleRatio() const;
    // The size and edge moves of grips 0 to 3 and 6 to 9.
    void moveEdgePoint(int index, const TyGeVector3d& offset);
    void moveCorner(int index, const TyGeVector3d& offset);

    TyHvDetailSymbolFields mFields;
    int mDragKind = 0;
    bool mDisplayIdentifier = true;
    bool mModelEdgeChangePending = false;
};
