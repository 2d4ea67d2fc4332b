/*
 * Reads single DXF groups for the action classes: one expected group at a time, and the object id
 * held in such a group.
 */
#include "TyHvActionClass.h"

#include "db/TyDbDxfFiler.h"

Tyrn::ErrorStatus tyhvActionReadGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item)
{
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype == groupCode)
        return Tyrn::eOk;
    // The unexpected group goes back to the filer, so the next reader sees it again; item still
    // holds its values.
    pFiler->pushBackItem();
    return Tyrn::eBadDxfSequence;
}

TyDbObjectId tyhvActionItemId(const resbuf& item)
{
    TyDbObjectId id;
    tydbGetObjectId(id, item.resval.rlname);
    return id;
}
