/*
 * Checks that a projection result owns its bytes. The tests build results from small arrays,
 * change or replace the source, and read the contents back to show that nothing is shared. Input
 * without bytes must give an empty result.
 */
#include "viewrep/TyDbViewRepHiddenLineData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const TyDbViewRepHiddenLineData& data)
{
    // Copies the contents out, so results are compared by value and not by address.
    return std::vector<uint8_t>(data.buffer(), data.buffer() + data.bufferSize());
}

TEST(ProjectionResult, KeepsItsOwnCopyOfTheBytes)
{
    std::vector<uint8_t> bytes = {10, 20, 30};
    const TyDbViewRepHiddenLineData data(bytes.data(), bytes.size());
    bytes[0] = 99;
    EXPECT_NE(data.buffer(), bytes.data());
    EXPECT_EQ(bytesOf(data), (std::vector<uint8_t>{10, 20, 30}));
}

TEST(ProjectionResult, CopiesAndAssignmentsOwnSeparateBytes)
{
    const uint8_t first[] = {1, 2, 3, 4};
    const uint8_t second[] = {9, 8};
    TyDbViewRepHiddenLineData original(first, sizeof(first));
    const TyDbViewRepHiddenLineData copy(original);
    TyDbViewRepHiddenLineData assigned(second, sizeof(second));
    assigned = original;

    EXPECT_NE(copy.buffer(), original.buffer());
    EXPECT_NE(assigned.buffer(), original.buffer());
    // Replaces the source last: a copy sharing its storage would no longer read 1, 2, 3, 4.
    original = TyDbViewRepHiddenLineData(second, sizeof(second));
    EXPECT_EQ(bytesOf(copy), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(bytesOf(assigned), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(bytesOf(original), (std::vector<uint8_t>{9, 8}));
}

TEST(ProjectionResult, SelfAssignmentKeepsTheBytes)
{
    const uint8_t bytes[] = {5, 6, 7};
    TyDbViewRepHiddenLineData data(bytes, sizeof(bytes));
    TyDbViewRepHiddenLineData& alias = data;
    // An assignment that released the old bytes before copying would lose them here.
    data = alias;
    EXPECT_EQ(bytesOf(data), (std::vector<uint8_t>{5, 6, 7}));
}

TEST(ProjectionResult, NoBytesGiveAnEmptyResult)
{
    const uint8_t bytes[] = {1};
    // A null buffer overrides the stated size: 12 must be reported as 0.
    const TyDbViewRepHiddenLineData noBuffer(nullptr, 12);
    const TyDbViewRepHiddenLineData noSize(bytes, 0);
    for (const TyDbViewRepHiddenLineData* pData : {&noBuffer, &noSize}) {
        EXPECT_EQ(pData->buffer(), nullptr);
        EXPECT_EQ(pData->bufferSize(), 0u);
    }
    const TyDbViewRepHiddenLineData copy(noBuffer);
    EXPECT_EQ(copy.bufferSize(), 0u);
}

}
