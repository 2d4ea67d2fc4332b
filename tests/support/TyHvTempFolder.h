#pragma once
// A new folder of its own under the system's temporary folder for one test, removed with all it
// holds when the test ends: for the files a test writes and hands to the host by their
// Windows-style paths.
#include "pal/TyString.h"

#include <cstdint>
#include <string>
#include <vector>

class TyHvTempFolder {
public:
    // The folder's name is the prefix followed by six characters that make it unique; a folder
    // that cannot be made throws, failing the test that asked for it.
    explicit TyHvTempFolder(const std::string& prefix);
    ~TyHvTempFolder();
    TyHvTempFolder(const TyHvTempFolder&) = delete;
    TyHvTempFolder& operator=(const TyHvTempFolder&) = delete;

    const std::string& path() const { return mPath; }
    // A file or folder in it, as a POSIX path and as the Windows-style path the host takes; the
    // folder itself for an empty name.
    std::string posixPath(const std::string& name) const;
    TyString windowsPath(const std::string& name = std::string()) const;
    // Writes the bytes into a file of the folder and answers its Windows-style path; a file that
    // cannot be written throws.
    TyString writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::string mPath;
};
