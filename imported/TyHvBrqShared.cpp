#include "TyHvBrqShared.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbDxfFiler.h"

Tyrn::ErrorStatus tyhvReadBrqGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item)
{
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype == groupCode)
        return Tyrn::eOk;
    pFiler->pushBackItem();
    return Tyrn::eBadDxfSequence;
}

Tyrn::ErrorStatus tyhvLiveEntry(const TyDbDictionary* pDictionary, const char16_t* key, TyDbObjectId& id)
{
    TyDbObjectId found;
    if (const Tyrn::ErrorStatus es = pDictionary->getAt(key, found); es != Tyrn::eOk)
        return es;
    if (found.isErased())
        return Tyrn::eKeyNotFound;
    id = found;
    return Tyrn::eOk;
}
