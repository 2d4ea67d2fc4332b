#pragma once
// The action parameter that names a view's label text and keeps the user's overrides of the
// label's placement and text properties over those of the view style.
#include "TyHvExport.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "ge/TyGeVector2d.h"

#include <cstdint>

class TYHV_EXPORT TyDbAssocViewLabelActionParam : public TyDbAssocObjectActionParam {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocViewLabelActionParam);

    // Where the label sits against its view, numbered as the view style numbers it.
    enum AttachmentPoint : int32_t {
        kAboveView = 0,
        kBelowView = 1,
    };

    // Which of the label's settings the user set; a set bit wins over the view style.
    enum OverrideBit : uint16_t {
        kLabelOffsetOverride = 0x01,
        kAttachmentPointOverride = 0x02,
        kTextStyleOverride = 0x04,
        kColorOverride = 0x08,
        kTextHeightOverride = 0x10,
        kTextFieldOverride = 0x20,
        kDirectionOverride = 0x40,
        kLabelPlacementCustomized = 0x80,
    };

    // No overrides, no offset, above the view, its extent still to be fitted.
    TyDbAssocViewLabelActionParam();
    ~TyDbAssocViewLabelActionParam() override;

    // The label text; null without a target.
    TyDbObjectId viewLabelId() const;

    bool isLabelOffsetOverriden() const;
    bool isAttachmentPointOverriden() const;
    bool isTextStyleOverriden() const;
    bool isColorOverriden() const;
    bool isTextHeightOverriden() const;
    bool isTextFieldOverriden() const;
    bool isDirectionOverriden() const;
    bool isLabelPlacementCustomized() const;

    // The bit setters without a value leave the parameter's status alone.
    void setLabelOffsetOverride();
    void setAttachmentPointOverride();
    void setTextStyleOverride();
    void setColorOverride();
    void setTextHeightOverride();
    void setTextFieldOverride();
    void setDirectionOverride();
    void setLabelPlacementCustomized(bool customized);

    // The setters with a value also mark the parameter changed directly, telling its action.
    TyGeVector2d labelOffset() const;
    void setLabelOffset(const TyGeVector2d& offset);
    void setLabelOffsetOverride(const TyGeVector2d& offset);
    AttachmentPoint attachmentPoint() const;
    // Resetting the placement also drops the offset and direction overrides.
    void setAttachmentPointOverride(AttachmentPoint attachmentPoint, bool resetPlacement);

    // In memory only: whether the label's frame is still to be fitted once.
    bool isExtentPending() const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // Outside undo: un-erasing is refused, erasing erases the label first.
    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    bool isOverride(uint16_t bit) const;
    void setOverride(uint16_t bit);
    void markChanged();

    uint16_t mOverrideBits = 0;
    TyGeVector2d mLabelOffset;
    AttachmentPoint mAttachmentPoint = kAboveView;
    bool mExtentPending = true;
};
