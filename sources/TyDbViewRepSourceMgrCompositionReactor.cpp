// The composition reactor that writes round-trip sections into the objects that keep them, just
// before the host writes each to a drawing file.
#include "sources/TyDbViewRepSourceMgr.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "rx/TyRxClass.h"
#include "sources/TyDbViewRepSource.h"
#include "viewrep/TyDbViewRep.h"

TYRX_CONS_DEFINE_MEMBERS(TyDbViewRepSourceMgrCompositionReactor, TyDbCompositionReactor);

namespace {

// Opens the object for write around `write`, whose status is the answer; the opening's own
// answers are not used.
template <class Object, class Write>
Tyrn::ErrorStatus writeWhileUpgraded(Object* pObject, Write write)
{
    pObject->upgradeOpen();
    const Tyrn::ErrorStatus es = write(*pObject);
    pObject->downgradeOpen();
    return es;
}

}

Tyrn::ErrorStatus TyDbViewRepSourceMgrCompositionReactor::onComposeObject(TyDbCompositionData*, TyDbObject* pObject)
{
    if (auto* pManager = TyDbViewRepSourceMgr::cast(pObject))
        return writeWhileUpgraded(pManager, [](TyDbViewRepSourceMgr& manager) { return manager.roundTripOut(); });
    if (auto* pSource = TyDbViewRepLumbraSource::cast(pObject))
        return writeWhileUpgraded(pSource, [](TyDbViewRepLumbraSource& source) { return source.roundTripOut(); });
    // The mechanical-source id manager, found by its class name, is passed over while its class
    // is absent.
    if (auto* pBody = TyDbAssocViewRepActionBody::cast(pObject)) {
        writeWhileUpgraded(pBody, [](TyDbAssocViewRepActionBody& body) { return body.roundTripOut(); });
        return Tyrn::eOk;
    }
    if (auto* pView = TyDbViewRep::cast(pObject))
        writeWhileUpgraded(pView, [](TyDbViewRep& view) { return view.roundTripOut(); });
    return Tyrn::eOk;
}

TyDbViewRepSourceMgrCompositionReactor* TyDbViewRepSourceMgrCompositionReactor::instance()
{
    static TyDbViewRepSourceMgrCompositionReactor reactor;
    return &reactor;
}

void TyDbViewRepSourceMgrCompositionReactor::addToCompositionManager()
{
    if (TyDbCompositionManager* pManager = tydbCompositionManager())
        pManager->addReactor(instance());
}

void TyDbViewRepSourceMgrCompositionReactor::removeFromCompositionManager()
{
    if (TyDbCompositionManager* pManager = tydbCompositionManager())
        pManager->removeReactor(instance());
}
