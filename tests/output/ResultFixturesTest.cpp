// The committed projection results of tests/fixtures: what make_result_fixtures writes today,
// and what they decode to.
#include "ResultStreamTestSupport.h"
#include "TyHvResultFixtures.h"

#include <fstream>
#include <iterator>

namespace {

std::vector<uint8_t> fixtureFile(const std::string& name)
{
    std::ifstream file(std::string(TYHV_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(ResultStreamTest, CommittedFixturesAreWhatTheWriterWrites)
{
    for (const TyHvResultFixtures::Named& fixture : TyHvResultFixtures::all()) {
        SCOPED_TRACE(fixture.fileName);
        EXPECT_EQ(fixtureFile(fixture.fileName), fixture.bytes);
    }
}

TEST_F(ResultStreamTest, FixturesDecodeToTheirShapes)
{
    struct Case {
        const char* name;
        int edges;
        int segments;
        int hidden;
        int hatchCurves;
        const char16_t* label;
        bool image;
    };
    const Case cases[] = {
        {"box.hvr", 12, 12, 3, 0, u"Box", false},
        {"cylinder.hvr", 4, 6, 2, 0, u"Cylinder", true},
        {"section.hvr", 4, 4, 0, 4, u"Section A-A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = fixtureFile(c.name);
        TyHvRecordingOutput output;
        tybr::DVO::ResultReader reader(bytes.data(), bytes.size(), &output);
        reader.readAll();
        EXPECT_EQ(reader.status(), Tyrn::eOk);
        EXPECT_EQ(reader.label(), TyString(c.label));
        EXPECT_EQ(reader.imageInfo().mPresent, c.image);
        EXPECT_EQ(output.counts().bodies, 1);
        EXPECT_EQ(output.counts().bodyEnds, 1);
        EXPECT_EQ(output.counts().edges, c.edges);
        EXPECT_EQ(output.counts().segments, c.segments);
        EXPECT_EQ(output.counts().hatchCurves, c.hatchCurves);
        int hidden = 0;
        for (const std::string& line : output.lines())
            for (size_t at = line.find(" hidden"); at != std::string::npos; at = line.find(" hidden", at + 1))
                ++hidden;
        EXPECT_EQ(hidden, c.hidden);
    }
}

}
