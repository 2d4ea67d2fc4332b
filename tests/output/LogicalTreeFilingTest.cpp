// Filing of a view's logical tree inside the view's record: binary and text round trips through
// the stand-in's memory filers, the order and width of every field, the older layout of drawings
// with view record version 0, and records that are damaged or cut short.
#include "LogicalTreeTestSupport.h"

#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyResbuf.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "output/TyHvDrawingViewOutput.h"

#include "TyHvFailingAllocation.h"
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// These are the record versions handed to the reading methods, separate from the drawing version
// set on a filer. Version 1 is the layout that the writing methods produce, and 2 is refused as
// too new.
constexpr int32_t kCurrentVersion = 1;
constexpr int32_t kOlderVersion = 0;
// The two halves, 0x01234567 and 0x89ABCDEF, differ, so a record that swaps them or drops one is
// noticed.
constexpr uint64_t kSmallBodyId = 0x0123456789ABCDEFull;

// Where the counts of the small tree stand in its binary record.
struct CountPositions {
    // Minus one means that a position was not noted. walkSmallTree fills these in, and the damage
    // tests later write bad counts there.
    int64_t mBodies = -1;
    int64_t mFeatures = -1;
    int64_t mEdges = -1;
    int64_t mSegments = -1;
    int64_t mPairs = -1;
};

// Reads one value of the kind expected and checks it.
template <class T, class Read>
void expectValue(TyDbMemoryDwgFiler& filer, Read read, const T& expected, const char* what)
{
    // T comes from the expected value and must be the very type the filer method reads, which is
    // why callers spell out int32_t(1) or uint8_t(0x21). A failed ASSERT leaves only this helper;
    // the caller goes on with its next field.
    T value{};
    ASSERT_EQ((filer.*read)(&value), Tyrn::eOk) << what;
    EXPECT_EQ(value, expected) << what;
}

// Copies the items of `source` from its start into `target`, `edit` changing item `index`, and
// stops before item `end`.
void copyItems(TyDbMemoryDxfFiler& source, TyDbMemoryDxfFiler& target, size_t end = SIZE_MAX, size_t index = SIZE_MAX,
               const std::function<void(resbuf&)>& edit = nullptr)
{
    // Rewinding first lets one written record serve many copies. The target is left at its end, so
    // callers rewind it before reading.
    source.rewind();
    for (size_t i = 0; i < source.itemCount() && i < end; ++i) {
        resbuf item{};
        ASSERT_EQ(source.readItem(&item), Tyrn::eOk);
        // The change is made to the item just read, before it is written to the target. The
        // default index of SIZE_MAX matches no item, which gives a plain copy.
        if (i == index && edit)
            edit(item);
        ASSERT_EQ(target.writeItem(item), Tyrn::eOk);
    }
}

// Looks at the items by index and leaves the filer's reading position alone.
std::vector<int> groupCodesOf(const TyDbMemoryDxfFiler& filer)
{
    std::vector<int> codes;
    for (size_t i = 0; i < filer.itemCount(); ++i)
        codes.push_back(filer.groupCodeAt(i));
    return codes;
}

void append(std::vector<int>& codes, std::initializer_list<int> more)
{
    codes.insert(codes.end(), more);
}

// A binary filer that, like a stream without a position, cannot say how much it still holds.
class PositionlessDwgFiler : public TyDbMemoryDwgFiler {
public:
    using TyDbMemoryDwgFiler::TyDbMemoryDwgFiler;
    // Zero bytes left is reported even when data remains. A reader that compared counts with this
    // number alone would refuse every record, so it must notice that the filer has no usable
    // position.
    int64_t tell() const override { return 0; }
    Tyrn::ErrorStatus seek(int64_t, int) override { return Tyrn::eNotApplicable; }
    size_t bytesLeft() const override { return 0; }
};

}

// Two trees are used below. The base fixture's sample tree is for round trips, the small tree for
// exact layout. fillSmallTree, walkSmallTree and smallTreeGroupCodes describe the same record
// three times, so a change to the layout has to be made in all of them.
class LogicalTreeFilingTest : public LogicalTreeTest {
protected:
    // One body, feature and edge, the edge with one visible segment, a line segment as its full
    // curve and thread data with one pair: every count of the record is there, once.
    void fillSmallTree(TyDbViewRepLogical& tree)
    {
        TyDbBodyInstanceRep* pBody = tree.addBodyInstanceRep(kSmallBodyId);
        pBody->setGuid(sampleGuid());
        pBody->setFlags(0x21);
        pBody->setOccPath({5});
        // A negative edge index is valid and must come back as -1, so the field has to be written
        // as a signed value.
        TyDbEdgeRep* pEdge = pBody->addFeatureRep(6)->addEdgeRep(-1);
        pEdge->setEdgeType(2);
        // Kept for walkSmallTree to compare with. Filling another small tree replaces it, so a
        // walk matches only the tree filled last.
        mSmallEntity = addEntity();
        pEdge->addEdgeSegment({mSmallEntity, true});
        pEdge->setEdgeFeatureType(0x2);
        // The curve and the thread data below are handed to the edge, and the test does not delete
        // them afterwards.
        pEdge->setFullEdgeCurve(new TyGeLineSeg3d(TyGePoint3d(1.0, 2.0, 3.0), TyGePoint3d(4.0, 5.0, 6.0)));
        auto* pInfo = new tybr::DVO::ThreadInfo;
        pInfo->mFaceId = 7;
        pInfo->mPairs.append(std::pair<uint32_t, uint32_t>(8u, 9u));
        pInfo->mAxisPoint.set(0.5, 0.0, 0.0);
        pInfo->mAxisDirection.set(0.0, 1.0, 0.0);
        pEdge->setThreadInfo(pInfo);
    }

    // Reads the small tree's binary record value by value in the order and width it must have,
    // noting where its counts stand.
    CountPositions walkSmallTree(TyDbMemoryDwgFiler& filer, bool idInHalves)
    {
        using F = TyDbMemoryDwgFiler;
        // Each position is taken just before its count is read, so it points at the first byte of
        // the count and can be used to overwrite it.
        CountPositions positions;
        const GUID guid = sampleGuid();
        positions.mBodies = filer.tell();
        expectValue(filer, &F::readInt32, int32_t(1), "body count");
        // Older drawing versions have no 64-bit field, so an id is split into two 32-bit values
        // with the high half first. The occurrence path further down follows the same rule.
        if (idInHalves) {
            expectValue(filer, &F::readUInt32, uint32_t(kSmallBodyId >> 32), "body id, high half");
            expectValue(filer, &F::readUInt32, uint32_t(kSmallBodyId), "body id, low half");
        } else {
            expectValue(filer, &F::readUInt64, kSmallBodyId, "body id");
        }
        expectValue(filer, &F::readUInt32, uint32_t(guid.Data1), "GUID Data1");
        expectValue(filer, &F::readUInt16, uint16_t(guid.Data2), "GUID Data2");
        expectValue(filer, &F::readUInt16, uint16_t(guid.Data3), "GUID Data3");
        for (uint8_t byte : guid.Data4)
            expectValue(filer, &F::readUInt8, byte, "GUID Data4");
        expectValue(filer, &F::readUInt8, uint8_t(0x21), "flags");
        // A 4 x 4 identity matrix as 16 values: i % 5 is 0 for 0, 5, 10 and 15, which are the
        // places on the diagonal.
        for (int i = 0; i < 16; ++i)
            expectValue(filer, &F::readDouble, i % 5 == 0 ? 1.0 : 0.0, "transform");
        // The path length is read as unsigned, unlike the counts of bodies, features, edges,
        // segments and pairs, which are signed and can therefore be negative in a damaged record.
        expectValue(filer, &F::readUInt32, uint32_t(1), "path length");
        if (idInHalves) {
            expectValue(filer, &F::readUInt32, uint32_t(0), "path element, high half");
            expectValue(filer, &F::readUInt32, uint32_t(5), "path element, low half");
        } else {
            expectValue(filer, &F::readUInt64, uint64_t(5), "path element");
        }
        positions.mFeatures = filer.tell();
        expectValue(filer, &F::readInt32, int32_t(1), "feature count");
        expectValue(filer, &F::readUInt32, uint32_t(6), "feature id");
        positions.mEdges = filer.tell();
        expectValue(filer, &F::readInt32, int32_t(1), "edge count");
        expectValue(filer, &F::readInt32, int32_t(-1), "edge index");
        expectValue(filer, &F::readUInt32, uint32_t(2), "view edge type");
        positions.mSegments = filer.tell();
        expectValue(filer, &F::readInt32, int32_t(1), "segment count");
        TyDbSoftPointerId entityId;
        EXPECT_EQ(filer.readSoftPointerId(&entityId), Tyrn::eOk);
        EXPECT_EQ(entityId, mSmallEntity);
        expectValue(filer, &F::readBool, true, "segment visible");
        expectValue(filer, &F::readUInt32, uint32_t(2), "feature-type bits");
        // A flag stands before each optional part. The curve follows with its kind first, because
        // the kind decides what has to be read after it.
        expectValue(filer, &F::readBool, true, "full curve present");
        expectValue(filer, &F::readInt32, int32_t(TyGe::kLineSeg3d), "curve kind");
        expectValue(filer, &F::readPoint3d, TyGePoint3d(1.0, 2.0, 3.0), "curve start");
        expectValue(filer, &F::readPoint3d, TyGePoint3d(4.0, 5.0, 6.0), "curve end");
        expectValue(filer, &F::readBool, true, "thread info present");
        expectValue(filer, &F::readInt32, int32_t(7), "thread face");
        positions.mPairs = filer.tell();
        expectValue(filer, &F::readInt32, int32_t(1), "pair count");
        expectValue(filer, &F::readUInt32, uint32_t(8), "pair, first");
        expectValue(filer, &F::readUInt32, uint32_t(9), "pair, second");
        expectValue(filer, &F::readPoint3d, TyGePoint3d(0.5, 0.0, 0.0), "axis point");
        expectValue(filer, &F::readVector3d, TyGeVector3d(0.0, 1.0, 0.0), "axis direction");
        // Nothing may follow the last field; a field added at the end of the record would show
        // here.
        EXPECT_EQ(filer.bytesLeft(), 0u);
        return positions;
    }

    // The group codes the small tree's text record must have.
    static std::vector<int> smallTreeGroupCodes(bool idInHalves)
    {
        std::vector<int> codes{90};
        if (idInHalves)
            append(codes, {91, 92});
        else
            append(codes, {160});
        // The GUID gives 90, 70, 70 and eight groups of 280. The ninth 280 is the body's flags.
        append(codes, {90, 70, 70, 280, 280, 280, 280, 280, 280, 280, 280, 280});
        // Sixteen groups of code 40 for the transform; the count comes first in this form of
        // insert.
        codes.insert(codes.end(), 16, 40);
        append(codes, {90});
        if (idInHalves)
            append(codes, {91, 92});
        else
            append(codes, {160});
        // The first six 90s are feature count, feature id, edge count, edge index, edge type and
        // segment count. With the id in one group the whole record has 52 items, and the damage
        // tests rely on their positions.
        append(codes, {90, 90, 90, 90, 90, 90, 330, 290, 90, 290, 90, 10, 10, 290, 90, 90, 90, 90, 10, 11});
        return codes;
    }

    TyDbObjectId mSmallEntity;
};

TEST_F(LogicalTreeFilingTest, BinaryRoundTripKeepsEveryField)
{
    struct Case { const char* what; TyDb::FilerType filerType; TyDb::TyDbDwgVersion version; };
    // Drawing files are tried with ids whole and in halves. Undo and copy filers are included
    // because they must carry the complete record as well.
    const Case cases[] = {
        {"drawing file", TyDb::kFileFiler, TyDb::kDHL_CURRENT},
        {"drawing file of the 32-bit halves", TyDb::kFileFiler, TyDb::kDHL_OldInt64Last},
        {"undo record", TyDb::kUndoFiler, TyDb::kDHL_CURRENT},
        {"copy", TyDb::kCopyFiler, TyDb::kDHL_NewInt64First},
    };
    TyDbViewRepLogical tree;
    fillSampleTree(tree);
    // Trees are compared through this description, so a field is covered only if describe prints
    // it.
    const std::string expected = describe(tree);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDwgFiler filer(db(), c.filerType);
        filer.setDwgVersion(c.version);
        EXPECT_EQ(tree.dwgOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        TyDbViewRepLogical read;
        // This body must be gone after reading: the record replaces the content of the tree and is
        // not added to it.
        read.addBodyInstanceRep(99);
        EXPECT_EQ(read.dwgInFields(&filer, kCurrentVersion), Tyrn::eOk);
        EXPECT_EQ(describe(read), expected);
        EXPECT_EQ(filer.bytesLeft(), 0u);
    }
}

TEST_F(LogicalTreeFilingTest, TextRoundTripKeepsEveryField)
{
    TyDbViewRepLogical tree;
    fillSampleTree(tree);
    const std::string expected = describe(tree);
    for (const TyDb::TyDbDwgVersion version : {TyDb::kDHL_CURRENT, TyDb::kDHL_OldInt64Last}) {
        SCOPED_TRACE(version);
        TyDbMemoryDxfFiler written(db());
        written.setDwgVersion(version);
        EXPECT_EQ(tree.dxfOutFields(&written), Tyrn::eOk);
        // Through the plain text form too, as a text drawing carries it.
        TyDbMemoryDxfFiler filer(db());
        // The reading filer needs the writer's version, which decides whether an id is one group
        // of code 160 or a pair of 91 and 92.
        filer.setDwgVersion(version);
        ASSERT_EQ(filer.fromText(written.toText()), Tyrn::eOk);
        TyDbViewRepLogical read;
        EXPECT_EQ(read.dxfInFields(&filer, kCurrentVersion), Tyrn::eOk);
        EXPECT_EQ(describe(read), expected);
        // All items must be used up; a leftover one would be taken for the start of whatever
        // follows in the view's record.
        EXPECT_TRUE(filer.atEOF());
    }
}

// A round trip still succeeds when writer and reader change in the same way, although existing
// drawings could then no longer be read. This test and the next one fix the layout itself.
TEST_F(LogicalTreeFilingTest, BinaryFieldsComeInTheirOrderAndWidth)
{
    TyDbViewRepLogical tree;
    fillSmallTree(tree);
    for (const bool inHalves : {false, true}) {
        SCOPED_TRACE(inHalves ? "version 27" : "version 33");
        TyDbMemoryDwgFiler filer(db());
        filer.setDwgVersion(inHalves ? TyDb::kDHL_OldInt64Last : TyDb::kDHL_CURRENT);
        tree.dwgOutFields(&filer);
        filer.rewind();
        walkSmallTree(filer, inHalves);
    }
}

TEST_F(LogicalTreeFilingTest, TextGroupsComeInTheirOrder)
{
    TyDbViewRepLogical tree;
    fillSmallTree(tree);
    for (const bool inHalves : {false, true}) {
        SCOPED_TRACE(inHalves ? "version 27" : "version 33");
        TyDbMemoryDxfFiler filer(db());
        filer.setDwgVersion(inHalves ? TyDb::kDHL_OldInt64Last : TyDb::kDHL_CURRENT);
        tree.dxfOutFields(&filer);
        // The complete list is compared, so a missing, extra or exchanged group fails even where
        // its value would have been harmless.
        EXPECT_EQ(groupCodesOf(filer), smallTreeGroupCodes(inHalves));
    }
}

TEST_F(LogicalTreeFilingTest, AnEdgeWithoutCurveOrThreadEndsWithTwoFalseFlags)
{
    // The edge stands alone, without a feature above it: an edge writes its own index and type and
    // needs no parent for that.
    TyDbEdgeRep edge(3, 16);
    edge.setEdgeFeatureType(5);
    TyDbMemoryDwgFiler binary(db());
    EXPECT_EQ(edge.dwgOutFields(&binary), Tyrn::eOk);
    binary.rewind();
    using F = TyDbMemoryDwgFiler;
    expectValue(binary, &F::readInt32, int32_t(3), "index");
    expectValue(binary, &F::readUInt32, uint32_t(16), "type");
    expectValue(binary, &F::readInt32, int32_t(0), "segment count");
    expectValue(binary, &F::readUInt32, uint32_t(5), "bits");
    expectValue(binary, &F::readBool, false, "full curve present");
    expectValue(binary, &F::readBool, false, "thread info present");
    EXPECT_EQ(binary.bytesLeft(), 0u);

    TyDbMemoryDxfFiler text(db());
    EXPECT_EQ(edge.dxfOutFields(&text), Tyrn::eOk);
    EXPECT_EQ(groupCodesOf(text), (std::vector<int>{90, 90, 90, 90, 290, 290}));
    text.rewind();
    // Steps over index, type, segment count and bits, the four groups of code 90, to reach the two
    // flags.
    for (int i = 0; i < 4; ++i) {
        resbuf skipped{};
        text.readItem(&skipped);
    }
    for (int i = 0; i < 2; ++i) {
        resbuf flag{};
        ASSERT_EQ(text.readItem(&flag), Tyrn::eOk);
        EXPECT_EQ(flag.resval.rint, 0);
    }
}

TEST_F(LogicalTreeFilingTest, OlderLayoutNumbersEdgesAcrossGroupsInReadingOrder)
{
    // Version 0 of a drawing file: no GUID, path, edge index, bits, curve or thread data; a
    // feature holds groups of edges of one type.
    TyDbMemoryDwgFiler filer(db(), TyDb::kFileFiler);
    filer.writeInt32(1);
    // The id needs more than 32 bits, 5 in the high half and 2 in the low one, so an id cut to its
    // low half would not be found below.
    filer.writeUInt64(0x500000002ull);
    filer.writeUInt8(0x20);
    // The diagonal holds 2.0 rather than 1.0, so the check of the transform cannot be met by an
    // identity matrix that was merely left in place.
    for (int i = 0; i < 16; ++i)
        filer.writeDouble(i % 5 == 0 ? 2.0 : 0.0);
    filer.writeInt32(1);
    filer.writeUInt32(11);
    filer.writeInt32(2);
    std::vector<TyDbObjectId> entities;
    // Two groups: type 8 with two edges and type 32 with three. The type is written once for a
    // group and must reach every edge in it.
    for (const auto& [edgeType, edgeCount] : {std::pair{8u, 2}, std::pair{32u, 3}}) {
        filer.writeUInt32(edgeType);
        filer.writeInt32(edgeCount);
        for (int e = 0; e < edgeCount; ++e) {
            filer.writeInt32(1);
            // Each edge gets an entity of its own, in writing order, so that entities[index - 1]
            // tells which edge ended up under which index.
            entities.push_back(addEntity());
            filer.writeSoftPointerId(entities.back());
            filer.writeBool(e % 2 == 0);
        }
    }
    filer.rewind();

    TyDbViewRepLogical tree;
    ASSERT_EQ(tree.dwgInFields(&filer, kOlderVersion), Tyrn::eOk);
    EXPECT_EQ(filer.bytesLeft(), 0u);
    const TyDbBodyInstanceRep* pBody = tree.getBodyInstanceRep(0x500000002ull);
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(pBody->flags(), 0x20);
    EXPECT_EQ(pBody->transform()(1, 1), 2.0);
    // The older record has no GUID and no path, so both must come out zero and empty, not filled
    // from the bytes that follow.
    EXPECT_EQ(pBody->guid().Data1, 0u);
    EXPECT_TRUE(pBody->occPath().empty());
    const TyDbFeatureRep* pFeature = pBody->getFeatureRep(11);
    ASSERT_NE(pFeature, nullptr);
    ASSERT_EQ(pFeature->edgeRepLength(), 5);
    const uint32_t types[] = {8, 8, 32, 32, 32};
    // Numbering starts at 1 and runs on across groups: the first group gives edges 1 and 2, the
    // second 3, 4 and 5. Starting again in the second group would make duplicate indices.
    for (int32_t index = 1; index <= 5; ++index) {
        SCOPED_TRACE(index);
        const TyDbEdgeRep* pEdge = pFeature->getEdgeRep(index);
        ASSERT_NE(pEdge, nullptr);
        EXPECT_EQ(pEdge->edgeType(), types[index - 1]);
        EXPECT_TRUE(pEdge->hasViewEntity(entities[size_t(index - 1)]));
        EXPECT_EQ(pEdge->parent(), pFeature);
    }
}

TEST_F(LogicalTreeFilingTest, OlderTextLayoutReadsLikeTheBinaryOne)
{
    // The filer type matters as much as the version passed later, since version 0 means the older
    // layout only for a drawing file.
    TyDbMemoryDxfFiler filer(db(), TyDb::kFileFiler);
    filer.writeInt32(90, 1);
    filer.writeInt64(160, 0x500000002ll);
    // As a signed byte 0x80 is -128. The flags must still read as 0x80, so the value may not be
    // widened with its sign.
    filer.writeInt8(280, int8_t(0x80));
    for (int i = 0; i < 16; ++i)
        filer.writeDouble(40, i % 5 == 0 ? 1.0 : 0.0);
    filer.writeInt32(90, 1);
    filer.writeUInt32(90, 11);
    filer.writeInt32(90, 2);
    const TyDbObjectId first = addEntity();
    const TyDbObjectId second = addEntity();
    // Each group here has one edge with one hidden segment: type, edge count, segment count,
    // entity and visibility.
    for (const auto& [edgeType, entityId] : {std::pair{64u, first}, std::pair{128u, second}}) {
        filer.writeUInt32(90, edgeType);
        filer.writeInt32(90, 1);
        filer.writeInt32(90, 1);
        filer.writeObjectId(330, entityId);
        filer.writeBool(290, false);
    }
    filer.rewind();

    TyDbViewRepLogical tree;
    ASSERT_EQ(tree.dxfInFields(&filer, kOlderVersion), Tyrn::eOk);
    const TyDbBodyInstanceRep* pBody = tree.getBodyInstanceRep(0x500000002ull);
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(pBody->flags(), 0x80);
    const TyDbFeatureRep* pFeature = pBody->getFeatureRep(11);
    ASSERT_NE(pFeature, nullptr);
    ASSERT_EQ(pFeature->edgeRepLength(), 2);
    EXPECT_EQ(pFeature->getEdgeRep(1)->edgeType(), 64u);
    EXPECT_TRUE(pFeature->getEdgeRep(2)->hasViewEntity(second));
    const bool kHiddenPart = false;
    // hasEdgeSegment takes the visibility to look for by address; this asks for a hidden segment.
    EXPECT_TRUE(pFeature->getEdgeRep(2)->hasEdgeSegment(&kHiddenPart));
}

TEST_F(LogicalTreeFilingTest, VersionZeroOutsideADrawingFileIsTheCurrentLayout)
{
    TyDbViewRepLogical tree;
    fillSampleTree(tree);
    // These filers carry what dwgOutFields and dxfOutFields have just written, which is the
    // current layout. A version of 0 must not send the reader to the older one, where the GUID
    // would be taken for other fields.
    for (const TyDb::FilerType filerType : {TyDb::kUndoFiler, TyDb::kCopyFiler, TyDb::kDeepCloneFiler}) {
        SCOPED_TRACE(filerType);
        TyDbMemoryDwgFiler binary(db(), filerType);
        tree.dwgOutFields(&binary);
        binary.rewind();
        TyDbViewRepLogical fromBinary;
        EXPECT_EQ(fromBinary.dwgInFields(&binary, kOlderVersion), Tyrn::eOk);
        EXPECT_EQ(describe(fromBinary), describe(tree));

        TyDbMemoryDxfFiler text(db(), filerType);
        tree.dxfOutFields(&text);
        text.rewind();
        TyDbViewRepLogical fromText;
        EXPECT_EQ(fromText.dxfInFields(&text, kOlderVersion), Tyrn::eOk);
        EXPECT_EQ(describe(fromText), describe(tree));
    }
}

TEST_F(LogicalTreeFilingTest, ANewerRecordVersionIsRefusedAndTheTreeKept)
{
    TyDbViewRepLogical tree;
    fillSampleTree(tree);
    const std::string before = describe(tree);

    TyDbMemoryDwgFiler binary(db());
    tree.dwgOutFields(&binary);
    binary.rewind();
    EXPECT_EQ(tree.dwgInFields(&binary, 2), Tyrn::eVersionTooNew);
    // The version is refused before anything is read, so the filer has not moved.
    EXPECT_EQ(binary.tell(), 0);

    TyDbMemoryDxfFiler text(db());
    tree.dxfOutFields(&text);
    text.rewind();
    EXPECT_EQ(tree.dxfInFields(&text, 2), Tyrn::eVersionTooNew);
    EXPECT_EQ(describe(tree), before);

    // Edge, feature and body can be read on their own, so each must check the version itself and
    // not count on the tree above it.
    TyDbEdgeRep edge(1);
    TyDbFeatureRep feature(1);
    TyDbBodyInstanceRep body(1);
    binary.rewind();
    EXPECT_EQ(edge.dwgInFields(&binary, 2), Tyrn::eVersionTooNew);
    EXPECT_EQ(feature.dwgInFields(&binary, 2), Tyrn::eVersionTooNew);
    EXPECT_EQ(body.dwgInFields(&binary, 2), Tyrn::eVersionTooNew);
    text.rewind();
    EXPECT_EQ(edge.dxfInFields(&text, 2), Tyrn::eVersionTooNew);
    EXPECT_EQ(feature.dxfInFields(&text, 2), Tyrn::eVersionTooNew);
    EXPECT_EQ(body.dxfInFields(&text, 2), Tyrn::eVersionTooNew);
}

TEST_F(LogicalTreeFilingTest, ADuplicateIdKeepsTheFirstChildRead)
{
    // Both bodies have id 5 but differ in flags and in their feature, which shows whose content
    // survives.
    TyDbBodyInstanceRep first(5);
    first.setFlags(1);
    first.addFeatureRep(2)->addEdgeRep(1)->addEdgeSegment({addEntity(), true});
    TyDbBodyInstanceRep second(5);
    second.setFlags(2);
    second.addFeatureRep(3)->addEdgeRep(1)->addEdgeSegment({addEntity(), true});

    TyDbMemoryDwgFiler filer(db());
    // A body writes itself without a count, so the count of two that the tree would write is put
    // in front by hand.
    filer.writeInt32(2);
    first.dwgOutFields(&filer);
    second.dwgOutFields(&filer);
    filer.rewind();
    TyDbViewRepLogical tree;
    ASSERT_EQ(tree.dwgInFields(&filer, kCurrentVersion), Tyrn::eOk);
    // The second body is dropped, but its bytes must still be read to the end. Stopping early
    // would leave the filer in the middle of the record.
    EXPECT_EQ(filer.bytesLeft(), 0u);
    // No body at index 1 means that only one was kept.
    ASSERT_EQ(tree.getBodyInstanceRepByIndex(1), nullptr);
    EXPECT_EQ(tree.getBodyInstanceRep(5)->flags(), 1);
    EXPECT_NE(tree.getBodyInstanceRep(5)->getFeatureRep(2), nullptr);

    // The same rule one level down and in text: both edges have index 7, and the first, of type 8,
    // must stay.
    TyDbFeatureRep feature(4);
    TyDbEdgeRep edgeA(7, 8);
    TyDbEdgeRep edgeB(7, 16);
    TyDbMemoryDxfFiler text(db());
    text.writeUInt32(90, 4);
    text.writeInt32(90, 2);
    edgeA.dxfOutFields(&text);
    edgeB.dxfOutFields(&text);
    text.rewind();
    ASSERT_EQ(feature.dxfInFields(&text, kCurrentVersion), Tyrn::eOk);
    ASSERT_EQ(feature.edgeRepLength(), 1);
    EXPECT_EQ(feature.getEdgeRep(7)->edgeType(), 8u);
}

TEST_F(LogicalTreeFilingTest, DamagedBinaryCountIsRefusedWithoutAllocatingAndTheTreeKept)
{
    TyDbViewRepLogical small;
    fillSmallTree(small);
    TyDbMemoryDwgFiler written(db());
    small.dwgOutFields(&written);
    written.rewind();
    // The walk over the sound record finds the counts; no position is written down as a number
    // here.
    const CountPositions positions = walkSmallTree(written, false);

    struct Case { const char* what; int64_t position; int32_t count; Tyrn::ErrorStatus expected; };
    // A count that promises more than the remaining bytes can hold gives eEndOfFile, and one below
    // zero gives eNegativeCount, at whichever level it stands.
    const Case cases[] = {
        {"bodies beyond the data", positions.mBodies, INT32_MAX, Tyrn::eEndOfFile},
        {"negative bodies", positions.mBodies, -1, Tyrn::eNegativeCount},
        {"features beyond the data", positions.mFeatures, 0x7FFFFFF0, Tyrn::eEndOfFile},
        {"edges beyond the data", positions.mEdges, 1 << 30, Tyrn::eEndOfFile},
        {"negative edges", positions.mEdges, INT32_MIN, Tyrn::eNegativeCount},
        {"segments beyond the data", positions.mSegments, INT32_MAX, Tyrn::eEndOfFile},
        {"negative segments", positions.mSegments, -7, Tyrn::eNegativeCount},
        {"thread pairs beyond the data", positions.mPairs, INT32_MAX, Tyrn::eEndOfFile},
    };
    TyDbViewRepLogical tree;
    // The tree starts with content different from the record's, so both a cleared tree and a
    // partly read one would be noticed.
    fillSampleTree(tree);
    const std::string before = describe(tree);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDwgFiler filer(db());
        filer.setData(written.data(), written.size());
        ASSERT_EQ(filer.seek(c.position, SEEK_SET), Tyrn::eOk);
        ASSERT_EQ(filer.writeInt32(c.count), Tyrn::eOk);
        // The count was overwritten in place; an unchanged size shows that nothing was inserted or
        // appended.
        ASSERT_EQ(filer.size(), written.size());
        filer.rewind();
        // Reset after the filer has been set up, so that only allocations made while reading are
        // measured.
        TyHvFailingAllocation::reset();
        EXPECT_EQ(tree.dwgInFields(&filer, kCurrentVersion), c.expected);
        EXPECT_LT(TyHvFailingAllocation::largestSize(), 4096u) << "nothing is sized to the count";
        EXPECT_EQ(filer.filerStatus(), c.expected);
        // Refused right at the count: not one child of it was read.
        const int64_t stoppedAt = filer.tell();
        int32_t damaged = 0;
        // The refusal stays in the filer's status, which has to be cleared before the filer is
        // used again to find the end of the count.
        filer.resetFilerStatus();
        ASSERT_EQ(filer.seek(c.position, SEEK_SET), Tyrn::eOk);
        ASSERT_EQ(filer.readInt32(&damaged), Tyrn::eOk);
        EXPECT_EQ(damaged, c.count);
        EXPECT_EQ(stoppedAt, filer.tell());
        EXPECT_EQ(describe(tree), before);
    }
}

TEST_F(LogicalTreeFilingTest, DamagedTextCountIsRefusedWithoutAllocatingAndTheTreeKept)
{
    TyDbViewRepLogical small;
    fillSmallTree(small);
    TyDbMemoryDxfFiler written(db());
    small.dxfOutFields(&written);
    // Items of the small tree's counts: bodies, features, edges, segments, thread pairs.
    const std::vector<int> codes = smallTreeGroupCodes(false);
    // The item numbers below are valid only while the record has exactly these groups, so this is
    // asserted before any of them is used.
    ASSERT_EQ(groupCodesOf(written), codes);
    struct Case { const char* what; size_t item; int32_t count; Tyrn::ErrorStatus expected; };
    // Modest counts are refused too: after item 37 only 14 of the 52 items remain, and 50 segments
    // of two items each would need 100.
    const Case cases[] = {
        {"bodies beyond the data", 0, INT32_MAX, Tyrn::eEndOfFile},
        {"negative bodies", 0, -1, Tyrn::eNegativeCount},
        {"features beyond the data", 32, 1000, Tyrn::eEndOfFile},
        {"edges beyond the data", 34, INT32_MAX, Tyrn::eEndOfFile},
        {"segments beyond the data", 37, 50, Tyrn::eEndOfFile},
        {"negative segments", 37, INT32_MIN, Tyrn::eNegativeCount},
        {"thread pairs beyond the data", 47, 0x10000000, Tyrn::eEndOfFile},
    };
    TyDbViewRepLogical tree;
    fillSampleTree(tree);
    const std::string before = describe(tree);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes sure that the item to be damaged is an integer group, since the edit writes to
        // rlong.
        ASSERT_EQ(codes[c.item], 90);
        TyDbMemoryDxfFiler filer(db());
        copyItems(written, filer, SIZE_MAX, c.item, [&](resbuf& item) { item.resval.rlong = c.count; });
        filer.rewind();
        TyHvFailingAllocation::reset();
        EXPECT_EQ(tree.dxfInFields(&filer, kCurrentVersion), c.expected);
        EXPECT_LT(TyHvFailingAllocation::largestSize(), 4096u) << "nothing is sized to the count";
        // The count itself was read and nothing after it.
        EXPECT_EQ(filer.position(), c.item + 1);
        EXPECT_EQ(describe(tree), before);
    }
}

TEST_F(LogicalTreeFilingTest, ARecordCutShortAnywhereLeavesTheTreeAsItWas)
{
    TyDbViewRepLogical sample;
    fillSampleTree(sample);
    TyDbMemoryDwgFiler written(db());
    sample.dwgOutFields(&written);
    TyDbViewRepLogical tree;
    fillSmallTree(tree);
    // The small tree is kept while pieces of the sample record are read. The two differ, so any
    // child taken over from a cut record changes the description.
    const std::string before = describe(tree);
    // Every length from 0 up to one byte less than the whole is tried, so each field is cut at
    // least once. ASSERT stops at the first bad length instead of reporting each one after it.
    for (size_t size = 0; size < written.size(); ++size) {
        TyDbMemoryDwgFiler filer(db());
        filer.setData(written.data(), size);
        ASSERT_NE(tree.dwgInFields(&filer, kCurrentVersion), Tyrn::eOk) << size << " bytes";
        ASSERT_EQ(describe(tree), before) << size << " bytes";
    }

    TyDbMemoryDxfFiler text(db());
    sample.dxfOutFields(&text);
    for (size_t items = 0; items < text.itemCount(); ++items) {
        TyDbMemoryDxfFiler filer(db());
        // The third argument ends the copy before that item, so the first round reads an empty
        // filer.
        copyItems(text, filer, items);
        filer.rewind();
        ASSERT_NE(tree.dxfInFields(&filer, kCurrentVersion), Tyrn::eOk) << items << " items";
        ASSERT_EQ(describe(tree), before) << items << " items";
    }
}

TEST_F(LogicalTreeFilingTest, AGroupOutOfOrderIsPushedBackAndRefused)
{
    TyDbViewRepLogical small;
    fillSmallTree(small);
    TyDbMemoryDxfFiler written(db());
    small.dxfOutFields(&written);
    const std::vector<int> codes = smallTreeGroupCodes(false);
    TyDbViewRepLogical tree;
    fillSampleTree(tree);
    const std::string before = describe(tree);
    for (size_t item = 0; item < codes.size(); ++item) {
        SCOPED_TRACE(item);
        TyDbMemoryDxfFiler filer(db());
        // A string group stands where the record has a value of its own.
        copyItems(written, filer, SIZE_MAX, item, [](resbuf& replaced) {
            // Static, because the item holds only a pointer to the text, which must still be valid
            // after the lambda returns.
            static char16_t text[] = u"out of place";
            replaced.restype = 1;
            replaced.resval.rstring = text;
        });
        filer.rewind();
        EXPECT_EQ(tree.dxfInFields(&filer, kCurrentVersion), Tyrn::eBadDxfSequence);
        // The position is that of the foreign group, not the one after it: the group was put back
        // and the caller can still read it. A bad count, in contrast, stays consumed.
        EXPECT_EQ(filer.position(), item);
        EXPECT_EQ(describe(tree), before);
    }
}

TEST_F(LogicalTreeFilingTest, ADamagedCurveIsRefusedWithTheGeometryLibrarysStatus)
{
    TyDbMemoryDwgFiler filer(db());
    filer.writeInt32(4);
    filer.writeUInt32(1);
    filer.writeInt32(0);
    filer.writeUInt32(0);
    filer.writeBool(true);
    // No curve kind has this number. The fields before it are sound, so reading gets as far as the
    // curve.
    filer.writeInt32(9999);
    filer.rewind();
    TyDbEdgeRep edge(2, 64);
    EXPECT_EQ(edge.dwgInFields(&filer, kCurrentVersion), Tyrn::eWrongObjectType);
    // The record had index 4 and type 1, both already read when the curve failed. The edge keeps 2
    // and 64, so values may be taken over only once the whole record has been read.
    EXPECT_EQ(edge.id(), 2);
    EXPECT_EQ(edge.edgeType(), 64u);
}

TEST_F(LogicalTreeFilingTest, AFilerThatCannotTellWhatIsLeftReadsWholeRecordsAndRefusesCutOnes)
{
    TyDbViewRepLogical sample;
    fillSampleTree(sample);
    PositionlessDwgFiler filer(db());
    sample.dwgOutFields(&filer);
    filer.rewind();
    TyDbViewRepLogical read;
    // The filer reports nothing left from the start, yet a complete record must be accepted.
    EXPECT_EQ(read.dwgInFields(&filer, kCurrentVersion), Tyrn::eOk);
    EXPECT_EQ(describe(read), describe(sample));

    TyDbViewRepLogical small;
    fillSmallTree(small);
    TyDbMemoryDwgFiler written(db());
    small.dwgOutFields(&written);
    written.rewind();
    // An ordinary filer is used to find and overwrite the count, since that needs tell and seek.
    const CountPositions positions = walkSmallTree(written, false);
    ASSERT_EQ(written.seek(positions.mSegments, SEEK_SET), Tyrn::eOk);
    written.writeInt32(INT32_MAX);
    PositionlessDwgFiler damaged(db());
    damaged.setData(written.data(), written.size());
    const std::string before = describe(read);
    // Without a known remainder the count cannot be refused in advance, so the failure comes while
    // reading on. Which status results is left open; only the refusal and the unchanged tree are
    // required.
    EXPECT_NE(read.dwgInFields(&damaged, kCurrentVersion), Tyrn::eOk);
    EXPECT_EQ(describe(read), before);
}
