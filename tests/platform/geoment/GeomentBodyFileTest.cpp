// Body files: a body written whole in the stand-in's small form, byte for byte, and what is
// refused.
#include "db/TyDb3dSolid.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbRegion.h"
#include "db/TyDbRevisionGuid.h"
#include "db/TyDbPoint.h"
#include "geoment/TyGeomentBodyFile.h"
#include "pal/TyPal.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

// Gives each test a freshly reset runtime and a temporary folder of its own. pathOf answers the
// path the library takes, while bytesOf reads the same file back with the standard library, so the
// check does not lean on the code under test.
class BodyFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The runtime must exist before it can be reset, and the host is set up last, on the
        // emptied runtime, so that the reset does not take away what the host put there.
        tyrxInitRuntime();
        tyrxResetRuntimeForTests();
        tydbInitHost();
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "tybody-XXXXXX").string();
        mFolder = mkdtemp(pattern.data());
    }
    void TearDown() override
    {
        // Takes the folder with everything in it, so a test need not delete the files it made.
        std::filesystem::remove_all(mFolder);
        tyrxResetRuntimeForTests();
    }
    TyString pathOf(const char* name) const { return tyFromPosixPath(mFolder + "/" + name); }
    std::vector<uint8_t> bytesOf(const char* name) const
    {
        // A file that cannot be opened gives an empty vector, which then differs from any expected
        // content.
        std::ifstream in(mFolder + "/" + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string mFolder;
};

// The little-endian bytes of a double.
std::vector<uint8_t> bytesOfDouble(double value)
{
    // Copying the bits and shifting them out puts the lowest byte first whatever the byte order of
    // the machine. For 2.0 the bits are 0x4000000000000000, which gives seven zero bytes and then
    // 0x40.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(uint8_t(bits >> (8 * i)));
    return bytes;
}

}

TEST_F(BodyFileTest, ABodyIsWrittenWithItsClassBoxAndRevisionGuid)
{
    TyDb3dSolid solid;
    ASSERT_EQ(solid.setBodyBox(TyGePoint3d(-1, 0, 0.5), TyGePoint3d(2, 3, 4)), Tyrn::eOk);
    // A new solid has no tracking switched on here, so the test enables it and keeps the GUID to
    // look for it in the file.
    auto* pRevision = TyDbRevisionGuidPE::cast(solid.queryX(TyDbRevisionGuidPE::desc()));
    ASSERT_NE(pRevision, nullptr);
    ASSERT_EQ(pRevision->enable(&solid, true), Tyrn::eOk);
    const GUID given = pRevision->getGuid(&solid);

    ASSERT_EQ(tydbSaveBodyWithoutCopying(&solid, pathOf("body.sab"), false, true, 29), Tyrn::eOk);

    // After the letters and the bytes 1, 0 come the last argument, 29, in four bytes and the
    // length of the class name, 11, in two, both with the low byte first.
    std::vector<uint8_t> expected = {'T', 'y', 'B', 'o', 'd', 'y', 1, 0, 29, 0, 0, 0, 11, 0};
    for (char c : std::string("TyDb3dSolid"))
        expected.push_back(uint8_t(c));
    // A 1 announces the box: six doubles, the least corner before the greatest.
    expected.push_back(1);
    for (double coordinate : {-1.0, 0.0, 0.5, 2.0, 3.0, 4.0})
        for (uint8_t byte : bytesOfDouble(coordinate))
            expected.push_back(byte);
    // A second 1 announces the GUID's 16 bytes. The whole file is then 14 + 11 + 1 + 48 + 1 + 16 =
    // 91 bytes long.
    expected.push_back(1);
    for (int i = 0; i < 4; ++i)
        expected.push_back(uint8_t(given.Data1 >> (8 * i)));
    // The three number fields of the GUID go low byte first, while Data4 is a byte array and keeps
    // its order.
    for (uint16_t half : {given.Data2, given.Data3})
        for (int i = 0; i < 2; ++i)
            expected.push_back(uint8_t(half >> (8 * i)));
    for (uint8_t byte : given.Data4)
        expected.push_back(byte);
    EXPECT_EQ(bytesOf("body.sab"), expected);
    // No file with the added ending .partial may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/body.sab.partial"));
}

TEST_F(BodyFileTest, AnUntrackedBodyWithoutBoxIsWrittenShort)
{
    TyDbRegion region;
    ASSERT_EQ(tydbSaveBodyWithoutCopying(&region, pathOf("region.sab"), false, true, 33), Tyrn::eOk);
    std::vector<uint8_t> expected = {'T', 'y', 'B', 'o', 'd', 'y', 1, 0, 33, 0, 0, 0, 10, 0};
    for (char c : std::string("TyDbRegion"))
        expected.push_back(uint8_t(c));
    // With neither box nor GUID a single 0 stands for each and nothing follows, so the file ends
    // after 14 + 10 + 2 = 26 bytes.
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(bytesOf("region.sab"), expected);
}

TEST_F(BodyFileTest, WhatIsNoBodyOrCannotBeWrittenIsRefusedAndLeavesTheOldFile)
{
    TyDb3dSolid solid;
    TyDbPoint point;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first case looks at it.
    std::ofstream(mFolder + "/old.sab") << "old";
    struct Case {
        const char* what;
        TyDbEntity* pEntity;
        TyString path;
        bool asText;
        Tyrn::ErrorStatus expected;
    };
    // Each row spoils one argument and keeps the others usable, so the status can be traced to
    // that argument.
    const Case cases[] = {
        {"no entity", nullptr, pathOf("old.sab"), false, Tyrn::eNullEntityPointer},
        {"no path", &solid, TyString(), false, Tyrn::eInvalidInput},
        {"no body", &point, pathOf("old.sab"), false, Tyrn::eNotThatKindOfClass},
        {"text form", &solid, pathOf("old.sab"), true, Tyrn::eNotApplicable},
        {"missing folder", &solid, pathOf("none/old.sab"), false, Tyrn::eFileAccessErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tydbSaveBodyWithoutCopying(c.pEntity, c.path, c.asText, true, 33), c.expected);
        // Checked after each refusal, so a save that emptied the target before finding the error
        // would show here.
        EXPECT_EQ(bytesOf("old.sab"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    }
}
