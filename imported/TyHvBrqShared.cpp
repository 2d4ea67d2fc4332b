/*
 * Looks up a key in a dictionary and hands out the id only if it is not erased, otherwise leaving
 * `id` untouched.
 */
#include "TyHvBrqShared.h"

#include "db/TyDbDictionary.h"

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
