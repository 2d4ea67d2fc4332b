// Damaged compound files: every one is refused with a status, on opening or on reading the
// damaged stream, without a crash, a hang, a short stream passed off as whole or a word on
// the console.
#include "TyWinStorageTestSupport.h"

#include <functional>

namespace {
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr size_t kSectorSize = 512;
constexpr size_t kEntrySize = 128;

// The bytes of a small compound file of 512-byte sectors, with just enough reading of its
// header, allocation table and directory to aim the damage.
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

private:
    std::vector<uint8_t> mBytes;
};

TreeNode damageTarget()
{
    return storageNode(u"", testClsid(7), {
        streamNode(u"Big", patternBytes(100000, 1)),
        streamNode(u"Small", patternBytes(100, 2)),
        storageNode(u"Sub", testClsid(8), {streamNode(u"Inner", patternBytes(5000, 3))}),
    });
}

using Damage = std::function<void(CompoundFileBytes&)>;

void truncateTo(CompoundFileBytes& file, size_t size)
{
    file.bytes().resize(size);
}

class StorageDamage : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(writeFile(mFolder.windowsPath("good.brq"), damageTarget()));
        mGood = fileBytes(mFolder.path() + "/good.brq");
        ASSERT_GT(mGood.size(), 100000u);
    }

    // Writes the damaged file, opens it and reads it whole: the first failure, with nothing
    // printed on the way.
    HRESULT openDamaged(const Damage& damage)
    {
        CompoundFileBytes file(mGood);
        damage(file);
        writeFileBytes(mFolder.path() + "/damaged.brq", file.bytes());
        testing::internal::CaptureStderr();
        HRESULT hr = openAndRead();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        return hr;
    }

    std::vector<uint8_t> mGood;
    TempFolder mFolder;

private:
    HRESULT openAndRead()
    {
        ComRef<IStorage> file;
        HRESULT hr = StgOpenStorage(mFolder.windowsPath("damaged.brq"), nullptr, kOpenFileMode, nullptr, 0, file.put());
        if (FAILED(hr)) {
            EXPECT_FALSE(file);
            return hr;
        }
        TreeNode tree;
        return readTree(file.get(), tree);
    }
};
}

TEST_F(StorageDamage, FilesWithoutTheSignatureAreNoStorageFiles)
{
    struct Case { const char* what; Damage damage; };
    const Case cases[] = {
        {"signature changed", [](CompoundFileBytes& f) { f.bytes()[3] ^= 0x40; }},
        {"empty", [](CompoundFileBytes& f) { truncateTo(f, 0); }},
        {"shorter than the signature", [](CompoundFileBytes& f) { truncateTo(f, 7); }},
        {"text", [](CompoundFileBytes& f) { f.bytes().assign({'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(openDamaged(c.damage), STG_E_FILEALREADYEXISTS);
    }
}

TEST_F(StorageDamage, DamagedFilesFailToOpenOrFailTheRead)
{
    struct Case { const char* what; Damage damage; };
    const Case cases[] = {
        {"only the signature", [](CompoundFileBytes& f) { truncateTo(f, 8); }},
        {"only the header", [](CompoundFileBytes& f) { truncateTo(f, kSectorSize); }},
        {"cut in half", [](CompoundFileBytes& f) { truncateTo(f, f.bytes().size() / 2); }},
        {"last sector missing", [](CompoundFileBytes& f) { truncateTo(f, f.bytes().size() - kSectorSize); }},
        {"one byte short", [](CompoundFileBytes& f) { truncateTo(f, f.bytes().size() - 1); }},
        {"sector size of a megabyte", [](CompoundFileBytes& f) { f.bytes()[30] = 20; }},
        {"a million allocation sectors", [](CompoundFileBytes& f) { f.write32(44, 1000000); }},
        {"directory beyond the end", [](CompoundFileBytes& f) { f.write32(48, 0x00FFFFFF); }},
        {"stream chain looping back", [](CompoundFileBytes& f) {
             uint32_t start = f.startSector(u"Big");
             f.setFatEntry(start + 5, start + 2);
         }},
        {"stream chain looping on one sector", [](CompoundFileBytes& f) {
             uint32_t start = f.startSector(u"Big");
             f.setFatEntry(start + 5, start + 5);
         }},
        {"stream chain ending early", [](CompoundFileBytes& f) { f.setFatEntry(f.startSector(u"Big") + 5, kEndOfChain); }},
        {"stream chain running into another stream", [](CompoundFileBytes& f) {
             f.setFatEntry(f.startSector(u"Big") + 5, f.startSector(u"Inner"));
         }},
        {"stream chain leaving the file", [](CompoundFileBytes& f) { f.setFatEntry(f.startSector(u"Big") + 5, 0x00FFFFF0); }},
        {"directory chain looping", [](CompoundFileBytes& f) { f.setFatEntry(f.directoryStart(), f.directoryStart()); }},
        {"small-block table chain looping", [](CompoundFileBytes& f) { f.setFatEntry(f.miniFatStart(), f.miniFatStart()); }},
        {"small-block stream chain looping", [](CompoundFileBytes& f) {
             uint32_t start = f.startSector(u"Root Entry");
             f.setFatEntry(start, start);
         }},
        {"stream larger than the file", [](CompoundFileBytes& f) { f.write32(f.entryOffset(u"Big") + 120, 10000000); }},
        {"small stream larger than its blocks", [](CompoundFileBytes& f) { f.write32(f.entryOffset(u"Small") + 120, 4000); }},
        {"directory entry its own sibling", [](CompoundFileBytes& f) {
             const CompoundFileBytes::EntryPlace small = f.entry(u"Small");
             f.write32(small.offset + 68, small.number);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HRESULT hr = openDamaged(c.damage);
        EXPECT_TRUE(hr == STG_E_DOCFILECORRUPT || hr == STG_E_READFAULT) << std::hex << uint32_t(hr);
    }
}

TEST_F(StorageDamage, LibraryComplaintsAreKeptForTheCaller)
{
    const HRESULT hr = openDamaged([](CompoundFileBytes& f) {
        uint32_t start = f.startSector(u"Big");
        f.setFatEntry(start + 5, start + 2);
    });
    EXPECT_TRUE(FAILED(hr));
    EXPECT_FALSE(tyWinStorageMessages().empty());
    tyResetWin();
    EXPECT_TRUE(tyWinStorageMessages().empty());
}
