// Damaged compound files: every one is refused with a status, on opening or on reading the
// damaged stream, without a crash, a hang, a short stream passed off as whole or a word on
// the console.
#include "TyWinCompoundFileBytes.h"
#include "TyWinStorageTestSupport.h"

#include <functional>

namespace {
// Damages a sound compound file in one place at a time and checks that opening or reading it fails
// with a status. SetUp writes this tree and keeps the file's bytes in mGood; openDamaged changes a
// copy, writes it beside the original, then opens and reads it. Big and Inner lie above the limit
// of 4096 bytes and use ordinary sectors, while Small goes into small blocks, so both kinds of
// chain can be broken. Further tests let reads fail through FailingReads or overwrite the file
// while it is open.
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
        // A fatal failure inside a helper ends just that helper, so this check is needed to stop
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(writeFile(mFolder.windowsPath("good.brq"), damageTarget()));
        mGood = fileBytes(mFolder.path() + "/good.brq");
        // Big alone has 100000 bytes, so a smaller file could not hold the tree.
        ASSERT_GT(mGood.size(), 100000u);
    }

    // Writes the damaged file, opens it and reads it whole: the first failure, with nothing
    // printed on the way.
    HRESULT openDamaged(const Damage& damage)
    {
        // Works on a copy, so the damage of one case does not carry over into the next.
        CompoundFileBytes file(mGood);
        damage(file);
        writeFileBytes(mFolder.path() + "/damaged.brq", file.bytes());
        // Capturing starts after the damaged file is written, so what counts is the output of
        // opening and reading.
        testing::internal::CaptureStderr();
        // The early returns sit inside openAndRead, so the capture is ended below whichever way
        // the reading goes.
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
            // A failed opening must not hand out an interface.
            EXPECT_FALSE(file);
            return hr;
        }
        TreeNode tree;
        // Some damage may pass the opening, so the whole tree is read to reach it.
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
        // The status for a file that exists but is no compound file, as opposed to a damaged one.
        EXPECT_EQ(openDamaged(c.damage), STG_E_FILEALREADYEXISTS);
    }
}

TEST_F(StorageDamage, DamagedFilesFailToOpenOrFailTheRead)
{
    struct Case { const char* what; Damage damage; };
    // Offsets are those of the compound file header and its directory entries. The sector size is
    // stored as a power of two, so 20 at byte 30 means 1048576 bytes. Counts and sizes far beyond
    // the file's real length must be refused and not trusted for allocating or looping.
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
             // With the stream's sectors in a row, the chain reaches start + 5 and goes back to
             // start + 2, so the same four sectors repeat. Following the links until an end mark
             // would not finish.
             f.setFatEntry(start + 5, start + 2);
         }},
        {"stream chain looping on one sector", [](CompoundFileBytes& f) {
             uint32_t start = f.startSector(u"Big");
             f.setFatEntry(start + 5, start + 5);
         }},
        {"stream chain ending early", [](CompoundFileBytes& f) { f.setFatEntry(f.startSector(u"Big") + 5, kEndOfChain); }},
        {"stream chain running into another stream", [](CompoundFileBytes& f) {
             // From here on the chain yields sectors of Inner, so two streams claim the same
             // sectors.
             f.setFatEntry(f.startSector(u"Big") + 5, f.startSector(u"Inner"));
         }},
        {"stream chain leaving the file", [](CompoundFileBytes& f) { f.setFatEntry(f.startSector(u"Big") + 5, 0x00FFFFF0); }},
        {"directory chain looping", [](CompoundFileBytes& f) { f.setFatEntry(f.directoryStart(), f.directoryStart()); }},
        {"small-block table chain looping", [](CompoundFileBytes& f) { f.setFatEntry(f.miniFatStart(), f.miniFatStart()); }},
        {"small-block stream chain looping", [](CompoundFileBytes& f) {
             // The root entry's start sector begins the stream that holds the small blocks, so
             // this loop affects Small, not Big.
             uint32_t start = f.startSector(u"Root Entry");
             f.setFatEntry(start, start);
         }},
        {"stream larger than the file", [](CompoundFileBytes& f) { f.write32(f.entryOffset(u"Big") + 120, 10000000); }},
        {"small stream larger than its blocks", [](CompoundFileBytes& f) { f.write32(f.entryOffset(u"Small") + 120, 4000); }},
        {"small-block stream far larger than the file", [](CompoundFileBytes& f) {
             // The root is the first entry of the directory, so its size lies 120 bytes into the
             // first directory sector. 0xFFFFFFC0 is a multiple of 64 and thus a whole number of
             // small blocks; only its magnitude is wrong.
             f.write32(CompoundFileBytes::sectorOffset(f.directoryStart()) + 120, 0xFFFFFFC0u);
         }},
        {"directory entry its own sibling", [](CompoundFileBytes& f) {
             const CompoundFileBytes::EntryPlace small = f.entry(u"Small");
             // The field at offset 68 links to the left sibling. Pointing at its own number, the
             // entry would send a walk through the siblings round in circles.
             f.write32(small.offset + 68, small.number);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HRESULT hr = openDamaged(c.damage);
        // Damage may show as a broken structure or as a read that fails, so both statuses are
        // accepted, but success and other failures are not.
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
    // openDamaged has already checked that nothing was printed, so the complaints must be found
    // here.
    EXPECT_FALSE(tyWinStorageMessages().empty());
    tyResetWin();
    EXPECT_TRUE(tyWinStorageMessages().empty());
}

// A read can fail after the structure was found sound: an I/O error, or a file cut short while
// it is read. Every such read, wherever it falls, fails the opening; none may leave a tree with
// elements missing.
TEST_F(StorageDamage, AReadThatFailsAnywhereFailsTheOpeningInsteadOfDroppingWhatItHeld)
{
    const TyString path = mFolder.windowsPath("good.brq");
    int reads = 0;
    {
        // Made without arguments it lets the reads through and counts them, which gives the range
        // for the loop below.
        FailingReads counting;
        TreeNode tree;
        ASSERT_EQ(readFile(path, tree), S_OK);
        reads = counting.reads();
    }
    // Makes sure the loop below has reads to fail.
    ASSERT_GT(reads, 1);
    struct Case {
        const char* what;
        int64_t failure;
    };
    // The two ways a read falls short: -1 is the result of an error, 0 that of the end of the
    // file.
    const Case cases[] = {{"a read error", -1}, {"the file ending early", 0}};
    for (const Case& c : cases) {
        for (int failFrom = 1; failFrom <= reads; ++failFrom) {
            SCOPED_TRACE(testing::Message() << c.what << " from read " << failFrom << " of " << reads);
            // A new object for each pass, so its count starts again with the opening it is meant
            // to disturb.
            FailingReads failing(failFrom, c.failure);
            ComRef<IStorage> file;
            EXPECT_EQ(StgOpenStorage(path, nullptr, kOpenFileMode, nullptr, 0, file.put()), STG_E_READFAULT);
            EXPECT_FALSE(file);
        }
    }
    // Failing from one read past the last changes nothing, which shows that the count covered the
    // whole opening and reading.
    FailingReads pastTheLast(reads + 1);
    TreeNode tree;
    ASSERT_EQ(readFile(path, tree), S_OK);
    EXPECT_EQ(describe(tree), describe(inCompoundFileOrder(damageTarget())));
}

// What the structure check passed is what is read: the file is not read again once open.
TEST_F(StorageDamage, AFileChangedAfterItWasOpenedIsReadAsItWasChecked)
{
    ComRef<IStorage> file;
    ASSERT_EQ(StgOpenStorage(mFolder.windowsPath("good.brq"), nullptr, kOpenFileMode, nullptr, 0, file.put()), S_OK);
    std::vector<uint8_t> changed = mGood;
    // The first kSectorSize bytes stay and the rest is overwritten, so going back to the file for
    // a stream or the directory would bring up 0xAB bytes.
    std::fill(changed.begin() + ptrdiff_t(kSectorSize), changed.end(), uint8_t(0xAB));
    writeFileBytes(mFolder.path() + "/good.brq", changed);
    TreeNode tree;
    ASSERT_EQ(readTree(file.get(), tree), S_OK);
    EXPECT_EQ(describe(tree), describe(inCompoundFileOrder(damageTarget())));
}

TEST_F(StorageDamage, AHeaderOfAMajorVersionOtherThanThreeOrFourIsRefused)
{
    for (uint16_t version : {0, 1, 2, 5, 0x3E, 0xFFFF}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(openDamaged([version](CompoundFileBytes& f) {
                      // The version is stored with its low byte first, so 0x3E is written as 3E
                      // 00.
                      f.bytes()[26] = uint8_t(version);
                      f.bytes()[27] = uint8_t(version >> 8);
                  }),
                  STG_E_DOCFILECORRUPT);
    }
    // Without damage the same steps succeed, so the failures above come from the version number
    // and not from the helper.
    EXPECT_EQ(openDamaged([](CompoundFileBytes&) {}), S_OK);
}
