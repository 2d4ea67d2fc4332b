// The label parameter's placement of the label and its following of the view style: where the
// label goes, its text properties and text, the user's hand edits recorded as overrides, and
// the one fitting of its frame.
#include "action/TyDbAssocViewLabelActionParam.h"

#include "action/TyHvViewLabelFieldText.h"
#include "assoc/TyDbAssocObjectPointer.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbExtents.h"
#include "db/TyDbField.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "symbols/TyDbDetailSymbol.h"

#include <memory>

namespace {

// How much the fitted frame exceeds the text, in text heights.
constexpr double kFrameMarginFactor = 0.5;

// Labels are placed only for section and detail styles; calculateLabelPosition, update and
// setTextOverride turn other styles away with this test.
bool isLabelStyle(const TyDbDezirOzoViewStyle* pStyle)
{
    return TyDbSectionViewStyle::cast(pStyle) || TyDbDetailViewStyle::cast(pStyle);
}

// The midpoint of the text's top edge (a label below its view) or bottom edge (above it): the
// point that lies at the label's place when it was not moved.
TyGePoint3d referencePointOf(const TyDbMText& label, TyDbAssocViewLabelActionParam::AttachmentPoint attachment)
{
    TyGePoint3dArray corners;
    label.getBoundingPoints(corners);
    // Corners 0 and 1 are taken as the top edge, 2 and 3 as the bottom edge. For a label above its
    // view with bottom corners (10, 5, 0) and (30, 5, 0), the point is (20, 5, 0).
    const int firstCorner = attachment == TyDbAssocViewLabelActionParam::kBelowView ? 0 : 2;
    const TyGePoint3d& a = corners[firstCorner];
    const TyGePoint3d& b = corners[firstCorner + 1];
    return TyGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

// Compares the code of the fields and not their evaluated text, so a field whose value alone has
// moved on counts as the same.
bool fieldCodesDiffer(const TyDbField& oldField, const TyDbField& newField)
{
    const int32_t flags = TyDbField::kFieldCode | TyDbField::kAddMarkers;
    return oldField.getFieldCode(flags) != newField.getFieldCode(flags);
}

}

Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::calculateViewExtent(TyGePoint3d& extentMin, TyGePoint3d& extentMax,
                                                                     const TyDbDezirOzoViewStyle* pStyle,
                                                                     const TyDbViewBorder* pBorder,
                                                                     const TyDbObjectId& symbolId) const
{
    if (!pBorder)
        return Tyrn::eInvalidInput;
    TyDbExtents extent;
    // For a detail view the box also takes in the symbol's model edge, so the label is placed from
    // the outer of the two. With an overridden offset the border alone counts. A symbol that
    // cannot be opened is left out without an error. A border from (0, 0) to (10, 10) and an edge
    // from (-2, -2) to (12, 12) give (-2, -2) to (12, 12).
    if (TyDbDetailViewStyle::cast(pStyle) && !isLabelOffsetOverriden()) {
        TyDbAssocObjectPointer<TyDbDetailSymbol> pSymbol(symbolId, TyDb::kForRead);
        TyDbExtents modelEdge;
        if (pSymbol.openStatus() == Tyrn::eOk && pSymbol->modelEdgeBorderExtents(modelEdge) == Tyrn::eOk)
            extent.addExt(modelEdge);
    }
    TyGePoint3d corner1;
    TyGePoint3d corner2;
    if (pBorder->getSize(corner1, corner2) == Tyrn::eOk) {
        extent.addPoint(corner1);
        extent.addPoint(corner2);
    }
    extentMin = extent.minPoint();
    extentMax = extent.maxPoint();
    return Tyrn::eOk;
}

// Works out the placement into its output arguments and changes no member, so setTextOverride can
// use it to compare as well as updateLabelPosition to move the label. The label's place is the
// position plus the offset; the two are handed back apart.
Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::calculateLabelPosition(
    TyGePoint3d& position, TyGeVector2d& offset, AttachmentPoint& attachmentPoint,
    TyDbMText::AttachmentPoint& textAttachment, TyGePoint3d& extentMin, TyGePoint3d& extentMax,
    const TyDbDezirOzoViewStyle* pStyle, const TyDbViewBorder* pBorder, const TyDbObjectId& symbolId) const
{
    if (!pBorder || !isLabelStyle(pStyle))
        return Tyrn::eInvalidInput;
    if (const Tyrn::ErrorStatus es = calculateViewExtent(extentMin, extentMax, pStyle, pBorder, symbolId);
        es != Tyrn::eOk)
        return es;
    textAttachment = TyDbMText::kBottomLeft;
    attachmentPoint = isAttachmentPointOverriden() ? mAttachmentPoint
                                                   : AttachmentPoint(pStyle->viewLabelAttachment());
    // The two enums are converted by number, here and where the style's value is read, so their
    // enumerators must keep matching values.
    const auto styleSide = TyDbDezirOzoViewStyle::AttachmentPoint(attachmentPoint);
    // The user's offset is measured from the bare base point, so the style's distance is passed as
    // 0.0 and the offset that comes with it is thrown away. A base of (50, 0) and a stored offset
    // of (3, -4) put the label at (53, -4).
    if (isLabelOffsetOverriden()) {
        TyGeVector2d unused;
        position = TyDbDezirOzoViewStyle::calculateViewLabelPosition(styleSide, 0.0, extentMin, extentMax, unused,
                                                                     textAttachment);
        offset = mLabelOffset;
        return Tyrn::eOk;
    }
    position = TyDbDezirOzoViewStyle::calculateViewLabelPosition(styleSide, pStyle->viewLabelOffset(), extentMin,
                                                                 extentMax, offset, textAttachment);
    return Tyrn::eOk;
}

// Moves an open label to its computed place and brings the stored offset and attachment point up
// to date where the user has not overridden them. The label must be open for writing.
Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::updateLabelPosition(const TyDbDezirOzoViewStyle* pStyle,
                                                                     const TyDbViewBorder* pBorder,
                                                                     const TyDbObjectId& symbolId, TyDbMText* pLabel)
{
    if (!pBorder || !pLabel)
        return Tyrn::eInvalidInput;
    TyGePoint3d position;
    TyGeVector2d offset;
    AttachmentPoint attachmentPoint = kAboveView;
    TyDbMText::AttachmentPoint textAttachment = TyDbMText::kBottomLeft;
    TyGePoint3d extentMin;
    TyGePoint3d extentMax;
    if (const Tyrn::ErrorStatus es = calculateLabelPosition(position, offset, attachmentPoint, textAttachment,
                                                            extentMin, extentMax, pStyle, pBorder, symbolId);
        es != Tyrn::eOk)
        return es;
    if (!isLabelOffsetOverriden()) {
        // Write access to the parameter is asked for only when the value really differs, so an
        // update that changes nothing leaves the parameter untouched.
        if (!offset.isEqualTo(mLabelOffset)) {
            assertWriteEnabled();
            mLabelOffset = offset;
        }
        // Set only while the offset follows the style; a label placed by hand keeps its own text
        // attachment.
        pLabel->setAttachment(textAttachment);
    }
    if (!isAttachmentPointOverriden() && attachmentPoint != mAttachmentPoint) {
        assertWriteEnabled();
        mAttachmentPoint = attachmentPoint;
    }
    // Uses the stored offset, which is why it is refreshed above first: it now holds either the
    // user's value or the one just computed. The offset is flat, so z comes from the position
    // alone.
    pLabel->setLocation(TyGePoint3d(position.x + mLabelOffset.x, position.y + mLabelOffset.y, position.z));
    if (!isDirectionOverriden())
        pLabel->setDirection(TyGeVector3d::kXAxis);
    return Tyrn::eOk;
}

// Opens style, border and label and leaves the work to the overload on open objects, which update
// and setTextOverride call directly with the label they already hold open.
Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::updateLabelPosition(const TyDbObjectId& styleId,
                                                                     const TyDbObjectId& borderId,
                                                                     const TyDbObjectId& symbolId)
{
    TyDbObjectPointer<TyDbDezirOzoViewStyle> pStyle(styleId, TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return pStyle.openStatus();
    const TyDbObjectId labelId = viewLabelId();
    if (labelId.isNull() || borderId.isNull())
        return Tyrn::eNullBlockName;
    TyDbAssocObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return pBorder.openStatus();
    TyDbAssocObjectPointer<TyDbMText> pLabel(labelId, TyDb::kForWrite);
    if (pLabel.openStatus() != Tyrn::eOk)
        return pLabel.openStatus();
    return updateLabelPosition(pStyle.object(), pBorder.object(), symbolId, pLabel.object());
}

Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::update(TyDbAssocDraggingState, const TyDbObjectId& styleId,
                                                        const TyDbObjectId& borderId, const TyDbObjectId& symbolId,
                                                        bool& labelFieldChanged)
{
    // Cleared before the first check, so an early return reports no change of the field.
    labelFieldChanged = false;
    const TyDbObjectId labelId = viewLabelId();
    if (labelId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<TyDbDezirOzoViewStyle> pStyle(styleId, TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return pStyle.openStatus();
    if (!isLabelStyle(pStyle.object()))
        return Tyrn::eInvalidInput;
    TyDbAssocObjectPointer<TyDbMText> pLabel(labelId, TyDb::kForWrite);
    if (pLabel.openStatus() != Tyrn::eOk)
        return pLabel.openStatus();
    if (borderId.isNull())
        return Tyrn::eInvalidInput;
    TyDbAssocObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return pBorder.openStatus();
    updateLabelPosition(pStyle.object(), pBorder.object(), symbolId, pLabel.object());
    // From here each property follows the style until its own bit is set, so one overridden
    // property does not stop the others from being updated.
    if (!isTextStyleOverriden())
        pLabel->setTextStyle(pStyle->viewLabelTextStyleId());
    if (!isColorOverriden())
        pLabel->setColorIndex(pStyle->viewLabelTextColor(), true);
    if (!isTextHeightOverriden())
        pLabel->setTextHeight(pStyle->viewLabelTextHeight());
    // Text the user replaced is left alone, and labelFieldChanged stays false.
    if (isTextFieldOverriden())
        return Tyrn::eOk;
    return updateLabelText(pStyle.object(), borderId, pLabel.object(), labelFieldChanged);
}

// The pattern's field replaces the label's "TEXT" field only when its code differs; a pattern
// without field becomes the label's plain contents.
Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::updateLabelText(const TyDbDezirOzoViewStyle* pStyle,
                                                                 const TyDbObjectId& borderId, TyDbMText* pLabel,
                                                                 bool& labelFieldChanged)
{
    const TyString pattern = pStyle->viewLabelPattern();
    TyDbField* pMade = nullptr;
    makeViewLabelFieldText(pLabel->database(), pMade, pattern, borderId);
    // The raw pointer is taken over at once, so the new field is freed on the paths below that do
    // not give it away.
    std::unique_ptr<TyDbField> pNew(pMade);
    if (!pNew) {
        pLabel->removeField(TyDbMText::kTextFieldName);
        // The contents are written only when they differ, which spares the label a needless
        // change.
        if (pLabel->contents() != pattern)
            pLabel->setContents(pattern.constPtr());
        return Tyrn::eOk;
    }
    TyDbObjectId oldFieldId;
    if (pLabel->getField(TyDbMText::kTextFieldName, oldFieldId) == Tyrn::eOk) {
        TyDbObjectPointer<TyDbField> pOld(oldFieldId, TyDb::kForWrite);
        // Equal codes leave the label's field as it is and labelFieldChanged false. The new field
        // stays with pNew either way and is deleted on return.
        if (pOld.openStatus() == Tyrn::eOk && fieldCodesDiffer(*pOld.object(), *pNew)) {
            tydbCopyField(pOld.object(), pNew.get());
            labelFieldChanged = true;
        }
        return Tyrn::eOk;
    }
    TyDbObjectId fieldId;
    if (pLabel->setField(TyDbMText::kTextFieldName, pNew.get(), fieldId) != Tyrn::eOk || fieldId.isNull())
        return Tyrn::eOk;
    // With an id the field is held by the database, so it is released from pNew and closed.
    // Letting pNew delete it would destroy an object that the database still refers to.
    pNew.release()->close();
    labelFieldChanged = true;
    return Tyrn::eOk;
}

// Finds out what the user did to the label by comparing where it stands with where the stored
// values would put it. A move, another text attachment or a turned direction is recorded first,
// then the text properties are compared. There is no status: when the style, border or label
// cannot be used, it simply returns.
void TyDbAssocViewLabelActionParam::setTextOverride(const TyDbObjectId& styleId, const TyDbObjectId& borderId,
                                                    const TyDbObjectId& symbolId, bool lastDragSample)
{
    const TyDbObjectId labelId = viewLabelId();
    if (labelId.isNull() || labelId.isErased())
        return;
    TyDbObjectPointer<TyDbDezirOzoViewStyle> pStyle(styleId, TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk || !isLabelStyle(pStyle.object()))
        return;
    TyDbAssocObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return;
    TyGePoint3d extentMin;
    TyGePoint3d extentMax;
    if (calculateViewExtent(extentMin, extentMax, pStyle.object(), pBorder.object(), symbolId) != Tyrn::eOk)
        return;
    const AttachmentPoint attachment =
        isAttachmentPointOverriden() ? mAttachmentPoint : AttachmentPoint(pStyle->viewLabelAttachment());
    TyGeVector2d unused;
    TyDbMText::AttachmentPoint expectedTextAttachment = TyDbMText::kBottomLeft;
    // Asked with a distance of 0.0 to get the bare base point, since the stored offset, added
    // below, already contains the distance from the view.
    const TyGePoint3d basePoint = TyDbDezirOzoViewStyle::calculateViewLabelPosition(
        TyDbDezirOzoViewStyle::AttachmentPoint(attachment), 0.0, extentMin, extentMax, unused, expectedTextAttachment);
    TyDbMText::AttachmentPoint textAttachment = TyDbMText::kBottomLeft;
    TyGePoint3d location;
    TyGePoint3d reference;
    {
        // Opened for reading in a block of its own, so the label is closed again before it is
        // evaluated or opened for writing further down.
        TyDbAssocObjectPointer<TyDbMText> pLabel(labelId, TyDb::kForRead);
        if (pLabel.openStatus() != Tyrn::eOk)
            return;
        textAttachment = pLabel->attachment();
        location = pLabel->location();
        reference = referencePointOf(*pLabel.object(), attachment);
    }
    // Takes z from the label itself, so a difference in height is not seen as a move. With a base
    // of (50, 0) and an offset of (0, -5), an edge midpoint at (50, -5) means unmoved and one at
    // (60, -5) means moved.
    const TyGePoint3d expected(basePoint.x + mLabelOffset.x, basePoint.y + mLabelOffset.y, reference.z);
    if (reference.isEqualTo(expected) && expectedTextAttachment == textAttachment) {
        setTextPropertyOverrides(pStyle.object(), borderId);
        return;
    }
    assertWriteEnabled();
    // The text stands where it should but hangs from another attachment point. The offset is
    // therefore taken from its location, which is what updateLabelPosition sets, and not from the
    // edge midpoint.
    if (reference.isEqualTo(expected)) {
        mOverrideBits |= kAttachmentPointOverride;
        mLabelOffset = TyGeVector2d(location.x - basePoint.x, location.y - basePoint.y);
    } else {
        // The bits go in before calculateLabelPosition is called, because the offset bit changes
        // its answer: no style distance and no symbol edge in the box. Earlier drag samples do not
        // set these three bits.
        if (lastDragSample)
            mOverrideBits |= kLabelOffsetOverride | kLabelPlacementCustomized | kAttachmentPointOverride;
        TyGePoint3d position;
        TyGeVector2d offset;
        AttachmentPoint attachmentPoint = kAboveView;
        TyDbMText::AttachmentPoint computedTextAttachment = TyDbMText::kBottomLeft;
        TyGePoint3d positionMin;
        TyGePoint3d positionMax;
        if (calculateLabelPosition(position, offset, attachmentPoint, computedTextAttachment, positionMin,
                                   positionMax, pStyle.object(), pBorder.object(), symbolId) == Tyrn::eOk) {
            if (!isAttachmentPointOverriden())
                mAttachmentPoint = attachmentPoint;
            // The offset is what brings the base back to where the user put the text: a position
            // of (50, 0) and a location of (60, -8) give (10, -8).
            mLabelOffset = TyGeVector2d(location.x - position.x, location.y - position.y);
        }
    }
    markChanged();
    {
        TyDbAssocObjectPointer<TyDbMText> pLabel(labelId, TyDb::kForWrite);
        if (pLabel.openStatus() != Tyrn::eOk)
            return;
        // Must come before updateLabelPosition, which turns the text back to the X axis as long as
        // this bit is not set.
        if (!isDirectionOverriden() && !pLabel->direction().isEqualTo(TyGeVector3d::kXAxis))
            mOverrideBits |= kDirectionOverride;
        updateLabelPosition(pStyle.object(), pBorder.object(), symbolId, pLabel.object());
    }
    setTextPropertyOverrides(pStyle.object(), borderId);
}

void TyDbAssocViewLabelActionParam::setTextPropertyOverrides(const TyDbDezirOzoViewStyle* pStyle,
                                                             const TyDbObjectId& borderId)
{
    const TyDbObjectId labelId = viewLabelId();
    // Evaluated before the label is opened, so that the contents compared below are current and an
    // outdated field is not taken for text the user typed.
    if (!isTextFieldOverriden())
        tydbEvaluateFields(labelId, TyDbField::kContextDemand, nullptr, labelId.database(), 1);
    TyDbAssocObjectPointer<TyDbMText> pLabel(labelId, TyDb::kForRead);
    if (pLabel.openStatus() != Tyrn::eOk)
        return;
    // Differences are gathered first, so write access is asked for only when there is something to
    // record. Properties already overridden are not compared again, and no bit is cleared here.
    uint16_t found = 0;
    if (!isTextStyleOverriden() && pLabel->textStyle() != pStyle->viewLabelTextStyleId())
        found |= kTextStyleOverride;
    if (!isColorOverriden() && pLabel->colorIndex() != pStyle->viewLabelTextColor())
        found |= kColorOverride;
    if (!isTextHeightOverriden() && pLabel->textHeight() != pStyle->viewLabelTextHeight())
        found |= kTextHeightOverride;
    if (!isTextFieldOverriden() && isLabelTextReplaced(pStyle, borderId, pLabel->contents()))
        found |= kTextFieldOverride;
    if (found == 0)
        return;
    assertWriteEnabled();
    mOverrideBits |= found;
}

// The label's text against what the pattern shows, built into a text of no database; false
// when that cannot be built.
bool TyDbAssocViewLabelActionParam::isLabelTextReplaced(const TyDbDezirOzoViewStyle* pStyle,
                                                        const TyDbObjectId& borderId,
                                                        const TyString& labelContents) const
{
    TyDbField* pMade = nullptr;
    if (makeViewLabelFieldText(borderId.database(), pMade, pStyle->viewLabelPattern(), borderId) != Tyrn::eOk
        || !pMade) {
        // The call can fail and still have made a field, so it is deleted here; deleting null does
        // nothing.
        delete pMade;
        return false;
    }
    std::unique_ptr<TyDbField> pField(pMade);
    TyDbMText expected;
    TyDbObjectId unusedId;
    if (expected.setField(TyDbMText::kTextFieldName, pField.get(), unusedId) != Tyrn::eOk)
        return false;
    // Once setField has succeeded the text holds the field, so pField lets go of it to avoid a
    // second deletion. After a failure pField still owns the field and frees it.
    pField.release();
    return labelContents != expected.contents();
}

Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::updateLabelExtent()
{
    const TyDbObjectId labelId = viewLabelId();
    // Nothing to fit counts as success, so it can be called again after the frame is done.
    if (!isExtentPending() || labelId.isNull())
        return Tyrn::eOk;
    TyDbAssocObjectPointer<TyDbMText> pLabel(labelId, TyDb::kForWrite);
    if (pLabel.openStatus() != Tyrn::eOk)
        return pLabel.openStatus();
    const double margin = pLabel->textHeight() * kFrameMarginFactor;
    // The old frame is taken away before measuring; otherwise the text would be measured as
    // wrapped to the former width. With a text height of 2.5 the margin is 1.25, so an actual
    // width of 40 gives a frame of 41.25.
    pLabel->setWidth(0.0);
    pLabel->setHeight(0.0);
    pLabel->setWidth(pLabel->actualWidth() + margin);
    pLabel->setHeight(pLabel->actualHeight() + margin);
    assertWriteEnabled();
    // Cleared only after the fit; a label that could not be opened stays pending for a later call.
    mExtentPending = false;
    return Tyrn::eOk;
}
