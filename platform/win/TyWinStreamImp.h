#pragma once
// A stream of a compound document as the IStream interface: one open of one element, with
// its own position and the access its mode gives.
#include "TyWinComObject.h"
#include "TyWinStorageDocument.h"

class TyWinStreamImp final : public TyWinComObject<IStream> {
public:
    TyWinStreamImp(TyWinStorageDocument::Pointer document, TyWinStorageElement::Pointer element, DWORD mode);
    ~TyWinStreamImp() override;

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* done) override;
    HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG count, ULONG* done) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* info, DWORD statFlag) override;

private:
    bool mayChange() const;

    TyWinStorageDocument::Pointer mpDocument;
    TyWinStorageElement::Pointer mpElement;
    DWORD mMode;
    uint64_t mPosition = 0;   // never above INT64_MAX
};
