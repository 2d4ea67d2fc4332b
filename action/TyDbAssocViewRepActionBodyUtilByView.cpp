// Reading and changing a view's alignment, label, symbol, style, cut definitions, identifier
// and hatching by the view's id, through its view action body.
#include "action/TyDbAssocViewRepActionBodyUtil.h"

#include "TyHvActionLinks.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocActionParam.h"
#include "assoc/TyDbAssocDependency.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbSectionViewStyle.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbViewSymbol.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

namespace {

using Body = TyDbAssocViewRepActionBody;

// Opens the view's body in the mode; the first failure of the view, its owner or the body.
Tyrn::ErrorStatus openBodyOfView(const TyDbObjectId& viewRepId, TyDb::OpenMode mode, TyDbObjectPointer<Body>& pBody)
{
    // bodyId is only filled by the lookup and used once that has succeeded. A caller may
    // dereference pBody only after this function has returned eOk; on any other status the pointer
    // holds no body.
    TyDbObjectId bodyId;
    if (const Tyrn::ErrorStatus es = tyhvBodyOfView(viewRepId, bodyId); es != Tyrn::eOk)
        return es;
    return pBody.open(bodyId, mode);
}

// The view's defining symbol: 3 for a null view id or a view or body that does not open, 2
// without a symbol.
Tyrn::ErrorStatus findViewSymbol(const TyDbObjectId& viewRepId, TyDbObjectId& symbolId)
{
    TyDbObjectId bodyId;
    // Every failure to reach the body becomes eInvalidInput here, while openBodyOfView passes the
    // original status on. The identifier and detail symbol functions build on this, so their
    // callers can tell "no such view" from "view without a symbol".
    if (viewRepId.isNull() || tyhvBodyOfView(viewRepId, bodyId) != Tyrn::eOk)
        return Tyrn::eInvalidInput;
    // Read also while the body is open for write: a label's field asks for the identifier while
    // the action updates the label.
    accessTyDbObjectForRead<Body> pBody(bodyId);
    if (pBody.openStatus() != Tyrn::eOk)
        return Tyrn::eInvalidInput;
    // symbolId is written before the null test, so a body without a symbol yields a null id
    // together with eNotApplicable. On the earlier returns symbolId keeps whatever the caller put
    // in it.
    symbolId = pBody->viewSymbol();
    return symbolId.isNull() ? Tyrn::eNotApplicable : Tyrn::eOk;
}

// A body that is open for write already is its caller's own: it is there and of its class.
bool viewActionBodyIsThere(const TyDbObjectId& bodyId)
{
    // This test has to come first: a body that is already open for write cannot be opened below,
    // so from there on nothing but the status is known about it.
    if (!tyhvIsViewActionBody(bodyId))
        return false;
    TyDbObjectPointer<Body> pBody(bodyId, TyDb::kForRead);
    // With eWasOpenForWrite the pointer holds no object, so only the status may be used here,
    // never pBody itself.
    return pBody.openStatus() == Tyrn::eOk || pBody.openStatus() == Tyrn::eWasOpenForWrite;
}

// The view action body of each action, opened for write; actions and bodies that do not open
// are passed over.
template <class Change>
Tyrn::ErrorStatus changeBodiesOfActions(const TyDbObjectIdArray& actionIds, Change change)
{
    // Starting from eOk makes an empty list, or one whose actions have no view action body, a
    // success.
    Tyrn::ErrorStatus status = Tyrn::eOk;
    for (const TyDbObjectId& actionId : actionIds) {
        const TyDbObjectId bodyId = tyhvBodyOfAction(actionId);
        // Skipped before the open, so an action of another kind leaves the status as it was.
        if (!tyhvIsViewActionBody(bodyId))
            continue;
        // The pointer lives for one pass of the loop, so each body is closed again before the next
        // one is opened, and change() runs with only the current body held by this loop.
        TyDbObjectPointer<Body> pBody(bodyId, TyDb::kForWrite);
        status = pBody.openStatus();
        if (status == Tyrn::eOk)
            change(*pBody.object());
    }
    return status;
}

}

// ----- Alignment

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::repairAlignment(const TyDbObjectId& viewRepId)
{
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForWrite, pBody); es != Tyrn::eOk)
        return es;
    // The call reports nothing back, so eOk means that the body was opened for write and asked to
    // repair, not that the view moved.
    pBody->repairAlignment();
    return Tyrn::eOk;
}

// Counterpart of repairAlignment with the same path: find the body, open it for write, make one
// call. The body is closed when pBody goes out of scope.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::breakAlignment(const TyDbObjectId& viewRepId)
{
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForWrite, pBody); es != Tyrn::eOk)
        return es;
    pBody->breakAlignment();
    return Tyrn::eOk;
}

// Asks for the original alignment type and not for the present state that isAligned reports, so
// one answer serves both breaking and repairing. A view whose body cannot be opened gives false.
bool TyDbAssocViewRepActionBodyUtil::canBreakOrRepairAlignment(const TyDbObjectId& viewRepId)
{
    TyDbObjectPointer<Body> pBody;
    // The open has to stay on the left of the &&: pBody may be dereferenced only once it has
    // succeeded.
    return openBodyOfView(viewRepId, TyDb::kForRead, pBody) == Tyrn::eOk
        && pBody->getOriginalAlignmentType() != Body::kAlignmentNone;
}

// False has two meanings here: the view is not aligned, or its body could not be opened for read.
// A caller that must tell them apart needs a status from another function.
bool TyDbAssocViewRepActionBodyUtil::isAligned(const TyDbObjectId& viewRepId)
{
    TyDbObjectPointer<Body> pBody;
    return openBodyOfView(viewRepId, TyDb::kForRead, pBody) == Tyrn::eOk && pBody->isAligned();
}

bool TyDbAssocViewRepActionBodyUtil::isHorizontalAligned(const TyDbObjectId& viewRepId)
{
    TyDbObjectPointer<Body> pBody;
    return openBodyOfView(viewRepId, TyDb::kForRead, pBody) == Tyrn::eOk && pBody->isHorizontalAligned();
}

// Goes from the parent action to its child actions, from each of those to its body and from the
// body to its view, and breaks the alignment only where that view is a projected one. Children of
// other types keep theirs.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::breakAlignmentOfImmediateProjectedChildrenViewReps(
    const TyDbObjectId& actionId, bool& anyBroken)
{
    // Without children the function returns here with eOk and leaves anyBroken alone.
    TyDbObjectIdArray childActionIds;
    if (const Tyrn::ErrorStatus es = childViewRepActionIdsByParentActionId(actionId, childActionIds, true);
        es != Tyrn::eOk || childActionIds.isEmpty())
        return es;
    Tyrn::ErrorStatus status = Tyrn::eOk;
    for (const TyDbObjectId& childActionId : childActionIds) {
        const TyDbObjectId bodyId = tyhvBodyOfAction(childActionId);
        if (!tyhvIsViewActionBody(bodyId))
            continue;
        // The body is opened before the view type is known because the view's id is read from the
        // body. For a child that turns out not to be projected, it is closed again unchanged.
        TyDbObjectPointer<Body> pBody(bodyId, TyDb::kForWrite);
        status = pBody.openStatus();
        if (status != Tyrn::eOk)
            continue;
        TyDbObjectPointer<TyDbViewRep> pView(pBody->viewRepId(), TyDb::kForRead);
        status = pView.openStatus();
        // The status test comes first so that the view type is read only from a view that did
        // open. A view of another type is skipped with the status still eOk.
        if (status != Tyrn::eOk || TyDbImpViewRep::of(pView)->viewType() != TyDbViewRep::kProjectedView)
            continue;
        // The view is closed before the body is changed, so that breakAlignment does not run while
        // this function still holds the view open for read, which would stand in the way of
        // opening it for write.
        pView.close();
        pBody->breakAlignment();
        // The flag is only ever raised here, never cleared. The caller must set it to false
        // beforehand, and can then collect the answer over several parent actions in one variable.
        anyBroken = true;
    }
    return status;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::notifyAlignmentChangeOfImmediateChildrenViewReps(
    const TyDbObjectId& actionId)
{
    // Only the immediate children are collected, by the last argument true;
    // setChildViewsNeedEraseFlag passes false to reach all descendants.
    TyDbObjectIdArray childActionIds;
    childViewRepActionIdsByParentActionId(actionId, childActionIds, true);
    return changeBodiesOfActions(childActionIds, [](Body& body) { body.notifyAlignmentChange(); });
}

// ----- Label

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setViewLabelToViewRep(const TyDbObjectId& viewRepId,
                                                                         const TyDbObjectId& labelId)
{
    // A null view id is answered with its own status before any lookup. The label and show-hatch
    // functions that return a status share this rule; the alignment and style setters hand the id
    // straight to the lookup.
    if (viewRepId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForWrite, pBody); es != Tyrn::eOk)
        return es;
    // The body's own status is passed on, so a failure here can come from the label as well as
    // from the view.
    return pBody->setViewLabel(labelId);
}

// Returns an id and not a status, so a null view id and a body that does not open both come back
// as a null id.
TyDbObjectId TyDbAssocViewRepActionBodyUtil::getViewLabel(const TyDbObjectId& viewRepId)
{
    TyDbObjectPointer<Body> pBody;
    if (viewRepId.isNull() || openBodyOfView(viewRepId, TyDb::kForRead, pBody) != Tyrn::eOk)
        return TyDbObjectId();
    return pBody->viewLabel();
}

// On a null view id or a body that does not open, offset keeps the caller's value; bySide goes to
// the body unchanged.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::getViewLabelOffset(const TyDbObjectId& viewRepId,
                                                                      TyGeVector2d& offset, bool bySide)
{
    if (viewRepId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForRead, pBody); es != Tyrn::eOk)
        return es;
    return pBody->getViewLabelOffset(offset, bySide);
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setViewLabelOffset(const TyDbObjectId& viewRepId,
                                                                      const TyGeVector2d& offset, bool bySide)
{
    if (viewRepId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForRead, pBody); es != Tyrn::eOk)
        return es;
    return pBody->setViewLabelOffset(offset, bySide);
}

// Like getViewLabelOffset, position is not written here unless the body was opened, so a caller
// must look at the status before using it.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::getViewLabelPosition(const TyDbObjectId& viewRepId,
                                                                        TyDbViewProp::LabelPositionType& position)
{
    if (viewRepId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForRead, pBody); es != Tyrn::eOk)
        return es;
    return pBody->getViewLabelPosition(position);
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setViewLabelPosition(const TyDbObjectId& viewRepId,
                                                                        TyDbViewProp::LabelPositionType position)
{
    if (viewRepId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForRead, pBody); es != Tyrn::eOk)
        return es;
    return pBody->setViewLabelPosition(position);
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setShowViewLabel(const TyDbObjectId& viewRepId, bool show)
{
    if (viewRepId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForWrite, pBody); es != Tyrn::eOk)
        return es;
    // The second argument is fixed to true, so callers of this function cannot choose it.
    return pBody->setShowViewLabel(show, true);
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setShowLabelOverride(const TyDbObjectId& viewRepId, bool overridden)
{
    if (viewRepId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForWrite, pBody); es != Tyrn::eOk)
        return es;
    // The setter returns no status, so eOk only says that the body could be opened for write and
    // was given the flag.
    pBody->setShowLabelOverride(overridden);
    return Tyrn::eOk;
}

// Stores the value in the body and does nothing further to the label from here;
// getInitialLabelVisibility reads the same value back.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setInitialLabelVisibility(const TyDbObjectId& viewRepId,
                                                                             Body::InitialLabelVisibility visibility)
{
    if (viewRepId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForWrite, pBody); es != Tyrn::eOk)
        return es;
    pBody->setInitialLabelVisibility(visibility);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::getInitialLabelVisibility(const TyDbObjectId& viewRepId,
                                                                             Body::InitialLabelVisibility& visibility)
{
    if (viewRepId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForRead, pBody); es != Tyrn::eOk)
        return es;
    // Reached only with an open body, so on every failure visibility keeps the value the caller
    // passed in.
    visibility = pBody->initialLabelVisibility();
    return Tyrn::eOk;
}

// ----- Symbol, style and cut definitions

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setViewSymbolToViewRep(const TyDbObjectId& viewRepId,
                                                                          const TyDbObjectId& symbolId)
{
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForWrite, pBody); es != Tyrn::eOk)
        return es;
    // The body decides whether it accepts the symbol and its status is the result. From then on
    // findViewSymbol, and with it the identifier and detail symbol functions, work on the symbol
    // the body holds.
    return pBody->setViewSymbol(symbolId);
}

// Goes through findViewSymbol, so it also answers while the body is open for write.
TyDbObjectId TyDbAssocViewRepActionBodyUtil::getViewSymbol(const TyDbObjectId& viewRepId)
{
    TyDbObjectId symbolId;
    // The status can be dropped because symbolId starts out null and is written only from the
    // body: whatever fails, the caller gets a null id.
    findViewSymbol(viewRepId, symbolId);
    return symbolId;
}

TyDbObjectId TyDbAssocViewRepActionBodyUtil::getViewStyle(const TyDbObjectId& viewRepId)
{
    TyDbObjectPointer<Body> pBody;
    // The null test saves a lookup that could not lead to a body; in both cases the caller sees a
    // null style id.
    if (viewRepId.isNull() || openBodyOfView(viewRepId, TyDb::kForRead, pBody) != Tyrn::eOk)
        return TyDbObjectId();
    return pBody->viewStyle();
}

// The style id is kept in two places, the body and the view itself, and both are written here. The
// status returned is the body's answer to the new style; a view that does not open for write does
// not change it.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setViewStyleToViewRep(const TyDbObjectId& viewRepId,
                                                                         const TyDbObjectId& styleId)
{
    Tyrn::ErrorStatus status = Tyrn::eOk;
    {
        // The block ends the body's write access before the view is opened, so the two are never
        // held open together by this function.
        TyDbObjectPointer<Body> pBody;
        if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForWrite, pBody); es != Tyrn::eOk)
            return es;
        status = pBody->setViewStyle(styleId);
    }
    TyDbObjectPointer<TyDbViewRep> pView(viewRepId, TyDb::kForWrite);
    if (pView.openStatus() == Tyrn::eOk)
        TyDbImpViewRep::of(pView)->setViewStyleId(styleId);
    return status;
}

// Passes the definition and its index to the body, which checks them; the body's status comes back
// unchanged. removeDefinitionParametersFromViewRep takes the same kind of index.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setDefinitionToViewRep(const TyDbObjectId& viewRepId,
                                                                          const TyDbObjectId& definitionId,
                                                                          uint16_t index)
{
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForWrite, pBody); es != Tyrn::eOk)
        return es;
    return pBody->setDefinitionId(definitionId, index);
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::removeDefinitionParametersFromViewRep(const TyDbObjectId& viewRepId,
                                                                                         uint16_t index)
{
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForWrite, pBody); es != Tyrn::eOk)
        return es;
    // The index is not tested here, so what happens for one without a definition is decided by the
    // body, whose status is returned.
    return pBody->removeDefinitionParameters(index);
}

// Takes the view's section definition and reads from it which segment the view is constrained to.
// This one does not use the action body at all: the view and its definition are enough.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::getWhichSegmentSectionViewConstrainedTo(
    const TyDbObjectId& viewRepId, bool& firstSegment)
{
    TyDbObjectId definitionId;
    {
        // Only the definition's id leaves this block, so the view is closed again before the
        // definition is opened.
        TyDbObjectPointer<TyDbViewRep> pView(viewRepId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return pView.openStatus();
        // Tested before the definition is asked for, since only a section view is expected to have
        // one of this class. Any other view type gives eInvalidInput, and firstSegment is left as
        // it was.
        if (TyDbImpViewRep::of(pView)->viewType() != TyDbViewRep::kSectionView)
            return Tyrn::eInvalidInput;
        definitionId = TyDbImpViewRep::of(pView)->cutDefinition(TyDbViewRepSectionDefinition::desc());
    }
    TyDbObjectPointer<TyDbViewRepSectionDefinition> pDefinition(definitionId, TyDb::kForRead);
    if (pDefinition.openStatus() != Tyrn::eOk)
        return pDefinition.openStatus();
    // Only the value 1 stands for the first segment. Any other value gives false, so 0 and 2
    // cannot be told apart by the caller.
    firstSegment = pDefinition->constrainTo() == 1;
    return Tyrn::eOk;
}

// ----- Identifier

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::getViewIdentifier(const TyDbObjectId& viewRepId,
                                                                     TyString& identifier)
{
    // The identifier belongs to the symbol and not to the view, so the symbol is found first. The
    // body is already closed again when findViewSymbol returns.
    TyDbObjectId symbolId;
    if (const Tyrn::ErrorStatus es = findViewSymbol(viewRepId, symbolId); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbViewSymbol> pSymbol(symbolId, TyDb::kForRead);
    // A symbol that does not open and one that gives no identifier are reported alike, as
    // eNotApplicable. eInvalidInput thus stays reserved for a missing view or body.
    if (pSymbol.openStatus() != Tyrn::eOk || pSymbol->getIdentifier(identifier) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setViewIdentifier(const TyDbObjectId& viewRepId,
                                                                     const char16_t* identifier)
{
    // Only a null pointer is refused. An empty string goes on to the symbol, which decides about
    // it.
    if (!identifier)
        return Tyrn::eInvalidInput;
    TyDbObjectId symbolId;
    if (const Tyrn::ErrorStatus es = findViewSymbol(viewRepId, symbolId); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbViewSymbol> pSymbol(symbolId, TyDb::kForWrite);
    if (pSymbol.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    // Here the symbol's own status is passed on, so a refused identifier can be told from a
    // missing symbol, unlike in getViewIdentifier.
    return pSymbol->setIdentifier(identifier);
}

// The status says whether the check could be made and valid holds its result. A name the style
// refuses gives eOk with valid false; a style that does not open gives eNotApplicable and leaves
// valid untouched.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::validateViewIdentifier(bool& valid, const TyDbObjectId& styleId,
                                                                          const char16_t* identifier)
{
    if (styleId.isNull() || !identifier)
        return Tyrn::eInvalidInput;
    // The rules for names come from the section view style alone, so an identifier can be checked
    // before there is a view to carry it.
    TyDbObjectPointer<TyDbSectionViewStyle> pStyle(styleId, TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    valid = pStyle->isViewNameValid(identifier);
    return Tyrn::eOk;
}

// ----- Detail symbol

namespace {

// The view's detail symbol opened in the mode: 3 for a null view id or a view or body that does
// not open, 2 without a detail symbol or when it does not open.
Tyrn::ErrorStatus openDetailSymbol(const TyDbObjectId& viewRepId, TyDb::OpenMode mode,
                                   TyDbObjectPointer<TyDbDetailSymbol>& pSymbol)
{
    TyDbObjectId symbolId;
    if (const Tyrn::ErrorStatus es = findViewSymbol(viewRepId, symbolId); es != Tyrn::eOk)
        return es;
    // Opening through the detail symbol pointer also settles the class: a symbol that cannot be
    // opened as a detail symbol ends here, so the callers below need no test of their own.
    if (pSymbol.open(symbolId, mode) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::getDetailSymbolModelEdgeType(const TyDbObjectId& viewRepId,
                                                                                TyDbDetailViewStyle::ModelEdge& type)
{
    TyDbObjectPointer<TyDbDetailSymbol> pSymbol;
    if (const Tyrn::ErrorStatus es = openDetailSymbol(viewRepId, TyDb::kForRead, pSymbol); es != Tyrn::eOk)
        return es;
    // Written only after a successful open; on failure type keeps the caller's value.
    type = pSymbol->modelEdgeType();
    return Tyrn::eOk;
}

// Changes the symbol first and then has the body update the label. If the symbol does not open or
// refuses the type, the function returns before the label is touched.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setDetailSymbolModelEdgeType(const TyDbObjectId& viewRepId,
                                                                                TyDbDetailViewStyle::ModelEdge type)
{
    {
        // The block closes the symbol before the label update. Otherwise the symbol would still be
        // open for write here while the update may need to read it.
        TyDbObjectPointer<TyDbDetailSymbol> pSymbol;
        if (const Tyrn::ErrorStatus es = openDetailSymbol(viewRepId, TyDb::kForWrite, pSymbol); es != Tyrn::eOk)
            return es;
        if (pSymbol->setModelEdgeType(type) != Tyrn::eOk)
            return Tyrn::eNotApplicable;
    }
    TyDbObjectPointer<Body> pBody;
    // The symbol has been changed by now, so a body that does not open merely leaves the label
    // without an update and the result remains eOk.
    if (openBodyOfView(viewRepId, TyDb::kForWrite, pBody) == Tyrn::eOk)
        pBody->updateViewLabel(kNotDraggingAssocDraggingState, false);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setDetailSymbolBoundaryType(const TyDbObjectId& viewRepId,
                                                                               TyDbViewProp::DetailBoundaryType type)
{
    TyDbObjectPointer<TyDbDetailSymbol> pSymbol;
    if (const Tyrn::ErrorStatus es = openDetailSymbol(viewRepId, TyDb::kForWrite, pSymbol); es != Tyrn::eOk)
        return es;
    // The view property and the symbol have separate enumerations, so the value is translated and
    // not cast. Only kRectangular becomes rectangular; every other value ends up circular.
    pSymbol->setBoundaryType(type == TyDbViewProp::kRectangular ? TyDbDetailSymbol::kRectangular
                                                                : TyDbDetailSymbol::kCircular);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setDetailSymbolViewScale(const TyDbObjectId& viewRepId, double scale)
{
    TyDbObjectPointer<TyDbDetailSymbol> pSymbol;
    if (const Tyrn::ErrorStatus es = openDetailSymbol(viewRepId, TyDb::kForWrite, pSymbol); es != Tyrn::eOk)
        return es;
    // Only the symbol is opened and written here; unlike setDetailSymbolModelEdgeType, no label
    // update follows.
    pSymbol->setDetailViewScale(scale);
    return Tyrn::eOk;
}

// ----- Hatches

void TyDbAssocViewRepActionBodyUtil::viewRepHatchesByViewActionBody(const TyDbObjectId& bodyId,
                                                                     TyDbObjectIdArray& hatchIds)
{
    // Cleared before the body is opened, so that a body which cannot be read gives an empty list
    // and not the ids of an earlier call.
    hatchIds.removeAll();
    TyDbObjectPointer<Body> pBody(bodyId, TyDb::kForRead);
    if (pBody.openStatus() == Tyrn::eOk)
        pBody->viewRepHatches(hatchIds);
}

// Differs from viewRepHatchesByViewBorder only in how the body id is found; both leave clearing
// and reading to viewRepHatchesByViewActionBody.
void TyDbAssocViewRepActionBodyUtil::viewRepHatchesByViewRep(const TyDbObjectId& viewRepId,
                                                              TyDbObjectIdArray& hatchIds)
{
    viewRepHatchesByViewActionBody(viewRepActionBodyId(viewRepId), hatchIds);
}

void TyDbAssocViewRepActionBodyUtil::viewRepHatchesByViewBorder(const TyDbObjectId& viewBorderId,
                                                                 TyDbObjectIdArray& hatchIds)
{
    viewRepHatchesByViewActionBody(viewActionBodyByViewBorder(viewBorderId), hatchIds);
}

// The option is available as soon as the view has at least one hatch. Since a body that does not
// open gives an empty list, such a view counts as having none.
bool TyDbAssocViewRepActionBodyUtil::isHatchOptionEnable(const TyDbObjectId& viewRepId)
{
    TyDbObjectIdArray hatchIds;
    viewRepHatchesByViewRep(viewRepId, hatchIds);
    return !hatchIds.isEmpty();
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::getShowHatch(const TyDbObjectId& viewRepId, bool& show)
{
    if (viewRepId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForRead, pBody); es != Tyrn::eOk)
        return es;
    // show is filled by the body and may be used only when the returned status is eOk.
    return pBody->getShowHatch(show);
}

// Both flags go to the body as given, and its status is the result.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setShowHatch(const TyDbObjectId& viewRepId, bool show,
                                                                bool secondFlag)
{
    if (viewRepId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Body> pBody;
    if (const Tyrn::ErrorStatus es = openBodyOfView(viewRepId, TyDb::kForWrite, pBody); es != Tyrn::eOk)
        return es;
    return pBody->setShowHatch(show, secondFlag);
}

// ----- Statuses and flags

Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setStatusToAssocDependency(const TyDbObjectId& paramId,
                                                                              TyDbAssocStatus status)
{
    // The parameter stays open for read until the other overload has returned, so the raw pointer
    // handed to it remains valid throughout. Callers that already have the parameter open can use
    // that overload directly.
    TyDbObjectPointer<TyDbAssocActionParam> pParam(paramId, TyDb::kForRead);
    if (pParam.openStatus() != Tyrn::eOk)
        return pParam.openStatus();
    return setStatusToAssocDependency(pParam.object(), status);
}

// Looks through the parameter's dependencies for the first one whose owning action has a view
// action body, and sets the status on that one alone. With three dependencies of which the second
// and third qualify, the second is changed and the third is never opened.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setStatusToAssocDependency(TyDbAssocActionParam* pParam,
                                                                              TyDbAssocStatus status)
{
    if (!pParam)
        return Tyrn::eNullObjectPointer;
    TyDbObjectIdArray dependencyIds;
    if (const Tyrn::ErrorStatus es = pParam->getDependencies(true, true, dependencyIds); es != Tyrn::eOk)
        return es;
    for (const TyDbObjectId& dependencyId : dependencyIds) {
        // Opened for read first, so dependencies that belong to other actions are passed over
        // without ever being open for write.
        TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForRead);
        // viewActionBodyIsThere also accepts a body that its caller holds open for write, so a
        // body can use this function while it is itself being changed.
        if (pDependency.openStatus() != Tyrn::eOk
            || !viewActionBodyIsThere(tyhvBodyOfAction(pDependency->owningAction())))
            continue;
        // The right dependency has been found at this point, so a failed upgrade ends the search
        // with its status and does not move on to the next one.
        if (const Tyrn::ErrorStatus es = pDependency->upgradeOpen(); es != Tyrn::eOk)
            return es;
        return pDependency->setStatus(status, true);
    }
    // Reached when no dependency qualified, which includes a parameter without dependencies.
    return Tyrn::eKeyNotFound;
}

// Goes from the symbol to its view and on to that view's body. Each step that finds nothing ends
// with eOk, because without a view there is nothing to mark; eOk therefore does not prove that a
// flag was set.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setDirtyFlagToAssocActionBody(const TyDbViewSymbol* pSymbol,
                                                                                 Body::DirtyFlag flag)
{
    TyDbObjectId viewRepId;
    if (!pSymbol || viewRepIdByViewSymbolId(pSymbol->objectId(), viewRepId) != Tyrn::eOk)
        return Tyrn::eOk;
    const TyDbObjectId bodyId = viewRepActionBodyId(viewRepId);
    if (bodyId.isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<Body> pBody(bodyId, TyDb::kForWrite);
    if (pBody.openStatus() == Tyrn::eOk)
        pBody->setDirtyFlag(flag);
    return Tyrn::eOk;
}

// Marks every body found for the object, not just one as the symbol version does. A failed lookup
// is reported here, while bodies that do not open for write are passed over and an empty list
// gives eOk.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setDirtyFlagToObjAssocActionBodies(const TyDbObject* pObject,
                                                                                      Body::DirtyFlag flag)
{
    TyDbObjectIdArray bodyIds;
    if (const Tyrn::ErrorStatus es = viewActionBodiesByObject(pObject, bodyIds); es != Tyrn::eOk)
        return es;
    for (const TyDbObjectId& bodyId : bodyIds) {
        TyDbObjectPointer<Body> pBody(bodyId, TyDb::kForWrite);
        if (pBody.openStatus() == Tyrn::eOk)
            pBody->setDirtyFlag(flag);
    }
    return Tyrn::eOk;
}

// Only marks the bodies as needing to be erased; nothing is erased here. The views below are
// touched only if the test on viewRepId's parent views finds a cut view.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::setChildViewsNeedEraseFlag(const TyDbObjectId& actionId,
                                                                              const TyDbObjectId& viewRepId)
{
    if (!containCutViewInParentViewReps(viewRepId))
        return Tyrn::eOk;
    TyDbObjectIdArray descendantActionIds;
    // With false the whole tree below the action is collected, not just the immediate children, so
    // that views derived from a marked view are marked too.
    childViewRepActionIdsByParentActionId(actionId, descendantActionIds, false);
    changeBodiesOfActions(descendantActionIds, [](Body& body) { body.setNeedBeErased(true); });
    return Tyrn::eOk;
}

// Works on the child views themselves and not on their bodies, since the flag is kept in the view.
// Views further down keep theirs.
Tyrn::ErrorStatus TyDbAssocViewRepActionBodyUtil::unsetInheritScaleFlagOfImmediateChildViews(
    const TyDbObjectId& actionId)
{
    TyDbObjectIdArray childViewIds;
    childViewRepIdsByParentActionId(actionId, childViewIds, true, nullptr);
    for (const TyDbObjectId& childViewId : childViewIds) {
        TyDbObjectPointer<TyDbViewRep> pChild(childViewId, TyDb::kForWrite);
        // The flag is written only where it is set, so a second call finds nothing left to change.
        if (pChild.openStatus() == Tyrn::eOk && TyDbImpViewRep::of(pChild)->inheritScale())
            TyDbImpViewRep::of(pChild)->setInheritScale(false);
    }
    return Tyrn::eOk;
}

// Free function that fixes the flag to kViewIdentifierDirty, so a caller needs only the object.
// Its status is that of the lookup of the bodies.
Tyrn::ErrorStatus tyDezirOzoSetViewIdentifierDirty(const TyDbObject* pObject)
{
    return TyDbAssocViewRepActionBodyUtil::setDirtyFlagToObjAssocActionBodies(pObject, Body::kViewIdentifierDirty);
}
