// Case folders under the system's temporary folder, named after the process so that test
// programs running side by side never share one.
#include "TyHvCaseFolder.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace {

std::atomic<int> msCaseCount = 0;

// Copies the value, because a later setenv may invalidate the pointer getenv returned; an unset
// variable stays distinct from an empty one.
std::optional<std::string> environmentValue(const char* name)
{
    const char* value = getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restoreEnvironmentValue(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

}

TyHvCaseFolder::TyHvCaseFolder()
    : mPreviousTmp(environmentValue("TMP"))
    , mPreviousTemp(environmentValue("TEMP"))
{
    // The counter separates cases within one process: the second case of process 4321 gets
    // "tyhv-case-4321-2".
    std::string name = "tyhv-case-" + std::to_string(getpid()) + "-" + std::to_string(++msCaseCount);
    // Must come before the setenv calls below, since temp_directory_path() may itself read TMP and
    // TEMP.
    mPath = std::filesystem::temp_directory_path() / name;
    // Process ids are reused, so an earlier run that ended without cleaning up may have left a
    // folder of this name.
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(tempFolder());
    setenv("TMP", tempFolder().c_str(), 1);
    setenv("TEMP", tempFolder().c_str(), 1);
}

TyHvCaseFolder::~TyHvCaseFolder()
{
    restoreEnvironmentValue("TMP", mPreviousTmp);
    restoreEnvironmentValue("TEMP", mPreviousTemp);
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

void TyHvCaseFolder::copyBuilt(const std::string& fileName, const std::string& subfolder) const
{
    copyInto(programFolder() / fileName, mPath / subfolder);
}

void TyHvCaseFolder::copySibling(const std::string& fileName) const
{
    copyInto(std::filesystem::path(TYHV_TEST_SIBLINGS_DIR) / fileName, mPath);
}

std::filesystem::path TyHvCaseFolder::programFolder()
{
    return TYHV_TEST_BIN_DIR;
}

void TyHvCaseFolder::copyInto(const std::filesystem::path& source, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(source, folder / source.filename(), std::filesystem::copy_options::overwrite_existing);
}
