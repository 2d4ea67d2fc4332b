/*
 * Gives an action body access to the parameters of its parent action by name, and lets it add and
 * remove them. No parameters are held here: each call opens the parent action and passes the work
 * on, so the action's own list is the single record. Lookups answer empty, null or zero when the
 * action cannot be opened, while changes return the open status. Adding by class builds and posts
 * the parameter first, then goes through adding by id.
 */
#include "assoc/TyDbAssocParamBasedActionBody.h"

#include "TyDbAssocOwnedIds.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocActionParam.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <memory>

// The body keeps no data of its own: its filing is the base body's.
TYRX_DXF_DEFINE_MEMBERS(TyDbAssocParamBasedActionBody, TyDbAssocActionBody, TyDb::kDHL_CURRENT,
                        TyDb::kMReleaseCurrent, 0, u"TYASSOCPARAMBASEDACTIONBODY", u"TyAssoc");

namespace {

// The action is used as it is open: while it evaluates, the network holds it open for write and
// its body still reaches its parameters.
TyDbObjectIdArray paramsOf(TyDbObjectId actionId)
{
    accessTyDbObjectForRead<TyDbAssocAction> pAction(actionId);
    return pAction.openStatus() == Tyrn::eOk ? pAction->ownedParams() : TyDbObjectIdArray();
}

}

TyDbAssocParamBasedActionBody::TyDbAssocParamBasedActionBody() = default;

TyDbAssocParamBasedActionBody::~TyDbAssocParamBasedActionBody() = default;

TyDbObjectId TyDbAssocParamBasedActionBody::paramAtName(const TyString& name, int index) const
{
    const TyDbObjectIdArray named = paramsAtName(name);
    // The index counts among the matches, not among all parameters. With parameters named A, B, A,
    // name A and index 1 give the third; index 2 or a negative one gives null.
    return index >= 0 && index < named.length() ? named[index] : TyDbObjectId::kNull;
}

TyDbObjectIdArray TyDbAssocParamBasedActionBody::paramsAtName(const TyString& name) const
{
    assertReadEnabled();
    return tyassocParamsNamed(paramsOf(parentAction()), name);
}

int TyDbAssocParamBasedActionBody::numParams() const
{
    assertReadEnabled();
    return paramsOf(parentAction()).length();
}

Tyrn::ErrorStatus TyDbAssocParamBasedActionBody::addParam(const TyString& name, TyRxClass* pParamClass,
                                                          TyDbAssocActionParam*& pParam, int& paramIndex)
{
    // Cleared first, so the early error returns leave the caller with null and not a stale
    // pointer.
    pParam = nullptr;
    if (!database())
        return Tyrn::eNotInDatabase;
    if (!pParamClass || !pParamClass->isDerivedFrom(TyDbAssocActionParam::desc()))
        return Tyrn::eNotThatKindOfClass;
    std::unique_ptr<TyDbAssocActionParam> pNew(TyDbAssocActionParam::cast(pParamClass->create()));
    if (!pNew)
        return Tyrn::eNotThatKindOfClass;
    // The name is set before posting, while the parameter can still be changed freely without
    // being opened.
    pNew->setName(name);
    TyDbObjectId paramId;
    if (const Tyrn::ErrorStatus es = database()->addTyDbObject(paramId, pNew.get()); es != Tyrn::eOk)
        return es;
    // The database owns the parameter from here on. It is closed because the next step passes only
    // its id, and whoever receives that may need to open it.
    TyDbAssocActionParam* pAdded = pNew.release();
    pAdded->close();
    if (const Tyrn::ErrorStatus es = addParam(paramId, paramIndex); es != Tyrn::eOk) {
        // The parameter is already in the database, so it can no longer be deleted; it is erased
        // instead.
        tyassocEraseAll(TyDbObjectIdArray{paramId}, true);
        return es;
    }
    // The caller gets the parameter open for write and has to close it. paramIndex was filled in
    // by the action.
    return tydbOpenObject(pParam, paramId, TyDb::kForWrite);
}

Tyrn::ErrorStatus TyDbAssocParamBasedActionBody::addParam(TyDbObjectId paramId, int& paramIndex)
{
    // The access form of opening is used so that this also works while the action is already open
    // during its evaluation.
    accessTyDbObjectForWrite<TyDbAssocAction> pAction(parentAction());
    if (pAction.openStatus() != Tyrn::eOk)
        return pAction.openStatus();
    return pAction->addParam(paramId, paramIndex);
}

Tyrn::ErrorStatus TyDbAssocParamBasedActionBody::removeParam(TyDbObjectId paramId, bool alsoEraseIt)
{
    accessTyDbObjectForWrite<TyDbAssocAction> pAction(parentAction());
    if (pAction.openStatus() != Tyrn::eOk)
        return pAction.openStatus();
    return pAction->removeParam(paramId, alsoEraseIt);
}

Tyrn::ErrorStatus TyDbAssocParamBasedActionBody::removeAllParams(bool alsoEraseThem)
{
    accessTyDbObjectForWrite<TyDbAssocAction> pAction(parentAction());
    if (pAction.openStatus() != Tyrn::eOk)
        return pAction.openStatus();
    for (const TyDbObjectId& paramId : pAction->ownedParams()) {
        // The first failure ends the loop; parameters removed before it stay removed.
        if (const Tyrn::ErrorStatus es = pAction->removeParam(paramId, alsoEraseThem); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}
