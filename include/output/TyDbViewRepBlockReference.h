#pragma once
// The block reference through which a drawing view shows its geometry block: drawn only in the
// paper-space viewport that owns it, it widens the highlighting of a holder's sub-entity to the
// view curves that show it and can hide its extents from the host.
#include "TyHvExport.h"
#include "db/TyDbBlockReference.h"

class TyDbImpViewRepBlockReference;
class TyRxClass;

class TYHV_EXPORT TyDbViewRepBlockReference : public TyDbBlockReference {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepBlockReference);
    TyDbViewRepBlockReference();
    TyDbViewRepBlockReference(const TyGePoint3d& position, TyDbObjectId blockTableRecordId);
    ~TyDbViewRepBlockReference() override;

    // The paper-space viewport in which the reference is drawn (a soft pointer; null at first).
    // Reading needs read access, setting write access.
    TyDbObjectId ownerViewportId() const;
    void setOwnerViewportId(const TyDbObjectId& viewportId);

    // The block reference's own copy first; then eInvalidInput for another that is not a view
    // block reference, else its owner viewport.
    Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther) override;
    // A reference whose owner viewport is no longer valid is erased when errors are fixed
    // (eAuditFixedAll) and reported otherwise (eAuditErrorsFound).
    Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo) override;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;
    // The model-space point shown at the centre of the owner viewport, not the insertion point;
    // the origin when the viewport cannot be opened.
    TyGePoint3d position() const override;

protected:
    // In model space the reference leaves its drawing to each viewport (false, nothing drawn);
    // elsewhere it draws as any block reference.
    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;
    // Draws only in the owner viewport.
    void subViewportDraw(TyGiViewportDraw* pViewportDraw) override;
    // Hidden (eOk, extents unchanged) while the events interface asks for it.
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;
    // A path whose last object is a projected-entity holder stands for the view curves that
    // show the holder's sub-entity: its markers are those curves' ids, last curve first.
    Tyrn::ErrorStatus subGetGsMarkersAtSubentPath(const TyDbFullSubentPath& path,
                                                  TyArray<TyGsMarker>& markers) const override;
    // The highlight of such a path goes to the paths of its curves, pushed in order and popped
    // in reverse order; any other path is highlighted as given.
    Tyrn::ErrorStatus subPushHighlight(const TyDbFullSubentPath& path, TyGiHighlightStyle style) override;
    Tyrn::ErrorStatus subPopHighlight(const TyDbFullSubentPath& path) override;

private:
    friend class TyDbImpViewRepBlockReference;

    TyDbImpViewRepBlockReference* mpImp;   // owned
};

// Whether the class is the view block reference class or derives from it; false for null.
extern "C" TYHV_EXPORT bool IsDerivedFromViewRepBlockReference(const TyRxClass* pClass);
