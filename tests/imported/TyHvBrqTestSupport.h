#pragma once
// What the tests of the stored drawing document share: a drawing in a case folder of its own (with
// the temporary folder inside it) on the host started with the module's registration, compound
// files described in memory and written, read back or damaged, and the independent reader of
// compound files.
#include "TyWinStorageTestSupport.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbObjectId.h"

#include <memory>
#include <string>
#include <vector>

// Every size around the small-block and sector limits, an empty stream, nested storages with
// and without classes, and names that the host rejects in symbol names or that carry the
// marks of the key encoding ("{", "}", "$").
TreeNode referenceDocument();
// A second, different document, for replacing one with another.
TreeNode otherDocument();

// The bytes of a written compound file of 512-byte sectors, read just far enough to aim damage
// at a stream's or the directory's sector chain.
class CompoundFileDamage {
public:
    // The mark of a chain's last sector.
    static constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;

    explicit CompoundFileDamage(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}
    std::vector<uint8_t>& bytes() { return mBytes; }

    uint32_t directoryStart() const { return read32(48); }
    // The first sector of the stream or storage of that name.
    uint32_t startSector(const std::u16string& name) const;
    void setNextSector(uint32_t sector, uint32_t next) { write32(fatEntryOffset(sector), next); }

private:
    uint32_t read32(size_t offset) const;
    void write32(size_t offset, uint32_t value);
    size_t fatEntryOffset(uint32_t sector) const;
    uint32_t nextSector(uint32_t sector) const { return read32(fatEntryOffset(sector)); }

    std::vector<uint8_t> mBytes;
};

// The lines olefile_dump.py prints for a file; false with a reason when no python3 with the
// olefile module is found (`skipReason` set) or the reader fails (`lines` holds its output).
bool independentDump(const std::string& posixPath, std::vector<std::string>& lines, std::string& skipReason);

class BrqDrawingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TyDbDatabase* db() const { return mpDb.get(); }
    // A compound file of the case folder, written from its description.
    TyString writtenFile(const std::string& name, const TreeNode& tree);
    // The drawing saved (as binary or text) and opened again in a new database.
    std::unique_ptr<TyDbDatabase> reopened(TyDbDatabase* pDatabase, bool asText);
    // The id under `key` in the named-objects dictionary; null when there is none.
    TyDbObjectId namedObject(TyDbDatabase* pDatabase, const char16_t* key) const;

    TempFolder mFolder;
    ScopedEnvironment mEnvironment;
    std::unique_ptr<TyDbDatabase> mpDb;
};
