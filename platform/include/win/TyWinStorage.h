#pragma once
// Structured storage: compound documents of storages and streams, opened from files for reading
// and created as new files for writing, through the Windows interfaces and functions.
//
// What the stand-in supports of the Windows semantics:
// - Two kinds of documents. StgOpenStorage opens an existing file read-only: nothing in it
//   can be created, written or given a class (STG_E_ACCESSDENIED). StgCreateDocfile creates a
//   new file, held in memory while it is open: streams can be written, sought, rewritten and
//   grown at will, elements replaced, classes set. It is written whole to the file at once on
//   creation (an empty root), on every Commit, and - direct mode - once more when the last
//   interface of the document is released while it holds changes not yet written.
// - Direct mode only: STGM_TRANSACTED, STGM_PRIORITY, STGM_CONVERT, STGM_DELETEONRELEASE,
//   STGM_SIMPLE, STGM_NOSCRATCH, STGM_NOSNAPSHOT and STGM_DIRECT_SWMR are refused with
//   STG_E_INVALIDFLAG, as are access or sharing values Windows does not define. A file is
//   opened with read access only; a docfile is created with write access and
//   STGM_SHARE_EXCLUSIVE. The sharing flags of a file are accepted and not enforced between
//   opens. Elements inside a document are opened and created with STGM_SHARE_EXCLUSIVE, and
//   with no more access than their storage has (STG_E_ACCESSDENIED). Each element can be open
//   once at a time; a second open, or replacing it while open, is STG_E_ACCESSDENIED. Stat
//   reports the mode an element was opened with, without STGM_CREATE.
// - Element names are 1 to 31 UTF-16 units, well formed, without '\', '/', ':' and '!'
//   (STG_E_INVALIDNAME); control characters are allowed. Names are one name regardless of
//   case (upper-cased as Unicode does for the Basic Multilingual Plane), so "a" and "A"
//   cannot stand beside each other: STG_E_FILEALREADYEXISTS, or a replacement under
//   STGM_CREATE. Opening a name that is missing, or that is the other kind of element, is
//   STG_E_FILENOTFOUND.
// - EnumElements lists a storage's elements in the compound-file order: shorter names
//   first, names of one length by their upper-cased UTF-16 units. The enumerator holds the
//   list as it was when it was made.
// - A released storage leaves the elements opened through it usable, and the document lives
//   until its last interface is released.
// - A file that is not a compound document is STG_E_FILEALREADYEXISTS, as on Windows. A
//   damaged one (a broken or looping sector chain, a sector or small block claimed by two
//   chains, a bad header, a directory that does not hold together, an element name outside
//   the rules above, two elements of one name) is refused by StgOpenStorage with
//   STG_E_DOCFILECORRUPT, or - where the damage lies in a stream's sectors - its Read
//   fails with STG_E_READFAULT. The storage library's complaints are kept, not printed
//   (tyWinStorageMessages).
// - A stream is at most 0xFFFFFFFF bytes (STG_E_MEDIUMFULL beyond). Seeking past the end is
//   allowed: reading there gives no bytes, writing there fills the gap with zeros. Times are
//   not kept and answer zero; grfLocksSupported and grfStateBits are zero.
// - Not supported: temporary docfiles (a null name), element exclusion lists (snbExclude),
//   priority storages (STG_E_INVALIDFUNCTION when given).
// - A document is used from one thread at a time.
#include "TyHostExport.h"
#include "win/TyWinCom.h"

#include <string>
#include <vector>

#define STGM_DIRECT 0x00000000u
#define STGM_TRANSACTED 0x00010000u
#define STGM_SIMPLE 0x08000000u
#define STGM_READ 0x00000000u
#define STGM_WRITE 0x00000001u
#define STGM_READWRITE 0x00000002u
#define STGM_SHARE_DENY_NONE 0x00000040u
#define STGM_SHARE_DENY_READ 0x00000030u
#define STGM_SHARE_DENY_WRITE 0x00000020u
#define STGM_SHARE_EXCLUSIVE 0x00000010u
#define STGM_PRIORITY 0x00040000u
#define STGM_DELETEONRELEASE 0x04000000u
#define STGM_NOSCRATCH 0x00100000u
#define STGM_CREATE 0x00001000u
#define STGM_CONVERT 0x00020000u
#define STGM_FAILIFTHERE 0x00000000u
#define STGM_NOSNAPSHOT 0x00200000u
#define STGM_DIRECT_SWMR 0x00400000u

#define STGTY_STORAGE 1u
#define STGTY_STREAM 2u
#define STGTY_LOCKBYTES 3u
#define STGTY_PROPERTY 4u

#define STREAM_SEEK_SET 0u
#define STREAM_SEEK_CUR 1u
#define STREAM_SEEK_END 2u

#define STATFLAG_DEFAULT 0u
#define STATFLAG_NONAME 1u
#define STATFLAG_NOOPEN 2u

#define STGC_DEFAULT 0u
#define STGC_OVERWRITE 1u
#define STGC_ONLYIFCURRENT 2u
#define STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE 4u
#define STGC_CONSOLIDATE 8u

#define STG_E_INVALIDFUNCTION HRESULT(0x80030001u)
#define STG_E_FILENOTFOUND HRESULT(0x80030002u)
#define STG_E_PATHNOTFOUND HRESULT(0x80030003u)
#define STG_E_TOOMANYOPENFILES HRESULT(0x80030004u)
#define STG_E_ACCESSDENIED HRESULT(0x80030005u)
#define STG_E_INVALIDHANDLE HRESULT(0x80030006u)
#define STG_E_INSUFFICIENTMEMORY HRESULT(0x80030008u)
#define STG_E_INVALIDPOINTER HRESULT(0x80030009u)
#define STG_E_NOMOREFILES HRESULT(0x80030012u)
#define STG_E_DISKISWRITEPROTECTED HRESULT(0x80030013u)
#define STG_E_SEEKERROR HRESULT(0x80030019u)
#define STG_E_WRITEFAULT HRESULT(0x8003001Du)
#define STG_E_READFAULT HRESULT(0x8003001Eu)
#define STG_E_SHAREVIOLATION HRESULT(0x80030020u)
#define STG_E_LOCKVIOLATION HRESULT(0x80030021u)
#define STG_E_FILEALREADYEXISTS HRESULT(0x80030050u)
#define STG_E_INVALIDPARAMETER HRESULT(0x80030057u)
#define STG_E_MEDIUMFULL HRESULT(0x80030070u)
#define STG_E_INVALIDHEADER HRESULT(0x800300FBu)
#define STG_E_INVALIDNAME HRESULT(0x800300FCu)
#define STG_E_UNKNOWN HRESULT(0x800300FDu)
#define STG_E_UNIMPLEMENTEDFUNCTION HRESULT(0x800300FEu)
#define STG_E_INVALIDFLAG HRESULT(0x800300FFu)
#define STG_E_INUSE HRESULT(0x80030100u)
#define STG_E_NOTCURRENT HRESULT(0x80030101u)
#define STG_E_REVERTED HRESULT(0x80030102u)
#define STG_E_CANTSAVE HRESULT(0x80030103u)
#define STG_E_DOCFILECORRUPT HRESULT(0x80030109u)

// A list of element names ended by a null pointer.
using SNB = LPOLESTR*;

// What a storage or stream tells about itself. pwcsName is in task memory, freed by the
// caller with CoTaskMemFree; it is null when asked for without the name (STATFLAG_NONAME).
struct STATSTG {
    LPOLESTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};

class TYHOST_EXPORT ISequentialStream : public IUnknown {
public:
    // Reads up to `count` bytes from the current position and moves past them; fewer at the
    // end of the stream, still S_OK. `done` may be null.
    virtual HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* done) = 0;
    // Writes `count` bytes at the current position and moves past them. `done` may be null.
    virtual HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG count, ULONG* done) = 0;

protected:
    ~ISequentialStream() = default;
};

class TYHOST_EXPORT IStream : public ISequentialStream {
public:
    // Moves the position by `move` from the start, the position or the end (STREAM_SEEK_*) and
    // answers it when `newPosition` is not null. A position before the start, or an unknown
    // origin, is STG_E_INVALIDFUNCTION and leaves the position as it was.
    virtual HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
    // Cuts or zero-extends the stream; the position stays where it is.
    virtual HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stat(STATSTG* info, DWORD statFlag) = 0;

protected:
    ~IStream() = default;
};

class TYHOST_EXPORT IEnumSTATSTG : public IUnknown {
public:
    // Fills up to `count` entries: S_OK when all were filled, S_FALSE when the list ended
    // first. `fetched` may be null only when `count` is 1.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, STATSTG* entries, ULONG* fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumSTATSTG** copy) = 0;

protected:
    ~IEnumSTATSTG() = default;
};

class TYHOST_EXPORT IStorage : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1,
                                                   DWORD reserved2, IStream** stream) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenStream(const OLECHAR* name, void* reserved1, DWORD mode,
                                                 DWORD reserved2, IStream** stream) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1,
                                                    DWORD reserved2, IStorage** storage) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode,
                                                  SNB exclude, DWORD reserved, IStorage** storage) = 0;
    // Writes the whole document to its file; nothing to do for a document opened read-only.
    virtual HRESULT STDMETHODCALLTYPE Commit(DWORD commitFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                                                   IEnumSTATSTG** elements) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetClass(REFCLSID clsid) = 0;
    // The root storage's name is the full path of its file.
    virtual HRESULT STDMETHODCALLTYPE Stat(STATSTG* info, DWORD statFlag) = 0;

protected:
    ~IStorage() = default;
};

extern "C" {
// Opens an existing compound file read-only. `priority` and `exclude` must be null and
// `reserved` 0. A missing file is STG_E_FILENOTFOUND (STG_E_PATHNOTFOUND when its folder is
// missing too), a folder STG_E_ACCESSDENIED.
TYHOST_EXPORT HRESULT StgOpenStorage(const WCHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                                     DWORD reserved, IStorage** storage);
// Creates a new compound file; with STGM_CREATE an existing file is replaced, without it
// the answer is STG_E_FILEALREADYEXISTS. A missing folder is STG_E_PATHNOTFOUND.
TYHOST_EXPORT HRESULT StgCreateDocfile(const WCHAR* name, DWORD mode, DWORD reserved, IStorage** storage);
// The class of a storage, CLSID_NULL when it has none.
TYHOST_EXPORT HRESULT ReadClassStg(IStorage* storage, CLSID* clsid);
}

// What the compound-file library reported while documents were read or written, oldest
// first, the latest 64 of them; the Windows stand-in's reset clears them.
TYHOST_EXPORT std::vector<std::string> tyWinStorageMessages();
