/*
 * Holds a text and an applied flag and files them in DWG and DXF form. DWG stores the text as one
 * string; DXF stores its length and then pieces of at most kChunkLength. Both readers gather the
 * values in locals and change the object only after the last read succeeded, so a damaged record
 * leaves the earlier state in place. Writer and reader of a format must keep the same field order.
 */
#include "imported/TyDbRedirectionsStream.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyResbuf.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

#include <algorithm>
#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbRedirectionsStream, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBREDIRECTIONSSTREAM", kTyHvClassAppName);

namespace {

constexpr int kVersionGroup = TyDb::kDxfInt16;
constexpr int kLengthGroup = TyDb::kDxfInt32;
constexpr int kChunkGroup = TyDb::kDxfText;
constexpr int kAppliedGroup = TyDb::kDxfBool;

// The length comes from the record and sizes nothing: the chunks arrive one by one, each of the
// length still due or kChunkLength, so a damaged length fails on the first missing chunk.
Tyrn::ErrorStatus readChunks(TyDbDxfFiler* pFiler, int32_t length, TyString& text)
{
    // At least one character is due inside the loop, so an empty chunk is refused and every
    // accepted one brings the end nearer. A length of twice kChunkLength plus 10 needs two full
    // chunks and one of 10; a length of 0 reads nothing.
    while (text.length() < length) {
        resbuf item{};
        if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
            return es;
        const int expected = std::min(length - text.length(), TyDbRedirectionsStream::kChunkLength);
        // resval is a union, so its string member may be read only when the group code says that
        // the item is a text.
        const TyString chunk(item.restype == kChunkGroup ? item.resval.rstring : nullptr);
        if (item.restype != kChunkGroup || chunk.length() != expected)
            return Tyrn::eBadChunkSize;
        text += chunk;
    }
    return Tyrn::eOk;
}

}

TyDbRedirectionsStream::TyDbRedirectionsStream() = default;

TyDbRedirectionsStream::~TyDbRedirectionsStream() = default;

const TyString& TyDbRedirectionsStream::text() const
{
    assertReadEnabled();
    return mText;
}

// A text too long for filing is refused before anything changes. An accepted one clears the
// applied flag, which described the former text, even if the new text is equal to it.
Tyrn::ErrorStatus TyDbRedirectionsStream::setText(const TyString& text)
{
    if (!tyhvTextGroupCanHold(text))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mText = text;
    mHasApplied = false;
    return Tyrn::eOk;
}

bool TyDbRedirectionsStream::hasApplied() const
{
    assertReadEnabled();
    return mHasApplied;
}

void TyDbRedirectionsStream::setHasApplied()
{
    mHasApplied = true;
}

Tyrn::ErrorStatus TyDbRedirectionsStream::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeUInt16(kCurrentVersion);
    pFiler->writeString(mText);
    pFiler->writeBool(mHasApplied);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbRedirectionsStream::dwgInFields(TyDbDwgFiler* pFiler)
{
    // The base class data is also read into a holder first and stored with the rest at the end, so
    // a failure further down does not leave the object half replaced.
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    uint16_t version = 0;
    if (pFiler->readUInt16(&version) != Tyrn::eOk)
        return pFiler->filerStatus();
    // Only later versions are refused; an earlier one is read with the same layout. The DXF reader
    // is stricter and accepts the current version alone.
    if (version > kCurrentVersion)
        return Tyrn::eVersionTooNew;
    TyString text;
    bool hasApplied = false;
    if (pFiler->readString(text) != Tyrn::eOk || pFiler->readBool(&hasApplied) != Tyrn::eOk)
        return pFiler->filerStatus();
    storeHostPart(part);
    std::swap(mText, text);
    mHasApplied = hasApplied;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbRedirectionsStream::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(className());
    pFiler->writeInt16(kVersionGroup, int16_t(kCurrentVersion));
    pFiler->writeInt32(kLengthGroup, mText.length());
    // The last piece is shorter when the length is not a multiple of kChunkLength. An empty text
    // writes the length 0 and no chunk, which is what readChunks expects for it.
    for (int start = 0; start < mText.length(); start += kChunkLength)
        pFiler->writeString(kChunkGroup, mText.mid(start, kChunkLength));
    pFiler->writeBool(kAppliedGroup, mHasApplied);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbRedirectionsStream::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kVersionGroup, item); es != Tyrn::eOk)
        return es;
    // The reader has one layout only, so any other version is refused, earlier ones included.
    if (item.resval.rint != int16_t(kCurrentVersion))
        return Tyrn::eVersionTooNew;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kLengthGroup, item); es != Tyrn::eOk)
        return es;
    // Copied out at once because `item` is used again for the applied flag.
    const int32_t length = item.resval.rlong;
    // readChunks would take a negative length as already complete and return an empty text, so it
    // has to be refused here.
    if (length < 0)
        return Tyrn::eNegativeCount;
    TyString text;
    if (const Tyrn::ErrorStatus es = readChunks(pFiler, length, text); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kAppliedGroup, item); es != Tyrn::eOk)
        return es;
    // Nothing after this point can return an error, so the host part, the text and the flag change
    // together.
    storeHostPart(part);
    std::swap(mText, text);
    mHasApplied = item.resval.rint != 0;
    return Tyrn::eOk;
}
