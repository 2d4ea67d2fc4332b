/*
 * Ties a view action to the action of its parent view: the parameter's target is that parent
 * action, and the parent's body, viewport and border are looked up through it on request. The
 * links run parameter, action, action body, and a link that does not open gives a null id instead
 * of an error. Filing puts the base class part first and this class's version after it, and
 * reading follows the same order.
 */
#include "action/TyDbAssocViewRepActionParam.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "TyHvActionParamSupport.h"
#include "assoc/TyDbAssocAction.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"

// The DXF name given here is how stored files name the class, so changing it would cut saved
// parameters off from this code.
TYRX_DXF_DEFINE_MEMBERS(TyDbAssocViewRepActionParam, TyDbAssocObjectActionParam, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvActionClassProxyFlags, u"TYDBASSOCVIEWREPACTIONPARAM",
                        kTyHvHalvornClassAppName);

namespace {

// The view action body of the parent's action, opened for read; not open when a link fails.
TyDbObjectPointer<TyDbAssocViewRepActionBody> openParentBody(const TyDbObjectId& actionId)
{
    TyDbObjectId bodyId;
    {
        // The action is open only inside this scope; just the body's id leaves it, so action and
        // body are not held open together.
        TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
        if (pAction.openStatus() == Tyrn::eOk)
            bodyId = pAction->actionBody();
    }
    return TyDbObjectPointer<TyDbAssocViewRepActionBody>(bodyId, TyDb::kForRead);
}

}

TyDbAssocViewRepActionParam::TyDbAssocViewRepActionParam() = default;

TyDbAssocViewRepActionParam::~TyDbAssocViewRepActionParam() = default;

TyDbObjectId TyDbAssocViewRepActionParam::actionId() const
{
    // The target is held as a compound id, a path that may lead through containers; its leaf is
    // the action itself.
    TyDbCompoundObjectId target;
    getObject(target);
    return target.leafId();
}

TyDbObjectId TyDbAssocViewRepActionParam::actionBodyId() const
{
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId(), TyDb::kForRead);
    if (pAction.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return pAction->actionBody();
}

// Looked up afresh at each call, so the answer follows the parent body when its current viewport
// changes. Null when the parent's action or body does not open.
TyDbObjectId TyDbAssocViewRepActionParam::viewportId() const
{
    const TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody = openParentBody(actionId());
    if (pBody.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return pBody->currentViewport();
}

TyDbObjectId TyDbAssocViewRepActionParam::viewBorderId() const
{
    const TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody = openParentBody(actionId());
    if (pBody.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return pBody->currentViewBorder();
}

Tyrn::ErrorStatus TyDbAssocViewRepActionParam::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocObjectActionParam::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The version must follow the base part, because dwgInFields reads the two in that order and a
    // binary filing has no group codes to find its place by.
    tyhvParamDwgOutVersion(pFiler);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewRepActionParam::dwgInFields(TyDbDwgFiler* pFiler)
{
    // What is read waits in this local part until the version is accepted. A failed read or a
    // refused version returns before storeParamPart, so the part is not stored.
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // This class also takes version 0, so drawings that hold either 0 or 1 can be read.
    if (const Tyrn::ErrorStatus es = tyhvParamDwgInVersion(pFiler, TyHvParamVersions::kZeroAndCurrent); es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionParam::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocObjectActionParam::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyhvParamDxfOutVersion(pFiler, className());
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewRepActionParam::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // The subclass marker is checked against className() first, then the version, as dxfOutFields
    // wrote them.
    if (const Tyrn::ErrorStatus es = tyhvParamDxfInVersion(pFiler, className(), TyHvParamVersions::kZeroAndCurrent); es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    return Tyrn::eOk;
}
