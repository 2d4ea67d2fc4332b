#include "assoc/TyDbAssocActionBody.h"

#include "TyDbAssocFiling.h"
#include "assoc/TyDbAssocAction.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocActionBody, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYASSOCACTIONBODY", u"TyAssoc");

namespace {

constexpr char16_t kSubclass[] = u"TyDbAssocActionBody";

}

TyDbAssocActionBody::TyDbAssocActionBody() = default;

TyDbAssocActionBody::~TyDbAssocActionBody() = default;

Tyrn::ErrorStatus TyDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(const TyRxClass* pBodyClass,
                                                                                TyDbObjectId objectId,
                                                                                TyDbObjectId& createdActionId,
                                                                                TyDbObjectId& createdBodyId)
{
    if (objectId.isNull())
        return Tyrn::eNullObjectId;
    TyDbObjectId ownerBlockId;
    {
        TyDbObjectPointer<TyDbObject> pObject(objectId, TyDb::kForRead);
        if (pObject.openStatus() != Tyrn::eOk)
            return pObject.openStatus();
        ownerBlockId = pObject->ownerId();
    }
    if (ownerBlockId.isNull())
        return Tyrn::eNotApplicable;
    return TyDbAssocAction::createActionAndActionBody(ownerBlockId, pBodyClass, createdActionId, createdBodyId);
}

TyDbAssocStatus TyDbAssocActionBody::status() const
{
    TyDbObjectPointer<TyDbAssocAction> pAction(parentAction(), TyDb::kForRead);
    return pAction.openStatus() == Tyrn::eOk ? pAction->status() : kIsUpToDateAssocStatus;
}

Tyrn::ErrorStatus TyDbAssocActionBody::setStatus(TyDbAssocStatus status, bool notifyOwningNetwork,
                                                 bool setInOwnedActions)
{
    TyDbObjectPointer<TyDbAssocAction> pAction(parentAction(), TyDb::kForWrite);
    if (pAction.openStatus() != Tyrn::eOk)
        return pAction.openStatus();
    return pAction->setStatus(status, notifyOwningNetwork, setInOwnedActions);
}

Tyrn::ErrorStatus TyDbAssocActionBody::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return tyassocDwgOutVersion(pFiler);
}

Tyrn::ErrorStatus TyDbAssocActionBody::dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    return tyassocDwgInVersion(pFiler);
}

Tyrn::ErrorStatus TyDbAssocActionBody::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocActionBody::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return tyassocDxfOutVersion(pFiler, kSubclass);
}

Tyrn::ErrorStatus TyDbAssocActionBody::dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    return tyassocDxfInVersion(pFiler, kSubclass);
}

Tyrn::ErrorStatus TyDbAssocActionBody::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}
