// Streams of compound documents: reading, writing and moving about in their bytes.
#include "TyWinStreamImp.h"

#include "TyWinStorageModes.h"

#include <cstdint>

namespace {
// Gives one open of an element the stream interface: the bytes belong to the shared element, while
// position and access mode belong to this object. Reads and writes start at mPosition and advance
// it only once the element has succeeded. Changes need both a writable document and a mode that
// allows writing, and each one that succeeds marks the document changed.
constexpr DWORD kStatFlags = STATFLAG_NONAME | STATFLAG_NOOPEN;

void tell(ULONG* done, ULONG count)
{
    if (done)
        *done = count;
}
}

TyWinStreamImp::TyWinStreamImp(TyWinStorageDocument::Pointer document, TyWinStorageElement::Pointer element, DWORD mode)
    : mpDocument(std::move(document)), mpElement(std::move(element)), mMode(mode)
{
    // Held until the destructor clears it, so the flag lasts as long as this object does.
    mpElement->setOpen(true);
}

TyWinStreamImp::~TyWinStreamImp()
{
    mpElement->setOpen(false);
}

bool TyWinStreamImp::mayChange() const
{
    return mpDocument->isWritable() && TyWinStorageModes::allowsWrite(mMode);
}

HRESULT TyWinStreamImp::Read(void* buffer, ULONG count, ULONG* done)
{
    tell(done, 0);
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    if (!TyWinStorageModes::allowsRead(mMode))
        return STG_E_ACCESSDENIED;
    ULONG read = 0;
    if (HRESULT hr = mpElement->read(mPosition, buffer, count, read); FAILED(hr))
        return hr;
    mPosition += read;
    tell(done, read);
    return S_OK;
}

HRESULT TyWinStreamImp::Write(const void* data, ULONG count, ULONG* done)
{
    // Cleared before any check, so that every failing return reports zero bytes.
    tell(done, 0);
    if (!data)
        return STG_E_INVALIDPOINTER;
    if (!mayChange())
        return STG_E_ACCESSDENIED;
    if (HRESULT hr = mpElement->write(mPosition, data, count); FAILED(hr))
        return hr;
    mPosition += count;
    mpDocument->markChanged();
    tell(done, count);
    return S_OK;
}

HRESULT TyWinStreamImp::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    int64_t base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        base = int64_t(mPosition);
        break;
    case STREAM_SEEK_END:
        base = int64_t(mpElement->size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    int64_t position = 0;
    // From position 10 a move of -11 gives -1 and is refused with mPosition still 10. The end is
    // no limit: a position beyond the element's size is accepted.
    if (__builtin_add_overflow(base, move.QuadPart, &position) || position < 0)
        return STG_E_INVALIDFUNCTION;
    mPosition = uint64_t(position);
    if (newPosition)
        newPosition->QuadPart = mPosition;
    return S_OK;
}

HRESULT TyWinStreamImp::SetSize(ULARGE_INTEGER newSize)
{
    if (!mayChange())
        return STG_E_ACCESSDENIED;
    if (HRESULT hr = mpElement->resize(newSize.QuadPart); FAILED(hr))
        return hr;
    mpDocument->markChanged();
    return S_OK;
}

HRESULT TyWinStreamImp::Stat(STATSTG* info, DWORD statFlag)
{
    if (!info)
        return STG_E_INVALIDPOINTER;
    if (statFlag & ~kStatFlags)
        return STG_E_INVALIDFLAG;
    return tyWinFillStatStg(mpElement->info(), mMode, statFlag, info);
}
