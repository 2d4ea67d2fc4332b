// The elements of a compound document held in memory.
#include "TyWinStorageElement.h"

#include "TyWinGsfLog.h"
#include "TyWinStorageNames.h"

#include <algorithm>
#include <cstring>
#include <gsf/gsf-input.h>
#include <new>

HRESULT tyWinFillStatStg(const TyWinElementInfo& element, DWORD mode, DWORD statFlag, STATSTG* info)
{
    // The answer is built aside and copied out at the end, so `info` stays untouched when the name
    // cannot be allocated.
    STATSTG filled{};
    filled.type = element.type;
    filled.cbSize.QuadPart = element.size;
    filled.grfMode = mode;
    filled.clsid = element.clsid;
    if (!(statFlag & STATFLAG_NONAME)) {
        // One unit more than the length, so that the copy takes the terminating zero along: a name
        // of 3 units needs 4. The caller frees this memory.
        const size_t units = size_t(element.name.length()) + 1;
        filled.pwcsName = static_cast<LPOLESTR>(CoTaskMemAlloc(units * sizeof(OLECHAR)));
        if (!filled.pwcsName)
            return E_OUTOFMEMORY;
        std::char_traits<char16_t>::copy(filled.pwcsName, element.name.kwszPtr(), units);
    }
    *info = filled;
    return S_OK;
}

TyWinStorageElement::TyWinStorageElement(TyString name, DWORD type)
    : mName(std::move(name)), mType(type)
{
}

TyWinStorageElement::~TyWinStorageElement()
{
    // Gives back the one reference that attachSource() took over.
    if (mpSource)
        g_object_unref(mpSource);
    // A document read from a file may nest storages thousands deep: take the tree apart here,
    // level by level, instead of letting each child's destruction recurse into its own.
    std::vector<Pointer> pending = std::move(mChildren);
    while (!pending.empty()) {
        Pointer last = std::move(pending.back());
        pending.pop_back();
        // Someone else still holds this element, such as an open interface, so its children must
        // stay with it. Only the reference held here is dropped.
        if (last.use_count() != 1)
            continue;
        for (Pointer& grandChild : last->mChildren)
            pending.push_back(std::move(grandChild));
        // With its children moved to `pending`, `last` has no subtree left when it is destroyed at
        // the end of this round, so destructor calls do not nest with the depth of the tree.
        last->mChildren.clear();
    }
}

uint64_t TyWinStorageElement::size() const
{
    if (isStorage())
        return 0;
    // An attached source decides the size; `mBytes` counts only for a stream without one.
    if (mpSource)
        return uint64_t(gsf_input_size(mpSource));
    return mBytes.size();
}

TyWinElementInfo TyWinStorageElement::info() const
{
    TyWinElementInfo info;
    info.name = mName;
    info.type = mType;
    info.size = size();
    info.clsid = mClsid;
    return info;
}

TyWinStorageElement::Pointer TyWinStorageElement::child(std::u16string_view name) const
{
    for (const Pointer& element : mChildren) {
        if (TyWinStorageNames::compare(element->mName.view(), name) == 0)
            return element;
    }
    return nullptr;
}

void TyWinStorageElement::put(Pointer element)
{
    // The children stay sorted by TyWinStorageNames::compare, which puts shorter names first and
    // then compares upper-cased units: "b" comes before "AA". The binary search relies on that
    // order, so children must be added only through here.
    auto place = std::lower_bound(mChildren.begin(), mChildren.end(), element, [](const Pointer& a, const Pointer& b) {
        return TyWinStorageNames::compare(a->mName.view(), b->mName.view()) < 0;
    });
    // Names that differ only in case are the same name. The newcomer takes the place and brings
    // its own spelling; the old element lives on only while others hold it.
    if (place != mChildren.end() && TyWinStorageNames::compare((*place)->mName.view(), element->mName.view()) == 0) {
        *place = std::move(element);
        return;
    }
    mChildren.insert(place, std::move(element));
}

void TyWinStorageElement::attachSource(GsfInput* source)
{
    if (mpSource)
        g_object_unref(mpSource);
    mpSource = source;
}

HRESULT TyWinStorageElement::read(uint64_t offset, void* buffer, ULONG count, ULONG& done) const
{
    done = 0;
    const uint64_t total = size();
    // Reading at or past the end is no error: it succeeds with `done` at 0. The test also keeps
    // `total - offset` below from wrapping.
    if (offset >= total || count == 0)
        return S_OK;
    // Cuts the read at the end of the stream: with 100 bytes, an offset of 90 and a count of 20,
    // 10 are read. The result fits a ULONG because `count` does.
    const ULONG available = ULONG(std::min<uint64_t>(count, total - offset));
    if (!mpSource) {
        std::memcpy(buffer, mBytes.data() + offset, available);
        done = available;
        return S_OK;
    }
    // The library answers null for a read of no bytes, so only reads of at least one byte
    // reach it; any complaint on the way means the stream's sectors do not hold together.
    TyWinGsfLog::ComplaintWatch watch;
    // The seek answers true on failure. `done` is still 0 on both error returns.
    if (gsf_input_seek(mpSource, gsf_off_t(offset), G_SEEK_SET))
        return STG_E_READFAULT;
    if (!gsf_input_read(mpSource, available, static_cast<guint8*>(buffer)) || watch.heardComplaint())
        return STG_E_READFAULT;
    done = available;
    return S_OK;
}

HRESULT TyWinStorageElement::write(uint64_t offset, const void* data, ULONG count)
{
    if (count == 0)
        return S_OK;
    // Compared by subtraction because `offset + count` could wrap. At offset 0xFFFFFFFE one byte
    // still fits, so a count of 2 is refused.
    if (offset > kMaxStreamSize || count > kMaxStreamSize - offset)
        return STG_E_MEDIUMFULL;
    const uint64_t end = offset + count;
    // A write past the end first grows the stream, and the gap is filled with zeros: 5 bytes at
    // offset 20 of a 10-byte stream give 25 bytes, with 10 to 19 zero. A write inside the stream
    // leaves its size alone.
    if (end > mBytes.size()) {
        if (HRESULT hr = resize(end); FAILED(hr))
            return hr;
    }
    std::memcpy(mBytes.data() + offset, data, count);
    return S_OK;
}

HRESULT TyWinStorageElement::resize(uint64_t size)
{
    if (size > kMaxStreamSize)
        return STG_E_MEDIUMFULL;
    try {
        // If the allocation fails, the vector keeps its old size and bytes, so the stream is
        // unchanged. Growth adds zero bytes.
        mBytes.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
}
