#pragma once
// A drawing view: the persistent object through which the host and the sibling modules reach one
// view. A thin shell over its implementation, which holds the view's settings and companions.
#include "TyHvExport.h"
#include "db/TyDbObject.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyString.h"
#include "viewrep/TyDbViewRepEnums.h"

#include <cstdint>

class TyDbImpViewRep;
class TyGeMatrix3d;
class TyRxSketchManager;

class TYHV_EXPORT TyDbViewRep : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRep);

    // Where a view's geometry comes from.
    enum SourceType : int32_t {
        kSourceNotDefined = 0,
        kBrontuleSource = 1,
        kLumbraSource = 2,
        kModelSpaceSource = 3,
    };

    // The kind of view. Detail and section views are the cut views; the pass-through kind has
    // no behaviour of its own and is shown as a base view.
    enum ViewType : int32_t {
        kBaseView = 0,
        kPassThroughView = 1,
        kDetailView = 2,
        kSectionView = 3,
        kProjectedView = 4,
    };

    // How the view looks at its source; one type with the orientation of the view's camera.
    using ViewOrientType = TyDbViewRepEnums::ViewOrientType;
    static constexpr ViewOrientType kFront = TyDbViewRepEnums::kFront;
    static constexpr ViewOrientType kTop = TyDbViewRepEnums::kTop;
    static constexpr ViewOrientType kRight = TyDbViewRepEnums::kRight;
    static constexpr ViewOrientType kBack = TyDbViewRepEnums::kBack;
    static constexpr ViewOrientType kBottom = TyDbViewRepEnums::kBottom;
    static constexpr ViewOrientType kLeft = TyDbViewRepEnums::kLeft;
    static constexpr ViewOrientType kIsoTopRight = TyDbViewRepEnums::kIsoTopRight;
    static constexpr ViewOrientType kIsoTopLeft = TyDbViewRepEnums::kIsoTopLeft;
    static constexpr ViewOrientType kIsoBottomRight = TyDbViewRepEnums::kIsoBottomRight;
    static constexpr ViewOrientType kIsoBottomLeft = TyDbViewRepEnums::kIsoBottomLeft;
    static constexpr ViewOrientType kDependentOrient = TyDbViewRepEnums::kDependentOrient;
    static constexpr ViewOrientType kFallbackOrient = TyDbViewRepEnums::kFallbackOrient;

    // Display styles, numbered as the projection engine's: the visible-edges style draws visible
    // edges only, the others draw hidden edges too.
    enum ViewStyleType : int32_t {
        kHiddenEdgesStyle0 = 0,
        kHiddenEdgesStyle1 = 1,
        kVisibleEdgesStyle = 2,
        kHiddenEdgesStyle3 = 3,
    };

    // A view with a new implementation, of which it is the owner.
    TyDbViewRep();
    ~TyDbViewRep() override;

    // The centre of the view's viewport on the sheet; the origin without a viewport.
    TyGePoint3d center() const;
    // The base point of the view on the sheet.
    TyGePoint2d viewBasePoint() const;
    // The rotation the view border carries; 0 when the border cannot be opened.
    double rotationAngle() const;
    // The view's camera from its orientation object; left as given without one.
    void camera(TyGePoint3d& eye, TyGePoint3d& target, TyGeVector3d& upVector) const;

    ViewType viewType() const;
    void setViewType(ViewType type);
    ViewOrientType viewOrientType() const;
    // The display style without the inherit-style bit.
    ViewStyleType viewStyleType() const;
    bool isShaded() const;
    // The scale the view border carries, or the stored one when the border cannot be opened.
    double scale() const;
    bool labelVisibility() const;
    const TyString& label() const;
    SourceType sourceType() const;

    // The viewport that shows the view's geometry.
    TyDbObjectId viewportId() const;
    TyDbObjectId viewBorderId() const;
    // The view's sketch block reference; null without a sketch manager.
    TyDbObjectId blockReference() const;
    // The reference of the view's geometry block.
    TyDbObjectId viewBlockReference() const;
    // No open-mode assertion: the manager is in memory only.
    TyRxSketchManager* getSketchManager();
    const TyRxSketchManager* getSketchManager() const;
    TyDbObjectId layoutId() const;

    // The id of the view in an imported mechanical-design drawing.
    uint64_t brontuleDrawingViewId() const;
    void setBrontuleDrawingViewId(uint64_t id);
    // The view's index on its layout.
    uint32_t viewIndex() const;
    // Whether the view shows a chosen part of model space, kept in a selection set.
    bool isPartialMSView() const;
    TyDbObjectId selSetObjId() const;
    // No open-mode assertion.
    bool isHiddenLineToggled() const;

    // The view's transforms from its view block and its sketch block to model and paper space;
    // the identity and the failing open's status when a block reference cannot be opened.
    Tyrn::ErrorStatus viewModelSpaceToPaperSpaceXform(TyGeMatrix3d& xform) const;
    Tyrn::ErrorStatus viewModelSpaceToModelSpaceXform(TyGeMatrix3d& xform) const;
    Tyrn::ErrorStatus sketchModelSpaceToPaperSpaceXform(TyGeMatrix3d& xform) const;
    Tyrn::ErrorStatus sketchModelSpaceToModelSpaceXform(TyGeMatrix3d& xform) const;

    // Puts a cloud-sourced view's excluded cut bodies aside for a format that cannot hold them.
    Tyrn::ErrorStatus roundTripOut();

    // The view's own checks in audit pass 2 after the host's base audit: an invalid block
    // reference or border erases the view, an invalid image or image viewport of a shaded view
    // makes it unshaded.
    Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo) override;
    // The host's base audit only; the second argument is not used.
    Tyrn::ErrorStatus audit(TyDbAuditInfo* pAuditInfo, void* pUnused);

    // The host object's fields, then (in text filing behind the subclass marker "TyDbViewRep")
    // the view's record.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    // Records of this class go to the implementation, others to the host's base.
    Tyrn::ErrorStatus applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass) override;

protected:
    // The implementation's part first, then the host's base, whose status is answered.
    Tyrn::ErrorStatus subErase(bool erasing) override;
    // The host's base first; the implementation adds its part when the base succeeded (and, for
    // a wblock clone, made a clone).
    Tyrn::ErrorStatus subDeepClone(TyDbObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                   bool isPrimary) const override;
    Tyrn::ErrorStatus subWblockClone(TyRxObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                     bool isPrimary) const override;

private:
    // The module's own code reaches the implementation through TyDbImpViewRep::of.
    friend class TyDbImpViewRep;

    TyDbImpViewRep* mpImp;   // owned
};
