// The host's module search path: where bare library names are looked for, in the order the
// host uses.
#include "pal/TyPal.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Guards sAddedFolders, the only state kept between calls.
std::mutex sMutex;
std::vector<std::string> sAddedFolders;

std::string hostProgramFolder()
{
    char path[4096];
    // readlink writes no terminator, so the string is built from the returned length; a failure
    // gives -1.
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    std::string program(path, size_t(length));
    size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // A program directly under the root has its slash at 0, and an empty result would read as
    // failure.
    return slash == 0 ? std::string("/") : program.substr(0, slash);
}

void appendSettingFolders(std::vector<std::string>& folders)
{
    const char* setting = std::getenv("TYHOST_MODULE_PATH");
    if (!setting)
        return;
    std::string value(setting);
    for (size_t start = 0; start <= value.size();) {
        size_t end = value.find(':', start);
        if (end == std::string::npos)
            end = value.size();
        // Empty pieces are skipped: "/a::/b" yields "/a" and "/b".
        if (end > start)
            folders.push_back(value.substr(start, end - start));
        start = end + 1;
    }
}

bool isRegularFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts as one.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string joined(const std::string& folder, const std::string& fileName)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + fileName;
    return folder + "/" + fileName;
}
}

namespace TyModuleSearchPath {
// A folder added twice keeps its first place in the order.
void addFolder(const std::string& posixFolder)
{
    if (posixFolder.empty())
        return;
    std::lock_guard<std::mutex> lock(sMutex);
    if (std::find(sAddedFolders.begin(), sAddedFolders.end(), posixFolder) == sAddedFolders.end())
        sAddedFolders.push_back(posixFolder);
}

// The order is the program's own folder, the added folders, then those from the environment. The
// caller gets a copy, so find touches the file system without holding the lock.
std::vector<std::string> folders()
{
    std::vector<std::string> result;
    if (std::string programFolder = hostProgramFolder(); !programFolder.empty())
        result.push_back(programFolder);
    {
        std::lock_guard<std::mutex> lock(sMutex);
        result.insert(result.end(), sAddedFolders.begin(), sAddedFolders.end());
    }
    appendSettingFolders(result);
    return result;
}

std::string find(const std::string& fileName)
{
    // Only bare names are searched; one containing a slash gives an empty result, as does a name
    // found nowhere.
    if (fileName.empty() || fileName.find('/') != std::string::npos)
        return std::string();
    for (const std::string& folder : folders()) {
        std::string candidate = joined(folder, fileName);
        if (isRegularFile(candidate))
            return candidate;
    }
    return std::string();
}

// Only the added folders need clearing, since the program folder and the environment are read
// afresh on each call.
void reset()
{
    std::lock_guard<std::mutex> lock(sMutex);
    sAddedFolders.clear();
}
}
