/*
 * Files a symbol vertex, a position followed by a 32-bit flag word, to DWG and DXF. Both readers
 * fill a temporary and assign it only after success, so a failed read keeps the old vertex.
 */
#include "md/TyDbSymbolVertexData.h"

#include "TyMdRecordFiling.h"
#include "db/TyDbDwgFiler.h"

namespace {

constexpr int kPositionGroup = 10;
constexpr int kFlagsGroup = 90;

}

Tyrn::ErrorStatus TyDbSymbolVertexData::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    pFiler->writePoint3d(mPosition);
    pFiler->writeUInt32(mFlags);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbSymbolVertexData::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbSymbolVertexData read;
    pFiler->readPoint3d(&read.mPosition);
    pFiler->readUInt32(&read.mFlags);
    // Checked once for both reads, before the assignment.
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    *this = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSymbolVertexData::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writePoint3d(kPositionGroup, mPosition);
    pFiler->writeUInt32(kFlagsGroup, mFlags);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbSymbolVertexData::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbSymbolVertexData read;
    if (const Tyrn::ErrorStatus es = tymdDxfInPoint(pFiler, kPositionGroup, read.mPosition); es != Tyrn::eOk)
        return es;
    resbuf flags = {};
    if (const Tyrn::ErrorStatus es = tymdDxfInItem(pFiler, kFlagsGroup, flags); es != Tyrn::eOk)
        return es;
    // Conversion to unsigned wraps modulo 2^32, so a word with its top bit set that arrives as -1
    // becomes 0xFFFFFFFF again.
    read.mFlags = uint32_t(flags.resval.rlong);
    *this = read;
    return Tyrn::eOk;
}

bool TyDbSymbolVertexData::operator==(const TyDbSymbolVertexData& other) const
{
    return mPosition == other.mPosition && mFlags == other.mFlags;
}
