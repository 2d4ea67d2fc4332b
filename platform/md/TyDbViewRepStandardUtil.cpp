// The model-documentation root dictionary of a drawing, found in the named-objects dictionary and
// made there on request.
#include "md/TyDbViewRepStandardUtil.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <new>

namespace {

// The live root dictionary under the key, or null.
TyDbObjectId liveRoot(const TyDbDictionary* pNamedObjects)
{
    TyDbObjectId id;
    if (pNamedObjects->getAt(kTyMdRootDictionaryKey, id) != Tyrn::eOk || id.isErased())
        return TyDbObjectId();
    return id;
}

bool isDictionary(TyDbObjectId id)
{
    const TyRxClass* pClass = id.objectClass();
    return pClass && pClass->isDerivedFrom(TyDbDictionary::desc());
}

TyDbObjectId makeRoot(TyDbDictionary* pNamedObjects)
{
    if (pNamedObjects->upgradeOpen() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbDictionary> pRoot;
    TyDbDictionary* pNew = new (std::nothrow) TyDbDictionary;
    if (pRoot.acquire(pNew) != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectId id;
    if (pNamedObjects->setAt(kTyMdRootDictionaryKey, pRoot.object(), id) != Tyrn::eOk)
        return TyDbObjectId();
    return id;
}

}

TyDbObjectId TyDbViewRepStandardUtil::halvornRootDictId(TyDbDatabase* pDb, bool create)
{
    if (!pDb)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbDictionary> pNamedObjects(pDb->namedObjectsDictionaryId(), TyDb::kForRead);
    if (pNamedObjects.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    const TyDbObjectId found = liveRoot(pNamedObjects.object());
    if (!found.isNull())
        return isDictionary(found) ? found : TyDbObjectId();
    if (!create)
        return TyDbObjectId();
    return makeRoot(pNamedObjects.object());
}
