/*
 * Gives callers access to one storage element of an in-memory document. Creating or opening a
 * child checks the requested mode against the document and this storage, finds or adds the element
 * in the tree, and wraps it in a new object that shares the same document. Changes stay in memory,
 * marked on the document, until a commit or the document's end writes them out.
 */
#pragma once
// A storage of a compound document as the IStorage interface: one open of one element, with
// the access its mode gives.
#include "TyWinComObject.h"
#include "TyWinStorageDocument.h"

class TyWinStorageImp final : public TyWinComObject<IStorage> {
public:
    TyWinStorageImp(TyWinStorageDocument::Pointer document, TyWinStorageElement::Pointer element, DWORD mode);
    ~TyWinStorageImp() override;

    HRESULT STDMETHODCALLTYPE CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                           IStream** stream) override;
    HRESULT STDMETHODCALLTYPE OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
                                         IStream** stream) override;
    HRESULT STDMETHODCALLTYPE CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                            IStorage** storage) override;
    HRESULT STDMETHODCALLTYPE OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                                          DWORD reserved, IStorage** storage) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD commitFlags) override;
    HRESULT STDMETHODCALLTYPE EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                                           IEnumSTATSTG** elements) override;
    HRESULT STDMETHODCALLTYPE SetClass(REFCLSID clsid) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* info, DWORD statFlag) override;

private:
    // Asked before each change to the tree or to the class; opening a child applies its own
    // checks.
    bool mayChange() const;
    HRESULT createElement(const OLECHAR* name, DWORD mode, DWORD type, TyWinStorageElement::Pointer& element);
    HRESULT openElement(const OLECHAR* name, DWORD mode, DWORD type, TyWinStorageElement::Pointer& element) const;

    // Shared with the nested storages, so the document's destructor, which writes outstanding
    // changes, cannot run while this object exists.
    TyWinStorageDocument::Pointer mpDocument;
    // Its open mark is set by the constructor and cleared by the destructor.
    TyWinStorageElement::Pointer mpElement;
    // Fixed for the object's life; it limits what children may be opened with.
    DWORD mMode;
};
