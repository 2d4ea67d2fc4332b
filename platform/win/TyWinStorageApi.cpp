// Opening and creating compound files, and reading a storage's class.
#include "win/TyWinStorage.h"

#include "TyWinGsfLog.h"
#include "TyWinStorageDocument.h"
#include "TyWinStorageImp.h"
#include "TyWinStorageModes.h"

#include <new>

namespace {
// The storage object shares ownership of the document, so the document lives on after the caller's
// local pointer is gone. If the allocation fails, `*storage` is null and that local pointer was
// the last owner.
HRESULT handOut(const TyWinStorageDocument::Pointer& document, DWORD mode, IStorage** storage)
{
    *storage = new (std::nothrow) TyWinStorageImp(document, document->root(), mode);
    return *storage ? S_OK : E_OUTOFMEMORY;
}
}

HRESULT StgOpenStorage(const WCHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (!name || !*name)
        return STG_E_INVALIDNAME;
    // Neither a priority storage nor an exclusion list is supported, so both must be null.
    if (priority || exclude)
        return STG_E_INVALIDFUNCTION;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    // The mode is judged before the file is touched; only read access passes.
    if (HRESULT hr = TyWinStorageModes::checkFileOpen(mode); FAILED(hr))
        return hr;
    TyWinStorageDocument::Pointer document;
    if (HRESULT hr = TyWinStorageDocument::open(name, document); FAILED(hr))
        return hr;
    return handOut(document, mode, storage);
}

HRESULT StgCreateDocfile(const WCHAR* name, DWORD mode, DWORD reserved, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (!name || !*name)
        return STG_E_INVALIDNAME;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    // This must come before create(), which writes the file at once and may replace an existing
    // one.
    if (HRESULT hr = TyWinStorageModes::checkFileCreate(mode); FAILED(hr))
        return hr;
    TyWinStorageDocument::Pointer document;
    if (HRESULT hr = TyWinStorageDocument::create(name, (mode & STGM_CREATE) != 0, document); FAILED(hr))
        return hr;
    // STGM_CREATE matters only to the creation itself. Without it the mode kept for later checks
    // and for Stat holds access and sharing alone: 0x1012 becomes 0x12.
    return handOut(document, mode & ~STGM_CREATE, storage);
}

HRESULT ReadClassStg(IStorage* storage, CLSID* clsid)
{
    if (!storage || !clsid)
        return E_INVALIDARG;
    STATSTG info;
    // STATFLAG_NONAME means no name is allocated, so there is nothing to free here. `clsid` is
    // written only when Stat succeeds.
    if (HRESULT hr = storage->Stat(&info, STATFLAG_NONAME); FAILED(hr))
        return hr;
    *clsid = info.clsid;
    return S_OK;
}

std::vector<std::string> tyWinStorageMessages()
{
    return TyWinGsfLog::messages();
}
