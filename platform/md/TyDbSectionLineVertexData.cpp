/*
 * Files one vertex of a section line, with its position, bulge, label, label offset and flags, to
 * DWG and DXF. Each reader mirrors the field order of its writer, so the two must change together.
 * Reading fills a temporary vertex that replaces this one only on success, so an error leaves the
 * old values in place.
 */
#include "md/TyDbSectionLineVertexData.h"

#include "TyMdRecordFiling.h"
#include "db/TyDbDwgFiler.h"

#include <utility>

namespace {

constexpr int kPositionGroup = 10;
constexpr int kOffsetGroup = 11;
constexpr int kBulgeGroup = 42;
constexpr int kLabelGroup = 1;
constexpr int kFlagsGroup = 70;

}

Tyrn::ErrorStatus TyDbSectionLineVertexData::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    pFiler->writePoint3d(mPosition);
    pFiler->writeDouble(mBulge);
    pFiler->writeString(mLabelName);
    pFiler->writeVector3d(mLabelOffset);
    pFiler->writeUInt8(mFlags);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbSectionLineVertexData::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbSectionLineVertexData read;
    pFiler->readPoint3d(&read.mPosition);
    pFiler->readDouble(&read.mBulge);
    pFiler->readString(read.mLabelName);
    pFiler->readVector3d(&read.mLabelOffset);
    pFiler->readUInt8(&read.mFlags);
    // One status check covers all five reads, made before anything is taken over.
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    *this = std::move(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSectionLineVertexData::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writePoint3d(kPositionGroup, mPosition);
    pFiler->writeDouble(kBulgeGroup, mBulge);
    pFiler->writeString(kLabelGroup, mLabelName);
    pFiler->writeVector3d(kOffsetGroup, mLabelOffset);
    // The 8-bit flags are widened to a 16-bit group; the reader narrows them again.
    pFiler->writeInt16(kFlagsGroup, mFlags);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbSectionLineVertexData::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbSectionLineVertexData read;
    // Each field is asked for by its group code in the order written, and the first failure ends
    // the read.
    if (const Tyrn::ErrorStatus es = tymdDxfInPoint(pFiler, kPositionGroup, read.mPosition); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tymdDxfInDouble(pFiler, kBulgeGroup, read.mBulge); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tymdDxfInString(pFiler, kLabelGroup, read.mLabelName); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tymdDxfInVector(pFiler, kOffsetGroup, read.mLabelOffset); es != Tyrn::eOk)
        return es;
    resbuf flags = {};
    if (const Tyrn::ErrorStatus es = tymdDxfInItem(pFiler, kFlagsGroup, flags); es != Tyrn::eOk)
        return es;
    // Without this check the cast below would drop high bits: 256 would turn into 0.
    if (flags.resval.rint < 0 || flags.resval.rint > 0xff)
        return Tyrn::eInvalidInput;
    read.mFlags = uint8_t(flags.resval.rint);
    *this = std::move(read);
    return Tyrn::eOk;
}

bool TyDbSectionLineVertexData::operator==(const TyDbSectionLineVertexData& other) const
{
    // The bulge is compared exactly, so even a tiny rounding difference makes two vertices
    // unequal.
    return mPosition == other.mPosition && mBulge == other.mBulge && mLabelName == other.mLabelName
           && mLabelOffset == other.mLabelOffset && mFlags == other.mFlags;
}
