/*
 * Checks the module's answer to the host's version query and the handshake state which that query
 * leaves behind. The answer is the same for the host values tried, while the state comes from the
 * first value handed in. The state outlives a test, so the fixture resets it on both sides of each
 * one.
 */
#include "module/TyDezirOzoObjEntry.h"
#include "module/TyHvApiHandshake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class ApiVersion : public ::testing::Test {
protected:
    void SetUp() override { TyHvApiHandshake::resetForTests(); }
    void TearDown() override { TyHvApiHandshake::resetForTests(); }
};

TEST_F(ApiVersion, AnswersRelease26Point0WhateverTheHostHands)
{
    // The high word holds the major release, 0x1A = 26, and the low word the minor one, 0.
    EXPECT_EQ(tyrxGetApiVersion(0), 0x001A0000u);
    EXPECT_EQ(tyrxGetApiVersion(0xFFFFFFFFu), 0x001A0000u);
}

TEST_F(ApiVersion, HandshakeKeepsTheAnswerToTheFirstQueryOnly)
{
    EXPECT_FALSE(TyHvApiHandshake::isDone());
    tyrxGetApiVersion(12345);
    ASSERT_TRUE(TyHvApiHandshake::isDone());
    const uint32_t firstState = TyHvApiHandshake::state();

    tyrxGetApiVersion(54321);
    EXPECT_EQ(TyHvApiHandshake::state(), firstState);
}

TEST_F(ApiVersion, HandshakeStateDependsOnTheHostValueAndIsNotTheValueItself)
{
    const uint32_t hostValues[] = {0u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu};
    std::vector<uint32_t> states;
    for (uint32_t hostValue : hostValues) {
        SCOPED_TRACE(hostValue);
        // Without the reset the state of the first host value would stay, and the later queries
        // would not change it.
        TyHvApiHandshake::resetForTests();
        tyrxGetApiVersion(hostValue);
        EXPECT_NE(TyHvApiHandshake::state(), hostValue);
        states.push_back(TyHvApiHandshake::state());
    }
    // Sorting puts equal states side by side, so adjacent_find reaches the end only if all five
    // differ.
    std::sort(states.begin(), states.end());
    EXPECT_EQ(std::adjacent_find(states.begin(), states.end()), states.end());
}

}
