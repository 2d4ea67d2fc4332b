// What the evaluation of a view's action records of each changed dependency before it updates
// the view: dirty bits, and the changed hatches, labels and styles the hatch evaluation notes.
#include "action/TyDbAssocViewRepActionBody.h"

#include "TyHvActionEvaluation.h"
#include "action/TyDbAssocViewBorderActionParam.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocObjectPointer.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbHatch.h"
#include "db/TyDbMText.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "output/TyDbAssocViewRepHatchManager.h"
#include "output/TyDbViewRepHatchAssocEvaluationCallback.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbViewSymbol.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilCommand.h"

namespace {

// Commands during which a label's text changes by the system's own doing, not the user's.
bool isLabelRewritingCommand(const TyString& command)
{
    // The whole command name has to match, in any letter case: "REGEN" counts, "regenall" does
    // not.
    for (const char16_t* name : {u"viewsketchclose", u"viewsymbolsketch", u"regen"}) {
        if (command.compareNoCase(TyString(name)) == 0)
            return true;
    }
    return false;
}

bool isOfClass(const TyRxClass* pClass, const TyRxClass* pWanted)
{
    return pClass && pWanted && pClass->isDerivedFrom(pWanted);
}

// Noted once in the database's list of objects changed during this evaluation.
void noteChangedObject(TyDbDatabase* pDatabase, const TyDbObjectId& objectId)
{
    // Without a list for this database nothing is noted. The contains test keeps an object that is
    // reported twice from being listed twice.
    TyArray<TyDbObjectId>* pChanged = changedViewStyleIds(viewRepHatchEvaluationCallback(), pDatabase);
    if (pChanged && !pChanged->contains(objectId))
        pChanged->append(objectId);
}

}

// Sorts a directly changed dependency by the class of its object and passes it to the matching
// handler. The handlers return nothing, so a handler that gives up early does not stop the
// evaluation.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::evaluateDependencyOverride(TyDbAssocDependency* pDependency)
{
    assertReadEnabled();
    TyDbObjectPointer<TyDbAssocViewBorderActionParam> pBorderParam(paramAtName(kCurrentViewBorderParamName),
                                                                   TyDb::kForRead);
    // An erased border parameter is the state in which canEraseMe lets the view go, so no change
    // is recorded for it. The answer is kept in a bool so that the parameter can be closed before
    // a handler runs.
    const bool borderParamErased = pBorderParam.openStatus() == Tyrn::eOk
        && pBorderParam->status() == kErasedAssocStatus;
    pBorderParam.close();
    const TyDbObjectId objectId = pDependency->dependentOnObject();
    if (!borderParamErased && !objectId.isNull() && pDependency->status() == kChangedDirectlyAssocStatus) {
        const TyRxClass* pClass = objectId.objectClass();
        if (isOfClass(pClass, TyDbHatch::desc()))
            hatchChanged(objectId);
        else if (isOfClass(pClass, TyDbMText::desc()))
            labelTextChanged(objectId);
        else if (isOfClass(pClass, TyDbSectionViewStyle::desc()) || isOfClass(pClass, TyDbDetailViewStyle::desc()))
            viewStyleChanged(objectId);
        else if (isOfClass(pClass, TyDbViewBorder::desc()) && isWriteEnabled())
            setDirtyFlag(kViewBorderDirty);
        else if (tyhvIsViewSymbolClass(pClass))
            viewSymbolChanged(objectId);
    }
    // Reached on every path, including when the change was skipped or matched no class, so the
    // dependency does not stay marked as changed.
    return pDependency->setStatus(kIsUpToDateAssocStatus, false);
}

// Finds the section style that hatches are compared against; a null id means there is none, and
// hatchChanged then stops.
TyDbObjectId TyDbAssocViewRepActionBody::governingSectionStyle()
{
    TyDbObjectId styleId;
    TyDbObjectId holderId;
    if (TyDbAssocViewRepActionBodyUtil::getClosestSectionStyleFromParentViewReps(mViewRepId, styleId, holderId)
            != Tyrn::eOk
        || styleId.isNull())
        return TyDbObjectId();
    const TyDbObjectId ownStyleId = viewStyle();
    // The body's own style wins only when the style found is held by this very view and differs
    // from it. If a parent view holds style A while this body has B, the result is A; if this view
    // holds A, the result is B.
    if (ownStyleId.isNull() || holderId != mViewRepId || ownStyleId == styleId)
        return styleId;
    // Brings the view in line with the body's style. The body's style is returned even if the view
    // cannot be opened for write.
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForWrite);
    if (pView.openStatus() == Tyrn::eOk)
        TyDbImpViewRep::of(pView)->setViewStyleId(ownStyleId);
    return ownStyleId;
}

void TyDbAssocViewRepActionBody::hatchChanged(const TyDbObjectId& hatchId)
{
    const TyDbObjectId managerId = paramAtName(kHatchManagerParamName);
    if (managerId.isNull())
        return;
    TyDbObjectPointer<TyDbAssocViewRepHatchManager> pManager(managerId, TyDb::kForRead);
    if (pManager.openStatus() != Tyrn::eOk)
        return;
    const TyDbObjectId styleId = governingSectionStyle();
    if (styleId.isNull())
        return;
    // The hatch is noted only when the manager's check against the governing style returns eOk.
    if (pManager->detectPropertyOverrides(hatchId, styleId, viewStyle(), mViewRepId) == Tyrn::eOk)
        noteChangedObject(database(), hatchId);
}

void TyDbAssocViewRepActionBody::labelTextChanged(const TyDbObjectId& mtextId)
{
    TyString command;
    TyDbViewRepUtil::getCurrentDocumentCommand(command);
    if (isLabelRewritingCommand(command))
        return;
    // The dirty bit is set for any changed text the action depends on, while only the view's own
    // label goes on the list of changed objects.
    if (isWriteEnabled())
        setDirtyFlag(kViewLabelTextDirty);
    if (viewLabel() == mtextId)
        noteChangedObject(database(), mtextId);
}

void TyDbAssocViewRepActionBody::viewStyleChanged(const TyDbObjectId& styleId)
{
    // The bit is stored in the body and so needs it open for write; the list lives outside the
    // body and is filled either way.
    if (isWriteEnabled())
        setDirtyFlag(kViewStyleDirty);
    noteChangedObject(database(), styleId);
}

// A symbol restyled on this view hands its style to the view it defines.
void TyDbAssocViewRepActionBody::viewSymbolChanged(const TyDbObjectId& symbolId)
{
    TyDbObjectId childViewId;
    TyDbObjectId childStyleId;
    if (TyDbAssocViewRepActionBodyUtil::viewRepIdByViewSymbolId(symbolId, childViewId) == Tyrn::eOk) {
        // Only the child's current style is read here, and its body is closed again before the
        // style is set below.
        TyDbObjectPointer<TyDbAssocViewRepActionBody> pChildBody(
            TyDbAssocViewRepActionBodyUtil::viewRepActionBodyId(childViewId), TyDb::kForRead);
        if (pChildBody.openStatus() == Tyrn::eOk)
            childStyleId = pChildBody->viewStyle();
    }
    TyDbObjectId symbolStyleId;
    {
        TyDbAssocObjectPointer<TyDbViewSymbol> pSymbol(symbolId, TyDb::kForRead);
        if (pSymbol.openStatus() != Tyrn::eOk || !isWriteEnabled())
            return;
        symbolStyleId = pSymbol->symbolStyleId();
    }
    // Equal styles are left alone: with the child on A and the symbol on B the child gets B, with
    // both on B nothing is written.
    if (symbolStyleId != childStyleId)
        TyDbAssocViewRepActionBodyUtil::setViewStyleToViewRep(childViewId, symbolStyleId);
}
