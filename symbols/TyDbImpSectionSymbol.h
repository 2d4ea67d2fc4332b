#pragma once
// The state and work of a section line: its flags (bit 0 half section, bit 1 view direction to
// the left), a second word it files unchanged, its point records and the flip mark the view
// action reads.
#include "TyDbImpViewSymbol.h"
#include "md/TyDbSectionLineVertexData.h"

class TyDbSectionSymbol;
class TyDbSectionSymbolDrawContext;
class TyDbSectionViewStyle;

class TyDbImpSectionSymbol : public TyDbImpViewSymbol {
public:
    static constexpr uint32_t kHalfSection = 0x1;
    static constexpr uint32_t kViewDirectionLeft = 0x2;

    explicit TyDbImpSectionSymbol(TyDbSectionSymbol* pOwner);

    const TyArray<TyDbSectionLineVertexData>& points() const;
    uint32_t flags() const;
    void setFlag(uint32_t flag, bool set);
    // Set by flipDirection; the view action reads and clears it.
    bool isFlipPending() const { return mFlipPending; }
    void clearFlipPending() { mFlipPending = false; }

    Tyrn::ErrorStatus setSectionPoints(const TyGePoint3dArray& points);
    Tyrn::ErrorStatus setSectionPoints(const TyGePoint3dArray& points, const TyGeDoubleArray& bulges);
    Tyrn::ErrorStatus addSectionPoint(const TyGePoint3d& point, double bulge);
    Tyrn::ErrorStatus removeSectionPointAt(int index);
    Tyrn::ErrorStatus setSectionPointAt(int index, const TyGePoint3d& point, double bulge);
    void clearSectionPoints();
    Tyrn::ErrorStatus setLabelNameAt(int index, const char16_t* label);
    Tyrn::ErrorStatus setLabelNames(const TyArray<TyString>& labels);
    Tyrn::ErrorStatus setLabelOffsetAt(int index, const TyGeVector3d& offset);
    Tyrn::ErrorStatus setLabelOffsets(const TyArray<TyGeVector3d>& offsets);
    // The offsets the draw context computes, for all points (index -1) or one.
    void resetLabelOffsets(bool all, int index);
    bool isValidIndex(int index) const;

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
    Tyrn::ErrorStatus subGetClassID(GUID& classId) const override;
    void subList() const override;
    Tyrn::ErrorStatus moveGripKeys(const TyHvGripKeySet& keys, const TyGeVector3d& offset) override;
    Tyrn::ErrorStatus removeVertexAtGrip(const TyGripViewSymbolAppData* pGrip) override;
    Tyrn::ErrorStatus insertVertexAtGrip(const TyGripViewSymbolAppData* pGrip, const TyGeVector3d& offset,
                                         bool shiftFollowing) override;
    Tyrn::ErrorStatus resetLabelOffsetAtGrip(const TyGripViewSymbolAppData* pGrip) override;
    bool canFlipDirection() const override;
    bool flipDirection() override;
    Tyrn::ErrorStatus updateFromStyle() override;
    Tyrn::ErrorStatus getSymbolCurves(TyArray<TyGeCurve3d*>& curves) const override;
    Tyrn::ErrorStatus createDefinition(TyRxSymbolSketch* pSketch) override;

    // Relabels the points after the first from its label, as the style's labelling says.
    Tyrn::ErrorStatus relabel();

private:
    // The draw context filled with the symbol's records, scale, normal and flags.
    void fillContext(TyDbSectionSymbolDrawContext& context) const;
    // Sets or clears the half-section bit from the points.
    void applyHalfSectionRule();
    // Whether segment i is straight.
    bool isStraight(int segment) const;
    // Stores positions (z 0) with the bulges given (all 0 when none), keeping the labels of the
    // records that stay; relabels when the count changed.
    void storePoints(const TyGePoint3dArray& points, const TyGeDoubleArray* pBulges);

    uint32_t mFlags = 0;
    uint32_t mSecondWord = 0;
    TyArray<TyDbSectionLineVertexData> mPoints;
    bool mFlipPending = false;
};
