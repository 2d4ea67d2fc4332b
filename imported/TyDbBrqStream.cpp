/*
 * Keeps one block of bytes in a database object and files it to and from DWG and DXF, behind a
 * record version number and the block's length. setData, dwgInFields and dxfInFields each prepare
 * a complete new buffer first and then hand it to adopt, which frees the old one, so an error part
 * way leaves the old bytes in place. Both readers begin by asking TyDbBrqVersion about the
 * drawing's version object. The buffer is tydbAlloc memory throughout and goes back through
 * tydbFree, in adopt or in the destructor.
 */
#include "imported/TyDbBrqStream.h"

#include "db/TyDbAlloc.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "imported/TyDbBrqVersion.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

#include <algorithm>
#include <cstring>
#include <vector>

TYRX_DXF_DEFINE_MEMBERS(TyDbBrqStream, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvBrqClassProxyFlags, u"TYDBBRQSTREAM", kTyHvHalvornClassAppName);

// Leads every record this class writes. The readers accept exactly this value: a lower number is
// refused with eVersionTooNew just as a higher one is.
const uint32_t TyDbBrqStream::kCurrentVersionNumber = 1;

namespace {

constexpr int kChunkGroup = TyDb::kDxfBinaryChunk;

// A copy of `length` bytes in the host database allocator's memory; null when it cannot be had.
uint8_t* allocatedCopy(int32_t length, const uint8_t* pBytes)
{
    // The copy ends up in mpBytes, which is released with tydbFree, so it has to come from the
    // matching allocator. Callers pass a length above zero; the cast would turn a negative one
    // into a huge size.
    uint8_t* pCopy = static_cast<uint8_t*>(tydbAlloc(size_t(length)));
    if (pCopy)
        std::memcpy(pCopy, pBytes, size_t(length));
    return pCopy;
}

// The chunks of a text record arrive one by one: the stored length sizes nothing until every
// chunk is in, so a damaged length fails on the first missing chunk instead of asking for the
// memory it names.
Tyrn::ErrorStatus readChunks(TyDbDxfFiler* pFiler, int32_t length, std::vector<uint8_t>& bytes)
{
    // A length of zero reads no item at all, which matches dxfOutFields writing no chunk for an
    // empty stream. The caller must have refused a negative length, which the cast would make
    // enormous.
    while (bytes.size() < size_t(length)) {
        resbuf item{};
        if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
            return es;
        // Every chunk but the last must be full. If kMaxChunkSize were 100, a length of 250 would
        // need chunks of exactly 100, 100 and 50 bytes.
        const size_t expected = std::min<size_t>(size_t(length) - bytes.size(), TyDbDxfFiler::kMaxChunkSize);
        if (item.restype != kChunkGroup || item.resval.rbinary.clen < 0 ||
            size_t(item.resval.rbinary.clen) != expected)
            return Tyrn::eBadChunkSize;
        const uint8_t* pChunk = reinterpret_cast<const uint8_t*>(item.resval.rbinary.buf);
        bytes.insert(bytes.end(), pChunk, pChunk + expected);
    }
    return Tyrn::eOk;
}

}

TyDbBrqStream::TyDbBrqStream() = default;

TyDbBrqStream::~TyDbBrqStream()
{
    tydbFree(mpBytes);
}

// Lends the object's own buffer, not a copy: the pointer is good only until the next setData, read
// or destruction. An empty stream also answers true, with length 0 and a null pointer.
bool TyDbBrqStream::getData(int32_t& length, const uint8_t*& pBytes) const
{
    assertReadEnabled();
    length = mLength;
    pBytes = mpBytes;
    return true;
}

bool TyDbBrqStream::setData(int32_t length, const uint8_t* pBytes)
{
    // Length zero is valid, with or without a pointer, and empties the stream.
    if (length < 0 || (length > 0 && !pBytes))
        return false;
    uint8_t* pCopy = length > 0 ? allocatedCopy(length, pBytes) : nullptr;
    if (length > 0 && !pCopy)
        return false;
    // The copy is complete before adopt frees the old buffer, so pBytes may even point into the
    // bytes getData handed out, and a failed allocation changes nothing.
    assertWriteEnabled();
    adopt(length, pCopy);
    return true;
}

// Reading a drawing, in either form, a version object that exists but cannot be opened means
// the stored document is in a state this module does not know.
bool TyDbBrqStream::readsAnUnknownDocument(TyDb::FilerType filerType) const
{
    // A drawing with no version object gives 0 here, not kNoFileVersion, and so is read normally.
    // Filers of other types skip the check.
    return filerType == TyDb::kFileFiler && TyDbBrqVersion::getFileVersion(database()) == TyDbBrqVersion::kNoFileVersion;
}

// Takes ownership of pBytes, which must be null or tydbAlloc memory of `length` bytes. It must not
// be the buffer already held, since that one is freed first.
void TyDbBrqStream::adopt(int32_t length, uint8_t* pBytes)
{
    tydbFree(mpBytes);
    mLength = length;
    mpBytes = pBytes;
}

Tyrn::ErrorStatus TyDbBrqStream::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeUInt32(kCurrentVersionNumber);
    // The length goes ahead of the bytes because the reader sizes its buffer from it; an empty
    // stream ends here.
    pFiler->writeInt32(mLength);
    if (mLength > 0)
        pFiler->writeBytes(mpBytes, size_t(mLength));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBrqStream::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (readsAnUnknownDocument(pFiler->filerType())) {
        pFiler->setFilerStatus(Tyrn::eVersionTooNew);
        return Tyrn::eVersionTooNew;
    }
    // The host part waits in a local until the whole record is read, so that it and the bytes
    // change together or not at all.
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    uint32_t version = 0;
    if (pFiler->readUInt32(&version) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (version != kCurrentVersionNumber)
        return Tyrn::eVersionTooNew;
    int32_t length = 0;
    if (pFiler->readInt32(&length) != Tyrn::eOk)
        return pFiler->filerStatus();
    // The length comes from the record: it must fit in what the filer still holds before a
    // buffer is sized to it.
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, length); es != Tyrn::eOk)
        return es;
    uint8_t* pBytes = nullptr;
    if (length > 0) {
        pBytes = static_cast<uint8_t*>(tydbAlloc(size_t(length)));
        if (!pBytes)
            return Tyrn::eOutOfMemory;
        if (pFiler->readBytes(pBytes, size_t(length)) != Tyrn::eOk) {
            // adopt has not taken this buffer yet, so it has to be freed here.
            tydbFree(pBytes);
            return pFiler->filerStatus();
        }
    }
    storeHostPart(part);
    adopt(length, pBytes);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBrqStream::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(className());
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(kCurrentVersionNumber));
    pFiler->writeInt32(TyDb::kDxfInt32, mLength);
    // Splits the bytes the way readChunks demands: full chunks, then one with the rest.
    for (int32_t offset = 0; offset < mLength; offset += TyDbDxfFiler::kMaxChunkSize) {
        const int32_t chunk = std::min<int32_t>(mLength - offset, TyDbDxfFiler::kMaxChunkSize);
        pFiler->writeBinaryChunk(kChunkGroup, mpBytes + offset, chunk);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBrqStream::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (readsAnUnknownDocument(pFiler->filerType()))
        return Tyrn::eVersionTooNew;
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfInt32, item); es != Tyrn::eOk)
        return es;
    if (uint32_t(item.resval.rlong) != kCurrentVersionNumber)
        return Tyrn::eVersionTooNew;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfInt32, item); es != Tyrn::eOk)
        return es;
    const int32_t length = item.resval.rlong;
    // Refused before readChunks, whose loop compares the length as an unsigned size.
    if (length < 0)
        return Tyrn::eNegativeCount;
    std::vector<uint8_t> bytes;
    if (const Tyrn::ErrorStatus es = readChunks(pFiler, length, bytes); es != Tyrn::eOk)
        return es;
    // The vector's memory cannot be given to adopt, so the finished bytes are copied once more
    // into the host allocator's.
    uint8_t* pBytes = length > 0 ? allocatedCopy(length, bytes.data()) : nullptr;
    if (length > 0 && !pBytes)
        return Tyrn::eOutOfMemory;
    storeHostPart(part);
    adopt(length, pBytes);
    return Tyrn::eOk;
}
