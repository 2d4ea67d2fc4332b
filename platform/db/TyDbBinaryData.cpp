/*
 * Stores named runs of bytes on a database object, each in an xrecord of the object's extension
 * dictionary. Writing builds the complete chain first, then refills the xrecord already filed
 * under the name or adds a new one, creating the dictionary if need be. Reading finds the xrecord
 * by name, takes its chain and joins the chunks once their sizes add up to the recorded length.
 * The object must be in a database and open for write to store a run.
 */
#include "db/TyDbBinaryData.h"

#include "TyDbResbufFiling.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObject.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"

#include <algorithm>
#include <memory>

namespace {

// A run is its length (group 160) followed by its bytes in chunks as large as the text form of a
// drawing can hold one.
constexpr int kLengthGroup = 160;
constexpr int kChunkGroup = 310;
constexpr int64_t kChunkBytes = TyDbDxfFiler::kMaxChunkSize;

Tyrn::ErrorStatus checkWritable(const TyDbObject* pObject, const char16_t* name)
{
    if (!pObject)
        return Tyrn::eNullObjectPointer;
    if (!name || !name[0])
        return Tyrn::eInvalidInput;
    if (!pObject->database())
        return Tyrn::eNotInDatabase;
    return pObject->isWriteEnabled() ? Tyrn::eOk : Tyrn::eWasNotOpenForWrite;
}

// The chain of a run; null (with eOutOfMemory) when the heap is exhausted.
Tyrn::ErrorStatus buildRun(const uint8_t* pBytes, int64_t size, TyDbOwnedChain& chain)
{
    chain.reset(tyutNewRb(kLengthGroup));
    if (!chain)
        return Tyrn::eOutOfMemory;
    chain->resval.mnInt64 = size;
    resbuf* pLast = chain.get();
    // A size of 2 * kChunkBytes + 5 gives two full chunks and one of 5 bytes; a size of 0 leaves
    // the length node alone.
    for (int64_t offset = 0; offset < size; offset += kChunkBytes) {
        // The narrowing holds only while kChunkBytes fits in an int16_t.
        const int16_t length = int16_t(std::min(kChunkBytes, size - offset));
        TyResbufBinary chunk{length, reinterpret_cast<char*>(const_cast<uint8_t*>(pBytes + offset))};
        pLast->rbnext = tyutBuildList(kChunkGroup, &chunk, 0);
        // The nodes built so far already hang from the caller's chain, so nothing is released
        // here.
        if (!pLast->rbnext)
            return Tyrn::eOutOfMemory;
        pLast = pLast->rbnext;
    }
    return Tyrn::eOk;
}

// A null id covers every way of not finding the run: no dictionary, one that cannot be opened, or
// no entry of that name.
TyDbObjectId runId(const TyDbObject* pObject, const char16_t* name)
{
    TyDbObjectId id;
    accessTyDbObjectForRead<TyDbDictionary> pExtension(pObject->extensionDictionary());
    if (pExtension.statusCode() != Tyrn::eOk || pExtension->getAt(name, id) != Tyrn::eOk)
        return TyDbObjectId();
    return id;
}

// Refills the existing xrecord, so its id and its dictionary entry stay the same.
Tyrn::ErrorStatus replaceRun(const TyDbObjectId& id, const resbuf& chain)
{
    TyDbObjectPointer<TyDbXrecord> pRun(id, TyDb::kForWrite);
    if (pRun.openStatus() != Tyrn::eOk)
        return pRun.openStatus();
    return pRun->setFromRbChain(chain);
}

Tyrn::ErrorStatus addRun(TyDbObject* pObject, const char16_t* name, const resbuf& chain)
{
    auto pRun = std::make_unique<TyDbXrecord>();
    // Filled before the dictionary is touched, so a failure here does not leave the object with a
    // new, empty dictionary.
    if (const Tyrn::ErrorStatus es = pRun->setFromRbChain(chain); es != Tyrn::eOk)
        return es;
    const TyDbObjectId extensionId = pObject->extensionDictionary();
    if (extensionId.isNull() || extensionId.isErased()) {
        if (const Tyrn::ErrorStatus es = pObject->createExtensionDictionary(); es != Tyrn::eOk)
            return es;
    }
    // The id is asked for again, because the dictionary may have just been created.
    accessTyDbObjectForWrite<TyDbDictionary> pExtension(pObject->extensionDictionary());
    if (pExtension.statusCode() != Tyrn::eOk)
        return pExtension.statusCode();
    TyDbObjectId id;
    if (const Tyrn::ErrorStatus es = pExtension->setAt(name, pRun.get(), id); es != Tyrn::eOk)
        return es;
    // Once filed, the xrecord belongs to the database and must be closed, not deleted. Until then
    // the unique_ptr deletes it on every early return.
    pRun.release()->close();
    return Tyrn::eOk;
}

// The bytes of a run's chain, checked against its length before anything is sized to it.
Tyrn::ErrorStatus takeRun(const resbuf* pChain, std::vector<uint8_t>& bytes)
{
    if (!pChain || pChain->restype != kLengthGroup || pChain->resval.mnInt64 < 0)
        return Tyrn::eInvalidInput;
    const int64_t length = pChain->resval.mnInt64;
    int64_t held = 0;
    for (const resbuf* pNode = pChain->rbnext; pNode; pNode = pNode->rbnext) {
        if (pNode->restype != kChunkGroup || pNode->resval.rbinary.clen < 0)
            return Tyrn::eInvalidInput;
        held += pNode->resval.rbinary.clen;
    }
    // A recorded length of 5 with chunks of 3 and 1 bytes is refused, as only 4 are held.
    if (held != length)
        return Tyrn::eInvalidInput;
    bytes.reserve(size_t(length));
    for (const resbuf* pNode = pChain->rbnext; pNode; pNode = pNode->rbnext) {
        const auto* pChunk = reinterpret_cast<const uint8_t*>(pNode->resval.rbinary.buf);
        bytes.insert(bytes.end(), pChunk, pChunk + pNode->resval.rbinary.clen);
    }
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus tydbSetBinaryData(TyDbObject* pObject, const char16_t* name, const void* pBytes, int64_t size)
{
    if (const Tyrn::ErrorStatus es = checkWritable(pObject, name); es != Tyrn::eOk)
        return es;
    // A null pointer is accepted with size 0. That stores an empty run, which reads back as eOk
    // with no bytes, unlike a missing one, which gives eKeyNotFound.
    if (size < 0 || (size > 0 && !pBytes))
        return Tyrn::eInvalidInput;
    TyDbOwnedChain chain;
    // Built before the old run is looked up, so running out of memory here leaves that run
    // unchanged.
    if (const Tyrn::ErrorStatus es = buildRun(static_cast<const uint8_t*>(pBytes), size, chain); es != Tyrn::eOk)
        return es;
    const TyDbObjectId id = runId(pObject, name);
    if (!id.isNull())
        return replaceRun(id, *chain);
    return addRun(pObject, name, *chain);
}

Tyrn::ErrorStatus tydbGetBinaryData(const TyDbObject* pObject, const char16_t* name, std::vector<uint8_t>& bytes)
{
    // Cleared before any check, so that no failure leaves the caller with bytes from an earlier
    // call.
    bytes.clear();
    if (!pObject)
        return Tyrn::eNullObjectPointer;
    if (!name || !name[0])
        return Tyrn::eInvalidInput;
    const TyDbObjectId id = runId(pObject, name);
    if (id.isNull())
        return Tyrn::eKeyNotFound;
    TyDbObjectPointer<TyDbXrecord> pRun(id, TyDb::kForRead);
    if (pRun.openStatus() != Tyrn::eOk)
        return pRun.openStatus();
    resbuf* pRead = nullptr;
    if (const Tyrn::ErrorStatus es = pRun->rbChain(&pRead); es != Tyrn::eOk)
        return es;
    // Takes over the chain at once, so that it is released on both returns below.
    const TyDbOwnedChain chain(pRead);
    if (const Tyrn::ErrorStatus es = takeRun(chain.get(), bytes); es != Tyrn::eOk) {
        bytes.clear();
        return es;
    }
    return Tyrn::eOk;
}
