// Opening, creating and writing back compound documents.
#include "TyWinStorageDocument.h"

#include "TyWinFileStatus.h"
#include "TyWinFullPath.h"
#include "TyWinStorageReader.h"
#include "TyWinStorageWriter.h"
#include "pal/TyPal.h"

#include <cerrno>
#include <sys/stat.h>

namespace {
// Turns the `errno` of a failed stat() into a storage error; whatever is neither a missing file
// nor a missing path counts as denied access.
HRESULT storageErrorForMissing(const std::string& posixPath, int error)
{
    switch (TyWinFileStatus::errorForMissing(posixPath, error)) {
    case ERROR_FILE_NOT_FOUND:
        return STG_E_FILENOTFOUND;
    case ERROR_PATH_NOT_FOUND:
        return STG_E_PATHNOTFOUND;
    default:
        return STG_E_ACCESSDENIED;
    }
}

TyString fullPathOf(const TyString& path)
{
    // A path that cannot be made full is kept as it was given, so this step does not fail an open
    // or a create.
    TyString fullPath;
    return tyWinFullPath(path.view(), fullPath) ? fullPath : path;
}
}

HRESULT TyWinStorageDocument::open(const TyString& path, Pointer& document)
{
    std::string posixPath = tyToPosixPath(path);
    struct stat info;
    if (stat(posixPath.c_str(), &info) != 0)
        return storageErrorForMissing(posixPath, errno);
    // stat() succeeds for a directory too, so it has to be turned away separately.
    if (S_ISDIR(info.st_mode))
        return STG_E_ACCESSDENIED;
    TyWinStorageElement::Pointer root;
    if (HRESULT hr = TyWinStorageReader::read(posixPath, root); FAILED(hr))
        return hr;
    // Reached only with a complete tree, so a failed read leaves `document` untouched. The final
    // false makes the document read-only: storages refuse changes to it and commit() writes
    // nothing.
    document = std::make_shared<TyWinStorageDocument>(std::move(posixPath), fullPathOf(path), std::move(root), false);
    return S_OK;
}

HRESULT TyWinStorageDocument::create(const TyString& path, bool replace, Pointer& document)
{
    std::string posixPath = tyToPosixPath(path);
    struct stat info;
    if (stat(posixPath.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return STG_E_ACCESSDENIED;
        if (!replace)
            return STG_E_FILEALREADYEXISTS;
    } else if (HRESULT hr = storageErrorForMissing(posixPath, errno); hr != STG_E_FILENOTFOUND) {
        // Only a missing file lets the creation go on. A missing directory or any other failure
        // ends it with its own error.
        return hr;
    }
    auto root = std::make_shared<TyWinStorageElement>(TyString(), STGTY_STORAGE);
    // Writing the empty root now reports an unwritable path to the caller at once. It also means
    // the new document starts with nothing unwritten.
    if (HRESULT hr = TyWinStorageWriter::write(posixPath, *root); FAILED(hr))
        return hr;
    document = std::make_shared<TyWinStorageDocument>(std::move(posixPath), fullPathOf(path), std::move(root), true);
    return S_OK;
}

TyWinStorageDocument::TyWinStorageDocument(std::string posixPath, TyString fullPath, TyWinStorageElement::Pointer root,
                                           bool isWritable)
    : mPosixPath(std::move(posixPath)), mFullPath(std::move(fullPath)), mpRoot(std::move(root)), mIsWritable(isWritable)
{
}

TyWinStorageDocument::~TyWinStorageDocument()
{
    // As in direct mode on Windows, what was written reaches the file even without a
    // commit; there is no one left to tell of a failure.
    if (mHasUnwrittenChanges)
        commit();
}

HRESULT TyWinStorageDocument::commit()
{
    // A read-only document has nothing to write, so committing it succeeds without touching the
    // file.
    if (!mIsWritable)
        return S_OK;
    // When the write fails the change mark stays set, so a later commit, or at the latest the
    // destructor, tries again.
    if (HRESULT hr = TyWinStorageWriter::write(mPosixPath, *mpRoot); FAILED(hr))
        return hr;
    mHasUnwrittenChanges = false;
    return S_OK;
}
