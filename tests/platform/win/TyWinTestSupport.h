#pragma once
// Shared helpers of the Windows stand-in's tests: a folder of its own per test, environment
// settings put back as they were, and the stand-in's state reset around every case.
#include "pal/TyPal.h"
#include "win/TyWindows.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const TyString& text, std::ostream* out)
{
    *out << '"' << text.utf8() << '"';
}

// A new folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tywin-XXXXXX").string();
        mPath = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(mPath); }
    const std::string& path() const { return mPath; }
    // The folder, or a file or folder in it, as a Windows-style path with a drive letter.
    TyString windowsPath(const std::string& name = std::string()) const
    {
        return u"C:" + tyFromPosixPath(name.empty() ? mPath : mPath + "/" + name);
    }
    void writeFile(const std::string& name, const std::string& content = std::string()) const
    {
        std::ofstream(mPath + "/" + name, std::ios::binary) << content;
    }
    void makeFolder(const std::string& name) const { std::filesystem::create_directory(mPath + "/" + name); }

private:
    std::string mPath;
};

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

class WinTest : public ::testing::Test {
protected:
    void SetUp() override { tyResetWin(); }
    void TearDown() override { tyResetWin(); }
};
