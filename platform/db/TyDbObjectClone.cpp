// Copies of objects outside any database, as the module keeps them (last-evaluated copies of
// sketch definitions, private copies while a drag is previewed).
#include "db/TyDbObject.h"

#include "TyDbObjectImp.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "rx/TyRxClass.h"

#include <memory>

TyDbObject* TyDbObject::clone() const
{
    std::unique_ptr<TyRxObject> pMade(isA()->create());
    TyDbObject* pCopy = TyDbObject::cast(pMade.get());
    if (!pCopy)
        return nullptr;
    TyDbMemoryDwgFiler filer(database(), TyDb::kCopyFiler);
    if (dwgOutFields(&filer) != Tyrn::eOk)
        return nullptr;
    filer.rewind();
    if (pCopy->dwgInFields(&filer) != Tyrn::eOk)
        return nullptr;
    // The copy belongs to nothing: what ties the original into its database stays behind.
    pCopy->mpImp->mOwnerId = TyDbObjectId();
    pCopy->mpImp->mPersistentReactors.setLogicalLength(0);
    pCopy->mpImp->mExtensionDictionary = TyDbObjectId();
    pMade.release();
    return pCopy;
}
