// The view action body's label: kept in step by evaluation, made when a view without a usable
// label is to show one, and its offset, position and visibility as the property palette and
// the sibling modules set them.
#include "action/TyDbAssocViewRepActionBody.h"

#include "action/TyDbAssocViewLabelActionParam.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "action/TyDbViewLabels.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbField.h"
#include "db/TyDbMText.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyDbViewSymbol.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <memory>

namespace {

// Keeps a view's label in step with its style, border and symbol, and serves the calls that read
// or change the label's offset, position and visibility. An evaluation enters through
// updateViewLabel, which settles the symbol's style, then either applies a changed style to the
// label or just places it, and finally refreshes fields and extent. Placement data is held by the
// label's action parameter, while visibility is read from the label entity itself. Both the
// evaluation and the outside callers reach createViewLabel through setShowViewLabel, so a label is
// made in one place only.
bool isDraggingSample(TyDbAssocDraggingState state)
{
    return state == kFirstSampleAssocDraggingState || state == kIntermediateSampleAssocDraggingState;
}

// The style's show-label setting; false for a style that does not open or serves no labels.
bool styleShowsLabel(const TyDbObjectId& styleId)
{
    TyDbObjectPointer<TyDbDezirOzoViewStyle> pStyle(styleId, TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return false;
    // The style is opened through the common base class, so these casts are what keeps out styles
    // of other kinds.
    if (!TyDbSectionViewStyle::cast(pStyle.object()) && !TyDbDetailViewStyle::cast(pStyle.object()))
        return false;
    return pStyle->showViewLabel();
}

// A section symbol is styled by a section view style, a detail symbol by a detail view style.
bool isMatchingPair(const TyDbViewSymbol* pSymbol, const TyDbObjectId& styleId)
{
    const TyRxClass* pStyleClass = styleId.objectClass();
    if (TyDbSectionSymbol::cast(pSymbol))
        return pStyleClass && pStyleClass->isDerivedFrom(TyDbSectionViewStyle::desc());
    if (TyDbDetailSymbol::cast(pSymbol))
        return pStyleClass && pStyleClass->isDerivedFrom(TyDbDetailViewStyle::desc());
    return false;
}

// An erased label still has an id that is not null, so both tests are needed before a label is
// counted as present.
bool isUsableLabel(const TyDbObjectId& labelId)
{
    return !labelId.isNull() && !labelId.isErased();
}

Tyrn::ErrorStatus setLabelVisible(const TyDbObjectId& labelId, bool visible)
{
    TyDbObjectPointer<TyDbEntity> pLabel(labelId, TyDb::kForWrite);
    if (pLabel.openStatus() != Tyrn::eOk)
        return pLabel.openStatus();
    return pLabel->setVisibility(visible ? TyDb::kVisible : TyDb::kInvisible, true);
}

// The detail view made from the symbol takes the symbol's model-edge kind into its record
// (kinds the record has no value for become 0), when an events interface hands records out.
void handModelEdgeToView(const TyDbObjectId& symbolId, TyDbDetailViewStyle::ModelEdge modelEdge)
{
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    TyDbObjectId viewId;
    if (!pEvents || TyDbAssocViewRepActionBodyUtil::viewRepIdByViewSymbolId(symbolId, viewId) != Tyrn::eOk)
        return;
    TyDbViewRepInfo info;
    if (pEvents->getViewRepInfo(viewId, &info) != Tyrn::eOk)
        return;
    const bool known = modelEdge >= TyDbDetailViewStyle::kSmooth && modelEdge <= TyDbDetailViewStyle::kJagged;
    // The cast carries the number over as it is, so the two enumerations must agree in value from
    // kSmooth to kJagged.
    info.setDetailViewModelEdgeType(known ? TyDbViewRepInfo::DetailViewModelEdgeType(modelEdge)
                                          : TyDbViewRepInfo::kNoFullBoundary);
    pEvents->setViewRepInfo(viewId, &info);
}

// A new label that did not become the action's would stay in the layout hidden: it goes.
void eraseLabelNotTaken(const TyDbObjectId& newLabelId, const TyDbObjectId& actionLabelId)
{
    // The comparison matters after a failure too: if the action already refers to the new label,
    // erasing it would leave the action with an erased label.
    if (newLabelId == actionLabelId)
        return;
    TyDbObjectPointer<TyDbEntity> pOrphan(newLabelId, TyDb::kForWrite);
    if (pOrphan.openStatus() == Tyrn::eOk)
        pOrphan->erase();
}

// The view's label parameter opened as asked; eNullBlockName when the view has none.
Tyrn::ErrorStatus openLabelParam(const TyDbObjectId& paramId, TyDb::OpenMode mode,
                                 TyDbObjectPointer<TyDbAssocViewLabelActionParam>& pParam)
{
    if (paramId.isNull())
        return Tyrn::eNullBlockName;
    return pParam.open(paramId, mode);
}

// The label parameter opened for write, for a view whose style opens: the label's overrides
// are measured against the style's settings.
Tyrn::ErrorStatus openLabelParamForChange(const TyDbObjectId& paramId, const TyDbObjectId& styleId,
                                          TyDbObjectPointer<TyDbAssocViewLabelActionParam>& pParam)
{
    // The parameter is opened first and stays open in the caller's pointer even when the style
    // then fails to open. Callers must therefore go by the returned status, not by whether the
    // parameter is open.
    if (const Tyrn::ErrorStatus es = openLabelParam(paramId, TyDb::kForWrite, pParam); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbObject> pStyle(styleId, TyDb::kForRead);
    return pStyle.openStatus();
}

// The label of the style's kind for the border; eInvalidInput for a style of another kind.
Tyrn::ErrorStatus makeLabelFor(const TyDbObjectId& styleId, const TyDbObjectId& borderId, TyDbMText*& pLabel)
{
    const TyRxClass* pStyleClass = styleId.objectClass();
    if (pStyleClass && pStyleClass->isDerivedFrom(TyDbSectionViewStyle::desc()))
        return tydbMakeSectionViewLabel(nullptr, borderId, styleId, pLabel);
    if (pStyleClass && pStyleClass->isDerivedFrom(TyDbDetailViewStyle::desc()))
        return tydbMakeDetailViewLabel(nullptr, borderId, styleId, pLabel);
    return Tyrn::eInvalidInput;
}

}

// The ids are read once and passed down, so that all steps work on the same border, style and
// symbol. The symbol's style is settled first, and the refresh comes last because it needs the
// label's final text.
void TyDbAssocViewRepActionBody::updateViewLabel(TyDbAssocDraggingState state, bool borderDragged)
{
    const TyDbObjectId borderId = currentViewBorder();
    const TyDbObjectId styleId = viewStyle();
    const TyDbObjectId symbolId = viewSymbol();
    updateSymbolStyle(styleId, symbolId);
    if (isViewStyleAssocStatusDirty())
        updateLabelFromStyle(state, styleId, borderId, symbolId);
    else
        updateLabelPlacement(state, borderDragged, styleId, borderId, symbolId);
    refreshLabel(state);
}

void TyDbAssocViewRepActionBody::updateSymbolStyle(const TyDbObjectId& styleId, const TyDbObjectId& symbolId)
{
    if (styleId.isNull())
        return;
    TyDbObjectPointer<TyDbViewSymbol> pSymbol(symbolId, TyDb::kForRead);
    if (pSymbol.openStatus() != Tyrn::eOk)
        return;
    // Most evaluations are expected to end at this test or earlier, with the symbol opened for
    // read only; a style of the wrong kind is never given to the symbol.
    if (pSymbol->symbolStyleId() == styleId || !isMatchingPair(pSymbol.object(), styleId))
        return;
    if (pSymbol->upgradeOpen() == Tyrn::eOk) {
        pSymbol->setSymbolStyleId(styleId);
        pSymbol->downgradeOpen();
    }
    const TyDbDetailSymbol* pDetail = TyDbDetailSymbol::cast(pSymbol.object());
    // Reached only after the style differed. A section symbol has no model edge to pass on, and a
    // detail symbol passes its own on only while the change is marked as pending.
    if (!pDetail || !pDetail->isModelEdgeChangePending())
        return;
    // The value is copied out now because pDetail points into the symbol, which is closed on the
    // next line. The symbol is then free to be opened for write when the mark is cleared.
    const TyDbDetailViewStyle::ModelEdge modelEdge = pDetail->modelEdgeType();
    pSymbol.close();
    handModelEdgeToView(symbolId, modelEdge);
    TyDbObjectPointer<TyDbDetailSymbol> pMarked(symbolId, TyDb::kForWrite);
    if (pMarked.openStatus() == Tyrn::eOk)
        pMarked->clearModelEdgeChangePending();
    pMarked.close();
    updateParentDetailSymbol();
}

// Three cases: with a visibility override the style has no say in showing the label; without a
// usable label one is made if the style shows labels; otherwise the label is updated and its
// visibility brought in line with the style.
void TyDbAssocViewRepActionBody::updateLabelFromStyle(TyDbAssocDraggingState state, const TyDbObjectId& styleId,
                                                      const TyDbObjectId& borderId, const TyDbObjectId& symbolId)
{
    const bool styleShows = styleShowsLabel(styleId);
    if (isShowLabelOverriden()) {
        if (runLabelParamUpdate(state, styleId, borderId, symbolId))
            setDirtyFlag(kViewLabelCreated);
        // The initial visibility is a request to be carried out once. With none waiting, an
        // overridden label keeps the visibility it has.
        if (mInitialLabelVisibility == kLabelVisibilityNone)
            return;
        const bool show = mInitialLabelVisibility == kLabelVisibilityShow;
        bool shown = false;
        if (getShowViewLabel(shown) == Tyrn::eOk && shown != show)
            setShowViewLabel(show, true);
        // Cleared so that later evaluations do not undo a visibility the user sets afterwards.
        mInitialLabelVisibility = kLabelVisibilityNone;
        return;
    }
    if (!isUsableLabel(viewLabel())) {
        if (!styleShows)
            return;
        // Passing false records no override, so the style goes on deciding whether this label is
        // shown.
        setShowViewLabel(true, false);
        setDirtyFlag(kViewLabelCreated);
        return;
    }
    if (runLabelParamUpdate(state, styleId, borderId, symbolId))
        setDirtyFlag(kViewLabelCreated);
    bool shown = false;
    // The comparison spares opening the label for write when it already agrees with the style. For
    // example, a shown label under a style that hides labels gives true against false and is
    // hidden.
    if (getShowViewLabel(shown) == Tyrn::eOk && shown != styleShows)
        setShowViewLabel(styleShows, false);
}

// The result says whether the parameter reports the label as remade; it is also false when the
// parameter does not open. Callers turn true into the kViewLabelCreated flag.
bool TyDbAssocViewRepActionBody::runLabelParamUpdate(TyDbAssocDraggingState state, const TyDbObjectId& styleId,
                                                     const TyDbObjectId& borderId, const TyDbObjectId& symbolId)
{
    TyDbObjectPointer<TyDbAssocViewLabelActionParam> pParam(paramAtName(kViewLabelParamName), TyDb::kForWrite);
    if (pParam.openStatus() != Tyrn::eOk)
        return false;
    bool remade = false;
    pParam->update(state, styleId, borderId, symbolId, remade);
    return remade;
}

void TyDbAssocViewRepActionBody::updateLabelPlacement(TyDbAssocDraggingState state, bool borderDragged,
                                                      const TyDbObjectId& styleId, const TyDbObjectId& borderId,
                                                      const TyDbObjectId& symbolId)
{
    TyDbObjectPointer<TyDbAssocViewLabelActionParam> pParam(paramAtName(kViewLabelParamName), TyDb::kForWrite);
    if (pParam.openStatus() != Tyrn::eOk)
        return;
    // A change of the label counts as an edit of its text only when the border is not being
    // dragged and this is no first or intermediate sample. In the other cases the change may come
    // from the label moving along, so only its position is updated.
    if (isViewLabelAssocStatusDirty() && !borderDragged && !isDraggingSample(state)) {
        pParam->setTextOverride(styleId, borderId, symbolId, state == kLastSampleAssocDraggingState);
        return;
    }
    pParam->updateLabelPosition(styleId, borderId, symbolId);
}

void TyDbAssocViewRepActionBody::refreshLabel(TyDbAssocDraggingState state)
{
    // The id is read afresh, since the steps before may have created or replaced the label.
    const TyDbObjectId labelId = viewLabel();
    if (labelId.isNull() || isDraggingSample(state))
        return;
    // Fields are evaluated before the extent is updated, because new field text can change the
    // label's size.
    if (isViewLabelFieldEvaluationNeeded())
        tydbEvaluateFields(labelId, TyDbField::kContextDemand, nullptr, labelId.database(), 1);
    TyDbObjectPointer<TyDbAssocViewLabelActionParam> pParam(paramAtName(kViewLabelParamName), TyDb::kForWrite);
    if (pParam.openStatus() == Tyrn::eOk)
        pParam->updateLabelExtent();
}

// ----- Offset, position and visibility

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::getViewLabelOffset(TyGeVector2d& offset, bool bySide) const
{
    TyDbObjectPointer<TyDbAssocViewLabelActionParam> pParam;
    if (const Tyrn::ErrorStatus es = openLabelParam(paramAtName(kViewLabelParamName), TyDb::kForRead, pParam);
        es != Tyrn::eOk)
        return es;
    offset = pParam->labelOffset();
    // With bySide the vertical offset is counted away from the view, whichever side the label is
    // on. A stored offset of (2, -5) on a label below the view is returned as (2, 5); above the
    // view it would come back unchanged.
    if (bySide && pParam->attachmentPoint() == TyDbAssocViewLabelActionParam::kBelowView)
        offset.y = -offset.y;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setViewLabelOffset(const TyGeVector2d& offset, bool bySide) const
{
    TyDbObjectPointer<TyDbAssocViewLabelActionParam> pParam;
    if (const Tyrn::ErrorStatus es = openLabelParamForChange(paramAtName(kViewLabelParamName), viewStyle(), pParam);
        es != Tyrn::eOk)
        return es;
    TyGeVector2d stored = offset;
    // The reverse of the sign change in getViewLabelOffset: (2, 5) given by side for a label below
    // the view is stored as (2, -5). The two must change together, or a value read and set again
    // would move the label.
    if (bySide && pParam->attachmentPoint() == TyDbAssocViewLabelActionParam::kBelowView)
        stored.y = -stored.y;
    pParam->setLabelOffsetOverride(stored);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::getViewLabelPosition(TyDbViewProp::LabelPositionType& position) const
{
    TyDbObjectPointer<TyDbAssocViewLabelActionParam> pParam;
    if (const Tyrn::ErrorStatus es = openLabelParam(paramAtName(kViewLabelParamName), TyDb::kForRead, pParam);
        es != Tyrn::eOk)
        return es;
    // Tested before the attachment point, because a customized label still has one, which would
    // otherwise be reported as its position.
    if (pParam->isLabelPlacementCustomized()) {
        position = TyDbViewProp::kCustomLabelPosition;
        return Tyrn::eOk;
    }
    switch (pParam->attachmentPoint()) {
    case TyDbAssocViewLabelActionParam::kAboveView:
        position = TyDbViewProp::kAboveView;
        return Tyrn::eOk;
    case TyDbAssocViewLabelActionParam::kBelowView:
        position = TyDbViewProp::kBelowView;
        return Tyrn::eOk;
    }
    return Tyrn::eInvalidInput;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setViewLabelPosition(TyDbViewProp::LabelPositionType position) const
{
    TyDbObjectPointer<TyDbAssocViewLabelActionParam> pParam;
    if (const Tyrn::ErrorStatus es = openLabelParamForChange(paramAtName(kViewLabelParamName), viewStyle(), pParam);
        es != Tyrn::eOk)
        return es;
    switch (position) {
    case TyDbViewProp::kAboveView:
    case TyDbViewProp::kBelowView:
        // The custom mark has to go, or getViewLabelPosition would go on reporting a custom
        // position despite the new attachment point.
        pParam->setLabelPlacementCustomized(false);
        pParam->setAttachmentPointOverride(position == TyDbViewProp::kAboveView
                                               ? TyDbAssocViewLabelActionParam::kAboveView
                                               : TyDbAssocViewLabelActionParam::kBelowView,
                                           true);
        return Tyrn::eOk;
    case TyDbViewProp::kCustomLabelPosition:
        pParam->setLabelPlacementCustomized(true);
        pParam->setLabelOffsetOverride();
        pParam->setAttachmentPointOverride();
        return Tyrn::eOk;
    }
    // A position other than the three above is refused with the parameter unchanged.
    return Tyrn::eInvalidInput;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::getShowViewLabel(bool& show) const
{
    // A missing or erased label counts as hidden, not as an error. When the label exists but does
    // not open, show is false as well, and only the status tells the two apart.
    show = false;
    const TyDbObjectId labelId = viewLabel();
    if (!isUsableLabel(labelId))
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbEntity> pLabel(labelId, TyDb::kForRead);
    if (pLabel.openStatus() != Tyrn::eOk)
        return pLabel.openStatus();
    show = pLabel->visibility() == TyDb::kVisible;
    return Tyrn::eOk;
}

// A view without a usable label gets one only when it is to be shown: hiding a label that does
// not exist makes nothing.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setShowViewLabel(bool show, bool setOverride)
{
    assertWriteEnabled();
    const TyDbObjectId labelId = viewLabel();
    Tyrn::ErrorStatus es = Tyrn::eOk;
    if (isUsableLabel(labelId))
        es = setLabelVisible(labelId, show);
    else if (show)
        es = createViewLabel();
    // The override is recorded only after the change succeeded. Hiding a label that does not exist
    // counts as success, so that wish is recorded too and keeps the style from making one later by
    // itself.
    if (es == Tyrn::eOk && setOverride)
        setShowLabelOverride(true);
    return es;
}

// The label enters the border's block hidden, is attached and placed, then shown. A label the
// action could not take is erased again, so that no hidden label is left behind.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::createViewLabel()
{
    const TyDbObjectId borderId = currentViewBorder();
    if (borderId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectId ownerId;
    {
        // The inner scope closes the border before its owner is opened for write and the label is
        // made from the border's id.
        TyDbObjectPointer<TyDbEntity> pBorder(borderId, TyDb::kForRead);
        if (pBorder.openStatus() != Tyrn::eOk)
            return pBorder.openStatus();
        ownerId = pBorder->ownerId();
    }
    const TyDbObjectId styleId = viewStyle();
    if (ownerId.isNull() || styleId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<TyDbBlockTableRecord> pOwner(ownerId, TyDb::kForWrite);
    if (pOwner.openStatus() != Tyrn::eOk)
        return pOwner.openStatus();
    TyDbMText* pMade = nullptr;
    const Tyrn::ErrorStatus made = makeLabelFor(styleId, borderId, pMade);
    // Until the block has taken the label this pointer owns it, so the early returns below delete
    // it.
    std::unique_ptr<TyDbMText> pLabel(pMade);
    if (made != Tyrn::eOk && made != Tyrn::eNotApplicable)
        return made;
    // Hidden before it enters the layout, so that it is never seen unplaced.
    pLabel->setVisibility(TyDb::kInvisible, true);
    TyDbObjectId newLabelId;
    if (const Tyrn::ErrorStatus es = pOwner->appendTyDbEntity(newLabelId, pLabel.get()); es != Tyrn::eOk)
        return es;
    Tyrn::ErrorStatus attached = Tyrn::eOk;
    try {
        // Once appended, the label belongs to the database: ownership is given up and the label
        // closed, not deleted. The label and the block are both closed before the action attaches
        // the label by its id.
        pLabel.release()->close();
        pOwner.close();
        // The parameter of an erased label gives way to the new one.
        removeParamsAtName(kViewLabelParamName);
        attached = setViewLabel(newLabelId);
    } catch (...) {
        // The label is already in the layout when something throws here, so it has to be erased
        // before the exception goes on to the caller.
        eraseLabelNotTaken(newLabelId, viewLabel());
        throw;
    }
    if (attached != Tyrn::eOk) {
        eraseLabelNotTaken(newLabelId, viewLabel());
        return attached;
    }
    TyDbObjectPointer<TyDbAssocViewLabelActionParam> pParam(paramAtName(kViewLabelParamName), TyDb::kForWrite);
    // Placed while still hidden. If the parameter does not open, the label is shown where it was
    // made.
    if (pParam.openStatus() == Tyrn::eOk)
        pParam->updateLabelPosition(styleId, borderId, viewSymbol());
    pParam.close();
    // The label stays attached even if it cannot be made visible; the caller learns of that from
    // the returned status.
    return setLabelVisible(newLabelId, true);
}
