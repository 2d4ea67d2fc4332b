/*
 * Carries an object's filed data as bytes, with the names of its original class, so that it can be
 * written out again. The bytes are either opaque binary data or a chain of groups in binary
 * encoding, and a flag says which. Reading text sets the flag from what it finds, while reading
 * binary takes the flag as already set, so setKeptAsGroups must come before dwgInFields. The flag
 * then chooses the text form that dxfOutFields writes.
 */
#include "db/TyDbProxyObject.h"

#include "TyDbResbufFiling.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "pal/TyArray.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbProxyObject, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYPROXYOBJECT", u"TyDb");

namespace {

// The marker under which a proxy of binary data travels in group-code text: its bytes as a
// count and chunks.
constexpr const char16_t* kBinaryFormMarker = u"TyDbProxyObject";

}

struct TyDbProxyObject::Imp {
    TyString mClassName;
    TyString mDxfName;
    TyString mAppName;
    TyArray<uint8_t> mBytes;
    // When true, mBytes must decode as one chain of groups that starts with the handle; when
    // false, the bytes are not interpreted.
    bool mKeptAsGroups = false;
};

TyDbProxyObject::TyDbProxyObject() : mpImp(new Imp) {}

TyDbProxyObject::~TyDbProxyObject()
{
    delete mpImp;
}

const TyString& TyDbProxyObject::originalClassName() const
{
    return mpImp->mClassName;
}

const TyString& TyDbProxyObject::originalDxfName() const
{
    return mpImp->mDxfName;
}

const TyString& TyDbProxyObject::applicationName() const
{
    return mpImp->mAppName;
}

void TyDbProxyObject::setOriginalClass(const TyString& className, const TyString& dxfName, const TyString& appName)
{
    mpImp->mClassName = className;
    mpImp->mDxfName = dxfName;
    mpImp->mAppName = appName;
}

const uint8_t* TyDbProxyObject::data() const
{
    return mpImp->mBytes.asArrayPtr();
}

size_t TyDbProxyObject::size() const
{
    return size_t(mpImp->mBytes.length());
}

// Replaces the old bytes whole but leaves the flag alone, so a caller who changes the kind of data
// must also call setKeptAsGroups. The count must fit an int.
void TyDbProxyObject::setData(const uint8_t* pBytes, size_t count)
{
    mpImp->mBytes.setLogicalLength(int(count));
    std::copy(pBytes, pBytes + count, mpImp->mBytes.asArrayPtr());
}

bool TyDbProxyObject::holdsGroups() const
{
    return mpImp->mKeptAsGroups;
}

void TyDbProxyObject::setKeptAsGroups(bool keptAsGroups)
{
    mpImp->mKeptAsGroups = keptAsGroups;
}

namespace {

// Bytes kept as groups are written in the text form as those groups, the handle group first:
// they must be one whole chain that starts with it, or the text copy would not open.
bool areGroups(TyDbDatabase* pDatabase, const TyArray<uint8_t>& bytes)
{
    TyDbMemoryDwgFiler groups(pDatabase);
    groups.setData(bytes.asArrayPtr(), size_t(bytes.length()));
    resbuf* pRead = nullptr;
    if (tydbDwgInChain(&groups, pRead) != Tyrn::eOk)
        return false;
    const TyDbOwnedChain chain(pRead);
    // Bytes left over mean more than one chain: even a single extra byte after a good chain fails
    // here.
    return chain && chain->restype == TyDb::kDxfHandle && groups.bytesLeft() == 0;
}

}

Tyrn::ErrorStatus TyDbProxyObject::dwgInFields(TyDbDwgFiler* pFiler)
{
    assertWriteEnabled(false, false);
    // Only the memory filer can carry tagged data, so other filers get eNotApplicable.
    TyDbMemoryDwgFiler* pMemory = TyDbMemoryDwgFiler::cast(pFiler);
    if (!pMemory)
        return Tyrn::eNotApplicable;
    // Read into a local and swapped in at the end, so refused data leaves the old bytes in place.
    TyArray<uint8_t> bytes;
    if (const Tyrn::ErrorStatus es = pMemory->readTaggedData(bytes); es != Tyrn::eOk)
        return es;
    if (mpImp->mKeptAsGroups && !areGroups(pFiler->database(), bytes)) {
        // The filer is marked as well, so that a caller who looks only at its status sees the
        // failure.
        pFiler->setFilerStatus(Tyrn::eFilerError);
        return Tyrn::eFilerError;
    }
    std::swap(mpImp->mBytes, bytes);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbProxyObject::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    assertReadEnabled();
    TyDbMemoryDwgFiler* pMemory = TyDbMemoryDwgFiler::cast(pFiler);
    if (!pMemory)
        return Tyrn::eNotApplicable;
    return pMemory->writeTaggedData(data(), size());
}

namespace {

// Reads a byte count, then chunks that must all be full except the last. If the largest chunk were
// 100 bytes, 250 bytes would have to come as 100, 100 and 50. A count of 0 expects no chunk, and
// the output changes only on success.
Tyrn::ErrorStatus readBinaryForm(TyDbDxfFiler* pFiler, TyArray<uint8_t>& bytes)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype != TyDb::kDxfInt32 || item.resval.rlong < 0)
        return Tyrn::eBadDxfSequence;
    const int32_t size = item.resval.rlong;
    // Grows with the chunks that arrive instead of being sized from the count, so a false count
    // ends in an error and not in a huge allocation.
    TyArray<uint8_t> read;
    while (read.length() < size) {
        if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
            return es;
        if (item.restype != TyDb::kDxfBinaryChunk)
            return Tyrn::eBadChunkSize;
        const int expected = std::min(size - read.length(), int(TyDbDxfFiler::kMaxChunkSize));
        if (item.resval.rbinary.clen != expected)
            return Tyrn::eBadChunkSize;
        for (int i = 0; i < expected; ++i)
            read.append(uint8_t(item.resval.rbinary.buf[i]));
    }
    std::swap(bytes, read);
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbProxyObject::dxfInFields(TyDbDxfFiler* pFiler)
{
    assertWriteEnabled(false, false);
    resbuf* pFirst = nullptr;
    if (const Tyrn::ErrorStatus es = tydbDxfInNode(pFiler, pFirst); es != Tyrn::eOk)
        return es;
    TyDbOwnedChain chain(pFirst);
    // Both forms can begin with a handle, so it is the marker after it that tells them apart. The
    // binary form drops the first item; the group form keeps it as the head of its chain.
    const bool binaryForm = pFirst->restype == TyDb::kDxfHandle && pFiler->atSubclassData(kBinaryFormMarker);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (binaryForm) {
        if (const Tyrn::ErrorStatus es = readBinaryForm(pFiler, mpImp->mBytes); es != Tyrn::eOk)
            return es;
        mpImp->mKeptAsGroups = false;
        return Tyrn::eOk;
    }
    TyDbOwnedChain rest;
    if (const Tyrn::ErrorStatus es = tydbDxfInRemainingItems(pFiler, rest); es != Tyrn::eOk)
        return es;
    // Releasing rest hands its items to the chain, which then frees the whole list once.
    pFirst->rbnext = rest.release();
    TyDbMemoryDwgFiler groups(pFiler->database());
    tydbDwgOutChain(&groups, chain.get());
    // Checked before setData, so a failed encoding does not replace the bytes held.
    if (groups.filerStatus() != Tyrn::eOk)
        return groups.filerStatus();
    setData(groups.data(), groups.size());
    mpImp->mKeptAsGroups = true;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbProxyObject::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    assertReadEnabled();
    if (!mpImp->mKeptAsGroups) {
        // The handle followed by the marker is what dxfInFields recognises the binary form by, so
        // these two must stay first.
        pFiler->writeHandle(TyDb::kDxfHandle, handle());
        pFiler->writeSubclassData(kBinaryFormMarker);
        pFiler->writeInt32(TyDb::kDxfInt32, int32_t(size()));
        // The last chunk takes what remains, and empty data writes a count of 0 and no chunk.
        for (size_t offset = 0; offset < size(); offset += TyDbDxfFiler::kMaxChunkSize)
            pFiler->writeBinaryChunk(TyDb::kDxfBinaryChunk, data() + offset,
                                     int(std::min(size() - offset, size_t(TyDbDxfFiler::kMaxChunkSize))));
        return pFiler->filerStatus();
    }
    // The groups are decoded and written as they were read. The handle comes from the chain itself
    // and is not written separately.
    TyDbMemoryDwgFiler groups(database());
    groups.setData(data(), size());
    resbuf* pChain = nullptr;
    if (const Tyrn::ErrorStatus es = tydbDwgInChain(&groups, pChain); es != Tyrn::eOk)
        return es;
    tydbDxfOutChain(pFiler, pChain);
    // The decoded chain is owned here and freed once written.
    tyutRelRb(pChain);
    return pFiler->filerStatus();
}
