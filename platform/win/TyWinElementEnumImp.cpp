// Walking the listing of a storage's elements.
#include "TyWinElementEnumImp.h"

#include <algorithm>
#include <new>

// next must not exceed the number of entries. Next and Skip keep to that bound, as their
// subtraction from the size would wrap around otherwise.
TyWinElementEnumImp::TyWinElementEnumImp(Entries entries, size_t next)
    : mpEntries(std::move(entries)), mNext(next)
{
}

HRESULT TyWinElementEnumImp::Next(ULONG count, STATSTG* entries, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    if (!entries)
        return STG_E_INVALIDPOINTER;
    // Without fetched the caller could not learn of a short count, so only single-entry requests
    // may omit it.
    if (!fetched && count != 1)
        return STG_E_INVALIDPARAMETER;
    const ULONG available = ULONG(std::min<size_t>(count, mpEntries->size() - mNext));
    for (ULONG i = 0; i < available; ++i) {
        if (HRESULT hr = tyWinFillStatStg((*mpEntries)[mNext + i], 0, STATFLAG_DEFAULT, &entries[i]); FAILED(hr)) {
            // All or nothing: the names already handed out in this call are taken back.
            for (ULONG j = 0; j < i; ++j) {
                CoTaskMemFree(entries[j].pwcsName);
                entries[j].pwcsName = nullptr;
            }
            return hr;
        }
    }
    // Moves on only after every entry was filled, so a failed call can be repeated from the same
    // position.
    mNext += available;
    if (fetched)
        *fetched = available;
    // With 3 entries left, a request for 5 fills 3 and returns S_FALSE.
    return available == count ? S_OK : S_FALSE;
}

HRESULT TyWinElementEnumImp::Skip(ULONG count)
{
    const size_t skipped = std::min<size_t>(count, mpEntries->size() - mNext);
    mNext += skipped;
    return skipped == count ? S_OK : S_FALSE;
}

HRESULT TyWinElementEnumImp::Reset()
{
    mNext = 0;
    return S_OK;
}

// The copy starts at the current position and advances on its own from there.
HRESULT TyWinElementEnumImp::Clone(IEnumSTATSTG** copy)
{
    if (!copy)
        return STG_E_INVALIDPOINTER;
    *copy = new (std::nothrow) TyWinElementEnumImp(mpEntries, mNext);
    return *copy ? S_OK : E_OUTOFMEMORY;
}
