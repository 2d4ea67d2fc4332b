#pragma once
// The check of a compound file's own structure before the compound-file library reads it: every
// sector chain (allocation table, small-block table, directory, streams) and the directory tree,
// read from the file's bytes with every index held against the table it indexes. The library
// follows chains blindly: a chain that runs into another's sectors would hand out the bytes of
// another stream as its own, so a file where any sector or small block belongs to two chains, or
// any directory entry to two places in the tree, is refused before the library sees it. The
// library also leaks what it has read of a directory it gives up on halfway (a root entry with
// siblings), which the check keeps from it as well.
#include "win/TyWinCom.h"

#include <cstdint>
#include <gsf/gsf-fwd.h>
#include <vector>

class TyWinCompoundFileCheck {
public:
    // S_OK for a file whose structure holds together, STG_E_DOCFILECORRUPT for one that does
    // not (names outside the element-name rules included), STG_E_READFAULT when its bytes
    // cannot be read. `file` is left at an unknown position.
    static HRESULT check(GsfInput* file);

private:
    explicit TyWinCompoundFileCheck(GsfInput* file);

    HRESULT run();
    HRESULT readHeader();
    HRESULT readAllocationTable();
    HRESULT readDirectory();
    HRESULT readSmallBlockTable();
    HRESULT checkTree();
    // Checks the entries of one storage, queueing the storages among them on `storages`.
    HRESULT checkChildren(uint32_t storage, std::vector<uint32_t>& storages);
    HRESULT checkStream(const uint8_t* entry);

    // Follows a chain from `start`, taking each link as the chain's own: a link outside the
    // table or `limit`, one taken before, or a marker other than the end, is damage. `sectors`
    // (when given) receives the links in order; `length` their number.
    HRESULT followChain(uint32_t start, const std::vector<uint32_t>& table, uint32_t limit, std::vector<bool>& taken,
                        std::vector<uint32_t>* sectors, uint64_t& length) const;
    HRESULT followSectors(uint32_t start, std::vector<uint32_t>* sectors, uint64_t& length);
    // Reads whole sectors, in the order given, as raw bytes or as little-endian 32-bit words.
    HRESULT readSectors(const std::vector<uint32_t>& sectors, std::vector<uint8_t>& bytes) const;
    HRESULT readWords(const std::vector<uint32_t>& sectors, std::vector<uint32_t>& words) const;
    HRESULT readAt(uint64_t offset, size_t count, uint8_t* buffer) const;

    GsfInput* mpFile;
    uint64_t mFileSize = 0;
    uint32_t mSectorSize = 0;
    uint32_t mSectorCount = 0;
    std::vector<uint8_t> mHeader;
    std::vector<uint32_t> mAllocationTable;
    std::vector<uint32_t> mSmallBlockTable;
    std::vector<uint8_t> mDirectory;
    uint32_t mEntryCount = 0;
    uint32_t mSmallBlockCount = 0;
    std::vector<bool> mSectorTaken;
    std::vector<bool> mSmallBlockTaken;
    std::vector<bool> mEntryReached;
};
