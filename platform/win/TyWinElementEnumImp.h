#pragma once
// The elements of a storage as the IEnumSTATSTG interface, as they were when the listing was
// made.
#include "TyWinComObject.h"
#include "TyWinStorageElement.h"

#include <memory>
#include <vector>

class TyWinElementEnumImp final : public TyWinComObject<IEnumSTATSTG> {
public:
    using Entries = std::shared_ptr<const std::vector<TyWinElementInfo>>;

    TyWinElementEnumImp(Entries entries, size_t next);

    HRESULT STDMETHODCALLTYPE Next(ULONG count, STATSTG* entries, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumSTATSTG** copy) override;

private:
    Entries mpEntries;   // shared with clones
    size_t mNext;
};
