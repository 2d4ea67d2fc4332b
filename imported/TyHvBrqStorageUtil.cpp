#include "imported/TyHvBrqStorageUtil.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDocumentFileNames.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbBrqStorage.h"
#include "imported/TyDbBrqVersion.h"
#include "TyHvBrqPacking.h"
#include "TyHvBrqUnpacking.h"
#include "TyHvComPtr.h"
#include "pal/TyPal.h"
#include "win/TyWinFiles.h"
#include "win/TyWinPaths.h"
#include "win/TyWinStorage.h"

#include <cstdio>

namespace {

constexpr DWORD kOpenFileMode = STGM_READ | STGM_SHARE_DENY_WRITE;
constexpr DWORD kCreateFileMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// The platform's path functions work in buffers of MAX_PATH characters and the terminator.
constexpr DWORD kPathBufferLength = MAX_PATH + 1;
constexpr int kLastCounter = 999;

// Hands the finished tree to the named-objects dictionary under the root key; the document
// stored before is erased as the key is taken.
Tyrn::ErrorStatus putInPlace(TyDbDatabase* pDatabase, TyDbDictionary* pNewRoot)
{
    TyDbObjectPointer<TyDbDictionary> pNamedObjects(pDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
    if (pNamedObjects.openStatus() != Tyrn::eOk)
        return pNamedObjects.openStatus();
    TyDbObjectId id;
    return pNamedObjects->setAt(TyDbBrqStorage::dictionaryRootName(), pNewRoot, id);
}

// The new document built in a dictionary of its own that no key names yet, then handed over, or
// the first failure.
Tyrn::ErrorStatus buildAndPutInPlace(TyDbDatabase* pDatabase, IStorage* pFile)
{
    TyDbObjectPointer<TyDbDictionary> pNewRoot;
    pNewRoot.create();
    TyDbObjectId newRootId;
    if (const Tyrn::ErrorStatus es = pDatabase->addTyDbObject(newRootId, pNewRoot.object()); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvPackStorage(pFile, pNewRoot.object()); es != Tyrn::eOk)
        return es;
    TyDbBrqVersion::getVersionObj(pDatabase, true);
    return putInPlace(pDatabase, pNewRoot.object());
}

// Everything the pack changes is taken back when it fails, by a status or by an allocation's
// exception: the document stored before stays as it was and the drawing saves as it did.
Tyrn::ErrorStatus packAside(TyDbDatabase* pDatabase, IStorage* pFile)
{
    TyDbTakeBackScope takeBack(pDatabase);
    const Tyrn::ErrorStatus es = buildAndPutInPlace(pDatabase, pFile);
    if (es == Tyrn::eOk)
        takeBack.keep();
    return es;
}

// Unpacking writes the new file under the target's name with this appended and gives it the
// target's name only once it is complete, so that a failure leaves a file of that name as it was.
constexpr const char16_t* kPartSuffix = u".~part";

// The stored document written into a new compound file at `path`; `complete` tells whether the
// file holds what the answer stands for (the whole document, the document without a class id
// that could not be set, or no document at all), so that it may take the target's place.
Tyrn::ErrorStatus writeDocument(TyDbDatabase* pDatabase, const TyString& path, bool& complete)
{
    TyHvComPtr<IStorage> pFile;
    if (FAILED(StgCreateDocfile(path, kCreateFileMode, 0, pFile.put())))
        return Tyrn::eStorageError;
    TyDbBrqVersion::getVersionObj(pDatabase, true);
    TyDbObjectId rootId;
    if (const Tyrn::ErrorStatus es = TyDbBrqStorage::rootDictId(pDatabase, false, rootId); es != Tyrn::eOk) {
        complete = es == Tyrn::eKeyNotFound;
        return es;
    }
    Tyrn::ErrorStatus classIdStatus = Tyrn::eOk;
    if (const Tyrn::ErrorStatus es = tyhvUnpackStorage(rootId, pFile.get(), classIdStatus); es != Tyrn::eOk)
        return es;
    if (FAILED(pFile->Commit(STGC_DEFAULT)))
        return Tyrn::eStorageError;
    complete = true;
    return classIdStatus;
}

TyString drawingFileName(TyDbDatabase* pDatabase)
{
    TyString fileName;
    if (tydbGetDocumentFileName(pDatabase, fileName))
        return fileName;
    const char16_t* pFileName = nullptr;
    pDatabase->getFilename(pFileName);
    return TyString(pFileName);
}

bool tempFolder(TyString& folder)
{
    WCHAR buffer[kPathBufferLength];
    const DWORD length = GetTempPathW(kPathBufferLength, buffer);
    if (length == 0 || length >= kPathBufferLength)
        return false;
    folder = TyString(buffer, int(length));
    return true;
}

// The folder made absolute and ended with a backslash.
bool absoluteFolder(const TyString& folder, TyString& absolute)
{
    WCHAR buffer[kPathBufferLength];
    const DWORD length = GetFullPathNameW(folder, kPathBufferLength, buffer, nullptr);
    if (length == 0 || length >= kPathBufferLength || !PathAddBackslashW(buffer))
        return false;
    absolute = TyString(buffer);
    return true;
}

TyString noName(Tyrn::ErrorStatus status, Tyrn::ErrorStatus* pStatus)
{
    if (pStatus)
        *pStatus = status;
    return TyString();
}

}

Tyrn::ErrorStatus TyHvBrqStorageUtil::pack(TyDbDatabase* pDatabase, const TyString& path)
{
    if (!pDatabase)
        return Tyrn::eNoDatabase;
    TyHvComPtr<IStorage> pFile;
    if (FAILED(StgOpenStorage(path, nullptr, kOpenFileMode, nullptr, 0, pFile.put())))
        return Tyrn::eStorageError;
    return packAside(pDatabase, pFile.get());
}

Tyrn::ErrorStatus TyHvBrqStorageUtil::unpack(TyDbDatabase* pDatabase, const TyString& path)
{
    if (!pDatabase)
        return Tyrn::eNoDatabase;
    if (path.isEmpty())
        return Tyrn::eStorageError;
    const TyString partPath = path + kPartSuffix;
    try {
        bool complete = false;
        const Tyrn::ErrorStatus es = writeDocument(pDatabase, partPath, complete);
        if (!complete) {
            DeleteFileW(partPath);
            return es;
        }
        if (std::rename(tyToPosixPath(partPath).c_str(), tyToPosixPath(path).c_str()) != 0) {
            DeleteFileW(partPath);
            return Tyrn::eStorageError;
        }
        return es;
    } catch (...) {
        DeleteFileW(partPath);
        throw;
    }
}

TyString TyHvBrqStorageUtil::brqFileName(TyDbDatabase* pDatabase, bool useTempFolder, bool addExtension,
                                         Tyrn::ErrorStatus* pStatus)
{
    if (!pDatabase)
        return noName(Tyrn::eNoDatabase, pStatus);
    const TyString path = drawingFileName(pDatabase);
    const int lastBackslash = path.findLast(u'\\');
    TyString folder;
    if (useTempFolder || lastBackslash < 0) {
        if (!tempFolder(folder))
            return noName(Tyrn::eFileAccessErr, pStatus);
    } else {
        folder = path.left(lastBackslash);
    }
    TyString base;
    if (!absoluteFolder(folder, base))
        return noName(Tyrn::eFileAccessErr, pStatus);
    base += path.mid(lastBackslash + 1);
    const TyString suffix = addExtension ? u".~tmp.brq" : u".~tmp";
    for (int counter = -1; counter <= kLastCounter; ++counter) {
        const TyString candidate = counter < 0 ? base + suffix : base + TyString::format(u"%d", counter) + suffix;
        if (candidate.length() > MAX_PATH)
            return noName(Tyrn::eFileAccessErr, pStatus);
        if (!PathFileExistsW(candidate)) {
            if (pStatus)
                *pStatus = Tyrn::eOk;
            return candidate;
        }
    }
    return noName(Tyrn::eFileAccessErr, pStatus);
}
