#pragma once
// The annotation entity a section or detail view leaves on its parent view in paper space: the
// section line or the detail boundary. What both share: the view style that styles the symbol,
// the view it is drawn on, the symbol sketch of that view that defines it, its scale, its
// filing, grips and transforms. The class is abstract and a thin shell: every operation forwards
// to the implementation object the concrete class makes (TyDbImpViewSymbol).
#include "TyHvExport.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectId.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"

class TyDbAuditInfo;
class TyDbImpViewSymbol;
class TyGeCurve3d;
class TyRxSymbolSketch;

class TYHV_EXPORT TyDbViewSymbol : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewSymbol);
    // Deletes the implementation, then the entity.
    ~TyDbViewSymbol() override;

    // The section or detail view style of the symbol. Setting it on a symbol in a database moves
    // the symbol, as a persistent reactor, from the old style to the new one (which must open
    // for write, else nothing changes), then brings the symbol in line with the style.
    TyDbObjectId symbolStyleId() const;
    void setSymbolStyleId(const TyDbObjectId& styleId);
    // The view the symbol is drawn on (the parent of the section or detail view).
    TyDbObjectId owningViewRep() const;
    void setOwningViewRep(const TyDbObjectId& viewId);
    // Multiplied by the scale of every transform; storing does nothing else.
    double scale() const;
    void setScale(double scale);

    // Makes the definition entity of the sketch from the symbol's geometry after taking the
    // sketch's tag; eInvalidInput for a null sketch (nothing changes).
    Tyrn::ErrorStatus createDefinition(TyRxSymbolSketch* pSketch);
    // Brings the definition entity in line with the symbol.
    Tyrn::ErrorStatus updateDefinition();
    // The symbol's geometry from curves: by id (each must be a curve that opens for read, else
    // eInvalidInput) or as open objects.
    Tyrn::ErrorStatus setSymbolGeometry(const TyDbObjectIdArray& curveIds);
    Tyrn::ErrorStatus setSymbolGeometry(const TyArray<TyDbObject*>& curves);
    // Appends the symbol's curves in the view model space of the view (eInvalidInput for a null
    // view or one that does not open); every curve of the array is moved there, also those the
    // caller put in before. The caller owns the curves.
    Tyrn::ErrorStatus exportSymbolGeometry(TyArray<TyGeCurve3d*>& curves, const TyDbObjectId& viewId);
    // The text that labels the symbol and its view.
    Tyrn::ErrorStatus getIdentifier(TyString& identifier) const;
    // A heap copy that the caller frees with tyutDelBuffer; null on failure.
    Tyrn::ErrorStatus getIdentifier(char16_t*& pIdentifier) const;
    Tyrn::ErrorStatus setIdentifier(const TyString& identifier);

    // The host's audit first; then, for a symbol in a database, the symbol's own: a symbol
    // without a valid style is an error, fixed by erasing the symbol.
    Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo) override;
    // The host's part first (an error ends the call), then the shared fields and the concrete
    // class's.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;
    // When the symbol's style closes after a change the symbol follows it.
    void objectClosed(TyDbObjectId closedObjectId) override;
    // Draws the symbol for save types below 8.
    void saveAs(TyGiWorldDraw* pWorldDraw, int saveType) override;

    TyDbImpViewSymbol* imp() const { return mpImp; }

protected:
    // Takes the implementation the concrete class made.
    explicit TyDbViewSymbol(TyDbImpViewSymbol* pImp);

    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;
    Tyrn::ErrorStatus subClose() override;
    Tyrn::ErrorStatus subErase(bool erasing) override;
    Tyrn::ErrorStatus subGetClassID(GUID& classId) const override;
    void subSetDatabaseDefaults(TyDbDatabase* pDatabase) override;
    void subList() const override;
    Tyrn::ErrorStatus subGetOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                        const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                        TyGePoint3dArray& snapPoints, TyArray<int>& geomIds) const override;
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    Tyrn::ErrorStatus subGetGripPoints(TyDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const TyGeVector3d& curViewDir, int bitflags) const override;
    Tyrn::ErrorStatus subMoveGripPointsAt(const TyDbVoidPtrArray& appData, const TyGeVector3d& offset,
                                          int bitflags) override;
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;
    void subGripStatus(TyDb::GripStat status) override;

private:
    TyDbImpViewSymbol* mpImp;   // owned
};

// The style of a view symbol and its kind: 1 a section view style, 2 a detail view style, 0
// another. False, outputs untouched, for a null entity or one that is no view symbol.
TYHV_EXPORT bool TyDezirOzoGetViewStyleForEntity(const TyDbEntity* pEntity, TyDbObjectId& styleId, int& kind);
// Gives the symbols the style: section symbols a section view style with kind 1, detail symbols
// a detail view style with kind 2, inside a write lock of the document. Ids that do not open are
// passed over; any other combination makes the answer false. An empty array, no document
// manager or no document of the first id's database: false.
TYHV_EXPORT bool TyDezirOzoSetViewStyleForEntities(const TyDbObjectIdArray& symbolIds, const TyDbObjectId& styleId,
                                                   int kind);
