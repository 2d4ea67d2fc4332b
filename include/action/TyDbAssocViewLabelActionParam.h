#pragma once
// The action parameter that names a view's label text and keeps the user's overrides of the
// label's placement and text properties over those of the view style.
#include "TyHvExport.h"
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "db/TyDbMText.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector2d.h"

#include <cstdint>

class TyDbDezirOzoViewStyle;
class TyDbViewBorder;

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

    // The label against the view and its style. Every operation takes the ids of the view's
    // section or detail view style, its border and the symbol that defines it (a detail
    // boundary adds its model-edge border to the view's extent, unless the offset is the
    // user's). The label opens through the action's object pointers, so a drag's copy stands in.
    //
    // Places the label and brings its text style, colour, height and text in line with the
    // style, except where overridden; `labelFieldChanged` tells whether the label's field was
    // made or replaced. eNullBlockName without a label, eInvalidInput for a style of another
    // kind or without border, the failing open's status otherwise. The dragging state is not
    // consulted.
    Tyrn::ErrorStatus update(TyDbAssocDraggingState state, const TyDbObjectId& styleId, const TyDbObjectId& borderId,
                             const TyDbObjectId& symbolId, bool& labelFieldChanged);
    // Places the label only: eNullBlockName without label or border.
    Tyrn::ErrorStatus updateLabelPosition(const TyDbObjectId& styleId, const TyDbObjectId& borderId,
                                          const TyDbObjectId& symbolId);
    // Records, as overrides, what the user changed of the label by hand against what the style
    // gives: a label moved (the move kept only when it is the last sample of a drag), set on the
    // other side, turned, restyled, recoloured, resized or given another text. Stops silently at
    // anything that does not open.
    void setTextOverride(const TyDbObjectId& styleId, const TyDbObjectId& borderId, const TyDbObjectId& symbolId,
                         bool lastDragSample);
    // Fits the label's frame to its text, once per parameter object: frame = text size plus half
    // the text height each way. eOk and nothing once done or without label.
    Tyrn::ErrorStatus updateLabelExtent();

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // Outside undo: un-erasing is refused, erasing erases the label first.
    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    Tyrn::ErrorStatus updateLabelPosition(const TyDbDezirOzoViewStyle* pStyle, const TyDbViewBorder* pBorder,
                                          const TyDbObjectId& symbolId, TyDbMText* pLabel);
    Tyrn::ErrorStatus calculateLabelPosition(TyGePoint3d& position, TyGeVector2d& offset,
                                             AttachmentPoint& attachmentPoint,
                                             TyDbMText::AttachmentPoint& textAttachment, TyGePoint3d& extentMin,
                                             TyGePoint3d& extentMax, const TyDbDezirOzoViewStyle* pStyle,
                                             const TyDbViewBorder* pBorder, const TyDbObjectId& symbolId) const;
    Tyrn::ErrorStatus calculateViewExtent(TyGePoint3d& extentMin, TyGePoint3d& extentMax,
                                          const TyDbDezirOzoViewStyle* pStyle, const TyDbViewBorder* pBorder,
                                          const TyDbObjectId& symbolId) const;
    // The label's "TEXT" field after the style's pattern; see update.
    Tyrn::ErrorStatus updateLabelText(const TyDbDezirOzoViewStyle* pStyle, const TyDbObjectId& borderId,
                                      TyDbMText* pLabel, bool& labelFieldChanged);
    // The hand-edit checks of setTextOverride after the placement: text properties and text.
    void setTextPropertyOverrides(const TyDbDezirOzoViewStyle* pStyle, const TyDbObjectId& borderId);
    bool isLabelTextReplaced(const TyDbDezirOzoViewStyle* pStyle, const TyDbObjectId& borderId,
                             const TyString& labelContents) const;

    bool isOverride(uint16_t bit) const;
    void setOverride(uint16_t bit);
    void markChanged();

    uint16_t mOverrideBits = 0;
    TyGeVector2d mLabelOffset;
    AttachmentPoint mAttachmentPoint = kAboveView;
    bool mExtentPending = true;
};
