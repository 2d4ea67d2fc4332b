/*
 * Makes the folder in the constructor, hands out paths built from its one stored path, and deletes
 * the tree in the destructor.
 */
#include "TyHvTempFolder.h"

#include "TyHvPngWriter.h"
#include "pal/TyPal.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TyHvTempFolder::TyHvTempFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X's in the string's own buffer, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder " + pattern);
    mPath = pattern;
}

TyHvTempFolder::~TyHvTempFolder()
{
    // Given an error code, remove_all reports a failure through it instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string TyHvTempFolder::posixPath(const std::string& name) const
{
    return name.empty() ? mPath : mPath + "/" + name;
}

TyString TyHvTempFolder::windowsPath(const std::string& name) const
{
    return tyFromPosixPath(posixPath(name));
}

TyString TyHvTempFolder::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    if (!tyhvWriteFile(posixPath(name), bytes))
        throw std::runtime_error("cannot write " + posixPath(name));
    return windowsPath(name);
}
