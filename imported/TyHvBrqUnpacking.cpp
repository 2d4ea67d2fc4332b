/*
 * Recreates a dictionary tree as storages and streams inside an open storage. For each dictionary
 * the class id is set first, then the live entries are written: a key in storage form creates a
 * sub-storage and recurses into it, the class id key is passed over, and other keys become
 * streams. Two results travel through the recursion. The returned status ends the walk at once,
 * while `classIdStatus`, one variable shared by all levels, records a class id that could not be
 * used and lets the walk go on.
 */
#include "TyHvBrqUnpacking.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbBrqStorage.h"
#include "imported/TyDbBrqStream.h"
#include "TyHvBrqShared.h"
#include "TyHvComPtr.h"
#include "win/TyWinStorage.h"

#include <memory>

namespace {

// No STGM_TRANSACTED here, so the elements work in direct mode and need no Commit of their own.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

Tyrn::ErrorStatus writeStorage(TyDbObjectId dictionaryId, IStorage* pStorage, int depth,
                               Tyrn::ErrorStatus& classIdStatus);

// Records a failure only over eOk and nothing here resets it, so the caller has to pass the status
// in as eOk.
void noteClassIdFailure(Tyrn::ErrorStatus& classIdStatus)
{
    if (classIdStatus == Tyrn::eOk)
        classIdStatus = Tyrn::eStorageError;
}

// The stored text is the class id's UTF-8 form; its non-zero bytes are its characters.
TyString classIdText(const TyDbBrqStream* pStream)
{
    int32_t length = 0;
    const uint8_t* pBytes = nullptr;
    pStream->getData(length, pBytes);
    TyString text;
    // Each byte becomes one character, which is exact because a class id's text is plain ASCII.
    // The bytes 7B 00 41 give "{A".
    for (int32_t i = 0; i < length; ++i) {
        if (pBytes[i] != 0)
            text += char16_t(pBytes[i]);
    }
    return text;
}

Tyrn::ErrorStatus writeClassId(const TyDbDictionary* pDictionary, IStorage* pStorage, Tyrn::ErrorStatus& classIdStatus)
{
    TyDbObjectId id;
    // A missing or erased entry is no failure: the storage is simply left without a class id. An
    // entry that is there but does not open ends the walk.
    if (tyhvLiveEntry(pDictionary, TyDbBrqStorage::classIdKey(), id) != Tyrn::eOk)
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbBrqStream> pText(id, TyDb::kForRead);
    if (pText.openStatus() != Tyrn::eOk)
        return pText.openStatus();
    CLSID clsid = CLSID_NULL;
    if (FAILED(CLSIDFromString(classIdText(pText.object()), &clsid))) {
        noteClassIdFailure(classIdStatus);
        return Tyrn::eOk;
    }
    if (!IsEqualCLSID(clsid, CLSID_NULL) && FAILED(pStorage->SetClass(clsid)))
        noteClassIdFailure(classIdStatus);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus writeStream(const TyString& name, TyDbObjectId id, IStorage* pStorage)
{
    TyDbObjectPointer<TyDbObject> pEntry(id, TyDb::kForRead);
    if (pEntry.openStatus() != Tyrn::eOk)
        return pEntry.openStatus();
    // The exact class is compared, so an object of a derived class is refused as well. The cast
    // below relies on this test.
    if (pEntry->isA() != TyDbBrqStream::desc())
        return Tyrn::eIllegalEntityType;
    int32_t length = 0;
    const uint8_t* pBytes = nullptr;
    static_cast<const TyDbBrqStream*>(pEntry.object())->getData(length, pBytes);
    TyHvComPtr<IStream> pStream;
    if (FAILED(pStorage->CreateStream(name, kCreateMode, 0, 0, pStream.put())))
        return Tyrn::eStorageError;
    // The stream has been created by now, so an empty one still appears in the file.
    if (length <= 0)
        return Tyrn::eOk;
    ULONG written = 0;
    // Write can succeed with fewer bytes than asked for, so the count is compared too.
    if (FAILED(pStream->Write(pBytes, ULONG(length), &written)) || written != ULONG(length))
        return Tyrn::eStorageError;
    return Tyrn::eOk;
}

// Storage names are kept after the "$" as they are, so they are used as they stand.
Tyrn::ErrorStatus writeSubStorage(const TyString& key, TyDbObjectId id, IStorage* pParent, int depth,
                                  Tyrn::ErrorStatus& classIdStatus)
{
    // Counted as in packing, with the root at 0 and the deepest storage at 128, so a tree that
    // packing accepts is not too deep to be written back.
    if (depth >= kTyHvBrqMaxStorageDepth)
        return Tyrn::eStorageError;
    TyString name;
    TyDbBrqStorage::dictNameToStgName(key, name);
    TyHvComPtr<IStorage> pStorage;
    if (FAILED(pParent->CreateStorage(name, kCreateMode, 0, 0, pStorage.put())))
        return Tyrn::eStorageError;
    return writeStorage(id, pStorage.get(), depth + 1, classIdStatus);
}

Tyrn::ErrorStatus writeEntry(const TyString& key, TyDbObjectId id, IStorage* pStorage, int depth,
                             Tyrn::ErrorStatus& classIdStatus)
{
    if (TyDbBrqStorage::isStgName(key))
        return writeSubStorage(key, id, pStorage, depth, classIdStatus);
    // writeClassId has already dealt with this entry; without the test its text would also be
    // written as an ordinary stream.
    if (key.compareNoCase(TyDbBrqStorage::classIdKey()) == 0)
        return Tyrn::eOk;
    return writeStream(TyDbBrqStorage::unmangleStringFromQuillon(key), id, pStorage);
}

Tyrn::ErrorStatus writeStorage(TyDbObjectId dictionaryId, IStorage* pStorage, int depth,
                               Tyrn::ErrorStatus& classIdStatus)
{
    TyDbObjectPointer<TyDbDictionary> pDictionary(dictionaryId, TyDb::kForRead);
    if (pDictionary.openStatus() != Tyrn::eOk)
        return pDictionary.openStatus();
    if (const Tyrn::ErrorStatus es = writeClassId(pDictionary.object(), pStorage, classIdStatus); es != Tyrn::eOk)
        return es;
    // An erased entry is no longer part of the document.
    const std::unique_ptr<TyDbDictionaryIterator> pEntries(pDictionary->newIterator());
    for (; !pEntries->done(); pEntries->next()) {
        if (pEntries->objectId().isErased())
            continue;
        const Tyrn::ErrorStatus es = writeEntry(pEntries->name(), pEntries->objectId(), pStorage, depth, classIdStatus);
        if (es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus tyhvUnpackStorage(TyDbObjectId dictionaryId, IStorage* pStorage, Tyrn::ErrorStatus& classIdStatus)
{
    if (!pStorage)
        return Tyrn::eNoGeometry;
    return writeStorage(dictionaryId, pStorage, 0, classIdStatus);
}
