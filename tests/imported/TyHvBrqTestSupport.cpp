/*
 * Builds the documents, damaged bytes and drawings that the packing tests work with. The damage
 * helpers read a compound file's header, sector table and directory directly from its bytes, to
 * find a stream's first sector and redirect its chain. The independent check looks for a Python
 * that has the reader's module, runs the dump script through a shell and returns its output as
 * lines. The fixture starts the host before it creates a database and releases the database before
 * it stops the host.
 */
#include "TyHvBrqTestSupport.h"

#include "TyHvHost.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbDocumentFileNames.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbBrqStream.h"
#include "imported/TyDbBrqVersion.h"
#include "rx/TyRxClass.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace {

// The offsets computed below hold only for files with sectors of this size.
constexpr size_t kSectorSize = 512;
constexpr size_t kEntrySize = 128;

// The first python3 that has the olefile module: the one on the path, else the system's.
std::string pythonWithOlefile()
{
    // The import itself is tried, since a python3 without the module is no use; the first
    // candidate that succeeds is taken.
    for (const char* candidate : {"python3", "/usr/bin/python3"}) {
        const std::string probe = std::string(candidate) + " -c 'import olefile' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return candidate;
    }
    return std::string();
}

bool runCapturing(const std::string& command, std::vector<std::string>& lines)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::string output;
    char buffer[4096];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    const int status = pclose(pipe);
    size_t start = 0;
    // Splits the output at line ends. "a\nb" gives "a" and "b", and a final line end adds no empty
    // line.
    while (start < output.size()) {
        const size_t end = output.find('\n', start);
        lines.push_back(output.substr(start, end - start));
        start = end == std::string::npos ? output.size() : end + 1;
    }
    // A command killed by a signal counts as failed, as does one with a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}

TreeNode referenceDocument()
{
    std::vector<TreeNode> sized;
    uint32_t seed = 1;
    // The sizes lie on both sides of the 64-byte small block and of the 4096-byte limit below
    // which streams are stored in small blocks. The changing seed gives each stream its own
    // content, so mixed-up streams are noticed.
    for (size_t size : {1, 63, 64, 4095, 4096, 4097, 100000})
        sized.push_back(streamNode(TyString::format(u"size %zu", size).kwszPtr(), patternBytes(size, seed++)));
    sized.push_back(streamNode(u"empty", {}));
    TreeNode deepest = storageNode(u"level 3", testClsid(4), {streamNode(u"leaf", patternBytes(5000, 40))});
    TreeNode level2 =
        storageNode(u"$level 2", CLSID_NULL, {std::move(deepest), streamNode(u"$x", patternBytes(700, 41))});
    std::vector<TreeNode> nested = {std::move(level2), storageNode(u"empty storage", testClsid(5), {})};
    // Ordered as a compound file lists its entries, because the tests compare the descriptions
    // line by line. The literal "\x01" stands apart from "CompObj" because "C" is a hex digit and
    // would be drawn into the escape.
    return inCompoundFileOrder(storageNode(u"", testClsid(1), {
        storageNode(u"sizes", testClsid(2), std::move(sized)),
        storageNode(u"level 1", testClsid(3), std::move(nested)),
        streamNode(u"\x05SummaryInformation", patternBytes(300, 50)),
        streamNode(u"\x01" u"CompObj", patternBytes(90, 51)),
        streamNode(u"<angle> \"quoted\" a;b", patternBytes(77, 52)),
        streamNode(u"what?*|,=`", patternBytes(4200, 53)),
        streamNode(u"{65}", patternBytes(65, 54)),
        streamNode(u"{123}", patternBytes(123, 55)),
        streamNode(u"a}b{c", patternBytes(3, 56)),
        streamNode(u"{braces} & %20 ~", patternBytes(2, 57)),
        streamNode(u"$dollar", patternBytes(36, 58)),
        streamNode(u"$", patternBytes(1, 59)),
        streamNode(u"mid $ and end $", patternBytes(5, 60)),
        streamNode(u"Gr\u00F6\u00DFe \u00E9t\u00E9", patternBytes(70, 61)),
        streamNode(u"\u540D\u524D", patternBytes(4100, 62)),
        streamNode(u"smile \U0001F600", patternBytes(9, 63)),
    }));
}

TreeNode otherDocument()
{
    // No entry name or seed is shared with the reference document, so anything left over from it
    // after a replacement shows up.
    return inCompoundFileOrder(storageNode(u"", testClsid(9), {
        streamNode(u"only", patternBytes(2000, 90)),
        storageNode(u"sub", testClsid(10), {streamNode(u"inner", patternBytes(10, 91))}),
    }));
}

uint32_t CompoundFileDamage::read32(size_t offset) const
{
    // Compound files store numbers with the low byte first. The offset and the three bytes after
    // it must lie inside the file.
    return uint32_t(mBytes[offset]) | uint32_t(mBytes[offset + 1]) << 8 | uint32_t(mBytes[offset + 2]) << 16 |
           uint32_t(mBytes[offset + 3]) << 24;
}

void CompoundFileDamage::write32(size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        mBytes[offset + i] = uint8_t(value >> (8 * i));
}

size_t CompoundFileDamage::fatEntryOffset(uint32_t sector) const
{
    // The header lists the table's sectors from byte 76, and each holds 128 entries of four bytes.
    // For sector 130, the second listed table sector is used, at entry 2, byte 8. The header has
    // room for 109 table sectors, so the sector must be below 13952.
    const uint32_t fatSector = read32(76 + 4 * (sector / (kSectorSize / 4)));
    // Sector 0 begins after the 512-byte header, hence the added one.
    return (size_t(fatSector) + 1) * kSectorSize + 4 * (sector % (kSectorSize / 4));
}

uint32_t CompoundFileDamage::startSector(const std::u16string& name) const
{
    uint32_t sector = directoryStart();
    // The guard ends the walk after 64 directory sectors, 256 entries, even if the chain loops.
    for (int guard = 0; guard < 64 && sector != CompoundFileDamage::kEndOfChain; ++guard, sector = nextSector(sector)) {
        for (size_t slot = 0; slot < kSectorSize / kEntrySize; ++slot) {
            const size_t offset = (size_t(sector) + 1) * kSectorSize + slot * kEntrySize;
            const size_t nameBytes = size_t(mBytes[offset + 64]) | size_t(mBytes[offset + 65]) << 8;
            std::u16string entryName;
            // The stored length counts the closing zero: "leaf" has 10 bytes, and the loop takes
            // four characters. The second condition keeps it inside the 64-byte name field.
            for (size_t i = 0; i + 2 < nameBytes && i + 1 < 64; i += 2)
                entryName += char16_t(mBytes[offset + i] | mBytes[offset + i + 1] << 8);
            // The first match wins, whatever storage it is in, so names aimed at must be unique in
            // the file.
            if (entryName == name)
                return read32(offset + 116);
        }
    }
    ADD_FAILURE() << "no directory entry of that name";
    return CompoundFileDamage::kEndOfChain;
}

bool independentDump(const std::string& posixPath, std::vector<std::string>& lines, std::string& skipReason)
{
    const std::string python = pythonWithOlefile();
    if (python.empty()) {
        // Set only here, so callers can tell a missing reader from one that failed.
        skipReason = "no python3 with the olefile module (Debian package python3-olefile)";
        return false;
    }
    // Error output is merged in, so that a failing script's message reaches `lines`. The quoting
    // allows spaces in the path but no single quote.
    const std::string command = python + " '" TYHV_OLEFILE_DUMP "' '" + posixPath + "' 2>&1";
    return runCapturing(command, lines);
}

void BrqDrawingTest::SetUp()
{
    TyHvHost::start();
    mFolder.makeFolder("temp");
    mEnvironment.set("TMP", mFolder.path() + "/temp");
    // With TEMP gone, TMP alone names the temporary folder, which lies inside the test's own
    // folder.
    mEnvironment.remove("TEMP");
    mpDb = std::make_unique<TyDbDatabase>();
}

void BrqDrawingTest::TearDown()
{
    // The database must go while the host still runs; left to the member's destructor, it would
    // outlive it.
    mpDb.reset();
    TyHvHost::stop();
}

TyString BrqDrawingTest::writtenFile(const std::string& name, const TreeNode& tree)
{
    const TyString path = mFolder.windowsPath(name);
    writeFile(path, tree);
    return path;
}

std::unique_ptr<TyDbDatabase> BrqDrawingTest::reopened(TyDbDatabase* pDatabase, bool asText)
{
    const TyString path = mFolder.windowsPath(asText ? "drawing.dxf" : "drawing.dwg");
    // Constructed with false, unlike the drawing made in set-up, because its content is to come
    // from the file.
    auto pReopened = std::make_unique<TyDbDatabase>(false);
    if (asText) {
        EXPECT_EQ(pDatabase->dxfOut(path), Tyrn::eOk);
        EXPECT_EQ(pReopened->dxfIn(path), Tyrn::eOk);
    } else {
        EXPECT_EQ(pDatabase->saveAs(path), Tyrn::eOk);
        EXPECT_EQ(pReopened->readDwgFile(path), Tyrn::eOk);
    }
    return pReopened;
}

TyDbObjectId BrqDrawingTest::namedObject(TyDbDatabase* pDatabase, const char16_t* key) const
{
    TyDbObjectPointer<TyDbDictionary> pNamedObjects(pDatabase->namedObjectsDictionaryId(), TyDb::kForRead);
    TyDbObjectId id;
    if (pNamedObjects.openStatus() == Tyrn::eOk)
        pNamedObjects->getAt(key, id);
    return id;
}
