#pragma once
// A folder of its own for one test case, laid out with copies of the built module files, so
// that each case shows which search of the host finds what. It also becomes the temporary
// folder of the process (TMP and TEMP), so that files the module writes or deletes there are
// the case's own.
#include <filesystem>
#include <optional>
#include <string>

class TyHvCaseFolder {
public:
    TyHvCaseFolder();
    ~TyHvCaseFolder();
    TyHvCaseFolder(const TyHvCaseFolder&) = delete;
    TyHvCaseFolder& operator=(const TyHvCaseFolder&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    // The folder the process's temporary files go to while the case runs.
    std::filesystem::path tempFolder() const { return mPath / "tmp"; }

    // Copies a file of the build's program folder (modules, libraries, resource library) into
    // the case folder or one of its subfolders.
    void copyBuilt(const std::string& fileName, const std::string& subfolder = std::string()) const;
    // Copies a sibling-module stand-in, which the build keeps out of the program folder.
    void copySibling(const std::string& fileName) const;

    static std::filesystem::path programFolder();

private:
    static void copyInto(const std::filesystem::path& source, const std::filesystem::path& folder);

    std::filesystem::path mPath;
    // TMP and TEMP as the case found them, given back when it ends; null when unset.
    std::optional<std::string> mPreviousTmp;
    std::optional<std::string> mPreviousTemp;
};
