// The layout-manager reactor: removing a layout changes what the drawing's views show, so the
// drawing's association network is marked changed and its views' actions evaluated again.
#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocStatus.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHalvornRxEventReactor.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyHalvornLayoutManagerReactor, TyDbLayoutManagerReactor)

void TyHalvornLayoutManagerReactor::layoutRemoved(const char16_t*, const TyDbObjectId& layoutId)
{
    TyDbDatabase* pDb = layoutId.database();
    if (!pDb)
        return;
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromDatabase(pDb, false, TyString());
    TyDbObjectPointer<TyDbAssocNetwork> pNetwork(networkId, TyDb::kForRead);
    if (pNetwork.openStatus() != Tyrn::eOk || pNetwork->upgradeOpen() != Tyrn::eOk)
        return;
    pNetwork->setStatus(kChangedDirectlyAssocStatus, true, false);
}

TyHalvornLayoutManagerReactor* getHalvornLayoutManagerReactor()
{
    static TyHalvornLayoutManagerReactor sReactor;
    return &sReactor;
}
