#pragma once
// One storage or stream of a compound document held in memory: its name, kind and class, a
// storage's elements in enumeration order, and a stream's bytes - held here when written,
// taken on demand from the document's copy of the file when it was opened from one.
#include "pal/TyString.h"
#include "win/TyWinStorage.h"

#include <gsf/gsf-fwd.h>
#include <memory>
#include <string_view>
#include <vector>

// What enumerating and Stat tell about an element.
struct TyWinElementInfo {
    TyString name;
    DWORD type = STGTY_STREAM;
    uint64_t size = 0;
    CLSID clsid{};
};

// Fills `info` for an element opened with `mode`; the name is copied into task memory unless
// STATFLAG_NONAME is asked for (E_OUTOFMEMORY when it cannot be).
HRESULT tyWinFillStatStg(const TyWinElementInfo& element, DWORD mode, DWORD statFlag, STATSTG* info);

class TyWinStorageElement {
public:
    using Pointer = std::shared_ptr<TyWinStorageElement>;

    // The largest stream a compound file of this format holds.
    static constexpr uint64_t kMaxStreamSize = 0xFFFFFFFFull;

    TyWinStorageElement(TyString name, DWORD type);
    ~TyWinStorageElement();
    TyWinStorageElement(const TyWinStorageElement&) = delete;
    TyWinStorageElement& operator=(const TyWinStorageElement&) = delete;

    const TyString& name() const { return mName; }
    bool isStorage() const { return mType == STGTY_STORAGE; }
    const CLSID& clsid() const { return mClsid; }
    void setClsid(const CLSID& clsid) { mClsid = clsid; }
    uint64_t size() const;
    TyWinElementInfo info() const;

    // Each element is open through one interface at a time.
    bool isOpen() const { return mIsOpen; }
    void setOpen(bool isOpen) { mIsOpen = isOpen; }

    const std::vector<Pointer>& children() const { return mChildren; }
    // The child of that name regardless of case, or null.
    Pointer child(std::u16string_view name) const;
    // Adds a child in its place in the order, in the place of one of the same name.
    void put(Pointer child);

    // Takes over a reference to the library's input that the element's bytes are read from.
    void attachSource(GsfInput* source);
    // Copies up to `count` bytes from `offset` on; `done` tells how many there were.
    HRESULT read(uint64_t offset, void* buffer, ULONG count, ULONG& done) const;
    // Writing and resizing hold the bytes in memory; only elements without a source get them.
    HRESULT write(uint64_t offset, const void* data, ULONG count);
    HRESULT resize(uint64_t size);
    const std::vector<uint8_t>& bytes() const { return mBytes; }

private:
    TyString mName;
    DWORD mType;
    CLSID mClsid{};
    bool mIsOpen = false;
    std::vector<Pointer> mChildren;
    std::vector<uint8_t> mBytes;
    GsfInput* mpSource = nullptr;   // one reference owned
};
