// Compound files whose structure does not hold together although every chain, taken alone, would
// read: sectors or small blocks shared by two chains, element names the writer refuses, directory
// trees that are not trees. Each is refused on opening, before any stream's bytes are handed out,
// and leaves nothing allocated behind.
#include "TyWinCompoundFileBytes.h"
#include "TyWinStorageTestSupport.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace {
// Where the header keeps the small-block table's first sector and the first allocation sector.
constexpr size_t kSmallBlockTableField = 60;
// First of 109 allocation-sector numbers, which end at byte 512 (76 + 4 * 109).
constexpr size_t kFirstTableSectorField = 76;
// Where the fields of a directory entry stand.
constexpr size_t kTypeField = 66;
// Siblings and child are named by entry number, not by byte offset; 0xFFFFFFFF stands for none.
constexpr size_t kLeftField = 68;
constexpr size_t kRightField = 72;
constexpr size_t kChildField = 76;
// For a big stream this is a sector number, for a small one a block number, and in the root entry
// the first sector that holds the small blocks.
constexpr size_t kStartField = 116;
constexpr size_t kSizeField = 120;

// Two big streams and two small ones of equal sizes, so that a chain moved onto its twin's
// sectors still comes to the stated size.
TreeNode structureTarget()
{
    // In 512-byte sectors Big and Twin take 20 sectors apiece and Inner 10; Small and Pair stay
    // under the 4096-byte limit and take two 64-byte blocks apiece. With the root there are seven
    // directory entries, and at four to a sector the directory needs two sectors. The damage below
    // counts on these lengths.
    return storageNode(u"", testClsid(3), {
        streamNode(u"Big", patternBytes(10000, 1)),
        streamNode(u"Twin", patternBytes(10000, 2)),
        streamNode(u"Small", patternBytes(100, 3)),
        streamNode(u"Pair", patternBytes(100, 4)),
        storageNode(u"Sub", testClsid(4), {streamNode(u"Inner", patternBytes(5000, 5))}),
    });
}

// The sectors of a chain in order.
std::vector<uint32_t> chainOf(const CompoundFileBytes& file, uint32_t start)
{
    std::vector<uint32_t> chain;
    // The limit of 1000 ends the walk on a chain that loops; a start of kEndOfChain gives an empty
    // chain.
    for (uint32_t sector = start; sector != kEndOfChain && chain.size() < 1000; sector = file.fatEntry(sector))
        chain.push_back(sector);
    return chain;
}

std::vector<uint32_t> miniChainOf(const CompoundFileBytes& file, uint32_t start)
{
    std::vector<uint32_t> chain;
    // Block numbers count 64-byte pieces inside the root entry's stream and are followed through
    // the small-block table, so they must not be mixed with the sector numbers chainOf gives.
    for (uint32_t block = start; block != kEndOfChain && chain.size() < 1000; block = file.miniFatEntry(block))
        chain.push_back(block);
    return chain;
}

// A compound file of 4096-byte sectors made by hand, as the writer makes only 512-byte ones:
// the header, one allocation sector, one directory sector and the two sectors of one stream.
std::vector<uint8_t> largeSectorFile(const std::vector<uint8_t>& data)
{
    constexpr size_t kLarge = 4096;
    constexpr uint32_t kFree = 0xFFFFFFFFu;
    // Sector n starts at (n + 1) * 4096, as the header takes a whole sector: the allocation table
    // is sector 0, the directory sector 1, the data sectors 2 and 3. The zero fill also leaves the
    // remaining directory entries with type 0, unused.
    std::vector<uint8_t> bytes(5 * kLarge, 0);
    CompoundFileBytes file(std::move(bytes));
    const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(signature), std::end(signature), file.bytes().begin());
    // Two 16-bit fields in one little-endian write: minor version 0x003E at 24 and major version 4
    // at 26, the version that goes with 4096-byte sectors.
    file.write32(24, 0x0004003E);
    // Byte-order mark 0xFFFE at 28 and sector shift 12 at 30, as 1 << 12 is 4096; the shift of 6
    // after it gives 64-byte small blocks.
    file.write32(28, 0x000CFFFE);
    file.write32(32, 6);
    file.write32(40, 1);
    file.write32(44, 1);
    file.write32(48, 1);
    file.write32(56, 4096);
    // There is no small-block table and no further list of allocation sectors; their counts at 64
    // and 72 stay zero.
    file.write32(60, kEndOfChain);
    file.write32(68, kEndOfChain);
    for (size_t i = 0; i < 109; ++i)
        file.write32(76 + 4 * i, i == 0 ? 0 : kFree);
    // Sector 0 is marked as an allocation sector, the directory ends with sector 1, and the stream
    // runs from sector 2 to sector 3 and ends there.
    const uint32_t table[] = {0xFFFFFFFDu, kEndOfChain, 3, kEndOfChain};
    for (size_t i = 0; i < kLarge / 4; ++i)
        file.write32(kLarge + 4 * i, i < 4 ? table[i] : kFree);
    const size_t root = 2 * kLarge;
    // Name lengths are in bytes and count the terminating zero: ten units and the zero make 22,
    // the four units of Data make 10.
    file.setName(root, u"Root Entry", 22);
    file.bytes()[root + kTypeField] = 5;
    file.write32(root + kLeftField, kFree);
    file.write32(root + kRightField, kFree);
    file.write32(root + kChildField, 1);
    file.write32(root + kStartField, kEndOfChain);
    const size_t stream = root + kEntrySize;
    file.setName(stream, u"Data", 10);
    file.bytes()[stream + kTypeField] = 2;
    file.bytes()[stream + kTypeField + 1] = 1;
    for (size_t field : {kLeftField, kRightField, kChildField})
        file.write32(stream + field, kFree);
    file.write32(stream + kStartField, 2);
    file.write32(stream + kSizeField, uint32_t(data.size()));
    // The data must be longer than 4096 bytes and at most 8192: a shorter stream would not need
    // the second sector, and a longer one would be copied past the end of the buffer.
    std::copy(data.begin(), data.end(), file.bytes().begin() + 3 * kLarge);
    return file.bytes();
}

using Damage = std::function<void(CompoundFileBytes&)>;
struct Case {
    const char* what;
    Damage damage;
};

class StorageStructure : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        // writeFile fails through ASSERT in a void function, which leaves only that function; the
        // macro stops SetUp before an incomplete file is taken as the good one.
        ASSERT_NO_FATAL_FAILURE(writeFile(mFolder.windowsPath("good.brq"), structureTarget()));
        mGood = fileBytes(mFolder.path() + "/good.brq");
    }

    // Opens the damaged file: its status, with no storage handed out and nothing printed.
    HRESULT openDamaged(const Damage& damage)
    {
        // Damage goes into a copy, so cases do not add up and a case can still look up intact
        // chains before it changes them.
        CompoundFileBytes file(mGood);
        damage(file);
        writeFileBytes(mFolder.path() + "/damaged.brq", file.bytes());
        // gtest allows one stderr capture at a time, so nothing may return between here and
        // GetCapturedStderr.
        testing::internal::CaptureStderr();
        ComRef<IStorage> storage;
        const HRESULT hr = StgOpenStorage(mFolder.windowsPath("damaged.brq"), nullptr, kOpenFileMode, nullptr, 0,
                                          storage.put());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(bool(storage), SUCCEEDED(hr));
        return hr;
    }

    void expectRefused(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c) {
            SCOPED_TRACE(c->what);
            EXPECT_EQ(openDamaged(c->damage), STG_E_DOCFILECORRUPT);
        }
    }

    std::vector<uint8_t> mGood;
    TempFolder mFolder;
};
}

TEST_F(StorageStructure, GoodFileOpensAndReadsWhole)
{
    TreeNode tree;
    ASSERT_EQ(readFile(mFolder.windowsPath("good.brq"), tree), S_OK);
    // The tree was written as Big, Twin, Small, Pair, Sub and is expected back as Big, Sub, Pair,
    // Twin, Small. The lines compared hold sizes, checksums and class ids.
    EXPECT_EQ(describe(tree), describe(inCompoundFileOrder(structureTarget())));
}

TEST_F(StorageStructure, CrossLinkedChainsNeverHandOutAnotherStreamsBytes)
{
    const Case cases[] = {
        {"two streams starting on one sector", [](CompoundFileBytes& f) { f.setStartSector(u"Twin", f.startSector(u"Big")); }},
        {"a chain running into its twin's at the same length", [](CompoundFileBytes& f) {
             // Six sectors of Big (0 to 5) and fourteen of Twin (6 to 19) still make 20, so the
             // length gives nothing away and the sharing itself has to be noticed.
             const std::vector<uint32_t> big = chainOf(f, f.startSector(u"Big"));
             const std::vector<uint32_t> twin = chainOf(f, f.startSector(u"Twin"));
             f.setFatEntry(big[5], twin[6]);
         }},
        {"a chain running into the directory", [](CompoundFileBytes& f) {
             // Eighteen sectors of Big and the directory's two again make 20.
             const std::vector<uint32_t> big = chainOf(f, f.startSector(u"Big"));
             f.setFatEntry(big[big.size() - 3], f.directoryStart());
         }},
        {"a chain running into the allocation table", [](CompoundFileBytes& f) {
             const std::vector<uint32_t> big = chainOf(f, f.startSector(u"Big"));
             f.setFatEntry(big[big.size() - 2], f.read32(kFirstTableSectorField));
         }},
        {"a chain running into the small blocks' sectors", [](CompoundFileBytes& f) {
             // Nineteen sectors of Big and the one sector that holds the four small blocks (256
             // bytes) make 20.
             const std::vector<uint32_t> big = chainOf(f, f.startSector(u"Big"));
             f.setFatEntry(big[big.size() - 2], f.startSector(u"Root Entry"));
         }},
        {"the small-block table on the directory's sector", [](CompoundFileBytes& f) { f.write32(kSmallBlockTableField, f.directoryStart()); }},
        {"two small streams starting on one block", [](CompoundFileBytes& f) { f.setStartSector(u"Pair", f.startSector(u"Small")); }},
        {"a small-block chain running into its twin's", [](CompoundFileBytes& f) {
             // One block of Small and the last of Pair still make the two blocks that 100 bytes
             // need.
             const std::vector<uint32_t> small = miniChainOf(f, f.startSector(u"Small"));
             const std::vector<uint32_t> pair = miniChainOf(f, f.startSector(u"Pair"));
             f.setMiniFatEntry(small[0], pair[1]);
         }},
        {"a small block beyond the small-block stream", [](CompoundFileBytes& f) {
             // A size of 64 leaves room for block 0 alone, while the two small streams use four
             // blocks.
             f.write32(f.entryOffset(u"Root Entry") + kSizeField, 64);
         }},
    };
    expectRefused(std::begin(cases), std::end(cases));
}

TEST_F(StorageStructure, NamesTheWriterRefusesReadAsDamage)
{
    // The units are captured by value because the damage runs after this call has returned. Five
    // units and the zero give the usual length of 12.
    const auto renamed = [](std::u16string units, uint16_t nameBytes) {
        return [units, nameBytes](CompoundFileBytes& f) { f.setName(f.entryOffset(u"Small"), units, nameBytes); };
    };
    // The name field holds 64 bytes: 66 goes beyond it, and 32 letters fill it with no room for
    // the zero. The name with a zero inside needs the explicit count of 5, or the string would end
    // at that zero.
    const Case cases[] = {
        {"exclamation mark", renamed(u"Sma!l", 12)},
        {"slash", renamed(u"Sm/ll", 12)},
        {"backslash", renamed(u"Sm\\ll", 12)},
        {"colon", renamed(u"Sm:ll", 12)},
        {"empty name", renamed(u"", 2)},
        {"no name length", renamed(u"", 0)},
        {"odd name length", renamed(u"Small", 11)},
        {"name length beyond the field", renamed(u"Small", 66)},
        {"zero inside the name", renamed(std::u16string(u"Sm\0ll", 5), 12)},
        {"no terminating zero", renamed(std::u16string(32, u'a'), 64)},
        {"lone high surrogate", renamed(u"Sm\xD800ll", 12)},
        {"lone low surrogate", renamed(u"Sm\xDC00ll", 12)},
    };
    expectRefused(std::begin(cases), std::end(cases));
}

TEST_F(StorageStructure, NamesTheWriterAcceptsStillRead)
{
    // Each name has at least five units, more than any other name in the root storage, so the
    // renamed entry stays last in the shorter-first order.
    const std::u16string names[] = {u"Sma?l", u"Sm\x01ll", u"Sm\x00E4ll", u"\xD83D\xDE00Sml", std::u16string(31, u'n')};
    for (const std::u16string& name : names) {
        SCOPED_TRACE(testing::PrintToString(TyString(name.c_str())));
        const HRESULT hr = openDamaged([&name](CompoundFileBytes& f) {
            // Thirty-one units give 64 bytes, the longest name that still fits with its zero.
            f.setName(f.entryOffset(u"Small"), name, uint16_t(2 * name.size() + 2));
        });
        ASSERT_EQ(hr, S_OK);
        TreeNode tree;
        // openDamaged leaves its file in the folder, so the same damage is read here in full.
        ASSERT_EQ(readFile(mFolder.windowsPath("damaged.brq"), tree), S_OK);
        const auto found = std::find_if(tree.children.begin(), tree.children.end(),
                                        [&name](const TreeNode& child) { return child.name == name; });
        ASSERT_NE(found, tree.children.end());
        EXPECT_EQ(found->bytes, patternBytes(100, 3));
    }
}

TEST_F(StorageStructure, DirectoriesThatAreNotTreesAreRefusedWithoutLeaking)
{
    const auto setField = [](const std::u16string& name, size_t field, uint32_t value) {
        return [name, field, value](CompoundFileBytes& f) { f.write32(f.entryOffset(name) + field, value); };
    };
    const auto setType = [](const std::u16string& name, uint8_t type) {
        return [name, type](CompoundFileBytes& f) { f.bytes()[f.entryOffset(name) + kTypeField] = type; };
    };
    // Types are 0 for unused, 1 for a storage, 2 for a stream and 5 for the root. Entry numbers
    // run from 0 to 7 in the two directory sectors, so 1000 lies outside.
    const Case cases[] = {
        {"root entry marked as a stream", setType(u"Root Entry", 2)},
        {"root entry marked as a storage", setType(u"Root Entry", 1)},
        {"root entry marked unused", setType(u"Root Entry", 0)},
        {"root entry with a sibling", [](CompoundFileBytes& f) {
             f.write32(f.entryOffset(u"Root Entry") + kRightField, f.entry(u"Inner").number);
         }},
        {"element marked unused", setType(u"Pair", 0)},
        {"element of an unknown kind", setType(u"Pair", 3)},
        {"element marked as a second root", setType(u"Pair", 5)},
        {"sibling outside the directory", setField(u"Small", kRightField, 1000)},
        {"storage that is its own child", [](CompoundFileBytes& f) {
             const CompoundFileBytes::EntryPlace sub = f.entry(u"Sub");
             f.write32(sub.offset + kChildField, sub.number);
         }},
        {"element reached from two storages", [](CompoundFileBytes& f) {
             f.write32(f.entryOffset(u"Sub") + kChildField, f.entry(u"Small").number);
         }},
        {"child pointing back at the root", setField(u"Sub", kChildField, 0)},
        {"stream with children", [](CompoundFileBytes& f) {
             f.write32(f.entryOffset(u"Small") + kChildField, f.entry(u"Inner").number);
         }},
        {"directory cut after its first sector", [](CompoundFileBytes& f) {
             // Four of the seven entries remain, so at least one link among them leads to an entry
             // that is gone.
             f.setFatEntry(f.directoryStart(), kEndOfChain);
         }},
    };
    expectRefused(std::begin(cases), std::end(cases));
}

TEST_F(StorageStructure, RefusalTellsWhyTheFileDidNotOpen)
{
    EXPECT_EQ(openDamaged([](CompoundFileBytes& f) { f.setStartSector(u"Twin", f.startSector(u"Big")); }),
              STG_E_DOCFILECORRUPT);
    // openDamaged has checked that stderr stayed empty; the reason is looked for in the message
    // list instead.
    const std::vector<std::string> messages = tyWinStorageMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("another"), std::string::npos) << messages.back();
}

TEST_F(StorageStructure, FilesOfLargeSectorsOpenAndAreCheckedAlike)
{
    const std::vector<uint8_t> data = patternBytes(5000, 6);
    writeFileBytes(mFolder.path() + "/large.brq", largeSectorFile(data));
    TreeNode tree;
    ASSERT_EQ(readFile(mFolder.windowsPath("large.brq"), tree), S_OK);
    ASSERT_EQ(tree.children.size(), 1u);
    EXPECT_EQ(tree.children[0].name, u"Data");
    EXPECT_EQ(tree.children[0].bytes, data);

    CompoundFileBytes crossLinked(largeSectorFile(data));
    // Changes the allocation entry of sector 2 from 3 to 1. The stream then runs over the
    // directory's sector, which ends its chain, and still has the two sectors that 5000 bytes
    // need.
    crossLinked.write32(4096 + 4 * 2, 1);
    writeFileBytes(mFolder.path() + "/large.brq", crossLinked.bytes());
    EXPECT_EQ(readFile(mFolder.windowsPath("large.brq"), tree), STG_E_DOCFILECORRUPT);
}

TEST_F(StorageStructure, EmptyStreamsNeedNoChain)
{
    // writeStream creates these streams without a single Write, and the null class id makes
    // writeTree skip SetClass.
    ASSERT_NO_FATAL_FAILURE(writeFile(mFolder.windowsPath("empty.brq"),
                                      storageNode(u"", CLSID_NULL, {streamNode(u"None", {}), streamNode(u"Also", {})})));
    TreeNode tree;
    ASSERT_EQ(readFile(mFolder.windowsPath("empty.brq"), tree), S_OK);
    ASSERT_EQ(tree.children.size(), 2u);
    EXPECT_TRUE(tree.children[0].bytes.empty());
}
