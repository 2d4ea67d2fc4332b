#pragma once
// The bytes of a small compound file of 512-byte sectors as the damage tests patch them, with
// just enough reading of its header, allocation tables and directory to aim the damage.
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr size_t kSectorSize = 512;
constexpr size_t kEntrySize = 128;

class CompoundFileBytes {
public:
    explicit CompoundFileBytes(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}
    std::vector<uint8_t>& bytes() { return mBytes; }

    uint32_t read32(size_t offset) const
    {
        return uint32_t(mBytes[offset]) | uint32_t(mBytes[offset + 1]) << 8 | uint32_t(mBytes[offset + 2]) << 16 |
               uint32_t(mBytes[offset + 3]) << 24;
    }
    void write32(size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            mBytes[offset + size_t(i)] = uint8_t(value >> (8 * i));
    }
    static size_t sectorOffset(uint32_t sector) { return (size_t(sector) + 1) * kSectorSize; }

    size_t fatEntryOffset(uint32_t sector) const
    {
        const uint32_t fatSector = read32(76 + 4 * (sector / (kSectorSize / 4)));
        return sectorOffset(fatSector) + 4 * (sector % (kSectorSize / 4));
    }
    uint32_t fatEntry(uint32_t sector) const { return read32(fatEntryOffset(sector)); }
    void setFatEntry(uint32_t sector, uint32_t next) { write32(fatEntryOffset(sector), next); }

    uint32_t directoryStart() const { return read32(48); }
    uint32_t miniFatStart() const { return read32(60); }

    // The small-block table lies in a chain of sectors of its own.
    size_t miniFatEntryOffset(uint32_t block) const
    {
        uint32_t sector = miniFatStart();
        for (uint32_t i = 0; i < block / (kSectorSize / 4); ++i)
            sector = fatEntry(sector);
        return sectorOffset(sector) + 4 * (block % (kSectorSize / 4));
    }
    uint32_t miniFatEntry(uint32_t block) const { return read32(miniFatEntryOffset(block)); }
    void setMiniFatEntry(uint32_t block, uint32_t next) { write32(miniFatEntryOffset(block), next); }

    // Where a directory entry of that name stands: its offset in the file and its number in
    // the directory, following the directory's chain.
    struct EntryPlace {
        size_t offset = 0;
        uint32_t number = 0;
    };
    EntryPlace entry(const std::u16string& name) const
    {
        uint32_t sector = directoryStart();
        uint32_t number = 0;
        for (int guard = 0; guard < 64 && sector != kEndOfChain; ++guard, sector = fatEntry(sector)) {
            for (size_t slot = 0; slot < kSectorSize / kEntrySize; ++slot, ++number) {
                const size_t offset = sectorOffset(sector) + slot * kEntrySize;
                const size_t nameBytes = size_t(mBytes[offset + 64]) | size_t(mBytes[offset + 65]) << 8;
                std::u16string entryName;
                for (size_t i = 0; i + 2 < nameBytes && i + 1 < 64; i += 2)
                    entryName += char16_t(mBytes[offset + i] | mBytes[offset + i + 1] << 8);
                if (entryName == name)
                    return {offset, number};
            }
        }
        ADD_FAILURE() << "no directory entry of that name";
        return {};
    }
    size_t entryOffset(const std::u16string& name) const { return entry(name).offset; }
    uint32_t startSector(const std::u16string& name) const { return read32(entryOffset(name) + 116); }
    void setStartSector(const std::u16string& name, uint32_t start) { write32(entryOffset(name) + 116, start); }

    // Puts `units` in the name field of the entry at `offset`, zeros after them, and states
    // the name's length as `nameBytes`, so that a test can state a length that does not fit.
    void setName(size_t offset, const std::u16string& units, uint16_t nameBytes)
    {
        for (size_t i = 0; i < 32; ++i) {
            const char16_t unit = i < units.size() ? units[i] : u'\0';
            mBytes[offset + 2 * i] = uint8_t(unit);
            mBytes[offset + 2 * i + 1] = uint8_t(unit >> 8);
        }
        mBytes[offset + 64] = uint8_t(nameBytes);
        mBytes[offset + 65] = uint8_t(nameBytes >> 8);
    }

private:
    std::vector<uint8_t> mBytes;
};
