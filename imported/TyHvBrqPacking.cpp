/*
 * Copies an open compound storage into a dictionary by walking it depth first. For each storage
 * the class id is stored first, then its elements in enumeration order: a stream becomes a stream
 * object holding its bytes, and a sub-storage becomes a nested dictionary that is filled by the
 * same routine one level deeper. The only state carried down is the depth. A status other than eOk
 * travels unchanged up through every level and ends the walk, and nothing here undoes what was
 * already entered.
 */
#include "TyHvBrqPacking.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbBrqStorage.h"
#include "imported/TyDbBrqStream.h"
#include "TyHvBrqShared.h"
#include "TyHvComPtr.h"
#include "win/TyWinStorage.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Elements of a compound file have to be opened with exclusive sharing; the storage functions
// refuse other sharing modes for them.
constexpr DWORD kOpenElementMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
// Streams are read in pieces of this size, so that a stated size sizes nothing before the bytes
// are there.
constexpr size_t kReadPiece = 64 * 1024;

// Declared ahead because packSubStorage and packStorage call each other.
Tyrn::ErrorStatus packStorage(IStorage* pStorage, TyDbDictionary* pTarget, int depth);

// A text the storage functions allocated (an element's name, a class id's text), freed when the
// holder goes, so that an allocation failing while it is used does not leak it.
class TaskMemText {
public:
    explicit TaskMemText(LPOLESTR pText) : mpText(pText) {}
    // CoTaskMemFree ignores null, so a missing text needs no check.
    ~TaskMemText() { CoTaskMemFree(mpText); }
    // A copy would free the same text twice.
    TaskMemText(const TaskMemText&) = delete;
    TaskMemText& operator=(const TaskMemText&) = delete;

    LPOLESTR get() const { return mpText; }

private:
    LPOLESTR mpText;
};

// Enters a new object under the key. An object the dictionary added to the drawing but did not
// enter, when it fails part way, is the caller's scope's to take back.
Tyrn::ErrorStatus enter(TyDbDictionary* pTarget, const TyString& key, TyDbObject* pObject)
{
    TyDbObjectId id;
    return pTarget->setAt(key, pObject, id);
}

// The bytes are set before the object is entered, so a refused setData leaves the dictionary
// without a new entry.
Tyrn::ErrorStatus addStream(TyDbDictionary* pTarget, const TyString& key, int32_t length, const uint8_t* pBytes)
{
    TyDbObjectPointer<TyDbBrqStream> pStream;
    pStream.create();
    if (!pStream->setData(length, pBytes))
        return Tyrn::eNullObjectPointer;
    return enter(pTarget, key, pStream.object());
}

// A null class id is not stored at all: a dictionary without the class id key stands for a storage
// without a class.
Tyrn::ErrorStatus packClassId(IStorage* pStorage, TyDbDictionary* pTarget)
{
    CLSID clsid = CLSID_NULL;
    if (FAILED(ReadClassStg(pStorage, &clsid)))
        return Tyrn::eStorageError;
    if (IsEqualCLSID(clsid, CLSID_NULL))
        return Tyrn::eOk;
    LPOLESTR pText = nullptr;
    if (FAILED(StringFromCLSID(clsid, &pText)))
        return Tyrn::eStorageError;
    const TaskMemText heldText(pText);
    // The text is stored without a terminator: a class id in braces, with its hyphens, takes 38
    // characters and so 38 bytes.
    const std::string text = TyString(heldText.get()).utf8();
    return addStream(pTarget, TyDbBrqStorage::classIdKey(), int32_t(text.size()),
                     reinterpret_cast<const uint8_t*>(text.data()));
}

// Reads exactly `size` bytes from the start; a stream that ends early is damage.
Tyrn::ErrorStatus readWhole(IStream* pStream, size_t size, std::vector<uint8_t>& bytes)
{
    // `bytes` has to come in empty, since whatever it already holds counts towards `size`.
    LARGE_INTEGER start;
    start.QuadPart = 0;
    if (FAILED(pStream->Seek(start, STREAM_SEEK_SET, nullptr)))
        return Tyrn::eStorageError;
    // With 150000 bytes to read, the pieces asked for are 65536, 65536 and 18928. A short read
    // only makes the loop ask again for the rest.
    while (bytes.size() < size) {
        const size_t held = bytes.size();
        const size_t piece = std::min(size - held, kReadPiece);
        bytes.resize(held + piece);
        ULONG read = 0;
        // At the end of a stream Read succeeds with zero bytes, so without the second test a
        // stream shorter than stated would loop forever.
        if (FAILED(pStream->Read(bytes.data() + held, ULONG(piece), &read)) || read == 0)
            return Tyrn::eStorageError;
        // Drops the part of the piece that was not filled, so that the size is again the count of
        // bytes really read.
        bytes.resize(held + read);
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus packStream(IStorage* pParent, const STATSTG& info, TyDbDictionary* pTarget)
{
    // The stream object takes its length as int32_t: 2147483647 bytes still pass, one more is
    // refused. This also keeps the later casts of the size exact.
    if (info.cbSize.QuadPart > uint64_t(INT32_MAX))
        return Tyrn::eStorageError;
    TyHvComPtr<IStream> pStream;
    if (FAILED(pParent->OpenStream(info.pwcsName, nullptr, kOpenElementMode, 0, pStream.put())))
        return Tyrn::eStorageError;
    std::vector<uint8_t> bytes;
    if (const Tyrn::ErrorStatus es = readWhole(pStream.get(), size_t(info.cbSize.QuadPart), bytes); es != Tyrn::eOk)
        return es;
    return addStream(pTarget, TyDbBrqStorage::mangleStringForQuillon(info.pwcsName), int32_t(bytes.size()),
                     bytes.data());
}

// The storage's name is its own element information, as the storage reports it once open.
Tyrn::ErrorStatus storageKey(IStorage* pStorage, TyString& key)
{
    STATSTG own{};
    if (FAILED(pStorage->Stat(&own, STATFLAG_DEFAULT)))
        return Tyrn::eStorageError;
    // With STATFLAG_DEFAULT, Stat allocates the name and leaves it to the caller to free.
    const TaskMemText name(own.pwcsName);
    TyDbBrqStorage::stgNameToDictName(name.get(), key);
    return key.isEmpty() ? Tyrn::eStorageError : Tyrn::eOk;
}

Tyrn::ErrorStatus packSubStorage(IStorage* pParent, const STATSTG& info, TyDbDictionary* pParentTarget, int depth)
{
    // `depth` is that of the parent, the root being 0. A parent at 127 may still have a
    // sub-storage, packed at 128; a sub-storage of that one is refused.
    if (depth >= kTyHvBrqMaxStorageDepth)
        return Tyrn::eStorageError;
    TyHvComPtr<IStorage> pStorage;
    if (FAILED(pParent->OpenStorage(info.pwcsName, nullptr, kOpenElementMode, nullptr, 0, pStorage.put())))
        return Tyrn::eStorageError;
    TyString key;
    if (const Tyrn::ErrorStatus es = storageKey(pStorage.get(), key); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbDictionary> pTarget;
    pTarget.create();
    // The dictionary is entered before it is filled, so its children go into one that the parent
    // already holds. If the filling fails, it stays there partly filled.
    if (const Tyrn::ErrorStatus es = enter(pParentTarget, key, pTarget.object()); es != Tyrn::eOk)
        return es;
    return packStorage(pStorage.get(), pTarget.object(), depth + 1);
}

Tyrn::ErrorStatus packElement(IStorage* pStorage, const STATSTG& info, TyDbDictionary* pTarget, int depth)
{
    switch (info.type) {
    case STGTY_STREAM:
        return packStream(pStorage, info, pTarget);
    case STGTY_STORAGE:
        return packSubStorage(pStorage, info, pTarget, depth);
    // Elements that are neither streams nor storages are passed over without an error.
    default:
        return Tyrn::eOk;
    }
}

Tyrn::ErrorStatus packElements(IStorage* pStorage, TyDbDictionary* pTarget, int depth)
{
    TyHvComPtr<IEnumSTATSTG> pElements;
    if (FAILED(pStorage->EnumElements(0, nullptr, 0, pElements.put())))
        return Tyrn::eStorageError;
    for (;;) {
        STATSTG info{};
        const HRESULT hr = pElements->Next(1, &info, nullptr);
        // S_FALSE marks the end of the enumeration. It is a success code, so a FAILED test would
        // not tell it from an element.
        if (hr == S_FALSE)
            return Tyrn::eOk;
        if (hr != S_OK)
            return Tyrn::eStorageError;
        // Next allocates a name for each element; the holder frees it at the end of the pass,
        // after packElement has used it through `info`.
        const TaskMemText name(info.pwcsName);
        const Tyrn::ErrorStatus es = packElement(pStorage, info, pTarget, depth);
        if (es != Tyrn::eOk)
            return es;
    }
}

Tyrn::ErrorStatus packStorage(IStorage* pStorage, TyDbDictionary* pTarget, int depth)
{
    if (const Tyrn::ErrorStatus es = packClassId(pStorage, pTarget); es != Tyrn::eOk)
        return es;
    return packElements(pStorage, pTarget, depth);
}

}

Tyrn::ErrorStatus tyhvPackStorage(IStorage* pStorage, TyDbDictionary* pTarget)
{
    if (!pStorage || !pTarget)
        return Tyrn::eNullBlockName;
    return packStorage(pStorage, pTarget, 0);
}
