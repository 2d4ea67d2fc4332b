#pragma once
// Shared helpers of the platform-layer tests: process state reset around every case, and
// environment settings that are put back as they were.
#include "../../support/TyScopedEnvironment.h"
#include "pal/TyPal.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const TyString& text, std::ostream* out)
{
    *out << '"' << text.utf8() << '"';
}

class PalTest : public ::testing::Test {
protected:
    void SetUp() override { tyResetPal(); }
    void TearDown() override { tyResetPal(); }
    ScopedEnvironment mEnvironment;
};
