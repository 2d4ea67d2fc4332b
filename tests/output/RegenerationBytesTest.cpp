// Every byte a series of regenerations stores (entities with their extended data, draw order,
// the view's record with its logical tree, the tree's text filing, the extents) held to the
// digests recorded before the regeneration's inner working was made faster. A change that moves
// one stored byte shows here with the regeneration and part it is in; dump_regeneration_bytes
// writes the whole bytes of two builds for a closer look.
#include "RegenerationBytes.h"
#include "SinkTestSupport.h"
#include "TyHvHost.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> recordedDigests()
{
    std::ifstream file(TYHV_FIXTURES_DIR "/regeneration_bytes.digest");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

class RegenerationBytesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    }
    void TearDown() override { TyHvHost::stop(); }

    TyHvKindLayerEvents mEvents;
};

TEST_F(RegenerationBytesTest, SeriesOfRegenerationsStoresTheRecordedBytes)
{
    const std::vector<std::string> recorded = recordedDigests();
    ASSERT_FALSE(recorded.empty()) << "no recorded digests in tests/fixtures/regeneration_bytes.digest";
    TyHvRegenerationDigest digest;
    EXPECT_TRUE(tyhvRunRegenerationSeries(digest));
    const std::vector<std::string>& lines = digest.lines();
    ASSERT_EQ(lines.size(), recorded.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], recorded[i]) << "regeneration " << i << " of the series";
}

}
