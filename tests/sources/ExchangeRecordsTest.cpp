// The byte layout of the occurrence-information and fix-up files, checked byte for byte.
#include "ExchangeBytes.h"

#include "ge/TyGeMatrix3d.h"
#include "sources/TyHvExchangeRecords.h"
#include "viewutil/TyHvBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

// All sixteen bytes differ, so a field filed in the wrong byte order or at the wrong width shows
// up in the comparison.
const GUID kGuid{0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01}};
const GUID kPlaceholderGuid{1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

TEST(ExchangeRecords, GuidFieldIsOneByteForTheNullGuidAndSeventeenOtherwise)
{
    // A null GUID is filed as the flag byte 1 alone; any other GUID is a flag byte and its sixteen
    // bytes, which makes seventeen.
    EXPECT_EQ(written([](tybr::Buffer& b) { tybr::writeOptionalGuid(b, GUID{}); }), Bytes{1});
    EXPECT_EQ(written([](tybr::Buffer& b) { tybr::writeOptionalGuid(b, kGuid); }), Expected().guid(kGuid).bytes);
    // The placeholder GUID is not null and goes in full.
    EXPECT_EQ(written([](tybr::Buffer& b) { tybr::writeOptionalGuid(b, kPlaceholderGuid); }),
              Expected().guid(kPlaceholderGuid).bytes);
}

TyGeMatrix3d matrixWith(int row, int col, double value)
{
    // A default matrix is the identity, so the result differs from it in the one entry at most.
    TyGeMatrix3d m;
    m.entry[row][col] = value;
    return m;
}

TEST(ExchangeRecords, CompactMatrixKeepsOnlyEntriesOtherThanZeroAndPlusOrMinusOne)
{
    // Entry (row, col) owns bit 4 * row + col in each of two 16-bit masks. The first mask alone
    // means 1, the second alone means 0, both mean -1, and neither means that a double follows.
    // The identity therefore has 0x8421 (bits 0, 5, 10, 15) and 0x7BDE (the other twelve). A
    // translation fills column 3 of rows 0 to 2, which clears bits 3, 7 and 11 (0x0888) of the
    // second mask and appends 10, 20 and 30.
    const TyGeMatrix3d translated = TyGeMatrix3d().setToTranslation(TyGeVector3d(10, 20, 30));
    const struct {
        const char* what;
        TyGeMatrix3d matrix;
        Bytes expected;
    } cases[] = {
        {"identity takes the two masks alone", TyGeMatrix3d(), Expected().identity().bytes},
        {"translation adds its three doubles", translated,
         Expected().u16(0x8421).u16(0x7BDE & ~0x0888).f64(10).f64(20).f64(30).bytes},
        {"minus one sets both masks", matrixWith(0, 0, -1.0), Expected().u16(0x8421).u16(0x7BDF).bytes},
        {"minus zero is zero", matrixWith(1, 0, -0.0), Expected().identity().bytes},
        {"any other value follows as a double", matrixWith(3, 3, 0.5),
         Expected().u16(0x0421).u16(0x7BDE).f64(0.5).bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(written([&](tybr::Buffer& b) { tybr::writeCompactMatrix(b, c.matrix); }), c.expected);
    }
}

TEST(ExchangeRecords, CompactMatrixWritesANanAsADouble)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Bytes bytes = written([&](tybr::Buffer& b) { tybr::writeCompactMatrix(b, matrixWith(2, 1, nan)); });
    // Two masks of two bytes each and a single double. A NaN equals neither 0 nor 1 nor -1, so
    // entry (2, 1) has to lose its zero bit, 4 * 2 + 1 = 9, and be filed in full.
    ASSERT_EQ(bytes.size(), 4u + 8u);
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), 0x7BDE & ~(1 << 9));
}

tybr::DWGBodyOccurrence occurrence(std::initializer_list<uint64_t> path, uint64_t body, const GUID& guid,
                                   uint32_t code)
{
    // The transform is left at its default, which is why each expected occurrence carries the
    // identity masks.
    tybr::DWGBodyOccurrence o;
    for (const uint64_t handle : path)
        o.path.append(handle);
    o.bodyHandle = body;
    o.guid = guid;
    o.changeCode = code;
    // Neither travels to the file.
    o.bodySourceType = 2;
    o.normal = TyGeVector3d(0, 0, 1);
    return o;
}

TEST(ExchangeRecords, OccurrenceInformationFileListsUnitBodiesThenOccurrences)
{
    tybr::DWGOccurrenceInfo info;
    info.unitFlag = 1;
    info.bodies.append(tybr::DWGBodyRecord{kGuid, 0x2A, TyGePoint3d(-1, -2, -3), TyGePoint3d(4, 5, 6)});
    info.occurrences.append(occurrence({0x30, 0x31}, 0x2A, kGuid, tybr::kOccurrenceAdded));
    info.occurrences.append(occurrence({}, 0x40, GUID{}, tybr::kOccurrenceRemoved));

    Expected expected;
    expected.u32(1).u32(1).guid(kGuid).u64(0x2A).point(-1, -2, -3).point(4, 5, 6);
    expected.u32(2);
    // An occurrence is the path length, the path handles, the body handle, the GUID field, the
    // transform and the change code. The leading 2 counts handles, while the closing 2 is the code
    // for added.
    expected.u32(2).u64(0x30).u64(0x31).u64(0x2A).guid(kGuid).identity().u32(2);
    // An empty path still files its length 0, and the null GUID shrinks to one byte, so this
    // record takes 21 bytes against 53 for the one before.
    expected.u32(0).u64(0x40).u8(1).identity().u32(3);
    EXPECT_EQ(written([&](tybr::Buffer& b) { tybr::writeOccurrenceInfo(b, info); }), expected.bytes);
}

TEST(ExchangeRecords, NothingToListIsTwelveBytes)
{
    tybr::DWGOccurrenceInfo info;
    EXPECT_EQ(written([&](tybr::Buffer& b) { tybr::writeOccurrenceInfo(b, info); }),
              Expected().u32(0).u32(0).u32(0).bytes);
}

TEST(ExchangeRecords, FixupFileListsBodyPairsThenOccurrencePairs)
{
    tybr::DWGOccurrenceFixup fixup;
    fixup.bodies.append(tybr::DWGBodyRecordPair{{kGuid, 0x10, TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 1)},
                         {kGuid, 0x90, TyGePoint3d(0, 0, 0), TyGePoint3d(1, 1, 1)}});
    fixup.occurrences.append(tybr::DWGBodyOccurrencePair{occurrence({0x20}, 0x10, kGuid, tybr::kOccurrenceUnchanged),
                              occurrence({0xA0}, 0x90, kGuid, tybr::kOccurrenceUnchanged)});

    Expected expected;
    // The count is of pairs, so 1 is followed by two whole body records, one for each side of the
    // pair. Unlike the occurrence information, this file has no unit word in front.
    expected.u32(1);
    expected.guid(kGuid).u64(0x10).point(0, 0, 0).point(1, 1, 1);
    expected.guid(kGuid).u64(0x90).point(0, 0, 0).point(1, 1, 1);
    expected.u32(1);
    expected.u32(1).u64(0x20).u64(0x10).guid(kGuid).identity().u32(1);
    expected.u32(1).u64(0xA0).u64(0x90).guid(kGuid).identity().u32(1);
    EXPECT_EQ(written([&](tybr::Buffer& b) { tybr::writeOccurrenceFixup(b, fixup); }), expected.bytes);
}

}
