#pragma once
// Shared helpers of the Windows stand-in's tests: a folder of its own per test, environment
// settings put back as they were, and the stand-in's state reset around every case.
#include "../../support/TyScopedEnvironment.h"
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

class WinTest : public ::testing::Test {
protected:
    void SetUp() override { tyResetWin(); }
    void TearDown() override { tyResetWin(); }
};
