#pragma once
// Shared helpers of the platform-layer tests: process state reset around every case, and
// environment settings that are put back as they were.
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

// Sets or removes environment settings for one test and restores them afterwards.
class ScopedEnvironment {
public:
    ~ScopedEnvironment()
    {
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    void set(const std::string& name, const std::string& value)
    {
        save(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void remove(const std::string& name)
    {
        save(name);
        unsetenv(name.c_str());
    }

private:
    void save(const std::string& name)
    {
        const char* value = std::getenv(name.c_str());
        mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

class PalTest : public ::testing::Test {
protected:
    void SetUp() override { tyResetPal(); }
    void TearDown() override { tyResetPal(); }
    ScopedEnvironment mEnvironment;
};
