/*
 * Reads typed values from a DXF filer, one item at a time. The point, vector, double and string
 * readers pass a zeroed local item to tymdDxfInItem, which checks the group code. They copy the
 * matching union member out only on success, so a failed read leaves the caller's output as it
 * was.
 */
#include "TyMdRecordFiling.h"

Tyrn::ErrorStatus tymdDxfInItem(TyDbDxfFiler* pFiler, int groupCode, resbuf& item)
{
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype == groupCode)
        return Tyrn::eOk;
    // The item belongs to another group, so it goes back to the filer for the next read. The item
    // argument still holds what was read.
    pFiler->pushBackItem();
    return Tyrn::eBadDxfSequence;
}

Tyrn::ErrorStatus tymdDxfInPoint(TyDbDxfFiler* pFiler, int groupCode, TyGePoint3d& point)
{
    resbuf item = {};
    if (const Tyrn::ErrorStatus es = tymdDxfInItem(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    point.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tymdDxfInVector(TyDbDxfFiler* pFiler, int groupCode, TyGeVector3d& vector)
{
    resbuf item = {};
    if (const Tyrn::ErrorStatus es = tymdDxfInItem(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    vector.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tymdDxfInDouble(TyDbDxfFiler* pFiler, int groupCode, double& value)
{
    resbuf item = {};
    if (const Tyrn::ErrorStatus es = tymdDxfInItem(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rreal;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tymdDxfInString(TyDbDxfFiler* pFiler, int groupCode, TyString& text)
{
    resbuf item = {};
    if (const Tyrn::ErrorStatus es = tymdDxfInItem(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    // A null string pointer in the item reads as an empty string.
    text = item.resval.rstring ? TyString(item.resval.rstring) : TyString();
    return Tyrn::eOk;
}
