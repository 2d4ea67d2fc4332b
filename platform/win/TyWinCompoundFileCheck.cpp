// Checking the sector chains and the directory tree of a compound file from its own bytes.
#include "TyWinCompoundFileCheck.h"

#include "TyWinGsfLog.h"
#include "TyWinStorageNames.h"
#include "win/TyWinStorage.h"

#include <algorithm>
#include <gsf/gsf-input.h>
#include <string>

namespace {
constexpr size_t kHeaderSize = 512;
constexpr size_t kEntrySize = 128;
constexpr size_t kNameFieldBytes = 64;
constexpr size_t kHeaderTableEntries = 109;
constexpr uint32_t kSmallBlockShift = 6;
constexpr uint32_t kSmallStreamLimit = 4096;
constexpr uint32_t kLastRegularSector = 0xFFFFFFFAu;
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kNoEntry = 0xFFFFFFFFu;

enum EntryType : uint8_t { kStorageEntry = 1, kStreamEntry = 2, kRootEntry = 5 };

// Where the fields stand in the header and in a directory entry.
enum HeaderField : size_t {
    kMajorVersion = 26,
    kByteOrder = 28,
    kSectorShift = 30,
    kSmallBlockShiftField = 32,
    kAllocationSectorCount = 44,
    kDirectoryStart = 48,
    kSmallStreamLimitField = 56,
    kSmallBlockTableStart = 60,
    kTableListStart = 68,
    kHeaderTable = 76,
};
enum EntryField : size_t {
    kNameBytes = 64,
    kType = 66,
    kLeft = 68,
    kRight = 72,
    kChild = 76,
    kStart = 116,
    kSize = 120,
};

uint16_t read16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t read32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Refuses the file, keeping the reason for whoever asks why it did not open.
HRESULT damaged(const char* what)
{
    TyWinGsfLog::note(std::string("damaged compound file: ") + what);
    return STG_E_DOCFILECORRUPT;
}

uint64_t unitsFor(uint64_t size, uint64_t unit)
{
    return (size + unit - 1) / unit;
}

// A name the writer would refuse marks the entry as damaged: the name field holds the units and
// their terminating zero, and nothing but that.
bool hasWritableName(const uint8_t* entry)
{
    const uint16_t nameBytes = read16(entry + kNameBytes);
    if (nameBytes < 2 || nameBytes > kNameFieldBytes || nameBytes % 2 != 0)
        return false;
    const size_t units = nameBytes / 2 - 1;
    std::u16string name;
    for (size_t i = 0; i < units; ++i)
        name += char16_t(read16(entry + 2 * i));
    if (read16(entry + 2 * units) != 0 || name.find(u'\0') != std::u16string::npos)
        return false;
    return SUCCEEDED(TyWinStorageNames::check(name));
}
}

HRESULT TyWinCompoundFileCheck::check(GsfInput* file)
{
    return TyWinCompoundFileCheck(file).run();
}

TyWinCompoundFileCheck::TyWinCompoundFileCheck(GsfInput* file)
    : mpFile(file)
{
}

HRESULT TyWinCompoundFileCheck::run()
{
    if (HRESULT hr = readHeader(); FAILED(hr))
        return hr;
    if (HRESULT hr = readAllocationTable(); FAILED(hr))
        return hr;
    if (HRESULT hr = readDirectory(); FAILED(hr))
        return hr;
    if (HRESULT hr = readSmallBlockTable(); FAILED(hr))
        return hr;
    return checkTree();
}

HRESULT TyWinCompoundFileCheck::readHeader()
{
    const gsf_off_t size = gsf_input_size(mpFile);
    if (size < gsf_off_t(kHeaderSize))
        return damaged("shorter than its header");
    mFileSize = uint64_t(size);
    mHeader.resize(kHeaderSize);
    if (HRESULT hr = readAt(0, kHeaderSize, mHeader.data()); FAILED(hr))
        return hr;
    const uint16_t majorVersion = read16(&mHeader[kMajorVersion]);
    if (majorVersion != 3 && majorVersion != 4)
        return damaged("a header of an unknown version");
    const uint16_t sectorShift = read16(&mHeader[kSectorShift]);
    if (read16(&mHeader[kByteOrder]) != 0xFFFE || (sectorShift != 9 && sectorShift != 12))
        return damaged("a header of an unknown format");
    if (read16(&mHeader[kSmallBlockShiftField]) != kSmallBlockShift ||
        read32(&mHeader[kSmallStreamLimitField]) != kSmallStreamLimit)
        return damaged("a header of an unknown format");
    // The header takes the place of sector -1, so the file's sectors start one sector in; a
    // last sector cut short still counts, as a stream may end inside it.
    mSectorSize = 1u << sectorShift;
    if (mFileSize < mSectorSize)
        return damaged("shorter than its first sector");
    const uint64_t sectors = unitsFor(mFileSize - mSectorSize, mSectorSize);
    if (sectors > kLastRegularSector)
        return damaged("more sectors than the format numbers");
    mSectorCount = uint32_t(sectors);
    mSectorTaken.assign(mSectorCount, false);
    return S_OK;
}

// The allocation table's sectors are listed in the header and then in a chain of list sectors,
// each ending with the number of the next; all of them belong to the table and to nothing else.
HRESULT TyWinCompoundFileCheck::readAllocationTable()
{
    const uint32_t tableSectors = read32(&mHeader[kAllocationSectorCount]);
    if (tableSectors > mSectorCount)
        return damaged("more allocation sectors than the file holds");
    std::vector<uint32_t> listed;
    listed.reserve(tableSectors);
    for (size_t i = 0; i < std::min<size_t>(tableSectors, kHeaderTableEntries); ++i)
        listed.push_back(read32(&mHeader[kHeaderTable + 4 * i]));
    const size_t perListSector = mSectorSize / 4 - 1;
    uint32_t listSector = read32(&mHeader[kTableListStart]);
    std::vector<uint32_t> words;
    while (listed.size() < tableSectors) {
        if (listSector >= mSectorCount || mSectorTaken[listSector])
            return damaged("a broken list of allocation sectors");
        mSectorTaken[listSector] = true;
        if (HRESULT hr = readWords({listSector}, words); FAILED(hr))
            return hr;
        const size_t count = std::min<size_t>(tableSectors - listed.size(), perListSector);
        listed.insert(listed.end(), words.begin(), words.begin() + ptrdiff_t(count));
        listSector = words[perListSector];
    }
    for (uint32_t sector : listed) {
        if (sector >= mSectorCount || mSectorTaken[sector])
            return damaged("an allocation sector outside the file or listed twice");
        mSectorTaken[sector] = true;
    }
    return readWords(listed, mAllocationTable);
}

HRESULT TyWinCompoundFileCheck::readDirectory()
{
    std::vector<uint32_t> sectors;
    uint64_t length = 0;
    if (HRESULT hr = followSectors(read32(&mHeader[kDirectoryStart]), &sectors, length); FAILED(hr))
        return hr;
    const uint64_t entries = length * (mSectorSize / kEntrySize);
    if (entries == 0 || entries >= kNoEntry)
        return damaged("a directory of no entries");
    mEntryCount = uint32_t(entries);
    mEntryReached.assign(mEntryCount, false);
    return readSectors(sectors, mDirectory);
}

HRESULT TyWinCompoundFileCheck::readSmallBlockTable()
{
    std::vector<uint32_t> sectors;
    uint64_t length = 0;
    if (HRESULT hr = followSectors(read32(&mHeader[kSmallBlockTableStart]), &sectors, length); FAILED(hr))
        return hr;
    return readWords(sectors, mSmallBlockTable);
}

// The root entry holds the small blocks in a stream of its own; from there each storage's
// elements form a tree of siblings, walked with stacks of the check's own so that neither deep
// nesting nor long sibling lists recurse, each entry reached at most once.
HRESULT TyWinCompoundFileCheck::checkTree()
{
    const uint8_t* root = &mDirectory[0];
    if (root[kType] != kRootEntry)
        return damaged("no root entry");
    if (read32(root + kLeft) != kNoEntry || read32(root + kRight) != kNoEntry)
        return damaged("a root entry with siblings");
    mEntryReached[0] = true;
    const uint32_t smallStreamSize = read32(root + kSize);
    uint64_t length = 0;
    if (smallStreamSize != 0) {
        if (HRESULT hr = followSectors(read32(root + kStart), nullptr, length); FAILED(hr))
            return hr;
    }
    if (length * mSectorSize < smallStreamSize)
        return damaged("a small-block stream shorter than its stated size");
    mSmallBlockCount = uint32_t(unitsFor(smallStreamSize, 1u << kSmallBlockShift));
    mSmallBlockTaken.assign(mSmallBlockCount, false);
    std::vector<uint32_t> storages{0};
    while (!storages.empty()) {
        const uint32_t storage = storages.back();
        storages.pop_back();
        if (HRESULT hr = checkChildren(storage, storages); FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT TyWinCompoundFileCheck::checkChildren(uint32_t storage, std::vector<uint32_t>& storages)
{
    std::vector<uint32_t> pending{read32(&mDirectory[storage * kEntrySize + kChild])};
    while (!pending.empty()) {
        const uint32_t entry = pending.back();
        pending.pop_back();
        if (entry == kNoEntry)
            continue;
        if (entry >= mEntryCount || mEntryReached[entry])
            return damaged("a directory entry outside the directory or reached twice");
        mEntryReached[entry] = true;
        const uint8_t* bytes = &mDirectory[size_t(entry) * kEntrySize];
        if (!hasWritableName(bytes))
            return damaged("an element name outside the name rules");
        pending.push_back(read32(bytes + kLeft));
        pending.push_back(read32(bytes + kRight));
        if (bytes[kType] == kStorageEntry) {
            storages.push_back(entry);
            continue;
        }
        if (bytes[kType] != kStreamEntry || read32(bytes + kChild) != kNoEntry)
            return damaged("a directory entry of an unknown kind");
        if (HRESULT hr = checkStream(bytes); FAILED(hr))
            return hr;
    }
    return S_OK;
}

// A stream below the limit lives in small blocks, any other in sectors; its chain must hold
// its bytes. An empty stream has no chain to follow.
HRESULT TyWinCompoundFileCheck::checkStream(const uint8_t* entry)
{
    const uint32_t size = read32(entry + kSize);
    const uint32_t start = read32(entry + kStart);
    if (size == 0)
        return S_OK;
    uint64_t length = 0;
    if (size < kSmallStreamLimit) {
        if (HRESULT hr = followChain(start, mSmallBlockTable, mSmallBlockCount, mSmallBlockTaken, nullptr, length);
            FAILED(hr))
            return hr;
        return length << kSmallBlockShift >= size ? S_OK : damaged("a stream longer than its small blocks");
    }
    if (HRESULT hr = followSectors(start, nullptr, length); FAILED(hr))
        return hr;
    return length * mSectorSize >= size ? S_OK : damaged("a stream longer than its sectors");
}

HRESULT TyWinCompoundFileCheck::followChain(uint32_t start, const std::vector<uint32_t>& table, uint32_t limit,
                                            std::vector<bool>& taken, std::vector<uint32_t>* sectors,
                                            uint64_t& length) const
{
    length = 0;
    for (uint32_t link = start; link != kEndOfChain; link = table[link]) {
        if (link >= limit || link >= table.size() || taken[link])
            return damaged("a chain leaving its table or running into sectors of another");
        taken[link] = true;
        if (sectors)
            sectors->push_back(link);
        ++length;
    }
    return S_OK;
}

HRESULT TyWinCompoundFileCheck::followSectors(uint32_t start, std::vector<uint32_t>* sectors, uint64_t& length)
{
    return followChain(start, mAllocationTable, mSectorCount, mSectorTaken, sectors, length);
}

// The structure's own sectors are read whole: one cut short by the end of the file is damage.
HRESULT TyWinCompoundFileCheck::readSectors(const std::vector<uint32_t>& sectors, std::vector<uint8_t>& bytes) const
{
    bytes.resize(sectors.size() * mSectorSize);
    for (size_t i = 0; i < sectors.size(); ++i) {
        if (HRESULT hr = readAt((uint64_t(sectors[i]) + 1) * mSectorSize, mSectorSize, &bytes[i * mSectorSize]);
            FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT TyWinCompoundFileCheck::readWords(const std::vector<uint32_t>& sectors, std::vector<uint32_t>& words) const
{
    std::vector<uint8_t> bytes;
    if (HRESULT hr = readSectors(sectors, bytes); FAILED(hr))
        return hr;
    words.resize(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = read32(&bytes[4 * i]);
    return S_OK;
}

HRESULT TyWinCompoundFileCheck::readAt(uint64_t offset, size_t count, uint8_t* buffer) const
{
    if (offset > mFileSize || count > mFileSize - offset)
        return damaged("a sector of the structure beyond the end of the file");
    if (gsf_input_seek(mpFile, gsf_off_t(offset), G_SEEK_SET) || !gsf_input_read(mpFile, count, buffer))
        return STG_E_READFAULT;
    return S_OK;
}
