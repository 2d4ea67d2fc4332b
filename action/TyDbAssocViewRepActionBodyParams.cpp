// The view action body's parameters: making one parameter per target, rebuilding the fixed
// ones, and reading the targets back by parameter name.
#include "action/TyDbAssocViewRepActionBody.h"

#include "action/TyDbAssocViewBorderActionParam.h"
#include "action/TyDbAssocViewLabelActionParam.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "action/TyDbAssocViewRepActionParam.h"
#include "action/TyDbAssocViewStyleActionParam.h"
#include "action/TyDbAssocViewSymbolActionParam.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbField.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <memory>
#include <string>

namespace {

// Classes of other subsystems and of the host that this one names without building on them.
constexpr const char16_t* kMTextClassName = u"TyDbMText";
constexpr const char16_t* kViewSymbolClassName = u"TyDbViewSymbol";
constexpr const char16_t* kHatchClassName = u"TyDbHatch";
// This class may be absent at run time: paramClassFor looks it up before choosing it, and a hatch
// then gets the plain object parameter.
constexpr const char16_t* kHatchParamClassName = u"TyDbAssocViewRepHatchActionParam";
constexpr const char16_t* kHatchManagerClassName = u"TyDbAssocViewRepHatchManager";

// How a new label's fields are evaluated: on demand, once.
constexpr int32_t kLabelFieldEvaluationContext = TyDbField::kEvalOnDemand;
constexpr int32_t kLabelFieldEvaluationFlags = 1;

// A null class on either side means no match, which lets the overload below pass on a failed
// lookup unchecked.
bool derivesFrom(const TyRxClass* pClass, const TyRxClass* pBase)
{
    return pClass && pBase && pClass->isDerivedFrom(pBase);
}

// The name is looked up at each call, so a class registered later is found from then on; until
// then its name simply matches nothing.
bool derivesFrom(const TyRxClass* pClass, const char16_t* baseName)
{
    return derivesFrom(pClass, tyrxFindTyRxClass(baseName));
}

// The parameter class that stands for a target of this class; the first match wins.
const TyRxClass* paramClassFor(const TyRxClass* pTargetClass)
{
    // The choice rests on the target's class, not on the name the parameter will get: a text
    // passed under another name still gets a label parameter.
    if (derivesFrom(pTargetClass, TyDbViewBorder::desc()))
        return TyDbAssocViewBorderActionParam::desc();
    if (derivesFrom(pTargetClass, TyDbAssocAction::desc()))
        return TyDbAssocViewRepActionParam::desc();
    if (derivesFrom(pTargetClass, kMTextClassName))
        return TyDbAssocViewLabelActionParam::desc();
    if (derivesFrom(pTargetClass, kViewSymbolClassName))
        return TyDbAssocViewSymbolActionParam::desc();
    if (derivesFrom(pTargetClass, TyDbDezirOzoViewStyle::desc()))
        return TyDbAssocViewStyleActionParam::desc();
    if (derivesFrom(pTargetClass, kHatchClassName) && tyrxFindTyRxClass(kHatchParamClassName))
        return tyrxFindTyRxClass(kHatchParamClassName);
    // Targets that match none of the tests above end here, held by a parameter without special
    // behaviour.
    return TyDbAssocObjectActionParam::desc();
}

// The index is appended in decimal without separator or padding, so index 12 gives the base name
// followed by 12. Setting and removing a definition both build the name here and must keep doing
// so, or the old parameter would not be found.
TyString cutDefinitionParamName(uint16_t index)
{
    TyString name(TyDbAssocViewRepActionBody::kCutDefinitionParamName);
    for (const char digit : std::to_string(index))
        name += char16_t(digit);
    return name;
}

// Points a parameter (in the action, closed) at its target and names it.
Tyrn::ErrorStatus aimParam(const TyDbObjectId& paramId, const TyDbObjectId& targetId, const TyString& name,
                           bool readDependency, bool writeDependency)
{
    // Opening as this class is also a check: a parameter class that does not derive from it fails
    // here, and addSingleDependencyParam then discards the new object.
    TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForWrite);
    if (pParam.openStatus() != Tyrn::eOk)
        return pParam.openStatus();
    // The target is set before the name, so a parameter whose target was refused is never found by
    // name.
    if (const Tyrn::ErrorStatus es =
            pParam->setObject(TyDbCompoundObjectId(targetId), readDependency, writeDependency, 0);
        es != Tyrn::eOk)
        return es;
    return pParam->setName(name);
}

// Erases a new parameter that could not be made whole, so that no half-made parameter stays in
// the drawing; one already held by the action leaves it first.
void discardParam(TyDbAssocViewRepActionBody& body, const TyDbObjectId& paramId, bool heldByAction)
{
    // The direct erase below serves a parameter the action never held, and is the fallback when
    // the action fails to let go of one it holds.
    if (heldByAction && body.removeParam(paramId, true) == Tyrn::eOk)
        return;
    TyDbObjectPointer<TyDbObject> pParam(paramId, TyDb::kForWrite);
    if (pParam.openStatus() == Tyrn::eOk)
        pParam->erase();
}

}

// Makes a parameter of the class that suits the target, adds it to the database, hands it to the
// action, then aims and names it. A failure at a later step takes the earlier ones back. A null
// target gives eNullBlockName, and paramIndex is not written until the parameter is in the
// database.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::addSingleDependencyParam(const TyDbObjectId& targetId,
                                                                       const TyString& name, bool readDependency,
                                                                       bool writeDependency, int& paramIndex)
{
    if (targetId.isNull())
        return Tyrn::eNullBlockName;
    const TyRxClass* pTargetClass = targetId.objectClass();
    if (!pTargetClass)
        return Tyrn::eNoGeometry;
    // The smart pointer owns the object until the database has taken it, so a failed cast or a
    // failed add leaks nothing.
    std::unique_ptr<TyDbObject> pNew(TyDbObject::cast(paramClassFor(pTargetClass)->create()));
    if (!pNew)
        return Tyrn::eNotThatKindOfClass;
    TyDbObjectId paramId;
    if (const Tyrn::ErrorStatus es = database()->addTyDbObject(paramId, pNew.get()); es != Tyrn::eOk)
        return es;
    // From here the database owns the object. It must be closed, because addParam gets just its id
    // and aimParam opens it again for write.
    pNew.release()->close();
    paramIndex = -1;
    if (const Tyrn::ErrorStatus es = addParam(paramId, paramIndex); es != Tyrn::eOk) {
        discardParam(*this, paramId, false);
        return es;
    }
    if (const Tyrn::ErrorStatus es = aimParam(paramId, targetId, name, readDependency, writeDependency);
        es != Tyrn::eOk) {
        // The action holds the parameter by now, so it has to leave the action too, not merely be
        // erased.
        discardParam(*this, paramId, true);
        return es;
    }
    // A new label's dependency is marked up to date at once. The class comparison is exact, and
    // the parameter is looked up by the label's name rather than by paramId.
    if (paramId.objectClass() == TyDbAssocViewLabelActionParam::desc())
        TyDbAssocViewRepActionBodyUtil::setStatusToAssocDependency(paramAtName(kViewLabelParamName),
                                                                  kIsUpToDateAssocStatus);
    return Tyrn::eOk;
}

// The dependency is on the parent's action, not on the parent view: the view's owner is its action
// body, and that body's parent action becomes the target. It is read-only, so this view depends on
// its parent and does not write to it.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::addParentViewParam(const TyDbObjectId& parentViewRepId)
{
    TyDbObjectId parentBodyId;
    {
        TyDbObjectPointer<TyDbViewRep> pParent(parentViewRepId, TyDb::kForRead);
        if (pParent.openStatus() != Tyrn::eOk)
            return Tyrn::eNullBlockName;
        // A parent without a viewport is refused before any parameter is made.
        if (TyDbImpViewRep::of(pParent)->viewportId().isNull())
            return Tyrn::eMissingCompanion;
        parentBodyId = pParent->ownerId();
    }
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pParentBody(parentBodyId, TyDb::kForRead);
    if (pParentBody.openStatus() != Tyrn::eOk)
        return pParentBody.openStatus();
    const TyDbObjectId parentActionId = pParentBody->parentAction();
    // The parent's body is closed before its action becomes the target of a new dependency.
    pParentBody.close();
    if (parentActionId.isNull())
        return Tyrn::eMissingCompanion;
    int index = -1;
    return addSingleDependencyParam(parentActionId, kViewRepParamName, true, false, index);
}

// Each step runs whatever the step before it answered, except a failing border; the status of
// the last step taken is the answer.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setCurrentAndParentViewport(const TyDbObjectId& viewBorderId,
                                                                          const TyDbObjectId& parentViewRepId)
{
    assertWriteEnabled();
    // This drops the label, style, symbol, cut definition and hatch manager parameters as well, so
    // those have to be set after this call, not before it.
    removeAllParams(true);
    int index = -1;
    if (const Tyrn::ErrorStatus es = addSingleDependencyParam(viewBorderId, kCurrentViewBorderParamName, true, true,
                                                              index);
        es != Tyrn::eOk)
        return es;
    TyDbObjectId topBlockReferenceId;
    {
        // A view being made is open for write while its action is: it is read as it is.
        accessTyDbObjectForRead<TyDbViewRep> pView(mViewRepId);
        if (pView.openStatus() != Tyrn::eOk)
            return pView.openStatus();
        // The id is copied out so that the view is closed before the next parameter is added.
        topBlockReferenceId = TyDbImpViewRep::of(pView)->blockReference();
    }
    Tyrn::ErrorStatus status = addSingleDependencyParam(topBlockReferenceId, kTopBlkRefParamName, true, true, index);
    if (!parentViewRepId.isNull())
        status = addParentViewParam(parentViewRepId);
    return status;
}

// Aims the existing parameter at the view's present block reference, which keeps the parameter and
// its name. A view without that parameter has nothing to reset, and that counts as success.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::resetTopLevelCompoundId()
{
    const TyDbObjectId paramId = paramAtName(kTopBlkRefParamName);
    if (paramId.isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForWrite);
    if (pParam.openStatus() != Tyrn::eOk)
        return pParam.openStatus();
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    const TyDbObjectId topBlockReferenceId = TyDbImpViewRep::of(pView)->blockReference();
    pView.close();
    return pParam->setObject(TyDbCompoundObjectId(topBlockReferenceId), true, true, 0);
}

// The dependency is write-only: the view writes its label but does not depend on what the label
// says. An earlier label parameter is not looked for, unlike in setViewStyle and setDefinitionId.
// Fields are evaluated just when the parameter was made, and the outcome of that does not change
// the status.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setViewLabel(const TyDbObjectId& labelId)
{
    int index = -1;
    const Tyrn::ErrorStatus status = addSingleDependencyParam(labelId, kViewLabelParamName, false, true, index);
    if (status != Tyrn::eOk)
        return status;
    // The label's fields show the view's data from the start.
    tydbEvaluateFields(labelId, kLabelFieldEvaluationContext, nullptr, labelId.database(), kLabelFieldEvaluationFlags);
    return status;
}

// As with the label, the view writes the symbol without reading it, and an earlier symbol
// parameter is not replaced.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setViewSymbol(const TyDbObjectId& symbolId)
{
    int index = -1;
    return addSingleDependencyParam(symbolId, kViewSymbolParamName, false, true, index);
}

// An existing style parameter is aimed anew instead of adding a second one. A null style passes
// the class check: with a parameter present it is handed on as the new target, without one the
// answer is eNullBlockName.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setViewStyle(const TyDbObjectId& styleId)
{
    if (!styleId.isNull() && !derivesFrom(styleId.objectClass(), TyDbDezirOzoViewStyle::desc()))
        return Tyrn::eInvalidInput;
    const TyDbObjectId paramId = paramAtName(kViewStyleParamName);
    if (paramId.isNull()) {
        int index = -1;
        return addSingleDependencyParam(styleId, kViewStyleParamName, true, false, index);
    }
    TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForWrite);
    if (pParam.openStatus() != Tyrn::eOk)
        return pParam.openStatus();
    return pParam->setObject(TyDbCompoundObjectId(styleId), true, false, 0);
}

// A failed removal does not stop the loop; the last failure is returned. No parameter of the name
// gives eOk.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::removeParamsAtName(const TyString& name)
{
    Tyrn::ErrorStatus lastFailure = Tyrn::eOk;
    for (const TyDbObjectId& paramId : paramsAtName(name)) {
        if (const Tyrn::ErrorStatus es = removeParam(paramId, true); es != Tyrn::eOk)
            lastFailure = es;
    }
    return lastFailure;
}

// Replaces the definition at the index, the old parameter going first so that the name stays
// unique. With a null id the old one is gone all the same and the answer is eNullBlockName.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setDefinitionId(const TyDbObjectId& definitionId, uint16_t index)
{
    const TyString name = cutDefinitionParamName(index);
    removeParamsAtName(name);
    int paramIndex = -1;
    return addSingleDependencyParam(definitionId, name, true, false, paramIndex);
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::removeDefinitionParameters(uint16_t index)
{
    return removeParamsAtName(cutDefinitionParamName(index));
}

// The hatch manager is itself an action parameter, so it joins the action directly instead of
// being wrapped by addSingleDependencyParam. It must have an id already, that is, be in the
// database.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::attachHatchManager(const TyDbObjectId& hatchManagerId)
{
    if (hatchManagerId.isNull())
        return Tyrn::eNullBlockName;
    // If the manager's class is not registered the lookup yields null, and every id is refused
    // with eInvalidInput.
    if (!derivesFrom(hatchManagerId.objectClass(), kHatchManagerClassName))
        return Tyrn::eInvalidInput;
    int index = -1;
    if (const Tyrn::ErrorStatus es = addParam(hatchManagerId, index); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbAssocActionParam> pManager(hatchManagerId, TyDb::kForWrite);
    if (pManager.openStatus() != Tyrn::eOk)
        return pManager.openStatus();
    // The name is what ties the manager to the view: updateHatches, getShowHatch, setShowHatch and
    // hatchManager find it by nothing else.
    return pManager->setName(kHatchManagerParamName);
}

// ----- Accessors

namespace {

// A missing parameter gives a null id and a parameter of another class a failed open; the
// accessors below turn both into a null id, not an error.
template <class Param>
TyDbObjectPointer<Param> openParam(const TyDbAssocViewRepActionBody& body, const char16_t* name)
{
    return TyDbObjectPointer<Param>(body.paramAtName(name), TyDb::kForRead);
}

}

TyDbObjectId TyDbAssocViewRepActionBody::currentViewBorder() const
{
    const auto pParam = openParam<TyDbAssocViewBorderActionParam>(*this, kCurrentViewBorderParamName);
    return pParam.openStatus() == Tyrn::eOk ? pParam->viewBorderId() : TyDbObjectId();
}

// The viewport has no parameter of its own; it is read through the border's parameter and is null
// whenever that one is missing.
TyDbObjectId TyDbAssocViewRepActionBody::currentViewport() const
{
    const auto pParam = openParam<TyDbAssocViewBorderActionParam>(*this, kCurrentViewBorderParamName);
    return pParam.openStatus() == Tyrn::eOk ? pParam->viewportId() : TyDbObjectId();
}

TyDbObjectId TyDbAssocViewRepActionBody::viewLabel() const
{
    const auto pParam = openParam<TyDbAssocViewLabelActionParam>(*this, kViewLabelParamName);
    return pParam.openStatus() == Tyrn::eOk ? pParam->viewLabelId() : TyDbObjectId();
}

TyDbObjectId TyDbAssocViewRepActionBody::viewStyle() const
{
    const auto pParam = openParam<TyDbAssocViewStyleActionParam>(*this, kViewStyleParamName);
    return pParam.openStatus() == Tyrn::eOk ? pParam->viewStyleId() : TyDbObjectId();
}

// Read through the parameter on the parent's action, so a view made without a parent answers null
// here and in parentViewBorder.
TyDbObjectId TyDbAssocViewRepActionBody::parentViewport() const
{
    const auto pParam = openParam<TyDbAssocViewRepActionParam>(*this, kViewRepParamName);
    return pParam.openStatus() == Tyrn::eOk ? pParam->viewportId() : TyDbObjectId();
}

TyDbObjectId TyDbAssocViewRepActionBody::parentViewBorder() const
{
    const auto pParam = openParam<TyDbAssocViewRepActionParam>(*this, kViewRepParamName);
    return pParam.openStatus() == Tyrn::eOk ? pParam->viewBorderId() : TyDbObjectId();
}

// The parameter's own id is the answer, since the manager is the parameter and not a target behind
// one.
TyDbObjectId TyDbAssocViewRepActionBody::hatchManager() const
{
    return paramAtName(kHatchManagerParamName);
}

void TyDbAssocViewRepActionBody::viewRepHatches(TyDbObjectIdArray& hatchIds) const
{
    hatchIds.removeAll();
    // Not built yet: the section-hatch manager's list of hatches; without the manager a view
    // has no section hatches.
}
