/*
 * Reads one DXF item and, when its group code differs from the expected one, pushes it back and
 * returns eBadDxfSequence.
 */
#include "viewrep/TyHvDxfGroupReader.h"

#include "db/TyDbDxfFiler.h"

Tyrn::ErrorStatus tyhvReadDxfGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item)
{
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype == groupCode)
        return Tyrn::eOk;
    pFiler->pushBackItem();
    return Tyrn::eBadDxfSequence;
}
