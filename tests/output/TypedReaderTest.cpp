// The typed readers of the result stream on their own: compact matrices, strings, 64-bit lists
// and curves.
#include "ResultStreamTestSupport.h"

#include "TyHvFailingAllocation.h"
#include "ge/TyGeLinearEnt3d.h"

namespace {

using Writer = TyHvResultStreamWriter;

// Each case writes two masks and then the doubles, reads them back as a matrix, and checks all
// sixteen entries as well as how far the buffer moved.
TEST(CompactMatrix, MasksGiveUnitsAndZerosAndDoublesTheRest)
{
    struct Case {
        const char* what;
        uint16_t maskA;
        uint16_t maskB;
        std::vector<double> doubles;
        double expected[16];
        // Four bytes for the two masks plus eight for each double.
        size_t bytesRead;
    };
    // Bit i of both masks describes entry i, counted row by row. A alone means 1, B alone 0, both
    // -1, and neither means that the next double is read. In the quarter turn, bit 1 is set only
    // in A and gives 1, bit 4 is set in both and gives -1, and bits 3 and 7 are set in neither, so
    // they take 2.5 and -4.0.
    const Case cases[] = {
        {"sixteen ones", 0xFFFF, 0x0000, {}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 4},
        {"identity", 0x8421, 0x7BDE, {}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 4},
        {"sixteen minus ones", 0xFFFF, 0xFFFF, {}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 4},
        {"a quarter turn with a translation", 0x8412, 0x7B75,
         {2.5, -4.0},
         {0, 1, 0, 2.5, -1, 0, 0, -4.0, 0, 0, 1, 0, 0, 0, 0, 1}, 4 + 16},
        {"all read", 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 4 + 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer writer;
        writer.u16(c.maskA).u16(c.maskB);
        for (double d : c.doubles)
            writer.f64(d);
        tybr::Buffer buffer(writer.bytes().data(), writer.size());
        TyGeMatrix3d matrix;
        tybr::DVO::readCompactMatrix3d(buffer, matrix);
        EXPECT_EQ(buffer.status(), Tyrn::eOk);
        EXPECT_EQ(buffer.position(), c.bytesRead);
        // Index 7, for example, is row 1, column 3: the Y translation.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(matrix.entry[i / 4][i % 4], c.expected[i]) << i;
    }
}

TEST(CompactMatrix, TheWriterUsesTheMasksAndAShortMatrixChangesNothing)
{
    TyGeMatrix3d placed = TyGeMatrix3d::translation(TyGeVector3d(3, 0, -2));
    Writer writer;
    writer.compactMatrix(placed);
    // Only 3 and -2 need doubles, since the zero and the units fit in the masks: 4 + 16 = 20
    // bytes.
    EXPECT_EQ(writer.size(), 4u + 2 * 8);
    tybr::Buffer buffer(writer.bytes().data(), writer.size());
    // Starts as a scaling, so a reader that wrote nothing would be noticed.
    TyGeMatrix3d read = TyGeMatrix3d::scaling(2.0);
    tybr::DVO::readCompactMatrix3d(buffer, read);
    EXPECT_EQ(read, placed);

    // One byte short, so the second double is cut. The first is complete, yet the matrix must keep
    // all its old entries.
    tybr::Buffer cut(writer.bytes().data(), writer.size() - 1);
    TyGeMatrix3d kept = TyGeMatrix3d::scaling(2.0);
    tybr::DVO::readCompactMatrix3d(cut, kept);
    EXPECT_EQ(cut.status(), Tyrn::eEndOfFile);
    EXPECT_EQ(kept, TyGeMatrix3d::scaling(2.0));
}

TEST(TypedReaders, StringsAndListsReadTheirCountOfUnits)
{
    // The three records are read back to back, so a reader taking too few or too many bytes would
    // spoil the next one. The second number uses all 64 bits.
    Writer writer;
    writer.wideString(u"D\u00e9tail A").uint64List({1, 0xFFFFFFFFFFFFFFFF}).wideString(u"");
    tybr::Buffer buffer(writer.bytes().data(), writer.size());
    TyString text;
    TyArray<uint64_t> values;
    // Not empty beforehand, so a count of zero has to clear it.
    TyString empty(u"old");
    tybr::DVO::readWideString(buffer, text);
    tybr::DVO::readUInt64Vector(buffer, values);
    tybr::DVO::readWideString(buffer, empty);
    EXPECT_EQ(text, TyString(u"D\u00e9tail A"));
    EXPECT_EQ(values, (TyArray<uint64_t>{1, 0xFFFFFFFFFFFFFFFF}));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_EQ(buffer.status(), Tyrn::eOk);
}

TEST(TypedReaders, DamagedCountIsRefusedWithoutAllocating)
{
    Writer writer;
    // The count claims 2147483647 units, but only eight bytes follow.
    writer.u32(0x7FFFFFFF).u64(1);
    {
        tybr::Buffer buffer(writer.bytes().data(), writer.size());
        // Unlike the compact matrix, a refused string or list is emptied and does not keep its old
        // content.
        TyString text(u"kept?");
        // Reset right before the read, so that the largest size measured belongs to the read and
        // not to the setup.
        TyHvFailingAllocation::reset();
        tybr::DVO::readWideString(buffer, text);
        EXPECT_LT(TyHvFailingAllocation::largestSize(), 64u) << "nothing is sized to the count";
        EXPECT_EQ(buffer.status(), Tyrn::eInvalidInput);
        EXPECT_TRUE(text.isEmpty());
        EXPECT_TRUE(buffer.atEnd());
    }
    {
        tybr::Buffer buffer(writer.bytes().data(), writer.size());
        TyArray<uint64_t> values = {5, 6};
        TyHvFailingAllocation::reset();
        tybr::DVO::readUInt64Vector(buffer, values);
        EXPECT_LT(TyHvFailingAllocation::largestSize(), 64u) << "nothing is sized to the count";
        EXPECT_EQ(buffer.status(), Tyrn::eInvalidInput);
        EXPECT_TRUE(values.isEmpty());
    }
    {
        Writer thread;
        // Here the damaged count is the second field, with eight bytes behind it.
        thread.u32(1).u32(0x7FFFFFFF).u32(1).u32(2);
        tybr::Buffer buffer(thread.bytes().data(), thread.size());
        tybr::DVO::ThreadInfo info;
        tybr::DVO::readThreadInfo(buffer, info);
        EXPECT_EQ(buffer.status(), Tyrn::eInvalidInput);
        EXPECT_TRUE(info.mPairs.isEmpty());
    }
    {
        Writer hatch;
        // The count comes last, so nothing at all follows it.
        hatch.u64(5).u32(0x7FFFFFFF);
        tybr::Buffer buffer(hatch.bytes().data(), hatch.size());
        tybr::DVO::BodyHatch record;
        tybr::DVO::readBodyHatch(buffer, record);
        EXPECT_EQ(buffer.status(), Tyrn::eInvalidInput);
        EXPECT_TRUE(record.mBoundaries.isEmpty());
    }
}

// Reads four records in a row: no curve, a segment, a 3d kind that is not known, and a 2d kind
// that gives no curve.
TEST(TypedReaders, CurveKindsNoneListedAndUnknown)
{
    TyGeLineSeg3d seg(TyGePoint3d(1, 2, 3), TyGePoint3d(4, 5, 6));
    TyGeLineSeg3d kept;
    Writer writer;
    writer.curve3d(nullptr).curve3d(&seg).u32(77).u32(14);
    tybr::Buffer buffer(writer.bytes().data(), writer.size());

    // Points at a real object, so the null after the first read must have been written by the
    // reader.
    TyGeCurve3d* pCurve = &kept;
    tybr::DVO::readCurve3d(buffer, pCurve);
    EXPECT_EQ(pCurve, nullptr);
    tybr::DVO::readCurve3d(buffer, pCurve);
    ASSERT_NE(pCurve, nullptr);
    // The curve read is the caller's to delete.
    std::unique_ptr<TyGeCurve3d> pRead(pCurve);
    EXPECT_EQ(TyHvRecordingOutput::describe(pCurve), "LineSeg3d (1,2,3)-(4,5,6)");
    // An unknown kind leaves the pointer as it was and is no error; only its four-byte number is
    // consumed, as the next read and atEnd confirm.
    TyGeCurve3d* pUntouched = &kept;
    tybr::DVO::readCurve3d(buffer, pUntouched);
    EXPECT_EQ(pUntouched, &kept);
    TyGeCurve2d* p2d = nullptr;
    tybr::DVO::readCurve2d(buffer, p2d);
    EXPECT_EQ(p2d, nullptr);
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_EQ(buffer.status(), Tyrn::eOk);

    // Four bytes for the missing curve, four for the segment's kind, then 30 bytes where its six
    // doubles need 48. The cut curve must not be handed out half built.
    tybr::Buffer cut(writer.bytes().data(), 4 + 4 + 30);
    cut.skip(4);
    TyGeCurve3d* pNone = nullptr;
    tybr::DVO::readCurve3d(cut, pNone);
    EXPECT_EQ(pNone, nullptr);
    EXPECT_EQ(cut.status(), Tyrn::eEndOfFile);
}

}
