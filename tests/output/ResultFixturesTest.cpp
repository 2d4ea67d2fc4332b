// The committed projection results of tests/fixtures: what make_result_fixtures writes today,
// and what they decode to.
#include "ResultStreamTestSupport.h"
#include "TyHvResultFixtures.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

std::vector<uint8_t> fixtureFile(const std::string& name)
{
    // A file that cannot be opened gives an empty vector and no message of its own. The tests
    // notice it later, through the byte comparison or a reading status other than eOk.
    std::ifstream file(std::string(TYHV_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(ResultStreamTest, CommittedFixturesAreWhatTheWriterWrites)
{
    // Compares byte for byte, so a change to the writer's format or to a fixture's shape fails
    // here until the committed files are written anew.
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
    // The cylinder has fewer edges than segments, 4 against 6, so the two counts cannot be swapped
    // unnoticed. It alone carries an image, and the section alone a fill, here of 4 curves.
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
        // One recorded line describes a whole edge and can hold several hidden segments, so the
        // search goes on within the line from one character past the last find.
        for (const std::string& line : output.lines())
            for (size_t at = line.find(" hidden"); at != std::string::npos; at = line.find(" hidden", at + 1))
                ++hidden;
        EXPECT_EQ(hidden, c.hidden);
    }
}

// What a view of the plate shows, curve by curve: visible and hidden lines and arcs, the edges
// on a detail boundary, the section fill's loops, and where the hole's curves lie along x (in
// the engine's centimetres).
class PlateViewTally : public tybr::DVO::DrawingViewOutputInterface {
public:
    struct Tally {
        int visibleLines = 0;
        int hiddenLines = 0;
        int arcs = 0;
        int cutBoundaryEdges = 0;
        int fillLoops = 0;
        // Both start values lie beyond any extent used here, so the first curve of the hole
        // replaces them. Without such a curve they stay and fail the comparison.
        double holeLeft = 1e300;
        double holeRight = -1e300;
    };

    void beginBodyInstance(const tybr::DVO::BodyInstanceInfo&) override {}
    void endBodyInstance() override {}
    void outputEdge(tybr::DVO::EdgeInfo& edge) override
    {
        // The receiver owns the full curve and the thread and frees them here; either may be null,
        // which delete allows. The segment curves stay with the reader, which uses them again, and
        // must not be deleted.
        delete edge.mpFullCurve;
        delete edge.mpThreadInfo;
        // Counted once for the edge, however many segments it has.
        if (edge.mFeatureTypeBits & tybr::DVO::EdgeInfo::kOnDetailCutBoundary)
            ++mTally.cutBoundaryEdges;
        for (const tybr::DVO::EdgeInfo::Segment& segment : edge.mSegments)
            countSegment(edge, *segment.first, segment.second);
    }
    void outputBodyHatch(const tybr::DVO::BodyHatch& hatch) override
    {
        // Adds up the loops over all regions of all boundaries: a region of two loops and a region
        // of one count as 3.
        for (const tybr::DVO::HatchBoundary* pBoundary : hatch.mBoundaries)
            for (const tybr::DVO::HatchBoundary::Region& region : pBoundary->mRegions)
                mTally.fillLoops += int(region.length());
    }

    const Tally& tally() const { return mTally; }

private:
    // The hole is the feature of every curve that is neither the plate's (1) nor the cut's (3).
    static constexpr uint32_t kHoleFeature = 2;

    void countSegment(const tybr::DVO::EdgeInfo& edge, const TyGeCurve3d& curve, bool visible)
    {
        // Arcs are counted whether visible or hidden, and a curve of any other type counts as a
        // line.
        if (curve.type() == TyGe::kCircArc3d)
            ++mTally.arcs;
        else
            ++(visible ? mTally.visibleLines : mTally.hiddenLines);
        // Comes after the counting on purpose: each curve is tallied, but just the hole's curves
        // widen its extent.
        if (edge.mFeatureId != kHoleFeature)
            return;
        const TyGeBoundBlock3d extents = curve.orthoBoundBlock();
        mTally.holeLeft = std::min(mTally.holeLeft, extents.minPoint().x);
        mTally.holeRight = std::max(mTally.holeRight, extents.maxPoint().x);
    }

    Tally mTally;
};

TEST_F(ResultStreamTest, PlateResultsShowTheirViewsOfTheHole)
{
    struct Case {
        const char* name;
        uint64_t sourceViewId;
        int visibleLines;
        int hiddenLines;
        int arcs;
        int cutBoundaryEdges;
        int fillLoops;
        double holeLeft;
        double holeRight;
    };
    // The hole runs from 4 to 6 along x, and in the moved results from 5 to 7: the same width of
    // 2, shifted by 1, with the counts unchanged. A moved result names the same source view as the
    // one it follows, so the extents are what tells the two apart.
    const Case cases[] = {
        {"plate_base.hvr", 201, 4, 2, 0, 0, 0, 4, 6},
        {"plate_projected.hvr", 202, 4, 0, 1, 0, 0, 4, 6},
        {"plate_section.hvr", 203, 8, 0, 2, 0, 2, 4, 6},
        {"plate_detail.hvr", 204, 2, 2, 2, 2, 0, 4, 6},
        {"plate_base_moved.hvr", 201, 4, 2, 0, 0, 0, 5, 7},
        {"plate_projected_moved.hvr", 202, 4, 0, 1, 0, 0, 5, 7},
        {"plate_section_moved.hvr", 203, 8, 0, 2, 0, 2, 5, 7},
        {"plate_detail_moved.hvr", 204, 2, 2, 2, 2, 0, 5, 7},
        {"plate_model_space.hvr", 205, 4, 2, 0, 0, 0, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader keeps records from one reading to the next; the reset lets each result start
        // as if it were the first.
        tybr::DVO::ResultReader::resetCurrentRecords();
        std::vector<uint8_t> bytes = fixtureFile(c.name);
        PlateViewTally tally;
        tybr::DVO::ResultReader reader(bytes.data(), bytes.size(), &tally);
        reader.readAll();
        EXPECT_EQ(reader.status(), Tyrn::eOk);
        EXPECT_EQ(reader.sourceDrawingViewId(), c.sourceViewId);
        EXPECT_EQ(tally.tally().visibleLines, c.visibleLines);
        EXPECT_EQ(tally.tally().hiddenLines, c.hiddenLines);
        EXPECT_EQ(tally.tally().arcs, c.arcs);
        EXPECT_EQ(tally.tally().cutBoundaryEdges, c.cutBoundaryEdges);
        EXPECT_EQ(tally.tally().fillLoops, c.fillLoops);
        EXPECT_NEAR(tally.tally().holeLeft, c.holeLeft, 1e-9);
        EXPECT_NEAR(tally.tally().holeRight, c.holeRight, 1e-9);
    }
}

}
