// Storages of compound documents: creating and opening their elements, listing them, their
// class and their commit.
#include "TyWinStorageImp.h"

#include "TyWinElementEnumImp.h"
#include "TyWinStorageModes.h"
#include "TyWinStorageNames.h"
#include "TyWinStreamImp.h"

#include <new>

namespace {
// The flags Commit accepts. They are only checked: none of them changes how the document is
// written.
constexpr DWORD kCommitFlags = STGC_OVERWRITE | STGC_ONLYIFCURRENT | STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE | STGC_CONSOLIDATE;
constexpr DWORD kStatFlags = STATFLAG_NONAME | STATFLAG_NOOPEN;
}

TyWinStorageImp::TyWinStorageImp(TyWinStorageDocument::Pointer document, TyWinStorageElement::Pointer element, DWORD mode)
    : mpDocument(std::move(document)), mpElement(std::move(element)), mMode(mode)
{
    // Marks the element as taken for the lifetime of this object. openElement() and
    // createElement() test the mark, so a second open of the same element is refused until the
    // destructor clears it.
    mpElement->setOpen(true);
}

TyWinStorageImp::~TyWinStorageImp()
{
    mpElement->setOpen(false);
}

// Both halves are needed: the document must have been created for writing, and this particular
// open must have asked for write access.
bool TyWinStorageImp::mayChange() const
{
    return mpDocument->isWritable() && TyWinStorageModes::allowsWrite(mMode);
}

// Shared first half of CreateStream and CreateStorage. All checks come before the tree is touched,
// so a refused call changes nothing and leaves `element` null.
HRESULT TyWinStorageImp::createElement(const OLECHAR* name, DWORD mode, DWORD type, TyWinStorageElement::Pointer& element)
{
    if (!name)
        return STG_E_INVALIDPOINTER;
    if (HRESULT hr = TyWinStorageModes::checkElementCreate(mode); FAILED(hr))
        return hr;
    if (!mayChange())
        return STG_E_ACCESSDENIED;
    // A child cannot get more access than its parent: through a write-only storage, a read-write
    // element is refused.
    if (!TyWinStorageModes::grants(mMode, mode))
        return STG_E_ACCESSDENIED;
    if (HRESULT hr = TyWinStorageNames::check(name); FAILED(hr))
        return hr;
    // The lookup ignores case, so "Data" collides with an existing "DATA". STGM_CREATE permits the
    // replacement, whichever kind the old element is.
    if (TyWinStorageElement::Pointer existing = mpElement->child(name)) {
        if (!(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        // Replacing an element that is open would leave its interface working on something no
        // longer in the tree, whose changes would never reach the file.
        if (existing->isOpen())
            return STG_E_ACCESSDENIED;
    }
    element = std::make_shared<TyWinStorageElement>(TyString(name), type);
    // The element joins the tree at once and reaches the file with the next commit, or when the
    // document goes away.
    mpElement->put(element);
    mpDocument->markChanged();
    return S_OK;
}

// Shared first half of OpenStream and OpenStorage. It only looks the element up; the mark that it
// is open is set by the object built on it.
HRESULT TyWinStorageImp::openElement(const OLECHAR* name, DWORD mode, DWORD type,
                                     TyWinStorageElement::Pointer& element) const
{
    if (!name)
        return STG_E_INVALIDPOINTER;
    if (HRESULT hr = TyWinStorageModes::checkElementOpen(mode); FAILED(hr))
        return hr;
    // Answers for the document itself; the next check answers for the mode of this storage. Both
    // must allow the access.
    if (TyWinStorageModes::allowsWrite(mode) && !mpDocument->isWritable())
        return STG_E_ACCESSDENIED;
    if (!TyWinStorageModes::grants(mMode, mode))
        return STG_E_ACCESSDENIED;
    TyWinStorageElement::Pointer found = mpElement->child(name);
    // An element of the other kind is reported as missing, so OpenStream does not reveal that a
    // storage has the name.
    if (!found || found->isStorage() != (type == STGTY_STORAGE))
        return STG_E_FILENOTFOUND;
    // Refused even when both opens only read, as elements are opened exclusively.
    if (found->isOpen())
        return STG_E_ACCESSDENIED;
    element = std::move(found);
    return S_OK;
}

HRESULT TyWinStorageImp::CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2, IStream** stream)
{
    if (!stream)
        return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    if (reserved1 || reserved2)
        return STG_E_INVALIDPARAMETER;
    TyWinStorageElement::Pointer element;
    // On failure the caller's pointer stays null, as set above.
    if (HRESULT hr = createElement(name, mode, STGTY_STREAM, element); FAILED(hr))
        return hr;
    *stream = new (std::nothrow) TyWinStreamImp(mpDocument, std::move(element), mode & ~STGM_CREATE);
    return *stream ? S_OK : E_OUTOFMEMORY;
}

HRESULT TyWinStorageImp::OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2, IStream** stream)
{
    if (!stream)
        return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    if (reserved1 || reserved2)
        return STG_E_INVALIDPARAMETER;
    TyWinStorageElement::Pointer element;
    if (HRESULT hr = openElement(name, mode, STGTY_STREAM, element); FAILED(hr))
        return hr;
    *stream = new (std::nothrow) TyWinStreamImp(mpDocument, std::move(element), mode);
    return *stream ? S_OK : E_OUTOFMEMORY;
}

HRESULT TyWinStorageImp::CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                       IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (reserved1 || reserved2)
        return STG_E_INVALIDPARAMETER;
    // The nested storage will share the document, so it stays usable after this storage is
    // released, and the document's final write waits until it is gone too.
    TyWinStorageElement::Pointer element;
    if (HRESULT hr = createElement(name, mode, STGTY_STORAGE, element); FAILED(hr))
        return hr;
    *storage = new (std::nothrow) TyWinStorageImp(mpDocument, std::move(element), mode & ~STGM_CREATE);
    return *storage ? S_OK : E_OUTOFMEMORY;
}

HRESULT TyWinStorageImp::OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                                     IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    // As in StgOpenStorage, priority storages and exclusion lists are not supported.
    if (priority || exclude)
        return STG_E_INVALIDFUNCTION;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    TyWinStorageElement::Pointer element;
    if (HRESULT hr = openElement(name, mode, STGTY_STORAGE, element); FAILED(hr))
        return hr;
    *storage = new (std::nothrow) TyWinStorageImp(mpDocument, std::move(element), mode);
    return *storage ? S_OK : E_OUTOFMEMORY;
}

HRESULT TyWinStorageImp::Commit(DWORD commitFlags)
{
    if (commitFlags & ~kCommitFlags)
        return STG_E_INVALIDFLAG;
    // Writes the whole document from its root, whichever storage is asked, so changes made through
    // other storages are written as well. On a read-only document this succeeds without writing.
    return mpDocument->commit();
}

HRESULT TyWinStorageImp::EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** elements)
{
    if (!elements)
        return STG_E_INVALIDPOINTER;
    *elements = nullptr;
    if (reserved1 || reserved2 || reserved3)
        return STG_E_INVALIDPARAMETER;
    // The enumerator gets a snapshot in the children's sorted order. Elements added, replaced or
    // resized later do not show in it.
    auto entries = std::make_shared<std::vector<TyWinElementInfo>>();
    for (const TyWinStorageElement::Pointer& child : mpElement->children())
        entries->push_back(child->info());
    *elements = new (std::nothrow) TyWinElementEnumImp(std::move(entries), 0);
    return *elements ? S_OK : E_OUTOFMEMORY;
}

HRESULT TyWinStorageImp::SetClass(REFCLSID clsid)
{
    // Checked here because no element is opened on this path, so nothing else would stop a change
    // through a read-only storage.
    if (!mayChange())
        return STG_E_ACCESSDENIED;
    mpElement->setClsid(clsid);
    mpDocument->markChanged();
    return S_OK;
}

HRESULT TyWinStorageImp::Stat(STATSTG* info, DWORD statFlag)
{
    if (!info)
        return STG_E_INVALIDPOINTER;
    if (statFlag & ~kStatFlags)
        return STG_E_INVALIDFLAG;
    TyWinElementInfo element = mpElement->info();
    // The root element of a created document has an empty name, so for the root the full path of
    // the file is reported instead. Nested storages report their element name.
    if (mpElement == mpDocument->root())
        element.name = mpDocument->fullPath();
    // `mMode` is the mode this storage was opened with, less STGM_CREATE, which the creating calls
    // remove.
    return tyWinFillStatStg(element, mMode, statFlag, info);
}
